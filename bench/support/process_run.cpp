/*
 * Builds the process screen on a revision and steps it by hand. The constructor links files,
 * ports, scheduler and app, fills the config, then makes the screen and gives it a first frame.
 * From then on walkTo and back press the engine's buttons and pass through frame, the one place
 * where the manual clock moves.
 */
#include "support/process_run.h"

#include <stdlib.h>

#include <filesystem>

#include "adapters/posix_files.h"
#include "core/engine/dynamic_content.h"
#include "core/session/config.h"

namespace tolmo::bench {
namespace {

Ports withFiles(Files& files) {
    Ports ports;
    ports.files = &files;
    return ports;
}

std::unique_ptr<Files> makeFiles(ProcessRun::Records records, std::string& folder) {
    if (records == ProcessRun::Records::InMemory) return std::make_unique<test::FakeFiles>();
    // mkdtemp replaces the X's in this string in place, so afterwards pattern holds the real
    // folder name, which Folder needs for its removal.
    std::string pattern = (std::filesystem::temp_directory_path() / "tolmo-process-run-XXXXXX").string();
    folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
    return std::make_unique<PosixFiles>(folder);
}

}  // namespace

ProcessRun::ProcessRun(const Revision& revision, Records records)
    : scheduler_(clock_),
      files_(makeFiles(records, folder_.path)),
      ports_(withFiles(*files_)),
      app_(ports_, scheduler_) {
    Config& config = app_.ensureConfig();
    config.language = "en";
    config.processName = "Benchmark";
    config.jsonSteps = revision.steps;
    config.jsonDiagram = revision.diagram;
    process_ = makeProcessScreen(app_, {});
    process_.screen->startControllers();
    frame(1.0 / 60);
}

ProcessRun::~ProcessRun() = default;

ProcessRun::Folder::~Folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::size_t ProcessRun::panels() const {
    return process_.engine->panelList().size();
}

void ProcessRun::frame(double seconds) {
    // The clock moves first, so that the tick and the update both see the new time.
    clock_.advance(Seconds{seconds});
    scheduler_.tick();
    process_.screen->update();
}

bool ProcessRun::walkTo(std::size_t count) {
    while (panels() < count) {
        const std::size_t before = panels();
        engine().BtNext();
        frame(1.0 / 60);
        // Without this check a Next that adds no panel would loop forever.
        if (panels() <= before) return false;
    }
    return true;
}

void ProcessRun::back() {
    engine().BtBack();
    frame(0.6);
}

}  // namespace tolmo::bench
