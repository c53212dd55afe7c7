/*
 * Copies the finished back buffer into a top-down RGB Image and saves such an Image as a PNG.
 */
#include "GlApi.h"

#include "Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace frontend {

Image ReadBackBuffer(glm::ivec2 size) {
    Image image;
    if (size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    // RGBA is the one format every GL (OpenGL ES too) reads back; the alpha is dropped.
    const size_t rowIn = size_t(size.x) * 4, row = size_t(size.x) * 3;
    std::vector<std::uint8_t> raw(rowIn * size_t(size.y));
    glReadBuffer(GL_BACK);
    // Alignment 1 keeps the rows packed with no padding, which is the spacing rowIn assumes below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // OpenGL's rows run bottom-up; pictures run top-down.
    image.rgb.resize(row * size_t(size.y));
    for (int y = 0; y < size.y; ++y) {
        // Flips the rows: with size.y = 4, picture row 0 is read from raw row 3, and row 3 from
        // raw row 0.
        const std::uint8_t* in = raw.data() + size_t(size.y - 1 - y) * rowIn;
        std::uint8_t* out = image.rgb.data() + size_t(y) * row;
        for (int x = 0; x < size.x; ++x)
            for (int c = 0; c < 3; ++c) out[size_t(x) * 3 + size_t(c)] = in[size_t(x) * 4 + size_t(c)];
    }
    return image;
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    if (image.Empty()) {
        error = "screenshot " + file.string() + ": nothing was drawn";
        return false;
    }
    // Passing ec keeps create_directories from throwing; a folder that could not be made then
    // shows up as a failed write below.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The last argument is the byte distance between rows: three bytes a pixel, no padding.
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 3, image.rgb.data(),
                        image.width * 3)) {
        error = "screenshot " + file.string() + ": cannot write the PNG (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace frontend
