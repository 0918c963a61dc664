#pragma once
// The process screen on a revision, with its log records in memory or on disk (the real file
// adapter in a folder of its own, removed at the end) and no other platform service, on a virtual
// clock, driven frame by frame the way the app drives it.
#include <cstddef>
#include <memory>
#include <string>

#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"
#include "core/screens/app.h"
#include "core/screens/process_screen.h"
#include "fakes/fake_files.h"
#include "support/revision.h"

namespace tolmo::bench {

class ProcessRun {
public:
    enum class Records { InMemory, OnDisk };
    explicit ProcessRun(const Revision& revision, Records records = Records::InMemory);
    ~ProcessRun();
    ProcessRun(const ProcessRun&) = delete;
    ProcessRun& operator=(const ProcessRun&) = delete;

    DynamicContent& engine() { return *process_.engine; }
    std::size_t panels() const;

    // Advances the clock, runs the frame loop, then the screen's update.
    void frame(double seconds);
    // Next, one frame at a time, until the view holds `count` panels. False when a Next mounts none.
    bool walkTo(std::size_t count);
    // Back, and the frames until the left panel is gone, so that the next Next mounts it again.
    void back();

private:
    ManualClock clock_;
    Scheduler scheduler_;
    // The data folder on disk, when the records go there; removed after everything else.
    struct Folder {
        std::string path;
        ~Folder();
    } folder_;
    std::unique_ptr<Files> files_;
    Ports ports_;
    App app_;
    ProcessScreen process_;
};

}  // namespace tolmo::bench
