// A coin or a food portion as the rest of the game sees it: an amount, a kind and flights that call
// back when they end.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

#include "items/GameItemType.h"

namespace engine {
class Transform;
}

namespace LevelEnvironment::GameItems {

// A completion callback; an empty one is simply not called. Keep captures to two pointers or less of
// trivially copyable data: such callables live inside the function object, so a flight allocates nothing.
using Action = std::function<void()>;

class IGameItem {
  public:
    virtual ~IGameItem() = default;

    virtual int Amount() const = 0;  // remaining amount, >= 0
    virtual glm::vec3 MyPosition() const = 0;
    virtual GameItemType Type() const = 0;

    // Every jump is the standard item jump (power 3.0, one jump, 0.3 s): `height` and `duration` are
    // accepted for the callers' sake and do not change it.
    virtual void JumpToPosition(const glm::vec3& position, float height, float duration, Action callback) = 0;
    virtual void LocalJumpToPosition(const glm::vec3& position, float height, float duration,
                                     Action callback) = 0;
    // `duration` in seconds; 0 or less moves at once and calls back before returning.
    virtual void SetPosition(const glm::vec3& position, float duration, Action callback) = 0;
    virtual void SetLocalPosition(const glm::vec3& position, float duration, Action callback) = 0;
    // Always a tween, also for a zero duration (it then lands in the next tween phase).
    virtual void Rotate(const glm::quat& rotation, float duration, Action callback) = 0;
    // Attaches to `parent` (world position kept) and glides to its origin over 0.3 s.
    virtual void Take(engine::Transform& parent) = 0;
    virtual void Drop() = 0;
    // Uses up one unit (never below 0); returns 1, also when nothing was left.
    virtual int Spend() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Hides the item and hands it back to the factory that gave it out.
    virtual void DestroyItem() = 0;
};

}  // namespace LevelEnvironment::GameItems
