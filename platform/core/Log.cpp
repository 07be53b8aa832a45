/*
 * Fans each logged line out to standard error, an optional file, a bounded history and the live
 * captures. The sinks hang on one shared state, which the setters change and Log reads. The two
 * text sinks get the prefix and level in front of the message, while history and captures store
 * the level and the bare message, so a search in a capture does not see the prefix.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace mm {
namespace {

struct LogState {
    bool toStderr = true;
    std::ofstream file;
    std::function<std::string()> prefix;
    std::vector<LogLine> history;
    // Trimming and clearing the history leave this alone, so count minus the history size stays
    // the number of the oldest kept line.
    uint64_t count = 0;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string line;
    // The prefix callback must not log, as Log would call it again without end.
    if (s.prefix) line = s.prefix();
    line += '[';
    line += LogLevelName(level);
    line += "] ";
    line += message;
    if (s.toStderr) std::cerr << line << '\n';
    if (s.file.is_open()) s.file << line << '\n' << std::flush;
    // Dropping half at once keeps the cost per line constant.
    if (s.history.size() >= 2 * kLogHistoryLines)
        s.history.erase(s.history.begin(), s.history.begin() + static_cast<std::ptrdiff_t>(kLogHistoryLines));
    s.history.push_back({level, std::string(message)});
    ++s.count;
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(message)});
}

bool SetLogFile(const std::string& path) {
    LogState& s = State();
    // Closed first because opening a stream that is already open fails; if the new path cannot be
    // opened, no file sink remains.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void SetLogToStderr(bool on) {
    State().toStderr = on;
}
void SetLogPrefix(std::function<std::string()> prefix) {
    State().prefix = std::move(prefix);
}
// A later Log may reallocate or trim the vector, so do not hold iterators or element references
// across one.
const std::vector<LogLine>& LogHistory() {
    return State().history;
}
uint64_t LogLineCount() {
    return State().count;
}
void ClearLogHistory() {
    State().history.clear();
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace mm
