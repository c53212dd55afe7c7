/*
 * Draws small named pictures from code on an ImGui draw list. DrawSprite checks the name, swaps a
 * glyph alias for its picture, settles colour and alpha, and passes on to a branch that layers
 * shapes from back to front. Except for the flat panel, which goes straight to ImGui, the shapes
 * go through Painter in unit-square coordinates. Frame turns those into window pixels, on the
 * element's rectangle or on its projected corners, so the picture functions need not know which.
 * Nothing is kept between calls.
 */
#include "Sprites.h"

#include <imgui.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Palette.h"

namespace frontend {
namespace {

namespace pal = palette;

// Keep this list in step with the branches of DrawSprite: a name missing here is refused before
// its branch is reached, and a name without a branch would report success with nothing drawn.
constexpr std::string_view SPRITES[] = {"coin",     "panel",      "cloud",      "tub",   "slide",
                                        "plate",    "bed",        "house",      "happy", "angry",
                                        "progress", "stick-ring", "stick-knob", "child"};

// The glyphs the screens name ("glyph:bath", ...): a picture and its colour when the tint is plain white.
struct Glyph {
    std::string_view name, sprite;
    std::uint32_t colour;
};
// The second name has to be one DrawSprite has a branch for. The colour given for the coin has no
// effect, since Coin uses the alpha alone.
constexpr Glyph GLYPHS[] = {{"glyph:bath", "tub", 0x3F8EFC},    {"glyph:slide", "slide", 0x2DBE7E},
                            {"glyph:plate", "plate", 0xFF9F43}, {"glyph:bed", "bed", 0x9B6BF2},
                            {"glyph:home", "house", 0xA8734A},  {"glyph:coin", "coin", 0xF5C542},
                            {"glyph:child", "child", 0xFF7FB0}};

const Glyph* FindGlyph(std::string_view name) {
    for (const Glyph& g : GLYPHS)
        if (g.name == name) return &g;
    return nullptr;
}

// Unit square (u right, v down, 0..1) to window pixels.
class Frame {
  public:
    // Keeps a reference, so the element must outlive the Frame and the Painter that holds it.
    explicit Frame(const UiElement& e) : _e(e) {}
    ImVec2 operator()(glm::vec2 uv) const {
        if (_e.corners) {
            // Corners: lower left, upper left, upper right, lower right (window pixels).
            const auto& c = *_e.corners;
            // Blends along the bottom and top edges by u, then between them by v. So (0, 0) lands
            // on c[1], (1, 1) on c[3], and (0.5, 0.5) on the average of the four corners.
            const glm::vec2 bottom = glm::mix(c[0], c[3], uv.x), top = glm::mix(c[1], c[2], uv.x);
            const glm::vec2 p = glm::mix(top, bottom, uv.y);
            return {p.x, p.y};
        }
        const glm::vec2 p = glm::mix(_e.min, _e.max, uv);
        return {p.x, p.y};
    }
    // Pixels per unit of the square (its smaller side), for line widths.
    float Scale() const {
        // A 200 by 100 element gives 100, so a width of 0.06 draws 6 pixels thick. The floor of 1
        // keeps widths above zero on a collapsed element.
        const glm::vec2 size = _e.max - _e.min;
        return std::max(1.0f, std::min(size.x, size.y));
    }

  private:
    const UiElement& _e;
};

ImU32 Rgba(std::uint32_t hex, float alpha) {
    const glm::vec3 c = pal::Srgb(hex);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, std::clamp(alpha, 0.0f, 1.0f)));
}
ImU32 Rgba(glm::vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f),
                                                 std::clamp(c.z, 0.0f, 1.0f), std::clamp(c.w, 0.0f, 1.0f)));
}

// Holds the draw list without owning it. Shapes appear in call order, later ones on top, so each
// picture function has to call from back to front.
class Painter {
  public:
    Painter(ImDrawList* dl, const UiElement& e) : _dl(dl), _f(e) {}

    // An ellipse (a circle in the square) of radius r at c, optionally from turn a0 to a1 as a pie.
    std::vector<ImVec2> Ellipse(glm::vec2 c, glm::vec2 r, int n = 28) const {
        std::vector<ImVec2> pts;
        // The last point stops short of the first, because both the fill and the closed polyline
        // join the ends themselves. With v pointing down, growing angles run clockwise on screen,
        // the order ImGui expects for anti-aliased fills.
        for (int i = 0; i < n; ++i) {
            const float a = glm::two_pi<float>() * float(i) / float(n);
            pts.push_back(_f(c + glm::vec2(std::cos(a), std::sin(a)) * r));
        }
        return pts;
    }
    void Disc(glm::vec2 c, float r, ImU32 col) const { Oval(c, {r, r}, col); }
    void Oval(glm::vec2 c, glm::vec2 r, ImU32 col) const {
        const auto pts = Ellipse(c, r);
        _dl->AddConvexPolyFilled(pts.data(), int(pts.size()), col);
    }
    void Circle(glm::vec2 c, float r, ImU32 col, float width) const {
        const auto pts = Ellipse(c, {r, r});
        _dl->AddPolyline(pts.data(), int(pts.size()), col, ImDrawFlags_Closed, width * _f.Scale());
    }
    void Arc(glm::vec2 c, float r, float from, float to, ImU32 col, float width) const {
        // Turns clockwise on screen from the top.
        const int n = std::max(2, int(48.0f * (to - from)) + 1);
        std::vector<ImVec2> pts;
        for (int i = 0; i <= n; ++i) {
            const float t = from + (to - from) * float(i) / float(n);
            // Taking off a quarter turn puts t = 0 at the top: there the sine is -1, which is up
            // because v points down. t = 0.25 is then the right side and t = 0.5 the bottom.
            const float a = glm::two_pi<float>() * t - glm::half_pi<float>();
            pts.push_back(_f(c + glm::vec2(std::cos(a), std::sin(a)) * r));
        }
        _dl->AddPolyline(pts.data(), int(pts.size()), col, ImDrawFlags_None, width * _f.Scale());
    }
    // The points must form a convex outline, listed clockwise on screen; ImGui's convex fill does
    // not handle dents.
    void Poly(std::initializer_list<glm::vec2> uv, ImU32 col) const {
        std::vector<ImVec2> pts;
        for (glm::vec2 p : uv) pts.push_back(_f(p));
        _dl->AddConvexPolyFilled(pts.data(), int(pts.size()), col);
    }
    void Outline(std::initializer_list<glm::vec2> uv, ImU32 col, float width) const {
        std::vector<ImVec2> pts;
        for (glm::vec2 p : uv) pts.push_back(_f(p));
        _dl->AddPolyline(pts.data(), int(pts.size()), col, ImDrawFlags_Closed, width * _f.Scale());
    }
    void Line(glm::vec2 a, glm::vec2 b, ImU32 col, float width) const {
        _dl->AddLine(_f(a), _f(b), col, width * _f.Scale());
    }
    // A rectangle with rounded corners (radius in the square's units), as one convex polygon.
    void RoundRect(glm::vec2 lo, glm::vec2 hi, float r, ImU32 col, float outline = 0.0f) const {
        std::vector<ImVec2> pts;
        // Corner centres go clockwise from the top right. The order must match the angles below,
        // where each k covers the next quarter turn.
        const glm::vec2 centres[4] = {
            {hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 4; ++i) {
                // For k = 0 the angle runs from -90 to 0 degrees, from the top edge round to the
                // right edge. The straight sides come from joining one corner's last point to the
                // next corner's first.
                const float a = glm::half_pi<float>() * (float(k) + float(i) / 4.0f) - glm::half_pi<float>();
                pts.push_back(_f(centres[k] + glm::vec2(std::cos(a), std::sin(a)) * r));
            }
        if (outline > 0.0f)
            _dl->AddPolyline(pts.data(), int(pts.size()), col, ImDrawFlags_Closed, outline * _f.Scale());
        else
            _dl->AddConvexPolyFilled(pts.data(), int(pts.size()), col);
    }

  private:
    ImDrawList* _dl;
    Frame _f;
};

// Each smaller disc covers the middle of the one before, so the visible rings are the differences
// in radius: 0.47 over 0.43 leaves a dark edge of 0.04.
void Coin(const Painter& p, float a) {
    const glm::vec2 c{0.5f, 0.5f};
    p.Disc(c + glm::vec2(0.0f, 0.04f), 0.47f, Rgba(pal::OUTLINE, 0.35f * a));
    p.Disc(c, 0.47f, Rgba(pal::OUTLINE, a));
    p.Disc(c, 0.43f, Rgba(pal::COIN_RIM, a));
    p.Disc(c, 0.33f, Rgba(pal::COIN, a));
    p.Circle(c, 0.25f, Rgba(pal::COIN_RIM, a), 0.05f);
    p.Oval(c + glm::vec2(-0.14f, -0.16f), {0.1f, 0.06f}, Rgba(pal::COIN_SHINE, 0.9f * a));
}

void Cloud(const Painter& p, float a) {
    // Each entry is a centre in x and y with the radius in z.
    const std::array<glm::vec3, 6> puffs{{{0.3f, 0.55f, 0.22f},
                                          {0.5f, 0.42f, 0.28f},
                                          {0.72f, 0.55f, 0.22f},
                                          {0.42f, 0.66f, 0.2f},
                                          {0.6f, 0.66f, 0.2f},
                                          {0.5f, 0.55f, 0.26f}}};
    // All the outlines go down before any white, or they would cut across neighbouring puffs.
    // Moved down 0.03 and grown by 0.035, an outline shows 0.005 above its puff and 0.065 below.
    for (const auto& q : puffs) p.Disc({q.x, q.y + 0.03f}, q.z + 0.035f, Rgba(pal::OUTLINE, 0.45f * a));
    p.Disc({0.3f, 0.93f}, 0.06f, Rgba(pal::OUTLINE, 0.45f * a));
    for (const auto& q : puffs) p.Disc({q.x, q.y}, q.z, Rgba(pal::CLOUD, a));
    p.Disc({0.3f, 0.9f}, 0.045f, Rgba(pal::CLOUD, a));
}

void Tub(const Painter& p, ImU32 main, float a) {
    const ImU32 ink = Rgba(pal::OUTLINE, a), white = Rgba(0xFFFFFF, a);
    for (const glm::vec3& b :
         {glm::vec3(0.3f, 0.3f, 0.1f), glm::vec3(0.5f, 0.22f, 0.13f), glm::vec3(0.7f, 0.32f, 0.09f)}) {
        p.Disc({b.x, b.y}, b.z, white);
        p.Circle({b.x, b.y}, b.z, ink, 0.03f);
    }
    p.Poly({{0.1f, 0.48f}, {0.9f, 0.48f}, {0.82f, 0.78f}, {0.18f, 0.78f}}, main);
    p.Outline({{0.1f, 0.48f}, {0.9f, 0.48f}, {0.82f, 0.78f}, {0.18f, 0.78f}}, ink, 0.035f);
    // The rim reaches 0.04 past the body on both sides and covers the outline's top edge.
    p.Line({0.06f, 0.48f}, {0.94f, 0.48f}, ink, 0.06f);
    p.Line({0.26f, 0.78f}, {0.22f, 0.9f}, ink, 0.06f);
    p.Line({0.74f, 0.78f}, {0.78f, 0.9f}, ink, 0.06f);
}

void Slide(const Painter& p, ImU32 main, float a) {
    const ImU32 ink = Rgba(pal::OUTLINE, a);
    p.Line({0.2f, 0.9f}, {0.2f, 0.15f}, ink, 0.06f);
    p.Line({0.38f, 0.9f}, {0.38f, 0.15f}, ink, 0.06f);
    for (float y : {0.3f, 0.48f, 0.66f, 0.84f}) p.Line({0.2f, y}, {0.38f, y}, ink, 0.045f);
    // Drawn after the ladder so that the chute covers the top of the right-hand rail. The five
    // points stay convex, as Poly requires.
    p.Poly({{0.36f, 0.14f}, {0.46f, 0.14f}, {0.94f, 0.8f}, {0.94f, 0.92f}, {0.84f, 0.92f}}, main);
    p.Outline({{0.36f, 0.14f}, {0.46f, 0.14f}, {0.94f, 0.8f}, {0.94f, 0.92f}, {0.84f, 0.92f}}, ink, 0.035f);
}

void Plate(const Painter& p, ImU32 main, float a) {
    const ImU32 ink = Rgba(pal::OUTLINE, a), white = Rgba(0xFFFFFF, a);
    p.Oval({0.5f, 0.62f}, {0.4f, 0.24f}, white);
    // The tinted oval is smaller than the white one, which leaves a white rim 0.12 wide at the
    // sides and 0.09 at the top and bottom.
    p.Oval({0.5f, 0.62f}, {0.28f, 0.15f}, main);
    // A bun on the plate and a spoon beside it.
    p.Oval({0.5f, 0.5f}, {0.2f, 0.13f}, Rgba(pal::FOOD_BUN, a));
    p.Line({0.34f, 0.5f}, {0.66f, 0.5f}, Rgba(pal::FOOD_PATTY, a), 0.05f);
    p.Line({0.1f, 0.15f}, {0.22f, 0.42f}, ink, 0.05f);
    p.Oval({0.09f, 0.13f}, {0.06f, 0.08f}, ink);
}

void Bed(const Painter& p, ImU32 main, float a) {
    const ImU32 ink = Rgba(pal::OUTLINE, a), white = Rgba(0xFFFFFF, a);
    p.RoundRect({0.08f, 0.2f}, {0.2f, 0.88f}, 0.04f, ink);
    p.RoundRect({0.2f, 0.5f}, {0.92f, 0.72f}, 0.05f, main);
    p.RoundRect({0.22f, 0.38f}, {0.42f, 0.52f}, 0.05f, white);
    // The outline waits until the pillow is drawn: the pillow reaches 0.02 into the mattress and
    // would otherwise hide part of its top edge.
    p.RoundRect({0.2f, 0.5f}, {0.92f, 0.72f}, 0.05f, ink, 0.03f);
    p.Line({0.88f, 0.72f}, {0.88f, 0.88f}, ink, 0.06f);
    // These three strokes form a letter Z above the bed.
    p.Line({0.72f, 0.18f}, {0.84f, 0.18f}, ink, 0.04f);
    p.Line({0.84f, 0.18f}, {0.72f, 0.32f}, ink, 0.04f);
    p.Line({0.72f, 0.32f}, {0.84f, 0.32f}, ink, 0.04f);
}

void House(const Painter& p, ImU32 main, float a) {
    const ImU32 ink = Rgba(pal::OUTLINE, a), white = Rgba(0xFFFFFF, a);
    p.Poly({{0.5f, 0.1f}, {0.92f, 0.48f}, {0.08f, 0.48f}}, ink);
    // The walls start at 0.46, above the roof's lower edge at 0.48, so the overlap leaves no gap
    // between them.
    p.Poly({{0.2f, 0.46f}, {0.8f, 0.46f}, {0.8f, 0.9f}, {0.2f, 0.9f}}, main);
    p.Outline({{0.2f, 0.46f}, {0.8f, 0.46f}, {0.8f, 0.9f}, {0.2f, 0.9f}}, ink, 0.035f);
    // Coming after the outline, the door also covers the bottom stroke between 0.42 and 0.58.
    p.Poly({{0.42f, 0.62f}, {0.58f, 0.62f}, {0.58f, 0.9f}, {0.42f, 0.9f}}, white);
}

void Face(const Painter& p, ImU32 main, float a, bool angry) {
    const ImU32 ink = Rgba(pal::OUTLINE, a);
    const glm::vec2 c{0.5f, 0.54f};
    p.Disc(c, 0.4f, main);
    p.Circle(c, 0.4f, ink, 0.04f);
    p.Disc({0.36f, 0.48f}, 0.055f, ink);
    p.Disc({0.64f, 0.48f}, 0.055f, ink);
    if (angry) {
        // The brows drop from 0.32 at the outer ends to 0.4 at the inner ones, which makes the
        // frown.
        p.Line({0.24f, 0.32f}, {0.44f, 0.4f}, ink, 0.07f);
        p.Line({0.76f, 0.32f}, {0.56f, 0.4f}, ink, 0.07f);
        // An arc around turn 0 is the top of its circle, so the mouth bends down at the ends. The
        // happy mouth is centred on turn 0.5, the bottom, and bends up.
        p.Arc({0.5f, 0.86f}, 0.2f, -0.14f, 0.14f, ink, 0.06f);
    } else {
        p.Arc({0.5f, 0.52f}, 0.22f, 0.36f, 0.64f, ink, 0.06f);
    }
}

void Child(const Painter& p, ImU32 main, float a) {
    const ImU32 ink = Rgba(pal::OUTLINE, a);
    p.Poly({{0.28f, 0.95f}, {0.3f, 0.62f}, {0.7f, 0.62f}, {0.72f, 0.95f}}, main);
    p.Outline({{0.28f, 0.95f}, {0.3f, 0.62f}, {0.7f, 0.62f}, {0.72f, 0.95f}}, ink, 0.035f);
    // The head reaches down to 0.63 and is drawn over the body, whose top is at 0.62. The tint
    // colours only the body; skin and hair come from the palette.
    p.Disc({0.5f, 0.38f}, 0.25f, Rgba(pal::SKIN[0], a));
    p.Circle({0.5f, 0.38f}, 0.25f, ink, 0.035f);
    p.Oval({0.5f, 0.2f}, {0.24f, 0.1f}, Rgba(pal::HAIR[1], a));
    p.Disc({0.41f, 0.4f}, 0.035f, ink);
    p.Disc({0.59f, 0.4f}, 0.035f, ink);
}

void Progress(const Painter& p, float fill, float a) {
    const glm::vec2 c{0.5f, 0.5f};
    p.Disc(c, 0.48f, Rgba(pal::OUTLINE, 0.55f * a));
    p.Disc(c, 0.3f, Rgba(0xFFFFFF, 0.9f * a));
    // The track is centred on 0.39 and 0.16 wide, so it spans 0.31 to 0.47, between the white
    // middle and the edge of the dark disc. The fill arc uses the same radius and width to cover
    // it exactly.
    p.Circle(c, 0.39f, Rgba(0xFFFFFF, 0.25f * a), 0.16f);
    // A fill of 0.25 runs from the top to the right-hand side. Values above 1 stop at a full turn,
    // and zero or less draws no arc.
    if (fill > 0.0f) p.Arc(c, 0.39f, 0.0f, std::min(fill, 1.0f), Rgba(pal::PROGRESS, a), 0.16f);
}

}  // namespace

bool IsKnownSprite(std::string_view name) {
    return FindGlyph(name) || std::find(std::begin(SPRITES), std::end(SPRITES), name) != std::end(SPRITES);
}

bool DrawSprite(ImDrawList* dl, const UiElement& e) {
    if (!IsKnownSprite(e.sprite)) return false;
    const Painter p(dl, e);
    const float a = std::clamp(e.color.w, 0.0f, 1.0f);
    // A fully transparent sprite still counts as drawn, because false is kept for unknown names.
    if (a <= 0.0f) return true;
    ImU32 main = Rgba(e.color);
    std::string_view s = e.sprite;
    if (const Glyph* g = FindGlyph(s)) {
        s = g->sprite;
        // Alpha plays no part in the white test: glyph:bath tinted (1, 1, 1, 0.5) gets its table
        // colour at half alpha, while a grey of 0.9 stays grey. A plain name such as tub keeps a
        // white tint.
        if (glm::all(glm::greaterThan(glm::vec3(e.color), glm::vec3(0.98f)))) main = Rgba(g->colour, a);
    }
    if (s == "coin")
        Coin(p, a);
    else if (s == "panel" && !e.corners) {
        // Round corners of one radius in pixels, whatever the panel's shape.
        const float r = 0.22f * std::min(e.max.x - e.min.x, e.max.y - e.min.y);
        const float drop = std::max(2.0f, 0.06f * (e.max.y - e.min.y));
        dl->AddRectFilled(ImVec2(e.min.x, e.min.y + drop), ImVec2(e.max.x, e.max.y + drop),
                          Rgba(glm::vec4(0.0f, 0.0f, 0.0f, 0.22f * a)), r);
        dl->AddRectFilled(ImVec2(e.min.x, e.min.y), ImVec2(e.max.x, e.max.y), main, r);
    } else if (s == "panel") {
        // On projected corners the panel has to follow the quad, so the radius is a share of the
        // square and stretches with it.
        p.RoundRect({0.0f, 0.06f}, {1.0f, 1.04f}, 0.18f, Rgba(glm::vec4(0.0f, 0.0f, 0.0f, 0.25f * a)));
        p.RoundRect({0.0f, 0.0f}, {1.0f, 1.0f}, 0.18f, main);
    } else if (s == "cloud")
        Cloud(p, a);
    else if (s == "tub")
        Tub(p, main, a);
    else if (s == "slide")
        Slide(p, main, a);
    else if (s == "plate")
        Plate(p, main, a);
    else if (s == "bed")
        Bed(p, main, a);
    else if (s == "house")
        House(p, main, a);
    else if (s == "happy")
        Face(p, main, a, false);
    else if (s == "angry")
        Face(p, main, a, true);
    else if (s == "progress")
        Progress(p, e.fill, a);
    else if (s == "child")
        Child(p, main, a);
    else if (s == "stick-ring") {
        p.Disc({0.5f, 0.5f}, 0.48f, Rgba(pal::STICK_FILL, 0.6f * a));
        // The outlines of the ring and the knob have fixed alphas, so the stick stays visible
        // under a faint tint; only an alpha of zero, handled above, hides it.
        p.Circle({0.5f, 0.5f}, 0.47f, Rgba(pal::OUTLINE, 0.85f), 0.035f);
        p.Circle({0.5f, 0.5f}, 0.3f, Rgba(pal::OUTLINE, 0.3f), 0.02f);
    } else if (s == "stick-knob") {
        p.Disc({0.5f, 0.54f}, 0.47f, Rgba(pal::OUTLINE, 0.35f));
        p.Disc({0.5f, 0.5f}, 0.46f, Rgba(pal::OUTLINE, 0.9f));
        p.Disc({0.5f, 0.5f}, 0.4f, Rgba(pal::STICK_FILL, std::max(a, 0.85f)));
    }
    return true;
}

}  // namespace frontend
