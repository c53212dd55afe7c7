/*
 * Handles a button press: if CanClick allows it, the button's own event is raised first, then the
 * UI-wide one with this button as argument.
 */
#include "engine/Button.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/UiSystem.h"

namespace engine {

void Button::Reflect(RecordType<Button>& t) {
    t.Field("interactable", &Button::_interactable);
}

bool Button::Click() {
    if (!CanClick()) return false;
    ClickEvent.Raise();
    if (auto* ui = GetGameObject().GetEngine().FindSystem<UiSystem>()) ui->AnyClickEvent.Raise(*this);
    return true;
}

}  // namespace engine
