/*
 * Answers device queries straight from public fields, so a changed field shows at the next call,
 * and records the calls that would act on a device.
 */
#pragma once
#include <string>
#include <vector>

#include "core/platform/device_info.h"

namespace tolmo::test {

// Device identity as plain fields the test sets.
class FakeDeviceInfo : public DeviceInfo {
public:
    PlatformKind platform = PlatformKind::IOS;
    std::string version = "1.0.0";
    Orientation screenOrientation = Orientation::Portrait;
    int width = 1440;
    int keepScreenOnCalls = 0;
    // Requests are only recorded: screenOrientation stays as it is until the test assigns it.
    std::vector<Orientation> orientationRequests;

    PlatformKind platformKind() const override { return platform; }
    std::string versionText() const override { return version; }
    void keepScreenOn() override;
    Orientation orientation() const override { return screenOrientation; }
    int screenWidth() const override { return width; }
    void requestOrientation(Orientation o) override { orientationRequests.push_back(o); }
};

}  // namespace tolmo::test
