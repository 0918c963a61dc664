/*
 * Swaps the application's screens by name and keeps the services that outlive them. Each frame
 * ticks the scheduler, updates the screen, then turns a name left by loadScreen() into a new
 * screen through its registered builder. The session, the review check and the link receiver are
 * made on first use, all by way of ensureConfig(). Opening a saved process fills the session and
 * the revision slot first, then queues the process screen that reads them.
 */
#include "core/screens/app.h"

#include <utility>

#include "core/api/platform_client.h"
#include "core/api/review_check.h"
#include "core/log/execution_log_writer.h"
#include "core/log/log_index.h"
#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "core/session/process_deep_link_mngr.h"
#include "core/session/saved_process.h"

namespace tolmo {

App::App(Ports& ports, Scheduler& scheduler)
    : ports_(ports),
      scheduler_(scheduler),
      platform_(std::make_unique<PlatformClient>(platformPorts(ports))),
      logIndex_(std::make_unique<LogIndex>(ports.files, ports.worker)),
      logWriter_(std::make_unique<ExecutionLogWriter>(logWriterPorts(ports, guids()), logIndex_.get())) {
    // A routine that an exception ends is told in the diagnostic log.
    setRoutineFailureReport([&ports](const std::string& line) {
        if (ports.log) ports.log->log(line);
    });
}

App::~App() {
    // The screen's routines refer to the session object: the screen goes first.
    screen_.reset();
    // The writer holds a raw pointer to the log index, so it goes before it.
    logWriter_.reset();
    logIndex_.reset();
    links_.reset();
    review_.reset();
    config_.reset();
    platform_.reset();
    setRoutineFailureReport({});
}

Config& App::ensureConfig() {
    // Session and review check are made together, so reviewCheck() can dereference review_ once
    // this has run.
    if (!config_) {
        config_ = std::make_unique<Config>(sessionPorts(ports_));
        platform_->setSession(config_.get());
        review_ = std::make_unique<ReviewCheck>(*platform_, *config_, ports_.settings, ports_.log);
    }
    return *config_;
}

ReviewCheck& App::reviewCheck() {
    ensureConfig();
    return *review_;
}

std::shared_ptr<const Revision> App::takeRevision() {
    // The exchange empties the slot, so a second call parses the session's documents instead.
    if (revision_) return std::exchange(revision_, nullptr);
    const Config& c = ensureConfig();
    return parseRevision(orEmpty(c.jsonSteps), orEmpty(c.jsonDiagram));
}

ProcessDeepLinkMngr& App::ensureLinkReceiver() {
    if (!links_) links_ = std::make_unique<ProcessDeepLinkMngr>(ports_.links, ensureConfig(), ports_.log);
    return *links_;
}

const std::string& App::screenName() const {
    static const std::string none;
    return screen_ ? screen_->name() : none;
}

void App::start(const std::string& firstScreen) {
    // The log folders are listed off the frame while the first screen shows.
    logIndex_->check();
    switchTo(firstScreen);
}

void App::frame() {
    scheduler_.tick();
    if (screen_) screen_->update();
    if (!pending_.empty()) {
        std::string next;
        // The swap clears pending_ before the switch, so a loadScreen() made while the new screen
        // is built waits for the next frame.
        next.swap(pending_);
        switchTo(next);
    }
}

void App::switchTo(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        if (ports_.log) ports_.log->log("no screen named " + name);
        return;
    }
    // The old screen is gone before the builder runs, and screen() returns null meanwhile. An
    // unknown name returns above and keeps the old one.
    screen_.reset();
    screen_ = it->second(*this);
    ++generation_;
    if (screen_) screen_->startControllers();
}

Status openSavedProcess(App& app, std::int32_t processId) {
    Files* files = app.ports().files;
    Config* config = app.config();
    if (!files || !config) return fail("no session yet");
    auto saved = readSavedProcess(*files, processId);
    if (!saved.ok()) return fail(saved.error());
    app.handRevision(parseRevision(orEmpty(saved->jsonSteps), orEmpty(saved->jsonDiagram)));
    copyProcessSaveToConfig(*saved, *config);
    app.loadScreen("Process");
    // Success means that the load is queued; the screen changes when frame() reaches it.
    return Ok{};
}

}  // namespace tolmo
