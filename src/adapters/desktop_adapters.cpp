#include "adapters/desktop_adapters.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "adapters/curl_http.h"
#include "adapters/deferred_http.h"
#include "adapters/desktop_device_info.h"
#include "adapters/desktop_launcher.h"
#include "adapters/folder_upkeep.h"
#include "adapters/json_preferences.h"
#include "adapters/libarchive_writer.h"
#include "adapters/link_inbox.h"
#include "adapters/posix_files.h"
#include "adapters/settings_file.h"
#include "adapters/spdlog_diagnostic_log.h"
#include "adapters/statvfs_free_space.h"
#include "adapters/system_reachability.h"
#include "adapters/system_wall_clock.h"
#include "adapters/thread_worker.h"
#include "adapters/zxing_qr.h"
#include "core/log/evidence_sweep.h"
#include "core/platform/guids.h"
#include "core/records/record_files.h"

namespace tolmo {

// The start-up sweep of the evidence files that no record names, on a thread of its own while the
// module starts: the records are read there, one after the other, and the files it may delete
// were listed before the module could make any. Until it ends, nothing lists "/evidences".
class EvidenceSweeper {
public:
    EvidenceSweeper(const std::string& dataDir, std::vector<std::string> candidates, PosixFiles& files,
                    DiagnosticLog& log)
        : files_(files) {
        files_.holdListings(kEvidencesDir);
        thread_ = std::thread([this, dataDir, candidates = std::move(candidates), &log] {
            PosixFiles plain(dataDir);
            const EvidenceSweep swept =
                removeUnnamedEvidence(plain, candidates, [this] { return stop_.load(std::memory_order_relaxed); });
            for (const std::string& line : swept.notes) log.log(line);
            files_.releaseListings(kEvidencesDir);
        });
    }
    ~EvidenceSweeper() {
        stop_ = true;
        thread_.join();
    }
    EvidenceSweeper(const EvidenceSweeper&) = delete;
    EvidenceSweeper& operator=(const EvidenceSweeper&) = delete;

private:
    PosixFiles& files_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct DesktopAdapters::Owned {
    std::unique_ptr<DataFolderLock> folderLock;
    std::unique_ptr<PosixFiles> files;
    std::unique_ptr<StatvfsFreeSpace> freeSpace;
    std::unique_ptr<DeferredHttp> http;
    std::unique_ptr<SystemReachability> reachability;
    std::unique_ptr<LinkInbox> links;
    std::unique_ptr<DesktopLauncher> launcher;
    std::unique_ptr<DesktopDeviceInfo> device;
    std::unique_ptr<JsonPreferences> preferences;
    std::unique_ptr<SpdlogDiagnosticLog> log;
    SystemWallClock wallClock;
    RandomGuids guids;
    ZxingQrEncoder qrEncoder;
    std::unique_ptr<LibarchiveWriter> archives;
    std::unique_ptr<ThreadWorker> worker;      // goes before the rest: its job in progress ends first
    std::unique_ptr<EvidenceSweeper> sweeper;  // goes first, stopped between two files
};

namespace {

// $VARIABLE/TOLMO/process, or ~/FALLBACK/TOLMO/process when the variable is unset or empty.
std::string xdgFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && *xdg) return std::string(xdg) + "/TOLMO/process";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty as well, the result is relative, such as ./.config/TOLMO/process.
    // create() makes its folders absolute against the current directory.
    return std::string(home && *home ? home : ".") + "/" + fallback + "/TOLMO/process";
}

// Works on the text of the path, so links are not resolved and the folder need not exist:
// "/a/b/../c/" becomes "/a/c". The root keeps its slash.
std::string absoluteFolder(const std::string& dir) {
    std::error_code ec;
    std::string out = std::filesystem::absolute(dir, ec).lexically_normal().string();
    if (ec) out = dir;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Each missing part with mode 0700, as the desktop's folders for user data ask.
std::string makeFolders(const std::string& dir) {
    // Starting at 1 skips the leading slash: "/a/b" makes "/a", then "/a/b", where no further
    // slash is found and substr takes the whole string. A part that exists already is accepted. An
    // empty return means success, anything else is the message.
    for (std::size_t pos = 1;; ++pos) {
        pos = dir.find('/', pos);
        const std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot make the folder " + part + ": " + std::strerror(errno);
        if (pos == std::string::npos) return {};
    }
}

}  // namespace

std::string defaultDataDir() {
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}
std::string defaultConfigDir() {
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}
std::string defaultStateDir() {
    return xdgFolder("XDG_STATE_HOME", ".local/state");
}
std::string defaultSettingsPath() {
    return defaultConfigDir() + "/settings.json";
}

// Defined here because deleting owned_ needs the complete Owned, which the header only declares.
DesktopAdapters::~DesktopAdapters() = default;

LinkInbox& DesktopAdapters::links() {
    return *owned_->links;
}

DeferredHttp& DesktopAdapters::http() {
    return *owned_->http;
}

Result<std::unique_ptr<DesktopAdapters>> DesktopAdapters::create(const DesktopOptions& options, Scheduler& scheduler) {
    std::unique_ptr<DesktopAdapters> a(new DesktopAdapters());
    a->owned_ = std::make_unique<Owned>();
    Owned& o = *a->owned_;

    a->dataDir_ = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(a->dataDir_, ec);
    if (ec) return fail("cannot make the data folder " + a->dataDir_ + ": " + ec.message());
    a->dataDir_ = absoluteFolder(a->dataDir_);

    // Nothing has read the data folder yet. A write cut short leaves its temporary behind; another
    // process on the same folder may be writing its own just now.
    std::vector<std::string> notes;
    std::optional<std::vector<std::string>> evidenceCandidates;
    o.folderLock = std::make_unique<DataFolderLock>(a->dataDir_);
    if (o.folderLock->sole()) {
        const SweepReport swept = sweepStaleTemporaries(a->dataDir_);
        if (swept.removed > 0) notes.push_back("removed " + std::to_string(swept.removed) + " stale temporary files");
        notes.insert(notes.end(), swept.failures.begin(), swept.failures.end());
        // Captures of a run that ended before their step was recorded: listed now, swept below.
        evidenceCandidates = sweepCandidates(PosixFiles(a->dataDir_));
    } else {
        notes.push_back("data folder in use by another process: stale temporaries and evidence left for later");
    }
    o.folderLock->share();

    a->configDir_ = absoluteFolder(options.configDir.empty() ? defaultConfigDir() : options.configDir);
    a->stateDir_ = absoluteFolder(options.stateDir.empty() ? defaultStateDir() : options.stateDir);

    std::string settingsPath = options.settingsPath;
    const std::string configSettings = a->configDir_ + "/settings.json";
    if (settingsPath.empty() && std::filesystem::exists(configSettings, ec)) settingsPath = configSettings;
    if (!settingsPath.empty()) {
        auto settings = loadSettingsFile(settingsPath);
        if (!settings.ok()) return fail(settings.error());
        a->ports_.settings = std::move(*settings);
    }

    // The intro gate wipes the data folder's top-level files, so these two live elsewhere; a copy
    // an earlier build left there is carried over once.
    const auto place = [&](const std::string& dir, const std::string& name) {
        const std::string made = makeFolders(dir);
        if (!made.empty()) notes.push_back(made);
        auto carried = carryOverFile(a->dataDir_ + "/" + name, dir + "/" + name);
        if (!carried.ok()) notes.push_back(carried.error());
        if (carried.ok() && *carried) notes.push_back("carried " + name + " over from the data folder to " + dir);
        return dir + "/" + name;
    };
    const std::string preferencesPath = place(a->configDir_, "preferences.json");
    const std::string logPath = place(a->stateDir_, "diagnostic.log");

    o.files = std::make_unique<PosixFiles>(a->dataDir_, scheduler);
    o.freeSpace = std::make_unique<StatvfsFreeSpace>(a->dataDir_);
    // Made by the first request: a start that sends nothing never opens libcurl.
    o.http = std::make_unique<DeferredHttp>(scheduler, [&scheduler] { return std::make_unique<CurlHttp>(scheduler); });
    o.reachability = std::make_unique<SystemReachability>(options.reachability);
    o.links = std::make_unique<LinkInbox>(scheduler, options.launchLink);
    o.launcher = std::make_unique<DesktopLauncher>(
        scheduler, options.quit ? options.quit : [] {});
    o.device = std::make_unique<DesktopDeviceInfo>(options.versionText.empty() ? std::string(TOLMO_VERSION_TEXT)
                                                                               : options.versionText);
    o.preferences = std::make_unique<JsonPreferences>(preferencesPath);
    o.log = std::make_unique<SpdlogDiagnosticLog>(logPath, options.logToStderr);
    o.archives = std::make_unique<LibarchiveWriter>(scheduler, a->dataDir_);
    o.worker = std::make_unique<ThreadWorker>(scheduler);
    if (!o.log->openError().empty()) notes.push_back("diagnostic log file not opened: " + o.log->openError());
    for (const std::string& line : notes) o.log->log(line);
    if (evidenceCandidates && !evidenceCandidates->empty())
        o.sweeper = std::make_unique<EvidenceSweeper>(a->dataDir_, std::move(*evidenceCandidates), *o.files, *o.log);

    Ports& p = a->ports_;
    p.files = o.files.get();
    p.freeSpace = o.freeSpace.get();
    p.http = o.http.get();
    p.reachability = o.reachability.get();
    p.links = o.links.get();
    p.launcher = o.launcher.get();
    p.device = o.device.get();
    p.preferences = o.preferences.get();
    p.log = o.log.get();
    p.wallClock = &o.wallClock;
    p.guids = &o.guids;
    p.qrEncoder = &o.qrEncoder;
    p.archives = o.archives.get();
    p.worker = o.worker.get();
    return a;
}

}  // namespace tolmo
