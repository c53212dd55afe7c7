/*
 * Turns changes of bound controls into the started, performed and canceled events of an action.
 * Once Enable has registered the action with InputSystem, OnControlsChanged hands each changed,
 * active binding to Process, which chooses the phases and lets Deliver raise them. _driver is the
 * index of the binding that owns the current press, or -1, and keeps other bindings from
 * interfering. Enable and Disable raise _epoch, which tells loops that call handlers to stop.
 */
#include "engine/InputAction.h"

#include "engine/InputActionAsset.h"
#include "engine/InputActionMap.h"
#include "engine/InputSystem.h"

#include <algorithm>

namespace engine {

// Groups are separated by semicolons and compared without regard to case. An empty list belongs to
// no group.
bool InputBinding::InGroup(std::string_view group) const {
    std::string_view rest = groups;
    while (!rest.empty()) {
        size_t at = rest.find(';');
        if (EqualsIgnoreCase(rest.substr(0, at), group)) return true;
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    return false;
}

// ---------------------------------------------------------------- event

InputActionEvent::ListenerId InputActionEvent::Add(Handler handler) {
    ListenerId id = _nextId++;
    _listeners.push_back({id, false, {}, std::make_shared<const Handler>(std::move(handler))});
    return id;
}

bool InputActionEvent::Remove(ListenerId id) {
    auto it =
        std::find_if(_listeners.begin(), _listeners.end(), [&](const Listener& l) { return l.id == id; });
    if (it == _listeners.end()) return false;
    _listeners.erase(it);
    return true;
}

void InputActionEvent::AddKeyed(const Key& key, Handler handler) {
    _listeners.push_back({_nextId++, true, key, std::make_shared<const Handler>(std::move(handler))});
}

// Searches from the back, so when a key was added twice the newest entry goes first.
bool InputActionEvent::RemoveKeyed(const Key& key) {
    auto it = std::find_if(_listeners.rbegin(), _listeners.rend(),
                           [&](const Listener& l) { return l.keyed && l.key == key; });
    if (it == _listeners.rend()) return false;
    // A reverse iterator's base lies one element further on, so it is advanced once to erase the
    // element that was found.
    _listeners.erase(std::next(it).base());
    return true;
}

void InputActionEvent::Raise(const InputCallbackContext& context) const {
    if (_listeners.empty()) return;
    // Works on a copy, because handlers may add or remove listeners. One removed during the raise
    // is still called this time; one added waits for the next.
    std::vector<std::shared_ptr<const Handler>> handlers;
    handlers.reserve(_listeners.size());
    for (const Listener& l : _listeners) handlers.push_back(l.handler);
    for (const auto& handler : handlers) (*handler)(context);
}

// ---------------------------------------------------------------- action

InputAction::InputAction(InputActionMap& map, std::string name, InputActionType type, std::string id,
                         std::string expectedControlType, InputInteraction interaction)
    : _map(&map),
      _name(std::move(name)),
      _type(type),
      _id(std::move(id)),
      _expectedControlType(std::move(expectedControlType)),
      _interaction(interaction) {}

InputAction::~InputAction() {
    if (Enabled()) InputSystem::Unregister(this);
}

// Keeps a pointer to the binding, which must outlive the action. The binding's own interaction
// wins over the action's unless its kind is Default.
void InputAction::AddBinding(const InputBinding& binding, const InputInteraction& bindingInteraction) {
    const bool own = bindingInteraction.kind != InputInteraction::Kind::Default;
    _bound.push_back({&binding, own ? bindingInteraction : _interaction});
    _bindingList.push_back(&binding);
}

void InputAction::Enable() {
    if (Enabled()) return;
    ++_epoch;
    _phase = InputActionPhase::Waiting;
    _driver = -1;
    // A control already held at this moment counts as a new press on its next change.
    for (Bound& b : _bound) b.pressed = false;
    InputSystem::Register(this);
}

void InputAction::Disable() {
    if (!Enabled()) return;
    ++_epoch;
    const bool inProgress = _phase == InputActionPhase::Started || _phase == InputActionPhase::Performed;
    _phase = InputActionPhase::Disabled;
    _driver = -1;
    _lastDriver = -1;
    // Unregistered before the cancel event is raised, so a handler that enables the action again
    // is not undone here. That event carries no control and zero values.
    InputSystem::Unregister(this);
    if (inProgress)
        CanceledEvent.Raise(InputCallbackContext(*this, InputActionPhase::Canceled, nullptr, {}, 0.0f));
}

bool InputAction::Active(const Bound& bound) const {
    return bound.binding->control != nullptr && _map->Asset().BindingActive(*bound.binding);
}

void InputAction::OnControlsChanged(const std::vector<const InputControl*>& changed) {
    const std::uint64_t epoch = _epoch;
    for (int i = 0; i < static_cast<int>(_bound.size()); ++i) {
        const Bound& b = _bound[i];
        if (!Active(b) || std::find(changed.begin(), changed.end(), b.binding->control) == changed.end())
            continue;
        Process(i);
        // A handler switched the action off or on, so the remaining bindings of this change no
        // longer apply.
        if (_epoch != epoch) return;
    }
}

void InputAction::Process(int index) {
    using P = InputActionPhase;
    Bound& b = _bound[index];
    const InputControl* control = b.binding->control;
    const InputInteraction& rule = b.interaction;

    if (rule.kind == InputInteraction::Kind::Press || _type == InputActionType::Button) {
        const PressBehavior behavior =
            rule.kind == InputInteraction::Kind::Press ? rule.behavior : PressBehavior::PressOnly;
        const bool was = b.pressed;
        b.pressed = control->Actuation() >= rule.pressPoint;
        // Only crossings of the press point count: with a point of 0.5, actuations of 0.3, 0.6 and
        // 0.8 give one press, at 0.6.
        if (was == b.pressed) return;
        if (b.pressed) {
            if (_phase != P::Waiting) return;  // another binding drives the action
            _driver = _lastDriver = index;
            if (behavior == PressBehavior::ReleaseOnly)
                Deliver({P::Started}, control);
            else
                Deliver({P::Started, P::Performed}, control);
        } else {
            // A binding that did not start the press is released silently.
            if (_driver != index) return;
            _driver = -1;
            if (behavior == PressBehavior::PressOnly)
                Deliver({P::Canceled}, control);
            else
                Deliver({P::Performed, P::Canceled}, control);
        }
        return;
    }

    // Every change is performed as it comes, with no driver, start or cancel.
    if (_type == InputActionType::PassThrough) {
        _lastDriver = index;
        Deliver({P::Performed}, control);
        return;
    }

    // Value: a sequence from leaving zero back to zero.
    const bool actuated = control->Actuation() > 0.0f;
    // Values of 0.4, 0.9 and 0 in turn give started and performed, then performed, then canceled.
    if (_phase == P::Waiting) {
        if (!actuated) return;
        _driver = _lastDriver = index;
        Deliver({P::Started, P::Performed}, control);
    } else if (_driver == index) {
        if (actuated) {
            Deliver({P::Performed}, control);
        } else {
            _driver = -1;
            Deliver({P::Canceled}, control);
        }
    }
}

void InputAction::Deliver(std::initializer_list<InputActionPhase> phases, const InputControl* control) {
    const std::uint64_t epoch = _epoch;
    for (InputActionPhase phase : phases) {
        // Canceled is reported to handlers but not stored: the action is already waiting again
        // when they run.
        _phase = phase == InputActionPhase::Canceled ? InputActionPhase::Waiting : phase;
        InputCallbackContext context(*this, phase, control, control->Value(), control->Actuation());
        switch (phase) {
            case InputActionPhase::Started:
                StartedEvent.Raise(context);
                break;
            case InputActionPhase::Performed:
                PerformedEvent.Raise(context);
                break;
            case InputActionPhase::Canceled:
                CanceledEvent.Raise(context);
                break;
            default:
                break;
        }
        // A handler enabled or disabled the action, so the remaining phases belong to a state that
        // is over.
        if (_epoch != epoch) return;
    }
}

// Prefers the control that last drove the action, then the first active binding; null if disabled
// or nothing is active.
const InputControl* InputAction::ActiveControl() const {
    if (!Enabled()) return nullptr;
    if (_lastDriver >= 0 && Active(_bound[_lastDriver])) return _bound[_lastDriver].binding->control;
    for (const Bound& b : _bound)
        if (Active(b)) return b.binding->control;
    return nullptr;
}

glm::vec2 InputAction::ReadVector2() const {
    const InputControl* control = ActiveControl();
    return control ? control->Value() : glm::vec2(0.0f);
}

float InputAction::ReadActuation() const {
    const InputControl* control = ActiveControl();
    return control ? control->Actuation() : 0.0f;
}

bool InputAction::IsPressed() const {
    const InputControl* control = ActiveControl();
    if (!control) return false;
    float point = 0.5f;
    // If several bindings share the control, the press point of the last one applies.
    for (const Bound& b : _bound)
        if (b.binding->control == control) point = b.interaction.pressPoint;
    return control->Actuation() >= point;
}

}  // namespace engine
