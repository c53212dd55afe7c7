// The math and collection helpers: strict approximate comparison, planar distances, the ballistic launch
// speed and circle points, and random elements from the run's seeded source.
#include "items/CollectionExtension.h"
#include "items/MathUtility.h"
#include "items/Vector3Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "support/TempDir.h"

using Core::Helpers::CollectionExtension;
using Core::Helpers::MathUtility;
using Core::Helpers::Vector3Math;

// Checks the vector, trajectory and collection helpers against values worked out by hand. The pure
// functions are called directly, without an engine. The random element test and the last ballistic
// test build an Engine first, because their results depend on its seed and on the physics gravity;
// each such engine keeps its preferences file in a temporary directory.
TEST(Vector3MathTest, ComparisonIsStrictOnTheSquaredGap) {
    const glm::vec3 a{1, 2, 3};
    struct Case {
        glm::vec3 b;
        float gap;
        bool expected;
    };
    // Steps of 0.5 and gaps of 0.25 are exact in binary, so the equality row tests true equality
    // and not a rounding accident.
    const Case cases[] = {
        {{1, 2, 3}, 0.0f, false},  // equal vectors, gap 0: strict
        {{1, 2, 3}, 1e-9f, true},
        {{1, 2, 3.5f}, 0.25f, false},  // squared distance equals the gap
        {{1, 2, 3.5f}, 0.2501f, true},
        {{1, 2.5f, 3}, 0.5f, true},  // the gap is squared: 0.25 < 0.5 though 0.5 = distance
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vector3Math::CompareApproximately(a, c.b, c.gap), c.expected) << c.gap;
}

TEST(Vector3MathTest, PlanarDistancesDropOneAxis) {
    // The gaps per axis are 3, 4 and 12, so each pair of axes has its own sum of squares: 153 for
    // XZ, 25 for XY and 160 for YZ. Dropping the wrong axis cannot pass by chance.
    const glm::vec3 p{1, 2, 3}, q{4, 6, 15};
    EXPECT_FLOAT_EQ(Vector3Math::GetSqrDistanceXZ(p, q), 9 + 144);
    EXPECT_FLOAT_EQ(Vector3Math::GetSqrDistanceXY(p, q), 9 + 16);
    EXPECT_FLOAT_EQ(Vector3Math::GetSqrDistanceYZ(p, q), 16 + 144);
    EXPECT_FLOAT_EQ(Vector3Math::GetDistanceXZ(p, q), std::sqrt(153.0f));
    EXPECT_EQ(Vector3Math::GetSqrDistanceXZ({1, 0, 3}, {1, 40, 3}), 0.0f) << "height alone is no distance";
    EXPECT_EQ(Vector3Math::Mult(glm::vec3{1, 2, 3}, glm::vec3{-1, 0.5f, 2}), glm::vec3(-1, 1, 6));
    EXPECT_EQ(Vector3Math::Mult(glm::vec2{3, 2}, glm::vec2{2, -1}), glm::vec2(6, -2));
}

TEST(Vector3MathTest, DirectionIsUnitOrZeroWhenTooShort) {
    EXPECT_EQ(Vector3Math::Direction({1, 1, 1}, {1, 1, 4}), glm::vec3(0, 0, 1));
    // The gap here is about 9e-6, under the limit, so there is no direction; the 2e-5 in the next
    // check is over it and still gives a full unit vector.
    EXPECT_EQ(Vector3Math::Direction({1, 1, 1}, {1, 1, 1.000009f}), glm::vec3(0.0f)) << "1e-5 or shorter";
    EXPECT_NEAR(glm::length(Vector3Math::Direction({0, 0, 0}, {0, 0, 2e-5f})), 1.0f, 1e-6f);
}

TEST(MathUtilityTest, BallisticSpeed) {
    struct Case {
        glm::vec3 start, target;
        float angle, offset, gravity, expected;
    };
    // The ground gap (3, 4) is 5 long, which gives about 7.0 at 45 degrees. The third row shifts
    // both ends by the same amount, so only their difference counts, and its offset makes the
    // distance 6. In the last row cos^2 is 0.25 and tan is sqrt(3), for a speed of about 8.06.
    const Case cases[] = {
        // level ground at 45 degrees: the classic sqrt(d g)
        {{0, 0, 0}, {3, 0, 4}, 45, 0, -9.81f, std::sqrt(5 * 9.81f)},
        {{0, 0, 0}, {3, 0, 4}, 45, 0, 9.81f, std::sqrt(5 * 9.81f)},   // absolute value: sign of g is
                                                                      // irrelevant
        {{1, 7, 1}, {4, 7, 5}, 45, 1, -9.81f, std::sqrt(6 * 9.81f)},  // offset lengthens the ground distance
        // 2 m up over 4 m at 60 degrees: v^2 = d^2 g / (2 cos^2 (d tan - h))
        {{0, 0, 0}, {0, 2, 4}, 60, 0, -10, std::sqrt(16 * 10 / (2 * 0.25f * (4 * std::sqrt(3.0f) - 2)))},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MathUtility::GetBallisticsPushForce(c.start, c.target, c.angle, c.offset, c.gravity),
                    c.expected, 1e-4f)
            << c.angle;
}

TEST(MathUtilityTest, CirclePointsSpreadEvenlyAndWrapAround) {
    const glm::vec3 origin{10, 2, -5};
    const int n = 8;
    const float twoPi = 2 * MathUtility::PI;
    const glm::vec3 first = MathUtility::GetCirclePosition2D(origin, twoPi, n, 0, 3);
    EXPECT_EQ(first, glm::vec3(10, 2, -2)) << "index 0 on the +z side";
    // Index i stands at the angle i * twoPi / n from +z, so index 2 of 8 is a quarter turn: x = 10
    // + 3 and z back at the centre's -5.
    const glm::vec3 quarter = MathUtility::GetCirclePosition2D(origin, twoPi, n, 2, 3);
    EXPECT_NEAR(quarter.x, 13, 1e-5f) << "advancing toward +x";
    EXPECT_NEAR(quarter.z, -5, 1e-5f);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = MathUtility::GetCirclePosition2D(origin, twoPi, n, i, 3);
        const glm::vec3 next = MathUtility::GetCirclePosition2D(origin, twoPi, n, i + 1, 3);
        EXPECT_FLOAT_EQ(p.y, origin.y);
        EXPECT_NEAR(glm::distance(p, origin), 3, 1e-5f);
        // Neighbours are a chord of 2 r sin(pi / n) apart, here about 2.296. The last round
        // compares index 7 with index 8 and so covers the closing gap too.
        EXPECT_NEAR(glm::distance(p, next), 2 * 3 * std::sin(MathUtility::PI / n), 1e-4f)
            << "even spacing at " << i;
    }
    const glm::vec3 wrapped = MathUtility::GetCirclePosition2D(origin, twoPi, n, n, 3);
    EXPECT_NEAR(glm::distance(wrapped, first), 0, 1e-5f) << "index n lands on index 0";
}

TEST(CollectionExtensionTest, RandomElementStaysInsideAndRepeatsWithTheSeed) {
    auto draw = [](std::uint64_t seed) {
        // Declared before the engine, so it is destroyed after it and the directory outlives the
        // engine whose file it holds.
        testing_support::TempDir dir;
        engine::EngineOptions o;
        o.seed = seed;
        o.prefsFile = dir / "prefs.sqlite";
        engine::Engine e(o);
        const std::vector<int> list{10, 20, 30};
        const std::array<int, 2> array{7, 8};
        std::vector<int> out;
        // Enough draws for each of the three values to turn up; the fixed seed keeps the outcome
        // the same on every run.
        for (int i = 0; i < 200; ++i) out.push_back(CollectionExtension::RandomElement(list));
        for (int i = 0; i < 50; ++i) out.push_back(CollectionExtension::RandomElement(array));
        return out;
    };
    const auto a = draw(3), b = draw(3), c = draw(4);
    EXPECT_EQ(a, b) << "same seed, same picks";
    EXPECT_NE(a, c);
    // The first 200 entries came from the vector and the other 50 from the array, so the two
    // ranges are checked apart.
    EXPECT_EQ(std::set<int>(a.begin(), a.begin() + 200), (std::set<int>{10, 20, 30}))
        << "every element, no other";
    EXPECT_EQ(std::set<int>(a.begin() + 200, a.end()), (std::set<int>{7, 8}));
}

TEST(MathUtilityTest, BallisticSpeedReadsThePhysicsGravity) {
    testing_support::TempDir dir;
    engine::EngineOptions o;
    o.prefsFile = dir / "prefs.sqlite";
    engine::Engine e(o);
    const glm::vec3 start{0, 0, 0}, target{3, 0, 4};
    EXPECT_NEAR(MathUtility::GetBallisticsPushForce(start, target, 45, 0), std::sqrt(5 * 9.81f), 1e-4f);
    // Only gravity changes between two equal calls, so the speed must be worked out from the value
    // at call time: about 7.0 before and sqrt(100) = 10 after.
    engine::Physics::SetGravity({0, -20, 0});
    EXPECT_NEAR(MathUtility::GetBallisticsPushForce(start, target, 45, 0), std::sqrt(5 * 20.0f), 1e-4f);
}
