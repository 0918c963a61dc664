#pragma once
#include <string>

namespace tolmo {

// Android launches by package id; the link-launching kind (iOS) by link.
enum class PlatformKind { Android, IOS, Other };
enum class Orientation { Portrait, Landscape };

class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    virtual PlatformKind platformKind() const = 0;
    virtual std::string versionText() const = 0;
    virtual void keepScreenOn() = 0;  // sleep timeout off
    virtual Orientation orientation() const = 0;
    // Turns the screen (landscape is landscape-left); a device that cannot turn ignores it.
    virtual void requestOrientation(Orientation orientation) = 0;
    virtual int screenWidth() const = 0;
};

}  // namespace tolmo
