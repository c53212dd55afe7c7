// The moments of the game that make a sound. GameSounds maps each to a sound of assets/audio/Sounds.json
// by the name CueName gives.
#pragma once

namespace Services::Events {

enum class SoundCue {
    CoinPickup,    // a coin from the cash box lands in the player's hands (steps up a scale in a run)
    CoinPay,       // a coin paid into a pay zone
    Purchase,      // a slot bought
    ChildPickUp,   // a child taken onto the player's back
    ChildSetDown,  // a child set down at a room
    FoodTake,      // a portion taken at the food point
    FoodGive,      // a portion served at a table place
    BinThrow,      // an item thrown into the bin
    TaskDone,      // a child finished its task at a slot
    ParentPay,     // a parent pays for its child
    TutorialStep,  // a tutorial step done
    ButtonClick,   // a screen button pressed
    WinJingle,     // the level is won
};
inline constexpr int SOUND_CUE_COUNT = 13;

inline const char* CueName(SoundCue cue) {
    static const char* const NAMES[SOUND_CUE_COUNT] = {
        "CoinPickup", "CoinPay",  "Purchase",  "ChildPickUp",  "ChildSetDown", "FoodTake",  "FoodGive",
        "BinThrow",   "TaskDone", "ParentPay", "TutorialStep", "ButtonClick",  "WinJingle",
    };
    const int i = static_cast<int>(cue);
    return i >= 0 && i < SOUND_CUE_COUNT ? NAMES[i] : "?";
}

}  // namespace Services::Events
