/*
 * Turns one frame's labels and UI elements into ImGui draw-list commands. Nothing is kept between
 * calls, so it has to run every frame, between ImGui::NewFrame and ImGui::Render. Within a draw
 * list, later commands cover earlier ones, so the order of calls and of elements is the stacking
 * order. Both element lists go through DrawElements, and labels, plain text and button captions
 * all end in ShadowedText.
 */
#include "Overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Camera.h"
#include "Sprites.h"

namespace frontend {
namespace {

ImU32 Colour(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.x, 0.0f, 1.0f), std::clamp(c.y, 0.0f, 1.0f),
                                                 std::clamp(c.z, 0.0f, 1.0f), std::clamp(c.w, 0.0f, 1.0f)));
}

glm::vec4 Shade(const glm::vec4& c, float factor) {
    return {glm::vec3(c) * factor, c.w};
}

// Text with a soft shadow, so it reads on any background.
void ShadowedText(ImDrawList* dl, ImFont* font, float size, ImVec2 pos, const glm::vec4& colour,
                  const char* text, float wrap = 0.0f) {
    // Perceived brightness picks the shadow: white text gives 1.0 and gets a dark one, 0.3 grey a
    // light one. Shadow alpha scales with the text's, so both fade together.
    const float luminance = 0.3f * colour.x + 0.59f * colour.y + 0.11f * colour.z;
    const glm::vec4 shadow =
        luminance > 0.5f ? glm::vec4(0, 0, 0, 0.55f * colour.w) : glm::vec4(1, 1, 1, 0.35f * colour.w);
    const float d = std::max(1.0f, size / 18.0f);
    dl->AddText(font, size, ImVec2(pos.x + d, pos.y + d), Colour(shadow), text, nullptr, wrap);
    dl->AddText(font, size, pos, Colour(colour), text, nullptr, wrap);
}

void DrawLabels(const FrameDrawList& list, glm::ivec2 screenSize, const Fonts& fonts) {
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    // Pixels per world unit at depth 1: 1080 rows and a 60 degree field of view give 540 /
    // tan(30), about 935, so a label 0.5 high at depth 10 is near 47 pixels. The clamp keeps the
    // tangent finite and above zero.
    const float focal = 0.5f * float(screenSize.y) /
                        std::tan(glm::radians(std::clamp(list.camera.verticalFov, 1.0f, 170.0f)) * 0.5f);
    for (const WorldLabel& label : list.labels) {
        if (label.text.empty() || label.color.w <= 0.0f) continue;
        const ScreenPoint p = WorldToScreen(list.camera, screenSize, label.position);
        if (!p.visible) continue;
        float size = label.worldHeight > 0.0f ? label.worldHeight * focal / p.depth : label.pixelHeight;
        if (size < 4.0f) continue;
        size = std::min(size, 200.0f);
        ImFont* font = fonts.For(size);
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, label.text.c_str());
        ShadowedText(dl, font, size, ImVec2(p.pixel.x - 0.5f * extent.x, p.pixel.y - 0.5f * extent.y),
                     label.color, label.text.c_str());
    }
}

void DrawText(ImDrawList* dl, const UiElement& e, const Fonts& fonts, const glm::vec4& colour) {
    if (e.text.empty()) return;
    const float size = e.fontSize > 0.0f ? e.fontSize : Fonts::DEFAULT_SIZE;
    ImFont* font = fonts.For(size);
    const float width = e.max.x - e.min.x;
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, e.text.c_str());
    float wrap = 0.0f;
    // Wraps only text wider than its box, and only if the box is wider than the font size;
    // otherwise one line overflows. The extent is measured again because wrapping changes the
    // width and height that the alignment below uses.
    if (extent.x > width && width > size) {
        wrap = width;
        extent = font->CalcTextSizeA(size, FLT_MAX, wrap, e.text.c_str());
    }
    float x = e.min.x;
    if (e.align == TextAlign::Center) x = 0.5f * (e.min.x + e.max.x - extent.x);
    if (e.align == TextAlign::Right) x = e.max.x - extent.x;
    const float y = 0.5f * (e.min.y + e.max.y - extent.y);
    ShadowedText(dl, font, size, ImVec2(x, y), colour, e.text.c_str(), wrap);
}

void DrawElements(ImDrawList* dl, const std::vector<UiElement>& elements, const Fonts& fonts,
                  std::optional<std::uint64_t> held) {
    for (const UiElement& e : elements) {
        const ImVec2 a(e.min.x, e.min.y), b(e.max.x, e.max.y);
        switch (e.kind) {
            case UiKind::Rect:
            case UiKind::Image:
                if (e.color.w <= 0.0f) break;
                // When DrawSprite returns false, the plain quad or rectangle below is drawn
                // instead.
                if (!e.sprite.empty() && DrawSprite(dl, e)) break;
                if (e.corners) {
                    const auto& c = *e.corners;
                    dl->AddQuadFilled(ImVec2(c[0].x, c[0].y), ImVec2(c[1].x, c[1].y), ImVec2(c[2].x, c[2].y),
                                      ImVec2(c[3].x, c[3].y), Colour(e.color));
                } else {
                    dl->AddRectFilled(a, b, Colour(e.color), e.rounding);
                }
                break;
            case UiKind::Text:
                DrawText(dl, e, fonts, e.textColor);
                break;
            case UiKind::Button: {
                glm::vec4 fill = e.color, text = e.textColor;
                if (!e.interactable) {
                    // Moves the fill 60% towards grey: a channel of 1.0 becomes 0.4 + 0.36 = 0.76.
                    // This test comes first, so a disabled button never shows as held.
                    fill = {glm::mix(glm::vec3(fill), glm::vec3(0.6f), 0.6f), fill.w * 0.8f};
                    text.w *= 0.5f;
                } else if (held && *held == e.id) {
                    fill = Shade(fill, 0.8f);
                }
                if (fill.w > 0.0f) dl->AddRectFilled(a, b, Colour(fill), e.rounding);
                DrawText(dl, e, fonts, text);
                break;
            }
        }
    }
}

}  // namespace

void DrawOverlay(const FrameDrawList& list, glm::ivec2 screenSize, const Fonts& fonts, const ScreenUi& ui) {
    DrawLabels(list, screenSize, fonts);
    // Shares the background list with the labels and is queued after them, so it covers them. With
    // no held id, its buttons never darken.
    DrawElements(ImGui::GetBackgroundDrawList(), list.worldUi, fonts, std::nullopt);
    DrawElements(ImGui::GetForegroundDrawList(), list.ui, fonts, ui.HeldButton());
}

}  // namespace frontend
