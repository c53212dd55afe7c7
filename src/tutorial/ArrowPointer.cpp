/*
 * Places a marker object at a world position and switches its view on or off, doing nothing
 * visible when no view is linked.
 */
#include "tutorial/ArrowPointer.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Gameplay::Tutorial {

void ArrowPointer::Reflect(engine::ComponentType<ArrowPointer>& t) {
    t.Field("_pointerView", &ArrowPointer::_pointerView);
}

void ArrowPointer::Init() {
    _myTransform = &GetTransform();
    Hide();
}

void ArrowPointer::ShowInPosition(const glm::vec3& position) {
    // Fetches the transform on demand, so showing the marker also works before Init has run.
    if (!_myTransform) _myTransform = &GetTransform();
    _myTransform->SetPosition(position);
    PointerViewEnable(true);
}

void ArrowPointer::Hide() {
    PointerViewEnable(false);
}

void ArrowPointer::PointerViewEnable(bool isActive) {
    if (_pointerView) _pointerView->SetActive(isActive);
}

bool ArrowPointer::IsShown() const {
    return _pointerView && _pointerView->ActiveSelf();
}

}  // namespace Gameplay::Tutorial
