/*
 * Marks the client as initialised and logs it once; repeated Initialise calls return early.
 */
#include "engine/AnalyticsClient.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

ENGINE_REGISTER_SYSTEM(AnalyticsClient, 41);

void AnalyticsClient::Initialise() {
    if (_initialised) return;
    _initialised = true;
    log::Info("Analytics initialised");
}

}  // namespace engine
