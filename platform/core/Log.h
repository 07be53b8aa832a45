#pragma once
// The engine's diagnostic log: standard error, the log file and any captures for tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mm {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// One line of the log as a capture sees it.
struct LogLine {
    LogLevel level;    ///< severity
    std::string text;  ///< the message, without prefix
};

/// Writes one line at the given level to every sink.
void Log(LogLevel level, std::string_view message);
/// Information line.
inline void LogInfo(std::string_view m) {
    Log(LogLevel::Info, m);
}
/// Warning line.
inline void LogWarning(std::string_view m) {
    Log(LogLevel::Warning, m);
}
/// Error line.
inline void LogError(std::string_view m) {
    Log(LogLevel::Error, m);
}

/// Name of a level as it appears in the log ("info", "warning", "error").
const char* LogLevelName(LogLevel level);

/// Opens (appending) the log file beside standard error; an empty path closes it.
bool SetLogFile(const std::string& path);
/// Turns the standard-error sink on or off (tests keep it quiet).
void SetLogToStderr(bool on);
/// Prefix for every line, e.g. the simulated clock; empty by default.
void SetLogPrefix(std::function<std::string()> prefix);

/// The recent lines, oldest first: at least the last kLogHistoryLines (fewer after ClearLogHistory),
/// so a long run's memory stays flat. Readers that must see every line follow LogLineCount.
const std::vector<LogLine>& LogHistory();
/// Lines kept in LogHistory at the least (it holds up to twice as many before dropping the oldest).
inline constexpr size_t kLogHistoryLines = 2000;
/// Lines logged since the process started; the history's first line is number LogLineCount() -
/// LogHistory().size() (counting from 0).
uint64_t LogLineCount();
/// Forgets the history (a fresh engine starts clean); the count goes on.
void ClearLogHistory();

/// Records every line logged while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines captured so far, in order.
    const std::vector<LogLine>& Lines() const { return lines_; }
    /// True when some captured line contains the text.
    bool Contains(std::string_view text) const;
    /// True when some captured line at that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Number of captured lines that contain the text.
    int Count(std::string_view text) const;
    /// Forgets the lines captured so far.
    void Clear() { lines_.clear(); }

private:
    friend void Log(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace mm
