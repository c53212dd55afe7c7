/*
 * Loads one font file at several pixel sizes and picks among them by requested height. If no size
 * can be added, a single built-in font takes their place, so the list is never empty after
 * loading.
 */
#include "Fonts.h"

#include <imgui.h>

#include <algorithm>
#include <system_error>

#include "engine/Log.h"

namespace frontend {

void Fonts::Load(const std::filesystem::path& ttf) {
    ImGuiIO& io = ImGui::GetIO();
    _fonts.clear();
    std::error_code ec;
    if (std::filesystem::is_regular_file(ttf, ec)) {
        // The first font added is ImGui's default font for its own widgets.
        for (float size : {DEFAULT_SIZE, 14.0f, 28.0f, 40.0f, 64.0f}) {
            ImFontConfig config;
            config.OversampleH = 2;
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(ttf.string().c_str(), size, &config))
                _fonts.push_back({size, f});
        }
    }
    _trueType = !_fonts.empty();
    if (!_trueType) {
        engine::log::Warning("front-end: font {} not readable, using the built-in font", ttf.string());
        _fonts.push_back({13.0f, io.Fonts->AddFontDefault()});
    }
    // The load order is 20, 14, 28, 40, 64, but For() takes the first entry that is large enough
    // and so needs ascending sizes.
    std::sort(_fonts.begin(), _fonts.end(), [](const Entry& a, const Entry& b) { return a.size < b.size; });
}

ImFont* Fonts::For(float pixelHeight) const {
    if (_fonts.empty()) return ImGui::GetFont();
    for (const Entry& e : _fonts)
        if (e.size >= pixelHeight) return e.font;
    // Above the largest size the biggest font is scaled up, e.g. 64 for 100.
    return _fonts.back().font;
}

}  // namespace frontend
