// A reference to an object template (a character, an item or an effect) by its asset name. The
// configuration names templates; turning a name into a loaded template is the engine's business.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {
class FieldReader;
}

namespace Services::Data::GameSettings {

struct TemplateRef {
    std::string Name;  // asset name of the template; empty: none

    bool IsNone() const { return Name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// How the record reader reads and writes one: a template's asset name, or null (none).
bool EngineReadValue(const nlohmann::json& value, TemplateRef& out, engine::FieldReader& r);
nlohmann::ordered_json EngineWriteValue(const TemplateRef& ref);

}  // namespace Services::Data::GameSettings
