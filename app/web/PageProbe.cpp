// What the page can ask of the running game, for a person looking at the page's log or a check driving
// it: the level's balance and bought slots, as the screen shows them (the autopilot's own view).
#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "autopilot/AutopilotView.h"
#include "engine/Engine.h"

// "balance N slots M" while a level runs, else "no level"; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kg_probe() {
    static std::string text;
    const engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || engine->HasQuit()) return "no level";
    const Autopilot::LevelView view = Autopilot::Observe(*engine);
    if (!view.inLevel) return "no level";
    int slots = 0;
    for (const Autopilot::RoomView& room : view.rooms) slots += room.workingSlots;
    text = fmt::format("balance {} slots {}", view.player.balance, slots);
    return text.c_str();
}
