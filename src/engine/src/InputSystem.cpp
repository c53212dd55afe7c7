#include "engine/InputSystem.h"

#include "engine/Engine.h"
#include "engine/InputAction.h"
#include "engine/Log.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace engine {
namespace {

struct StickEvent {
    glm::vec2 value;
};

struct State {
    Touchscreen touchscreen;
    Gamepad gamepad;
    // Events not applied yet: queue[queueHead..]. Emptied (capacity kept) when Update has applied them all,
    // so queueing allocates nothing once the list has grown to a frame's worth of events.
    std::vector<std::variant<TouchEvent, StickEvent>> queue;
    size_t queueHead = 0;
    std::vector<const InputControl*> changed;  // scratch of Update
    // Enabled actions. While an Update walks it, removal leaves a null that is swept afterwards, so
    // indices stay valid for the walk.
    std::vector<InputAction*> actions;
    bool updating = false;
    bool hasHoles = false;
    struct Listener {
        std::uint64_t id;
        InputSystem::TouchListener call;
    };
    std::vector<Listener> listeners;
    std::vector<std::uint64_t> listenerIds;  // scratch of a notice: the listeners when it began
    std::uint64_t nextListenerId = 1;
};

// The current engine's input: devices, queues, enabled actions and listeners of one engine are its own.
// With no engine running, the process's own.
State& S() {
    if (Engine* engine = Engine::TryCurrent()) return engine->Local<State>();
    static State none;
    return none;
}

void NotifyActions(const std::vector<const InputControl*>& changed) {
    State& s = S();
    const size_t count = s.actions.size();  // actions enabled by a handler wait for the next event
    for (size_t i = 0; i < count; ++i)
        if (InputAction* action = s.actions[i]) action->OnControlsChanged(changed);
}

void NotifyListeners(const TouchEvent& event) {
    State& s = S();
    std::vector<std::uint64_t>& ids = s.listenerIds;  // Update does not nest, nor do notices
    ids.clear();
    for (const auto& l : s.listeners) ids.push_back(l.id);
    for (std::uint64_t id : ids) {
        auto it =
            std::find_if(s.listeners.begin(), s.listeners.end(), [&](const auto& l) { return l.id == id; });
        if (it == s.listeners.end()) continue;
        InputSystem::TouchListener call = it->call;  // the listener may remove itself
        call(event);
    }
}

}  // namespace

void InputSystem::QueueTouch(TouchPhase phase, glm::vec2 pixelPosition, int fingerId) {
    S().queue.push_back(TouchEvent{phase, pixelPosition, fingerId});
}

void InputSystem::QueueLeftStick(glm::vec2 value) {
    S().queue.push_back(StickEvent{value});
}

void InputSystem::Update() {
    State& s = S();
    if (s.updating) {
        log::Warning("InputSystem::Update called from inside an input handler; ignored");
        return;
    }
    s.updating = true;
    std::vector<const InputControl*>& changed = s.changed;
    while (s.queueHead < s.queue.size()) {
        const auto event = s.queue[s.queueHead++];  // a copy: a handler may queue more
        changed.clear();
        if (auto* touch = std::get_if<TouchEvent>(&event)) {
            if (!s.touchscreen.Apply(touch->phase, touch->position, touch->fingerId, changed)) continue;
            if (!changed.empty()) NotifyActions(changed);
            NotifyListeners(*touch);
        } else {
            s.gamepad.SetLeftStick(std::get<StickEvent>(event).value, changed);
            if (!changed.empty()) NotifyActions(changed);
        }
    }
    s.queue.clear();
    s.queueHead = 0;
    if (s.hasHoles) {
        s.actions.erase(std::remove(s.actions.begin(), s.actions.end(), nullptr), s.actions.end());
        s.hasHoles = false;
    }
    s.updating = false;
}

size_t InputSystem::PendingEventCount() {
    return S().queue.size() - S().queueHead;
}

const Touchscreen& InputSystem::GetTouchscreen() {
    return S().touchscreen;
}
const Gamepad& InputSystem::GetGamepad() {
    return S().gamepad;
}

const InputControl* InputSystem::FindControl(std::string_view path) {
    size_t close = path.find('>');
    if (path.empty() || path.front() != '<' || close == std::string_view::npos || close + 1 >= path.size() ||
        path[close + 1] != '/')
        return nullptr;
    std::string_view device = path.substr(1, close - 1);
    std::string_view control = path.substr(close + 2);
    if (EqualsIgnoreCase(device, "Touchscreen")) return S().touchscreen.FindControl(control);
    if (EqualsIgnoreCase(device, "Gamepad")) return S().gamepad.FindControl(control);
    return nullptr;
}

std::uint64_t InputSystem::AddTouchListener(TouchListener listener) {
    State& s = S();
    s.listeners.push_back({s.nextListenerId, std::move(listener)});
    return s.nextListenerId++;
}

void InputSystem::RemoveTouchListener(std::uint64_t id) {
    auto& listeners = S().listeners;
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(), [&](const auto& l) { return l.id == id; }),
        listeners.end());
}

void InputSystem::Reset() {
    State& s = S();
    s.queue.clear();
    s.queueHead = 0;
    s.touchscreen.Reset();
    s.gamepad.Reset();
}

void InputSystem::Register(InputAction* action) {
    S().actions.push_back(action);
}

void InputSystem::Unregister(InputAction* action) {
    State& s = S();
    auto it = std::find(s.actions.begin(), s.actions.end(), action);
    if (it == s.actions.end()) return;
    if (s.updating) {
        *it = nullptr;
        s.hasHoles = true;
    } else {
        s.actions.erase(it);
    }
}

}  // namespace engine
