// Reading back what was drawn and saving it as a PNG.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend {

// RGB pixels, 3 bytes each, rows from the top of the picture down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    bool Empty() const { return width <= 0 || height <= 0; }
    glm::ivec3 At(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// The back buffer of the current GL context (call before the swap), `size` drawable pixels.
Image ReadBackBuffer(glm::ivec2 size);

// Writes `image` as a PNG; false with `error` naming the file when it cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string& error);

}  // namespace frontend
