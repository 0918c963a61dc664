#pragma once
// The link receiver: fills the session object from hand-over links, the one that launched the
// app and every one delivered while it runs. One per run; survives screen changes.
#include <string>

namespace tolmo {

class App;
class Config;

class ProcessDeepLinkMngr {
public:
    explicit ProcessDeepLinkMngr(App& app);

    // The one live receiver.
    static ProcessDeepLinkMngr* Instance;

    // Parses a hand-over link ("tolmoconstruction://mylink?key=value?key=value") into Config.
    void onDeepLinkActivated(const std::string& url);

    ~ProcessDeepLinkMngr();

private:
    App& app_;
};

// Parses one hand-over link into `config`. Returns the keys that were applied, in link order,
// for the diagnostic log (values are never logged: the link carries the session token).
std::string applyHandOverLink(Config& config, const std::string& url);

// scheme://host[:port] of an absolute URL, lower-cased scheme and host; empty when it has none.
std::string urlOrigin(const std::string& url);

}  // namespace tolmo
