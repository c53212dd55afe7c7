/*
 * Loads and stores the comfort settings and steps through the choices the panel offers. Sizes and
 * volumes are snapped to the nearest entry of a fixed table on every read, step and naming, so a
 * stored value that matches no entry still leads to a listed one.
 */
#include "data/ComfortSettings.h"

#include <cmath>

#include "engine/PreferenceStore.h"

namespace Services::Data::Player {
namespace {

// The comparison is strict and starts from medium, so 0.875, halfway between 0.75 and 1.0, stays
// medium. Comparisons with NaN are false, which leaves the starting index in place.
size_t NearestSize(float size) {
    size_t best = 1;  // medium, also for NaN
    for (size_t i = 0; i < ComfortSettings::STICK_SIZES.size(); ++i)
        if (std::abs(ComfortSettings::STICK_SIZES[i] - size) <
            std::abs(ComfortSettings::STICK_SIZES[best] - size))
            best = i;
    return best;
}

size_t NearestVolume(float volume) {
    size_t best = ComfortSettings::VOLUMES.size() - 1;  // full, also for NaN
    for (size_t i = 0; i < ComfortSettings::VOLUMES.size(); ++i)
        if (std::abs(ComfortSettings::VOLUMES[i] - volume) <
            std::abs(ComfortSettings::VOLUMES[best] - volume))
            best = i;
    return best;
}

}  // namespace

ComfortSettings ComfortSettings::Read(const engine::PreferenceStore& store) {
    ComfortSettings s;
    s.Haptics = store.GetInt(HAPTICS_KEY, 1) != 0;
    s.StickSize = STICK_SIZES[NearestSize(store.GetFloat(STICK_SIZE_KEY, 1.0f))];
    if (store.HasKey(FLOATING_STICK_KEY)) {
        // Only 0 and 1 choose a mode; with any other number the field stays unset and the level
        // decides.
        const int floating = store.GetInt(FLOATING_STICK_KEY, -1);
        if (floating == 0 || floating == 1) s.FloatingStick = floating == 1;
    }
    s.SoundVolume = VOLUMES[NearestVolume(store.GetFloat(SOUND_VOLUME_KEY, 1.0f))];
    s.MusicVolume = VOLUMES[NearestVolume(store.GetFloat(MUSIC_VOLUME_KEY, 0.5f))];
    s.Mute = store.GetInt(MUTE_KEY, 0) == 1;
    return s;
}

void ComfortSettings::Write(engine::PreferenceStore& store) const {
    store.SetInt(HAPTICS_KEY, Haptics ? 1 : 0);
    store.SetFloat(STICK_SIZE_KEY, StickSize);
    // An unset mode is not written, because a stored 0 or 1 would override the level's own choice
    // from then on.
    if (FloatingStick) store.SetInt(FLOATING_STICK_KEY, *FloatingStick ? 1 : 0);
    store.SetFloat(SOUND_VOLUME_KEY, SoundVolume);
    store.SetFloat(MUSIC_VOLUME_KEY, MusicVolume);
    store.SetInt(MUTE_KEY, Mute ? 1 : 0);
}

float ComfortSettings::NextStickSize(float size) {
    // From 1.3, index 2, the next index is (2 + 1) % 3 = 0, which gives 0.75.
    return STICK_SIZES[(NearestSize(size) + 1) % STICK_SIZES.size()];
}

float ComfortSettings::NextVolume(float volume) {
    return VOLUMES[(NearestVolume(volume) + 1) % VOLUMES.size()];
}

std::string ComfortSettings::VolumeName(float volume) {
    // Names the listed volume rather than the argument: 0.6 snaps to 0.5 and reads "50%".
    return std::to_string(static_cast<int>(std::lround(VOLUMES[NearestVolume(volume)] * 100.0f))) + "%";
}

const char* ComfortSettings::StickSizeName(float size) {
    // Same order as STICK_SIZES, whose index picks the name; a new size needs a name here too.
    static const char* const NAMES[] = {"small", "medium", "large"};
    return NAMES[NearestSize(size)];
}

}  // namespace Services::Data::Player
