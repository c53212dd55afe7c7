/*
 * Turns the bin's sphere collider into a trigger at creation; afterwards each thrown item jumps to
 * the bin's position, and its landing callback does the rest.
 */
#include "items/ResourceReleaseContainer.h"

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace LevelEnvironment::GameItems {

void ResourceReleaseContainer::OnCreate() {
    if (auto* volume = GetComponent<engine::SphereCollider>())
        volume->SetTrigger(true);
    else
        engine::log::Warning("Release container '{}' has no sphere collider: nothing can be thrown into it.",
                             GetGameObject().Path());
    _myTransform = &GetTransform();
}

void ResourceReleaseContainer::AddResource(IGameItem& item) {
    // The landing callback keeps this plain pointer, so the item must stay alive until its jump
    // ends; only the bin is held weakly.
    IGameItem* thrown = &item;
    // The bin may be gone when the item lands: the item still goes back to its factory.
    engine::WeakRef<ResourceReleaseContainer> container(this);
    item.JumpToPosition(GetTransform().Position(), _itemMoveHeight, _itemMoveDuration, [thrown, container] {
        if (ResourceReleaseContainer* bin = container.Get()) thrown->Take(bin->GetTransform());
        thrown->DestroyItem();
    });
}

}  // namespace LevelEnvironment::GameItems
