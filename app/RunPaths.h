// The files and folders a command line names are checked before the run starts, so that a wrong path
// costs a message at once instead of a run that saves nothing or loses its results at the end: the files
// written only at the end (the economy report and its page, the screenshot), the assets' folder and the
// saved game's folder.
#pragma once

#include <filesystem>
#include <string>

// Empty when `file` can be written now, found by trying: a file that exists is opened for writing (and left
// as it was), one that does not is made and removed again. Otherwise what stands in the way (a missing
// folder, a folder named, no permission, or the system's reason), starting with `flag` and the file's name.
std::string CheckOutputFile(const std::string& flag, const std::filesystem::path& file);

// Empty when `folder` is a folder that exists.
std::string CheckInputFolder(const std::string& flag, const std::filesystem::path& folder);
// Empty when `folder` is a folder or has been made one now (with its parents).
std::string MakeDataFolder(const std::string& flag, const std::filesystem::path& folder);
