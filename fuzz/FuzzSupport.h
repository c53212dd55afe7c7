// What the libFuzzer harnesses share: a scratch folder for the run and quiet logging.
//
// A harness hands its input to one of the game's readers. The reader may refuse the input (its documented
// errors are caught); anything else (a crash, an exception that escapes, undefined behaviour, a hang, a
// runaway allocation) is a finding.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

// A folder of this process, emptied at the first call and removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("kg-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(f);
        std::filesystem::create_directories(f);
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return f;
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Log lines cost more than most inputs; the readers' messages are checked by the tests, not here.
inline void Quiet() {
    engine::log::SetConsoleEnabled(false);
}

}  // namespace fuzz
