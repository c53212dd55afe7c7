// The walking characters' engine: agent enabled by MoveTo and disabled by Stop, speed reports clamped to
// 0..1, and the multiplier rules.
#include "characters/movement/NavMeshMoveEngine.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Navigation.h"
#include "support/TempDir.h"

using Gameplay::Characters::Movement::NavMeshMoveEngine;

namespace {

// The members agent and reports serve whichever character was made last: Character overwrites the
// agent pointer, while speed reports of all characters go into the same vector.
class NavMeshMoveEngineTest : public ::testing::Test {
  protected:
    NavMeshMoveEngineTest() {
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        world = std::make_unique<engine::Engine>(o);
        world->CreateObject("floor").AddComponent<engine::NavMeshFloor>().size = {20.0f, 0.2f, 20.0f};
        // The mesh is built from the floor before a character exists, so that agents find ground
        // to stand on. EXPECT is used because a fatal ASSERT can't return from a constructor.
        EXPECT_TRUE(engine::NavigationSystem::Get().Build());
    }
    // Subscribes after Init, so reports holds only what later calls raise. The agent is added
    // before the move engine that drives it.
    NavMeshMoveEngine& Character(float speed, glm::vec3 at = {0, 0, 0}) {
        auto& go = world->CreateObject("character");
        go.GetTransform().SetPosition(at);
        agent = &go.AddComponent<engine::NavMeshAgent>();
        auto& e = go.AddComponent<NavMeshMoveEngine>();
        e.Init(speed, 540.0f);
        e.ChangeMoveSpeedEvent().Subscribe(this, [this](float s) { reports.push_back(s); });
        return e;
    }

    // Declared before world so that it is destroyed after it: the engine's preferences file lies
    // in this directory.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    engine::NavMeshAgent* agent = nullptr;
    std::vector<float> reports;
};

}  // namespace

// MoveTo has to enable the agent before handing it the destination, and the first Stop makes sure
// the agent really is disabled when MoveTo is called.
TEST_F(NavMeshMoveEngineTest, InitSetsTheTurnRateAndMoveToAndStopSwitchTheAgent) {
    NavMeshMoveEngine& e = Character(2.0f);
    EXPECT_EQ(agent->angularSpeed, 540.0f);
    e.Stop();
    EXPECT_FALSE(agent->Enabled());
    e.MoveTo({5, 0, 5});
    EXPECT_TRUE(agent->Enabled());
    EXPECT_TRUE(agent->HasDestination()) << "the destination reaches the re-enabled agent";
    EXPECT_EQ(agent->speed, 2.0f);
    e.Stop();
    EXPECT_FALSE(agent->Enabled());
    EXPECT_EQ(agent->speed, 0.0f);
}

TEST_F(NavMeshMoveEngineTest, ReportsAreTheRequestedSpeedClampedWhateverTheMultiplierAndOnlyChanges) {
    struct Case {
        float maxSpeed;
        float multiplier;
        float moveReport;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f}, {3.5f, 1.0f, 1.0f}, {3.5f, 0.2f, 1.0f}, {0.6f, 1.0f, 0.6f}, {0.6f, 3.0f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxSpeed << " x " << c.multiplier);
        // The characters of earlier cases stay in the world, but no frame is stepped and their
        // engines get no further calls, so they add nothing to the cleared list.
        reports.clear();
        NavMeshMoveEngine& e = Character(c.maxSpeed);
        e.ChangeSpeedMultiplier(c.multiplier);
        e.MoveTo({3, 0, 3});
        e.MoveTo({4, 0, 4});
        e.Stop();
        e.Stop();
        e.MoveTo({5, 0, 5});
        EXPECT_EQ(reports, (std::vector<float>{c.moveReport, 0.0f, c.moveReport}))
            << "a move while moving and a stop while stopped say nothing";
    }
}

// The multiplier always applies to the speed given to Init, never to the last result: 2 x 0.5 is
// 1, and the later 0.25 gives 2 x 0.25 = 0.5, not 1 x 0.25.
TEST_F(NavMeshMoveEngineTest, MultiplierActsAtOnceAndStaysButNotWhileStopped) {
    NavMeshMoveEngine& e = Character(2.0f);
    e.MoveTo({5, 0, 5});
    e.ChangeSpeedMultiplier(0.5f);
    EXPECT_EQ(agent->speed, 1.0f) << "between moves the agent's speed changes at once";
    EXPECT_EQ(reports.size(), 1u) << "no report for a multiplier";
    e.Stop();
    // Set while stopped, the multiplier is kept for the next MoveTo but must not set the agent
    // moving.
    e.ChangeSpeedMultiplier(0.25f);
    EXPECT_EQ(agent->speed, 0.0f) << "stopped stays at 0";
    e.MoveTo({6, 0, 6});
    EXPECT_EQ(agent->speed, 0.5f) << "full speed times the current multiplier";
}

TEST_F(NavMeshMoveEngineTest, WalkingNearTheAskedPointHoldsOnlyWhileThatWalkGoesOn) {
    NavMeshMoveEngine& e = Character(3.0f, {-5, 0, 0});
    EXPECT_FALSE(e.IsWalkingNear({-5, 0, 0}, 1.0f)) << "nothing asked yet";
    e.MoveTo({5, 0, 0});
    // Height is ignored: 0.2 and 0.1 on the ground are about 0.22 m, within 0.3, although the
    // point is 3 m up. The next point is 0.4 m away and fails.
    EXPECT_TRUE(e.IsWalkingNear({5.2f, 3, 0.1f}, 0.3f)) << "the ground distance counts";
    EXPECT_FALSE(e.IsWalkingNear({5.4f, 0, 0}, 0.3f));
    e.Stop();
    EXPECT_FALSE(e.IsWalkingNear({5, 0, 0}, 0.3f)) << "stopped";
    e.MoveTo({5, 0, 0});
    // The move engine gets no Stop here, so the answer has to come from the agent's real state and
    // not just from the last request.
    agent->GetGameObject().SetActive(false);
    EXPECT_FALSE(e.IsWalkingNear({5, 0, 0}, 0.3f)) << "out of the crowd";
    agent->GetGameObject().SetActive(true);
    e.MoveTo({-3, 0, 0});
    // No frame has run until now, so the walk is 2 m from x = -5 to -3, well under a second at 3
    // m/s.
    world->StepSeconds(4.0);
    EXPECT_FALSE(e.IsWalkingNear({-3, 0, 0}, 0.3f)) << "arrived";
    e.MoveTo({60, 0, 60});
    EXPECT_FALSE(e.IsWalkingNear({60, 0, 60}, 0.3f)) << "refused";
}

TEST_F(NavMeshMoveEngineTest, AFewCharactersWalkToTheirPoints) {
    struct Walk {
        glm::vec3 from, to;
        float speed;
    };
    const Walk walks[] = {
        {{-8, 0, -8}, {8, 0, 8}, 3.0f},
        {{8, 0, -8}, {-8, 0, 8}, 2.0f},
        {{0, 0, -8}, {0, 0, 8}, 4.0f},
        {{-8, 0, 0}, {8, 0, 0}, 3.5f},
    };
    // All four routes cross the middle of the floor, so the walkers must also get past one
    // another's paths.
    std::vector<NavMeshMoveEngine*> engines;
    for (const Walk& w : walks) {
        engines.push_back(&Character(w.speed, w.from));
        // Character has just pointed agent at the new walker, so this sets the distance for that
        // one.
        agent->stoppingDistance = 0.2f;
    }
    for (size_t i = 0; i < engines.size(); ++i) engines[i]->MoveTo(walks[i].to);
    // The slowest walk is the second, about 22.6 m at 2 m/s, or 11.3 s; a longer route or a lower
    // speed needs more time here.
    world->StepSeconds(12.0);
    for (size_t i = 0; i < engines.size(); ++i) {
        const glm::vec3 p = engines[i]->GetTransform().Position();
        EXPECT_NEAR(p.x, walks[i].to.x, 0.5f) << i;
        EXPECT_NEAR(p.z, walks[i].to.z, 0.5f) << i;
    }
}

TEST_F(NavMeshMoveEngineTest, ADestinationOffTheFloorIsTheNearestFloorAndNoneStandsStill) {
    // The floor spans -10..10 (less the agent's radius).
    NavMeshMoveEngine& e = Character(4.0f, {0, 0, 0});
    e.MoveTo({13, 0, 0});  // beyond the snap box, within the wider search
    // Fatal, because the next line dereferences the destination.
    ASSERT_TRUE(agent->HasDestination());
    EXPECT_NEAR(agent->Destination()->x, 10.0f, 0.6f);
    world->StepSeconds(5.0);
    EXPECT_NEAR(e.GetTransform().Position().x, 10.0f, 0.8f) << "walked to the floor's edge";

    // No floor within reach: the old destination is dropped, with one warning for repeated calls.
    e.MoveTo({-5, 0, 0});
    // Capturing starts after the valid move, so the count covers just the two refused ones. Their
    // points differ, yet they share one warning.
    engine::LogCapture log;
    e.MoveTo({60, 0, 60});
    e.MoveTo({61, 0, 60});
    EXPECT_FALSE(agent->HasDestination());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no floor near it"), 1u);
    // Taken after the refusals: at 4 m/s a destination that survived would carry the character
    // metres away in 2 s, far over the 0.2 m allowed.
    const glm::vec3 before = e.GetTransform().Position();
    world->StepSeconds(2.0);
    EXPECT_LT(glm::distance(e.GetTransform().Position(), before), 0.2f)
        << "stands, not walking to (-5, 0, 0)";
}
