/*
 * Forwards keepScreenOn to the desktop device, then gives the inhibitor the application's name and
 * a reason.
 */
#include "app/app_device_info.h"

#include <QCoreApplication>

namespace tolmo::app {

void AppDeviceInfo::keepScreenOn() {
    desktop_.keepScreenOn();
    inhibitor_.inhibit(QCoreApplication::applicationName(), QStringLiteral("A process is being carried out"));
}

}  // namespace tolmo::app
