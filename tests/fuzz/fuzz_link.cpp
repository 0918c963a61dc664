// The hand-over link parser, on a fresh session and on one that already holds a session token,
// and the origin of the platform address. Traps when the list of applied keys carries anything
// but key names, when a held token survives a move of the platform address to another origin,
// or when an origin is not its own origin.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "core/session/process_deep_link_mngr.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_link: %s: %s\n", what, detail.substr(0, 200).c_str());
    std::abort();
}

const std::set<std::string>& appliedWords() {
    static const std::set<std::string> words = [] {
        std::set<std::string> w{"token-dropped"};
        for (const char* key :
             {"client", "language", "link", "jwt", "user_id", "user_name", "user_email", "customer_id", "customer_name",
              "device_id", "session_id", "ambient", "arSupport", "fromLogin", "modules", "json_alerts"}) {
            w.insert(key);
            w.insert(std::string(key) + "(ignored)");
        }
        return w;
    }();
    return words;
}

// The applied keys, checked to be key names only (the link carries the session token).
std::set<std::string> appliedKeys(const std::string& applied) {
    std::set<std::string> keys;
    std::istringstream words(applied);
    for (std::string word; words >> word;) {
        if (appliedWords().count(word) == 0) broken("applied keys carry a value", word);
        keys.insert(word);
    }
    if (!applied.empty() &&
        (applied.front() == ' ' || applied.back() == ' ' || applied.find("  ") != std::string::npos))
        broken("applied keys badly separated", applied);
    return keys;
}

void checkOrigin(const std::string& url) {
    const std::string origin = tolmo::urlOrigin(url);
    if (origin.empty()) return;
    if (origin.find("://") == std::string::npos) broken("origin without a scheme separator", origin);
    if (tolmo::urlOrigin(origin) != origin) broken("origin is not its own origin", origin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    tolmo::Ports ports;

    {
        tolmo::Config fresh(sessionPorts(ports));
        appliedKeys(tolmo::applyHandOverLink(fresh, url));
    }

    tolmo::Config held(sessionPorts(ports));
    const std::string oldLink = "https://api.example.com/v1";
    held.link = oldLink;
    held.jwt = "held-token";
    const auto keys = appliedKeys(tolmo::applyHandOverLink(held, url));
    const bool newToken = keys.count("jwt") != 0;
    if (!newToken && held.jwt && !held.jwt->empty() &&
        tolmo::urlOrigin(tolmo::orEmpty(held.link)) != tolmo::urlOrigin(oldLink))
        broken("held token kept for another origin", tolmo::orEmpty(held.link));
    if (!newToken && held.jwt && *held.jwt != "held-token") broken("token changed without a jwt part", url);

    checkOrigin(url);
    checkOrigin(tolmo::orEmpty(held.link));
    return 0;
}
