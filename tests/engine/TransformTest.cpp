// World values of transforms are cached: every change anywhere up the chain must reach the cached value
// of every transform below it. Each case reads the whole chain first (so every cache is filled), makes
// one change and compares every transform with its world pose composed from scratch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/GameObject.h"

using namespace engine;

namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// The world pose from the local values up the parent chain, as the engine defines it.
Pose Compose(const Transform& t) {
    if (!t.Parent()) return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    const Pose p = Compose(*t.Parent());
    return {p.position + p.rotation * (p.scale * t.LocalPosition()),
            glm::normalize(p.rotation * t.LocalRotation()), p.scale * t.LocalScale()};
}

void ExpectCachedMatchesComposed(const Transform& t, const std::string& what) {
    const Pose want = Compose(t);
    const std::string name = what + " / " + t.GetGameObject().Name();
    EXPECT_NEAR(glm::length(t.Position() - want.position), 0.0f, 1e-4f) << name;
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), want.rotation)), 1.0f, 1e-5f) << name;
    EXPECT_NEAR(glm::length(t.LossyScale() - want.scale), 0.0f, 1e-4f) << name;
    const glm::vec3 p = t.TransformPoint({1, 2, 3});
    EXPECT_NEAR(glm::length(p - (want.position + want.rotation * (want.scale * glm::vec3(1, 2, 3)))), 0.0f,
                1e-3f)
        << name;
}

class TransformTest : public testutil::EngineTest {
  protected:
    // root -> mid -> leaf -> tip, and a second root `other`.
    void SetUp() override {
        testutil::EngineTest::SetUp();
        root = &E().CreateObject("root").GetTransform();
        mid = &E().CreateObject("mid", root).GetTransform();
        leaf = &E().CreateObject("leaf", mid).GetTransform();
        tip = &E().CreateObject("tip", leaf).GetTransform();
        other = &E().CreateObject("other").GetTransform();
        root->SetLocalPosition({1, 0, 2});
        root->SetLocalEulerAngles({0, 30, 0});
        mid->SetLocalPosition({0, 1, 3});
        mid->SetLocalScale({2, 2, 2});
        leaf->SetLocalPosition({1, 0, 0});
        leaf->SetLocalEulerAngles({10, 0, 20});
        tip->SetLocalPosition({0, 0, 1});
        other->SetPosition({-5, 0, 5});
        other->SetLocalScale({1, 3, 1});
    }

  public:
    std::vector<Transform*> All() const { return {root, mid, leaf, tip, other}; }
    Transform *root, *mid, *leaf, *tip, *other;
};

TEST_F(TransformTest, EveryChangeReachesTheCachedWorldValuesBelowIt) {
    struct Case {
        const char* what;
        std::function<void(TransformTest&)> change;
    };
    const Case cases[] = {
        {"root local position",
         [](TransformTest& t) {
             t.root->SetLocalPosition({4, 1, -2});
         }},
        {"root local rotation",
         [](TransformTest& t) { t.root->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0))); }},
        {"root local scale",
         [](TransformTest& t) {
             t.root->SetLocalScale({0.5f, 1, 2});
         }},
        {"mid world position",
         [](TransformTest& t) {
             t.mid->SetPosition({3, 3, 3});
         }},
        {"mid world rotation",
         [](TransformTest& t) { t.mid->SetRotation(glm::angleAxis(0.7f, glm::vec3(1, 0, 0))); }},
        {"mid euler angles",
         [](TransformTest& t) {
             t.mid->SetEulerAngles({0, 90, 0});
         }},
        {"leaf local euler",
         [](TransformTest& t) {
             t.leaf->SetLocalEulerAngles({0, 45, 0});
         }},
        {"leaf position and rotation",
         [](TransformTest& t) {
             t.leaf->SetPositionAndRotation({0, 5, 0}, glm::angleAxis(2.0f, glm::vec3(0, 0, 1)));
         }},
        {"mid looks at a point",
         [](TransformTest& t) {
             t.mid->LookAt({10, 0, 10});
         }},
        {"leaf moves to other, keeping its pose", [](TransformTest& t) { t.leaf->SetParent(t.other); }},
        {"leaf moves to other, keeping its local values",
         [](TransformTest& t) { t.leaf->SetParent(t.other, false); }},
        {"mid becomes a root", [](TransformTest& t) { t.mid->SetParent(nullptr); }},
        {"other goes under tip", [](TransformTest& t) { t.other->SetParent(t.tip, false); }},
        {"two changes in a row, then the root",
         [](TransformTest& t) {
             t.leaf->SetLocalPosition({0, 0, 4});
             t.tip->SetLocalScale({3, 3, 3});
             t.root->SetLocalPosition({0, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SetUp();                                   // a fresh hierarchy per case (the engine is made anew)
        for (Transform* t : All()) t->Position();  // fill every cache
        c.change(*this);
        for (Transform* t : All()) ExpectCachedMatchesComposed(*t, c.what);
        // And again after a change further up, once the caches were refilled by the reads above.
        root->SetLocalPosition(root->LocalPosition() + glm::vec3(1, 0, 0));
        other->SetLocalEulerAngles({0, 15, 0});
        for (Transform* t : All())
            ExpectCachedMatchesComposed(*t, std::string(c.what) + ", then roots moved");
    }
}

// A moving object whose parts are read only now and then (the rest of the time nobody asks for them):
// whichever parts were read between two moves, every part is right after the next one.
TEST_F(TransformTest, PartsReadNowAndThenFollowEveryMove) {
    struct Case {
        const char* what;
        std::vector<Transform * TransformTest::*> read;  // read between the moves
    };
    const Case cases[] = {
        {"nothing", {}},
        {"the first child", {&TransformTest::mid}},
        {"the deepest part", {&TransformTest::tip}},
        {"a part halfway down", {&TransformTest::leaf}},
        {"the root and a child", {&TransformTest::root, &TransformTest::mid}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (Transform* t : All()) t->Position();
        for (int move = 1; move <= 4; ++move) {
            root->SetLocalPosition(root->LocalPosition() + glm::vec3(0.5f, 0, 0.25f));
            root->SetLocalEulerAngles({0, 30.0f + 10.0f * static_cast<float>(move), 0});
            for (Transform* TransformTest::*part : c.read) (this->*part)->Position();
        }
        for (Transform* t : All()) ExpectCachedMatchesComposed(*t, c.what);
    }
}

TEST_F(TransformTest, AnObjectMadeUnderACachedParentStartsFromItsPose) {
    tip->Position();
    Transform& fresh = E().CreateObject("fresh", tip).GetTransform();
    fresh.SetLocalPosition({0, 1, 0});
    ExpectCachedMatchesComposed(fresh, "made under tip");
    tip->SetLocalPosition({5, 5, 5});
    ExpectCachedMatchesComposed(fresh, "tip moved");
}

}  // namespace
