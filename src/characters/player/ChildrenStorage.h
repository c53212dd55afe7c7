// The children the player carries: a stack on its back, each child attached to the stack origin, lying
// sideways, one slot above the other in pick-up order (index 0 lowest).
//
// Adding a child sends every carried child to its slot again, so gaps close at the next Add. Handing
// children over to a room takes only those that need that room, in pick-up order; the others keep their
// slots (and the gaps between them) until the next Add.
//
// Every carried child's glide and turn onto its slot is remembered, so a child handed over while it is
// still gliding stops where it was set down instead of being pulled on by a stack it has left.
// Pointers: the stack holds the children it was given; pooled children live as long as the level.
#pragma once

#include <glm/vec3.hpp>

#include <vector>

#include "engine/Event.h"
#include "engine/Tween.h"
#include "settings/IChild.h"
#include "settings/IRoom.h"

namespace engine {
class Transform;
}

namespace Gameplay::Characters::Player {

class ChildrenStorage {
  public:
    static constexpr float CHILD_MOVE_DURATION = 0.3f;    // seconds of a child's glide to its slot
    static constexpr float CHILD_ROTATE_DURATION = 0.3f;  // seconds of a child's turn
    static constexpr float SLOT_SHIFT_X = 1.3f;           // along the stack origin's local x, local units
    static constexpr glm::vec3 CARRIED_EULER{-90.0f, 0.0f, 90.0f};  // degrees: lying sideways

    // `playerRoot`'s height is the ground for children set down; carried children become children of
    // `stackOrigin`; `stackHeightStep` is the distance between two slots along its up axis.
    ChildrenStorage(engine::Transform& playerRoot, engine::Transform& stackOrigin, float stackHeightStep);
    ChildrenStorage(const ChildrenStorage&) = delete;
    ChildrenStorage& operator=(const ChildrenStorage&) = delete;

    // The child switches to its carried state and joins the top of the stack; every carried child is
    // then sent to its slot. A child already carried is not added again.
    void Add(Children::IChild& child);
    // Sets down and hands to `room`, in pick-up order, every carried child whose next room is the room's
    // type, raising OnTakeChildEvent for each; the others stay where they are.
    void TryPutChildInRoom(LevelEnvironment::Room::IRoom& room);

    int ChildrenCount() const { return static_cast<int>(_accompaniedChildren.size()); }
    // In pick-up order.
    const std::vector<Children::IChild*>& Children() const { return _accompaniedChildren; }
    // World position of slot `index`: the stack origin, then one step per index along its up axis.
    glm::vec3 GetQueuePosition(int index) const;

    engine::Event<Children::IChild&> OnTakeChildEvent;

  private:
    struct Carry {
        engine::Tween move;    // the glide to the slot
        engine::Tween rotate;  // the turn onto the side
    };
    void RefreshChildrenPositions();
    void PutChildOnGround(Children::IChild& child) const;

    std::vector<Children::IChild*> _accompaniedChildren;  // pick-up order
    std::vector<Carry> _carries;                          // parallel to _accompaniedChildren
    std::vector<Children::IChild*> _leaving;              // TryPutChildInRoom's list, kept between hand-overs
    bool _handingOver = false;                            // TryPutChildInRoom is under way
    engine::Transform& _playerRoot;
    engine::Transform& _stackOrigin;
    float _stackHeightStep;  // local units along the origin's up axis
};

}  // namespace Gameplay::Characters::Player
