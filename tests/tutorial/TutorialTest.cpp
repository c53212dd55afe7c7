// The tutorial: the pointers on their own, the guided states on a fixture of fake rooms, and the tutorial
// scene itself on the real assets (what it saves in each ending, when the parents come, the camera shot).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <vector>

#include "characters/parents/ParentController.h"
#include "characters/player/ITutorialPlayer.h"
#include "characters/player/PlayerController.h"
#include "engine/CameraDirector.h"
#include "engine/GameObject.h"
#include "engine/InputSystem.h"
#include "engine/Transform.h"
#include "engine/VirtualCamera.h"
#include "items/IFoodDistributionInfo.h"
#include "items/MoneySpawner.h"
#include "lobby/ChildrenReturnArea.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/IRoomInfo.h"
#include "rooms/InteractionRoom.h"
#include "rooms/SlotPayZone.h"
#include "support/GameFixture.h"
#include "tutorial/ArrowPointer.h"
#include "tutorial/GameProcessTutorial.h"
#include "tutorial/GameTutorialController.h"
#include "tutorial/NavigationArrow.h"
#include "tutorial/TutorialCameraController.h"
#include "tutorial/states/TutorialChildrenVisitRoomState.h"
#include "tutorial/states/TutorialSlotPurchaseState.h"
#include "tutorial/states/TutorialTakeMoneyState.h"
#include "ui/TutorialController.h"
#include "ui/TutorialView.h"

namespace {

using Gameplay::GameProcessTutorial;
using Gameplay::Tutorial::ArrowPointer;
using Gameplay::Tutorial::GameTutorialController;
using Gameplay::Tutorial::NavigationArrow;
using Gameplay::Tutorial::FSM::States::TutorialChildrenVisitRoomState;
using Gameplay::Tutorial::FSM::States::TutorialSlotPurchaseState;
using Gameplay::Tutorial::FSM::States::TutorialTakeMoneyState;
using nlohmann::json;
using Step = TutorialChildrenVisitRoomState::Step;

// ------------------------------------------------------------------ the pointers

class PointersTest : public testing_support::GameFixture {
  protected:
    // Builds a scene where each component's view field is matched to its child object by id
    // ("view", "pview"). The arrow stands at the origin with A 3 m away on +x and B 3 m away on
    // -z, so both targets start beyond the 1.5 m hiding distance and their yaws come out as round
    // numbers.
    void SetUp() override {
        GameFixture::SetUp();
        EnterJson("Pointers",
                  {{"objects",
                    {{{"name", "Arrow"},
                      {"components", {{{"type", "NavigationArrow"}, {"fields", {{"_arrowView", "view"}}}}}},
                      {"children", {{{"name", "ArrowView"}, {"id", "view"}}}}},
                     {{"name", "A"}, {"position", {3, 0, 0}}},
                     {{"name", "B"}, {"position", {0, 0, -3}}},
                     {{"name", "Pointer"},
                      {"components", {{{"type", "ArrowPointer"}, {"fields", {{"_pointerView", "pview"}}}}}},
                      {"children", {{{"name", "PointerView"}, {"id", "pview"}}}}}}}});
        arrow = E().FindObject("Arrow")->GetComponent<NavigationArrow>();
        view = E().FindObject("ArrowView");
        // Only the arrow is initialised here; the marker's Init is left to the test that uses it.
        arrow->Init();
    }
    // Degrees about the vertical axis. A half turn may come back as 180 or -180, so a check for it
    // has to compare the absolute value.
    float Yaw() const { return arrow->GetTransform().EulerAngles().y; }
    NavigationArrow* arrow = nullptr;
    engine::GameObject* view = nullptr;
};

TEST_F(PointersTest, TheArrowTurnsTowardItsTargetAndHidesWhenClose) {
    EXPECT_FALSE(view->ActiveSelf()) << "hidden by Init";
    engine::Transform& a = E().FindObject("A")->GetTransform();
    arrow->TrackingPoint(a);
    // The arrow turns and shows its view as frames are stepped, so each check on it follows a
    // StepFrame.
    E().StepFrame();
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f) << "+x is a yaw of 90";
    EXPECT_TRUE(view->ActiveSelf());
    // Within 1.5 m (and at exactly 1.5 m) the view hides; the rotation still follows.
    for (const glm::vec3& at : {glm::vec3(2.0f, 0, 1.0f), glm::vec3(1.5f, 0, 0)}) {
        // With A at (3, 0, 0), the first position is sqrt(1 + 1) = 1.41 m away and the second
        // exactly 1.5 m, so the pair covers both the inside and the edge of the range.
        arrow->GetTransform().SetPosition(at);
        E().StepFrame();
        EXPECT_FALSE(view->ActiveSelf()) << at.x;
    }
    // The loop ended at (1.5, 0, 0), where A still lies straight along +x. That yaw equals the
    // starting one, so it can't show by itself that a hidden arrow goes on turning.
    EXPECT_NEAR(Yaw(), 90.0f, 0.01f);
    // From (2, 0, 1) to A the direction is (1, -1) in x and z: a quarter turn to +x plus 45
    // degrees toward -z makes 135, an angle only a live rotation gives.
    arrow->GetTransform().SetPosition({2.0f, 0, 1.0f});
    E().StepFrame();
    EXPECT_NEAR(Yaw(), 135.0f, 0.01f) << "the rotation still follows";

    // A second target replaces the first: one task, on the second target.
    arrow->GetTransform().SetPosition({0, 0, 0});
    // No StopTracking comes first: TrackingPoint itself has to end the task that follows A. The
    // count is read after two frames, by which time just one task may be left.
    arrow->TrackingPoint(E().FindObject("B")->GetTransform());
    E().StepFrame();
    E().StepFrame();
    EXPECT_EQ(arrow->RunningTaskCount(), 1);
    EXPECT_NEAR(std::abs(Yaw()), 180.0f, 0.01f);

    // A destroyed target ends the task; StopTracking when idle changes nothing.
    E().Destroy(*E().FindObject("B"));
    // The target is gone without the arrow being told, so the task has to notice this by itself
    // within two frames.
    E().StepFrame();
    E().StepFrame();
    EXPECT_EQ(arrow->RunningTaskCount(), 0);
    arrow->StopTracking();
    arrow->StopTracking();
    EXPECT_FALSE(view->ActiveSelf());
}

TEST_F(PointersTest, TheMarkerStandsOnItsTargetAndTheCamerasSwapPriorities) {
    // The marker's own scene is enough for this part; the cameras and hints below need the real
    // tutorial scene.
    auto* pointer = E().FindObject("Pointer")->GetComponent<ArrowPointer>();
    pointer->Init();
    EXPECT_FALSE(pointer->IsShown());
    pointer->ShowInPosition({4, 0, -2});
    EXPECT_TRUE(pointer->IsShown());
    EXPECT_EQ(pointer->GetTransform().Position(), glm::vec3(4, 0, -2));
    pointer->Hide();
    EXPECT_FALSE(pointer->IsShown());

    // The tutorial scene's two cameras.
    MakeSingletons();
    Enter("GameTutorial");
    auto& cameras = E().FindObjectOfType<GameProcessTutorial>()->CameraController();
    ASSERT_TRUE(cameras.PlayerCamera() && cameras.SecondCamera());
    // Each switch must write both priorities, one to 20 and the other to 0. Raising only the
    // chosen camera would leave the two level at 20 after the second switch.
    cameras.ActiveSecondCamera();
    EXPECT_EQ(cameras.SecondCamera()->Priority(), 20);
    EXPECT_EQ(cameras.PlayerCamera()->Priority(), 0);
    cameras.ActivePlayerCamera();
    EXPECT_EQ(cameras.PlayerCamera()->Priority(), 20);
    EXPECT_EQ(cameras.SecondCamera()->Priority(), 0);

    // The screens' hints: the scene has a swipe hint and no tap hint.
    auto* hints = E().FindObjectOfType<Gameplay::UI::Tutorial::TutorialController>();
    ASSERT_NE(hints, nullptr);
    // This local hides the fixture's member of the same name, which is the arrow's view object and
    // plays no part from here on.
    auto* view = hints->GetGameObject().GetComponentInChildren<Gameplay::UI::Tutorial::TutorialView>(true);
    ASSERT_NE(view, nullptr);
    engine::GameObject* swipe = &view->GetGameObject();
    EXPECT_TRUE(swipe->ActiveSelf()) << "the tutorial's start shows how to walk";
    hints->HideAll();
    EXPECT_FALSE(swipe->ActiveSelf());
    // Called while everything is hidden, so the check proves that asking for an absent type does
    // not fall back to the swipe hint.
    hints->Show(Gameplay::UI::Tutorial::TutorialType::TAP);
    EXPECT_FALSE(swipe->ActiveSelf()) << "no view of that type: nothing shown";
    hints->Show(Gameplay::UI::Tutorial::TutorialType::SWIPE);
    EXPECT_TRUE(swipe->ActiveSelf());
    hints->HideAll();
    EXPECT_FALSE(swipe->ActiveSelf());
}

// ------------------------------------------------------------------ the children's steps on fakes

struct FakeRoom : LevelEnvironment::Room::IRoomInfo {
    explicit FakeRoom(engine::Transform& t) : point(t) {}
    int EnterRoomCount() const override { return enter; }
    int ExitRoomCount() const override { return exit; }
    int TakenChildCount() const override { return taken; }
    engine::Transform& EnterPoint() const override { return point; }
    engine::Transform* ExitPoint() const override { return &point; }
    engine::Transform* NextPurchasedSlot() const override { return &point; }
    engine::Transform* OpenedSlot() const override { return &point; }
    engine::Event<LevelEnvironment::Room::InteractionRoom&>& OpenSlotEvent() override { return openSlot; }
    // The fake has no slots to show or hide, so the call has nothing to do.
    void SetActiveInteractionSlots(bool) override {}
    engine::Transform& point;
    // The test treats enter and taken as totals that only grow, while exit is the number waiting
    // at the exit now and may fall back to 0 when a child is taken.
    int enter = 0, exit = 0, taken = 0;
    engine::Event<LevelEnvironment::Room::InteractionRoom&> openSlot;
};

// Plain values that the state reads through the interface. Changing one raises no event, so the
// state sees it only when it next looks, and tests must step frames after each change.
struct FakePlayer : Gameplay::Characters::Player::ITutorialPlayer {
    int ChildrenInHandCount() const override { return children; }
    bool IsFoodExist() const override { return food; }
    int FoodDeliveredCount() const override { return delivered; }
    int children = 0, delivered = 0;
    bool food = false;
};

struct FakeFood : LevelEnvironment::GameItems::Food::IFoodDistributionInfo {
    engine::Transform* FoodPoint() const override { return point; }
    // Null means that no food is ready; the arrow then has no target in the food step.
    engine::Transform* point = nullptr;
};

// Runs the children's state with a real controller, arrow and return area, while rooms, player and
// food are fakes. A test sets the fakes' values, steps a few frames and reads the step, the room
// index and the arrow's target.
class ChildrenStepsTest : public testing_support::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        json objects = json::array();
        // Rooms stand at x = 0, 10, 20 and 30. They need separate transforms because the tests
        // tell rooms apart by comparing target addresses.
        for (int i = 0; i < 4; ++i)
            objects.push_back({{"name", "Room" + std::to_string(i)}, {"position", {i * 10, 0, 0}}});
        objects.push_back({{"name", "Food"}, {"position", {0, 0, 20}}});
        objects.push_back({{"name", "Return"}, {"components", {{{"type", "ChildrenReturnArea"}}}}});
        objects.push_back({{"name", "Arrow"}, {"components", {{{"type", "NavigationArrow"}}}}});
        EnterJson("Steps", {{"objects", objects}});
        std::vector<LevelEnvironment::Room::IRoomInfo*> list;
        for (int i = 0; i < 4; ++i) {
            rooms.push_back(
                std::make_unique<FakeRoom>(E().FindObject("Room" + std::to_string(i))->GetTransform()));
            // The list holds plain pointers while the rooms vector owns the fakes. Each fake is
            // allocated on its own, so its address stays valid when the vector grows.
            list.push_back(rooms.back().get());
        }
        area = E().FindObject("Return")->GetComponent<LevelEnvironment::Room::Lobby::ChildrenReturnArea>();
        arrow = E().FindObject("Arrow")->GetComponent<NavigationArrow>();
        // The controller gets the addresses of the fixture's player and food, so later changes to
        // these members reach the state. The collaborators passed as null are ones these tests do
        // without.
        controller = std::make_unique<GameTutorialController>(nullptr, nullptr, area, nullptr, &player,
                                                              nullptr, arrow, nullptr, list, &food, nullptr);
        // Subscribed before the state is entered, so no completion can be missed, and counted
        // rather than flagged, so a second one would show.
        controller->TutorialCompletedEvent.Subscribe(&completed, [this] { ++completed; });
        // Entering the state starts the reception shot, so the tests' times are counted from here.
        controller->SwitchState<TutorialChildrenVisitRoomState>();
        state = dynamic_cast<TutorialChildrenVisitRoomState*>(controller->CurrentState());
    }
    // The controller goes first because it refers to the arrow and the return area, which belong
    // to the scene. Clear may already have been called by the test, and there may be no current
    // state, so it has to cope with both.
    void TearDown() override {
        controller->Clear();
        controller.reset();
        GameFixture::TearDown();
    }
    // Three frames by default, because the state sees changed values only as frames run. Longer
    // counts are used to let several steps pass or to prove that a step holds.
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) E().StepFrame();
    }
    engine::Transform* Target() const { return arrow->Target(); }

    std::vector<std::unique_ptr<FakeRoom>> rooms;
    FakePlayer player;
    FakeFood food;
    LevelEnvironment::Room::Lobby::ChildrenReturnArea* area = nullptr;
    NavigationArrow* arrow = nullptr;
    std::unique_ptr<GameTutorialController> controller;
    TutorialChildrenVisitRoomState* state = nullptr;
    int completed = 0;
};

TEST_F(ChildrenStepsTest, TheStepsGoInOrderCountersThatOnlyGrowPassAtOnceAndCurrentValuesMustHold) {
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->CurrentStep(), Step::SHOW_RECEPTION);
    player.children = 1;  // already carrying: still held until the shot ends
    E().StepSeconds(3.45);
    EXPECT_EQ(state->CurrentStep(), Step::SHOW_RECEPTION) << "the shot lasts 3.5 s";
    // 3.45 + 0.1 = 3.55 s, just past the end of the shot. The child already in hand then satisfies
    // the take step at once, so the next step seen is entering room 0.
    E().StepSeconds(0.1);
    Frames();
    EXPECT_EQ(state->CurrentStep(), Step::ENTER_ROOM);
    EXPECT_EQ(state->CurrentRoomIndex(), 0);
    EXPECT_EQ(Target(), &rooms[0]->point);

    // A child the player put into room 1 early; the first child of room 0 was taken from its exit before
    // the exit step looked (the exit count is back at 0).
    rooms[1]->enter = 1;
    rooms[0]->enter = 1;
    rooms[0]->taken = 1;
    // Thirty frames instead of three, to show that the step really holds. The taken count of 1 is
    // not enough while the exit count is 0.
    Frames(30);
    EXPECT_EQ(state->CurrentStep(), Step::EXIT_ROOM);
    EXPECT_EQ(state->CurrentRoomIndex(), 0) << "waits for another child to finish in room 0";
    EXPECT_EQ(Target(), nullptr) << "nothing pointed at while waiting";
    rooms[0]->exit = 1;
    Frames();
    EXPECT_EQ(state->CurrentStep(), Step::EXIT_ROOM);
    EXPECT_EQ(state->CurrentRoomIndex(), 1)
        << "room 0's exit passed (taken already) and room 1's enter at once";

    rooms[1]->exit = 1;
    rooms[1]->taken = 1;
    rooms[2]->enter = 1;
    // These three values carry the state through room 1's exit and room 2's entry, up to the food
    // step that only room 2 has.
    Frames();
    EXPECT_EQ(state->CurrentStep(), Step::FOOD);
    EXPECT_EQ(Target(), nullptr) << "no food ready yet";
    food.point = &E().FindObject("Food")->GetTransform();
    Frames();
    EXPECT_EQ(Target(), food.point);
    player.food = true;
    Frames();
    EXPECT_EQ(Target(), &rooms[2]->point) << "the table";
    // Everything up to the return is set in one go, and six frames must carry the state through
    // it. The player's food flag stays true, so the step must not wait for empty hands.
    player.delivered = 1;
    rooms[2]->exit = 1;
    rooms[2]->taken = 1;
    rooms[3]->enter = 1;
    rooms[3]->exit = 1;
    rooms[3]->taken = 1;
    Frames(6);
    EXPECT_EQ(state->CurrentStep(), Step::RETURN_AREA);
    EXPECT_EQ(Target(), &area->GetTransform());
    EXPECT_EQ(completed, 0);
    // Raised by hand in place of a child arriving. The effect is checked with no frame in between,
    // so completion has to happen inside the call.
    area->ReceiveChildEvent.Raise(*area);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Target(), nullptr);
    area->ReceiveChildEvent.Raise(*area);
    EXPECT_EQ(completed, 1) << "once";
    EXPECT_EQ(controller->CurrentState(), state) << "the state stays current";
}

// Four seconds outlast the 3.5 s shot, and with no child in hand the state stops at the take step.
// The values set after Clear would otherwise lead on into room 0. The state is still read after
// Clear, so Clear must not destroy it.
TEST_F(ChildrenStepsTest, AStoppedStateShowsNothingMoreAndASwitchToAnUnknownTypeLeavesNone) {
    E().StepSeconds(4.0);
    ASSERT_EQ(state->CurrentStep(), Step::TAKE_CHILDREN);
    controller->Clear();
    player.children = 1;
    rooms[0]->enter = 1;
    Frames(10);
    EXPECT_EQ(state->CurrentStep(), Step::TAKE_CHILDREN) << "the waits end at their next check";
    // int stands for a type that is no tutorial state: the switch drops the old state and puts
    // nothing in its place.
    controller->SwitchState<int>();
    EXPECT_EQ(controller->CurrentState(), nullptr);
}

// ------------------------------------------------------------------ the tutorial scene

class TutorialSceneTest : public testing_support::GameFixture {
  protected:
    // Opens the real scene and fills process and player, which the other helpers and the tests
    // rely on. ASSERT macros return only from the function they stand in, which must be void, so a
    // failure here does not end the calling test body.
    void EnterTutorial() {
        MakeSingletons();
        Enter("GameTutorial");
        process = E().FindObjectOfType<GameProcessTutorial>();
        ASSERT_NE(process, nullptr);
        ASSERT_NE(process->TutorialController(), nullptr);
        player = E().FindObjectOfType<Gameplay::Characters::Player::PlayerController>();
        ASSERT_TRUE(player && player->IsInitialized());
    }
    // Null when the current state is of another type or there is none, so it also serves as a
    // check of which step is running.
    template <class T>
    T* State() const {
        return dynamic_cast<T*>(process->TutorialController()->CurrentState());
    }
    // Buys the slot a room has for sale, as a player paying the last coin would.
    static void Buy(LevelEnvironment::Room::InteractionRoom& room) {
        // The room must have a slot for sale, as the result is used unchecked. Paying the full
        // cost in one call completes the purchase without walking or stepping frames.
        auto* zone = room.NextPurchasedSlot()
                         ->GetGameObject()
                         .GetComponentInChildren<LevelEnvironment::Room::SlotPayZone>();
        ASSERT_NE(zone, nullptr);
        zone->TryAddMoney(zone->Cost());
    }
    // Counts 60 frames to a second, so 10 s is at most 600 frames. The condition is tested before
    // each frame, so one that already holds costs none, and once more at the end, so one met in
    // the last frame still counts.
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i) E().StepFrame();
        return done();
    }
    GameProcessTutorial* process = nullptr;
    Gameplay::Characters::Player::PlayerController* player = nullptr;
};

TEST_F(TutorialSceneTest, WhatTheTutorialSavesWhenCompletedQuitOrEnteredAgain) {
    constexpr int START_BALANCE = 20;  // the shipped configuration's start balance
    const std::string LEVEL_ROOMS =
        R"({"Slots":{"0":[{"Level":0,"ID":0,"Price":10,"CurrentState":2},{"Level":0,"ID":1,"Price":10,"CurrentState":2}]}})";
    // One run of the tutorial. An empty flagAfter means the key must be absent from the saved
    // data, not merely zero.
    struct Case {
        const char* name;
        bool completedBefore;
        bool complete;       // the tutorial reaches its end in this run
        int balanceAtStart;  // what the player holds on entering
        std::optional<std::string> flagAfter;
    };
    // The store holds 55 coins in every case. A first-time player still enters with 0, while one
    // who has completed the tutorial before enters with the 55.
    const Case cases[] = {
        {"quit midway", false, false, 0, std::nullopt},
        {"completed", false, true, 0, "1"},
        {"entered again after completing", true, false, 55, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own database file, named after the case, so nothing saved by one run
        // reaches the next.
        StartEngine(std::string(c.name) + ".sqlite");
        Store().SetInt("PlayerBank", 55);
        Store().SetString("RoomData", LEVEL_ROOMS);  // a normal level's rooms, saved earlier
        if (c.completedBefore) Store().SetInt("ShowGameTutorial", 1);
        Store().Save();
        EnterTutorial();
        EXPECT_EQ(player->GetBalance(), c.balanceAtStart);
        player->Stats()->AddMoney();  // collected during the tutorial: not kept
        if (c.complete) {
            // Ends the tutorial directly, skipping its steps, since only what is saved matters
            // here.
            process->TutorialController()->TutorialCompleted();
            EXPECT_TRUE(process->IsLevelCompleted());
            EXPECT_TRUE(StepUntilActive("Level1", 10 * 60)) << "the win count-up leads to the first level";
        } else {
            LeaveLevel();
            E().StepFrame();
        }
        // The same 20 is expected in every case, even where the player entered with 55 and
        // collected more, so neither amount may leak into the saved balance.
        EXPECT_EQ(Committed("PlayerBank"), std::to_string(START_BALANCE));
        EXPECT_EQ(Committed("ShowGameTutorial"), c.flagAfter);
        EXPECT_EQ(Committed("RoomData"), LEVEL_ROOMS) << "the tutorial's rooms are never saved";
        EXPECT_EQ(Committed("NextSceneName"), c.complete ? std::optional<std::string>("0") : std::nullopt);
    }
}

TEST_F(TutorialSceneTest, PurchasesLeadRoomByRoomAndTheChildrenComeOnlyAtTheirStep) {
    EnterTutorial();
    const auto& rooms = process->Rooms();
    ASSERT_EQ(rooms.size(), 4u);
    // The food step belongs to the room at index 2, so the dining room has to stand there in the
    // scene's order.
    ASSERT_EQ(rooms[2]->RoomType(), LevelEnvironment::Room::VisitRoomType::DINING_ROOM);
    for (auto* room : rooms) {
        ASSERT_EQ(room->InteractionSlots().size(), 1u) << "one slot per room";
        EXPECT_FALSE(room->InteractionSlots()[0]->GetGameObject().ActiveSelf()) << "hidden until its turn";
    }
    ASSERT_NE(State<TutorialTakeMoneyState>(), nullptr);
    auto* arrow = E().FindObjectOfType<NavigationArrow>();
    EXPECT_EQ(arrow->GetTransform().Parent(), &player->GetTransform()) << "the arrow rides on the player";
    EXPECT_EQ(arrow->Target(), process->MoneySpawner()->MoneyStack());

    // The money step lasts as long as the player wants: no family comes meanwhile.
    E().StepSeconds(12.0);
    EXPECT_TRUE(E().FindObjectsOfType<Gameplay::Characters::Children::ParentController>().empty());

    // Jumps over the money step, so the purchases can be tested without collecting anything.
    process->TutorialController()->SwitchState<TutorialSlotPurchaseState>();
    auto* slots = State<TutorialSlotPurchaseState>();
    ASSERT_NE(slots, nullptr);
    E().StepFrame();
    EXPECT_EQ(arrow->Target(), rooms[0]->NextPurchasedSlot());
    Buy(*rooms[0]);
    // The index moves on inside the purchase itself, while the next slot and the arrow follow a
    // frame later. The two checks on either side of StepFrame pin down that order.
    EXPECT_EQ(slots->RoomIndex(), 1);
    EXPECT_FALSE(rooms[1]->InteractionSlots()[0]->GetGameObject().ActiveSelf()) << "set up on the next frame";
    E().StepFrame();
    EXPECT_TRUE(rooms[1]->InteractionSlots()[0]->GetGameObject().ActiveSelf()) << "room 1's slot appears";
    EXPECT_EQ(arrow->Target(), rooms[1]->NextPurchasedSlot());
    EXPECT_TRUE(rooms[0]->InteractionSlots()[0]->GetGameObject().ActiveSelf()) << "and room 0's stays";
    for (size_t i = 1; i < 4; ++i) {
        // A frame first, so that the slot of the room just reached is set up before it is bought.
        E().StepFrame();
        Buy(*rooms[i]);
        // Buying rooms 1, 2 and 3 gives 2, 3 and 3: the index stops at the last room instead of
        // running past the end of the list.
        EXPECT_EQ(slots->RoomIndex(), std::min<int>(static_cast<int>(i) + 1, 3));
    }
    EXPECT_TRUE(slots->IsTutorCompleted());
    EXPECT_EQ(State<TutorialSlotPurchaseState>(), slots) << "the step ends on the next frame";
    EXPECT_TRUE(E().FindObjectsOfType<Gameplay::Characters::Children::ParentController>().empty());
    E().StepFrame();
    auto* children = State<TutorialChildrenVisitRoomState>();
    ASSERT_NE(children, nullptr);

    // The parents' shot: the second camera, the player held for 3.5 s.
    auto& cameras = process->CameraController();
    EXPECT_EQ(cameras.SecondCamera()->Priority(), 20);
    EXPECT_EQ(cameras.PlayerCamera()->Priority(), 0);
    auto& director = E().System<engine::CameraDirector>();
    // Taken once and used for both distances below: first to show that the player is held, then
    // that it walks again.
    const glm::vec3 before = player->GetTransform().Position();
    // Priorities change at once, but the director picks its live camera as a frame runs, so one is
    // stepped before asking.
    E().StepFrame();
    EXPECT_EQ(director.LiveCamera(), cameras.SecondCamera());
    EXPECT_TRUE(director.IsBlending()) << "the view blends over to the yard";
    for (int i = 0; i < 199; ++i) {  // 3.33 s
        engine::InputSystem::QueueLeftStick({0.0f, 1.0f});
        E().StepFrame();
    }
    EXPECT_LT(glm::length(player->GetTransform().Position() - before), 0.05f) << "the stick does nothing yet";
    EXPECT_EQ(children->CurrentStep(), Step::SHOW_RECEPTION);
    // With the 200 frames before, these make 240, or 4 s. The hold ends at 3.5 s, about frame 210,
    // which leaves some 30 frames for the player to cover more than 0.3 m.
    for (int i = 0; i < 40; ++i) {
        engine::InputSystem::QueueLeftStick({0.0f, 1.0f});
        E().StepFrame();
    }
    EXPECT_EQ(children->CurrentStep(), Step::TAKE_CHILDREN);
    EXPECT_EQ(cameras.PlayerCamera()->Priority(), 20);
    EXPECT_EQ(cameras.SecondCamera()->Priority(), 0);
    EXPECT_EQ(director.LiveCamera(), cameras.PlayerCamera()) << "and back to the player";
    EXPECT_GT(glm::length(player->GetTransform().Position() - before), 0.3f) << "the player walks again";
    // Releases the stick, so the player does not walk on during the wait for the parents.
    engine::InputSystem::QueueLeftStick({0.0f, 0.0f});
    EXPECT_TRUE(StepUntil(
        [&] { return !E().FindObjectsOfType<Gameplay::Characters::Children::ParentController>().empty(); },
        10))
        << "the parents set off once the children's step began";
}

}  // namespace
