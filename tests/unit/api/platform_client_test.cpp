/*
 * Follows requests through the platform client on a faked network: what is sent, how the reply is
 * classified, which panel shows a failure and what happens after the login app is launched. A
 * request test usually scripts the reply on the rig's http fake, awaits the call, which runs one
 * frame, and then reads back the recorded requests, log or panels. Panels are lent through a
 * lease, and messages appear only while it is held. Screen lifetime is tested with a whole App,
 * since there the screen owns the waiting routine.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "client_rig.h"
#include "core/screens/app.h"
#include "core/screens/service_ports.h"
#include "core/ui/screen.h"

namespace tolmo {
namespace {

using test::ClientRig;
using test::FakeHttp;
using test::kBase;
using test::kToken;
using test::RecordingPanels;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Compared as a whole list, so the order counts too. Authorization comes last, which the token
// test relies on when it looks at the last header.
const Headers kStandard{
    {"Content-Type", "application/json"}, {"X-Requested-With", "XMLHttpRequest"}, {"Authorization", kToken}};

// ---- requests ----

TEST(PlatformRequests, ApiGetAndPostCarryTheStandardHeadersOnTheUserLane) {
    // The replies are of no interest here; the test reads only what the fake recorded.
    ClientRig rig;
    rig.await(rig.client.get("/processes/15", Query().number("process_type_id", 2).literal("active", "1"), "process"));
    // Holds "&", "=", "?" and a letter outside ASCII, all of which form encoding would change, so
    // an equal body proves that the bytes went untouched.
    const std::string log = R"({"id":"a","answer":"sim & não = ok?"})";
    rig.await(rig.client.post("/processes/15/revisions/3/synchronize_processes_log", log));

    ASSERT_EQ(rig.http.requests().size(), 2u);
    const HttpRequest& get = rig.http.requests()[0];
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.url, std::string(kBase) + "/processes/15?process_type_id=2&active=1");
    EXPECT_EQ(get.headers, kStandard) << "a GET still carries Content-Type; the token goes as stored";
    EXPECT_TRUE(get.body.empty());
    EXPECT_EQ(get.lane, HttpLane::User);
    EXPECT_EQ(get.stallTimeoutMs, 0) << "the adapter's limit without progress";

    const HttpRequest& post = rig.http.requests()[1];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, std::string(kBase) + "/processes/15/revisions/3/synchronize_processes_log");
    EXPECT_EQ(post.headers, kStandard);
    EXPECT_EQ(post.body, log) << "the JSON text's bytes, not form-encoded";
    EXPECT_EQ(post.lane, HttpLane::User);
}

// The token and the address are read from the config at each request, not copied when the session
// is set: both change here between two calls on the same client. The double space inside the token
// must survive. With no token at all the header is still sent, with an empty value.
TEST(PlatformRequests, TheTokenGoesExactlyAsTheSessionHoldsItNow) {
    ClientRig rig;
    rig.config.jwt = "Bearer  two words";
    rig.await(rig.client.get("/global/pictograms?2024-05-01"));
    rig.config.jwt.reset();
    rig.config.link = "http://other.test";
    rig.await(rig.client.get("/processes?process_type_id=1"));
    ASSERT_EQ(rig.http.requests().size(), 2u);
    EXPECT_EQ(rig.http.requests()[0].url, std::string(kBase) + "/global/pictograms?2024-05-01");
    EXPECT_EQ(rig.http.requests()[0].headers.back().second, "Bearer  two words");
    EXPECT_EQ(rig.http.requests()[1].url, "http://other.test/processes?process_type_id=1");
    EXPECT_EQ(rig.http.requests()[1].headers.back(), std::make_pair(std::string("Authorization"), std::string()));
}

// Both addresses lie outside the platform, so the session's token must not reach them. Media goes
// with no headers at all, an outside request with the two standard ones that identify nobody. The
// picture's first byte lies above 0x7F and must come through unchanged.
TEST(PlatformRequests, MediaAndOutsideRequestsCarryNoToken) {
    ClientRig rig;
    rig.http.replyOk("https://media.test/steps/7.png", "\x89PNG bytes");
    auto progress = std::make_shared<HttpProgress>();
    const auto media = rig.await(rig.client.media("https://media.test/steps/7.png", progress));
    rig.await(rig.client.getOutside("https://review.test/default/temporary_apple_review"));

    ASSERT_EQ(rig.http.requests().size(), 2u);
    EXPECT_EQ(rig.http.requests()[0].method, "GET");
    EXPECT_TRUE(rig.http.requests()[0].headers.empty());
    const Headers two{{"Content-Type", "application/json"}, {"X-Requested-With", "XMLHttpRequest"}};
    EXPECT_EQ(rig.http.requests()[1].headers, two);

    ASSERT_TRUE(media.has_value());
    EXPECT_TRUE(media->ok);
    EXPECT_EQ(media->bytes, "\x89PNG bytes");
    EXPECT_TRUE(progress->done);
    EXPECT_EQ(progress->fraction, 1.0);
}

// An empty body is no failure: 204 succeeds with nothing in it. A 404 that brings a page does
// fail, and its bytes are dropped, so that an error page can never be kept as if it were the
// picture or video.
TEST(PlatformRequests, MediaSucceedsOnlyWithACompletedTransferAndASuccessStatus) {
    struct {
        const char* name;
        HttpReply reply;
        bool ok;
    } cases[] = {
        {"200", FakeHttp::ok("bytes"), true},
        {"204 empty", FakeHttp::status(204), true},
        {"404 with a page", FakeHttp::status(404, "<html>not found</html>"), false},
        {"500", FakeHttp::status(500, "bytes"), false},
        {"refused", FakeHttp::refused(), false},
    };
    for (auto& c : cases) {
        ClientRig rig;
        rig.http.reply("https://media.test/a.mp4", c.reply);
        const auto got = rig.await(rig.client.media("https://media.test/a.mp4"));
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(got->ok, c.ok) << c.name;
        if (!c.ok) {
            EXPECT_TRUE(got->bytes.empty()) << c.name;
        }
    }
}

// The HTTP status decides nothing once a transfer has completed: a 500 with an envelope is a
// refusal with its description, while a 200 with a page is unidentified. A transfer that broke is
// the exception, because its text is thrown away before it is judged.
TEST(PlatformRequests, RepliesAreJudgedByTheirTextAlone) {
    ClientRig rig;
    const std::string refusal = R"({"result":{"type":"E","description":"Processo inativo"}})";
    rig.http.reply(std::string(kBase) + "/a", FakeHttp::status(500, refusal));
    rig.http.reply(std::string(kBase) + "/b", FakeHttp::ok("<html>gateway</html>"));
    // Part of a success arrived before the connection broke: still a failed transfer.
    HttpReply broken = FakeHttp::ok(R"({"result":{"type":"S"},"process":{}})");
    broken.ok = false;
    broken.transportError = 56;
    broken.error = "Recv failure: Connection reset by peer";
    rig.http.reply(std::string(kBase) + "/c", broken);

    const auto a = rig.await(rig.client.get("/a"));
    const auto b = rig.await(rig.client.get("/b"));
    // By itself this body reads as a success, so only the broken transfer can make the reply
    // unidentified.
    const auto c = rig.await(rig.client.get("/c", {}, "process"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->kind, ReplyKind::Refused) << "an error status with an envelope is classified by its body";
    EXPECT_EQ(a->description, "Processo inativo");
    EXPECT_EQ(b->kind, ReplyKind::Unidentified);
    EXPECT_EQ(c->kind, ReplyKind::Unidentified);
    EXPECT_TRUE(c->text.empty()) << "a failed transfer yields empty text";
}

// The call still completes, with an unidentified reply, so a routine that awaits it is not left
// hanging. The same must hold when the session has no address and when the client was never given
// a session.
TEST(PlatformRequests, WithoutAPlatformAddressNothingIsSent) {
    ClientRig rig;
    rig.config.link.reset();
    const auto got = rig.await(rig.client.get("/processes/5"));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->kind, ReplyKind::Unidentified);
    EXPECT_TRUE(rig.http.requests().empty());

    PlatformClient unbound(platformPorts(rig.ports));
    EXPECT_EQ(rig.await(unbound.get("/processes/5"))->kind, ReplyKind::Unidentified);
    EXPECT_TRUE(rig.http.requests().empty());
}

// ---- query values ----

std::string percentDecode(const std::string& s) {
    // Undoes percent encoding only and leaves "+" as it is, so a plus sign that was sent raw would
    // not be mistaken for a space. In "100%25" the sign at index 3 has two digits after it and
    // becomes "%", giving "100%". A "%" with fewer than two characters after it is copied as it
    // stands.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The query as a server splits it: at "&", then at the first "=", then decoded. A "#" would end
// the address before it.
std::vector<std::pair<std::string, std::string>> serverSees(const std::string& url) {
    // Expects an address that has a "?"; what lies before it is dropped.
    std::string q = url.substr(url.find('?') + 1);
    q = q.substr(0, q.find('#'));
    std::vector<std::pair<std::string, std::string>> params;
    std::size_t begin = 0;
    // The "<=" lets an empty last piece count as a parameter. For "a=1&b=" the pieces start at 0
    // and 4; the last one ends at 6, begin becomes 7 and the loop stops.
    while (begin <= q.size()) {
        std::size_t end = q.find('&', begin);
        if (end == std::string::npos) end = q.size();
        const std::string part = q.substr(begin, end - begin);
        const std::size_t eq = part.find('=');
        // Without a "=" the whole piece is the name and the value is empty.
        params.emplace_back(percentDecode(part.substr(0, eq)),
                            eq == std::string::npos ? "" : percentDecode(part.substr(eq + 1)));
        begin = end + 1;
    }
    return params;
}

// Each text is checked twice: against its exact encoding, and by splitting the address as a server
// would. Sent raw, "a&asset_id=9" would arrive as a value "a" and a third parameter, so the count
// of two proves that typed text cannot add one. Encoding works on UTF-8 bytes: "á" is two bytes
// and becomes %C3%A1. Letters, digits and "-._~" stay as they are.
TEST(QueryValues, TypedTextsReachTheServerAsOneValue) {
    struct {
        const char* typed;
        const char* encoded;
    } cases[] = {
        {"Bomba 3", "Bomba%203"},
        {"a&asset_id=9", "a%26asset_id%3D9"},
        {"what?#frag", "what%3F%23frag"},
        {"100%", "100%25"},
        {"a+b", "a%2Bb"},
        {"Válvula ç", "V%C3%A1lvula%20%C3%A7"},
        {"line\r\nHost: evil", "line%0D%0AHost%3A%20evil"},
        {"/../x;y", "%2F..%2Fx%3By"},
        {"\"quoted\",'single'", "%22quoted%22%2C%27single%27"},
        {"safe-._~AZaz09", "safe-._~AZaz09"},
        {"", ""},
    };
    for (const auto& c : cases) {
        ClientRig rig;
        rig.await(rig.client.get("/processes", Query().number("process_type_id", 1).text("name", c.typed)));
        ASSERT_EQ(rig.http.requests().size(), 1u);
        const std::string& url = rig.http.requests()[0].url;
        EXPECT_EQ(url, std::string(kBase) + "/processes?process_type_id=1&name=" + c.encoded) << c.typed;
        const auto params = serverSees(url);
        ASSERT_EQ(params.size(), 2u) << c.typed;
        EXPECT_EQ(params[1].first, "name");
        EXPECT_EQ(params[1].second, c.typed);
    }
}

// literal() does no encoding, quotes and commas included, so it suits fixed texts and not what a
// user types; text() is for that. A query with nothing in it gives an empty string, without a lone
// "?".
TEST(QueryValues, NumbersAndLiteralsGoAsWritten) {
    EXPECT_EQ(Query().number("asset_id", -12).number("n", 1234567).str(), "?asset_id=-12&n=1234567");
    EXPECT_EQ(Query().literal("role", R"("requester","specialist","guest")").str(),
              R"(?role="requester","specialist","guest")");
    EXPECT_EQ(Query().str(), "");
}

// ---- the token stays out of texts ----

TEST(TokenSecrecy, NeitherTheLogNorAShownTextNorADescriptionHoldsTheToken) {
    // Plants the token in each place a text could pick it up: the transport's error, the
    // platform's description, a page's body, a media address and the launcher's error. Then it
    // searches the log and the panels for it.
    ClientRig rig;
    RecordingPanels panels;
    PanelsLease lease = rig.client.lendPanels(panels);
    const std::string token = kToken;
    const OperationTexts texts{{"T", "T", "T"}, {"P: ", "P: ", "P: "}};

    HttpReply failed = FakeHttp::refused();
    failed.error = "proxy said: Authorization " + token + " rejected";
    rig.http.reply(std::string(kBase) + "/fail", failed);
    rig.http.replyOk(std::string(kBase) + "/echo",
                     R"({"result":{"type":"E","description":"token )" + token + R"( unknown"}})");
    rig.http.reply(std::string(kBase) + "/page", FakeHttp::status(401, "<p>" + token + "</p>"));
    rig.http.reply("https://media.test/x.png?sig=" + token, FakeHttp::status(403));

    for (const char* path : {"/fail", "/echo", "/page"}) {
        const auto reply = rig.await(rig.client.get(path));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->description.find(token), std::string::npos) << path;
        rig.client.showFailure(*reply, texts);
    }
    rig.await(rig.client.media("https://media.test/x.png?sig=" + token));
    rig.client.openTolmoLogin();
    rig.launcher.failNext("opener failed for tolmologin://mylink?jwt=" + token);
    // Runs past the 0.6 s wait, so that the message after the failed launch is among the panels'
    // events when they are searched.
    rig.f.run(1.0);

    // Three failed requests, one failed media transfer and one failed launch give at least five
    // lines. Without this, an empty log would pass the searches below.
    EXPECT_GE(rig.log.lines().size(), 5u) << rig.log.text();
    EXPECT_EQ(rig.log.text().find(token), std::string::npos) << rig.log.text();
    // Masking part of the token would satisfy the search above, so a fragment is looked for as
    // well.
    EXPECT_EQ(rig.log.text().find("s3ss10n"), std::string::npos) << "nor a part of it";
    ASSERT_GE(panels.events.size(), 3u);
    for (const auto& e : panels.events) EXPECT_EQ(e.find(token), std::string::npos) << e;
    // The second event belongs to "/echo", as the loop shows the failures in order. Only the token
    // is replaced; the words around it stay readable.
    EXPECT_EQ(panels.events[1], "modal: T | P: token *** unknown</color></b>");
}

// ---- a request and its screen ----

Routine awaitReply(ApiCall call, std::optional<PlatformReply>* out) {
    // out is written only after the reply arrives, so an empty optional means that the routine is
    // still waiting or was destroyed. What out points to must outlive the routine.
    PlatformReply r = co_await call;
    *out = std::move(r);
}

// The routine is started on the screen, so the request lives exactly as long as the screen does.
// Holding is switched on before the app starts, because the builder of the first screen sends the
// request and it would otherwise be answered.
TEST(RequestLifetime, AnUnansweredRequestWaitsAndDiesWithItsScreen) {
    test::Frames f;
    test::FakePorts fakes;
    FakeHttp& http = fakes.http;
    App app(fakes.ports, f.scheduler);
    app.ensureConfig().link = kBase;
    std::optional<PlatformReply> got;
    app.addScreen("Home", [&](App& a) {
        auto s = std::make_unique<Screen>("Home", a.scheduler());
        s->start(awaitReply(a.platform().get("/processes/5", Query().number("process_type_id", 1)), &got));
        return s;
    });
    app.addScreen("Process", [](App& a) { return std::make_unique<Screen>("Process", a.scheduler()); });
    http.hold(true);
    app.start("Home");

    // Ten minutes without an answer: no time limit ends it, the screen keeps waiting.
    for (int i = 0; i < 600; ++i) {
        // 600 steps of one second each, with a frame after every step so that a time limit would
        // have its chance to fire.
        f.clock.advance(Seconds{1.0});
        app.frame();
    }
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(http.held(), 1u);
    EXPECT_EQ(http.abandonedCount(), 0);

    app.loadScreen("Process");
    app.frame();
    EXPECT_EQ(http.abandonedCount(), 1) << "the transfer is abandoned with its screen";
    // Answers whatever is still held, to show that a late reply does not reach the destroyed
    // routine or write to got.
    http.releaseAll();
    app.frame();
    EXPECT_FALSE(got.has_value()) << "a gone routine is never resumed";
}

// Replies are let go one at a time, in the order of sending. After the first, only the first
// routine may have finished; the two replies differ in kind, so a mix-up would show.
TEST(RequestLifetime, SeveralRequestsInFlightEachGetTheirOwnReply) {
    ClientRig rig;
    rig.http.hold(true);
    std::optional<PlatformReply> first, second;
    RoutineScope scope;
    scope.start(awaitReply(rig.client.get("/processes?process_type_id=1&name=a"), &first));
    scope.start(awaitReply(rig.client.get("/processes?process_type_id=1&name=b"), &second));
    rig.http.releaseNextWith(FakeHttp::ok(R"({"result":{"type":"E","description":"first"}})"));
    rig.f.step();
    EXPECT_TRUE(first.has_value());
    EXPECT_FALSE(second.has_value());
    rig.http.releaseNextWith(FakeHttp::ok(R"({"result":{"type":"S"},"processes":[]})"));
    rig.f.step();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->description, "first");
    EXPECT_EQ(second->kind, ReplyKind::Success);
}

// ---- what a failure shows ----

TEST(FailureDisplay, EachClassOnItsPanelInTheSessionsLanguage) {
    // Six calls give five events, because a success shows nothing. An expired session goes to the
    // session panel, unless the caller asks for it to be treated as a refusal; then it is a modal
    // with the operation's title and prefix. An unidentified reply gets a fixed text without the
    // prefix.
    ClientRig rig;
    rig.config.language = "es-419";
    RecordingPanels panels;
    std::optional<PanelsLease> lease(rig.client.lendPanels(panels));
    const OperationTexts texts{{"Título", "Título ES", "Title"}, {"Pref: ", "Pref ES: ", "Pref EN: "}};
    const PlatformReply expired = classifyReply(R"({"result":{"type":"E","description":"Invalid Session"}})");

    rig.client.showFailure(classifyReply(R"({"result":{"type":"S"}})"), texts);
    rig.client.showFailure(expired, texts);
    rig.client.showFailure(expired, texts, SessionCheck::AsRefusal);
    rig.client.showFailure(classifyReply(R"({"result":{"type":"E","description":"x"}})"), texts);
    rig.client.showFailure(classifyReply(""), texts);
    // Only "es-419" selects the Spanish texts; plain "es" falls back to English, as the last
    // expected line shows.
    rig.config.language = "es";
    rig.client.showSessionExpired();
    const std::vector<std::string> expected{
        "session: Sesión expirada | Su sesión ha caducado. Debe iniciar sesión en TOLMO para volver a autenticarse.",
        "modal: Título ES | Pref ES: Invalid Session</color></b>",
        "modal: Título ES | Pref ES: x</color></b>",
        "modal: Título ES | No fue posible identificar el error que ocurrió. Inténtalo de nuevo.",
        "session: Session expired | Your session has expired. You need to log in to TOLMO login to re-authenticate.",
    };
    EXPECT_EQ(panels.events, expected);

    // Once the screen has given its panels back, nothing is shown anywhere.
    lease.reset();
    EXPECT_FALSE(rig.client.hasPanels());
    rig.client.showFailure(expired, texts);
    EXPECT_EQ(panels.events.size(), expected.size());
}

// When screens change, the new one may borrow before the old one gives back. Ending a lease
// therefore withdraws only the panels it was made for; clearing whatever is lent at that moment
// would leave the new screen mute.
TEST(FailureDisplay, ANewerScreensPanelsOutliveAnOlderLease) {
    ClientRig rig;
    RecordingPanels oldPanels, newPanels;
    std::optional<PanelsLease> older(rig.client.lendPanels(oldPanels));
    PanelsLease newer = rig.client.lendPanels(newPanels);
    older.reset();
    rig.client.showSessionExpired();
    EXPECT_TRUE(oldPanels.events.empty());
    EXPECT_EQ(newPanels.events.size(), 1u);
}

// ---- re-login ----

struct ReLoginCase {
    // One platform and launch result, with all that must follow. launches holds what was asked of
    // the launcher and awaits a result; urls holds the addresses opened afterwards, which happens
    // only where a package was launched first.
    const char* name;
    PlatformKind platform;
    bool launchSucceeds;
    std::vector<std::string> launches;  // "package X" or "link X"
    std::vector<std::string> urls;
    int quits;
    std::vector<std::string> panelEvents;  // after the launcher's result and 1 s of frames
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ReLoginCase& c, std::ostream* os) {
    *os << c.name;
}

class ReLoginTable : public ::testing::TestWithParam<ReLoginCase> {};

// In Portuguese because the rig signs in with pt-BR; the quoted name is the customer_name that the
// test sets.
const std::string kNotInstalledPt =
    "modal: Módulo não instalado no device | Entre em contato com com o suporte \"Cliente X\" para solicitar a "
    "instalação.";

// The launch must be recorded before a single frame has run, so the request to the launcher is
// made inside the call itself. The launcher's result is then given by hand, and one second of
// frames covers the 0.6 s wait. On the platform that launches nothing, the failure finds nothing
// pending and must leave everything empty.
TEST_P(ReLoginTable, LaunchesTheLoginAppAndActsOnItsResult) {
    const ReLoginCase& c = GetParam();
    ClientRig rig;
    rig.device.platform = c.platform;
    rig.config.customer_name = "Cliente X";
    RecordingPanels panels;
    PanelsLease lease = rig.client.lendPanels(panels);

    rig.client.openTolmoLogin();
    std::vector<std::string> launches;
    for (const auto& l : rig.launcher.launches())
        launches.push_back((l.kind == test::FakeAppLauncher::Launch::Kind::Package ? "package " : "link ") + l.target);
    EXPECT_EQ(launches, c.launches);
    if (c.launchSucceeds)
        rig.launcher.succeedNext();
    else
        rig.launcher.failNext("not installed");
    rig.f.run(1.0);
    EXPECT_EQ(rig.launcher.urls(), c.urls);
    EXPECT_EQ(rig.launcher.quits(), c.quits);
    EXPECT_EQ(panels.events, c.panelEvents);
}

// Success opens the link after a package launch, while on iOS the link was the launch itself, so
// urls stays empty there; both end by quitting once. Failure never quits and shows the message
// instead.
INSTANTIATE_TEST_SUITE_P(
    Platforms, ReLoginTable,
    ::testing::Values(ReLoginCase{"AndroidSuccess",
                                  PlatformKind::Android,
                                  true,
                                  {"package com.TOLMO.login"},
                                  {"tolmologin://mylink?"},
                                  1,
                                  {}},
                      ReLoginCase{
                          "LinkPlatformSuccess", PlatformKind::IOS, true, {"link tolmologin://mylink?"}, {}, 1, {}},
                      ReLoginCase{"AndroidError",
                                  PlatformKind::Android,
                                  false,
                                  {"package com.TOLMO.login"},
                                  {},
                                  0,
                                  {"close", "hide", kNotInstalledPt}},
                      ReLoginCase{"LinkPlatformError",
                                  PlatformKind::IOS,
                                  false,
                                  {"link tolmologin://mylink?"},
                                  {},
                                  0,
                                  {"close", "hide", kNotInstalledPt}},
                      ReLoginCase{"OtherPlatformDoesNothing", PlatformKind::Other, false, {}, {}, 0, {}}),
    [](const ::testing::TestParamInfo<ReLoginCase>& info) { return std::string(info.param.name); });

// The closing begins in the same call that reports the failure, before a frame runs. At 0.55 s
// there is still one event; at 0.65 s the wait of 0.6 s is over, and the panel is hidden before
// the message appears.
TEST(ReLogin, TheMessageFollowsTheClosingAnimationAfterSixTenthsOfASecond) {
    ClientRig rig;
    rig.config.language = "en";
    rig.config.customer_name = "ACME";
    RecordingPanels panels;
    PanelsLease lease = rig.client.lendPanels(panels);
    rig.client.openTolmoLogin();
    rig.launcher.failNext("no handler");
    EXPECT_EQ(panels.events, std::vector<std::string>{"close"});
    rig.f.run(0.55);
    EXPECT_EQ(panels.events.size(), 1u);
    rig.f.run(0.1);
    const std::vector<std::string> expected{
        "close", "hide",
        "modal: Module not installed on device | Get in touch with support \"ACME\" to request installation."};
    EXPECT_EQ(panels.events, expected);
}

// Three ways for a result to come too late: during the wait, after the lease has ended, and after
// the client is destroyed. Each must end without a message or a quit.
TEST(ReLogin, AResultAfterItsScreenOrItsClientIsGoneShowsNothing) {
    ClientRig rig;
    RecordingPanels panels;
    {
        // The screen goes during the 0.6 s, and the next one is built at once.
        std::optional<PanelsLease> lease(rig.client.lendPanels(panels));
        rig.client.openTolmoLogin();
        rig.launcher.failNext("no handler");
        rig.f.run(0.3);
        // The old lease ends halfway through the wait and another screen lends its panels at once.
        // Checking merely that some panels are lent would put the old screen's message on the new
        // one.
        lease.reset();
        RecordingPanels next;
        PanelsLease nextLease = rig.client.lendPanels(next);
        rig.f.run(1.0);
        EXPECT_EQ(panels.events, std::vector<std::string>{"close"});
        EXPECT_TRUE(next.events.empty());
    }
    {
        // The result arrives once the screen is gone.
        panels.events.clear();
        std::optional<PanelsLease> lease(rig.client.lendPanels(panels));
        rig.client.openTolmoLogin();
        lease.reset();
        rig.launcher.failNext("no handler");
        rig.f.run(1.0);
        EXPECT_TRUE(panels.events.empty());
    }
    {
        // The result arrives once the client is gone.
        auto client = std::make_unique<PlatformClient>(platformPorts(rig.ports));
        client->openTolmoLogin();
        client.reset();
        // A successful launch normally quits the app; with the client destroyed, its pending
        // callback must do nothing at all.
        rig.launcher.succeedNext();
        EXPECT_EQ(rig.launcher.quits(), 0);
    }
}

}  // namespace
}  // namespace tolmo
