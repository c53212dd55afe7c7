// A 2D trigger area of a UI element. Once per frame (after the frame hooks) the UiSystem compares it with
// every active UiCollider2D under the same root canvas: a collider that overlaps it now and did not at
// the last check raises EnterEvent, one that no longer overlaps raises ExitEvent (a destroyed collider
// leaves without a notice). The test is done in the area's local plane: the collider's rectangle is
// carried there through both transforms and its x, y bounds are compared with the area's; touching
// edges count as overlapping.
//
// Reports of one pass are collected first and delivered afterwards, so handlers may hide, move or
// destroy elements freely; a report whose area or collider has gone meanwhile is dropped. Disabling the
// area forgets what it held: an overlapping collider enters again when the area is enabled again.
#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/UiRect.h"

namespace engine {

template <class T>
class RecordType;
class UiCollider2D;

class UiTriggerArea2D : public Component {
  public:
    static void Reflect(RecordType<UiTriggerArea2D>& t);

    Event<UiCollider2D&> EnterEvent;
    Event<UiCollider2D&> ExitEvent;

    const glm::vec2& Size() const { return _size; }
    void SetSize(const glm::vec2& size) { _size = size; }
    const glm::vec2& Offset() const { return _offset; }
    void SetOffset(const glm::vec2& offset) { _offset = offset; }
    UiBounds LocalBounds() const;
    // Whether `collider`'s rectangle overlaps this area now (whatever the last check found).
    bool Overlaps(const UiCollider2D& collider) const;
    // The colliders found inside at the last check that still exist.
    std::vector<UiCollider2D*> Overlapping() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UiSystem;

    glm::vec2 _size{0.0f};        // canvas units; 0 = the UiRect
    glm::vec2 _offset{0.0f};      // canvas units, local
    std::vector<Handle> _inside;  // colliders found at the last check
};

}  // namespace engine
