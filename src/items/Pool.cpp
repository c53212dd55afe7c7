#include "items/Pool.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace Services::Pooling {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

engine::GameObject& CreatePoolContainer(const std::type_info& pooledType, engine::Transform& parent) {
    engine::GameObject& container = parent.GetGameObject().GetEngine().CreateObject(
        fmt::format("[Pool] - {}", FullTypeName(pooledType)), &parent);
    container.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    return container;
}

}  // namespace Services::Pooling
