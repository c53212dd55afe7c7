/*
 * Implements an item's amount, flights, parenting and visibility on its own transform. Moves and
 * jumps hand the caller's callback to a tween, which runs it on completion; Take combines a parent
 * change with such a move. The amount changes only through SetAmount, which keeps it from going
 * below zero.
 */
#include "items/AbstractGameItem.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace LevelEnvironment::GameItems {

namespace tween = engine::tween;
using engine::Ease;

void AbstractGameItem::Reflect(engine::ComponentType<AbstractGameItem>& t) {
    t.Field("_itemType", &AbstractGameItem::_itemType).Field("_view", &AbstractGameItem::_view);
}

void AbstractGameItem::Init(int startAmount) {
    _myTransform = &GetTransform();
    // A negative start amount becomes 0.
    SetAmount(startAmount);
}

glm::vec3 AbstractGameItem::MyPosition() const {
    return MyTransform().Position();
}

void AbstractGameItem::JumpToPosition(const glm::vec3& position, float, float, Action callback) {
    tween::Jump(MyTransform(), position, JUMP_POWER, JUMP_COUNT, JUMP_DURATION)
        .SetEase(Ease::InOutSine)
        .OnComplete(std::move(callback));
}

void AbstractGameItem::LocalJumpToPosition(const glm::vec3& position, float, float, Action callback) {
    tween::LocalJump(MyTransform(), position, JUMP_POWER, JUMP_COUNT, JUMP_DURATION)
        .SetEase(Ease::InOutSine)
        .OnComplete(std::move(callback));
}

void AbstractGameItem::SetPosition(const glm::vec3& position, float duration, Action callback) {
    // A zero or negative duration skips the tween: the item is in place and the callback has
    // already run when this returns, so callers must be ready for it to fire inside the call.
    if (duration <= 0.0f) {
        MyTransform().SetPosition(position);
        if (callback) callback();
        return;
    }
    tween::Move(MyTransform(), position, duration).SetEase(Ease::InOutSine).OnComplete(std::move(callback));
}

void AbstractGameItem::SetLocalPosition(const glm::vec3& position, float duration, Action callback) {
    if (duration <= 0.0f) {
        MyTransform().SetLocalPosition(position);
        if (callback) callback();
        return;
    }
    tween::LocalMove(MyTransform(), position, duration)
        .SetEase(Ease::InOutSine)
        .OnComplete(std::move(callback));
}

void AbstractGameItem::Rotate(const glm::quat& rotation, float duration, Action callback) {
    tween::Rotate(MyTransform(), rotation, duration).SetEase(Ease::InOutSine).OnComplete(std::move(callback));
}

void AbstractGameItem::Take(engine::Transform& parent) {
    // The parent is set first because the glide runs in local space, where the zero target means
    // the new parent's origin.
    MyTransform().SetParent(&parent, true);
    SetLocalPosition(glm::vec3(0.0f), TAKE_DURATION, nullptr);
}

void AbstractGameItem::Drop() {
    MyTransform().SetParent(nullptr, true);
}

int AbstractGameItem::Spend() {
    // An amount of 3 becomes 2, and an amount of 0 stays 0 through the clamp in SetAmount.
    SetAmount(_itemAmount - 1);
    return 1;
}

void AbstractGameItem::Show() {
    // Switches the view object and leaves the item's amount, parent and running flights alone. An
    // item without a view ignores the call.
    if (_view) _view->SetActive(true);
}

void AbstractGameItem::Hide() {
    if (_view) _view->SetActive(false);
}

}  // namespace LevelEnvironment::GameItems
