/*
 * Searches and joins the stored lines; a part is matched within one line, so text spanning two is
 * not found.
 */
#include "fakes/fake_diagnostic_log.h"

namespace tolmo::test {

bool FakeDiagnosticLog::contains(const std::string& part) const {
    for (const auto& line : lines_)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::string FakeDiagnosticLog::text() const {
    std::string all;
    for (const auto& line : lines_) all += line + "\n";
    return all;
}

}  // namespace tolmo::test
