// Our shaders are written once, for GLSL 3.30 and GLSL ES 3.00 alike; their #version line is the
// platform's (GlApi.h), put here in place of the one in the source.
#pragma once

#include <string>
#include <string_view>

#include "GlApi.h"

namespace frontend {

inline std::string WithPlatformVersion(std::string_view source) {
    if (source.substr(0, 8) == "#version") {
        const size_t end = source.find('\n');
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    }
    return std::string(gl::SHADER_PREAMBLE) + std::string(source);
}

}  // namespace frontend
