// The player's engine: one step per physics tick, the move scaled by the deflection, the turn by
// spherical interpolation, the speed report clamped to 0..1.
#include "characters/movement/PhysicsMoveEngine.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/MathUtil.h"
#include "engine/Rigidbody.h"
#include "support/TempDir.h"

using Gameplay::Characters::Movement::PhysicsMoveEngine;

namespace {

// Gives the engine its direction in every physics tick, as the player controller does.
class Driver : public engine::Component {
  public:
    // Not owned, and used without a null check, so it must be set before the first physics tick;
    // Player does this right after adding the component.
    PhysicsMoveEngine* target = nullptr;
    glm::vec3 direction{0.0f};
    // Lets Step tell whether a frame ran a physics step.
    int ticks = 0;

  protected:
    void OnPhysicsTick() override {
        ++ticks;
        target->SetDirection(direction);
    }
};

// The pointers refer to the player made last, so a test that needs several players makes them one
// after the other.
class PhysicsMoveEngineTest : public ::testing::Test {
  protected:
    PhysicsMoveEngineTest() {
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        world = std::make_unique<engine::Engine>(o);
    }
    PhysicsMoveEngine& Player(float speed, float rotateSpeed) {
        auto& go = world->CreateObject("player");
        go.GetTransform().SetPosition({0, 1, 0});
        capsule = &go.AddComponent<engine::CapsuleCollider>(0.4f, 2.0f);
        // Trigger, kinematic and no gravity are the opposite of what Init should leave behind, so
        // the first test can see that Init changed each of them.
        capsule->SetTrigger(true);
        body = &go.AddComponent<engine::Rigidbody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        auto& e = go.AddComponent<PhysicsMoveEngine>();
        e.Init(speed, rotateSpeed);
        e.ChangeMoveSpeedEvent().Subscribe(this, [this](float s) { reports.push_back(s); });
        driver = &go.AddComponent<Driver>();
        driver->target = &e;
        return e;
    }
    // Exactly one physics step.
    void Step() {
        // A rendered frame need not contain a physics tick, so frames run until the counter moves.
        // The assertion then rejects a frame that ran two, which would double the moves and turns
        // the tests expect.
        const int before = driver->ticks;
        while (driver->ticks == before) world->StepFrame();
        ASSERT_EQ(driver->ticks, before + 1);
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    engine::CapsuleCollider* capsule = nullptr;
    engine::Rigidbody* body = nullptr;
    Driver* driver = nullptr;
    std::vector<float> reports;
};

}  // namespace

TEST_F(PhysicsMoveEngineTest, InitMakesTheBodyDynamicUprightAndSolid) {
    Player(4.0f, 10.0f);
    EXPECT_FALSE(capsule->IsTrigger());
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->Constraints(), engine::FREEZE_ROTATION) << "rotation frozen on all axes, position free";
}

// The expected move is speed x direction x step: at speed 4 a deflection of 0.5 gives 4 x 0.5 x
// 0.02 = 0.04 m. Only the report is clamped, so a direction of length 2 moves 0.16 m and reports
// 1.
TEST_F(PhysicsMoveEngineTest, StepMovesByDeflectionAndReportsClampedLength) {
    struct Case {
        glm::vec3 direction;
        glm::vec3 expectedMove;
        float report;
    };
    const float step = engine::Clock::FIXED_STEP;
    const Case cases[] = {
        {{1, 0, 0}, {4 * step, 0, 0}, 1.0f},
        {{0.5f, 0, 0}, {2 * step, 0, 0}, 0.5f},  // half deflection: half speed
        {{0, 0, -0.3f}, {0, 0, -1.2f * step}, 0.3f},
        {{0, 0, 0}, {0, 0, 0}, 0.0f},         // stays at its current position
        {{0, 0, 2}, {0, 0, 8 * step}, 1.0f},  // longer than a stick: faster, but reports 1
    };
    // One player serves all the cases, so each move is measured from where the last one ended.
    // Neighbouring cases expect different reports, which matters if rows are added or reordered.
    Player(4.0f, 10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.z);
        reports.clear();
        driver->direction = c.direction;
        const glm::vec3 before = body->GetTransform().Position();
        Step();
        const glm::vec3 moved = body->GetTransform().Position() - before;
        // Only x and z are compared: gravity is on and there is no floor, so the height isn't part
        // of the expectation.
        EXPECT_NEAR(moved.x, c.expectedMove.x, 1e-5f);
        EXPECT_NEAR(moved.z, c.expectedMove.z, 1e-5f);
        EXPECT_EQ(reports, std::vector<float>{c.report});
    }
}

TEST_F(PhysicsMoveEngineTest, TurnTakesTheFactorOfTheRemainingAngle) {
    struct Case {
        float rotateSpeed;
        float degreesAfterOneStep;
    };
    const Case cases[] = {
        {5.0f, 9.0f},     // factor 5 x 0.02 = 0.1 of the 90 degree turn
        {25.0f, 45.0f},   // factor 0.5
        {360.0f, 90.0f},  // factor 7.2, clamped to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotateSpeed);
        // Each case needs a new player, since the angle is measured from the unturned rotation and
        // the full 90 degrees must still remain.
        Player(4.0f, c.rotateSpeed);
        driver->direction = {1, 0, 0};
        Step();
        const glm::quat turned = driver->GetTransform().Rotation();
        EXPECT_NEAR(engine::math::AngleDegrees(glm::quat(1, 0, 0, 0), turned), c.degreesAfterOneStep, 0.01f);
        const glm::vec3 forward = driver->GetTransform().Forward();
        EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "turns around world up only";
        // The next player starts at the same point with a solid capsule, so the old one has to be
        // gone first or the two bodies would collide.
        world->Destroy(driver->GetGameObject());
        world->StepFrame();
    }
}

// A zero vector has no heading to turn to, so the engine must keep the last one. At 360 the factor
// is clamped to 1 and the first step finishes its turn, so the stored rotation is a final one and
// not a point midway.
TEST_F(PhysicsMoveEngineTest, ZeroDirectionKeepsTheRotation) {
    Player(4.0f, 360.0f);
    driver->direction = {0, 0, -1};
    Step();
    const glm::quat facing = driver->GetTransform().Rotation();
    driver->direction = {0, 0, 0};
    // Several steps, so that a slow drift back would add up and show.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_NEAR(engine::math::AngleDegrees(facing, driver->GetTransform().Rotation()), 0.0f, 1e-3f);
}
