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
    auto candidate = [&](const UiElement& e) {
        return (e.color.w > 0.0f || !e.text.empty()) && e.max.y - e.min.y <= 0.25f * h && e.max.y > 0.0f;
    };
    for (const UiElement& e : screenUi)
        if (candidate(e) && e.min.y <= 0.15f * h) Include(bar, any, e.min, e.max);
    // A strip hung just under the bar belongs to it (in a landscape window the progress strip starts
    // below the top 15%): grow the bar by such strips until none is left.
    for (bool grown = any; grown;) {
        grown = false;
        for (const UiElement& e : screenUi)
            if (candidate(e) && e.min.y > 0.15f * h && e.min.y <= bar.max.y + 0.03f * h &&
                e.max.y > bar.max.y) {
                Include(bar, any, e.min, e.max);
                grown = true;
            }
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
    struct Placed {
        int group;
        glm::vec2 shift;
        ScreenRect bounds;  // after the shift
    };
    std::vector<Placed> placed;
    for (const auto& [group, b] : Groups(list.worldUi)) {
        const glm::vec2 size = b.max - b.min;
        const glm::vec2 centre = 0.5f * (b.min + b.max);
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
        // Moved further than its own width, or one and a half times its height, it would stand for some
        // other place than its door: its door is out of view (or under the top bar), and so is the sign.
        if (std::abs(shift.x) > size.x || std::abs(shift.y) > 1.5f * size.y) continue;
        placed.push_back({group, shift, {b.min + shift, b.max + shift}});
    }
    // Two signs on top of each other: the one that moved less keeps its place, the other goes.
    auto moved = [](const Placed& p) { return std::abs(p.shift.x) + std::abs(p.shift.y); };
    std::stable_sort(placed.begin(), placed.end(),
                     [&](const Placed& a, const Placed& b) { return moved(a) < moved(b); });
    std::map<int, glm::vec2> shifts;  // group -> pixels to move; absent: dropped
    std::vector<ScreenRect> kept;
    for (const Placed& p : placed) {
        if (std::any_of(kept.begin(), kept.end(), [&](const ScreenRect& k) { return k.Overlaps(p.bounds); }))
            continue;
        kept.push_back(p.bounds);
        shifts[p.group] = p.shift;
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
