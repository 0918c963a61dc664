// The home screen against the real platform-sim over the real HTTP adapter: a request with a token
// the platform does not hold opens the session panel, and the token reaches no log line.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "adapters/curl_http.h"
#include "core/api/platform_client.h"
#include "core/records/record_files.h"
#include "core/runtime/clock.h"
#include "core/screens/app.h"
#include "core/screens/home_screen.h"
#include "core/session/config.h"
#include "sim_process.h"
#include "support/fake_ports.h"
#include "support/signed_in.h"

namespace tolmo {
namespace {

// Must differ from the token the simulator is started with, or the request would be accepted.
constexpr const char* kStaleToken = "eyJhbGciOiJIUzI1NiJ9.st4le-t0k3n-0000";

const OperationTexts kLookupTexts{{"Busca", "Búsqueda", "Search"}, {"Erro: ", "Error: ", "Error: "}};

// What a home flow does with a request: send it, then show what a failure means.
Routine lookUp(PlatformClient& client, bool& done) {
    // This is a coroutine holding references, so the client and `done` must outlive it; in the
    // test both last until the end of the body.
    ApiCall call = client.get("/processes/41", Query().number("process_type_id", 1), "process");
    PlatformReply reply = co_await call;
    client.showFailure(reply, kLookupTexts);
    // Set only after the failure has been handed to the client, so the waiting loop cannot end
    // before that.
    done = true;
}

TEST(SessionExpired, APlatformThatRefusesTheTokenOpensTheSessionPanel) {
    sim::test::SimProcess sim({"--token", sim::test::kToken});
    ASSERT_TRUE(sim.started()) << sim.err();

    SteadyClock clock;
    Scheduler scheduler(clock);
    CurlHttp http(scheduler);
    test::FakePorts fakes;
    fakes.use(&Ports::http, http);
    const test::FakeDiagnosticLog& log = fakes.log;
    writeRecordFile(fakes.files, instructionPath(), Instruction{"NO"});

    App app(fakes.ports, scheduler);
    test::signIn(app.ensureConfig(), {.language = "en", .link = sim.base(), .jwt = kStaleToken});
    app.addScreen("Home", [](App& a) { return std::move(makeHomeScreen(a).screen); });
    app.start("Home");

    bool done = false;
    app.screen()->start(lookUp(app.platform(), done));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        app.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done) << "no reply from the platform";
    for (int i = 0; i < 60; ++i) app.frame();

    Node* panel = app.screen()->find("panelSession");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->visible());
    EXPECT_FALSE(app.screen()->find("panelModal")->visible());
    EXPECT_NE(sim.out().find("/processes/41"), std::string::npos);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kStaleToken), std::string::npos) << line;
    EXPECT_EQ(sim.out().find(kStaleToken), std::string::npos);
}

}  // namespace
}  // namespace tolmo
