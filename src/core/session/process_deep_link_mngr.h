#pragma once
// The link receiver: fills the session object from hand-over links, the one that launched the
// app and every one delivered while it runs. One per run; survives screen changes.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolmo {

class Config;
class DiagnosticLog;
class Links;

class ProcessDeepLinkMngr {
public:
    // A build without the links port (null) delivers no link.
    ProcessDeepLinkMngr(Links* links, Config& config, DiagnosticLog* log);

    // Parses a hand-over link ("tolmoconstruction://mylink?key=value?key=value") into Config.
    void onDeepLinkActivated(const std::string& url);

    ~ProcessDeepLinkMngr();

private:
    Links* links_;
    Config& config_;
    DiagnosticLog* log_;
};

// Parses one hand-over link into `config`. Returns the keys that were applied, in link order,
// for the diagnostic log (values are never logged: the link carries the session token).
std::string applyHandOverLink(Config& config, const std::string& url);

// The bytes of `link` that carry a session token: every byte of each "?"-separated part that holds
// the token's key, whichever key the receiver reads that part as, the key text itself aside. For
// hiding the token where the link is kept as text (a process's own arguments), as [from, to) ranges.
std::vector<std::pair<std::size_t, std::size_t>> tokenBytes(std::string_view link);

// scheme://host[:port] of an absolute URL, lower-cased scheme and host; empty when it has none.
std::string urlOrigin(const std::string& url);

}  // namespace tolmo
