// A new player plays the tutorial from a fresh saved game to its end, steered only through the injected
// left stick. The script does what a person does: it follows the arrow and the marker, and where they point
// at something it walks onto what stands there (the pay zone in front of a slot for sale, a child waiting
// at the pointed gathering point). Corridors and doors of the floor are the only map it knows.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <vector>

#include "characters/children/ChildController.h"
#include "characters/player/PlayerController.h"
#include "engine/GameObject.h"
#include "engine/InputSystem.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "input/VirtualGamepadInputManager.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/InteractionRoom.h"
#include "rooms/SlotPayZone.h"
#include "support/GameFixture.h"
#include "tutorial/GameProcessTutorial.h"
#include "tutorial/NavigationArrow.h"
#include "tutorial/states/TutorialChildrenVisitRoomState.h"
#include "ui/TutorialStepHints.h"

namespace {

using engine::InputSystem;
using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::ChildStatus;

// The floor: a hall along z = 9 between two rows of rooms (south rooms' doors in the wall at z = 4, north
// rooms' at z = 14, each on the room's x), and the lobby below z = -10, reached by the corridor at x = 0.
constexpr float HALL_Z = 9.0f;
constexpr float LOBBY_Z = -13.0f;
constexpr float CORRIDOR_HALF_WIDTH = 1.5f;

class TutorialPlaythroughTest : public testing_support::GameFixture {
  protected:
    glm::vec2 At() const { return Ground(player->GetTransform()); }
    static glm::vec2 Ground(const engine::Transform& t) { return {t.Position().x, t.Position().z}; }
    static glm::vec2 Ground(glm::vec3 p) { return {p.x, p.z}; }

    // The room a ground point lies in, or none (hall, corridor, lobby).
    LevelEnvironment::Room::InteractionRoom* RoomAt(glm::vec2 p) const {
        for (auto* room : process->Rooms()) {
            const glm::vec2 r = Ground(room->GetTransform());
            const bool south = r.y < HALL_Z;
            if (south ? (p.y < 4.0f && p.y > -10.0f && std::abs(p.x - r.x) < 8.6f && std::abs(p.x) > 3.0f)
                      : (p.y > 14.0f && (p.x - 0.0f) * (r.x - 0.0f) > 0.0f))
                return room;
        }
        return nullptr;
    }
    static bool InLobby(glm::vec2 p) { return p.y < -10.0f; }
    // Just inside a room's door.
    static glm::vec2 Inside(const LevelEnvironment::Room::InteractionRoom& room) {
        const glm::vec2 r = Ground(room.GetTransform());
        return {r.x, r.y < HALL_Z ? 1.5f : 16.5f};
    }
    std::vector<glm::vec2> Route(glm::vec2 to) const {
        std::vector<glm::vec2> points;
        const glm::vec2 from = At();
        auto* fromRoom = RoomAt(from);
        auto* toRoom = RoomAt(to);
        if (fromRoom && fromRoom == toRoom) return {to};
        if (fromRoom) points.insert(points.end(), {Inside(*fromRoom), {Inside(*fromRoom).x, HALL_Z}});
        // Already in the corridor, a person goes on along it rather than back to its end first.
        const bool inCorridor =
            !fromRoom && std::abs(from.x) < CORRIDOR_HALF_WIDTH && from.y < HALL_Z && !InLobby(from);
        if (InLobby(from) && !InLobby(to)) points.insert(points.end(), {{0.0f, LOBBY_Z}, {0.0f, HALL_Z}});
        if (!InLobby(from) && InLobby(to)) {
            if (!inCorridor) points.push_back({0.0f, HALL_Z});
            points.push_back({0.0f, LOBBY_Z});
        }
        if (toRoom) points.insert(points.end(), {{Inside(*toRoom).x, HALL_Z}, Inside(*toRoom)});
        points.push_back(to);
        return points;
    }

    // Where a person goes for what the arrow points at.
    glm::vec2 Goal(engine::Transform& target) const {
        if (auto* zone = target.GetGameObject().GetComponentInChildren<LevelEnvironment::Room::SlotPayZone>();
            zone && zone->GetGameObject().ActiveInHierarchy() && zone->Cost() > 0)
            return Ground(zone->GetTransform());
        if (auto* point = target.GetGameObject().GetComponent<LevelEnvironment::GatheringPoint>()) {
            std::optional<glm::vec2> nearest;
            for (auto* child : point->Children()) {
                auto* c = dynamic_cast<ChildController*>(child);
                if (!c || c->Status() != ChildStatus::WAIT) continue;
                const glm::vec2 at = Ground(c->GetTransform());
                if (!nearest || glm::length(at - At()) < glm::length(*nearest - At())) nearest = at;
            }
            if (nearest) return *nearest;
        }
        return Ground(target);
    }

    Gameplay::GameProcessTutorial* process = nullptr;
    Gameplay::Characters::Player::PlayerController* player = nullptr;
};

TEST_F(TutorialPlaythroughTest, ANewPlayerFollowsTheArrowToTheEndOfTheTutorialAndOnToTheFirstLevel) {
    ASSERT_TRUE(Scenes().LoadStartScene().Succeeded());
    ASSERT_TRUE(StepUntilActive("GameTutorial", 20)) << "a new player goes to the tutorial";
    E().StepFrame();
    process = E().FindObjectOfType<Gameplay::GameProcessTutorial>();
    player = E().FindObjectOfType<Gameplay::Characters::Player::PlayerController>();
    auto* arrow = E().FindObjectOfType<Gameplay::Tutorial::NavigationArrow>();
    auto* input = E().FindObjectOfType<Core::Input::VirtualGamepadInputManager>();
    ASSERT_TRUE(process && player && arrow && input);
    EXPECT_EQ(player->GetBalance(), 0) << "a new player starts the tutorial with no money";
    // What the screen says: the walk hint until the first step, and the words of each step under the top
    // bar, as the step begins.
    auto* hints = E().FindObjectOfType<Gameplay::UI::Tutorial::TutorialStepHints>();
    engine::GameObject* walkHint = E().FindObject("SwipeHint");
    engine::GameObject* stepPanel = E().FindObject("StepHint");
    ASSERT_TRUE(hints && walkHint && stepPanel);
    const engine::Text* stepText = stepPanel->GetComponentInChildren<engine::Text>();
    EXPECT_TRUE(walkHint->ActiveInHierarchy()) << "the walk hint shows at the start";
    EXPECT_EQ(hints->CurrentStep(), "TAKE_MONEY");
    EXPECT_EQ(stepText->GetText(), "Collect the coins from the cash box");
    std::vector<std::string> said;
    bool walked = false;

    engine::Transform* planned = nullptr;
    std::vector<glm::vec2> route;
    size_t next = 0;
    constexpr int MAX_FRAMES = 8 * 60 * 60;  // 8 game minutes
    int frame = 0;
    using Gameplay::Tutorial::FSM::States::TutorialChildrenVisitRoomState;
    using Step = TutorialChildrenVisitRoomState::Step;
    std::vector<std::string> seen;  // the steps of the children's part, as they came
    for (; frame < MAX_FRAMES && !process->IsLevelCompleted(); ++frame) {
        if (const auto* state = dynamic_cast<const TutorialChildrenVisitRoomState*>(
                process->TutorialController()->CurrentState())) {
            static const char* const NAMES[] = {"none", "shot", "take",   "enter",
                                                "exit", "food", "return", "done"};
            std::string name = NAMES[static_cast<int>(state->CurrentStep())];
            if (state->CurrentRoomIndex() >= 0) name += std::to_string(state->CurrentRoomIndex());
            if (seen.empty() || seen.back() != name) seen.push_back(name);
            if (state->CurrentStep() == Step::SHOW_RECEPTION) {
                EXPECT_FALSE(input->IsActive());
            }
        }
        engine::Transform* target = arrow->Target();
        glm::vec2 stick{0.0f};
        if (target) {
            const glm::vec2 goal = Goal(*target);
            if (target != planned || route.empty() || glm::length(route.back() - goal) > 1.0f) {
                planned = target;
                route = Route(goal);
                next = 0;
            }
            while (next + 1 < route.size() && glm::length(route[next] - At()) < 0.5f) ++next;
            const glm::vec2 d = route[next] - At();
            if (glm::length(d) > 0.3f) stick = glm::normalize(d);
        } else {
            planned = nullptr;
            route.clear();
        }
        InputSystem::QueueLeftStick(stick);
        E().StepFrame();
        if (walked) {
            EXPECT_FALSE(walkHint->ActiveInHierarchy()) << "hidden once the player walked";
        }
        walked = walked || stick != glm::vec2(0.0f);
        if (!hints->CurrentStep().empty() && (said.empty() || said.back() != hints->CurrentStep())) {
            said.push_back(hints->CurrentStep());
            EXPECT_TRUE(stepPanel->ActiveInHierarchy()) << said.back();
            EXPECT_EQ(stepText->GetText(), hints->CurrentText()) << said.back();
            EXPECT_FALSE(hints->CurrentText().empty()) << said.back();
        }
    }
    InputSystem::QueueLeftStick({0.0f, 0.0f});
    const auto* children =
        dynamic_cast<const TutorialChildrenVisitRoomState*>(process->TutorialController()->CurrentState());
    ASSERT_TRUE(process->IsLevelCompleted()) << "stuck at (" << At().x << ", " << At().y << "), step "
                                             << (children ? static_cast<int>(children->CurrentStep()) : -1)
                                             << " room " << (children ? children->CurrentRoomIndex() : -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"shot", "take", "enter0", "exit0", "enter1", "exit1", "enter2",
                                              "food2", "exit2", "enter3", "exit3", "return"}));
    EXPECT_EQ(said, (std::vector<std::string>{
                        "TAKE_MONEY",     "BUY_SLOT_0",    "BUY_SLOT_1",   "BUY_SLOT_2",   "BUY_SLOT_3",
                        "SHOW_RECEPTION", "TAKE_CHILDREN", "ENTER_ROOM_0", "WAIT_ROOM_0",  "EXIT_ROOM_0",
                        "ENTER_ROOM_1",   "WAIT_ROOM_1",   "EXIT_ROOM_1",  "ENTER_ROOM_2", "TAKE_FOOD",
                        "SERVE_FOOD",     "WAIT_ROOM_2",   "EXIT_ROOM_2",  "ENTER_ROOM_3", "WAIT_ROOM_3",
                        "EXIT_ROOM_3",    "RETURN_CHILD",  "COMPLETED"}));
    EXPECT_EQ(hints->CurrentText(), "Well done! Your kindergarten opens with 20 coins")
        << "the end tells what the first level starts with (the configured start balance)";
    EXPECT_FALSE(input->IsActive()) << "the input is switched off at the end";
    auto* returnArea = E().FindObjectOfType<LevelEnvironment::Room::Lobby::ChildrenReturnArea>();
    ASSERT_NE(returnArea, nullptr);
    EXPECT_GE(returnArea->ChildrenCount(), 1)
        << "completed as the child arrived, before a parent took it and paid";
    EXPECT_EQ(arrow->Target(), nullptr);

    // The win screen's count-up leads to the first level; the tutorial left its flag and the start balance.
    ASSERT_TRUE(StepUntilActive("Level1", 15 * 60));
    E().StepFrame();
    EXPECT_EQ(Committed("ShowGameTutorial"), "1");
    EXPECT_EQ(Committed("PlayerBank"), "20");
    EXPECT_EQ(Committed("NextSceneName"), "0");
    RecordProperty("tutorial_frames", frame);
}

}  // namespace
