// The component registry: maps a type name of the scene files to a factory and the type's field table
// (engine/Reflection.h), so scene and template files can build components by name.
//
// The engine's own components are registered when the registry is made (RegisterEngineComponents); a game
// registers its own with one explicit call before it loads a scene, and the registry is read-only from
// then on. Nothing of the engine or of a game registers from a static initialiser, so the engine links
// and runs alone; tests and tools may still register a type of their own from their own source file with
// ENGINE_REGISTER_COMPONENT. Entries live as long as the registry: pointers to them and the type names
// they hand to components never dangle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Reflection.h"

namespace engine {

struct ComponentTypeInfo {
    std::string name;
    std::type_index type;
    std::unique_ptr<Component> (*make)();
    const detail::FieldTable& (*fields)();
};

class ComponentRegistry;
// The engine's components (ShapeRenderer, NavMeshAgent, Canvas, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

class ComponentRegistry {
  public:
    static ComponentRegistry& Instance();

    // A registry of the engine's own components.
    ComponentRegistry();
    // Every registration of `other` (an engine's own registry starts as a copy of the program's).
    ComponentRegistry(const ComponentRegistry& other);
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // A second registration of a name is reported on stderr and ignored.
    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        Add(ComponentTypeInfo{std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); },
                              &detail::TableOf<T>});
    }

    const ComponentTypeInfo* Find(std::string_view name) const;
    const ComponentTypeInfo* Find(std::type_index type) const;
    std::vector<std::string_view> Names() const;  // sorted

    // A new component of the type, with its TypeName set; no object, no hooks.
    std::unique_ptr<Component> Create(const ComponentTypeInfo& type) const;
    // Reads a "fields" object into a component of that type.
    bool ReadFields(const ComponentTypeInfo& type, Component& component, const nlohmann::json& fields,
                    FieldReader& reader) const;

  private:
    void Add(ComponentTypeInfo info);
    std::vector<std::unique_ptr<ComponentTypeInfo>> _types;
    std::unordered_map<std::string_view, ComponentTypeInfo*> _byName;
    std::unordered_map<std::type_index, ComponentTypeInfo*> _byType;
};

namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) { ComponentRegistry::Instance().Register<T>(name); }
};
}  // namespace detail

}  // namespace engine

#define ENGINE_COMPONENT_CONCAT2(a, b) a##b
#define ENGINE_COMPONENT_CONCAT(a, b) ENGINE_COMPONENT_CONCAT2(a, b)
// For tests and tools, in their own .cpp at namespace or global scope: ENGINE_REGISTER_COMPONENT(Mover,
// "Mover");
#define ENGINE_REGISTER_COMPONENT(T, NAME)                                                         \
    [[maybe_unused]] static const ::engine::detail::ComponentRegistrar<T> ENGINE_COMPONENT_CONCAT( \
        _componentRegistrar_, __LINE__) {                                                          \
        NAME                                                                                       \
    }
