/*
 * Opens the program's one SDL window with its GL context and ImGui, and takes them down again.
 * Create records each stage in the Window as soon as it succeeds, so on an early return the
 * destructor undoes just what was set up. A frame runs PollEvents, BeginFrame, the drawing,
 * EndFrame and Swap, with ReadBackBuffer before Swap.
 */
#include "GlApi.h"

#include "Window.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstring>

#include "engine/Log.h"

namespace frontend {
namespace {
bool g_windowExists = false;
}

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string& error) {
    if (g_windowExists) {
        error = "a window is already open";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    // Set only once a Window exists, since its destructor clears the flag. A failed Create
    // therefore frees the slot, while the refusal above leaves the open window's claim alone.
    g_windowExists = true;

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    w->_sdlReady = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    w->_finishEachFrame = driver && std::strcmp(driver, "offscreen") == 0;
    // Controllers are optional: without them the keyboard steers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::log::Warning("front-end: no game controller support ({})", SDL_GetError());

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    if (config.openGlEs) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    } else {
        gl::RequestContext();
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(config.width, 64), std::max(config.height, 64), flags);
    if (!w->_window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        error =
            std::string(config.openGlEs ? "OpenGL ES 3.0 context" : gl::CONTEXT_NAME) + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->_window, w->_context);
    // From here error doubles as the verdict: any text in it ends Create. A good ES version leaves
    // it as the caller passed it, so it must arrive empty.
    if (config.openGlEs) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // rfind from position 0 is a prefix test: "OpenGL ES 3.2" passes, "OpenGL ES 2.0" does
        // not.
        if (!version || std::string(version).rfind("OpenGL ES 3", 0) != 0)
            error = std::string("OpenGL ES 3.0 needed, the context offers ") + (version ? version : "none");
    } else {
        error = gl::CheckContext();
    }
    if (!error.empty()) return nullptr;
    // Some drivers (and virtual X servers) refuse swap control; the game then runs unsynchronised.
    w->_vsync = config.vsync && (gl::HOST_PACES_FRAMES || SDL_GL_SetSwapInterval(1) == 0);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    if (config.vsync && !w->_vsync) engine::log::Info("front-end: vsync not available ({})", SDL_GetError());

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    w->_imguiContext = true;
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    w->_fonts.Load(config.fontFile);
    if (!ImGui_ImplSDL2_InitForOpenGL(w->_window, w->_context)) {
        error = "ImGui SDL2 backend failed to start";
        return nullptr;
    }
    w->_imguiSdl = true;
    if (!ImGui_ImplOpenGL3_Init(config.openGlEs ? "#version 300 es" : gl::IMGUI_GLSL_VERSION)) {
        error = "ImGui OpenGL3 backend failed to start";
        return nullptr;
    }
    w->_imguiGl = true;
    engine::log::Info("front-end: {} ({}), vsync {}", gl::RendererName(),
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)), w->_vsync ? "on" : "off");
    return w;
}

// Runs in reverse order of creation: the ImGui backends need their ImGui context, and the OpenGL
// one also needs the GL context to delete its objects.
Window::~Window() {
    if (_imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (_imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (_imguiContext) ImGui::DestroyContext();
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlReady) SDL_Quit();
    g_windowExists = false;
}

void Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // ImGui sees each event before the handler does; an empty handler is allowed.
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (handler) handler(e);
    }
}

void Window::BeginFrame() {
    // The backends go first because ImGui::NewFrame relies on the display size and time they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::EndFrame() {
    ImGui::Render();
    // The viewport is in drawable pixels, which can outnumber the window's own units on a
    // high-density display.
    const glm::ivec2 size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Swap() {
    // Waits for the GL commands to finish; Create turns this on only for SDL's offscreen driver.
    if (_finishEachFrame) glFinish();
    SDL_GL_SwapWindow(_window);
}

glm::ivec2 Window::Size() const {
    glm::ivec2 s{0};
    SDL_GetWindowSize(_window, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 s{0};
    SDL_GL_GetDrawableSize(_window, &s.x, &s.y);
    return s;
}

Image Window::ReadBackBuffer() const {
    // The namespace is needed: the bare name would find this member instead of the free function.
    return frontend::ReadBackBuffer(DrawableSize());
}

}  // namespace frontend
