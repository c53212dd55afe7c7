// Input actions: a named input of the game ("TouchPress", "MoveStick") bound to device controls, with
// started / performed / canceled notifications and a current value.
//
// Notifications are delivered inside InputSystem::Update(), the input phase of a frame, in the order the
// events were queued; an event changes the device state first and notifies actions after, so a handler
// that reads another action (the touch position in a touch-press handler) sees the same event's state.
//
// Phase sequences (what each notification means). A press means the bound control's actuation rising to
// the press point (0.5 unless "pressPoint" says otherwise); a release means it falling below it.
//
//   rule                              at press              Phase() while held   at release
//   Press(behavior=0), press only     started, performed    Performed            canceled
//   Press(behavior=1), release only   started               Started              performed, canceled
//   Press(behavior=2), press+release  started, performed    Performed            performed, canceled
//   Button action, no interaction     started, performed    Performed            canceled
//
// So with every press rule a started is answered by exactly one canceled: a touch-press action reports
// started at touch-down and canceled at lift whatever its behaviour; the behaviour only moves the
// performed notifications. Between release and the next press the phase is Waiting.
//   PassThrough action, no interaction: performed on every change of any bound control's value (also a
//     change to zero); never started; Phase() stays Performed after the first change.
//   Value action, no interaction: started + performed when the control leaves zero, performed on each
//     change while non-zero, canceled when it returns to zero.
//
// A binding's own interaction wins over the action's; with neither, the action type's rule applies.
// While one binding drives a press or value sequence, the other bindings of the action do not start
// another (pass-through actions take every binding's changes).
//
// Enabling reads no initial state: a control that is already held when its action is enabled starts the
// action at its next change. Disable() of an action in progress (Started or Performed) delivers canceled
// at once, inside the Disable() call, with a zero value. Disabling or enabling an action from one of its
// own handlers stops the rest of that event's sequence for it. Destroying an action's asset from inside
// one of its handlers is not allowed; disable it instead.
#pragma once

#include "engine/InputDevices.h"
#include "engine/InputInteraction.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class InputAction;
class InputActionMap;

enum class InputActionType { Value, Button, PassThrough };
// Canceled appears only in notifications; an action's own phase is one of the other four.
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// A binding of the action-map document, as read; `control` is the device control its path names, null
// for an empty path.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;  // ";"-separated binding groups
    std::string action;  // name or id of the action in the same map
    bool isComposite = false;
    bool isPartOfComposite = false;
    const InputControl* control = nullptr;

    bool InGroup(std::string_view group) const;  // case-insensitive
};

// What a handler receives: the action, the phase of this notification, the control that caused it (null
// for a cancel by Disable) and the control's value at that moment.
class InputCallbackContext {
  public:
    InputCallbackContext(InputAction& action, InputActionPhase phase, const InputControl* control,
                         glm::vec2 value, float actuation)
        : _action(&action), _phase(phase), _control(control), _value(value), _actuation(actuation) {}

    InputAction& Action() const { return *_action; }
    InputActionPhase Phase() const { return _phase; }
    bool Started() const { return _phase == InputActionPhase::Started; }
    bool Performed() const { return _phase == InputActionPhase::Performed; }
    bool Canceled() const { return _phase == InputActionPhase::Canceled; }
    const InputControl* Control() const { return _control; }

    // glm::vec2: the control's value; float: its actuation 0..1; bool: actuation at or above 0.5.
    template <class T>
    T ReadValue() const;

  private:
    InputAction* _action;
    InputActionPhase _phase;
    const InputControl* _control;
    glm::vec2 _value;
    float _actuation;
};

// One notification of an action (its started, performed or canceled). Listeners are called in the order
// they were added; a raise calls the listener list taken when it began, so a listener added or removed
// during a raise takes effect from the next one.
class InputActionEvent {
  public:
    using Handler = std::function<void(const InputCallbackContext&)>;
    using ListenerId = std::uint64_t;

    ListenerId Add(Handler handler);
    bool Remove(ListenerId id);

    // Subscribing an object's method, removable by the same (object, method) pair. Adding a pair twice
    // subscribes it twice; Remove takes away the most recently added match and returns whether there was
    // one.
    template <class T>
    void Add(T* owner, void (T::*method)(const InputCallbackContext&)) {
        AddKeyed(MakeKey(owner, method),
                 [owner, method](const InputCallbackContext& c) { (owner->*method)(c); });
    }
    template <class T>
    bool Remove(T* owner, void (T::*method)(const InputCallbackContext&)) {
        return RemoveKeyed(MakeKey(owner, method));
    }

    size_t Count() const { return _listeners.size(); }

  private:
    friend class InputAction;
    struct Key {
        const void* owner = nullptr;
        std::array<unsigned char, 16> method{};
        bool operator==(const Key&) const = default;
    };
    struct Listener {
        ListenerId id;
        bool keyed;
        Key key;
        std::shared_ptr<const Handler> handler;
    };
    template <class T, class M>
    static Key MakeKey(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key key;
        key.owner = owner;
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }
    void AddKeyed(const Key& key, Handler handler);
    bool RemoveKeyed(const Key& key);
    void Raise(const InputCallbackContext& context) const;

    std::vector<Listener> _listeners;
    ListenerId _nextId = 1;
};

class InputAction {
  public:
    InputAction(InputActionMap& map, std::string name, InputActionType type, std::string id,
                std::string expectedControlType, InputInteraction interaction);
    ~InputAction();  // leaves the input system without notifications
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    InputActionType Type() const { return _type; }
    const std::string& ExpectedControlType() const {
        return _expectedControlType;
    }  // "", "Button", "Vector2"
    InputActionMap& Map() const { return *_map; }

    InputActionEvent StartedEvent;
    InputActionEvent PerformedEvent;
    InputActionEvent CanceledEvent;

    void Enable();
    void Disable();
    bool Enabled() const { return _phase != InputActionPhase::Disabled; }
    InputActionPhase Phase() const { return _phase; }

    // The current value of the control that last drove the action (before any, its first active binding's
    // control), read from the device now; zero while disabled or without a control.
    // glm::vec2: the value; float: the actuation 0..1; bool: as IsPressed().
    template <class T>
    T ReadValue() const;
    // The driving control's actuation is at or above its binding's press point.
    bool IsPressed() const;
    const InputControl* ActiveControl() const;

    // The bindings that name this action, in document order.
    const std::vector<const InputBinding*>& Bindings() const { return _bindingList; }

    // Loader use: attaches a binding of the map (which must outlive the action), with its own interaction.
    void AddBinding(const InputBinding& binding, const InputInteraction& bindingInteraction);
    // Input system use: one event changed these controls.
    void OnControlsChanged(const std::vector<const InputControl*>& changed);

  private:
    struct Bound {
        const InputBinding* binding;
        InputInteraction interaction;  // the binding's, else the action's
        bool pressed = false;          // actuation at or above the press point, as last seen
    };
    bool Active(const Bound& bound) const;
    void Process(int index);
    // Delivers a notification sequence, stopping if a handler enables or disables the action.
    void Deliver(std::initializer_list<InputActionPhase> phases, const InputControl* control);
    glm::vec2 ReadVector2() const;
    float ReadActuation() const;

    InputActionMap* _map;
    std::string _name;
    InputActionType _type;
    std::string _id;
    std::string _expectedControlType;
    InputInteraction _interaction;
    std::vector<Bound> _bound;
    std::vector<const InputBinding*> _bindingList;
    InputActionPhase _phase = InputActionPhase::Disabled;
    int _driver = -1;          // index into _bound of the binding driving a sequence, -1 when waiting
    int _lastDriver = -1;      // index of the binding that last drove the action, for ReadValue
    std::uint64_t _epoch = 0;  // bumped by Enable and Disable
};

template <class T>
T InputCallbackContext::ReadValue() const {
    if constexpr (std::is_same_v<T, glm::vec2>)
        return _value;
    else if constexpr (std::is_same_v<T, float>)
        return _actuation;
    else if constexpr (std::is_same_v<T, bool>)
        return _actuation >= 0.5f;
    else
        static_assert(sizeof(T) == 0, "ReadValue reads glm::vec2, float or bool");
}

template <class T>
T InputAction::ReadValue() const {
    if constexpr (std::is_same_v<T, glm::vec2>)
        return ReadVector2();
    else if constexpr (std::is_same_v<T, float>)
        return ReadActuation();
    else if constexpr (std::is_same_v<T, bool>)
        return IsPressed();
    else
        static_assert(sizeof(T) == 0, "ReadValue reads glm::vec2, float or bool");
}

}  // namespace engine
