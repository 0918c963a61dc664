#pragma once
// Plain text lines for developers. Never given a session token or a whole link.
#include <string>

namespace tolmo {

class DiagnosticLog {
public:
    virtual ~DiagnosticLog() = default;
    virtual void log(const std::string& line) = 0;
};

}  // namespace tolmo
