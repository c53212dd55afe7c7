// Turns vibration requests from the event bus into pulses of the engine's haptic facility. Listens from
// creation to destruction; a request of an unknown kind gives no pulse, nor does any request while the
// player has switched haptics off in the comfort settings.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "frame/GameEvents.h"

namespace Gameplay::FX {

class VibroFXController : public engine::Component {
  public:
    void OnPlayVibroHandler(const Services::Events::PlayVibroEvent& evt);

    static void Reflect(engine::ComponentType<VibroFXController>&) {}

  protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Gameplay::FX
