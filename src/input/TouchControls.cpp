/*
 * Loads the input action document, finds its two action maps and their actions by name, and
 * connects one receiver object per map to them. Construction either completes with the document
 * parsed or throws, so callers need no separate validity check. SetCallbacks on each map then
 * swaps the receiver, using Attach and Detach as an exact pair.
 */
#include "input/TouchControls.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/JsonDocument.h"

namespace Core::Input {

std::string TouchControls::ReadDocument(const std::filesystem::path& assetRoot) {
    engine::Result<std::string> text = engine::ReadTextFile(assetRoot / DOCUMENT_ASSET, DOCUMENT_ASSET);
    if (!text) throw std::runtime_error(text.Error().ToString());
    // Value() refers to text inside the local result, so the explicit move avoids copying the
    // document.
    return std::move(text.Value());
}

// Needs a current engine, because the asset root comes from its options.
TouchControls::TouchControls() : TouchControls(ReadDocument(engine::Engine::Current().Options().assetRoot)) {}

TouchControls::TouchControls(std::string_view document) {
    auto loaded = engine::InputActionAsset::FromJson(document, "TouchControls");
    if (!loaded) throw std::runtime_error(loaded.Error().ToString());
    asset = std::move(loaded.Value());
    // Names must match the document exactly; each map is used for its action lookups straight
    // away.
    m_Touch = asset->FindActionMap("Touch", true);
    m_Touch_TouchInput = m_Touch->FindAction("TouchInput", true);
    m_Touch_TouchPress = m_Touch->FindAction("TouchPress", true);
    m_Touch_TouchPosition = m_Touch->FindAction("TouchPosition", true);
    m_Gamepad = asset->FindActionMap("Gamepad", true);
    m_Gamepad_MoveStick = m_Gamepad->FindAction("MoveStick", true);
}

namespace {
// One method serves all three phases, so the receiver has to read the phase from the context it is
// given.
template <class R>
void Attach(engine::InputAction& action, R* receiver,
            void (R::*method)(const engine::InputCallbackContext&)) {
    action.StartedEvent.Add(receiver, method);
    action.PerformedEvent.Add(receiver, method);
    action.CanceledEvent.Add(receiver, method);
}
// Must mirror Attach phase for phase; a phase left out here would keep calling a replaced
// receiver.
template <class R>
void Detach(engine::InputAction& action, R* receiver,
            void (R::*method)(const engine::InputCallbackContext&)) {
    action.StartedEvent.Remove(receiver, method);
    action.PerformedEvent.Remove(receiver, method);
    action.CanceledEvent.Remove(receiver, method);
}
}  // namespace

// Detaching first keeps a single receiver: setting the same one twice leaves nine subscriptions
// (three actions, three phases), not eighteen. Null only detaches, and a receiver needs that
// before it is destroyed, since the actions still hold its pointer.
void TouchControls::TouchActions::SetCallbacks(ITouchActions* instance) const {
    if (ITouchActions* old = m_Wrapper->m_TouchActionsCallbackInterface) {
        Detach(TouchInput(), old, &ITouchActions::OnTouchInput);
        Detach(TouchPress(), old, &ITouchActions::OnTouchPress);
        Detach(TouchPosition(), old, &ITouchActions::OnTouchPosition);
    }
    m_Wrapper->m_TouchActionsCallbackInterface = instance;
    if (instance) {
        Attach(TouchInput(), instance, &ITouchActions::OnTouchInput);
        Attach(TouchPress(), instance, &ITouchActions::OnTouchPress);
        Attach(TouchPosition(), instance, &ITouchActions::OnTouchPosition);
    }
}

// Independent of the touch receiver, so either map can be connected alone.
void TouchControls::GamepadActions::SetCallbacks(IGamepadActions* instance) const {
    if (IGamepadActions* old = m_Wrapper->m_GamepadActionsCallbackInterface)
        Detach(MoveStick(), old, &IGamepadActions::OnMoveStick);
    m_Wrapper->m_GamepadActionsCallbackInterface = instance;
    if (instance) Attach(MoveStick(), instance, &IGamepadActions::OnMoveStick);
}

}  // namespace Core::Input
