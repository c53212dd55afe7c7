/*
 * Takes a folder's lock in the constructor and gives it back in the destructor. Three outcomes are
 * possible: locked, with _fd open; refused, with _refused set and _fd at -1; or unlocked after a
 * warning, with _refused empty and _fd negative.
 */
#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace app {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / FILE_NAME;
    // O_CLOEXEC keeps a program started by this run from inheriting the descriptor and holding the
    // lock after the run has ended.
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        engine::log::Warning("Saved game {}: cannot make the lock file {} ({}); this run does not lock it",
                             folder.string(), file.string(), std::strerror(errno));
        return;
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because the pread below may change errno.
        const int error = errno;
        char pid[32] = {};
        // The holder may not have written its pid yet; the message then leaves the process out.
        const ssize_t n = ::pread(_fd, pid, sizeof pid - 1, 0);
        std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        _refused = error == EWOULDBLOCK
                       ? "the saved game in '" + folder.string() + "' is in use by another run of the game" +
                             (holder.empty() ? std::string() : " (process " + holder + ")") +
                             "; one run at a time may use a data folder"
                       : "cannot lock the saved game in '" + folder.string() + "': " + std::strerror(error);
        ::close(_fd);
        _fd = -1;
        return;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so that a shorter pid leaves no digits of a longer one behind.
    if (::ftruncate(_fd, 0) == 0 && ::pwrite(_fd, pid.data(), pid.size(), 0) < 0) {
        // The pid is only a hint for the message of a refused run.
    }
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // drops the lock
}

}  // namespace app
