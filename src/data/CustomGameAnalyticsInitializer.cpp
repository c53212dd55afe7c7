/*
 * On creation, finds the engine's analytics client and initialises it; an engine without one only
 * gets a warning that names this object's path.
 */
#include "data/CustomGameAnalyticsInitializer.h"

#include "engine/AnalyticsClient.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Services::Analytics {

void CustomGameAnalyticsInitializer::OnCreate() {
    if (auto* client = GetGameObject().GetEngine().FindSystem<engine::AnalyticsClient>())
        client->Initialise();
    else
        engine::log::Warning("CustomGameAnalyticsInitializer on '{}': this engine has no analytics client",
                             GetGameObject().Path());
}

}  // namespace Services::Analytics
