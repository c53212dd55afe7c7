// The files a run writes only at its end (the economy report and its page, the screenshot) are checked
// before the run starts, so that a wrong path costs a message at once instead of the whole run.
#pragma once

#include <filesystem>
#include <string>

// Empty when `file` can be written now: its folder exists, is a folder and may be written to, and the
// file itself is not a folder (nor a file that may not be written). Otherwise what stands in the way,
// starting with `flag` and the file's name.
std::string CheckOutputFile(const std::string& flag, const std::filesystem::path& file);
