#pragma once
// The device as the app reports it: the desktop adapter's, with keepScreenOn made real by
// inhibiting the screen saver for the life of the app.
#include "app/screen_saver_inhibitor.h"
#include "core/platform/device_info.h"

namespace tolmo::app {

class AppDeviceInfo : public DeviceInfo {
public:
    AppDeviceInfo(DeviceInfo& desktop, ScreenSaverInhibitor& inhibitor) : desktop_(desktop), inhibitor_(inhibitor) {}

    PlatformKind platformKind() const override { return desktop_.platformKind(); }
    std::string versionText() const override { return desktop_.versionText(); }
    void keepScreenOn() override;
    Orientation orientation() const override { return desktop_.orientation(); }
    int screenWidth() const override { return desktop_.screenWidth(); }
    void requestOrientation(Orientation o) override { desktop_.requestOrientation(o); }

private:
    DeviceInfo& desktop_;
    ScreenSaverInhibitor& inhibitor_;
};

}  // namespace tolmo::app
