/*
 * Looks up a configured template name through the running engine's scene manager; an unnamed
 * reference and a failed load both give an empty handle, but only the failure is logged.
 */
#include "items/ConfiguredTemplate.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace Services::Pooling {

engine::ObjectTemplate LoadConfiguredTemplate(const Services::Data::GameSettings::TemplateRef& ref) {
    if (ref.IsNone()) return {};
    engine::Result<engine::ObjectTemplate> loaded = engine::Engine::Current().Scenes().LoadTemplate(ref.Name);
    if (!loaded) {
        engine::log::Error("Template \"{}\" cannot be loaded: {}", ref.Name, loaded.Error().ToString());
        return {};
    }
    return loaded.Value();
}

}  // namespace Services::Pooling
