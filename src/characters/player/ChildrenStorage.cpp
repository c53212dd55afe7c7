/*
 * Keeps the children the player carries in a stack and hands them to rooms that match their need.
 * Two lists run in parallel: the child at index i owns the move and rotate tweens at index i, so
 * both must grow and shrink together. Add appends a child and sends the whole stack to its slots.
 * A hand-over stops the child's tweens, sets it on the ground, gives it to the room and then
 * removes both entries.
 */
#include "characters/player/ChildrenStorage.h"
#include "audio/SoundEvents.h"
#include "effects/Effects.h"

#include <algorithm>

#include "engine/Transform.h"

namespace Gameplay::Characters::Player {

using Children::IChild;

ChildrenStorage::ChildrenStorage(engine::Transform& playerRoot, engine::Transform& stackOrigin,
                                 float stackHeightStep)
    : _playerRoot(playerRoot), _stackOrigin(stackOrigin), _stackHeightStep(stackHeightStep) {}

void ChildrenStorage::Add(IChild& child) {
    // A child listed twice would get two slots, with two sets of tweens pulling it apart.
    if (std::find(_accompaniedChildren.begin(), _accompaniedChildren.end(), &child) !=
        _accompaniedChildren.end())
        return;
    child.TakingInHands();
    Services::Audio::RaiseSound(Services::Events::SoundCue::ChildPickUp, child.MyTransform().Position());
    _accompaniedChildren.push_back(&child);
    _carries.emplace_back();
    RefreshChildrenPositions();
}

glm::vec3 ChildrenStorage::GetQueuePosition(int index) const {
    if (index <= 0) return _stackOrigin.Position();
    // With the origin at height 1, up along +y and a step of 0.5, index 3 lies at 1 + 3 * 0.5 =
    // 2.5.
    return _stackOrigin.Position() + _stackOrigin.Up() * (_stackHeightStep * static_cast<float>(index));
}

void ChildrenStorage::RefreshChildrenPositions() {
    for (size_t i = 0; i < _accompaniedChildren.size(); ++i) {
        engine::Transform& t = _accompaniedChildren[i]->MyTransform();
        const glm::vec3 target = _stackOrigin.InverseTransformPoint(GetQueuePosition(static_cast<int>(i)));
        t.SetParent(&_stackOrigin, true);
        Carry& carry = _carries[i];
        // The old tweens end first, or they would go on writing the same transform as the new
        // ones.
        carry.move.Kill();
        carry.rotate.Kill();
        carry.move =
            engine::tween::LocalMove(t, {target.x + SLOT_SHIFT_X, target.y, target.z}, CHILD_MOVE_DURATION);
        carry.move.SetEase(engine::Ease::InOutSine);
        carry.rotate = engine::tween::LocalRotateEuler(t, CARRIED_EULER, CHILD_ROTATE_DURATION);
        carry.rotate.SetEase(engine::Ease::InOutSine);
    }
}

void ChildrenStorage::TryPutChildInRoom(LevelEnvironment::Room::IRoom& room) {
    // The kept list, unless a handler of this hand-over hands over again (that one takes a list of its own).
    std::vector<IChild*> nested;
    const bool outer = !_handingOver;
    std::vector<IChild*>& leaving = outer ? _leaving : nested;
    leaving.clear();
    struct HandingOver {
        ChildrenStorage& storage;
        bool outer;
        // Only the outer call lowers the flag; a nested one must leave it up, because the outer
        // loop is still walking _leaving.
        ~HandingOver() {
            if (outer) storage._handingOver = false;
        }
    } handingOver{*this, outer};
    _handingOver = true;
    // Chosen before any hand-over, since the loop below erases from the carried list and handlers
    // may change it too.
    for (IChild* child : _accompaniedChildren)
        if (child->CurrentNeedVisitRoom() == room.RoomType()) leaving.push_back(child);

    for (IChild* child : leaving) {
        const auto it = std::find(_accompaniedChildren.begin(), _accompaniedChildren.end(), child);
        if (it == _accompaniedChildren.end()) continue;  // an earlier hand-over's handler took it already
        const size_t index = static_cast<size_t>(it - _accompaniedChildren.begin());
        _carries[index].move.Kill();
        _carries[index].rotate.Kill();
        engine::tween::LocalRotateEuler(child->MyTransform(), glm::vec3(0.0f), CHILD_ROTATE_DURATION)
            .SetEase(engine::Ease::InOutSine);
        PutChildOnGround(*child);
        Services::Audio::RaiseSound(Services::Events::SoundCue::ChildSetDown,
                                    child->MyTransform().Position());
        Effects::PlayAt(Effects::CHILD_PUFF, child->MyTransform().Position());
        room.AddChild(*child);
        OnTakeChildEvent.Raise(*child);
        // Searched again because handlers may have shifted the list. If B was at 1 in A, B, C and
        // a handler removed A, erasing index 1 would drop C.
        const auto at = std::find(_accompaniedChildren.begin(), _accompaniedChildren.end(), child);
        if (at != _accompaniedChildren.end()) {
            _carries.erase(_carries.begin() + (at - _accompaniedChildren.begin()));
            _accompaniedChildren.erase(at);
        }
    }
}

void ChildrenStorage::PutChildOnGround(IChild& child) const {
    engine::Transform& t = child.MyTransform();
    t.SetParent(nullptr, true);
    const glm::vec3 p = t.Position();
    // Only the height changes: a child at (2, 3.5, 4) with the player's root at height 0 lands at
    // (2, 0, 4).
    t.SetPosition({p.x, _playerRoot.Position().y, p.z});
}

}  // namespace Gameplay::Characters::Player
