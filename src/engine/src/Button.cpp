#include "engine/Button.h"

#include "engine/ComponentRegistry.h"

namespace engine {

void Button::Reflect(RecordType<Button>& t) {
    t.Field("interactable", &Button::_interactable);
}

bool Button::Click() {
    if (!CanClick()) return false;
    ClickEvent.Raise();
    return true;
}

}  // namespace engine
