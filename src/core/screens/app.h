#pragma once
// The application object: holds the services that survive every screen change (the session
// object, the link receiver, the execution-log writer) and loads screens by name ("Intro",
// "Home", "Process"). It builds the screens and hands each controller its services.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/platform/ports.h"
#include "core/records/revision.h"
#include "core/runtime/result.h"
#include "core/runtime/scheduler.h"
#include "core/ui/screen.h"
#include "core/ui/screen_loader.h"

namespace tolmo {

class Config;
class PlatformClient;
class ExecutionLogWriter;
class LogIndex;
class ProcessDeepLinkMngr;
class ReviewCheck;

class App : public ScreenLoader, public RevisionHandOff {
public:
    using ScreenBuilder = std::function<std::unique_ptr<Screen>(App&)>;

    App(Ports& ports, Scheduler& scheduler);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The bag the builders unpack; each controller is handed only what it uses.
    Ports& ports() { return ports_; }
    Scheduler& scheduler() { return scheduler_; }
    // The clock and the GUID source every record is stamped from: the bag's, or, where the build
    // has none, the epoch clock and random GUIDs.
    WallClock& wallClock() { return ports_.wallClock ? *ports_.wallClock : epochClock_; }
    Guids& guids() { return ports_.guids ? *ports_.guids : randomGuids_; }

    // Made when the intro screen is built; null before.
    Config* config() { return config_.get(); }
    Config& ensureConfig();
    // Made with the session: the store review check, started by the intro screen.
    ReviewCheck& reviewCheck();
    ProcessDeepLinkMngr& ensureLinkReceiver();
    // Built with the App; every request to the platform goes through it.
    PlatformClient& platform() { return *platform_; }
    // Built with the App: every run's log records go through it.
    ExecutionLogWriter& logWriter() { return *logWriter_; }
    // Built with the App: the names of the log record files, kept by the writer and the sync.
    LogIndex& logIndex() { return *logIndex_; }

    // The catalogue hands the revision it has read to the next process screen, which takes it
    // once; a process screen loaded without one reads the session's documents.
    void handRevision(std::shared_ptr<const Revision> revision) override { revision_ = std::move(revision); }
    std::shared_ptr<const Revision> takeRevision() override;

    void addScreen(const std::string& name, ScreenBuilder builder) { builders_[name] = std::move(builder); }
    // Loads the first screen at once.
    void start(const std::string& firstScreen);
    // Loading takes effect at the end of the current frame: the old screen, with its routines,
    // is destroyed outside any of them.
    void loadScreen(const std::string& name) override { pending_ = name; }
    Screen* screen() { return screen_.get(); }
    const std::string& screenName() const;
    // Bumped each time a screen is loaded (the shell rebuilds its view).
    int screenGeneration() const { return generation_; }

    // One frame: the frame loop, the screen's update, then a pending screen change.
    void frame();

private:
    void switchTo(const std::string& name);

    Ports& ports_;
    Scheduler& scheduler_;
    EpochClock epochClock_;
    RandomGuids randomGuids_;
    std::unique_ptr<PlatformClient> platform_;
    std::unique_ptr<Config> config_;
    std::unique_ptr<ReviewCheck> review_;
    std::unique_ptr<ProcessDeepLinkMngr> links_;
    std::unique_ptr<LogIndex> logIndex_;
    std::unique_ptr<ExecutionLogWriter> logWriter_;
    std::shared_ptr<const Revision> revision_;
    std::map<std::string, ScreenBuilder> builders_;
    std::unique_ptr<Screen> screen_;
    std::string pending_;
    int generation_ = 0;
};

// Reads the saved process into the session and loads the process screen.
Status openSavedProcess(App& app, std::int32_t processId);

}  // namespace tolmo
