// The moments that reward, in a real level: a purchase pops its furniture (0 -> 1.15 -> 1 in about
// 0.35 s) under a burst of coins and stars with its sound; a win throws the configured confetti, plays
// the jingle and counts the level's slots up beside the money.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/Effects.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputSystem.h"
#include "engine/ParticleEffect.h"
#include "engine/Particles.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "frame/GameProcess.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/InteractionRoom.h"
#include "rooms/SlotPayZone.h"
#include "support/TempDir.h"

namespace {

// Runs the whole game on a temporary preference file and steps it until Level1 is active, so the
// tests act on the level's real rooms, slots and effects.
class LevelEffects : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::EngineOptions o;
        o.prefsFile = _dir / "prefs.sqlite";
        o.assetRoot = KG_ASSET_DIR;
        o.seed = 2;
        _engine = std::make_unique<engine::Engine>(o);
        engine::InputSystem::Reset();
        // Stored before the start scene loads, so the tutorial already counts as completed when
        // the scene starts.
        E().Prefs().SetInt("ShowGameTutorial", 1);
        ASSERT_TRUE(E().Scenes().LoadStartScene().Succeeded());
        // The level becomes active only after some frames. The limit of 20 turns a level that
        // never comes into a failed assertion instead of an endless loop.
        for (int i = 0; i < 20 && E().Scenes().ActiveSceneName() != "Level1"; ++i) E().StepFrame();
        ASSERT_EQ(E().Scenes().ActiveSceneName(), "Level1");
        E().StepFrames(3);
        process = E().FindObjectOfType<Gameplay::GameProcess>();
        ASSERT_TRUE(process);
    }
    void TearDown() override {
        // The process pointer is dead from here on, as the engine owns the level. The engine goes
        // before its temporary folder, which lives as long as the fixture.
        _engine.reset();
        engine::InputSystem::Reset();
    }
    engine::Engine& E() { return *_engine; }
    int Heard(const std::string& name) { return E().System<engine::Audio>().PlayCount(name); }

    testing_support::TempDir _dir;
    std::unique_ptr<engine::Engine> _engine;
    Gameplay::GameProcess* process = nullptr;
};

TEST_F(LevelEffects, APurchasePopsTheFurnitureUnderABurstOfCoinsAndStars) {
    LevelEnvironment::Room::InteractionRoom* room = process->Rooms().front();
    engine::Transform* slot = room->NextPurchasedSlot();
    ASSERT_TRUE(slot);
    auto* zone = slot->GetGameObject().GetComponentInChildren<LevelEnvironment::Room::SlotPayZone>();
    ASSERT_TRUE(zone);
    const int before = Heard("Purchase");
    // Pays the full cost in one call, so the purchase completes here and its sound can be checked
    // without stepping a frame.
    zone->TryAddMoney(zone->Cost());
    EXPECT_EQ(Heard("Purchase"), before + 1);
    // The bought slot's furniture: the child of the slot that the purchase showed.
    engine::GameObject* furniture = nullptr;
    // No frame has run since the purchase, so the new furniture is still at almost zero scale.
    // That is what tells it from the slot's other active children; after a step the search could
    // miss it.
    for (engine::Transform* child : slot->Children())
        if (child->GetGameObject().ActiveInHierarchy() && child->LocalScale().x < 0.01f)
            furniture = &child->GetGameObject();
    ASSERT_TRUE(furniture) << "the furniture starts the pop from nothing";
    ASSERT_TRUE(E().FindObject(Gameplay::Effects::COIN_BURST)) << "the burst over the slot";

    std::vector<float> scale;
    // 30 frames are half a second, enough for the pop and some rest after it.
    for (int f = 0; f < 30; ++f) {
        E().StepFrame();
        scale.push_back(furniture->GetTransform().LocalScale().x);
    }
    const auto peak = std::max_element(scale.begin(), scale.end());
    EXPECT_NEAR(*peak, Gameplay::Effects::POP_OVERSHOOT, 0.01f);
    // Entry i holds the scale after i + 1 frames, hence the + 1 before dividing by 60. The
    // tolerance is one and a half frames, since the peak can fall between two of them.
    EXPECT_NEAR(double(peak - scale.begin() + 1) / 60.0, Gameplay::Effects::POP_GROW_SECONDS, 1.5 / 60.0);
    // Entry 21 is taken after 22 frames, about 0.367 s, the first frame beyond 0.35 s (21 frames).
    EXPECT_FLOAT_EQ(scale[21], 1.0f) << "at rest after 0.35 s";
    EXPECT_TRUE(std::is_sorted(scale.begin(), peak + 1)) << "it grows, then settles";
    EXPECT_GE(E().System<engine::Particles>().Count(), 20u) << "coins and stars in the air";
    E().StepFrames(90);
    engine::GameObject* burst = E().FindObject(Gameplay::Effects::COIN_BURST);
    // A finished burst may be gone or merely inactive; both pass.
    EXPECT_FALSE(burst && burst->ActiveInHierarchy()) << "the burst is gone when done";
    EXPECT_EQ(E().System<engine::Particles>().Count(), 0u);

    // The next burst plays the finished one again: nothing new is built.
    const size_t objects = E().ObjectCount();
    engine::GameObject* again = Gameplay::Effects::PlayAt(Gameplay::Effects::COIN_BURST, {1, 0, 1});
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(E().ObjectCount(), objects);
    E().StepFrame();
    EXPECT_GE(E().System<engine::Particles>().Count(), 20u) << "it bursts again where it is now";
    // The first burst is still running after one frame, so a second request must get another
    // object and not cut it off.
    engine::GameObject* second = Gameplay::Effects::PlayAt(Gameplay::Effects::COIN_BURST, {2, 0, 2});
    EXPECT_NE(second, again) << "one still playing is not taken";
}

TEST_F(LevelEffects, AWinThrowsConfettiPlaysTheJingleAndCountsTheSlotsUp) {
    // Counted from the level itself before the win, as the final text has to show the same
    // numbers.
    int total = 0, bought = 0;
    for (auto* room : process->Rooms())
        for (auto* slot : room->InteractionSlots()) {
            ++total;
            bought += slot->State() == LevelEnvironment::Room::AbstractRoomInteractionSlot::SlotState::WORK;
        }
    // The texts below spell out 24, so a level with another number of slots should stop here.
    ASSERT_EQ(total, 24);
    process->LevelCompleted();
    EXPECT_EQ(Heard("WinJingle"), 1);
    engine::GameObject* confetti = E().FindObject("WinConfetti");
    ASSERT_TRUE(confetti) << "the configured win effect";
    auto* text = E().FindObject("SlotsText")->GetComponent<engine::Text>();
    // Read before any frame runs: the count must already stand at zero when the win is declared.
    EXPECT_EQ(text->GetText(), "Slots 0/24");
    E().StepFrame();
    EXPECT_GE(E().System<engine::Particles>().Count(), 220u) << "its burst";
    std::vector<std::string> shown;
    // Records a text only when it differs from the last one. With 4 slots bought, the list must
    // run from "Slots 0/24" to "Slots 4/24", which is 5 entries; a skipped step would make it
    // shorter.
    for (int f = 0; f < 60; ++f) {
        E().StepFrame();
        if (shown.empty() || shown.back() != text->GetText()) shown.push_back(text->GetText());
    }
    EXPECT_EQ(shown.back(), "Slots " + std::to_string(bought) + "/24");
    EXPECT_EQ(shown.size(), size_t(bought) + 1) << "from none, one slot at a time";
    // 61 frames after the win, more than 310 must have been emitted: the 220 of the burst and over
    // 90 from the stream that follows.
    EXPECT_GT(confetti->GetComponent<engine::ParticleEffect>()->Emitted(), 220 + 90)
        << "and more for two seconds";
}

}  // namespace
