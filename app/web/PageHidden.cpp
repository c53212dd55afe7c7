// The page went to the background (another tab, the phone's home screen): a browser may close it from
// there without another word, so the game saves now as a level's end would (the rooms and the balance),
// and the page copies the store into IndexedDB (frontend/web/saves.js). Called by the page between frames.
#include <emscripten.h>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "frame/GameProcess.h"

extern "C" EMSCRIPTEN_KEEPALIVE void kg_page_hidden() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine || engine->HasQuit()) return;
    if (auto* process = engine->FindObjectOfType<Gameplay::GameProcess>())
        process->SaveNow();
    else
        engine->Prefs().Save();
}
