/*
 * Turns each message into one redacted line of bounded length and holds back a line equal to the
 * last one written. log compares and counts under mutex_, and calls writeRepeats before each new
 * line, so a count lands right after the line it belongs to. The destructor writes a count still
 * open.
 */
#include "adapters/spdlog_diagnostic_log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/platform/redact.h"

namespace tolmo {

SpdlogDiagnosticLog::SpdlogDiagnosticLog(const std::string& path, bool alsoStderr, DiagnosticLogOptions options)
    : options_(std::move(options)) {
    std::vector<spdlog::sink_ptr> sinks;
    if (!path.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
                path, std::max<std::size_t>(options_.maxFileBytes, 1), options_.rotatedFiles));
        } catch (const spdlog::spdlog_ex& e) {
            // Logging goes on without the file; if standard error was not asked for either, the
            // logger has no sink and lines go nowhere.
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

SpdlogDiagnosticLog::~SpdlogDiagnosticLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    writeRepeats();
}

std::chrono::steady_clock::time_point SpdlogDiagnosticLog::now() const {
    return options_.now ? options_.now() : std::chrono::steady_clock::now();
}

void SpdlogDiagnosticLog::log(const std::string& line) {
    // Redacted before the cut, so that redactSecrets sees the whole line.
    std::string safe = redactSecrets(line);
    // One entry is one line, of bounded length.
    for (char& c : safe)
        if (c == '\n' || c == '\r') c = ' ';
    if (safe.size() > options_.maxLineBytes) {
        const std::size_t whole = safe.size();
        // The cut steps back to the first byte of a UTF-8 character. With a limit of 4, "abc€" (6
        // bytes) has a continuation byte at 4, so cut becomes 3 and "abc… (6 bytes)" is left.
        std::size_t cut = options_.maxLineBytes;
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        safe.resize(cut);
        safe += "\u2026 (" + std::to_string(whole) + " bytes)";
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // written_ keeps an empty first line from matching the initial, empty last_.
    if (written_ && safe == last_) {
        if (repeats_++ == 0) countingSince_ = now();
        // Looked at only when a repeat arrives, as there is no timer. last_ stays, so the next
        // equal line starts a new count.
        if (now() - countingSince_ >= options_.repeatsFor) writeRepeats();
        return;
    }
    writeRepeats();
    write(safe);
    last_ = std::move(safe);
    written_ = true;
}

// Called with mutex_ held; resetting the count makes a second call do nothing.
void SpdlogDiagnosticLog::writeRepeats() {
    if (repeats_ == 0) return;
    write(last_ + " (repeated " + std::to_string(repeats_) + (repeats_ == 1 ? " time)" : " times)"));
    repeats_ = 0;
}

void SpdlogDiagnosticLog::write(const std::string& line) {
    try {
        logger_->info("{}", line);
    } catch (...) {
        // A full disk must not take the app down.
    }
}

}  // namespace tolmo
