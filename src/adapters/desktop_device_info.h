#pragma once
// Device identity of a desktop run. The launcher works by link here, so the platform kind is the
// link-launching one. The Qt app may subclass this to inhibit the screen saver for real.
#include <string>

#include "core/platform/device_info.h"

namespace tolmo {

class DesktopDeviceInfo : public DeviceInfo {
public:
    explicit DesktopDeviceInfo(std::string versionText, Orientation orientation = Orientation::Portrait,
                               int screenWidth = 1440);

    PlatformKind platformKind() const override;
    std::string versionText() const override { return version_; }
    // Records the wish; a desktop build has no sleep timeout of its own to turn off.
    void keepScreenOn() override;
    Orientation orientation() const override { return orientation_; }
    int screenWidth() const override { return screenWidth_; }
    // A desktop window does not turn: the wish is kept, and the shell draws turned content itself.
    void requestOrientation(Orientation o) override { requested_ = o; }

    Orientation requestedOrientation() const { return requested_; }
    bool screenKeptOn() const { return screenKeptOn_; }
    // The window follows the screen: the shell reports its size as it changes.
    void setOrientation(Orientation o) { orientation_ = o; }
    void setScreenWidth(int width) { screenWidth_ = width; }

private:
    std::string version_;
    Orientation orientation_;
    int screenWidth_;
    Orientation requested_ = Orientation::Portrait;
    bool screenKeptOn_ = false;
};

}  // namespace tolmo
