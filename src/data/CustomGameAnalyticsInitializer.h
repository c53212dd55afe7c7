// Starts the platform's analytics client when it is created (the start scene holds one). It sends
// nothing itself.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"

namespace Services::Analytics {

class CustomGameAnalyticsInitializer : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<CustomGameAnalyticsInitializer>&) {}

  protected:
    void OnCreate() override;
};

}  // namespace Services::Analytics
