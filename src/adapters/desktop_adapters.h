#pragma once
// The real adapters of a desktop run, owned together, and the Ports that point at them.
// Shared by the application and the headless driver; the app replaces the ports it has better
// versions of (video, camera, ...) before it builds the App.
#include <functional>
#include <memory>
#include <string>

#include "core/platform/ports.h"
#include "core/runtime/result.h"

namespace tolmo {

class DeferredHttp;
class LinkInbox;
class Scheduler;

struct DesktopOptions {
    std::string dataDir;                // empty: $XDG_DATA_HOME/TOLMO/process (or ~/.local/share/...)
    std::string configDir;              // preferences; empty: $XDG_CONFIG_HOME/TOLMO/process (or ~/.config/...)
    std::string stateDir;               // diagnostic log; empty: $XDG_STATE_HOME/TOLMO/process (or ~/.local/state/...)
    std::string settingsPath;           // empty: settings.json of the config folder when that file exists
    std::string launchLink;             // the link the app was launched with, if any
    std::string reachability = "auto";  // "auto", "online" or "offline"
    std::string versionText;            // empty: the build's version
    bool logToStderr = true;
    std::function<void()> quit;  // what the launcher's quit() does
};

// The default folders of this user: persistent data, configuration (settings, preferences) and
// state (the diagnostic log). The data folder holds only what the module itself keeps there,
// since the intro gate wipes its top-level files.
std::string defaultDataDir();
std::string defaultConfigDir();
std::string defaultStateDir();
// The settings file read when none is named: $XDG_CONFIG_HOME/TOLMO/process/settings.json.
std::string defaultSettingsPath();

class DesktopAdapters {
public:
    // Fails when the data folder cannot be made or the settings file cannot be read. Before anything
    // reads the data folder, deletes the temporaries that an interrupted write left in it and lists
    // the evidence files, of which those no stored record names are deleted on a thread of its own
    // while the module starts (unless another process uses the folder; the evidence folder is listed
    // by nothing else until then), and carries preferences.json and diagnostic.log over from the
    // data folder, where earlier builds kept them, to the config and state folders.
    static Result<std::unique_ptr<DesktopAdapters>> create(const DesktopOptions& options, Scheduler& scheduler);
    ~DesktopAdapters();

    Ports& ports() { return ports_; }
    LinkInbox& links();
    // The ports' Http: made on its first request; the app holds requests until its first frame.
    DeferredHttp& http();
    const std::string& dataDir() const { return dataDir_; }
    const std::string& configDir() const { return configDir_; }
    const std::string& stateDir() const { return stateDir_; }

private:
    DesktopAdapters() = default;
    struct Owned;
    std::unique_ptr<Owned> owned_;
    Ports ports_;
    std::string dataDir_;
    std::string configDir_;
    std::string stateDir_;
};

}  // namespace tolmo
