/*
 * Measures a parent's distance over the ground: from (0, 0, 0) to (3, 9, 4) it is 25, height
 * ignored.
 */
#include "characters/parents/BaseParentState.h"

#include "engine/Transform.h"
#include "items/Vector3Math.h"

namespace Gameplay::Characters::FSM::Parent {

float BaseParentState::SqrDistanceTo(glm::vec3 point) const {
    return Core::Helpers::Vector3Math::GetSqrDistanceXZ(_agent.MyTransform().Position(), point);
}

}  // namespace Gameplay::Characters::FSM::Parent
