// What the page can ask of the running game, for a person looking at the page's log or a check driving
// it: the level's balance and bought slots, as the screen shows them (the autopilot's own view), and
// what the sound has done: the sounds the game asked for, the voices the mixer started (sound effects,
// music) and the frames it rendered for the browser's audio output, of them those that carried sound.
#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "autopilot/AutopilotView.h"
#include "engine/Audio.h"
#include "engine/Engine.h"

// "balance N slots M sound: asked P sfx S music K frames F audible A" while a level runs, else "no level";
// the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kg_probe() {
    static std::string text;
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || engine->HasQuit()) return "no level";
    const Autopilot::LevelView view = Autopilot::Observe(*engine);
    if (!view.inLevel) return "no level";
    int slots = 0;
    for (const Autopilot::RoomView& room : view.rooms) slots += room.workingSlots;
    engine::Audio& audio = engine->System<engine::Audio>();
    const engine::AudioMixer& mixer = audio.Mixer();
    text = fmt::format(
        "balance {} slots {} sound: asked {} sfx {} music {} frames {} audible {}", view.player.balance,
        slots, audio.PlayedSounds().size(), mixer.VoicesStarted(engine::AudioBus::Sfx),
        mixer.VoicesStarted(engine::AudioBus::Music), mixer.FramesRendered(), mixer.AudibleFrames());
    return text.c_str();
}
