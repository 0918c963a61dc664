#pragma once
// The diagnostic log on spdlog: timestamped lines in a file and, if asked, on standard error.
// Every line passes through redactSecrets first. The file rotates: past its size it becomes
// "diagnostic.1.log" (the older ones move up, the oldest goes), so the log never holds more than
// a few files of bounded size. A line equal to the one before is not written again but counted,
// and written once as "<line> (repeated N times)" when another line comes, when the count has
// run for a while, or when the log closes: a failure met at every poll takes one line. A line
// longer than its bound (a record embedding a long diagram) is cut, with its length, so that no
// one line outgrows a file.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "core/platform/diagnostic_log.h"

namespace spdlog {
class logger;
}

namespace tolmo {

struct DiagnosticLogOptions {
    std::size_t maxFileBytes = std::size_t{1} << 20;
    std::size_t rotatedFiles = 3;  // kept beside the current one
    std::size_t maxLineBytes = std::size_t{64} << 10;
    // How long a repeated line is counted before its count is written.
    std::chrono::steady_clock::duration repeatsFor = std::chrono::minutes(1);
    // The clock of that count; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now;
};

class SpdlogDiagnosticLog : public DiagnosticLog {
public:
    // An empty path, or one that cannot be opened, leaves only standard error (when asked for).
    explicit SpdlogDiagnosticLog(const std::string& path, bool alsoStderr = false, DiagnosticLogOptions options = {});
    // Writes the count of a repeated line still open.
    ~SpdlogDiagnosticLog() override;

    // Thread-safe; each line is flushed at once.
    void log(const std::string& line) override;

    // Why the file could not be opened; empty when it was.
    const std::string& openError() const { return openError_; }

private:
    std::chrono::steady_clock::time_point now() const;
    void write(const std::string& line);
    // The count of the repeated line, if any, as one line.
    void writeRepeats();

    DiagnosticLogOptions options_;
    std::shared_ptr<spdlog::logger> logger_;
    std::string openError_;

    std::mutex mutex_;  // guards the four below
    bool written_ = false;
    std::string last_;
    std::size_t repeats_ = 0;
    std::chrono::steady_clock::time_point countingSince_;
};

}  // namespace tolmo
