// One line at the place a moment happens: RaiseSound(SoundCue::FoodTake, position).
#pragma once

#include <glm/glm.hpp>

#include "frame/EventBus.h"
#include "frame/GameEvents.h"

namespace Services::Audio {

inline void RaiseSound(Events::SoundCue cue, const glm::vec3& position) {
    Events::EventBus<Events::PlaySoundEvent>::RaiseRegistrationInfo(
        Events::PlaySoundEvent{cue, position, true});
}
inline void RaiseSound(Events::SoundCue cue) {
    Events::EventBus<Events::PlaySoundEvent>::RaiseRegistrationInfo(Events::PlaySoundEvent{cue, {}, false});
}

}  // namespace Services::Audio
