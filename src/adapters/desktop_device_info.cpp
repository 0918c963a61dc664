/*
 * Answers questions about the device from values handed in at construction or by the shell, and
 * only notes the wishes made of it.
 */
#include "adapters/desktop_device_info.h"

#include <utility>

namespace tolmo {

DesktopDeviceInfo::DesktopDeviceInfo(std::string versionText, Orientation orientation, int screenWidth)
    : version_(std::move(versionText)), orientation_(orientation), screenWidth_(screenWidth) {}

PlatformKind DesktopDeviceInfo::platformKind() const {
    return PlatformKind::IOS;
}

void DesktopDeviceInfo::keepScreenOn() {
    screenKeptOn_ = true;
}

}  // namespace tolmo
