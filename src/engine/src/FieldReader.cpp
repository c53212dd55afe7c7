// The record reader: paths (JSON pointers), errors, references.
#include "engine/FieldReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/JsonDocument.h"
#include "engine/SceneManager.h"
#include "engine/TypeName.h"

namespace engine {

const char* FieldReader::KindOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_float:
            return "a fractional number";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        default:
            return "an unreadable value";
    }
}

FieldReader::FieldReader(std::string file) : _file(std::move(file)) {
    // The engine is looked up when a template is named, not when the reader is made, so a reader
    // also works without an engine until then. A caller may replace this function.
    templates = [](std::string_view name) -> Result<ObjectTemplate> {
        if (Engine* e = Engine::TryCurrent()) return e->Scenes().LoadTemplate(name);
        return LoadError{"", "", fmt::format("template '{}' named with no engine running", name)};
    };
}

FieldReader::Scope FieldReader::Enter(std::string_view key) {
    const size_t mark = _path.size();
    AppendJsonPointer(_path, key);
    return Scope(*this, mark);
}

FieldReader::Scope FieldReader::Enter(size_t index) {
    // The path length before this step goes to the Scope. With the path /objects and index 3 the
    // mark is 8 and the path becomes /objects/3. Digits need no escaping, unlike the key above.
    const size_t mark = _path.size();
    _path += '/';
    _path += std::to_string(index);
    return Scope(*this, mark);
}

// Records the error at the current path and returns false, so that callers can fail in one return
// statement.
bool FieldReader::Fail(std::string message) {
    _errors.push_back(LoadError{_file, _path, std::move(message)});
    return false;
}

bool FieldReader::FailAt(std::string path, std::string message) {
    _errors.push_back(LoadError{_file, std::move(path), std::move(message)});
    return false;
}

bool FieldReader::Expected(std::string_view what, const nlohmann::json& got) {
    return Fail(fmt::format("expected {}, got {}", what, KindOf(got)));
}

std::optional<std::string> FieldReader::IdKey(const nlohmann::json& id) {
    // Tested first because is_number_integer is also true for unsigned values, and the largest do
    // not fit a long long. The number 7 and the string "7" give the same key.
    if (id.is_number_unsigned()) return std::to_string(id.get<unsigned long long>());
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    if (id.is_string() && !id.get_ref<const std::string&>().empty()) return id.get<std::string>();
    return std::nullopt;
}

// Only notes the reference, with the path for later errors. slot is a bare pointer, so its target
// must stay in place until the references are resolved. Callers handle null beforehand, as it has
// no key and fails here.
bool FieldReader::AddReference(void* slot, const nlohmann::json& id, Resolver resolve) {
    if (!allowReferences) return Fail("references to objects are only allowed in scene and template files");
    std::optional<std::string> key = IdKey(id);
    if (!key) return Expected("the id of an object or component (an integer or a string) or null", id);
    references.push_back({slot, std::move(*key), _path, resolve});
    return true;
}

}  // namespace engine
