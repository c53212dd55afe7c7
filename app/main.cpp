#include <cstdio>
#include <string>
#include <vector>

#include "AppStart.h"
#include "CommandLine.h"
#include "HeadlessRunner.h"

#ifdef KG_HAVE_FRONTEND
#include "RunWindow.h"
#endif

namespace {

int RunGameWindow(const AppOptions& options) {
#ifdef KG_HAVE_FRONTEND
    engine::Engine engine(MakeEngineOptions(options));
    const engine::SceneLoadOperation first = LoadFirstScene(engine, options);
    if (!first.Succeeded()) {
        std::fprintf(stderr, "kindergarten: the first scene did not load: %s\n",
                     first.Error() ? first.Error()->ToString().c_str() : "unknown error");
        engine.Quit();
        return 1;
    }
    frontend::WindowOptions w;
    w.width = options.width;
    w.height = options.height;
    w.screenshot = options.screenshot;
    w.quitAfter = options.windowSeconds;
    w.printFps = options.printFps;
    const int rc = frontend::RunWindow(engine, w);  // ends with Engine::Quit: the game saves
    if (rc != 0)
        std::fputs("kindergarten: the window could not run; `kindergarten --headless` plays without one.\n",
                   stderr);
    return rc;
#else
    std::puts("This build has no window (SDL2/OpenGL were not found): running headless on the start scene.");
    return RunHeadless(options);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const AppOptions& options = *parsed.options;
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    return options.headless ? RunHeadless(options) : RunGameWindow(options);
}
