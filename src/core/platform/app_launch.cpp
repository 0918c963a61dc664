/*
 * Picks the launch call by platform kind and routes its result to the matching handler, through a
 * callback tied to the owner's token.
 */
#include "core/platform/app_launch.h"

#include <utility>

namespace tolmo {

void launchApp(AppLauncher& launcher, PlatformKind kind, AppLaunch launch, const LifeToken& owner) {
    AppLauncher::Callback done = owner.guard(
        [onSuccess = std::move(launch.onSuccess), onError = std::move(launch.onError)](const LaunchResult& r) {
            const auto& handler = r.success ? onSuccess : onError;
            if (handler) handler(r.message);
        });
    switch (kind) {
        case PlatformKind::Android:
            // With an empty package neither handler is called, so the caller gets no answer.
            if (!launch.package.empty()) launcher.launchPackage(launch.package, std::move(done));
            break;
        case PlatformKind::IOS:
            if (launch.link) launcher.launchLink(launch.link(), std::move(done));
            break;
        case PlatformKind::Other:
            break;
    }
}

}  // namespace tolmo
