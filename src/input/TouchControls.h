// The touch and gamepad controls of the game: the action-map document it carries, loaded into an action
// asset of the engine's input facility, with typed access to its two maps and four actions.
//
// The game reads only the touch press (started at touch-down, canceled at lift), the touch position and
// the stick value, and enables or disables the whole asset; the receiver interfaces and SetCallbacks
// exist for completeness of the map views and are not used by the game itself.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/InputAction.h"
#include "engine/InputActionAsset.h"
#include "engine/InputActionMap.h"

namespace Core::Input {

class TouchControls {
  public:
    // The action-map document, an asset: 4-space indentation, key orders and ids as the game ships them.
    static constexpr const char* DOCUMENT_ASSET = "input/TouchControls.json";
    // The document's text under `assetRoot`; throws std::runtime_error naming the file when it cannot.
    static std::string ReadDocument(const std::filesystem::path& assetRoot);

    class ITouchActions {
      public:
        virtual ~ITouchActions() = default;
        virtual void OnTouchInput(const engine::InputCallbackContext& context) = 0;
        virtual void OnTouchPress(const engine::InputCallbackContext& context) = 0;
        virtual void OnTouchPosition(const engine::InputCallbackContext& context) = 0;
    };
    class IGamepadActions {
      public:
        virtual ~IGamepadActions() = default;
        virtual void OnMoveStick(const engine::InputCallbackContext& context) = 0;
    };

    // A view over the map "Touch".
    struct TouchActions {
        TouchControls* m_Wrapper;

        explicit TouchActions(TouchControls& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction& TouchInput() const { return *m_Wrapper->m_Touch_TouchInput; }
        engine::InputAction& TouchPress() const { return *m_Wrapper->m_Touch_TouchPress; }
        engine::InputAction& TouchPosition() const { return *m_Wrapper->m_Touch_TouchPosition; }
        engine::InputActionMap& Get() const { return *m_Wrapper->m_Touch; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        operator engine::InputActionMap&() const { return Get(); }
        // Detaches the attached receiver (if any) from every notification of the map's actions, then
        // attaches `instance` (may be null).
        void SetCallbacks(ITouchActions* instance) const;
    };

    // A view over the map "Gamepad".
    struct GamepadActions {
        TouchControls* m_Wrapper;

        explicit GamepadActions(TouchControls& wrapper) : m_Wrapper(&wrapper) {}
        engine::InputAction& MoveStick() const { return *m_Wrapper->m_Gamepad_MoveStick; }
        engine::InputActionMap& Get() const { return *m_Wrapper->m_Gamepad; }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().Enabled(); }
        operator engine::InputActionMap&() const { return Get(); }
        void SetCallbacks(IGamepadActions* instance) const;
    };

    // Loads the document asset of the running engine. A document that cannot be read or does not load,
    // or lacks one of the maps or actions, throws: the facility's InputLookupError for a missing name,
    // std::runtime_error naming the fault otherwise.
    TouchControls();
    // The same from another document text (tests).
    explicit TouchControls(std::string_view document);
    ~TouchControls() = default;
    TouchControls(const TouchControls&) = delete;
    TouchControls& operator=(const TouchControls&) = delete;

    // Destroys the asset; the maps and actions are gone with it.
    void Dispose() { asset.reset(); }

    // Action-collection contract, forwarded to the asset.
    const std::optional<std::string>& bindingMask() const { return asset->BindingMask(); }
    void bindingMask(std::optional<std::string> mask) { asset->SetBindingMask(std::move(mask)); }
    const std::optional<std::vector<engine::InputDeviceKind>>& devices() const { return asset->Devices(); }
    void devices(std::optional<std::vector<engine::InputDeviceKind>> list) {
        asset->SetDevices(std::move(list));
    }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset->ControlSchemes(); }
    bool Contains(const engine::InputAction* action) const { return asset->Contains(action); }
    std::vector<engine::InputAction*> GetEnumerator() const { return asset->Actions(); }
    void Enable() { asset->Enable(); }
    void Disable() { asset->Disable(); }

    TouchActions Touch() { return TouchActions(*this); }
    GamepadActions Gamepad() { return GamepadActions(*this); }

    // The asset loaded from the document; null after Dispose.
    std::unique_ptr<engine::InputActionAsset> asset;

  private:
    engine::InputActionMap* m_Touch = nullptr;
    ITouchActions* m_TouchActionsCallbackInterface = nullptr;
    engine::InputAction* m_Touch_TouchInput = nullptr;
    engine::InputAction* m_Touch_TouchPress = nullptr;
    engine::InputAction* m_Touch_TouchPosition = nullptr;
    engine::InputActionMap* m_Gamepad = nullptr;
    IGamepadActions* m_GamepadActionsCallbackInterface = nullptr;
    engine::InputAction* m_Gamepad_MoveStick = nullptr;
};

}  // namespace Core::Input
