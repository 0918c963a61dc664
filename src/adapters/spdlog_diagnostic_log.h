#pragma once
// The diagnostic log on spdlog: timestamped lines in a file and, if asked, on standard error.
// Every line passes through redactSecrets first.
#include <memory>
#include <string>

#include "core/platform/diagnostic_log.h"

namespace spdlog {
class logger;
}

namespace tolmo {

class SpdlogDiagnosticLog : public DiagnosticLog {
public:
    // An empty path, or one that cannot be opened, leaves only standard error (when asked for).
    explicit SpdlogDiagnosticLog(const std::string& path, bool alsoStderr = false);
    ~SpdlogDiagnosticLog() override;

    // Thread-safe; each line is flushed at once.
    void log(const std::string& line) override;

    // Why the file could not be opened; empty when it was.
    const std::string& openError() const { return openError_; }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::string openError_;
};

}  // namespace tolmo
