// The desktop window: SDL2 with an OpenGL 3.3 core context (or OpenGL ES 3.0, WindowConfig::openGlEs) and
// Dear ImGui on top. One Window exists at a time (SDL and ImGui keep global state); the GL objects of a
// Renderer belong to its context, so a Renderer must be destroyed before its Window.
//
// A frame: PollEvents, BeginFrame (a new ImGui frame), draw the 3D scene and build the ImGui lists,
// EndFrame (ImGui drawn into the back buffer), optionally ReadBackBuffer, Swap.
#pragma once

#include <SDL.h>
#include <glm/glm.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Fonts.h"
#include "Screenshot.h"

namespace frontend {

struct WindowConfig {
    int width = 540;  // window pixels: portrait, shaped like a phone
    int height = 960;
    std::string title = "Kindergarten";
    bool vsync = true;  // asked for; refused swap control is not an error
    bool resizable = true;
    bool hidden = false;  // no window on screen (tests render offscreen)
    // An OpenGL ES 3.0 context instead of desktop GL 3.3 core: what a browser's WebGL 2 offers, so the
    // shaders can be proven on it here.
    bool openGlEs = false;
    std::filesystem::path fontFile = DEFAULT_FONT_FILE;
};

class Window {
  public:
    // Null with `error` set when SDL, the GL 3.3 context or ImGui cannot be set up, or another Window
    // exists.
    static std::unique_ptr<Window> Create(const WindowConfig& config, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands every pending SDL event to ImGui, then to `handler`.
    void PollEvents(const std::function<void(const SDL_Event&)>& handler);
    void BeginFrame();
    void EndFrame();
    // Shows the frame. With the offscreen video driver it first waits until the GL driver has drawn the
    // frame: that driver swaps without waiting and claims vsync, so a loop that never waits lets the
    // software renderer queue frames without bound (gigabytes, stalls of many seconds).
    void Swap();

    glm::ivec2 Size() const;          // window pixels (what mouse events count in)
    glm::ivec2 DrawableSize() const;  // framebuffer pixels
    bool VsyncOn() const { return _vsync; }
    const Fonts& GetFonts() const { return _fonts; }
    SDL_Window* Handle() const { return _window; }

    // The picture drawn so far this frame (after EndFrame, before Swap).
    Image ReadBackBuffer() const;

  private:
    Window() = default;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _sdlReady = false;
    bool _imguiContext = false, _imguiSdl = false, _imguiGl = false;
    bool _vsync = false;
    bool _finishEachFrame = false;  // the offscreen driver: Swap() waits for the frame (glFinish)
    Fonts _fonts;
};

}  // namespace frontend
