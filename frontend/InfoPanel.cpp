/*
 * Measures the panel's text first, then draws it at the measured column positions. BelowTopBar
 * works out a height that suits DrawInfoPanel's `top`; the two share no state.
 */
#include "InfoPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace frontend {

float BelowTopBar(const std::vector<UiElement>& elements, glm::ivec2 screenSize) {
    const float limit = 0.2f * float(screenSize.y);
    float below = 0.0f;
    // On a screen 1000 pixels high the limit is 200: an element from 10 to 90 raises the result to
    // 90, one from 150 to 250 is ignored. With no match the result stays 0.
    for (const UiElement& e : elements)
        if (e.max.y <= limit && e.min.y >= 0.0f) below = std::max(below, e.max.y);
    return below;
}

void DrawInfoPanel(const InfoPanel& panel, glm::ivec2 screenSize, float top, const Fonts& fonts) {
    if (panel.Empty()) return;
    constexpr float MARGIN = 8.0f, PAD = 8.0f, GAP = 14.0f;
    float size = 15.0f;
    ImFont* font = fonts.For(size);
    auto width = [&](const std::string& s) { return font->CalcTextSizeA(size, FLT_MAX, 0.0f, s.c_str()).x; };

    // Fills `columns` with the widest cell of each column; rows may differ in length. It captures
    // `size` and `font` by reference, so a second call after changing them measures anew.
    auto layout = [&](std::vector<float>& columns) {
        columns.clear();
        for (const auto& row : panel.rows) {
            if (columns.size() < row.size()) columns.resize(row.size(), 0.0f);
            for (size_t i = 0; i < row.size(); ++i) columns[i] = std::max(columns[i], width(row[i]));
        }
        float total = 0.0f;
        for (float c : columns) total += c;
        if (!columns.empty()) total += GAP * float(columns.size() - 1);
        return std::max({total, width(panel.title), width(panel.footer)});
    };
    std::vector<float> columns;
    float inner = layout(columns);
    const float room = float(screenSize.x) - 2.0f * (MARGIN + PAD);
    if (inner > room && room > 0.0f) {
        // Shrinks in proportion: 300 pixels of room for a width of 400 turns 15 into 11.25. The
        // floor of 8 takes precedence over fitting.
        size = std::max(8.0f, size * room / inner);
        font = fonts.For(size);
        // The smaller size may pick another font, so the column widths have to be measured again
        // rather than scaled.
        inner = layout(columns);
    }
    const float line = size * 1.25f;
    const int lines = int(!panel.title.empty()) + int(panel.rows.size()) + int(!panel.footer.empty());

    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 a(MARGIN, top + MARGIN), b(a.x + inner + 2.0f * PAD, a.y + line * float(lines) + 2.0f * PAD);
    dl->AddRectFilled(a, b, IM_COL32(20, 24, 32, 200), 6.0f);
    const ImU32 bright = IM_COL32(245, 245, 245, 255), dim = IM_COL32(170, 180, 195, 255);
    float y = a.y + PAD;
    if (!panel.title.empty()) {
        dl->AddText(font, size, ImVec2(a.x + PAD, y), bright, panel.title.c_str());
        y += line;
    }
    for (size_t r = 0; r < panel.rows.size(); ++r) {
        float x = a.x + PAD;
        for (size_t i = 0; i < panel.rows[r].size(); ++i) {
            dl->AddText(font, size, ImVec2(x, y), r == 0 ? dim : bright, panel.rows[r][i].c_str());
            x += columns[i] + GAP;
        }
        y += line;
    }
    if (!panel.footer.empty()) dl->AddText(font, size, ImVec2(a.x + PAD, y), dim, panel.footer.c_str());
}

}  // namespace frontend
