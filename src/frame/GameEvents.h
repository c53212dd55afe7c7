// The records carried by the event bus. A raiser builds a fresh record, fills it and raises it;
// listeners read it and never change it.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

#include <glm/glm.hpp>

#include "frame/SoundCue.h"
#include "frame/VibrationType.h"

namespace Services::Events {

// The scene entry begins its start-up.
struct StartInitGameEvent {};

// The game process has initialised the level.
struct GameInitCompleteEvent {
    std::string SceneName;  // name of the level's scene
};

// The level runs.
struct StartGameEvent {};

// The level is won.
struct GameCompletedEvent {};

// Starts the win screen's money count-up.
struct SaveMoneyEvent {
    int CurrentSum = 0;  // amount shown when the count-up starts
    int AddedSum = 0;    // amount the count-up adds
};

// The level is lost.
struct GameLoseEvent {};

// Screen buttons (and the end of the win count-up, which continues).
struct PressContinueEvent {};
struct PressRestartEvent {};
struct PressMainMenuEvent {};
struct PressPauseEvent {};

struct ChangeGamePauseEvent {
    bool IsPaused = false;
};

// The player's money balance changed (or was first shown).
struct PlayerUpdateBalanceEvent {
    int Sum = 0;  // coins
};

struct ShowTutorialEvent {};

// A level starts with coins earned while the game was closed, to be collected on the "Welcome back" panel.
struct AwayEarningsOfferEvent {
    int Coins = 0;
    long long AwaySeconds = 0;  // the time away paid for (capped)
};
// The panel's collect button.
struct PressCollectAwayEarningsEvent {};
// The tutorial moved to another step: the hint view shows the words written for it. `Step` is one of
// the keys of tutorial/TutorialSteps.h ("TAKE_MONEY", "BUY_SLOT_0", ...); empty: no words.
struct TutorialStepEvent {
    std::string Step;
};

struct PlayVibroEvent {
    VibrationType Type = VibrationType::SELECTION;
};

// A moment that makes a sound, heard from `Position` (world metres) when `Positioned`, else as
// close as the screen.
struct PlaySoundEvent {
    SoundCue Cue = SoundCue::ButtonClick;
    glm::vec3 Position{0.0f};
    bool Positioned = false;
};

struct ChangePlayerStateEvent {
    std::type_index CurrentState = typeid(void);  // type of the player's new state; void: none given
};

}  // namespace Services::Events
