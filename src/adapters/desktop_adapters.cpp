#include "adapters/desktop_adapters.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "adapters/curl_http.h"
#include "adapters/desktop_device_info.h"
#include "adapters/desktop_launcher.h"
#include "adapters/json_preferences.h"
#include "adapters/link_inbox.h"
#include "adapters/posix_files.h"
#include "adapters/settings_file.h"
#include "adapters/spdlog_diagnostic_log.h"
#include "adapters/system_reachability.h"

namespace tolmo {

struct DesktopAdapters::Owned {
    std::unique_ptr<PosixFiles> files;
    std::unique_ptr<CurlHttp> http;
    std::unique_ptr<SystemReachability> reachability;
    std::unique_ptr<LinkInbox> links;
    std::unique_ptr<DesktopLauncher> launcher;
    std::unique_ptr<DesktopDeviceInfo> device;
    std::unique_ptr<JsonPreferences> preferences;
    std::unique_ptr<SpdlogDiagnosticLog> log;
};

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/TOLMO/process";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/TOLMO/process";
}

std::string defaultSettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/TOLMO/process/settings.json";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/TOLMO/process/settings.json";
}

DesktopAdapters::~DesktopAdapters() = default;

LinkInbox& DesktopAdapters::links() { return *owned_->links; }

Result<std::unique_ptr<DesktopAdapters>> DesktopAdapters::create(const DesktopOptions& options, Scheduler& scheduler) {
    std::unique_ptr<DesktopAdapters> a(new DesktopAdapters());
    a->owned_ = std::make_unique<Owned>();
    Owned& o = *a->owned_;

    a->dataDir_ = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(a->dataDir_, ec);
    if (ec) return fail("cannot make the data folder " + a->dataDir_ + ": " + ec.message());
    a->dataDir_ = std::filesystem::absolute(a->dataDir_, ec).lexically_normal().string();
    while (a->dataDir_.size() > 1 && a->dataDir_.back() == '/') a->dataDir_.pop_back();

    std::string settingsPath = options.settingsPath;
    if (settingsPath.empty() && std::filesystem::exists(defaultSettingsPath(), ec)) settingsPath = defaultSettingsPath();
    if (!settingsPath.empty()) {
        auto settings = loadSettingsFile(settingsPath);
        if (!settings.ok()) return fail(settings.error());
        a->ports_.settings = std::move(*settings);
    }

    o.files = std::make_unique<PosixFiles>(a->dataDir_);
    o.http = std::make_unique<CurlHttp>(scheduler);
    o.reachability = std::make_unique<SystemReachability>(options.reachability);
    o.links = std::make_unique<LinkInbox>(scheduler, options.launchLink);
    o.launcher = std::make_unique<DesktopLauncher>(scheduler, options.quit ? options.quit : [] {});
    o.device = std::make_unique<DesktopDeviceInfo>(options.versionText.empty() ? std::string(TOLMO_VERSION_TEXT)
                                                                                : options.versionText);
    o.preferences = std::make_unique<JsonPreferences>(a->dataDir_ + "/preferences.json");
    o.log = std::make_unique<SpdlogDiagnosticLog>(a->dataDir_ + "/diagnostic.log", options.logToStderr);

    Ports& p = a->ports_;
    p.files = o.files.get();
    p.http = o.http.get();
    p.reachability = o.reachability.get();
    p.links = o.links.get();
    p.launcher = o.launcher.get();
    p.device = o.device.get();
    p.preferences = o.preferences.get();
    p.log = o.log.get();
    return a;
}

}  // namespace tolmo
