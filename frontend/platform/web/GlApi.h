// The browser's OpenGL: WebGL 2 as an OpenGL ES 3.0 context (the toolchain's EGL takes no other
// attribute than the version), functions from the toolchain's GLES 3 library, GLSL ES 3.00 shaders.
#pragma once

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <SDL.h>

#include <string>
#include <string_view>

namespace frontend::gl {

inline constexpr const char* CONTEXT_NAME = "OpenGL ES 3.0 (WebGL 2) context";
inline constexpr const char* IMGUI_GLSL_VERSION = "#version 300 es";
// GLSL ES has no default float precision in fragment shaders.
inline constexpr std::string_view SHADER_PREAMBLE = "#version 300 es\nprecision highp float;\n";

// The browser calls each frame on its display's refresh: the swap interval is not ours to set.
inline constexpr bool HOST_PACES_FRAMES = true;

inline void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

// A WebGL 2 context, once made, runs every shader and call the renderer uses.
inline std::string CheckContext() {
    return {};
}

// The driver's name. WebGL says only "WebKit WebGL"; the browsers that offer the debug extension for it
// (Chromium, Safari, Firefox reports it as the renderer) name the rasteriser: a GPU's name, or
// "...SwiftShader..." when Chromium draws in software, which the renderer's anti-aliasing follows
// (multisampling on a GPU, phones' included; the edge filter in software, as with llvmpipe on the desktop).
inline std::string RendererName() {
    char name[256] = {};
    EM_ASM(
        {
            var ext = GLctx.getExtension("WEBGL_debug_renderer_info");
            var text =
                ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : GLctx.getParameter(GLctx.RENDERER);
            stringToUTF8(String(text || ""), $0, $1);
        },
        name, int(sizeof name));
    return name;
}

}  // namespace frontend::gl
