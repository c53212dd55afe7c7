// The marker that stands over the tutorial's current target.
#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "settings/ContractTypes.h"

namespace Gameplay::Tutorial {

class ArrowPointer : public engine::Component {
  public:
    static void Reflect(engine::ComponentType<ArrowPointer>& t);

    // Takes the own transform and hides the marker.
    void Init();
    // Moves the marker to `position` (world) and shows it.
    void ShowInPosition(const glm::vec3& position);
    void Hide();
    void PointerViewEnable(bool isActive);
    bool IsShown() const;

  private:
    engine::GameObject* _pointerView = nullptr;  // designer-set; the visible marker, may be none
    engine::Transform* _myTransform = nullptr;   // set by Init
};

}  // namespace Gameplay::Tutorial
