// Files the game writes to keep (the saved game) reach lasting storage: on the desktop the file system
// is that storage; in the browser the files live in memory and are copied into the page's IndexedDB.
// Called after every commit of the saved game. Each platform's build brings one implementation
// (src/engine/platform/*/PersistentFiles.cpp).
#pragma once

namespace engine {

void FlushPersistentFiles();

}  // namespace engine
