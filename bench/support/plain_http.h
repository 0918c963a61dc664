#pragma once
// The plainest concurrent HTTP client on libcurl's multi interface, waiting on its sockets rather
// than on frames: the baseline the module's transfers are compared with. Also a blocking GET for
// reading platform-sim's admin paths.
#include <string>
#include <utility>
#include <vector>

namespace tolmo::bench {

struct PlainPost {
    std::string url;
    std::string body;
};

struct PlainRun {
    double seconds = 0;
    std::size_t ok = 0;  // replies with a 2xx status
    std::string firstError;
};

// Sends every post over at most `connections` connections kept alive, a few requests per
// connection handed to curl at a time, with these headers (each "Name: value"); waits for the last
// reply.
PlainRun postAll(const std::vector<PlainPost>& posts, const std::vector<std::string>& headers, long connections,
                 long timeoutMs);

// The body of a GET, or an empty string with `error` set.
std::string getBody(const std::string& url, std::string& error);

}  // namespace tolmo::bench
