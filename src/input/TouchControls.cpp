#include "input/TouchControls.h"

#include <stdexcept>

namespace Core::Input {

const std::string_view TouchControls::DOCUMENT = R"json({
    "name": "TouchControls",
    "maps": [
        {
            "name": "Touch",
            "id": "552d7ca9-50a8-4d8e-a5da-51cc7abd163c",
            "actions": [
                {
                    "name": "TouchInput",
                    "type": "PassThrough",
                    "id": "2a0729b2-dbe9-484f-a6ad-75e62adb8be8",
                    "expectedControlType": "",
                    "processors": "",
                    "interactions": ""
                },
                {
                    "name": "TouchPress",
                    "type": "Button",
                    "id": "89de6d17-e17d-4335-beb0-0d6ea9824b10",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": ""
                },
                {
                    "name": "TouchPosition",
                    "type": "PassThrough",
                    "id": "3c1f5556-e27a-4458-bfa4-85e21e4ab5ff",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": ""
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "07985b99-8ed2-4706-92c6-c4171d0bf7e9",
                    "path": "<Touchscreen>/primaryTouch",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "TouchInput",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "fecf0326-46be-4cf1-9ab7-34e1425d2281",
                    "path": "<Touchscreen>/primaryTouch/position",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "TouchPosition",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "2482c291-4a52-444f-8987-f7f86f6e4c98",
                    "path": "<Touchscreen>/touch0/press",
                    "interactions": "Press(behavior=2)",
                    "processors": "",
                    "groups": "",
                    "action": "TouchPress",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        },
        {
            "name": "Gamepad",
            "id": "d92d359d-7316-44b6-a5bd-beb1fc16352d",
            "actions": [
                {
                    "name": "MoveStick",
                    "type": "PassThrough",
                    "id": "556f88c3-3853-4c33-87a3-f98f564b33b8",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": ""
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "f07a7238-1808-40bf-9a6b-2d04a5982239",
                    "path": "<Gamepad>/leftStick",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "MoveStick",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})json";

TouchControls::TouchControls(std::string_view document) {
    auto loaded = engine::InputActionAsset::FromJson(document, "TouchControls");
    if (!loaded) throw std::runtime_error(loaded.error.ToString());
    asset = std::move(loaded.asset);
    m_Touch = asset->FindActionMap("Touch", true);
    m_Touch_TouchInput = m_Touch->FindAction("TouchInput", true);
    m_Touch_TouchPress = m_Touch->FindAction("TouchPress", true);
    m_Touch_TouchPosition = m_Touch->FindAction("TouchPosition", true);
    m_Gamepad = asset->FindActionMap("Gamepad", true);
    m_Gamepad_MoveStick = m_Gamepad->FindAction("MoveStick", true);
}

namespace {
template <class R>
void Attach(engine::InputAction& action, R* receiver,
            void (R::*method)(const engine::InputCallbackContext&)) {
    action.StartedEvent.Add(receiver, method);
    action.PerformedEvent.Add(receiver, method);
    action.CanceledEvent.Add(receiver, method);
}
template <class R>
void Detach(engine::InputAction& action, R* receiver,
            void (R::*method)(const engine::InputCallbackContext&)) {
    action.StartedEvent.Remove(receiver, method);
    action.PerformedEvent.Remove(receiver, method);
    action.CanceledEvent.Remove(receiver, method);
}
}  // namespace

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

void TouchControls::GamepadActions::SetCallbacks(IGamepadActions* instance) const {
    if (IGamepadActions* old = m_Wrapper->m_GamepadActionsCallbackInterface)
        Detach(MoveStick(), old, &IGamepadActions::OnMoveStick);
    m_Wrapper->m_GamepadActionsCallbackInterface = instance;
    if (instance) Attach(MoveStick(), instance, &IGamepadActions::OnMoveStick);
}

}  // namespace Core::Input
