#include "RunPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <system_error>

namespace fs = std::filesystem;

std::string CheckOutputFile(const std::string& flag, const fs::path& file) {
    const std::string head = flag + ": cannot write '" + file.string() + "': ";
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec)) return head + "the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, ec)) return head + "'" + folder.string() + "' is not a folder";
    if (fs::is_directory(file, ec)) return head + "it is a folder";
    // A real attempt, as the end of the run will make it: permissions are not the only thing in the way (a
    // folder of the kernel's, a read-only or full file system, a quota). A file that exists is opened for
    // writing and left as it is; one that does not is made and removed again.
    const bool existed = fs::exists(file, ec);
    const int fd =
        ::open(file.c_str(), existed ? O_WRONLY | O_CLOEXEC : O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES && !existed)
            return head + "the folder '" + folder.string() + "' may not be written to";
        if (error == EACCES) return head + "the file may not be written";
        return head + std::strerror(error);
    }
    ::close(fd);
    if (!existed) ::unlink(file.c_str());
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
