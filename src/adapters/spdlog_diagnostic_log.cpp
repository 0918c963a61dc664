#include "adapters/spdlog_diagnostic_log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <vector>

#include "core/platform/redact.h"

namespace tolmo {

SpdlogDiagnosticLog::SpdlogDiagnosticLog(const std::string& path, bool alsoStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    if (!path.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path));
        } catch (const spdlog::spdlog_ex& e) {
            openError_ = e.what();
        }
    }
    if (alsoStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    // Not registered: several logs may live side by side (tests).
    logger_ = std::make_shared<spdlog::logger>("tolmo", sinks.begin(), sinks.end());
    logger_->set_pattern("%Y-%m-%d %H:%M:%S.%e %v");
    logger_->set_level(spdlog::level::info);
    logger_->flush_on(spdlog::level::info);
}

SpdlogDiagnosticLog::~SpdlogDiagnosticLog() = default;

void SpdlogDiagnosticLog::log(const std::string& line) {
    std::string safe = redactSecrets(line);
    // One entry is one line.
    for (char& c : safe)
        if (c == '\n' || c == '\r') c = ' ';
    try {
        logger_->info("{}", safe);
    } catch (...) {
        // A full disk must not take the app down.
    }
}

}  // namespace tolmo
