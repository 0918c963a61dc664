/*
 * Logs into a temporary file and reads it back: one line per entry, tokens masked, braces kept as
 * plain text. A path that cannot be opened gives an error text, and logging stays possible.
 */
#include "adapters/spdlog_diagnostic_log.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace tolmo
