// The record reader: reads JSON values into fields while keeping track of where it is (a JSON pointer),
// collecting references between objects of one file, and collecting every error as a LoadError. The scene
// builder and ReadRecord (engine/Reflection.h) use it; components never see it.
#pragma once

#include <nlohmann/json.hpp>

#include <any>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LoadError.h"
#include "engine/ObjectTemplate.h"

namespace engine {

class Component;
class GameObject;

// Reads JSON values into fields while keeping track of where it is, collecting references to be resolved
// once every object of the file exists, and collecting every error. Used by the scene builder and
// ReadRecord; components never see it.
class FieldReader {
  public:
    // `file` names the file in messages (relative to the asset root).
    explicit FieldReader(std::string file);

    // ---- where we are
    class Scope {
      public:
        explicit Scope(FieldReader& r, size_t mark) : _r(r), _mark(mark) {}
        ~Scope() { _r._path.resize(_mark); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FieldReader& _r;
        size_t _mark;
    };
    [[nodiscard]] Scope Enter(std::string_view key);
    [[nodiscard]] Scope Enter(size_t index);
    const std::string& Path() const { return _path; }  // JSON pointer of the value being read

    // ---- errors: every one is kept, in the order found
    // Records "message" at the current path; always returns false.
    bool Fail(std::string message);
    // Records "expected <what>, got <kind of value>".
    bool Expected(std::string_view what, const nlohmann::json& got);
    // Records "message" at `path`; always returns false.
    bool FailAt(std::string path, std::string message);
    bool Failed() const { return !_errors.empty(); }
    const LoadError& Error() const { return _errors.front(); }  // the first
    const std::vector<LoadError>& Errors() const { return _errors; }
    const std::string& File() const { return _file; }

    // ---- whatever a caller's own field readers need (a table of shared records, ...); empty by default
    std::any context;

    // "a string", "an integer", "null", ...: how messages name the kind of a JSON value.
    static const char* KindOf(const nlohmann::json& j);

    // ---- references between objects of one file
    // Writes the target into `slot` (a T* field); false with `error` set when the target does not fit.
    using Resolver = bool (*)(void* slot, GameObject* object, Component* component, std::string& error);
    struct PendingReference {
        void* slot;
        std::string id;
        std::string path;
        Resolver resolve;
    };
    // `id` is an integer or a string; anything else is an error.
    bool AddReference(void* slot, const nlohmann::json& id, Resolver resolve);
    bool allowReferences = true;  // false outside scene and template files
    std::vector<PendingReference> references;

    // ---- template assets; defaults to the running engine's SceneManager
    std::function<Result<ObjectTemplate>(std::string_view name)> templates;

    // The key an id is known by: 5 and "5" name the same thing.
    static std::optional<std::string> IdKey(const nlohmann::json& id);

  private:
    std::string _file;
    std::string _path;
    std::vector<LoadError> _errors;
};

}  // namespace engine
