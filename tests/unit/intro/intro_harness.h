/*
 * Runs the intro screen on fake ports, with time that moves only when a test calls run. The
 * constructor fills the settings, start builds the App with its module screens and enters "Intro",
 * and run then plays frames. Call start first: until then app is empty, and the other methods go
 * through it.
 */
#pragma once
// The intro screen on fakes and a virtual clock.
#include <memory>
#include <string>

#include "core/screens/app.h"
#include "core/screens/screens.h"
#include "core/session/config.h"
#include "support/fake_ports.h"
#include "support/test_support.h"

namespace tolmo::test {

struct IntroHarness : FakePorts {
    Frames f;
    std::unique_ptr<App> app;

    IntroHarness() {
        ports.settings.values = {{"reviewStatusUrl", "https://review.test/default/temporary_apple_review"},
                                 {"reviewTokenUrl", "https://review.test/default/temporaryJWT"},
                                 {"reviewLink", "https://dev.platform.test"},
                                 {"reviewUserEmail", "review@example.com"},
                                 {"reviewDeviceId", "0f0e0d0c-0b0a-4908-8706-050403020100"},
                                 {"reviewSessionId", "0badc0de"}};
    }

    // The link is in place before the App exists, so that the intro finds it from its first step.
    void start(const std::string& launchLink = {}) {
        links.setLaunchLink(launchLink);
        app = std::make_unique<App>(ports, f.scheduler);
        addModuleScreens(*app);
        app->start("Intro");
    }

    void run(double seconds) {
        // Rounds to the nearest whole frame: with frames of 0.02 seconds, 0.055 gives 3.
        const int n = static_cast<int>(seconds / f.frameSeconds + 0.5);
        for (int i = 0; i < n; ++i) {
            f.clock.advance(Seconds{f.frameSeconds});
            app->frame();
        }
    }

    Config& config() { return *app->config(); }
    std::string screen() const { return app->screenName(); }
    Node& node(const std::string& name) {
        Node* n = app->screen() ? app->screen()->find(name) : nullptr;
        if (!n) throw std::runtime_error("no node " + name);
        return *n;
    }
    bool shown(const std::string& name) { return node(name).visible(); }
};

}  // namespace tolmo::test
