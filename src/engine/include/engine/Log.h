// Debug log: one spdlog logger for the whole run, levels info, warning and error.
// Tests read what was logged through a LogCapture, an in-memory sink that lives as long as the capture.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {
void Write(LogLevel level, std::string_view text);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
}

// Console output on or off (the headless runner turns it down with --quiet); captures always see every line.
void SetConsoleLevel(LogLevel minimum);
void SetConsoleEnabled(bool enabled);
}  // namespace log

// Collects every line logged while it exists. Captures nest; each sees the lines written in its lifetime.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    // Lines whose text contains `part` (at `level`, when given).
    size_t Count(std::string_view part) const;
    size_t Count(LogLevel level, std::string_view part) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear() { _lines.clear(); }

  private:
    friend void log::Write(LogLevel, std::string_view);
    std::vector<LogLine> _lines;
};

}  // namespace engine
