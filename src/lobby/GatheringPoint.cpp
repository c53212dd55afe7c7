/*
 * Lists waiting children and gives each a place on a cached floor grid. AddCharacter subscribes to
 * the child and sends it off. A child leaves through OnTookChildHandler, whether its own event
 * fires or GetFirstChild calls the handler directly. Pointers and weak references sit in two
 * vectors that must change together, index for index.
 */
#include "lobby/GatheringPoint.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Navigation.h"
#include "engine/Transform.h"
#include "settings/IChild.h"

namespace LevelEnvironment {

using Gameplay::Characters::Children::IChild;

void GatheringPoint::Reflect(engine::ComponentType<GatheringPoint>& t) {
    t.Field("_childOffsetDistance", &GatheringPoint::_childOffsetDistance)
        .Field("_numCharectersInLine", &GatheringPoint::_numCharectersInLine);
}

void GatheringPoint::Init() {
    _myTransform = &GetTransform();
    _gridLaidOut = false;
    // A second Init starts an empty list: the children of the old one are no longer listened to.
    ReleaseChildren();
}

void GatheringPoint::ReleaseChildren() {
    // The weak reference is checked before the raw pointer is followed, because a listed child's
    // object may already be gone.
    for (size_t i = 0; i < _children.size(); ++i)
        if (_childObjects[i].IsAlive())
            _children[i]->TookChildEvent().Unsubscribe(this, &GatheringPoint::OnTookChildHandler);
    _children.clear();
    _childObjects.clear();
}

void GatheringPoint::Reserve(size_t count) {
    _children.reserve(count);
    _childObjects.reserve(count);
    if (count == 0) return;
    if (!_myTransform) Init();
    // Asking for the last place lays out those before it too: a count of 6 asks for place 5. The
    // result itself is not needed.
    GetQuadPosition(*_myTransform, _numCharectersInLine, static_cast<int>(count) - 1);
}

void GatheringPoint::AddCharacter(IChild& child) {
    if (!_myTransform) Init();
    child.TookChildEvent().Subscribe(this, &GatheringPoint::OnTookChildHandler);
    _children.push_back(&child);
    _childObjects.emplace_back(&child.MyTransform().GetGameObject());
    // The child is already listed here, so the third arrival gets place 2.
    child.SetDestination(GetQuadPosition(*_myTransform, _numCharectersInLine, ChildCount() - 1));
}

glm::vec3 GatheringPoint::GetQuadPosition(const engine::Transform& origin, int lineCount,
                                          int unitCount) const {
    FloorLine::Shape shape;
    shape.origin = origin.Position();
    shape.along = origin.Right();
    shape.across = -origin.Forward();
    shape.spacing = _childOffsetDistance;
    // A line of no places would hold nobody: a designer's 0 means one place per line.
    shape.rowLength = std::max(lineCount, 1);
    const engine::NavMesh* mesh = engine::NavigationSystem::Get().Mesh();
    const FloorLine::Shape& laid = _grid.GetShape();
    // The comparison is exact, so even a tiny move of the origin lays the whole grid out again.
    // Calls that alternate between two origins would do so each time.
    if (!_gridLaidOut || _grid.Mesh() != mesh || laid.origin != shape.origin || laid.along != shape.along ||
        laid.across != shape.across || laid.spacing != shape.spacing || laid.rowLength != shape.rowLength) {
        _grid.Reset(shape, mesh);
        _gridLaidOut = true;
    }
    return _grid.Place(unitCount);
}

void GatheringPoint::OnTookChildHandler(IChild& child) {
    child.TookChildEvent().Unsubscribe(this, &GatheringPoint::OnTookChildHandler);
    auto it = std::find(_children.begin(), _children.end(), &child);
    if (it != _children.end()) {
        // This erase comes first because it needs the iterator, which erasing from _children
        // invalidates.
        _childObjects.erase(_childObjects.begin() + (it - _children.begin()));
        _children.erase(it);
    }
    // Listeners run before the increment: ChildCount already excludes this child, while
    // TakenChildCount does not count it yet.
    TookChildEvent.Raise();
    ++_takenChildCount;
}

IChild* GatheringPoint::GetFirstChild() {
    // A child whose object is gone (never in play: children are pooled) is dropped, not handed out.
    while (!_children.empty() && !_childObjects.front().IsAlive()) {
        _children.erase(_children.begin());
        _childObjects.erase(_childObjects.begin());
    }
    if (_children.empty()) return nullptr;
    IChild* child = _children.front();
    OnTookChildHandler(*child);
    return child;
}

void GatheringPoint::OnDestroy() {
    ReleaseChildren();
}

}  // namespace LevelEnvironment
