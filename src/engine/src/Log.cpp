/*
 * Delivers each log line to two places: to every live LogCapture, and to a coloured stderr logger
 * while the console is switched on. A capture adds itself to a shared list when constructed and
 * leaves it when destroyed, and Write walks that list. The console level and switch affect the
 * stderr side alone, so captures also see lines the console hides.
 */
#include "engine/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// Built on first use, so a capture or log call made during static initialisation elsewhere still
// finds a ready list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool& ConsoleEnabled() {
    static bool enabled = true;
    return enabled;
}

spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("game", sink);
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* capture : Captures()) capture->_lines.push_back({level, std::string(text)});
    if (ConsoleEnabled()) Console().log(ToSpd(level), "{}", text);
}

void log::SetConsoleLevel(LogLevel minimum) {
    Console().set_level(ToSpd(minimum));
}
void log::SetConsoleEnabled(bool enabled) {
    ConsoleEnabled() = enabled;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    auto& all = Captures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

size_t LogCapture::Count(std::string_view part) const {
    // An empty part is found at position 0 of any text, so it counts all captured lines.
    return std::count_if(_lines.begin(), _lines.end(),
                         [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level, std::string_view part) const {
    return std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(part) != std::string::npos;
    });
}

}  // namespace engine
