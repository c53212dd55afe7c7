/*
 * Marks the client as initialised and logs it; repeated calls return early.
 */
#include "engine/AnalyticsClient.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void AnalyticsClient::Initialise() {
    if (_initialised) return;
    _initialised = true;
    log::Info("Analytics initialised");
}

}  // namespace engine
