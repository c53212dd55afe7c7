// The autopilot's route following, without a mesh (the stick then points straight at the goal), with
// frames counted by hand: a player that makes progress is never replanned; one held in place is
// replanned after the stuck time, and at the second stuck spell in a row steps aside for half a second
// before heading on; at the goal the stick rests.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "autopilot/RoutePlanner.h"

namespace {

using Autopilot::RoutePlanner;

constexpr double FRAME = 1.0 / 60.0;  // seconds a frame
using engine::Ticks;

TEST(RoutePlanner, AHeldPlayerIsReplannedThenStepsAsideAndAMovingOneIsNot) {
    const glm::vec3 goal{10.0f, 0.0f, 0.0f};

    // Walking 3 m/s toward the goal: no replans, the stick points along +x, and rests on arrival.
    {
        RoutePlanner route;
        glm::vec3 at{0.0f};
        route.SetGoal(goal, nullptr, at, 0);
        Ticks now = 0;
        for (; now < 600 && !route.Arrived(at); ++now) {
            const glm::vec2 stick = route.Steer(at, nullptr, now);
            EXPECT_NEAR(stick.x, 1.0f, 1e-5f);
            at.x += 3.0f * float(FRAME);
        }
        EXPECT_TRUE(route.Arrived(at));
        EXPECT_EQ(route.Replans(), 0);
        EXPECT_EQ(route.Steer(at, nullptr, now), glm::vec2(0.0f));
    }

    // Held in place: replanned just after STUCK_TICKS, and again after as long; the second time the
    // stick turns sideways (perpendicular to the goal's direction) for half a second.
    {
        RoutePlanner route;
        const glm::vec3 at{0.0f};
        route.SetGoal(goal, nullptr, at, 0);
        struct Look {
            Ticks frame;
            int replans;
            bool aside;
        };
        const Look looks[] = {
            {RoutePlanner::STUCK_TICKS - 6, 0, false},      {RoutePlanner::STUCK_TICKS + 6, 1, false},
            {2 * RoutePlanner::STUCK_TICKS + 12, 2, true},  {2 * RoutePlanner::STUCK_TICKS + 30, 2, true},
            {2 * RoutePlanner::STUCK_TICKS + 48, 2, false},
        };
        Ticks now = 0;
        for (const Look& look : looks) {
            glm::vec2 stick{0.0f};
            for (; now < look.frame; ++now) stick = route.Steer(at, nullptr, now);
            SCOPED_TRACE(look.frame);
            EXPECT_EQ(route.Replans(), look.replans);
            EXPECT_NEAR(glm::length(stick), 1.0f, 1e-5f);
            if (look.aside)
                EXPECT_NEAR(stick.x, 0.0f, 1e-5f) << "sideways to the way to the goal";
            else
                EXPECT_NEAR(stick.x, 1.0f, 1e-5f) << "toward the goal";
        }
    }
}

}  // namespace
