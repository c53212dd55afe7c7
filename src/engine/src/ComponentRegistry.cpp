// The component registry: registration and lookup.
#include "engine/ComponentRegistry.h"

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

ComponentRegistry::ComponentRegistry() {
    RegisterEngineComponents(*this);
}

// Each descriptor is copied into storage of its own and Add rebuilds both maps, because the maps
// hold raw pointers into _types. The Engine constructor copies Instance() this way, so a later
// registration in one registry does not show up in the other.
ComponentRegistry::ComponentRegistry(const ComponentRegistry& other) {
    for (const auto& info : other._types) Add(*info);
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(ComponentTypeInfo info) {
    if (_byName.count(info.name)) {
        std::fprintf(stderr, "component type name '%s' registered twice; the second is ignored\n",
                     info.name.c_str());
        return;
    }
    auto owned = std::make_unique<ComponentTypeInfo>(std::move(info));
    ComponentTypeInfo* p = owned.get();
    _types.push_back(std::move(owned));
    // The maps can keep p because the descriptor lives on the heap: growth of _types moves the
    // owning pointers, not the descriptor.
    _byName.emplace(p->name, p);
    _byType.emplace(p->type, p);  // a type registered under two names answers with the first
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

// The views point at names owned by this registry, so they must not outlive it.
std::vector<std::string_view> ComponentRegistry::Names() const {
    std::vector<std::string_view> out;
    for (const auto& t : _types) out.push_back(t->name);
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<Component> ComponentRegistry::Create(const ComponentTypeInfo& type) const {
    std::unique_ptr<Component> c = type.make();
    // Stamped here because CallHook reads TypeName() for its error messages; a component made
    // elsewhere has to get by without it.
    c->_typeName = type.name;
    return c;
}

// type must describe the component's real class: the field table gets a bare void pointer, and
// nothing here checks the match.
bool ComponentRegistry::ReadFields(const ComponentTypeInfo& type, Component& component,
                                   const nlohmann::json& fields, FieldReader& reader) const {
    // Components are polymorphic: the field table works on the most derived object.
    return detail::ReadFields(type.fields(), type.name, dynamic_cast<void*>(&component), fields, reader);
}

}  // namespace engine
