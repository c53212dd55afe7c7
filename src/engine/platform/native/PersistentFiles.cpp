#include "engine/PersistentFiles.h"

namespace engine {

// The saved game's file is written in place: SQLite's commit has already made it durable.
void FlushPersistentFiles() {}

}  // namespace engine
