#pragma once
// The home screen's synchronisation on fakes and a virtual clock, for the fuzz targets: a screen
// holding only the sync area and SyncOffLine, a data folder that lets a target look at every
// write and removal before it happens, and a platform whose answers the target gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/records/json_text.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "core/screens/app.h"
#include "core/session/config.h"
#include "core/sync/sync_off_line.h"
#include "core/ui/screen.h"
#include "fakes/fake_files.h"
#include "fakes/fake_http.h"
#include "fakes/fake_reachability.h"

namespace tolmo::fuzz {

[[noreturn]] inline void broken(const char* target, const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "%s: %s: %s\n", target, what, detail.substr(0, 300).c_str());
    std::abort();
}

// The input cut at each NUL byte; a part past the end is empty.
inline std::vector<std::string> nulParts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    return parts;
}

inline bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Every string value (not key) of `v`, depth first.
inline void stringValues(const Json& v, std::vector<std::string>& out) {
    if (v.is_string()) {
        out.push_back(v.get<std::string>());
    } else if (v.is_structured()) {
        for (const auto& child : v) stringValues(child, out);
    }
}

// `after` is `before` with string values equal to `from` replaced by `to`; counts them.
inline bool sameBut(const Json& before, const Json& after, std::string& from, const std::string& to, int& replaced) {
    if (before.is_string() && after.is_string()) {
        const auto& b = before.get_ref<const std::string&>();
        const auto& a = after.get_ref<const std::string&>();
        if (a == b) return true;
        if (a != to || b.find('?') == std::string::npos || (!from.empty() && from != b)) return false;
        from = b;
        ++replaced;
        return true;
    }
    if (before.type() != after.type() || before.size() != after.size()) return false;
    if (before.is_object()) {
        auto b = before.begin();
        for (auto a = after.begin(); a != after.end(); ++a, ++b)
            if (a.key() != b.key() || !sameBut(*b, *a, from, to, replaced)) return false;
        return true;
    }
    if (before.is_array()) {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!sameBut(before[i], after[i], from, to, replaced)) return false;
        return true;
    }
    return before == after;
}

// FakeFiles whose changes a target sees first, with the folder as it is before the change.
class WatchedFiles : public test::FakeFiles {
public:
    std::function<void(const std::string& path, const Bytes& bytes)> beforeWrite;
    std::function<void(const std::string& path)> beforeRemove;
    std::function<void(const std::string& from, const std::string& to)> beforeRename;

    Status writeAll(const std::string& path, const Bytes& bytes) override {
        if (beforeWrite) beforeWrite(path, bytes);
        if (tracing()) std::fprintf(stderr, "write %s (%zu bytes)\n", path.c_str(), bytes.size());
        return FakeFiles::writeAll(path, bytes);
    }
    Status remove(const std::string& path) override {
        if (beforeRemove) beforeRemove(path);
        if (tracing()) std::fprintf(stderr, "remove %s\n", path.c_str());
        return FakeFiles::remove(path);
    }
    Status rename(const std::string& from, const std::string& to) override {
        if (beforeRename) beforeRename(from, to);
        if (tracing()) std::fprintf(stderr, "rename %s to %s\n", from.c_str(), to.c_str());
        return FakeFiles::rename(from, to);
    }
    static bool tracing() {
        static const bool on = std::getenv("TOLMO_FUZZ_TRACE") != nullptr;
        return on;
    }
};

// Where the pass keeps what it found of each record; not a record.
inline constexpr const char* kSyncResultsDir = "/sync/";

inline constexpr const char* kSyncBase = "https://platform.test/api";
inline constexpr const char* kSyncToken = "eyJhbGciOiJIUzI1NiJ9.fuzz.s1gn4ture";

struct SyncBench {
    ManualClock clock;
    Scheduler scheduler{clock};
    WatchedFiles files;
    test::FakeHttp http;
    test::FakeReachability reach;
    Ports ports;
    std::unique_ptr<App> app;
    SyncOffLine* sync = nullptr;
    // Where the passes report each record; set before runPasses.
    SyncResultSink* results = nullptr;

    SyncBench() {
        ports.files = &files;
        ports.http = &http;
        ports.reachability = &reach;
        app = std::make_unique<App>(ports, scheduler);
        Config& c = app->ensureConfig();
        c.language = "en-US";
        c.link = kSyncBase;
        c.jwt = kSyncToken;
        app->addScreen("Home", [this](App& a) {
            auto screen = std::make_unique<Screen>("Home", a.scheduler());
            for (const char* name : {"btSync", "progressSync", "error", "noActivities"}) screen->root().add(name);
            sync = &screen->addController<SyncOffLine>(
                *screen, SyncPorts{a.ports().files, a.ports().reachability, a.ports().log}, a.platform());
            sync->results = results;
            return screen;
        });
    }

    // Every request and its reply, when tracing.
    void answerWith(std::function<HttpReply(const HttpRequest&)> answer) {
        http.setHandler([answer = std::move(answer)](const HttpRequest& r) {
            HttpReply reply = answer(r);
            if (WatchedFiles::tracing())
                std::fprintf(stderr, "%s %s -> %d %s\n", r.method.c_str(), r.url.c_str(), reply.status,
                             reply.body.substr(0, 120).c_str());
            return reply;
        });
    }

    void frame() {
        clock.advance(Seconds{1.0 / 60.0});
        app->frame();
    }

    // Starts the screen online and runs frames until the passes have ended and no reply is due,
    // checking `everyFrame` after each; false when that does not happen within `maxFrames`.
    bool runPasses(int maxFrames, const std::function<void()>& everyFrame = {}) {
        app->start("Home");
        for (int i = 0; i < maxFrames; ++i) {
            frame();
            if (everyFrame) everyFrame();
            if (!sync->running()) {
                // A reply still due would show now.
                for (int k = 0; k < 3; ++k) {
                    frame();
                    if (everyFrame) everyFrame();
                }
                return !sync->running();
            }
        }
        return false;
    }
};

}  // namespace tolmo::fuzz
