// One run at a time on a saved game: the run holds an advisory lock (flock) on a file beside the store,
// prefs.sqlite.lock, from before the store opens until the process ends. A second run on the same folder
// finds the lock taken and is refused before it reads or writes anything, so the first run's save is never
// overwritten. The kernel drops the lock with the process however it ends (SIGKILL too), so a killed run
// never leaves the folder locked; the file itself stays (it holds the pid of the last run that locked it).
#pragma once

#include <filesystem>
#include <string>

namespace app {

class DataFolderLock {
  public:
    static constexpr const char* FILE_NAME = "prefs.sqlite.lock";

    // Takes the lock of `folder` (which exists). When another process holds it, Refused() says so.
    // A lock file that cannot be made (a folder that may not be written) leaves the run unlocked: it cannot
    // save there either, and says so when it tries.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Empty when this run may use the folder; else why not, naming the folder.
    const std::string& Refused() const { return _refused; }

  private:
    int _fd = -1;
    std::string _refused;
};

}  // namespace app
