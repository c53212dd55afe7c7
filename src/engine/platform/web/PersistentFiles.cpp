#include "engine/PersistentFiles.h"

#include <emscripten.h>

namespace engine {

// The page mounts the saved game's folder on IndexedDB and defines Module.kgSyncSaves (frontend/web/
// saves.js), which copies the folder's changed files into it in one IndexedDB transaction. Under node
// the folder is the real disk and there is nothing to copy.
void FlushPersistentFiles() {
    EM_ASM({
        if (Module["kgSyncSaves"]) Module["kgSyncSaves"]();
    });
}

}  // namespace engine
