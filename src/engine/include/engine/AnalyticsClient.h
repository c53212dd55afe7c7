// The analytics service client. The game only starts it; nothing is sent.
#pragma once

#include "engine/EngineSystem.h"

namespace engine {

class Engine;

class AnalyticsClient final : public EngineSystem {
  public:
    explicit AnalyticsClient(Engine&) {}

    // Starts the client and logs "Analytics initialised"; later calls do nothing.
    void Initialise();
    bool IsInitialised() const { return _initialised; }

  private:
    bool _initialised = false;
};

}  // namespace engine
