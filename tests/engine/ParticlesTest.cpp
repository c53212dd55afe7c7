// Particles by frames: a burst's count at its first frame and none left after its life; a rate's count
// over its duration; gravity and fade as the particles age; the effect that destroys its object
// when done; the cap; a scene's particles going with it.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "engine/GameObject.h"
#include "engine/ObjectTemplate.h"
#include "engine/ParticleEffect.h"
#include "engine/Particles.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace {

using engine::ParticleEffect;
using engine::Particles;

class ParticlesTest : public testutil::EngineTest {
  protected:
    ParticleEffect& Effect(int burst, float rate, float duration, float life, float speed, float gravity) {
        engine::GameObject& o = E().CreateObject("Effect");
        o.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
        auto& fx = o.AddComponent<ParticleEffect>();
        fx.Set(burst, rate, duration, life, speed, gravity, {glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1)});
        return fx;
    }
    Particles& P() { return E().System<Particles>(); }
};

TEST_F(ParticlesTest, ABurstLivesItsLifeAndIsGone) {
    Effect(50, 0.0f, 0.0f, 0.5f, 3.0f, 0.0f);
    E().StepFrame();
    ASSERT_EQ(P().Count(), 50u) << "the burst comes at the first frame";
    for (const auto& p : P().Live()) {
        EXPECT_NEAR(glm::length(p.position - glm::vec3(1, 2, 3)), 3.0f / 60.0f, 1e-3f)
            << "moved one frame out";
        EXPECT_TRUE(p.color == glm::vec4(1, 0, 0, 1) || p.color == glm::vec4(0, 0, 1, 1));
    }
    E().StepFrames(28);  // 29 frames: 0.483 s
    EXPECT_EQ(P().Count(), 50u);
    E().StepFrames(2);  // 31 frames: past 0.5 s
    EXPECT_EQ(P().Count(), 0u);
}

TEST_F(ParticlesTest, GravityAndFadeAsTheyAge) {
    Effect(1, 0.0f, 0.0f, 2.0f, 0.0f, 10.0f);
    E().StepFrame();
    E().StepFrames(59);  // one second of free fall from rest: v = 10 m/s down, about 5 m fallen
    ASSERT_EQ(P().Count(), 1u);
    const auto& p = P().Live()[0];
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-3f);
    EXPECT_NEAR(p.position.y, 2.0f - 5.0f, 0.1f);
    EXPECT_FLOAT_EQ(p.ColorNow().w, 1.0f) << "full until 60% of its life";
    E().StepFrames(36);  // 1.6 s of 2: halfway through the fade
    EXPECT_NEAR(P().Live()[0].ColorNow().w, 0.5f, 0.05f) << "and fading over the rest";
}

TEST_F(ParticlesTest, AnEffectFromItsTemplateEmitsItsRateThenDestroysItself) {
    const nlohmann::json fx =
        nlohmann::json::parse(R"({"name": "Fx", "components": [{"type": "ParticleEffect",
        "fields": {"_burst": 0, "_rate": 120, "_duration": 0.5, "_life": 0.25, "_speed": 1, "_gravity": 0,
                   "_colors": [[1, 1, 0, 1]], "_destroyWhenDone": true}}]})");
    auto made = E().Scenes().MakeTemplate("Fx", fx);
    ASSERT_TRUE(made.Ok()) << made.ErrorText();
    engine::GameObject* o = engine::Instantiate(made.Value(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(o);
    engine::WeakRef<engine::GameObject> object(o);
    auto* effect = o->GetComponent<ParticleEffect>();
    E().StepFrames(30);  // 0.5 s at 120 a second
    EXPECT_EQ(effect->Emitted(), 60);
    E().StepFrames(12);
    EXPECT_EQ(effect->Emitted(), 60) << "none after its duration";
    EXPECT_TRUE(object.Get()) << "its particles still fly";
    E().StepFrames(4);  // past 0.75 s: the last particle's life is over
    EXPECT_FALSE(object.Get()) << "it destroyed itself";
    EXPECT_EQ(P().Count(), 0u);

    auto bad = E().Scenes().MakeTemplate("Bad", nlohmann::json::parse(R"({"name": "Bad", "components":
        [{"type": "ParticleEffect", "fields": {"_life": 0}}]})"));
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorText().find("_life"), std::string::npos) << bad.ErrorText();
}

TEST_F(ParticlesTest, TheCapHoldsAndAScenesParticlesGoWithIt) {
    Effect(static_cast<int>(Particles::MAX_PARTICLES) + 500, 0.0f, 0.0f, 5.0f, 1.0f, 0.0f);
    E().StepFrame();
    EXPECT_EQ(P().Count(), Particles::MAX_PARTICLES);
    P().OnSceneUnloading(E().ActiveSceneId());
    EXPECT_EQ(P().Count(), 0u);
}

}  // namespace
