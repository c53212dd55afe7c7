// The desktop's OpenGL: a 3.3 core context, functions through epoxy, GLSL 3.30 shaders.
#pragma once

#include <epoxy/gl.h>

#include <SDL.h>

#include <string>
#include <string_view>

namespace frontend::gl {

inline constexpr const char* CONTEXT_NAME = "OpenGL 3.3 core context";
// What ImGui's OpenGL back-end writes at the top of its shaders.
inline constexpr const char* IMGUI_GLSL_VERSION = "#version 330 core";
// What stands above every shader of ours in place of its own #version line.
inline constexpr std::string_view SHADER_PREAMBLE = "#version 330 core\n";

// Frames come when the program asks for them (vsync is the swap's business).
inline constexpr bool HOST_PACES_FRAMES = false;

// The context attributes, set before the window is made.
inline void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

// Empty when the current context can run the renderer, else why not.
inline std::string CheckContext() {
    if (epoxy_gl_version() >= 33) return {};
    return "OpenGL 3.3 needed, the context offers " + std::to_string(epoxy_gl_version() / 10) + "." +
           std::to_string(epoxy_gl_version() % 10);
}

// The driver's name, as the window's log shows it and the renderer tells software GL by.
inline std::string RendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace frontend::gl
