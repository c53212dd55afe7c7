/*
 * Runs a helper that ferries children: an update first acts on the current job, then, when the
 * decision cooldown is over, chooses a job and sets the route's goal, and finally steers along
 * that route. The steering result is kept in _direction, which the fixed update passes to the
 * physics engine. Init has to succeed first, since the ticks do nothing until _isInit is set. The
 * job, its target and its goal are the state shared between choosing and acting.
 */
#include "characters/helper/HelperController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

#include "characters/movement/PhysicsMoveEngine.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Navigation.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frame/GameEntityManager.h"
#include "lobby/ChildrenReceptionArea.h"
#include "lobby/ChildrenReturnArea.h"
#include "lobby/GatheringPoint.h"
#include "rooms/AbstractRoomInteractionSlot.h"
#include "rooms/InteractionRoom.h"

namespace Gameplay::Characters::Helper {

using Gameplay::Characters::Children::ChildStatus;
using Gameplay::Characters::Children::IChild;
using LevelEnvironment::Room::VisitRoomType;
using Services::Data::Player::RoomInfo::SlotState;

namespace {
// Distance over x and z only, so a height difference does not count: (0, 5, 0) and (3, 0, 4) are 5
// apart.
float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Null when there is no navigation system or it has no mesh; the route planner is handed that null
// as it is.
const engine::NavMesh* Mesh() {
    auto* navigation = engine::Engine::Current().FindSystem<engine::NavigationSystem>();
    return navigation ? navigation->Mesh() : nullptr;
}

engine::Ticks Now() {
    return engine::Time::Tick();
}
}  // namespace

void HelperController::Reflect(engine::ComponentType<HelperController>& t) {
    t.Field("_stackOrigin", &HelperController::_stackOrigin)
        .Field("_childHeightStep", &HelperController::_childHeightStep)
        .Min(0.0f);
}

void HelperController::Init(const Services::Data::GameSettings::HelperSettings& settings,
                            std::vector<LevelEnvironment::Room::InteractionRoom*> rooms,
                            LevelEnvironment::Room::Lobby::ChildrenReceptionArea* reception,
                            LevelEnvironment::Room::Lobby::ChildrenReturnArea* returnArea,
                            const glm::vec3& post) {
    // A second call changes nothing, which keeps the helper from being registered twice. After the
    // early return below _isInit is still false, so Init can be called again.
    if (_isInit) return;
    _engine = GetComponent<Movement::PhysicsMoveEngine>();
    if (!_engine || !_stackOrigin) {
        engine::log::Error("Helper '{}': {} missing, the helper stays put", GetGameObject().Path(),
                           !_engine ? "its PhysicsMoveEngine is" : "_stackOrigin is");
        return;
    }
    _engine->Init(settings.Moving().Speed(), settings.Moving().RotationSpeed());
    _capacity = settings.ChildrenCapacity();
    _rooms = std::move(rooms);
    _reception = reception;
    _returnArea = returnArea;
    _post = post;
    _goal = post;
    // Built only after the check above, because _stackOrigin is dereferenced here.
    _storage = std::make_unique<Gameplay::Characters::Player::ChildrenStorage>(GetTransform(), *_stackOrigin,
                                                                               _childHeightStep);
    _storage->OnTakeChildEvent.Subscribe(this, &HelperController::OnTakeChildHandler);
    // The id is remembered so that OnDestroy removes the same entry that is added here.
    _registeredId = GetGameObject().InstanceId();
    Gameplay::Level::GameEntity::GameEntityManager::AddEntity(*this, _registeredId);
    _isInit = true;
}

const std::vector<IChild*>& HelperController::Children() const {
    static const std::vector<IChild*> none;
    return _storage ? _storage->Children() : none;
}

// Positions are those at the time of the call. The reception's children come first, then the
// rooms' in list order, and this order settles ties in Decide.
std::vector<HelperController::Waiting> HelperController::WaitingChildren() const {
    std::vector<Waiting> waiting;
    auto add = [&](const LevelEnvironment::GatheringPoint* point) {
        if (!point) return;
        for (IChild* child : point->Children())
            if (child && child->Status() == ChildStatus::WAIT && !child->IsChildCompletedLoop())
                waiting.push_back({child, child->MyTransform().Position()});
    };
    if (_reception) add(_reception->GetGatheringPoint());
    for (auto* room : _rooms)
        if (room && room->IsInitialized()) add(room->GetGatheringPoint());
    return waiting;
}

// Writes `door` only when it returns a room, so callers must test the result before reading it.
// With several rooms of one type the first initialized one wins.
LevelEnvironment::Room::IRoom* HelperController::RoomFor(VisitRoomType need, glm::vec3& door) const {
    if (need == VisitRoomType::EXIT) {
        if (!_returnArea) return nullptr;
        door = _returnArea->GetTransform().Position();
        return _returnArea;
    }
    for (auto* room : _rooms)
        if (room && room->IsInitialized() && room->RoomType() == need) {
            door = room->EnterPoint().Position();
            return room;
        }
    return nullptr;
}

// Judges the first initialized room of the type, the same one RoomFor returns, and does not go on
// to a second. With 2 working slots a queue of 3 passes (3 < 4) and a queue of 4 does not; with
// none working the room counts as having one, so the limit is 2.
bool HelperController::CanTake(VisitRoomType need) const {
    if (need == VisitRoomType::EXIT) return _returnArea != nullptr;
    for (auto* room : _rooms) {
        if (!room || !room->IsInitialized() || room->RoomType() != need) continue;
        int working = 0;
        for (const auto* slot : room->InteractionSlots())
            if (slot && slot->State() == SlotState::WORK) ++working;
        // A room whose queue already fills its working slots twice over waits, as a person would.
        return static_cast<int>(room->ChildrenQueue().size()) < 2 * std::max(1, working);
    }
    return false;
}

void HelperController::Decide() {
    const glm::vec3 at = GetTransform().Position();
    const bool room = _storage->ChildrenCount() < _capacity;
    // A full helper gets an empty list, so neither pick branch below can be chosen.
    const std::vector<Waiting> waiting = room ? WaitingChildren() : std::vector<Waiting>{};
    // Cleared on every decision, so a target is set only when this call chooses a PICK.
    _target = nullptr;
    // 1. Children aboard: a close waiting child first, then the room the first carried child needs.
    if (_storage->ChildrenCount() > 0) {
        // Takes the first match in list order, not the nearest one.
        for (const Waiting& w : waiting)
            if (Ground(w.position, at) < PICK_ON_THE_WAY && CanTake(w.child->CurrentNeedVisitRoom())) {
                _job = Job::PICK, _target = w.child, _goal = w.position;
                return;
            }
        // The first carried child whose room exists sets the goal. CanTake is not asked here, so a
        // long queue does not hold back a delivery. If no carried child has a room, the choice
        // falls through to step 2.
        for (IChild* child : _storage->Children()) {
            glm::vec3 door;
            if (RoomFor(child->CurrentNeedVisitRoom(), door)) {
                _job = Job::DELIVER, _goal = door;
                return;
            }
        }
    }
    // 2. The nearest waiting child whose room can take it.
    const Waiting* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Waiting& w : waiting) {
        if (!CanTake(w.child->CurrentNeedVisitRoom())) continue;
        const float d = Ground(w.position, at);
        // The strict comparison keeps the earlier child when two are equally far away.
        if (d < bestDistance) bestDistance = d, best = &w;
    }
    if (best) {
        _job = Job::PICK, _target = best->child, _goal = best->position;
        return;
    }
    // 3. Nothing to do: back to the post.
    _job = Job::POST, _goal = _post;
}

// Carries out what can be done from the present position; walking is left to OnUpdate. A finished
// job clears the cooldown, and an unfinished one stays until the next decision.
void HelperController::Act() {
    const glm::vec3 at = GetTransform().Position();
    bool done = false;
    if (_job == Job::PICK && _target) {
        // The child may have been taken by the player meanwhile: only a waiting one is picked up.
        if (_target->Status() != ChildStatus::WAIT) {
            // Someone else has taken or moved the child, so the pick is given up and a new job is
            // chosen.
            done = true;
        } else if (Ground(_target->MyTransform().Position(), at) < REACH &&
                   _storage->ChildrenCount() < _capacity) {
            _storage->Add(*_target);
            done = true;
        }
    }
    // At a door every carried child who needs that room gets off, whatever the job.
    for (IChild* child : std::vector<IChild*>(_storage->Children())) {
        // The loop runs over a copy of the list, because a hand-over may change the storage's own
        // list during the iteration.
        glm::vec3 door;
        LevelEnvironment::Room::IRoom* room = RoomFor(child->CurrentNeedVisitRoom(), door);
        if (room && Ground(door, at) < REACH) {
            // The storage is given the room, not the child, so it decides who gets off.
            _storage->TryPutChildInRoom(*room);
            // Passing a door during a PICK or POST hands children over but keeps the current job
            // and its cooldown.
            if (_job == Job::DELIVER) done = true;
        }
    }
    if (done) _nextDecision.Clear();  // choose the next job at once
}

void HelperController::OnUpdate() {
    if (!_isInit) return;
    const engine::Ticks now = Now();
    // Must come before the cooldown test: a job finished here clears the cooldown, so the next job
    // and route are chosen in the same update.
    Act();
    if (_nextDecision.IsOver()) {
        _nextDecision.Start(DECIDE_SECONDS);
        Decide();
        _route.SetGoal(_goal, Mesh(), GetTransform().Position(), now);
    }
    const glm::vec3 at = GetTransform().Position();
    // Within twice the planner's arrival distance of the post the helper stands still and skips
    // steering. The other jobs keep steering until Act ends them.
    if (_job == Job::POST && Ground(_post, at) < Autopilot::RoutePlanner::ARRIVE * 2.0f) {
        _direction = glm::vec3(0.0f);
        return;
    }
    const glm::vec2 stick = _route.Steer(at, Mesh(), now);
    // The planner's second axis becomes world z: a stick of (0.6, 0.8) gives the direction (0.6,
    // 0, 0.8).
    _direction = {stick.x, 0.0f, stick.y};
}

// Repeats the latest direction, so several fixed steps between two updates move the same way.
void HelperController::OnFixedUpdate() {
    if (_engine && _isInit) _engine->SetDirection(_direction);
}

void HelperController::Stop() {
    _direction = glm::vec3(0.0f);
    // Passed to the engine at once, since no fixed tick may follow when the level stops. The job
    // and route are kept, and the next update steers again.
    if (_engine && _isInit) _engine->SetDirection(_direction);
}

void HelperController::OnDestroy() {
    // Nothing was registered or subscribed unless Init ran to its end, so there is nothing to
    // undo.
    if (!_isInit) return;
    Gameplay::Level::GameEntity::GameEntityManager::RemoveEntity(_registeredId);
    _registeredId = 0;
    if (_storage) _storage->OnTakeChildEvent.Unsubscribe(this, &HelperController::OnTakeChildHandler);
    _isInit = false;
}

}  // namespace Gameplay::Characters::Helper
