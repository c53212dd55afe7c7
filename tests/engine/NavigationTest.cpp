/*
 * Tests agents walking on a navigation mesh and the parsing of navigation settings. SetUp creates
 * the floor and walls first and builds the mesh last, so the fixture's tests only add agents to
 * finished ground. They then give an agent a target or switch it off, step the engine and compare
 * its position with the room layout. The settings test needs no engine: it hands JSON straight to
 * ParseSettings and checks the values or the error text.
 */
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/Navigation.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Two rooms, 20 x 10 m each, split at z = 0 by a wall with a 4 m door at x in [-2, 2].
class NavigationTest : public testutil::EngineTest {
  protected:
    void SetUp() override {
        testutil::EngineTest::SetUp();
        auto& floor = E().CreateObject("floor");
        floor.AddComponent<NavMeshFloor>().size = {20.0f, 0.2f, 20.0f};
        // Spans x from -6 - 4 = -10 to -6 + 4 = -2, and its twin spans 2 to 10. Both reach the
        // floor's edge at 10, so the door is the only way across.
        Wall({-6.0f, 0.0f, 0.0f}, {8.0f, 2.0f, 0.4f});
        Wall({6.0f, 0.0f, 0.0f}, {8.0f, 2.0f, 0.4f});
        // Has to follow the floor and both walls, which are its input. A fatal failure here also
        // keeps the test body from running without a mesh.
        ASSERT_TRUE(NavigationSystem::Get().Build());
    }
    void Wall(glm::vec3 at, glm::vec3 size) {
        auto& w = E().CreateObject("wall");
        w.GetTransform().SetPosition(at);
        w.AddComponent<NavMeshObstacle>().size = size;
    }
    NavMeshAgent& Agent(glm::vec3 at) {
        auto& go = E().CreateObject("agent");
        go.GetTransform().SetPosition(at);
        auto& a = go.AddComponent<NavMeshAgent>();
        return a;
    }
};

TEST_F(NavigationTest, AnAgentWalksThroughTheDoorToAnotherRoomAndArrives) {
    NavMeshAgent& a = Agent({-6.0f, 0.0f, -5.0f});
    a.speed = 3.5f;
    ASSERT_TRUE(a.SetDestination({6.0f, 0.0f, 5.0f}));
    bool passedDoor = false;
    // The cap of 1200 frames ends the loop for an agent that gets stuck, which then fails the
    // Arrived check below. The straight way is about 15.6 m, or 4.5 s at 3.5 m/s.
    for (int i = 0; i < 60 * 20 && !a.Arrived(); ++i) {
        E().StepFrame();
        const glm::vec3 p = a.GetTransform().Position();
        // The wall reaches 0.2 m to either side of z = 0, so this band covers its thickness plus
        // 0.1 m.
        if (std::abs(p.z) < 0.3f) {
            passedDoor = true;
            EXPECT_LT(std::abs(p.x), 2.0f) << "crossed the wall line outside the door";
        }
    }
    EXPECT_TRUE(a.Arrived());
    EXPECT_TRUE(passedDoor);
    const glm::vec3 p = a.GetTransform().Position();
    EXPECT_NEAR(p.x, 6.0f, 0.3f);
    EXPECT_NEAR(p.z, 5.0f, 0.3f);
    // It faces the way it walked (roughly +z through the door, then on toward the target).
    EXPECT_GT(glm::dot(a.GetTransform().Forward(), glm::vec3(0, 0, 1)), -0.5f);
}

TEST_F(NavigationTest, ATargetInsideAWallIsSnappedToTheNearestWalkablePoint) {
    NavMeshAgent& a = Agent({-6.0f, 0.0f, -5.0f});
    ASSERT_TRUE(a.SetDestination({-6.0f, 0.0f, 0.0f}));  // the middle of the left wall
    auto d = a.Destination();
    ASSERT_TRUE(d.has_value());
    EXPECT_GT(std::abs(d->z), 0.2f) << "the destination left the wall";
    EXPECT_LT(std::abs(d->z), 1.0f);
    // x = 60 lies 50 m past the floor's edge at x = 10, too far to snap, so the call must refuse
    // the target.
    EXPECT_FALSE(a.SetDestination({60.0f, 0.0f, 0.0f})) << "nothing walkable near";
}

TEST_F(NavigationTest, ADisabledAgentIsMovedByATweenAndRejoinsWhereItStands) {
    NavMeshAgent& a = Agent({-6.0f, 0.0f, -5.0f});
    // Switched off before the tween starts, so that the tween alone decides the position.
    a.SetEnabled(false);
    E().Tweens().Move(a.GetTransform(), {5.0f, 0.0f, 5.0f}, 0.5f);
    // Runs 0.1 s longer than the tween, so the end position is reached before it is checked.
    E().StepSeconds(0.6);
    EXPECT_NEAR(a.GetTransform().Position().x, 5.0f, 1e-4);
    a.SetEnabled(true);
    E().StepFrame();
    // Five centimetres leave room for placing the agent on the mesh, yet would expose a jump back
    // to its old spot at x = -6.
    EXPECT_NEAR(a.GetTransform().Position().x, 5.0f, 0.05f);
    EXPECT_NEAR(a.GetTransform().Position().z, 5.0f, 0.05f);
    EXPECT_TRUE(a.IsOnNavMesh());
}

TEST(NavigationSettingsTest, SceneSettingsAreReadWithPathNamedErrors) {
    auto s = NavigationSystem::ParseSettings(
        nlohmann::json::parse(R"({"agentRadius": 0.4, "maxCrowdAgents": 64, "snapHalfExtents": [1, 2, 3]})"),
        "scenes/Nav.json");
    ASSERT_TRUE(s) << s.ErrorText();
    EXPECT_FLOAT_EQ(s.Value().agentRadius, 0.4f);
    EXPECT_EQ(s.Value().maxCrowdAgents, 64);
    EXPECT_FLOAT_EQ(s.Value().snapHalfExtents.z, 3.0f);
    struct Case {
        const char* json;
        const char* error;
    };
    // Each document breaks one rule. The last one is valid JSON, but 1e39 is above the largest
    // float, about 3.4e38, so it must be refused before it is narrowed.
    for (Case c :
         {Case{R"({"agentRadiu": 1})", "/settings/navigation/agentRadiu: unknown"},
          Case{R"({"maxCrowdAgents": 1.5})", "/settings/navigation/maxCrowdAgents: expected a whole"},
          Case{R"({"cellSize": "big"})", "/settings/navigation/cellSize: expected a number"},
          Case{R"({"snapHalfExtents": [1]})", "/settings/navigation/snapHalfExtents: expected an array of 3"},
          // Values that would overflow the voxel counts, or make no mesh at all.
          Case{R"({"agentRadius": 1e30})", "/settings/navigation/agentRadius: must be at most 10, got 1e+30"},
          Case{R"({"agentHeight": 0})", "/settings/navigation/agentHeight: must be greater than 0"},
          Case{R"({"minRegionArea": 1e30})", "/settings/navigation/minRegionArea: must be at most 10000"},
          Case{R"({"maxEdgeLength": -1})", "/settings/navigation/maxEdgeLength: must not be negative"},
          Case{R"({"cellSize": 1e-30})", "/settings/navigation/cellSize: must be at least 0.01"},
          Case{R"({"agentMaxSlope": 90})", "/settings/navigation/agentMaxSlope: must be less than 90"},
          Case{R"({"stuckTime": 1e39})", "/settings/navigation/stuckTime: number out of range"}}) {
        auto parsed = NavigationSystem::ParseSettings(nlohmann::json::parse(c.json), "scenes/Nav.json");
        ASSERT_FALSE(parsed) << c.json;
        const std::string err = parsed.ErrorText();
        // Searches for the file name and the start of the message, so wording after the quoted
        // part may change freely.
        EXPECT_NE(err.find(std::string("scenes/Nav.json ") + c.error), std::string::npos) << err;
    }
}

}  // namespace
