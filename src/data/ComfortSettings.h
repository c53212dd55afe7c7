// The player's comfort settings: haptics on or off, the size of the on-screen stick and whether it
// floats to each touch or stays put, the sound and music volumes and mute. Kept in the preference store under
// keys of their own; the input and haptics layers read them when they start, the settings panel writes them.
//
// A value missing from the store, or stored with another type, reads as the default; a stick size
// outside STICK_SIZES reads as the nearest listed one. The stick mode has no default of its own: when
// none is stored the level's own choice stands.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace Services::Data::Player {

struct ComfortSettings {
    static constexpr const char* HAPTICS_KEY = "ComfortHaptics";               // int: 1 on, 0 off
    static constexpr const char* STICK_SIZE_KEY = "ComfortStickSize";          // float: scale of the stick
    static constexpr const char* FLOATING_STICK_KEY = "ComfortFloatingStick";  // int: 1 floating, 0 fixed
    static constexpr const char* SOUND_VOLUME_KEY = "ComfortSoundVolume";      // float 0..1: sound effects
    static constexpr const char* MUSIC_VOLUME_KEY = "ComfortMusicVolume";      // float 0..1: the music loop
    static constexpr const char* MUTE_KEY = "ComfortMute";                     // int: 1 silent, 0 not
    // The volumes the panel steps through (off, a quarter ... full).
    static constexpr std::array<float, 5> VOLUMES{0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    // The stick sizes the panel offers (small, medium, large), as scales of the designed size.
    static constexpr std::array<float, 3> STICK_SIZES{0.75f, 1.0f, 1.3f};

    bool Haptics = true;
    float StickSize = 1.0f;             // one of STICK_SIZES
    std::optional<bool> FloatingStick;  // none: the level's choice
    float SoundVolume = 1.0f;           // one of VOLUMES
    float MusicVolume = 0.5f;           // one of VOLUMES
    bool Mute = false;

    static ComfortSettings Read(const engine::PreferenceStore& store);
    // Pending writes; the store commits them with the next save (the end of the level or of the game).
    void Write(engine::PreferenceStore& store) const;

    // The next size of STICK_SIZES after `size`, wrapping round.
    static float NextStickSize(float size);
    // The next volume of VOLUMES after `volume`, wrapping round; "75%".
    static float NextVolume(float volume);
    static std::string VolumeName(float volume);
    // "small", "medium", "large".
    static const char* StickSizeName(float size);
};

}  // namespace Services::Data::Player
