#include "items/ResourceReleaseContainer.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace LevelEnvironment::GameItems {

void ResourceReleaseContainer::OnCreate() {
    _myTransform = &GetTransform();
}

void ResourceReleaseContainer::AddResource(IGameItem& item) {
    IGameItem* thrown = &item;
    engine::Transform* container = &GetTransform();
    item.JumpToPosition(container->Position(), _itemMoveHeight, _itemMoveDuration, [thrown, container] {
        thrown->Take(*container);
        thrown->DestroyItem();
    });
}

}  // namespace LevelEnvironment::GameItems

ENGINE_REGISTER_COMPONENT(LevelEnvironment::GameItems::ResourceReleaseContainer, "ResourceReleaseContainer");
