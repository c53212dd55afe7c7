/*
 * Builds navigation meshes from small scenes of boxes, queries them for paths and points, and
 * walks crowd agents over them in fixed steps. NavMesh::Build turns a NavMeshSource of floors and
 * obstacles into a mesh or into errors. A NavCrowd is then made on that mesh, which the tests keep
 * alive longer than the crowd. Agents are reached through handles and move only during Update, so
 * a test sets a destination, loops over Update and reads State().
 */
#include "engine/Log.h"
#include "engine/NavCrowd.h"
#include "engine/NavMesh.h"

#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// One step of a 60 Hz loop, so a loop of n * 60 updates below stands for n seconds.
constexpr float DT = 1.0f / 60.0f;

// Leaves out the height, because the built surface may lie slightly off the true floor level and
// the distances checked here are horizontal.
float Ground(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Two 10 x 10 m rooms side by side (x < 0 and x > 0), split by a 0.2 m wall along x = 0 with a 4 m
// doorway for z in [-2, 2].
NavMeshSource TwoRooms() {
    // MakeNavBox takes a centre and half extents. The floor's top is at -0.05 + 0.05 = 0, and the
    // wall pieces cover z from -5 to -2 and from 2 to 5, each 3 m high, which leaves the doorway
    // between them.
    NavMeshSource src;
    src.floors = {MakeNavBox({0, -0.05f, 0}, {10, 0.05f, 5})};
    src.obstacles = {MakeNavBox({0, 1.5f, -3.5f}, {0.1f, 1.5f, 1.5f}),
                     MakeNavBox({0, 1.5f, 3.5f}, {0.1f, 1.5f, 1.5f})};
    return src;
}

// Records the build errors and returns null without ending the test, so callers follow it with
// ASSERT_TRUE on the mesh.
std::unique_ptr<NavMesh> BuildOrFail(const NavMeshSource& src, const NavMeshBuildSettings& settings = {}) {
    NavMeshBuildResult r = NavMesh::Build(src, settings);
    EXPECT_TRUE(r) << r.ErrorText();
    return r ? std::move(r.Value()) : nullptr;
}

// Steps until the agent has arrived or `seconds` ran out; returns the seconds taken (or -1).
float RunUntilArrived(NavCrowd& crowd, NavAgentHandle h, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / DT); ++i) {
        crowd.Update(DT);
        // The handle must be a live one, as the state is dereferenced unchecked. The first step
        // already counts as DT, so any arrival gives a result above zero, which is what callers
        // test for.
        if (crowd.State(h)->arrived) return (i + 1) * DT;
    }
    return -1;
}

// Walks from one room to the other, once with no stopping distance and once with a metre, and
// checks the route, the point of arrival and that the agent then stays put.
TEST(NavMeshTest, AgentWalksThroughTheDoorwayAndArrives) {
    auto mesh = BuildOrFail(TwoRooms());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(NavPathStatus::Complete, mesh->FindPath({-6, 0, 3}, {6, 0, -3}));

    for (float stopping : {0.0f, 1.0f}) {
        SCOPED_TRACE(stopping);
        NavCrowd crowd(*mesh);
        NavAgentParams params;
        params.stoppingDistance = stopping;
        const NavAgentHandle h = crowd.AddAgent({-6, 0, 3}, params);
        ASSERT_FALSE(h.IsNull());
        const glm::vec3 target(6, 0, -3);
        ASSERT_TRUE(crowd.SetDestination(h, target));

        float lastX = crowd.State(h)->position.x;
        bool crossed = false;
        bool arrived = false;
        // Gives up after 30 simulated seconds, so an agent that gets lost fails the assertion
        // after the loop.
        for (int i = 0; i < 30 * 60 && !arrived; ++i) {
            crowd.Update(DT);
            const NavAgentState st = *crowd.State(h);
            // True in the step where x changes sign. The agent is then at the wall line x = 0,
            // where z must lie within the doorway's -2 to 2.
            if ((lastX < 0) != (st.position.x < 0)) {
                crossed = true;
                EXPECT_LT(std::abs(st.position.z), 2.0f) << "crossed the wall outside the doorway";
            }
            lastX = st.position.x;
            arrived = st.arrived;
        }
        ASSERT_TRUE(arrived);
        EXPECT_TRUE(crossed);
        const NavAgentState st = *crowd.State(h);
        // Arrival is granted at the larger of the two distances, so a stopping distance of 0 still
        // leaves the mesh's own tolerance. The extra millimetre is for rounding.
        EXPECT_LE(Ground(st.position, target), std::max(stopping, mesh->Settings().arriveTolerance) + 1e-3f);
        EXPECT_EQ(0, st.stuckRetries);

        // Having arrived it brakes (a little past the point when it came in fast) and then holds its place.
        for (int i = 0; i < 60; ++i) crowd.Update(DT);
        const NavAgentState braked = *crowd.State(h);
        EXPECT_LT(glm::length(braked.velocity), 0.05f);
        EXPECT_LE(Ground(braked.position, target), std::max(stopping, 0.25f));
        for (int i = 0; i < 60; ++i) crowd.Update(DT);
        // Drift is measured from where the agent came to rest, not from the target, so a slow
        // creep during the second second is caught.
        EXPECT_LT(Ground(crowd.State(h)->position, braked.position), 0.01f);
        EXPECT_TRUE(crowd.State(h)->arrived);
    }
}

// Checks the snapping of free points first, then that SetDestination uses the same snapping and
// leaves the old destination alone when it finds nothing.
TEST(NavMeshTest, PointsSnapToTheNearestMeshPointWithinTheBound) {
    auto mesh = BuildOrFail(TwoRooms());
    ASSERT_TRUE(mesh);
    const float radius = mesh->Settings().agentRadius;
    const float cell = mesh->Settings().cellSize;
    struct Case {
        const char* name;
        glm::vec3 point;
        bool found;
        float maxDistance;  // metres from `point`, ground plane
    };
    // The found points bound how far the snap may move them. The others are beyond the search
    // range or not a number, and must give no result rather than some distant point.
    const Case cases[] = {
        {"on the floor", {3, 0, 3}, true, 0.01f},
        {"above the floor", {3, 1.5f, 3}, true, 0.01f},
        {"inside the wall", {0, 0, 4}, true, 0.1f + radius + 2 * cell},  // erosion and wall face round up
        {"too high above the floor", {3, 5, 3}, false, 0},
        {"far off the floor", {50, 0, 50}, false, 0},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = mesh->FindNearest(c.point);
        ASSERT_EQ(c.found, p.has_value());
        if (!p) continue;
        // Detour uses 0 as the reference for no polygon, so a found point must carry another
        // value.
        EXPECT_NE(0u, p->polygon);
        EXPECT_LE(Ground(p->position, c.point), c.maxDistance);
        EXPECT_NEAR(0.0f, p->position.y, 0.05f);
    }
    // A snapped wall point lies outside the wall, at least an agent radius (less one cell) from its face.
    EXPECT_GE(std::abs(mesh->FindNearest({0, 0, 4})->position.x), 0.1f + radius - cell);

    NavCrowd crowd(*mesh);
    const NavAgentHandle h = crowd.AddAgent({-6, 0, 3});
    ASSERT_TRUE(crowd.SetDestination(h, {0, 0, 4}));
    const glm::vec3 snapped = crowd.State(h)->destination;
    // The agent's destination is the snapped point, not the one inside the wall that was asked
    // for.
    EXPECT_EQ(mesh->FindNearest({0, 0, 4})->position, snapped);
    EXPECT_FALSE(crowd.SetDestination(h, {50, 0, 50}));
    EXPECT_EQ(snapped, crowd.State(h)->destination) << "a failed SetDestination keeps the old one";
    // Shows that the destination that survived the refused call is also still walked to.
    EXPECT_GT(RunUntilArrived(crowd, h, 20), 0);
}

TEST(NavMeshTest, QueriesSeeWallsAndDoorways) {
    auto mesh = BuildOrFail(TwoRooms());
    ASSERT_TRUE(mesh);
    std::vector<glm::vec3> corners;
    // The straight line at z = 4 runs into the wall, so the path needs at least one bend between
    // its two ends, which makes three corners or more.
    ASSERT_EQ(NavPathStatus::Complete, mesh->FindPath({-6, 0, 4}, {6, 0, 4}, &corners));
    ASSERT_GE(corners.size(), 3u) << "the path bends through the doorway";
    EXPECT_NEAR(6.0f, corners.back().x, 0.01f);

    glm::vec3 reached;
    EXPECT_TRUE(mesh->Raycast({-4, 0, 0}, {4, 0, 0}, &reached)) << "straight through the doorway";
    EXPECT_FALSE(mesh->Raycast({-4, 0, 4}, {4, 0, 4}, &reached)) << "into the wall";
    // The ray stops on the near side of the wall, whose face is at x = -0.1, and within a metre of
    // it.
    EXPECT_LT(reached.x, -0.1f);
    EXPECT_GT(reached.x, -1.0f);
}

TEST(NavMeshTest, ObstaclesAreSolidAndLowOverhangsBlock) {
    // Each case: one obstacle on a 10 x 10 m floor, and whether the ground at a probe point is walkable.
    struct Case {
        const char* name;
        NavBox obstacle;
        glm::vec3 probe;
        bool walkable;
    };
    // The bar is 4 m long and 0.6 m wide. Turned by 45 degrees it lies along the diagonal through
    // (1, -1), while (1, 1) is about 1.4 m from its axis; the pair also pins down the direction of
    // the turn. A shelf leaves the ground beneath it walkable only if the gap is high enough for
    // the agent.
    const Case cases[] = {
        {"inside a block", MakeNavBox({0, 1, 0}, {1.5f, 1, 1.5f}), {0, 0, 0}, false},
        {"inside a bar turned 45 degrees", MakeNavBox({0, 1, 0}, {2, 1, 0.3f}, 45), {1, 0, -1}, false},
        {"beside a bar turned 45 degrees", MakeNavBox({0, 1, 0}, {2, 1, 0.3f}, 45), {1, 0, 1}, true},
        {"under a shelf at 1.0-1.5 m", MakeNavBox({0, 1.25f, 0}, {1.5f, 0.25f, 1.5f}), {0, 0, 0}, false},
        {"under a shelf at 2.5-3.0 m", MakeNavBox({0, 2.75f, 0}, {1.5f, 0.25f, 1.5f}), {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshSource src;
        src.floors = {MakeNavBox({0, -0.05f, 0}, {5, 0.05f, 5})};
        src.obstacles = {c.obstacle};
        auto mesh = BuildOrFail(src);
        ASSERT_TRUE(mesh);
        // The search box is kept to 5 cm sideways so that walkable ground next to the obstacle is
        // not taken for the probe point, and to 0.5 m in height so that the obstacle's top, at 1.5
        // m or more, is out of reach.
        EXPECT_EQ(c.walkable, mesh->FindNearest(c.probe, {0.05f, 0.5f, 0.05f}).has_value());
    }
}

TEST(NavMeshTest, BuildFailureNamesTheStep) {
    const NavMeshSource twoRooms = TwoRooms();
    NavMeshSource none;
    NavMeshSource narrow;  // 0.5 m wide: thinner than the agent's diameter
    narrow.floors = {MakeNavBox({0, 0, 0}, {0.25f, 0.05f, 5})};
    NavMeshSource covered = twoRooms;
    // Reaches a metre past the floor on each side, so no strip of ground is left at the edges.
    covered.obstacles.push_back(MakeNavBox({0, 1, 0}, {11, 1, 6}));
    NavMeshSource broken = twoRooms;
    // Index 1 is the second wall piece; the expected message counts from 0 as well.
    broken.obstacles[1].center.y = std::numeric_limits<float>::infinity();
    NavMeshBuildSettings zeroCell;
    zeroCell.cellSize = 0;

    struct Case {
        const char* name;
        // A reference to one of the sources above, which therefore have to outlive the table.
        const NavMeshSource& source;
        NavMeshBuildSettings settings;
        const char* step;
        const char* says;
    };
    // Missing floors, bad numbers and bad settings are turned down before any geometry is built.
    // The narrow and the covered floor are valid input and fail only at the polygon step, when
    // nothing walkable is left.
    const Case cases[] = {
        {"no floor", none, {}, "input", "no floor"},
        {"floor narrower than the agent", narrow, {}, "rcBuildPolyMesh", "no walkable polygon"},
        {"floor covered by an obstacle", covered, {}, "rcBuildPolyMesh", "no walkable polygon"},
        {"obstacle with an infinite value", broken, {}, "input", "obstacle 1"},
        {"zero cell size", twoRooms, zeroCell, "settings", "cellSize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one log line below refers to this build
        // alone.
        LogCapture cap;
        const NavMeshBuildResult r = NavMesh::Build(c.source, c.settings);
        EXPECT_FALSE(r);
        ASSERT_FALSE(r.Errors().empty());
        const std::string& message = r.Error().message;
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with the step's name.
        EXPECT_EQ(message.rfind(std::string(c.step) + ": ", 0), 0u) << message;
        EXPECT_NE(std::string::npos, message.find(c.says)) << message;
        EXPECT_EQ(1u, cap.Count(LogLevel::Error, std::string("Navigation mesh build failed at ") + c.step));
    }
}

TEST(NavMeshTest, AddAgentRefusesWhenFullOrOffTheMesh) {
    NavMeshBuildSettings settings;
    settings.maxCrowdAgents = 3;
    auto mesh = BuildOrFail(TwoRooms(), settings);
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    ASSERT_EQ(3, crowd.Capacity());
    NavAgentHandle handles[3];
    // Places the agents at x = -6, -4 and -2, in the left room and apart from each other.
    for (int i = 0; i < 3; ++i) handles[i] = crowd.AddAgent({-6.0f + 2 * i, 0, 0});
    for (const NavAgentHandle& h : handles) ASSERT_TRUE(crowd.IsValid(h));

    LogCapture cap;
    const NavAgentHandle extra = crowd.AddAgent({5, 0, 0});
    EXPECT_TRUE(extra.IsNull());
    EXPECT_FALSE(crowd.IsValid(extra));
    EXPECT_EQ(1u, cap.Count(LogLevel::Error, "the crowd is full (3 agents)"));
    // A refused agent's handle stays harmless to use: calls on it report false, and the update
    // after it still runs with the three agents.
    EXPECT_FALSE(crowd.SetDestination(extra, {5, 0, 0}));
    crowd.Update(DT);
    EXPECT_EQ(3, crowd.AgentCount());

    ASSERT_TRUE(crowd.RemoveAgent(handles[1]));
    // A slot is free at this point, so the refusal is due to the position alone, and it must not
    // use the slot up, as the next successful add shows.
    EXPECT_TRUE(crowd.AddAgent({50, 0, 50}).IsNull()) << "off the mesh";
    EXPECT_EQ(1u, cap.Count(LogLevel::Error, "no navigation mesh within"));
    EXPECT_FALSE(crowd.AddAgent({5, 0, 0}).IsNull()) << "room again after a removal";
}

TEST(NavMeshTest, HandlesSurviveRemovalAndSlotReuse) {
    auto mesh = BuildOrFail(TwoRooms());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    const glm::vec3 pa(-6, 0, -3), pb(-6, 0, 0), pc(-6, 0, 3);
    // Declarators are initialised from left to right, so a, b and c are added in that order and b
    // is the middle one.
    const NavAgentHandle a = crowd.AddAgent(pa), b = crowd.AddAgent(pb), c = crowd.AddAgent(pc);
    ASSERT_TRUE(crowd.RemoveAgent(b));

    // The removed agent's handle is dead for good, also once its row and its crowd slot are reused.
    const glm::vec3 pd(6, 0, 0);
    const NavAgentHandle d = crowd.AddAgent(pd);
    ASSERT_TRUE(crowd.IsValid(d));
    EXPECT_NE(b, d);
    EXPECT_FALSE(crowd.IsValid(b));
    EXPECT_FALSE(crowd.State(b).has_value());
    EXPECT_FALSE(crowd.SetDestination(b, pa));
    EXPECT_FALSE(crowd.Place(b, pa));
    EXPECT_FALSE(crowd.RemoveAgent(b));

    // Removing b and adding d may have shifted the bookkeeping; each handle must still lead to the
    // agent it was given for.
    EXPECT_LT(Ground(crowd.State(a)->position, pa), 0.01f);
    EXPECT_LT(Ground(crowd.State(c)->position, pc), 0.01f);
    EXPECT_LT(Ground(crowd.State(d)->position, pd), 0.01f);

    // Re-placing an agent may move it to another crowd slot; its handle follows it.
    ASSERT_TRUE(crowd.SetDestination(c, {6, 0, 3}));
    // Frees a slot before the Place below, so that c has another one it could move to.
    ASSERT_TRUE(crowd.RemoveAgent(a));
    ASSERT_TRUE(crowd.Place(c, {3, 0, 3}));
    EXPECT_LT(Ground(crowd.State(c)->position, {3, 0, 3}), 0.01f);
    EXPECT_LT(Ground(crowd.State(d)->position, pd), 0.01f);
    EXPECT_GT(RunUntilArrived(crowd, c, 10), 0) << "keeps its destination across Place";
    EXPECT_LT(Ground(crowd.State(c)->position, {6, 0, 3}), 0.1f);
    // d was never given a destination, so it must not have picked up c's while slots changed
    // hands.
    EXPECT_FALSE(crowd.State(d)->hasDestination);
}

TEST(NavMeshTest, SpeedChangesTakeEffectAndAHaltIsNotStuck) {
    NavMeshSource open;
    // 80 m long, so the agent cannot arrive during the few seconds of this test, and speed is the
    // only thing that changes.
    open.floors = {MakeNavBox({0, 0, 0}, {40, 0.05f, 4})};
    auto mesh = BuildOrFail(open);
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    NavAgentParams params;
    params.speed = 1;
    const NavAgentHandle h = crowd.AddAgent({-38, 0, 0}, params);
    ASSERT_TRUE(crowd.SetDestination(h, {38, 0, 0}));
    // Advances the simulation by a second on each call and then reads the speed, which gives the
    // agent time to accelerate or brake.
    const auto speedAfterOneSecond = [&] {
        for (int i = 0; i < 60; ++i) crowd.Update(DT);
        return glm::length(crowd.State(h)->velocity);
    };
    EXPECT_NEAR(1.0f, speedAfterOneSecond(), 0.05f);
    ASSERT_TRUE(crowd.SetSpeed(h, 3));
    EXPECT_NEAR(3.0f, speedAfterOneSecond(), 0.05f);
    ASSERT_TRUE(crowd.SetSpeed(h, 0));
    EXPECT_NEAR(0.0f, speedAfterOneSecond(), 0.05f);
    // Three more seconds without movement while a destination is set. With a speed of 0 this must
    // not be counted as lack of progress.
    for (int i = 0; i < 3 * 60; ++i) crowd.Update(DT);
    EXPECT_EQ(0, crowd.State(h)->stuckRetries);
    EXPECT_FALSE(crowd.State(h)->arrived);
}

TEST(NavMeshTest, AgentWithoutProgressRequestsItsTargetAgain) {
    // Two islands 2 m apart: the destination is snapped onto the far one but cannot be reached.
    NavMeshSource islands;
    islands.floors = {MakeNavBox({-6, 0, 0}, {4, 0.05f, 4}), MakeNavBox({6, 0, 0}, {4, 0.05f, 4})};
    auto mesh = BuildOrFail(islands);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(NavPathStatus::Partial, mesh->FindPath({-6, 0, 0}, {6, 0, 0}));
    NavCrowd crowd(*mesh);
    const NavAgentHandle h = crowd.AddAgent({-6, 0, 0});
    // Succeeds because it only needs a mesh point near the target; whether a path leads there is
    // not part of the answer.
    ASSERT_TRUE(crowd.SetDestination(h, {4, 0, 0}));
    for (int i = 0; i < 10 * 60; ++i) crowd.Update(DT);
    const NavAgentState st = *crowd.State(h);
    EXPECT_FALSE(st.arrived);
    // The left island ends at x = -2, so the agent has to have come within a metre of that edge.
    EXPECT_GT(st.position.x, -3.0f) << "walked to the edge nearest the target";
    // At least two, so the request is repeated for as long as the agent is held up, not made just
    // once.
    EXPECT_GE(st.stuckRetries, 2);
}

// A small change of target is kept back from Detour so that the walker does not plan anew, but the
// agent must still end at the new point. A larger change, or one made after arrival, goes to
// Detour at once.
TEST(NavMeshTest, AWalkerAskedForNearlyItsTargetKeepsItsPathAndStillReachesTheNewPoint) {
    NavMeshSource open;
    open.floors = {MakeNavBox({0, 0, 0}, {40, 0.05f, 10})};
    auto mesh = BuildOrFail(open);
    ASSERT_TRUE(mesh);
    const float arrive = mesh->Settings().arriveTolerance;
    // Just inside the distance below which a new target counts as nearly the same. The mesh is
    // built with default settings, so the value matches.
    const float near = NavMeshBuildSettings{}.retargetDistance * 0.9f;
    // Detour's own target of the only agent (slot 0).
    const auto detourTarget = [](NavCrowd& crowd) {
        // Slot 0 is the right one because each crowd that is passed in holds a single agent.
        const float* p = crowd.Detour()->getAgent(0)->targetPos;
        return glm::vec3(p[0], p[1], p[2]);
    };
    struct Case {
        const char* what;
        glm::vec3 first, second;  // the second asked for 0.5 s after the first
        bool keepsPath;
    };
    // In the second case the new point comes before the first on the way from x = -30, so the
    // agent has to stop short and not run on to the old target.
    const Case cases[] = {
        {"nearly the same point", {20, 0, 0}, {20, 0, near}, true},
        {"a point a little behind the first", {20, 0, 0}, {20 - near, 0, 0}, true},
        {"a point farther away", {20, 0, 0}, {20, 0, NavMeshBuildSettings{}.retargetDistance * 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavCrowd crowd(*mesh);
        const NavAgentHandle h = crowd.AddAgent({-30, 0, 0});
        ASSERT_TRUE(crowd.SetDestination(h, c.first));
        // Half a second, so the agent is already walking when the second request comes.
        for (int i = 0; i < 30; ++i) crowd.Update(DT);
        ASSERT_TRUE(crowd.SetDestination(h, c.second));
        // Arrival is judged against the new point at once; Detour keeps its path only for a small move.
        EXPECT_LT(Ground(crowd.State(h)->destination, c.second), 1e-3f);
        // If the path was kept, Detour still aims at the first point, although State() already
        // names the second.
        EXPECT_EQ(c.keepsPath, Ground(detourTarget(crowd), c.first) < 1e-3f);
        // Asked once, the new point is what Detour walks the agent to before it arrives, and where it ends.
        bool sent = false;
        for (int i = 0; i < 30 * 60 && !crowd.State(h)->arrived; ++i) {
            // Looked at before each update, and the loop ends on arrival, so the switch to the new
            // point must happen while the agent is still on its way.
            sent = sent || Ground(detourTarget(crowd), c.second) < 1e-3f;
            crowd.Update(DT);
        }
        ASSERT_TRUE(crowd.State(h)->arrived);
        EXPECT_TRUE(sent);
        EXPECT_LE(Ground(crowd.State(h)->position, c.second), arrive + 1e-3f);
    }

    // Once arrived, even a nearby point is walked to with a new path.
    NavCrowd crowd(*mesh);
    const NavAgentHandle h = crowd.AddAgent({10, 0, 0});
    ASSERT_TRUE(crowd.SetDestination(h, {12, 0, 0}));
    ASSERT_GT(RunUntilArrived(crowd, h, 10), 0);
    // Within the same small distance as the kept cases above; only the fact that the agent has
    // arrived makes the outcome differ.
    const glm::vec3 step(12, 0, near);
    ASSERT_TRUE(crowd.SetDestination(h, step));
    EXPECT_FALSE(crowd.State(h)->arrived);
    EXPECT_LT(Ground(detourTarget(crowd), step), 1e-3f);
}

}  // namespace
}  // namespace engine
