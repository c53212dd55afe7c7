// A pressable UI element. Click() raises ClickEvent once, unless the button is not interactable or not
// active and enabled; the front-end calls it for a pointer press on the button (UiSystem::ClickAt), and
// tests call it directly.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

template <class T>
class RecordType;

class Button : public Component {
  public:
    static void Reflect(RecordType<Button>& t);

    Event<> ClickEvent;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Whether a click would be taken now.
    bool CanClick() const { return _interactable && IsActiveAndEnabled(); }
    // Raises ClickEvent when CanClick(); returns whether it did.
    bool Click();

  private:
    bool _interactable = true;
};

}  // namespace engine
