/*
 * Creates the parent object for a pool's instances, named after the pooled type so that several
 * pools can be told apart in the scene.
 */
#include "items/Pool.h"

#include <fmt/format.h>

#include "engine/TypeName.h"

namespace Services::Pooling {

std::string FullTypeName(const std::type_info& type) {
    return engine::DemangledName(type);
}

engine::GameObject& CreatePoolContainer(const std::type_info& pooledType, engine::Transform& parent) {
    engine::GameObject& container = parent.GetGameObject().GetEngine().CreateObject(
        fmt::format("[Pool] - {}", FullTypeName(pooledType)), &parent);
    // Local zero puts the container exactly on its parent.
    container.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    return container;
}

}  // namespace Services::Pooling
