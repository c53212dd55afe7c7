// The economy report of a run: a JSON document of the play statistics and, beside it (the same name
// with .html), a page with inline SVG charts of them, drawn here without any library. Both are plain
// functions of the statistics, so the same run writes the same bytes.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Stats {

class PlayStatistics;

nlohmann::json ReportJson(const PlayStatistics& stats);
std::string ReportHtml(const PlayStatistics& stats);
// Writes FILE and FILE with the extension .html; false with `error` naming the file that failed.
bool WriteReport(const PlayStatistics& stats, const std::filesystem::path& file, std::string& error);
// The page's file beside the JSON file.
std::filesystem::path HtmlPathFor(const std::filesystem::path& file);
// Empty when FILE names a report whose page is another file; otherwise why not.
std::string CheckReportName(const std::filesystem::path& file);

}  // namespace Stats
