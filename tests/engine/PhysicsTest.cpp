/*
 * Builds small worlds of colliders and bodies, advances them by whole fixed physics steps and
 * checks where bodies end up and which overlaps their triggers report. The fixture creates the
 * objects and counts the steps; listeners on those objects write reports into one shared log,
 * stamped with that count, and the tests read the log back a step at a time. Movement is given as
 * a next position that takes effect only in the following step, so a test sets up or changes the
 * world, steps, and then looks. Later tests run the same world with the grid and with every pair
 * compared, and expect equal logs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/MathUtil.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Records every overlap report its object's triggers receive, as "step:other".
struct ReportLog : Component {
    // Borrowed pointers: the vector and the counter belong to the fixture, which must outlive this
    // component. The counter is read when a report arrives, so each entry carries the step then
    // running.
    std::vector<std::string>* out;
    int* step;
    // Runs after the entry is stored, so a callback that turns colliders off cannot lose the
    // report that set it off.
    std::function<void(Collider&)> onReport;
    ReportLog(std::vector<std::string>* o, int* s) : out(o), step(s) {}
    void OnTriggerOverlap(Collider& other) override {
        out->push_back(std::to_string(*step) + ":" + other.GetGameObject().Name());
        if (onReport) onReport(other);
    }
};

// Walks its body toward +x at `speed` units per second, one next position per physics tick.
struct Walker : Component {
    float speed;
    explicit Walker(float s) : speed(s) {}
    // The target starts from where the body is now, not from a running sum, so distance lost
    // against a wall is not made up later. At 5 m/s and 0.02 s a tick asks for 0.1 m.
    void OnPhysicsTick() override {
        auto* body = GetComponent<Rigidbody>();
        body->MovePosition(body->Position() + glm::vec3(speed * Time::FixedDeltaTime(), 0, 0));
    }
};

// Shared base for the tests below. Listeners hold pointers to its log and step counter, so those
// two members must keep their addresses for the whole test.
class PhysicsTest : public testutil::EngineTest {
  protected:
    PhysicsWorld& World() { return E().System<PhysicsWorld>(); }
    // Frames until exactly one more fixed step has run (five frames in six run one).
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // Counted before the frames run, so reports raised during the step already carry its
            // number; the first step is 1.
            ++_step;
            // Not every frame runs a fixed step, so frames are repeated until the engine's own
            // count changes.
            for (const Ticks s = Time::FixedStepCount(); Time::FixedStepCount() == s;) E().StepFrame();
        }
    }
    GameObject& Object(const char* name, glm::vec3 position, float yawDegrees = 0.0f) {
        auto& go = E().CreateObject(name);
        go.GetTransform().SetPosition(position);
        go.GetTransform().SetEulerAngles({0, yawDegrees, 0});
        return go;
    }
    // A character: capsule 1 m wide and 2 m tall standing on its position, frozen rotation.
    GameObject& Character(const char* name, glm::vec3 position, bool kinematic = false) {
        auto& go = Object(name, position);
        // A centre at half the height puts the capsule's bottom at the object's own y, so a
        // character standing on the floor has y = 0.
        go.AddComponent<CapsuleCollider>(0.5f, 2.0f, Axis::Y, glm::vec3(0, 1, 0));
        auto& body = go.AddComponent<Rigidbody>();
        body.SetKinematic(kinematic);
        body.SetFreezeRotation(true);
        return go;
    }
    // May be called more than once for an object, which then has several listeners. The returned
    // reference lets a test set onReport.
    ReportLog& Listen(GameObject& go) { return go.AddComponent<ReportLog>(&_reports, &_step); }
    std::vector<std::string> ReportsOfStep(int step) const {
        std::vector<std::string> out;
        // The colon belongs to the prefix: without it, step 1 would also match the entries of
        // steps 10 to 19.
        const std::string prefix = std::to_string(step) + ":";
        // Entries keep the order they arrived in, and the tests compare that order too.
        for (const auto& r : _reports)
            if (r.rfind(prefix, 0) == 0) out.push_back(r.substr(prefix.size()));
        return out;
    }

    // Counts calls made through Step, not the engine's fixed steps, so a test may set it back to 0
    // along with a new engine.
    int _step = 0;
    std::vector<std::string> _reports;
};

// Each case puts one obstacle in the path of a walker and measures where it stands after 100
// steps. Solids must hold it at their surface; a trigger or a wall over its head must not slow it.
TEST_F(PhysicsTest, WalkingBodyIsBlockedBySolidsOnly) {
    const glm::vec3 back{-1, 0, 0};
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;  // obstacle at (5, 0, 0)
        float yaw;
        glm::vec3 normal;  // of the face the body rests against, toward the body; zero: it walks through
        // The sum of the two half-thicknesses: 0.5 for the wall plus the capsule's radius 0.5
        // gives 1.0, and 1.0 for the sphere plus 0.5 gives 1.5.
        float rest;        // distance of the body's centre line from the obstacle's centre along `normal`
    };
    const Case cases[] = {
        {"wall", [](GameObject& o) { o.AddComponent<BoxCollider>(glm::vec3(1, 2, 10), glm::vec3(0, 1, 0)); },
         0, back, 1.0f},
        {"wall turned a quarter",
         [](GameObject& o) { o.AddComponent<BoxCollider>(glm::vec3(10, 2, 1), glm::vec3(0, 1, 0)); }, 90,
         back, 1.0f},
        {"wall at 45 degrees: the body slides along it",
         [](GameObject& o) { o.AddComponent<BoxCollider>(glm::vec3(1, 2, 20), glm::vec3(0, 1, 0)); }, 45,
         glm::normalize(glm::vec3(-1, 0, 1)), 1.0f},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>(1.0f, glm::vec3(0, 1, 0)); }, 0, back,
         1.5f},
        {"lying capsule",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>(0.5f, 6.0f, Axis::Z, glm::vec3(0, 0.5f, 0)); },
         0, back, 1.0f},
        {"trigger wall",
         [](GameObject& o) {
             // The same box as in the first case, so being a trigger is the one thing that lets
             // the body through.
             o.AddComponent<BoxCollider>(glm::vec3(1, 2, 10), glm::vec3(0, 1, 0)).SetTrigger(true);
         },
         0, glm::vec3(0), 0},
        {"wall above the head",
         [](GameObject& o) { o.AddComponent<BoxCollider>(glm::vec3(1, 1, 10), glm::vec3(0, 3, 0)); }, 0,
         glm::vec3(0), 0},
    };
    // Both objects are destroyed at the end of each round, so no obstacle is left in the way of
    // the next walker.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& obstacle = Object("obstacle", {5, 0, 0}, c.yaw);
        c.build(obstacle);
        auto& player = Character("player", {0, 0, 0});
        player.AddComponent<Walker>(5.0f);
        Step(100);  // 2 s at 5 m/s: 10 m if nothing stops it
        const glm::vec3 p = player.GetTransform().Position();
        if (c.normal == glm::vec3(0)) {
            EXPECT_NEAR(p.x, 10.0f, 0.02f);
        } else {
            // Projecting onto the normal measures only the distance from the face. At the 45
            // degree wall the body also travels along the face, and that part drops out of the dot
            // product.
            EXPECT_NEAR(glm::dot(p - glm::vec3(5, 0, 0), c.normal), c.rest, 0.02f);
            if (c.normal == back) {
                EXPECT_NEAR(p.z, 0.0f, 1e-3f) << "a head-on push does not slide the body sideways";
            }
        }
        EXPECT_NEAR(p.y, 0.0f, 1e-3f) << "gravity keeps it on the floor";
        E().DestroyImmediate(obstacle);
        E().DestroyImmediate(player);
    }
}

TEST_F(PhysicsTest, BodyStepsOntoLowSolidsAndFallsOffTheirEdge) {
    // The box covers x from 3 to 9 and its top is at 0.2. The capsule's lower round end has its
    // centre at 0.5, above that edge, so the contact can lift the body instead of only stopping
    // it.
    Object("step", {6, 0, 0}).AddComponent<BoxCollider>(glm::vec3(6, 0.2f, 4), glm::vec3(0, 0.1f, 0));
    auto& player = Character("player", {0, 0, 0});
    player.AddComponent<Walker>(5.0f);
    Step(60);  // x = 6: on the step
    // The tolerance of 2 cm on x means that the climb may cost almost none of the 6 m walked.
    EXPECT_NEAR(player.GetTransform().Position().x, 6.0f, 0.02f);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.2f, 0.01f);
    Step(60);  // x = 12: off its far edge (9) and down again
    EXPECT_NEAR(player.GetTransform().Position().x, 12.0f, 0.02f);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 1e-3f);
}

// The extra sphere and the child box both overlap the capsule deeply, and neither reaches the
// floor. If shapes of one body were pushed apart, the player would leave the origin within these
// steps.
TEST_F(PhysicsTest, BodyIsNeverPushedByItsOwnCollidersNorItsChildren) {
    auto& player = Character("player", {0, 0, 0});
    player.AddComponent<SphereCollider>(0.8f, glm::vec3(0, 1, 0));  // a second solid on the same body
    auto& carried = E().CreateObject("carried", &player.GetTransform());
    carried.GetTransform().SetLocalPosition({0, 1, 0.3f});
    carried.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    Step(10);
    const glm::vec3 p = player.GetTransform().Position();
    EXPECT_NEAR(glm::length(p), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, TriggerReportsEveryStepWhileOverlappingOnly) {
    // Kinematic, so that neither gravity nor the solid box moves the player and overlaps change
    // only when the test changes something.
    auto& player = Character("player", {0, 0, 0}, /*kinematic=*/true);
    player.AddComponent<SphereCollider>(1.5f, glm::vec3(0, 1, 0)).SetTrigger(true);
    Listen(player);
    auto& room = Object("room", {2, 0, 0});
    // The centres are sqrt(4 + 1) = 2.24 apart and the radii add up to 2.5, so the two triggers
    // overlap. This shows that triggers are reported to triggers too.
    room.AddComponent<SphereCollider>(1.0f).SetTrigger(true);
    // This listener writes to the same log, where its reports would read "player"; the exact lists
    // and the last loop would both show them.
    auto& roomLog = Listen(room);  // a trigger without a body hears nothing
    // The box's nearest point to the trigger's centre is (0, 0.5, -1.3), which is 1.39 away and so
    // inside the radius of 1.5.
    auto& box = Object("box", {0, 0, -1.8f});
    auto& boxCollider = box.AddComponent<BoxCollider>(glm::vec3(1));
    (void)roomLog;

    Step(3);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(ReportsOfStep(s), (std::vector<std::string>{"room", "box"})) << "step " << s;

    // At x = -10 the trigger is far from both objects, so the next step must be silent.
    player.GetComponent<Rigidbody>()->MovePosition({-10, 0, 0});
    EXPECT_EQ(player.GetTransform().Position().x, 0.0f) << "the next position waits for the step";
    Step();
    EXPECT_TRUE(ReportsOfStep(4).empty());

    player.GetComponent<Rigidbody>()->MovePosition({0, 0, 0});
    // Back in place with one collider off: only the other may be reported. The steps below switch
    // things off in turn at the collider, the object and the trigger itself.
    boxCollider.SetEnabled(false);
    Step();
    EXPECT_EQ(ReportsOfStep(5), std::vector<std::string>{"room"});

    boxCollider.SetEnabled(true);
    room.SetActive(false);
    Step();
    EXPECT_EQ(ReportsOfStep(6), std::vector<std::string>{"box"});

    room.SetActive(true);
    // Asking for the sphere picks the trigger, as the character's solid collider is a capsule.
    player.GetComponent<SphereCollider>()->SetEnabled(false);  // the player's trigger itself
    Step();
    EXPECT_TRUE(ReportsOfStep(7).empty());

    player.GetComponent<SphereCollider>()->SetEnabled(true);
    player.GetComponent<SphereCollider>()->SetTrigger(false);  // flipped to solid at run time
    Step();
    EXPECT_TRUE(ReportsOfStep(8).empty());

    for (const auto& r : _reports)
        EXPECT_EQ(r.find("player"), std::string::npos) << "never its own colliders";
}

// A trigger nobody on its object listens to is skipped; a listener that joins later hears it at once.
TEST_F(PhysicsTest, AListenerAddedToASilentTriggerHearsItsNextStep) {
    auto& player = Character("player", {0, 0, 0}, true);
    player.AddComponent<SphereCollider>(1.5f).SetTrigger(true);
    Object("coin", {0.5f, 0, 0}).AddComponent<SphereCollider>(0.1f);
    Step(3);
    // With no listener there is no log to look at, so the world's own count for its last step has
    // to show that nothing was delivered.
    EXPECT_EQ(World().LastStepStats().reports, 0) << "nobody takes the reports";
    Listen(player);
    Step();
    EXPECT_EQ(ReportsOfStep(_step), std::vector<std::string>{"coin"});
}

TEST_F(PhysicsTest, TriggerOnAChildOfTheBodyReportsToItsOwnObject) {
    auto& player = Character("player", {0, 0, 0}, true);
    auto& hands = E().CreateObject("hands", &player.GetTransform());
    hands.AddComponent<SphereCollider>(1.0f).SetTrigger(true);
    Listen(hands);
    // The body's object must stay silent. It shares the log, so a report handed up from the child
    // would show as an extra entry in the exact list below.
    auto& playerLog = Listen(player);
    (void)playerLog;
    Object("coin", {0.5f, 0, 0}).AddComponent<SphereCollider>(0.1f);
    Step();
    // "player" itself is overlapped (its capsule is another object's collider from the hands' view).
    EXPECT_EQ(ReportsOfStep(1), (std::vector<std::string>{"player", "coin"}));
}

// Two listeners share one trigger that overlaps a and b. While the first hears of a, it turns both
// off, so neither the second listener's turn for a nor any report of b may follow: one "a" in
// total instead of four entries.
TEST_F(PhysicsTest, ColliderTurnedOffByAReportIsNotReportedAgainThatStep) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> turnOff;
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
        {"object deactivated", [](GameObject& o) { o.SetActive(false); }},
        {"object destroyed", [](GameObject& o) { o.GetEngine().Destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step number runs on from case to case, so clearing the log only drops old entries;
        // the check asks for the current step.
        _reports.clear();
        auto& player = Character("player", {0, 0, 0}, true);
        player.AddComponent<SphereCollider>(2.0f).SetTrigger(true);
        auto& first = Listen(player);
        Listen(player);  // a second listener on the same object
        auto& a = Object("a", {1, 0, 0});
        a.AddComponent<SphereCollider>(0.5f);
        auto& b = Object("b", {-1, 0, 0});
        b.AddComponent<SphereCollider>(0.5f);
        // Weak references, because in the last case the objects are destroyed by the callback and
        // a plain pointer could not tell whether they still exist.
        WeakRef<GameObject> refA(&a), refB(&b);
        // The first report of a turns b off, and a itself, before the second listener hears of a.
        first.onReport = [&](Collider& other) {
            // Reacts to a alone, so the outcome depends on a being reported before b, the order in
            // which they were created.
            if (other.GetGameObject().Name() != "a") return;
            c.turnOff(*refB.Get());
            c.turnOff(*refA.Get());
        };
        Step();
        EXPECT_EQ(ReportsOfStep(_step), std::vector<std::string>{"a"});
        // The callback captures this round's locals by reference, so it is dropped before they go
        // out of scope.
        first.onReport = nullptr;
        // Only the cases that disable or deactivate are sure to leave objects to remove here; the
        // references tell which.
        if (refA) E().DestroyImmediate(*refA.Get());
        if (refB) E().DestroyImmediate(*refB.Get());
        E().DestroyImmediate(player);
    }
}

TEST_F(PhysicsTest, GravityPullsDynamicBodiesOntoTheFloor) {
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0, -9.81f, 0));
    auto& faller = Character("faller", {0, 5, 0});
    auto& floating = Character("floating", {3, 5, 0});
    floating.GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& kinematic = Character("kinematic", {6, 5, 0}, true);
    // A body with no shape still falls, and the floor must stop it at its bare position.
    auto& bare = Object("no collider", {9, 5, 0});
    bare.AddComponent<Rigidbody>();

    Step(25);  // 0.5 s: about 5 - g t^2 / 2 = 3.77
    const float y = faller.GetTransform().Position().y;
    // The window leaves room for stepwise integration: 25 steps land at about 3.73 or 3.82,
    // depending on whether velocity is updated before or after the position, against 3.77 for the
    // exact curve.
    EXPECT_GT(y, 3.5f);
    EXPECT_LT(y, 3.9f);
    // Two seconds in all, while a fall of 5 m takes about one, so the bodies have been at rest for
    // a while. The velocity must then be exactly zero, not one step's worth of gravity.
    Step(75);
    EXPECT_NEAR(faller.GetTransform().Position().y, 0.0f, 1e-4f) << "the capsule's bottom rests on y = 0";
    EXPECT_EQ(faller.GetComponent<Rigidbody>()->Velocity(), glm::vec3(0));
    EXPECT_NEAR(bare.GetTransform().Position().y, 0.0f, 1e-4f) << "without a collider its position rests";
    EXPECT_EQ(floating.GetTransform().Position().y, 5.0f);
    EXPECT_EQ(kinematic.GetTransform().Position().y, 5.0f);

    // With no gravity the upward velocity is kept: 2 m/s over 50 steps of 0.02 s gives 2 m.
    Physics::SetGravity({0, 0, 0});
    faller.GetComponent<Rigidbody>()->SetVelocity({0, 2, 0});
    Step(50);
    EXPECT_NEAR(faller.GetTransform().Position().y, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyGoesExactlyWhereItIsTold) {
    auto& lift = Character("lift", {0, 0, 0}, true);
    auto& body = *lift.GetComponent<Rigidbody>();
    body.SetVelocity({100, 0, 0});  // ignored by a kinematic body
    Object("wall", {1, 0, 0}).AddComponent<BoxCollider>(glm::vec3(1, 4, 4));
    const glm::quat turned = math::FromEuler({0, 90, 0});
    // A target that would be corrected twice for a dynamic body, once by the wall and once by the
    // floor; a kinematic one must reach it exactly.
    body.MovePosition({1, -0.5f, 0});  // into the wall and below the floor
    body.MoveRotation(turned);
    Step();
    EXPECT_EQ(lift.GetTransform().Position(), glm::vec3(1, -0.5f, 0));
    EXPECT_LT(math::AngleDegrees(lift.GetTransform().Rotation(), turned), 0.01f);
    Step();
    EXPECT_EQ(lift.GetTransform().Position(), glm::vec3(1, -0.5f, 0)) << "no move given: it stays";

    // A kinematic wall moving into a resting dynamic body pushes it along.
    auto& crate = Character("crate", {4, 0, 0});
    auto& pusher = Object("pusher", {2, 0, 0});
    pusher.AddComponent<BoxCollider>(glm::vec3(1, 2, 4), glm::vec3(0, 1, 0));
    auto& pusherBody = pusher.AddComponent<Rigidbody>();
    pusherBody.SetKinematic(true);
    // The pusher's face starts at 2.5 and the crate's near side at 3.5, so the first 25 steps of
    // 0.04 m only close the gap and the rest push. Each target is computed from i, so rounding
    // does not add up.
    for (int i = 1; i <= 50; ++i) {
        pusherBody.MovePosition({2 + 0.04f * i, 0, 0});
        Step();
    }
    EXPECT_NEAR(crate.GetTransform().Position().x, 4.0f + 1.0f, 0.02f);  // pusher face at 4.5, radius 0.5
}

// Checks overlap for pairs of shapes, then nearest points and sphere queries. The probes sit just
// inside or just outside the touching distance, so a small error in a shape changes the answer.
TEST_F(PhysicsTest, ShapeTestsAndQueries) {
    struct Case {
        const char* what;
        std::function<Collider&(GameObject&)> shape;  // built on an object at the origin
        glm::vec3 probe;                              // a sphere of radius 0.5 here
        bool overlaps;
    };
    // The corner cases differ only in distance: 0.4 past the corner on two axes is 0.566 away,
    // more than the radius 0.5, while 0.3 on both is 0.424. The capsule of height 4 has its round
    // ends centred at 1.5 and its tips at 2, so along x the probe touches up to 2.5.
    const Case cases[] = {
        {"box face",
         [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(glm::vec3(2)); },
         {1.45f, 0, 0},
         true},
        {"box corner gap",
         [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(glm::vec3(2)); },
         {1.4f, 1.4f, 0},
         false},
        {"box corner touch",
         [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(glm::vec3(2)); },
         {1.3f, 1.3f, 0},
         true},
        {"capsule side",
         [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(0.5f, 4.0f, Axis::X); },
         {1.5f, 0.9f, 0},
         true},
        {"capsule beyond cap",
         [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(0.5f, 4.0f, Axis::X); },
         {2.6f, 0.0f, 0},
         false},
        {"capsule cap",
         [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(0.5f, 4.0f, Axis::X); },
         {2.4f, 0.0f, 0},
         true},
        {"offset sphere",
         [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(1.0f, glm::vec3(0, 3, 0)); },
         {0, 1.6f, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& o = E().CreateObject("shape");
        Collider& shape = c.shape(o);
        auto& p = Object("probe", c.probe);
        Collider& probe = p.AddComponent<SphereCollider>(0.5f);
        EXPECT_EQ(shape.Overlaps(probe), c.overlaps);
        // Asked from both sides, since the answer must not depend on which shape comes first.
        EXPECT_EQ(probe.Overlaps(shape), c.overlaps);
        // The query sphere has the probe's own place and size, so the probe is found in every case
        // and the shape only when it overlaps.
        EXPECT_EQ(Physics::OverlapSphere(c.probe, 0.5f).size(), c.overlaps ? 2u : 1u);  // the probe itself
        E().DestroyImmediate(o);
        E().DestroyImmediate(p);
    }

    // A diamond edge along z under a diamond edge along x: only the cross axis of the two edges (y)
    // separates them, from a gap of sqrt(2) on.
    auto& a = Object("a", {0, 0, 0});
    a.GetTransform().SetEulerAngles({0, 0, 45});
    auto& boxA = a.AddComponent<BoxCollider>(glm::vec3(1));
    auto& b = Object("b", {0, 0, 0});
    b.GetTransform().SetEulerAngles({45, 0, 0});
    auto& boxB = b.AddComponent<BoxCollider>(glm::vec3(1));
    // Each unit box turned by 45 degrees reaches 0.7071 along y, so the edges meet at 1.4142: 1.38
    // still overlaps and 1.45 no longer does.
    for (float d : {1.38f, 1.45f}) {
        b.GetTransform().SetPosition({0, d, 0});
        EXPECT_EQ(boxA.Overlaps(boxB), d < 1.4142f) << d;
    }
    EXPECT_NEAR(glm::length(boxA.ClosestPoint({0, 5, 0}) - glm::vec3(0, 0.70710678f, 0)), 0, 1e-4f)
        << "top edge";

    auto& s = Object("s", {0, 10, 0});
    // The scale of 3 turns the radius 1 into 3, so from above the nearest point is at 10 + 3 = 13.
    s.GetTransform().SetLocalScale({1, 3, 1});
    auto& sphere = s.AddComponent<SphereCollider>(1.0f);
    sphere.SetTrigger(true);
    EXPECT_NEAR(glm::length(sphere.ClosestPoint({0, 20, 0}) - glm::vec3(0, 13, 0)), 0, 1e-4f)
        << "scaled radius";
    EXPECT_EQ(sphere.ClosestPoint({0, 11, 0}), glm::vec3(0, 11, 0)) << "inside: the point itself";
    // The query lies wholly inside the sphere, so only the trigger filter can make the result
    // empty.
    EXPECT_EQ(Physics::OverlapSphere({0, 10, 0}, 1, /*includeTriggers=*/false).size(), 0u);
}

// Static colliders keep their world shapes and sit in a grid of their own: whatever moves or reshapes
// one (its transform, an object above it, its parent link, a shape setter) must be seen in the next
// step, also after it has stood still long enough to join the static grid.
TEST_F(PhysicsTest, StaticCollidersAreSeenWhereTheyAreNowHoweverTheyMoved) {
    struct Case {
        const char* what;
        // Receives both the parent and the collider, so a case can change either; afterwards the
        // crate must touch the player's trigger of radius 1.
        std::function<void(GameObject& holder, SphereCollider& c)> bringIn;
    };
    // The player's trigger stands at (0, 0, -10); the crate 10 m east of its holder at the origin.
    const Case cases[] = {
        {"its own position",
         [](GameObject&, SphereCollider& c) {
             c.GetTransform().SetPosition({0.5f, 0, -10});
         }},
        {"its parent's position",
         [](GameObject& h, SphereCollider&) {
             // Plus the crate's local (10, 0, 0) this gives (0.5, 0, -10), within the trigger.
             h.GetTransform().SetPosition({-9.5f, 0, -10});
         }},
        {"its parent's rotation",
         [](GameObject& h, SphereCollider&) {
             // A quarter turn about y carries the local (10, 0, 0) to (0, 0, -10), although the
             // holder itself stays at the origin.
             h.GetTransform().SetEulerAngles({0, 90, 0});
         }},
        {"its parent's scale",
         [](GameObject& h, SphereCollider&) {
             // The crate does not move, as its offset lies on x. Its radius grows from 0.5 to 15,
             // which spans the 14.14 m to the player. A radius of 14 set directly also reaches,
             // with the trigger's own 1 added.
             h.GetTransform().SetLocalScale({1, 1, 30});
         }},
        {"a new parent, local values kept",
         [](GameObject& h, SphereCollider& c) {
             // Passing false keeps the local (10, 0, 0), so under the anchor at (-10, 0, -10) the
             // crate lands on the player.
             c.GetTransform().SetParent(&h.GetEngine().FindObject("anchor")->GetTransform(), false);
         }},
        {"its radius", [](GameObject&, SphereCollider& c) { c.SetRadius(14.0f); }},
        {"its centre",
         [](GameObject&, SphereCollider& c) {
             // The transform stays where it was; only the shape's offset changes, and that must
             // count as a move too.
             c.SetCenter({-10, 0, -10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, with the same options, so no collider or grid state carries
        // over.
        const EngineOptions options = E().Options();
        MakeEngine(options);
        _reports.clear();
        _step = 0;
        auto& player = Character("player", {0, 0, -10}, true);
        player.AddComponent<SphereCollider>(1.0f).SetTrigger(true);
        Listen(player);
        Object("anchor", {-10, 0, -10});
        auto& holder = Object("holder", {0, 0, 0});
        auto& crate = E().CreateObject("crate", &holder.GetTransform());
        crate.GetTransform().SetLocalPosition({10, 0, 0});
        auto& collider = crate.AddComponent<SphereCollider>(0.5f);
        Step(40);  // long enough to settle into the static grid
        // Makes sure that the later report comes from the change and not from an overlap that was
        // there all along.
        ASSERT_TRUE(_reports.empty());
        c.bringIn(holder, collider);
        Step();
        EXPECT_EQ(ReportsOfStep(_step), std::vector<std::string>{"crate"});
        // Long enough to settle again at the new place, which must neither lose the collider nor
        // report it twice.
        Step(40);
        EXPECT_EQ(ReportsOfStep(_step), std::vector<std::string>{"crate"}) << "still there once settled";
        crate.GetTransform().SetPosition({30, 0, 30});
        Step();
        EXPECT_TRUE(ReportsOfStep(_step).empty()) << "gone once moved away";
    }
}

// A world where static colliders move now and then, appear and go, stepped with the grid and again,
// from the same start, comparing every pair: every step reports the same.
TEST_F(PhysicsTest, GridAndEveryPairAgreeWhileStaticCollidersMoveAppearAndGo) {
    // Plays the whole scenario in one mode and returns its log. The two runs are comparable only
    // if they draw the same random numbers in the same order, so nothing in here may draw
    // depending on the mode.
    auto run = [&](PhysicsWorld::Broadphase mode) {
        const EngineOptions options = E().Options();
        MakeEngine(options);
        _reports.clear();
        _step = 0;
        World().SetBroadphase(mode);
        World().SetCellSize(2.0f);
        // Taken after the engine is made, so that both runs begin the sequence at its start.
        Random& rnd = E().GetRandom();
        std::vector<GameObject*> statics;
        for (int i = 0; i < 120; ++i) {
            auto& o = Object(("s" + std::to_string(i)).c_str(),
                             {rnd.Range(-15.0f, 15.0f), 0, rnd.Range(-15.0f, 15.0f)});
            if (i % 2)
                o.AddComponent<SphereCollider>(rnd.Range(0.2f, 1.5f));
            else
                o.AddComponent<BoxCollider>(glm::vec3(rnd.Range(0.2f, 3.0f), 1, rnd.Range(0.2f, 3.0f)));
            statics.push_back(&o);
        }
        for (int i = 0; i < 20; ++i) {
            auto& t = Character(("t" + std::to_string(i)).c_str(),
                                {rnd.Range(-15.0f, 15.0f), 0, rnd.Range(-15.0f, 15.0f)}, true);
            t.AddComponent<SphereCollider>(rnd.Range(0.5f, 3.0f)).SetTrigger(true);
            Listen(t);
        }
        for (int step = 0; step < 120; ++step) {
            // A few statics move every step, some only now and then (so they settle in between), one
            // in ten goes away or comes back.
            for (int k = 0; k < 3; ++k) {
                // Used as an index into 120 entries, so it relies on the int range leaving out its
                // upper end.
                GameObject& o = *statics[static_cast<size_t>(rnd.Range(0, 120))];
                o.GetTransform().SetPosition(o.GetTransform().Position() +
                                             glm::vec3(rnd.Range(-2.0f, 2.0f), 0, rnd.Range(-2.0f, 2.0f)));
            }
            if (step % 10 == 0) {
                GameObject& o = *statics[static_cast<size_t>(rnd.Range(0, 120))];
                // Flips the object's own state, so one picked a second time comes back; that
                // happens on 12 of the 120 steps.
                o.SetActive(!o.ActiveSelf());
            }
            Step();
        }
        // Returned by value: the second run clears the member, and the first log has to survive
        // that.
        return _reports;
    };
    const auto grid = run(PhysicsWorld::Broadphase::Grid);
    const auto brute = run(PhysicsWorld::Broadphase::BruteForce);
    // Guards against two nearly empty logs agreeing. The comparison below covers step numbers and
    // order as well as names.
    EXPECT_GT(grid.size(), 500u);
    EXPECT_EQ(grid, brute);
}

// One world is stepped twice, first with the grid and then with every pair. The characters are
// kinematic and get no target, and the other shapes have no body, so nothing moves in between and
// both steps see the same overlaps.
TEST_F(PhysicsTest, GridReportsExactlyWhatComparingEveryPairReports) {
    Random& rnd = E().GetRandom();
    auto uniform = [&](float lo, float hi) { return rnd.Range(lo, hi); };
    for (int i = 0; i < 300; ++i) {
        auto& o =
            Object(("s" + std::to_string(i)).c_str(), {uniform(-30, 30), uniform(0, 2), uniform(-30, 30)});
        // Tilted shapes fill more of the grid than their sizes suggest, so a grid that ignored
        // rotation would miss pairs.
        o.GetTransform().SetEulerAngles({uniform(0, 360), uniform(0, 360), 0});
        switch (i % 3) {
            case 0:
                o.AddComponent<BoxCollider>(glm::vec3(uniform(0.2f, 3), uniform(0.2f, 3), uniform(0.2f, 9)));
                break;
            case 1:
                o.AddComponent<SphereCollider>(uniform(0.1f, 2));
                break;
            default:
                o.AddComponent<CapsuleCollider>(uniform(0.1f, 1), uniform(0.5f, 6), Axis::Z);
                break;
        }
    }
    // With cells of 2 m its 200 m side spans about 100 of them, so a trigger meets it in several
    // cells at once and must still report it a single time.
    Object("floor", {0, -0.5f, 0}).AddComponent<BoxCollider>(glm::vec3(200, 1, 200));  // spans many cells
    for (int i = 0; i < 60; ++i) {
        auto& t = Character(("t" + std::to_string(i)).c_str(), {uniform(-30, 30), 0, uniform(-30, 30)}, true);
        t.AddComponent<SphereCollider>(uniform(0.5f, 4), glm::vec3(0, 1, 0)).SetTrigger(true);
        Listen(t);
    }
    World().SetCellSize(2.0f);
    Step();
    // The step prefix is cut off here, which lets the lists of two different steps be compared
    // directly.
    const auto grid = ReportsOfStep(_step);
    World().SetBroadphase(PhysicsWorld::Broadphase::BruteForce);
    Step();
    const auto brute = ReportsOfStep(_step);
    EXPECT_GT(grid.size(), 100u);
    EXPECT_EQ(grid, brute);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, SceneFilesSetTheDesignerFields) {
    const auto& registry = ComponentRegistry::Instance();
    auto& go = E().CreateObject("player");
    // Follows the path from type name to live component: look up the type, create it, fill its
    // fields from JSON, and only then hand ownership to the object, so the component joins with
    // its values already set.
    auto add = [&](const char* type, const char* fields) -> Component& {
        const ComponentTypeInfo* info = registry.Find(type);
        EXPECT_NE(info, nullptr) << type;
        auto component = registry.Create(*info);
        FieldReader reader("player.json");
        EXPECT_TRUE(registry.ReadFields(*info, *component, nlohmann::json::parse(fields), reader))
            << reader.Error().ToString();
        return go.AddComponent(std::move(component));
    };
    // The casts hold because the type name passed to add decides the class that the registry
    // creates; the two must be changed together.
    auto& capsule = static_cast<CapsuleCollider&>(
        add("CapsuleCollider", R"({"radius": 0.4, "height": 1.8, "direction": "Z", "center": [0, 0.9, 0]})"));
    auto& sphere = static_cast<SphereCollider&>(add("SphereCollider", R"({"radius": 3, "isTrigger": true})"));
    auto& box = static_cast<BoxCollider&>(add("BoxCollider", R"({"size": [1, 2, 3]})"));
    auto& body = static_cast<Rigidbody&>(
        add("Rigidbody", R"({"useGravity": false, "isKinematic": true, "freezeRotation": true, "mass": 2})"));
    EXPECT_EQ(capsule.Radius(), 0.4f);
    EXPECT_EQ(capsule.Height(), 1.8f);
    EXPECT_EQ(capsule.Direction(), Axis::Z);
    EXPECT_EQ(capsule.Center(), glm::vec3(0, 0.9f, 0));
    EXPECT_TRUE(sphere.IsTrigger());
    EXPECT_EQ(sphere.Radius(), 3.0f);
    EXPECT_EQ(box.Size(), glm::vec3(1, 2, 3));
    EXPECT_FALSE(body.UseGravity());
    EXPECT_TRUE(body.IsKinematic());
    // One yes-or-no field in the JSON ends up as a constraint flag, and the equality also shows
    // that no other constraint is set.
    EXPECT_EQ(body.Constraints(), FREEZE_ROTATION);
    EXPECT_EQ(body.Mass(), 2.0f);

    // A reader of its own, so the error text can only come from this attempt. "W" names no axis,
    // so reading has to fail and the message has to name the field at fault.
    FieldReader reader("player.json");
    auto bad = registry.Create(*registry.Find("CapsuleCollider"));
    EXPECT_FALSE(registry.ReadFields(*registry.Find("CapsuleCollider"), *bad,
                                     nlohmann::json::parse(R"({"direction": "W"})"), reader));
    EXPECT_NE(reader.Error().ToString().find("direction"), std::string::npos) << reader.Error().ToString();
}

}  // namespace
