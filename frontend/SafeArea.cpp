#include "SafeArea.h"

#include <algorithm>
#include <map>

namespace frontend {
namespace {

void Include(ScreenRect& r, bool& any, glm::vec2 lo, glm::vec2 hi) {
    r.min = any ? glm::min(r.min, lo) : lo;
    r.max = any ? glm::max(r.max, hi) : hi;
    any = true;
}

// Bounds of each group, by group number.
std::map<int, ScreenRect> Groups(const std::vector<UiElement>& worldUi) {
    std::map<int, ScreenRect> groups;
    std::map<int, bool> seen;
    for (const UiElement& e : worldUi) {
        if (e.keepOnScreen <= 0) continue;
        Include(groups[e.keepOnScreen], seen[e.keepOnScreen], e.min, e.max);
    }
    return groups;
}

}  // namespace

ScreenRect TopBar(const std::vector<UiElement>& screenUi, glm::ivec2 screenSize) {
    ScreenRect bar;
    bool any = false;
    const float h = float(screenSize.y);
    for (const UiElement& e : screenUi) {
        if (e.color.w <= 0.0f && e.text.empty()) continue;
        if (e.min.y > 0.15f * h || e.max.y - e.min.y > 0.25f * h || e.max.y <= 0.0f) continue;
        Include(bar, any, e.min, e.max);
    }
    return bar;
}

ScreenRect SafeArea(const std::vector<UiElement>& screenUi, glm::ivec2 screenSize) {
    ScreenRect area{glm::vec2(SAFE_MARGIN), glm::vec2(screenSize) - glm::vec2(SAFE_MARGIN)};
    const ScreenRect bar = TopBar(screenUi, screenSize);
    if (bar.max.y > 0.0f) area.min.y = std::max(area.min.y, bar.max.y + SAFE_MARGIN);
    area.max = glm::max(area.max, area.min);
    return area;
}

std::vector<ScreenRect> KeptGroupBounds(const std::vector<UiElement>& worldUi) {
    std::vector<ScreenRect> out;
    for (const auto& [group, bounds] : Groups(worldUi)) out.push_back(bounds);
    return out;
}

void KeepOnScreen(FrameDrawList& list, glm::ivec2 screenSize) {
    const ScreenRect area = SafeArea(list.ui, screenSize);
    std::map<int, glm::vec2> shifts;  // group -> pixels to move; absent: dropped
    for (const auto& [group, b] : Groups(list.worldUi)) {
        const glm::vec2 size = b.max - b.min;
        const glm::vec2 centre = 0.5f * (b.min + b.max);
        // Far outside the window: the room is out of view, no sign for it.
        if (centre.x < -size.x || centre.x > float(screenSize.x) + size.x || centre.y < -size.y ||
            centre.y > float(screenSize.y) + size.y)
            continue;
        glm::vec2 shift(0.0f);
        for (int axis = 0; axis < 2; ++axis) {
            const float room = area.max[axis] - area.min[axis];
            if (size[axis] >= room)
                shift[axis] = area.min[axis] + 0.5f * room - centre[axis];
            else if (b.min[axis] < area.min[axis])
                shift[axis] = area.min[axis] - b.min[axis];
            else if (b.max[axis] > area.max[axis])
                shift[axis] = area.max[axis] - b.max[axis];
        }
        shifts[group] = shift;
    }
    std::erase_if(list.worldUi, [&](UiElement& e) {
        if (e.keepOnScreen <= 0) return false;
        const auto it = shifts.find(e.keepOnScreen);
        if (it == shifts.end()) return true;
        e.min += it->second;
        e.max += it->second;
        if (e.corners)
            for (glm::vec2& c : *e.corners) c += it->second;
        return false;
    });
}

}  // namespace frontend
