#include "autopilot/Autopilot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

#include "characters/player/PlayerController.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/InputSystem.h"
#include "engine/Navigation.h"
#include "engine/UiRect.h"
#include "engine/UiSystem.h"

namespace Autopilot {

namespace {

constexpr float PICK_ON_THE_WAY = 4.0f;  // metres: a waiting child this close joins the carried ones
constexpr float AVOID_RADIUS = 0.5f;
constexpr engine::Ticks AVOID_TICKS = 20 * 60;  // 20 s
// Upgrades and helpers are bought like slots, ranked at their price times a weight: an upgrade only makes
// the player's walks carry more, so it waits for the cheaper slots; a helper works on its own from the
// moment it is hired and competes at its price (ranked cheaper, the autopilot saved for it while the
// rooms' queues grew past what their lines hold).
constexpr float UPGRADE_WEIGHT = 1.5f;
constexpr float HELPER_WEIGHT = 1.0f;

float Ranked(const PayZoneView& z) {
    switch (z.kind) {
        case PayKind::UPGRADE:
            return static_cast<float>(z.cost) * UPGRADE_WEIGHT;
        case PayKind::HELPER:
            return static_cast<float>(z.cost) * HELPER_WEIGHT;
        case PayKind::SLOT:
            break;
    }
    return static_cast<float>(z.cost);
}

float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

const engine::NavMesh* Mesh(engine::Engine& engine) {
    auto* navigation = engine.FindSystem<engine::NavigationSystem>();
    return navigation ? navigation->Mesh() : nullptr;
}

}  // namespace

void Autopilot::Release() {
    if (_steering) engine::InputSystem::QueueLeftStick({0.0f, 0.0f});
    _steering = false;
}

bool Autopilot::Avoided(const glm::vec3& goal, engine::Ticks now) const {
    return now < _avoidUntil && Ground(goal, _avoid) < AVOID_RADIUS;
}

bool Autopilot::PressContinue(engine::Engine& engine, engine::Ticks now) {
    engine::GameObject* object = engine.FindObject("ContinueButton");
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    auto* rect = object ? object->GetComponent<engine::UiRect>() : nullptr;
    if (!button || !rect || !button->CanClick()) {
        _winSeenAt = -1.0;
        return false;
    }
    if (_winSeenAt < 0) _winSeenAt = now;
    if (now - _winSeenAt >= CONTINUE_TICKS) {
        // A press in the middle of the button, where a finger would land.
        if (engine.System<engine::UiSystem>().ClickAt(rect->ScreenRect().Center())) ++_continuePresses;
        _winSeenAt = -1.0;
    }
    return true;
}

bool Autopilot::PressCollect(engine::Engine& engine) {
    engine::GameObject* object = engine.FindObject("CollectButton");
    if (!object || !object->ActiveInHierarchy()) return false;
    auto* button = object->GetComponent<engine::Button>();
    auto* rect = object->GetComponent<engine::UiRect>();
    if (!button || !rect || !button->CanClick()) return false;
    if (!engine.System<engine::UiSystem>().ClickAt(rect->ScreenRect().Center())) return false;
    ++_collectPresses;
    return true;
}

bool Autopilot::PressResume(engine::Engine& engine) {
    // A person who finds the game paused (by the pause button) presses the panel's resume button.
    engine::GameObject* object = engine.FindObject("PauseResumeButton");
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    auto* rect = object ? object->GetComponent<engine::UiRect>() : nullptr;
    if (!button || !rect || !button->CanClick()) return false;
    engine.System<engine::UiSystem>().ClickAt(rect->ScreenRect().Center());
    return true;
}

void Autopilot::Update(engine::Engine& engine) {
    const engine::Ticks now = engine.GetClock().unscaledTick;
    // Looking is done four times a second, steering every frame: the view of the whole level costs a
    // walk over its objects, the player's position is one lookup.
    // A scene change (the next level) rebuilds the navigation mesh: look again at once.
    if (now - _lastDecision >= DECIDE_TICKS || _current.task == Task::NONE ||
        engine.ActiveSceneId() != _scene) {
        _lastDecision = now;
        _scene = engine.ActiveSceneId();
        PressCollect(engine);
        if (PressContinue(engine, now) || PressResume(engine)) {
            Release();
            _current = {};
            return;
        }
        Observe(engine, _view);
        const LevelView& view = _view;
        if (!view.inLevel) {
            Release();
            _current = {};
            _player = {};
            return;
        }
        if (!_player.IsAlive()) {
            engine::GameObject* object = engine.FindObject("Player");
            _player =
                object ? object->GetComponent<Gameplay::Characters::Player::PlayerController>() : nullptr;
        }
        _mesh = Mesh(engine);
        if (_current.task != Task::NONE && now - _taskSince > TASK_TICKS) {
            ++_dropped;
            _avoid = _current.goal;
            _avoidUntil = now + AVOID_TICKS;
            _current = {};
        }
        if (_current.task == Task::NONE || !StillValid(view)) {
            const Choice next = Decide(view, now);
            if (next.task != _current.task || Ground(next.goal, _current.goal) > RoutePlanner::ARRIVE)
                _taskSince = now;
            _current = next;
        }
        _route.SetGoal(_current.goal, _mesh, view.player.position, now);
    }
    if (_current.task == Task::NONE || !_player.IsAlive()) {
        Release();
        return;
    }
    engine::InputSystem::QueueLeftStick(_route.Steer(_player->GetTransform().Position(), _mesh, now));
    _steering = true;
}

// Whether the task under way is still worth finishing; checked before choosing anew.
bool Autopilot::StillValid(const LevelView& view) const {
    const PlayerView& p = view.player;
    const bool carrying = !p.carried.empty();
    switch (_current.task) {
        case Task::DELIVER: {
            // Still someone aboard for the room at that door.
            for (VisitRoomType need : p.carried)
                if (const RoomView* room = view.Room(need))
                    if (Ground(room->door, _current.goal) < RoutePlanner::ARRIVE) return true;
            return false;
        }
        case Task::PICK:
            if (static_cast<int>(p.carried.size()) >= p.childCapacity) return false;
            for (const WaitingChild& c : view.waiting)
                if (Ground(c.position, _current.goal) < 1.0f) return true;
            return false;
        case Task::FEED:
            if (p.food == 0 || carrying) return false;
            for (const glm::vec3& place : view.hungryPlaces)
                if (Ground(place, _current.goal) < 0.2f) return true;
            return false;
        case Task::FETCH_FOOD:
            return !carrying &&
                   p.food < std::min<int>(p.handCapacity, static_cast<int>(view.hungryPlaces.size()));
        case Task::PAY:
            // Children who climb on on the way (the walk to a zone may pass waiting ones) do not call the
            // payment off: dropping it there sent the player back and forth, never reaching a zone beyond
            // the reception.
            if (p.balance <= 0) return false;
            for (const PayZoneView& z : view.payZones)
                if (Ground(z.position, _current.goal) < 0.2f) return true;
            return false;
        case Task::COLLECT:
            return !carrying && view.cashBoxCoins > 0;
        case Task::WAIT:
        case Task::NONE:
            return false;
    }
    return false;
}

Autopilot::Choice Autopilot::Decide(const LevelView& view, engine::Ticks now) const {
    const PlayerView& p = view.player;
    auto nearest = [&](auto&& candidates, auto&& position) {
        const glm::vec3* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (const auto& c : candidates) {
            const glm::vec3& at = position(c);
            if (Avoided(at, now)) continue;
            const float d = Ground(at, p.position);
            if (d < bestDistance) bestDistance = d, best = &at;
        }
        return best;
    };
    const bool room = static_cast<int>(p.carried.size()) < p.childCapacity;

    // 1. Children aboard: to the room of the first, picking up close children on the way.
    if (!p.carried.empty()) {
        if (room)
            for (const WaitingChild& c : view.waiting)
                if (Ground(c.position, p.position) < PICK_ON_THE_WAY && !Avoided(c.position, now))
                    return {Task::PICK, c.position};
        for (VisitRoomType need : p.carried)
            if (const RoomView* r = view.Room(need))
                if (!Avoided(r->door, now)) return {Task::DELIVER, r->door};
    }
    // 2. Food in hand to the tables.
    if (p.food > 0)
        if (const glm::vec3* place =
                nearest(view.hungryPlaces, [](const glm::vec3& v) -> const glm::vec3& { return v; }))
            return {Task::FEED, *place};
    // 3. The cheapest slot it can pay for, with coins from the cash box when they make the difference.
    // Among equal prices, the room whose queue is longest (the bottleneck a person sees), then the nearest.
    // Upgrades and helpers compete at their ranked price (UPGRADE_WEIGHT).
    const PayZoneView* cheapest = nullptr;
    auto queueOf = [&](const PayZoneView& z) {
        const RoomView* r = view.Room(z.room);
        return r ? r->queueLength : 0;
    };
    for (const PayZoneView& z : view.payZones) {
        if (Avoided(z.position, now)) continue;
        if (!cheapest || Ranked(z) < Ranked(*cheapest) ||
            (Ranked(z) == Ranked(*cheapest) &&
             (queueOf(z) > queueOf(*cheapest) ||
              (queueOf(z) == queueOf(*cheapest) &&
               Ground(z.position, p.position) < Ground(cheapest->position, p.position)))))
            cheapest = &z;
    }
    if (cheapest) {
        if (p.balance >= cheapest->cost) return {Task::PAY, cheapest->position};
        if (p.balance + view.cashBoxCoins >= cheapest->cost && !Avoided(view.cashBox, now))
            return {Task::COLLECT, view.cashBox};
    }
    // 4. Food for the hungry tables.
    if (view.hasFoodPoint && !view.hungryPlaces.empty() && p.food < p.handCapacity &&
        !Avoided(view.foodPoint, now))
        return {Task::FETCH_FOOD, view.foodPoint};
    // 5. A waiting child, those whose room can take them at once first.
    if (room) {
        const WaitingChild* best = nullptr;
        float bestScore = std::numeric_limits<float>::max();
        for (const WaitingChild& c : view.waiting) {
            if (Avoided(c.position, now)) continue;
            const RoomView* r = view.Room(c.need);
            // A room whose queue already fills its working slots twice over waits: more children in the
            // house only lengthen the parents' line at the return area.
            if (r && r->type != VisitRoomType::EXIT && r->queueLength >= 2 * std::max(1, r->workingSlots))
                continue;
            const float busy = (r && r->type != VisitRoomType::EXIT && r->freeSlots == 0) ? 10.0f : 0.0f;
            const float score = Ground(c.position, p.position) + busy + (r ? 2.0f * r->queueLength : 0.0f);
            if (score < bestScore) bestScore = score, best = &c;
        }
        if (best) return {Task::PICK, best->position};
    }
    // 6. Coins, or a wait beside the cash box.
    if (view.cashBoxCoins > 0 && !Avoided(view.cashBox, now)) return {Task::COLLECT, view.cashBox};
    return {Task::WAIT, view.cashBox};
}

}  // namespace Autopilot
