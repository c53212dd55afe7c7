// A spot where children stand in a regular grid while they wait for the player: the reception's, a
// room's exit, the return area's. The grid lies over the walkable floor (FloorLine): a place behind a
// wall or off the floor is skipped, and when no further line of the grid fits, the children stand on
// the free floor nearest to the grid's last place.
//
// A child's place is chosen from the count at its arrival and never changes: when an earlier child
// leaves, the others keep their places, and the next child may be sent to a place that is still taken.
// Children are kept in arrival order, so GetFirstChild gives the one that has waited longest.
//
// The point subscribes to each listed child's TookChildEvent and unsubscribes when the child leaves or
// the point is destroyed (only from children whose objects still exist).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "lobby/FloorLine.h"
#include "settings/ContractTypes.h"

namespace LevelEnvironment {

class GatheringPoint final : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<GatheringPoint>& t);

    // Called by the owner's Init (reception, room, return area): an empty list at the own transform. A
    // second call forgets (and stops listening to) the children listed before.
    void Init();
    // Room for `count` waiting children, taken now rather than as they arrive during play: the lists and
    // the first `count` places of the line over the floor.
    void Reserve(size_t count);
    // Lists the child and sends it to its place.
    void AddCharacter(Gameplay::Characters::Children::IChild& child);
    // Takes the child that arrived first (as if it had been taken away) and returns it; none when the
    // point is empty.
    Gameplay::Characters::Children::IChild* GetFirstChild();

    int ChildCount() const { return static_cast<int>(_children.size()); }
    int TakenChildCount() const { return _takenChildCount; }  // children ever taken away, never reset
    // The children now here, in arrival order.
    const std::vector<Gameplay::Characters::Children::IChild*>& Children() const { return _children; }

    // Place `unitCount` of a grid whose lines hold `lineCount` places (0 and below: one): along the
    // origin's right axis, lines stacked against its forward axis, `_childOffsetDistance` apart, over
    // the level's floor when it has a navigation mesh. Place 0 (and below) is the origin.
    glm::vec3 GetQuadPosition(const engine::Transform& origin, int lineCount, int unitCount) const;

    // Raised after a child was taken away.
    engine::Event<> TookChildEvent;

  protected:
    void OnDestroy() override;

  private:
    void OnTookChildHandler(Gameplay::Characters::Children::IChild& child);
    // Empties the list, unsubscribing from the children whose objects still exist.
    void ReleaseChildren();

    int _takenChildCount = 0;
    float _childOffsetDistance = 1.0f;  // grid spacing, metres (designer-set)
    int _numCharectersInLine = 4;       // places per grid line, >= 1 (designer-set)
    std::vector<Gameplay::Characters::Children::IChild*> _children;  // arrival order
    std::vector<engine::WeakRef<engine::GameObject>> _childObjects;  // beside _children
    engine::Transform* _myTransform = nullptr;                       // set by Init
    mutable FloorLine _grid;  // the places; laid out again when the origin, size or mesh change
    mutable bool _gridLaidOut = false;
};

}  // namespace LevelEnvironment
