/*
 * Plays vibration requests from the event bus as haptic pulses. A request must pass two gates, a
 * haptics system in the engine and the player's comfort setting, before its kind selects the
 * pulse. The controller keeps no state between requests.
 */
#include "ui/VibroFXController.h"

#include "data/ComfortSettings.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "frame/EventBus.h"

namespace Gameplay::FX {

using Services::Events::EventBus;
using Services::Events::EventListener;
using Services::Events::PlayVibroEvent;
using Services::Events::VibrationType;

void VibroFXController::OnCreate() {
    EventBus<PlayVibroEvent>::AddListener(EventListener(this, &VibroFXController::OnPlayVibroHandler), false);
}

void VibroFXController::OnDestroy() {
    // Names the same object and method as OnCreate did, so that the bus drops exactly that
    // subscription and does not call a destroyed component.
    EventBus<PlayVibroEvent>::RemoveListener(EventListener(this, &VibroFXController::OnPlayVibroHandler));
}

void VibroFXController::OnPlayVibroHandler(const PlayVibroEvent& evt) {
    auto* haptics = engine::Engine::Current().FindSystem<engine::Haptics>();
    // An engine without a haptics system drops the request silently.
    if (!haptics) return;
    // The player's choice, read at each request so that the settings panel takes effect at once.
    if (!Services::Data::Player::ComfortSettings::Read(engine::Engine::Current().Prefs()).Haptics) return;
    switch (evt.Type) {
        case VibrationType::SELECTION:
            haptics->Selection();
            break;
        case VibrationType::LIGHT:
            haptics->Light();
            break;
        case VibrationType::MEDIUM:
            haptics->Medium();
            break;
        case VibrationType::HEAVY:
            haptics->Heavy();
            break;
        default:
            break;
    }
}

}  // namespace Gameplay::FX
