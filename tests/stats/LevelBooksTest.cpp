// The level's books on the first level as shipped: they balance while the autopilot plays, and each kind
// of fault, made by hand, breaks the book it belongs to, naming the object.
#include "stats/LevelBooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "autopilot/Autopilot.h"
#include "characters/children/ChildController.h"
#include "characters/parents/CharacterSpawner.h"
#include "characters/player/PlayerController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "frame/GameProcess.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/CashBox.h"
#include "rooms/InteractionRoom.h"
#include "stats/PlayStatistics.h"
#include "support/GameFixture.h"

namespace {

using Gameplay::Characters::Children::ChildController;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::CharacterFactory::CharacterSpawner;
using LevelEnvironment::Room::Lobby::ChildrenReceptionArea;
using LevelEnvironment::Room::Lobby::ChildrenReturnArea;

// The helper dereferences the three optionals below, so a case has to enter the level and emplace
// them before calling it.
class LevelBooksTest : public testing_support::GameFixture {
  protected:
    // Plays with the autopilot until a child waits at the reception, checking the books every frame.
    IChild* PlayUntilAChildWaits() {
        auto* reception = E().FindObjectOfType<ChildrenReceptionArea>();
        // 60 * 60 = 3600 steps, one minute at 60 frames a second; a level that brings no child by
        // then yields null.
        for (int frame = 0; frame < 60 * 60; ++frame) {
            autopilot->Update(E());
            E().StepFrame();
            // Sampling comes after the step and before the books look, so they compare the level
            // with figures that already include this frame.
            stats->Sample(E());
            if (books->Watch(E(), *stats)) {
                const auto broken = books->Check(*stats);
                EXPECT_FALSE(broken) << broken->ToString();
                // Null also reports a broken book here, and the caller's ASSERT_NE then ends the
                // test before any fault is made.
                if (broken) return nullptr;
            }
            // At least one check must have passed first, so a book found broken later can be put
            // down to the fault. The emptiness test guards front().
            if (!reception->GetGatheringPoint()->Children().empty() && books->Checks() > 0)
                return reception->GetGatheringPoint()->Children().front();
        }
        return nullptr;
    }

    // Made anew for every case, with its engine.
    std::optional<Autopilot::Autopilot> autopilot;
    std::optional<Stats::PlayStatistics> stats;
    std::optional<Stats::LevelBooks> books;
};

TEST_F(LevelBooksTest, BalanceWhileTheLevelPlaysAndEachFaultBreaksItsBook) {
    struct Case {
        const char* name;
        std::function<void(engine::Engine&, IChild&)> fault;
        const char* book;
        // Matched with find, so the message may carry varying text around it, such as the number
        // of live objects.
        const char* detail;  // a part of it
        bool objectIsTheChild;
    };
    const Case cases[] = {
        {"a coin from nowhere in the player's balance",
         [](engine::Engine& e, IChild&) {
             e.FindObject("Player")
                 ->GetComponent<Gameplay::Characters::Player::PlayerController>()
                 ->Stats()
                 ->AddMoney();
         },
         "coins", "1 coins made from nothing", false},
        {"a waiting child also at a room's exit",
         [](engine::Engine& e, IChild& child) {
             // The child is not taken out of the reception first, so it is listed in both
             // gathering points: 2 places.
             e.FindObjectOfType<Gameplay::GameProcess>()->Rooms().front()->GetGatheringPoint()->AddCharacter(
                 child);
         },
         "places", "a child in 2 places", true},
        {"a waiting child put back into its pool",
         [](engine::Engine& e, IChild& child) {
             // Every factory's pool is searched for the element that is this very child, compared
             // as IChild pointers. The reception is not told, so it still lists the child.
             for (const auto& factory : e.FindObjectOfType<CharacterSpawner>()->ChildrenFactories())
                 for (const auto& element : factory->GetPool().Elements())
                     if (static_cast<IChild*>(element.RealGO) == &child)
                         factory->ReturnToStorage(element.RealGO);
         },
         "places", "a child back in its pool, still in the reception", true},
        {"objects without end",
         [](engine::Engine& e, IChild&) {
             // The level's own objects are already alive, so MAX_OBJECTS more must pass the bound.
             // The 4000 in the expected text has to follow that constant.
             for (size_t i = 0; i < Stats::LevelBooks::MAX_OBJECTS; ++i) e.CreateObject("Leak");
         },
         "bounds", "live objects (bound 4000)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the engine, so no fault reaches the next case through live objects.
        StartEngine();
        MakeSingletons();
        Enter("Level1");
        autopilot.emplace();
        stats.emplace();
        books.emplace();
        IChild* child = PlayUntilAChildWaits();
        ASSERT_NE(child, nullptr) << "a child waits at the reception within a game minute";
        // Read before the fault, while the child is still an ordinary waiting one.
        const std::string childPath = dynamic_cast<ChildController*>(child)->GetGameObject().Path();

        c.fault(E(), *child);
        // Called directly, without Watch and without stepping a frame, so the game cannot react to
        // the fault first and the reported frame is still the clock's current one.
        const auto broken = books->Check(*stats);
        ASSERT_TRUE(broken);
        EXPECT_EQ(broken->book, c.book) << broken->ToString();
        EXPECT_NE(broken->detail.find(c.detail), std::string::npos) << broken->ToString();
        EXPECT_EQ(broken->level, "Level1");
        EXPECT_EQ(broken->frame, static_cast<long long>(E().GetClock().frameCount));
        if (c.objectIsTheChild) {
            EXPECT_EQ(broken->object, childPath);
        }
        // For the first case at frame 900 this looks for "frame 900, Level1, book coins".
        EXPECT_NE(
            broken->ToString().find("frame " + std::to_string(broken->frame) + ", Level1, book " + c.book),
            std::string::npos)
            << broken->ToString();
    }
}

}  // namespace
