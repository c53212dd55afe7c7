// The comfort-settings panel of a real level: opening pauses the game, each button changes its setting
// and the stick at once, the settings come back after a restart of the game, and a stored value that is
// not one the panel offers reads as the nearest one.
#include <gtest/gtest.h>

#include "audio/GameSounds.h"
#include "data/ComfortSettings.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Haptics.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/UiSystem.h"
#include "frame/EventBus.h"
#include "frame/GameEvents.h"
#include "input/VirtualGamepadInputManager.h"
#include "input/VirtualStick.h"
#include "support/GameFixture.h"
#include "ui/ComfortSettingsView.h"

using Core::Input::VirtualGamepadInputManager;
using Core::Input::VirtualStick;
using Gameplay::Level::UI::ComfortSettingsView;
using Services::Data::Player::ComfortSettings;
using namespace Services::Events;

namespace {

// Drives the settings panel through its real buttons and reads the results from the stick, the
// mixer, the haptics counter and the store. The pointers belong to the engine that is running now,
// so each restart through StartEngine has to be followed by EnterLevel before they are used again.
class ComfortSettingsTest : public testing_support::GameFixture {
  protected:
    // Returns void because gtest's ASSERT macros need that, so the objects it finds go into the
    // fixture's fields.
    void EnterLevel() {
        MakeSingletons();
        Enter("Level1");
        view = E().FindObjectOfType<ComfortSettingsView>();
        gamepad = E().FindObjectOfType<VirtualGamepadInputManager>();
        stick = E().FindObjectOfType<VirtualStick>();
        ASSERT_TRUE(view && gamepad && stick);
    }
    // Finds the object by name on each call, so nothing is held across a restart. The object has
    // to be showing: buttons inside the panel can be reached only while it is open.
    engine::Button& Button(const char* name) { return *E().FindObject(name)->GetComponent<engine::Button>(); }
    // The text component sits on the button's own object, so the button's name serves for its
    // label too.
    std::string Label(const char* name) {
        return E().FindObject(name)->GetComponent<engine::Text>()->GetText();
    }
    // Relies on FindObject passing over hidden objects. A misspelt name also reads as hidden, so
    // names checked with EXPECT_FALSE need care.
    bool Shown(const char* name) { return E().FindObject(name) != nullptr; }

    ComfortSettingsView* view = nullptr;
    VirtualGamepadInputManager* gamepad = nullptr;
    VirtualStick* stick = nullptr;
};

TEST_F(ComfortSettingsTest, PanelPausesChangesTheStickAndTheSettingsSurviveARestart) {
    EnterLevel();
    EXPECT_TRUE(gamepad->IsActive());
    EXPECT_TRUE(gamepad->IsUseAcrossScreen()) << "the level's floating stick";
    EXPECT_FALSE(Shown("ComfortPanel"));

    Button("SettingsButton").Click();
    EXPECT_TRUE(view->IsOpen());
    EXPECT_TRUE(Shown("ComfortPanel"));
    EXPECT_TRUE(Shown("PauseBlockPanel")) << "the play area is covered while paused";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(gamepad->IsActive()) << "the stick does not steer under the panel";
    EXPECT_EQ(Label("HapticsButton"), "Haptics: on");

    // Each click moves a setting one step, so the labels below depend on the starting values:
    // haptics on, medium size, floating stick.
    Button("HapticsButton").Click();
    Button("StickSizeButton").Click();  // medium -> large
    Button("StickModeButton").Click();  // floating -> fixed
    EXPECT_EQ(Label("HapticsButton"), "Haptics: off");
    EXPECT_EQ(Label("StickSizeButton"), "Stick size: large");
    EXPECT_EQ(Label("StickModeButton"), "Stick: fixed");
    EXPECT_FALSE(gamepad->IsUseAcrossScreen());
    // Index 2 is the large size, applied as the stick's scale while the panel is still open.
    EXPECT_FLOAT_EQ(stick->GetTransform().LocalScale().x, ComfortSettings::STICK_SIZES[2]);

    // The back key closes the panel as resume does; the game runs on.
    ASSERT_TRUE(E().System<engine::UiSystem>().Cancel());
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(Shown("PauseBlockPanel"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(gamepad->IsActive());

    // Haptics off: a vibration request gives no pulse.
    auto& haptics = E().System<engine::Haptics>();
    // Clears pulses counted earlier, so the total below comes from this one event.
    haptics.ResetCounts();
    EventBus<PlayVibroEvent>::RaiseRegistrationInfo(PlayVibroEvent{VibrationType::MEDIUM});
    EXPECT_EQ(haptics.TotalCount(), 0);

    // Quit through the panel: the game ends at the end of the next frame and saves.
    Button("SettingsButton").Click();
    Button("QuitButton").Click();
    EXPECT_FALSE(E().HasQuit()) << "not under the click";
    E().StepFrame();
    EXPECT_TRUE(E().HasQuit());
    // The panel was open at the quit, with the time scale at 0; a 1 here shows that its teardown
    // undid the pause.
    EXPECT_EQ(E().GetClock().timeScale, 1.0f) << "torn down while open, the panel gives the clock back";

    // A new run of the game on the same saved game.
    StartEngine();
    EnterLevel();
    // Checked before the panel is opened, so the stored mode must have been applied by the level's
    // start and not by the panel.
    EXPECT_FALSE(gamepad->IsUseAcrossScreen()) << "the fixed stick is read at start";
    EXPECT_TRUE(stick->GetComponent<engine::Image>()->Enabled()) << "a fixed stick shows";
    EXPECT_FLOAT_EQ(stick->GetTransform().LocalScale().x, ComfortSettings::STICK_SIZES[2]);
    E().System<engine::Haptics>().ResetCounts();
    EventBus<PlayVibroEvent>::RaiseRegistrationInfo(PlayVibroEvent{VibrationType::MEDIUM});
    EXPECT_EQ(E().System<engine::Haptics>().TotalCount(), 0);
    Button("SettingsButton").Click();
    EXPECT_EQ(Label("HapticsButton"), "Haptics: off");
    EXPECT_EQ(Label("StickModeButton"), "Stick: fixed");
}

TEST_F(ComfortSettingsTest, SoundMusicAndMuteReachTheMixerAndComeBackAfterARestart) {
    EnterLevel();
    auto& audio = E().System<engine::Audio>();
    EXPECT_FLOAT_EQ(audio.SfxVolume(), 1.0f) << "full sound and half music when nothing is stored";
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);
    Button("SettingsButton").Click();
    EXPECT_EQ(Label("SoundButton"), "Sound: 100%");
    EXPECT_EQ(Label("MusicButton"), "Music: 50%");
    EXPECT_EQ(Label("MuteButton"), "Mute: off");
    // The steps wrap around: after 100% comes off, then 25%, so sound takes two clicks while music
    // needs one.
    Button("SoundButton").Click();  // 100% -> off
    Button("SoundButton").Click();  // -> 25%
    Button("MusicButton").Click();  // 50% -> 75%
    Button("MuteButton").Click();
    EXPECT_EQ(Label("SoundButton"), "Sound: 25%");
    EXPECT_EQ(Label("MusicButton"), "Music: 75%");
    EXPECT_EQ(Label("MuteButton"), "Mute: on");
    EXPECT_FLOAT_EQ(audio.SfxVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.75f);
    // Mute is kept apart from the volumes, which still report 0.25 and 0.75 while it is on.
    EXPECT_TRUE(audio.Muted());
    // The fallback of -1 is no valid setting, so a missing key fails the check. The values are in
    // the store before the quit.
    EXPECT_FLOAT_EQ(Store().GetFloat(ComfortSettings::SOUND_VOLUME_KEY, -1.0f), 0.25f);
    EXPECT_EQ(Store().GetInt(ComfortSettings::MUTE_KEY, -1), 1);
    Button("QuitButton").Click();
    // The quit takes effect at the end of a frame, so this step must come before the restart.
    E().StepFrame();

    StartEngine();
    EnterLevel();
    auto& again = E().System<engine::Audio>();
    EXPECT_FLOAT_EQ(again.SfxVolume(), 0.25f) << "read at the level's start";
    EXPECT_FLOAT_EQ(again.MusicVolume(), 0.75f);
    EXPECT_TRUE(again.Muted());
    Button("SettingsButton").Click();
    Button("MuteButton").Click();
    EXPECT_FALSE(again.Muted());
}

// Needs no level: Read works on the store alone.
TEST_F(ComfortSettingsTest, StoredValuesOutsideTheOfferedOnesReadAsTheNearest) {
    struct Case {
        float stored;
        float read;
    };
    // For example, 1.1 lies 0.1 from 1.0 and 0.2 from 1.3, so it reads as 1.0; 9.0 and -2.0 land
    // on the largest and smallest sizes.
    for (const Case c : {Case{0.1f, 0.75f}, Case{1.1f, 1.0f}, Case{9.0f, 1.3f}, Case{-2.0f, 0.75f}}) {
        Store().SetFloat(ComfortSettings::STICK_SIZE_KEY, c.stored);
        EXPECT_FLOAT_EQ(ComfortSettings::Read(Store()).StickSize, c.read) << c.stored;
    }
    // Here 0.3 is nearest to 0.25, and values beyond either end read as full sound or off.
    for (const Case c : {Case{0.3f, 0.25f}, Case{7.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
        Store().SetFloat(ComfortSettings::SOUND_VOLUME_KEY, c.stored);
        EXPECT_FLOAT_EQ(ComfortSettings::Read(Store()).SoundVolume, c.read) << c.stored;
    }
    Store().SetString(ComfortSettings::HAPTICS_KEY, "yes");  // another type: the default
    Store().SetInt(ComfortSettings::FLOATING_STICK_KEY, 7);  // not a mode: the level's choice
    // One read meets both bad entries, and each falls back by itself: haptics to on, the stick
    // mode to an empty optional.
    const ComfortSettings s = ComfortSettings::Read(Store());
    EXPECT_TRUE(s.Haptics);
    EXPECT_FALSE(s.FloatingStick.has_value());
}

}  // namespace
