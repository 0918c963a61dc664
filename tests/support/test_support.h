#pragma once
// Helpers shared by the tests: frames on a virtual clock, temporary folders.
#include <filesystem>
#include <string>

#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"

namespace tolmo::test {

// A scheduler on a virtual clock.
struct Frames {
    ManualClock clock;
    Scheduler scheduler{clock};
    double frameSeconds = 1.0 / 60.0;

    void tick() { scheduler.tick(); }
    // Advances one frame's time, then ticks.
    void step() {
        clock.advance(Seconds{frameSeconds});
        scheduler.tick();
    }
    // Runs frames for `seconds` of virtual time.
    void run(double seconds) {
        const int n = static_cast<int>(seconds / frameSeconds + 0.5);
        for (int i = 0; i < n; ++i) step();
    }
};

// A fresh folder under the build tree, removed again at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    static bool exists(const std::string& p) { return std::filesystem::exists(p); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace tolmo::test
