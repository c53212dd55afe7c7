// Turns a template named by the configuration into a loaded object template.
#pragma once

#include "engine/ObjectTemplate.h"
#include "settings/TemplateRef.h"

namespace Services::Pooling {

// The template asset of that name through the running engine; an empty handle (the load error logged,
// naming the file) when it cannot be loaded, or when the reference names none.
engine::ObjectTemplate LoadConfiguredTemplate(const Services::Data::GameSettings::TemplateRef& ref);

}  // namespace Services::Pooling
