// A bin for items of one kind: an item thrown in jumps into it and is destroyed when it lands, which
// sends it back to the factory that made it.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "items/IGameItem.h"

namespace LevelEnvironment::GameItems {

class ResourceReleaseContainer final : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<ResourceReleaseContainer>& t) {
        t.Field("_type", &ResourceReleaseContainer::_type)
            .Field("_itemMoveHeight", &ResourceReleaseContainer::_itemMoveHeight)
            .Field("_itemMoveDuration", &ResourceReleaseContainer::_itemMoveDuration);
    }

    GameItemType Type() const { return _type; }
    // The item jumps to the container (the standard item jump); on landing it is attached to the
    // container and destroyed.
    void AddResource(IGameItem& item);

  protected:
    void OnCreate() override;

  private:
    GameItemType _type = GameItemType::FOOD;    // designer-set kind it accepts
    float _itemMoveHeight = 10.0f;              // passed as the jump's height (the jump ignores it)
    float _itemMoveDuration = 10.0f;            // passed as the jump's duration (the jump ignores it)
    engine::Transform* _myTransform = nullptr;  // taken on creation
};

}  // namespace LevelEnvironment::GameItems
