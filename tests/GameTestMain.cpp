// The main of every test binary of the game: the game's components are registered once, as the
// application registers them, before any test makes an engine.
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "frame/GameComponents.h"

int main(int argc, char** argv) {
    Gameplay::RegisterGameComponents(engine::ComponentRegistry::Instance());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
