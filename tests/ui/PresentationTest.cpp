// Emotion bubbles and haptics: which pictures a bubble shows, re-enabling hides the cloud, vibration
// requests become pulses of the right kind and unknown kinds none.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/SceneManager.h"
#include "frame/EventBus.h"
#include "support/TempDir.h"
#include "ui/CharacterEmotionView.h"
#include "ui/VibroFXController.h"

using Gameplay::Characters::UI::CharacterEmotionView;
using Gameplay::Characters::UI::EmotionType;
using Services::Events::EventBus;
using Services::Events::PlayVibroEvent;
using Services::Events::VibrationType;

namespace {

// Runs small inline JSON scenes on a bare engine, without the game's singletons. The bubble test
// calls SetEmotion and reads back which Image components are enabled; the vibration test raises
// events on the static bus and reads the pulse counts from the engine's haptics.
class PresentationTest : public ::testing::Test {
  protected:
    PresentationTest() {
        engine::EngineOptions o;
        o.prefsFile = dir / "prefs.sqlite";
        world = std::make_unique<engine::Engine>(o);
    }
    void Load(const char* document) {
        auto op = world->Scenes().LoadSceneFromJson("Test", nlohmann::json::parse(document));
        ASSERT_TRUE(op.Succeeded()) << (op.Error() ? op.Error()->ToString() : "");
    }
    engine::Image& ImageOf(const char* name) {
        return *world->FindObject(name)->GetComponent<engine::Image>();
    }

    // Declared before the engine and so destroyed after it: the directory outlives the engine that
    // keeps its preferences there.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
};

// The numbers in the fields are object ids: 2 is the cloud, 3 to 5 the pictures. A Type may be a
// name or a number, and 0 is HAPPY here. SLEEP has no entry on purpose, and the bubble starts
// inactive so that the test itself triggers the first activation.
const char* CHILD_WITH_BUBBLE = R"({"objects": [
  {"name": "Child", "children": [
    {"name": "Bubble", "id": 1, "active": false, "components": [
       {"type": "CharacterEmotionView", "fields": {"_rootEmotionCloud": 2, "_emotionCollection": [
          {"Type": "EAT", "View": 3}, {"Type": "ANGRY", "View": 4}, {"Type": 0, "View": 5}]}}],
     "children": [
       {"name": "Cloud", "id": 2, "components": [{"type": "Image"}]},
       {"name": "Eat", "id": 3, "components": [{"type": "Image"}]},
       {"name": "Angry", "id": 4, "components": [{"type": "Image"}]},
       {"name": "Happy", "id": 5, "components": [{"type": "Image"}]}]}]}]})";

}  // namespace

TEST_F(PresentationTest, BubbleShowsTheCloudAndExactlyThePictureOfTheEmotion) {
    Load(CHILD_WITH_BUBBLE);
    // The argument true includes inactive objects; the bubble is still switched off here.
    auto& bubble = *world->FindObject("Child")->GetComponentInChildren<CharacterEmotionView>(true);
    // Lists the enabled images in a fixed order, so one string comparison also catches a picture
    // that should be off.
    auto shown = [&] {
        std::string s;
        for (const char* n : {"Cloud", "Eat", "Angry", "Happy"})
            if (ImageOf(n).Enabled()) s += std::string(s.empty() ? "" : " ") + n;
        return s;
    };
    bubble.GetGameObject().SetActive(true);
    EXPECT_EQ(shown(), "Eat Angry Happy") << "activation hides the cloud only";

    struct Step {
        EmotionType type;
        const char* expected;
    };
    // The steps run on one bubble without a reset, so each also checks that the previous picture
    // went off: after ANGRY, SLEEP must leave the cloud alone.
    const Step steps[] = {
        {EmotionType::EAT, "Cloud Eat"},
        {EmotionType::ANGRY, "Cloud Angry"},
        {EmotionType::SLEEP, "Cloud"},  // no entry: the empty cloud
        {EmotionType::HAPPY, "Cloud Happy"},
    };
    for (const Step& s : steps) {
        bubble.SetEmotion(s.type);
        EXPECT_EQ(shown(), s.expected) << static_cast<int>(s.type);
    }

    // The last step left the cloud and Happy enabled; the off and on again takes away only the
    // cloud.
    bubble.GetGameObject().SetActive(false);
    bubble.GetGameObject().SetActive(true);
    EXPECT_EQ(shown(), "Happy") << "re-enabling hides the cloud until the next SetEmotion";
    bubble.SetEmotion(EmotionType::ANGRY);
    EXPECT_EQ(shown(), "Cloud Angry");
}

TEST_F(PresentationTest, VibrationRequestsBecomeTheirPulses) {
    Load(R"({"objects": [{"name": "FX", "components": [{"type": "VibroFXController"}]}]})");
    auto& haptics = world->System<engine::Haptics>();
    struct Case {
        int type;
        std::optional<engine::HapticPulse> pulse;
    };
    // Plain integers, so that 7 and -1, which match no kind, can be sent as well; nullopt means no
    // pulse is expected.
    const Case cases[] = {
        {0, engine::HapticPulse::Selection},
        {1, engine::HapticPulse::Light},
        {2, engine::HapticPulse::Medium},
        {3, engine::HapticPulse::Heavy},
        {7, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        haptics.ResetCounts();
        EventBus<PlayVibroEvent>::RaiseRegistrationInfo(PlayVibroEvent{static_cast<VibrationType>(c.type)});
        if (c.pulse) {
            // Total and kind together: one pulse in all, and it is of the expected kind.
            EXPECT_EQ(haptics.TotalCount(), 1) << c.type;
            EXPECT_EQ(haptics.Count(*c.pulse), 1) << c.type;
        } else {
            EXPECT_EQ(haptics.TotalCount(), 0) << c.type;
        }
    }

    // Compared as a difference, because the bus is static and its count is not tied to this scene.
    const size_t listeners = EventBus<PlayVibroEvent>::ListenerCount();
    world->Destroy(*world->FindObject("FX"));
    world->StepFrame();
    EXPECT_EQ(EventBus<PlayVibroEvent>::ListenerCount(), listeners - 1);
    // HEAVY gave a pulse in the loop above, so zero now shows that the destroyed controller no
    // longer answers.
    haptics.ResetCounts();
    EventBus<PlayVibroEvent>::RaiseRegistrationInfo(PlayVibroEvent{VibrationType::HEAVY});
    EXPECT_EQ(haptics.TotalCount(), 0);
}
