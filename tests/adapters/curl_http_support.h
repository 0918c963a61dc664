#pragma once
// Small helpers of the curl adapter's tests.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/http.h"
#include "steady_frames.h"

namespace tolmo::test {

inline HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

// Sends and runs frames until the reply is there; an empty reply after the deadline.
inline HttpReply fetch(SteadyFrames& frames, Http& http, HttpRequest request,
                       std::shared_ptr<HttpProgress> progress = nullptr) {
    auto result = http.send(std::move(request), std::move(progress));
    if (!frames.runUntil([&] { return result.ready(); })) return HttpReply{};
    return result.get();
}

// Waits for a state without running a frame, bounded by a deadline.
template <class Pred>
bool waitWithoutFrames(Pred done, double deadlineSeconds = 20.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(deadlineSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Names in a folder, the temporaries of unfinished downloads included.
inline std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tolmo::test
