#include "engine/Log.h"

int main() {
    engine::log::Info("kindergarten: engine not yet wired");
    return 0;
}
