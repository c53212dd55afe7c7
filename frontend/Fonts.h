// The UI font at a few pixel sizes in ImGui's atlas. Text of any size is drawn with the smallest loaded
// size at least as large (scaled down), so large texts stay sharp and small ones stay readable.
#pragma once

#include <filesystem>
#include <vector>

struct ImFont;

namespace frontend {

// Where Debian's fonts-dejavu-core puts its sans-serif face.
inline const char* const DEFAULT_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Fonts {
  public:
    static constexpr float DEFAULT_SIZE = 20.0f;  // pixels

    // Adds `ttf` to the current ImGui context's font atlas at every size; a file that is missing or
    // unreadable leaves ImGui's built-in font with a warning. Call before the first ImGui frame.
    void Load(const std::filesystem::path& ttf);

    // The font to draw `pixelHeight` with (never null after Load).
    ImFont* For(float pixelHeight) const;
    bool HasTrueType() const { return _trueType; }

  private:
    struct Entry {
        float size;
        ImFont* font;
    };
    std::vector<Entry> _fonts;  // ascending size
    bool _trueType = false;
};

}  // namespace frontend
