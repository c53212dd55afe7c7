/*
 * Checks paths and answers with a message, empty when nothing stands in the way. The calls take an
 * error_code, so a path that cannot be examined gives a message here rather than an exception.
 */
#include "RunPaths.h"

#include <unistd.h>

#include <system_error>

namespace fs = std::filesystem;

std::string CheckOutputFile(const std::string& flag, const fs::path& file) {
    const std::string head = flag + ": cannot write '" + file.string() + "': ";
    std::error_code ec;
    // A bare name such as "out.json" has no parent path, so the current folder is checked.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return head + "the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, ec)) return head + "'" + folder.string() + "' is not a folder";
    if (fs::is_directory(file, ec)) return head + "it is a folder";
    // Overwriting a file needs write permission on the file itself; making a new one needs write
    // and search permission on its folder.
    if (fs::exists(file, ec)) {
        if (::access(file.c_str(), W_OK) != 0) return head + "the file may not be written";
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return head + "the folder '" + folder.string() + "' may not be written to";
    }
    return {};
}

std::string CheckInputFolder(const std::string& flag, const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return flag + ": the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, ec)) return flag + ": '" + folder.string() + "' is not a folder";
    return {};
}

std::string MakeDataFolder(const std::string& flag, const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    if (fs::exists(folder, ec)) return flag + ": '" + folder.string() + "' is not a folder";
    std::error_code made;
    // create_directories also returns false when the folder is already there, for instance made by
    // another process meanwhile, so the second look decides. It uses its own error code, which
    // keeps the reason in made for the message.
    if (!fs::create_directories(folder, made) && !fs::is_directory(folder, ec))
        return flag + ": cannot make the folder '" + folder.string() + "': " + made.message();
    return {};
}
