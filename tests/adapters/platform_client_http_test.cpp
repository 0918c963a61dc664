// The platform client over the curl adapter, against a real server on loopback: what a server
// makes of the addresses the client builds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "adapters/curl_http.h"
#include "core/api/platform_client.h"
#include "core/screens/service_ports.h"
#include "core/session/config.h"
#include "http_test_server.h"
#include "steady_frames.h"
#include "support/fake_ports.h"
#include "support/signed_in.h"

namespace tolmo {
namespace {

Routine fetchInto(ApiCall call, std::optional<PlatformReply>* out) {
    PlatformReply r = co_await call;
    *out = std::move(r);
}

TEST(PlatformClientOverCurl, HostileTypedTextsReachTheServerAsOneQueryValue) {
    test::SteadyFrames frames;
    test::HttpTestServer server;
    CurlHttp http(frames.scheduler);
    test::FakePorts fakes;
    fakes.use(&Ports::http, http);
    Config config(sessionPorts(fakes.ports));
    test::signIn(config, {.link = "http://127.0.0.1:" + std::to_string(server.port()), .jwt = "tok"});
    PlatformClient client(platformPorts(fakes.ports));
    client.setSession(&config);

    for (const std::string typed : {"a&n=b", "what?#x", "100% + 1", "Válvula ç", "line\r\nX-Evil: 1", "a;b/c"}) {
        std::optional<PlatformReply> got;
        RoutineScope scope;
        scope.start(fetchInto(client.get("/hello", Query().text("n", typed)), &got));
        ASSERT_TRUE(frames.runUntil([&] { return got.has_value(); })) << typed;
        // The route answers "hello " and the value of its one parameter "n".
        EXPECT_EQ(got->text, "hello " + typed);
    }
}

}  // namespace
}  // namespace tolmo
