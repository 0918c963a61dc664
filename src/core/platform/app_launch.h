#pragma once
// Starting another app the way this device starts apps: by package id on Android, by link on the
// link-launching kind, not at all elsewhere. The launcher's result reaches onSuccess or onError,
// and nothing once the owner's token is gone.
#include <functional>
#include <string>

#include "core/platform/app_launcher.h"
#include "core/platform/device_info.h"
#include "core/runtime/life_token.h"

namespace tolmo {

struct AppLaunch {
    std::string package;                // empty: nothing to launch by package id
    std::function<std::string()> link;  // made only where the device launches by link
    std::function<void(const std::string& message)> onSuccess;
    std::function<void(const std::string& message)> onError;
};

void launchApp(AppLauncher& launcher, PlatformKind kind, AppLaunch launch, const LifeToken& owner);

}  // namespace tolmo
