#pragma once
#include <string>
#include <vector>

#include "core/platform/diagnostic_log.h"

namespace tolmo::test {

// Keeps every line as given (no masking, so tests see exactly what the code wrote).
class FakeDiagnosticLog : public DiagnosticLog {
public:
    void log(const std::string& line) override { lines_.push_back(line); }

    const std::vector<std::string>& lines() const { return lines_; }
    // True when some line contains `part`.
    bool contains(const std::string& part) const;
    // Every line, each followed by "\n".
    std::string text() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace tolmo::test
