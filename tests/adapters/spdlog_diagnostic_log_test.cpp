#include "adapters/spdlog_diagnostic_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tolmo {
namespace {

TEST(SpdlogDiagnosticLog, WritesOneMaskedLinePerEntry) {
    test::TempDir dir;
    const auto path = dir.path() / "diagnostic.log";
    {
        // The inner scope destroys the log before the file is read, so output held back until then
        // is in the text.
        SpdlogDiagnosticLog log(path.string());
        EXPECT_EQ(log.openError(), "");
        log.log("Header: {\"id\":\"1\"}");
        // The mask must end at the second question mark.
        log.log("link tolmoconstruction://mylink?jwt=tok-SECRET?language=pt-BR");
        log.log("two\nlines {} {:x}");
    }
    const std::string text = test::readFile(path);
    EXPECT_EQ(text.find("tok-SECRET"), std::string::npos) << text;
    EXPECT_NE(text.find("Header: {\"id\":\"1\"}\n"), std::string::npos) << text;
    EXPECT_NE(text.find("?jwt=***?language=pt-BR\n"), std::string::npos) << text;
    EXPECT_NE(text.find("two lines {} {:x}\n"), std::string::npos) << text;
    int lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, 3);
}

TEST(SpdlogDiagnosticLog, UnopenableFileIsReportedAndLoggingStillWorks) {
    test::TempDir dir;
    SpdlogDiagnosticLog log(dir.str());  // a directory
    EXPECT_NE(log.openError(), "");
    log.log("still fine");
}

std::vector<std::string> linesWithoutTime(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        out.push_back(line.size() >= 24 ? line.substr(24) : line);  // "YYYY-MM-DD HH:MM:SS.mmm "
    }
    return out;
}

// A line equal to the one before is counted, not written again: its count is one line of its own,
// written when another line comes, after a while of counting, or when the log closes.
TEST(SpdlogDiagnosticLog, ARepeatedLineIsWrittenOnceWithItsCount) {
    test::TempDir dir;
    const auto path = dir.path() / "diagnostic.log";
    auto clock = std::chrono::steady_clock::time_point{};
    DiagnosticLogOptions options;
    options.now = [&clock] { return clock; };
    options.repeatsFor = std::chrono::minutes(1);
    {
        SpdlogDiagnosticLog log(path.string(), false, options);
        const std::string poll = "platform GET /remote_assistant/users/7/calling: unidentified reply (transfer failed)";
        for (int i = 0; i < 5; ++i) log.log(poll);
        log.log("sync: record a.kro not accepted");
        log.log("");
        log.log("");
        log.log("once");
        // Two minutes of a poll every 2 seconds: its count once it has run a minute, the rest on close.
        for (int i = 0; i < 60; ++i) {
            log.log(poll);
            clock += std::chrono::seconds(2);
        }
    }
    const std::string poll = "platform GET /remote_assistant/users/7/calling: unidentified reply (transfer failed)";
    EXPECT_EQ(linesWithoutTime(test::readFile(path)),
              (std::vector<std::string>{poll, poll + " (repeated 4 times)", "sync: record a.kro not accepted", "",
                                        " (repeated 1 time)", "once", poll, poll + " (repeated 31 times)",
                                        poll + " (repeated 28 times)"}));
}

// The file rotates past its size: the current one and the kept ones, none much beyond the size,
// the newest lines in the current file; the oldest lines are gone.
TEST(SpdlogDiagnosticLog, TheFileRotatesAndKeepsAFewFilesOfBoundedSize) {
    test::TempDir dir;
    const auto path = dir.path() / "diagnostic.log";
    DiagnosticLogOptions options;
    options.maxFileBytes = 2000;
    options.rotatedFiles = 2;
    {
        SpdlogDiagnosticLog log(path.string(), false, options);
        for (int i = 0; i < 400; ++i) log.log("line " + std::to_string(i) + std::string(40, '.'));
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(e.path().filename().string());
        EXPECT_LE(e.file_size(), 2000u) << e.path();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"diagnostic.1.log", "diagnostic.2.log", "diagnostic.log"}));
    const std::string current = test::readFile(path);
    EXPECT_NE(current.find("line 399."), std::string::npos);
    const std::string oldest = test::readFile(dir.path() / "diagnostic.2.log");
    EXPECT_EQ(oldest.find("line 0."), std::string::npos);
}

// A line longer than its bound (a header record embedding a long diagram) is cut between
// characters, with its length: no one line outgrows a file.
TEST(SpdlogDiagnosticLog, ALongLineIsCutWithItsLength) {
    test::TempDir dir;
    const auto path = dir.path() / "diagnostic.log";
    DiagnosticLogOptions options;
    options.maxLineBytes = 100;
    {
        SpdlogDiagnosticLog log(path.string(), false, options);
        log.log("Header: " + std::string(91, 'x') + "\u00e9" + std::string(5000, 'y'));
        log.log(std::string(100, 'z'));
    }
    EXPECT_EQ(
        linesWithoutTime(test::readFile(path)),
        (std::vector<std::string>{"Header: " + std::string(91, 'x') + "\u2026 (5101 bytes)", std::string(100, 'z')}));
}

}  // namespace
}  // namespace tolmo
