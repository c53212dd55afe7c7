// The scene component behind every coin and food portion: its amount, its visible part and its flights.
// Every flight is a tween of the item's own transform with the in-out sine ease; a jump is always the
// standard item jump whatever its caller asks for.
#pragma once

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "items/IGameItem.h"

namespace LevelEnvironment::GameItems {

class AbstractGameItem : public engine::Component, public IGameItem {
  public:
    static constexpr float JUMP_POWER = 3.0f;     // height of the arc above the straight path, world units
    static constexpr int JUMP_COUNT = 1;          // arcs per jump
    static constexpr float JUMP_DURATION = 0.3f;  // seconds
    static constexpr float TAKE_DURATION = 0.3f;  // seconds of the glide to a new parent's origin

    static void Reflect(engine::ComponentType<AbstractGameItem>& t);

    int Amount() const override { return _itemAmount; }
    glm::vec3 MyPosition() const override;
    GameItemType Type() const override { return _itemType; }

    void JumpToPosition(const glm::vec3& position, float height, float duration, Action callback) override;
    void LocalJumpToPosition(const glm::vec3& position, float height, float duration,
                             Action callback) override;
    void SetPosition(const glm::vec3& position, float duration, Action callback) override;
    void SetLocalPosition(const glm::vec3& position, float duration, Action callback) override;
    void Rotate(const glm::quat& rotation, float duration, Action callback) override;
    void Take(engine::Transform& parent) override;
    void Drop() override;
    int Spend() override;
    void Show() override;
    void Hide() override;

    // The visible part, for tests and tools; may be none.
    engine::GameObject* View() const { return _view; }

  protected:
    void Init(int startAmount);

  private:
    void SetAmount(int value) { _itemAmount = value < 0 ? 0 : value; }
    engine::Transform& MyTransform() const { return _myTransform ? *_myTransform : GetTransform(); }

    GameItemType _itemType = GameItemType::FOOD;  // designer-set kind
    engine::GameObject* _view = nullptr;          // designer-set visible part; may be none
    engine::Transform* _myTransform = nullptr;    // own transform, taken in Init
    int _itemAmount = 0;                          // >= 0
};

}  // namespace LevelEnvironment::GameItems
