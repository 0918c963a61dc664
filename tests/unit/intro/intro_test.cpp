#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "intro_harness.h"

namespace tolmo {
namespace {

using test::IntroHarness;

// These two must equal the addresses in the harness settings, because the fake answers by address
// and the requests go to the configured ones.
constexpr const char* kStatusUrl = "https://review.test/default/temporary_apple_review";
constexpr const char* kTokenUrl = "https://review.test/default/temporaryJWT";

// Leaves the record that an earlier run would have written. Call it before start, so that the
// intro finds it.
void putAmbient(test::FakeFiles& files, const char* type, const char* client) {
    Ambient a;
    a.type = type;
    a.client = client;
    files.put(ambientPath(), encodeRecord(a));
}

// ---- review mode ----

struct ReviewCase {
    const char* name;
    std::string status;  // body of the status reply
    std::string token;   // body of the token reply
    // Whether the session ends up with the demo values; otherwise it keeps those of the launch
    // link.
    bool demoIdentity;
};

void PrintTo(const ReviewCase& c, std::ostream* os) {
    *os << c.name;
}

class ReviewTable : public ::testing::TestWithParam<ReviewCase> {};

// The link brings its own user and language, so each outcome is visible: the demo identity
// overwrites both, and a refused review leaves both untouched. The link has no token, so a jwt in
// the refused case could only have come from the reply.
TEST_P(ReviewTable, DemoIdentityOnlyForTrueTextAndLongToken) {
    const auto& c = GetParam();
    IntroHarness h;
    h.http.replyOk(kStatusUrl, c.status);
    h.http.replyOk(kTokenUrl, c.token);
    h.start("tolmoconstruction://mylink?user_name=Link User?language=en");
    h.run(0.5);
    if (c.demoIdentity) {
        EXPECT_EQ(h.config().user_name, "Caro usuário");
        EXPECT_EQ(h.config().language, "pt-BR");
        EXPECT_EQ(h.config().link, "https://dev.platform.test");
        EXPECT_EQ(h.config().user_id, 102);
        EXPECT_EQ(h.config().customer_id, 2);
        EXPECT_EQ(h.config().customer_name, "TOLMO DEMO CUSTOMER");
        EXPECT_EQ(h.config().device_id, "0f0e0d0c-0b0a-4908-8706-050403020100");
        EXPECT_EQ(h.config().session_id, "0badc0de");
        EXPECT_EQ(h.config().user_email, "review@example.com");
        EXPECT_EQ(h.config().ambient, "dev");
        EXPECT_EQ(h.config().client, "tolmo");
        EXPECT_EQ(h.config().modules, "2,3,4,5,6,7,8,9,10,11,12");
        EXPECT_TRUE(h.config().fromLogin);
        EXPECT_FALSE(h.config().arSupport);
        // The link does not ask for admission, so reaching Home shows that the fromLogin set by
        // the demo identity is enough.
        h.run(3.0);
        EXPECT_EQ(h.screen(), "Home");
    } else {
        EXPECT_EQ(h.config().user_name, "Link User");
        EXPECT_EQ(h.config().language, "en");
        EXPECT_FALSE(h.config().fromLogin);
        EXPECT_FALSE(h.config().jwt.has_value());
    }
    // The token never reaches the diagnostic log.
    EXPECT_FALSE(h.log.contains("abcdefghijklmnopqrstuvwxy"));
}

// 25 characters are one too few and 26 are enough, so these two sit on either side of the limit.
const std::string k25 = "abcdefghijklmnopqrstuvwxy";
const std::string k26 = k25 + "z";
// Characters, not bytes: 25 characters in 50 and in 28 bytes, and 26 in 52.
const std::string k25Accented = "áéíóúáéíóúáéíóúáéíóúáéíóú";
// 24 letters and one emoji are 25 characters, but 28 bytes in UTF-8 and 26 units in UTF-16. Being
// refused, it rules out counting either of those.
const std::string k25Emoji = "abcdefghijklmnopqrstuvwx\U0001F600";
const std::string k26Accented = k25Accented + "ç";

INSTANTIATE_TEST_SUITE_P(
    Review, ReviewTable,
    ::testing::Values(
        ReviewCase{"TrueAnd26", R"({"in_review":"true"})", R"({"token":")" + k26 + R"("})", true},
        ReviewCase{"TrueAnd25", R"({"in_review":"true"})", R"({"token":")" + k25 + R"("})", false},
        ReviewCase{"TrueAnd25Accented", R"({"in_review":"true"})", R"({"token":")" + k25Accented + R"("})", false},
        ReviewCase{"TrueAnd25WithEmoji", R"({"in_review":"true"})", R"({"token":")" + k25Emoji + R"("})", false},
        ReviewCase{"TrueAnd26Accented", R"({"in_review":"true"})", R"({"token":")" + k26Accented + R"("})", true},
        ReviewCase{"TrueAnd25Escaped", R"({"in_review":"true"})", R"({"token":")" + k25.substr(1) + R"(\u00e9"})",
                   false},
        ReviewCase{"BooleanTrue", R"({"in_review":true})", R"({"token":")" + k26 + R"("})", true},
        ReviewCase{"CapitalTrue", R"({"in_review":"True"})", R"({"token":")" + k26 + R"("})", false},
        ReviewCase{"One", R"({"in_review":"1"})", R"({"token":")" + k26 + R"("})", false},
        ReviewCase{"False", R"({"in_review":"false"})", R"({"token":")" + k26 + R"("})", false},
        ReviewCase{"Missing", R"({"other":"true"})", R"({"token":")" + k26 + R"("})", false},
        ReviewCase{"NotJson", "<html>in_review</html>", R"({"token":")" + k26 + R"("})", false},
        ReviewCase{"TruncatedJson", R"({"in_review":"true")", R"({"token":")" + k26 + R"("})", false},
        ReviewCase{"Empty", "", "", false}, ReviewCase{"TokenNotJson", R"({"in_review":"true"})", k26, false}),
    [](const ::testing::TestParamInfo<ReviewCase>& info) { return std::string(info.param.name); });

TEST(Review, RequestsCarryTheTwoHeadersInOrderAndNoAuthorization) {
    IntroHarness h;
    h.http.replyOk(kStatusUrl, R"({"in_review":"true"})");
    h.http.replyOk(kTokenUrl, R"({"token":")" + k26 + R"("})");
    // The session already holds a token here, to show that the review requests do not send it
    // along.
    h.start("tolmoconstruction://mylink?jwt=held-token");
    h.run(0.2);
    ASSERT_EQ(h.http.requests().size(), 2u);
    for (const auto& r : h.http.requests()) {
        EXPECT_EQ(r.method, "GET");
        // Comparing the whole list pins the order and also fails on a third header, such as an
        // Authorization.
        const std::vector<std::pair<std::string, std::string>> headers{{"Content-Type", "application/json"},
                                                                       {"X-Requested-With", "XMLHttpRequest"}};
        EXPECT_EQ(r.headers, headers);
    }
    EXPECT_EQ(h.http.requests()[0].url, kStatusUrl);
    EXPECT_EQ(h.http.requests()[1].url, kTokenUrl);
    // The token from the reply has replaced the one from the link.
    EXPECT_EQ(h.config().jwt, k26);
}

TEST(Review, ErrorStatusWithAValidBodyStillCounts) {
    IntroHarness h;
    // The body decides and the status code is not looked at, so a 500 with a valid answer still
    // gives the demo identity.
    h.http.reply(kStatusUrl, test::FakeHttp::status(500, R"({"in_review":"true"})"));
    h.http.replyOk(kTokenUrl, R"({"token":")" + k26 + R"("})");
    h.start();
    h.run(0.2);
    EXPECT_TRUE(h.config().fromLogin);
}

TEST(Review, OfflineAtStartSetsErrorAndNeverAsks) {
    IntroHarness h;
    h.reach.setOnline(false);
    h.start();
    // Checked before any frame has run: the error is set during start.
    EXPECT_EQ(h.config().error, 1);
    // Coming back online must not revive the review. It is asked at start or not at all, and the
    // error stays 1.
    h.reach.setOnline(true);
    h.run(4.0);
    EXPECT_TRUE(h.http.requests().empty());
    EXPECT_EQ(h.config().error, 1);
    // After the clip: the no-internet texts in Portuguese.
    EXPECT_TRUE(h.shown("panelLogin"));
    EXPECT_FALSE(h.shown("panelModal"));
    EXPECT_EQ(h.node("titleLogin").text, "Device não conectado na Internet");
    EXPECT_EQ(h.node("textLogin").text, "Conecte o device na internet para poder usar o TOLMO construction.");
}

TEST(Review, LeavingTheIntroEndsAPendingReviewWithoutHarm) {
    IntroHarness h;
    // Holds the replies back so that the review is still open when the intro hands over to Home.
    h.http.hold(true);
    h.start("tolmoconstruction://mylink?fromLogin=true");
    h.run(3.5);
    EXPECT_EQ(h.screen(), "Home");
    // The review request belongs to the session object and may still complete.
    h.http.releaseAll();
    h.run(0.1);
    EXPECT_EQ(h.screen(), "Home");
}

// ---- version label and ambient file ----

TEST(IntroVersion, SuffixOnlyWithAnAmbientFileAndDevOrQa) {
    // The file only has to exist. It says dev in each row that has one, yet the qa row is labelled
    // qa, so the suffix is the session's ambient. It is matched exactly: QA in capitals adds
    // nothing.
    struct Case {
        const char* ambient;
        bool file;
        const char* label;
    } cases[] = {
        {"dev", false, "v.1.0.0"}, {"dev", true, "v.1.0.0 dev"}, {"qa", true, "v.1.0.0 qa"},
        {"prod", true, "v.1.0.0"}, {"QA", true, "v.1.0.0"},
    };
    for (const auto& c : cases) {
        IntroHarness h;
        // Offline, no review is asked for, so the ambient of the link stays in the session.
        h.reach.setOnline(false);
        if (c.file) putAmbient(h.files, "dev", "tolmo");
        h.start(std::string("tolmoconstruction://mylink?ambient=") + c.ambient);
        h.run(0.1);
        EXPECT_EQ(h.node("versionLabel").text, c.label) << c.ambient << " file=" << c.file;
    }
}

// An unreadable file is treated as a first run, not as another environment: no suffix, no old
// ambient, a new file, and no wipe.
TEST(IntroVersion, DamagedAmbientFileCountsAsMissingAndIsRewritten) {
    IntroHarness h;
    h.files.put(ambientPath(), "\x00\x01garbage");
    // Serves as the witness: a wipe would remove this top-level file.
    h.files.put(instructionPath(), encodeRecord(Instruction{Text{"NO"}}));
    h.start("tolmoconstruction://mylink?ambient=qa?client=acme?fromLogin=true");
    h.run(0.1);
    EXPECT_EQ(h.node("versionLabel").text, "v.1.0.0");
    EXPECT_FALSE(h.config().oldAmbient.has_value());
    h.run(3.0);
    EXPECT_EQ(h.screen(), "Home");
    auto a = readRecordFile<Ambient>(h.files, ambientPath());
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ(a->type, "qa");
    EXPECT_TRUE(h.files.exists(instructionPath()));  // no wipe for an unreadable file
}

// ---- the gate ----

TEST(IntroGate, OtherEnvironmentWipesTopLevelFilesKeepsFoldersAndWritesTheNewAmbient) {
    IntroHarness h;
    putAmbient(h.files, "dev", "tolmo");
    h.files.put(instructionPath(), encodeRecord(Instruction{Text{"NO"}}));
    h.files.put("/process/1.kro", "p");
    h.files.put("/process/1-7.jpg", "m");
    h.files.put("/logs/0badc0de-0000-4000-8000-000000000000.kro", "l");
    h.files.put("/evidences/0badc0de-0000-4000-8000-000000000001.jpg", "e");
    // Offline, so that the home screen's synchronisation leaves the (damaged) record where it is.
    h.reach.setOnline(false);
    h.start("tolmoconstruction://mylink?ambient=qa?client=tolmo?fromLogin=true");
    h.run(2.9);
    EXPECT_EQ(h.screen(), "Intro");
    h.run(0.2);
    EXPECT_EQ(h.screen(), "Home");
    EXPECT_FALSE(h.files.exists(instructionPath()));
    for (const char* kept : {"/process/1.kro", "/process/1-7.jpg", "/logs/0badc0de-0000-4000-8000-000000000000.kro",
                             "/evidences/0badc0de-0000-4000-8000-000000000001.jpg"})
        EXPECT_TRUE(h.files.exists(kept)) << kept;
    auto a = readRecordFile<Ambient>(h.files, ambientPath());
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a->type, "qa");
    EXPECT_EQ(a->client, "tolmo");
}

TEST(IntroGate, SameEnvironmentAndClientOpensHomeWithoutRewriting) {
    IntroHarness h;
    putAmbient(h.files, "qa", "tolmo");
    h.files.put(instructionPath(), encodeRecord(Instruction{Text{"NO"}}));
    h.start("tolmoconstruction://mylink?ambient=qa?client=tolmo?fromLogin=true");
    // Counted after start, so anything written while starting is left out and only the gate's own
    // writes would raise the number.
    const int writes = h.files.writeCount();
    h.run(3.1);
    EXPECT_EQ(h.screen(), "Home");
    EXPECT_EQ(h.files.writeCount(), writes);
    EXPECT_TRUE(h.files.exists(instructionPath()));
}

// The record has neither type nor client, and neither has the link. Two missing values must
// compare as equal, otherwise such a user's files would be wiped and the record rewritten at each
// start.
TEST(IntroGate, TwoAbsentValuesAreEqual) {
    IntroHarness h;
    h.files.put(ambientPath(), encodeRecord(Ambient{}));
    h.start("tolmoconstruction://mylink?fromLogin=true");
    const int writes = h.files.writeCount();
    h.run(3.1);
    EXPECT_EQ(h.screen(), "Home");
    EXPECT_EQ(h.files.writeCount(), writes);
}

TEST(IntroGate, FirstRunWritesTheAmbientFile) {
    IntroHarness h;
    // There is no ambient file to compare with, which counts as a first run and must not keep the
    // user out.
    h.start("tolmoconstruction://mylink?ambient=prod?client=acme?fromLogin=true");
    h.run(3.1);
    EXPECT_EQ(h.screen(), "Home");
    EXPECT_TRUE(h.files.exists(ambientPath()));
}

TEST(IntroGate, FailedAmbientWriteStillAdmitsTheUser) {
    IntroHarness h;
    // With the storage full the ambient record cannot be written. That failure must not block a
    // user who is already logged in.
    h.files.setFull(true);
    h.start("tolmoconstruction://mylink?fromLogin=true");
    h.run(3.1);
    EXPECT_EQ(h.screen(), "Home");
}

// ---- panels ----

TEST(IntroPanels, NoSessionShowsIdentificationAndTheLanguageButtonCycles) {
    IntroHarness h;
    h.start();
    h.run(3.1);
    ASSERT_TRUE(h.shown("panelModal"));
    EXPECT_FALSE(h.shown("panelLogin"));
    EXPECT_EQ(h.node("titleModal").text, "Usuário não identificado");
    EXPECT_EQ(h.node("btLanguage").text, "PT");
    // The button marks the language the panel shows after each tap.
    const std::pair<const char*, const char*> cycle[] = {
        {"Unidentified user", "EN"}, {"Usuario no identificado", "ES"}, {"Usuário não identificado", "PT"}};
    for (const auto& [title, mark] : cycle) {
        ASSERT_TRUE(h.node("btLanguage").click());
        EXPECT_EQ(h.node("titleModal").text, title);
        EXPECT_EQ(h.node("btLanguage").text, mark);
        EXPECT_TRUE(h.node("panelModalText").animator.playing());
    }
    EXPECT_EQ(h.node("textModal").text,
              "Você deve estar autenticado pelo TOLMO login para acessar esse módulo. Clique abaixo para acessar o "
              "TOLMO login.");
}

TEST(IntroPanels, FailedLoginLaunchSwapsToTheModulePanelAfterSixTenths) {
    IntroHarness h;
    h.start("tolmoconstruction://mylink?customer_name=ACME");
    h.run(3.1);
    ASSERT_TRUE(h.node("btLogin").click());
    ASSERT_EQ(h.launcher.launches().size(), 1u);
    EXPECT_EQ(h.launcher.launches()[0].target, "tolmologin://mylink?");
    h.launcher.failNext("no handler");
    h.run(0.55);
    EXPECT_TRUE(h.shown("panelModal"));
    EXPECT_EQ(h.node("panelModal").animator.clip(), "Close");
    h.run(0.1);
    EXPECT_FALSE(h.shown("panelModal"));
    ASSERT_TRUE(h.shown("panelLogin"));
    EXPECT_EQ(h.node("titleLogin").text, "Módulo não instalado no device");
    EXPECT_EQ(h.node("textLogin").text,
              "Entre em contato com com o suporte \"ACME\" para solicitar a instalação ou baixe diretamente na Play "
              "Store.");
    EXPECT_EQ(h.node("btLanguageModule").text, "PT");
    h.node("btLanguageModule").click();
    EXPECT_EQ(h.node("textLogin").text,
              "Get in touch with support \"ACME\" to request installation or download directly from the Play Store.");
    EXPECT_EQ(h.node("btLanguageModule").text, "EN");

    // Closing goes back to the identification panel in Portuguese.
    h.node("btCloseLogin").click();
    h.run(0.65);
    EXPECT_FALSE(h.shown("panelLogin"));
    EXPECT_TRUE(h.shown("panelModal"));
    EXPECT_EQ(h.node("titleModal").text, "Usuário não identificado");
    EXPECT_EQ(h.node("btLanguage").text, "PT");
}

// Two things are needed to get in from here: the tap on the login button and a link with
// fromLogin. The launch succeeding is not enough, so the intro is still showing before the link
// arrives.
TEST(IntroPanels, AfterAskingForLoginALinkWithFromLoginAdmitsOnTheNextFrame) {
    IntroHarness h;
    h.start();
    h.run(3.1);
    h.node("btLogin").click();
    h.launcher.succeedNext();
    h.run(0.1);
    EXPECT_EQ(h.screen(), "Intro");
    h.links.deliver("tolmoconstruction://mylink?user_name=Ana?fromLogin=true");
    // Exactly one frame: the answer must not wait for a timer or an animation.
    h.run(1.0 / 60);
    EXPECT_EQ(h.screen(), "Home");
    EXPECT_EQ(h.node("textHome").text, "Hello, Ana");
}

// The desktop's URL handler may answer only after the login app has handed the session over and
// the intro screen is gone: the late answer must find nothing of it (run under ASan).
TEST(IntroPanels, ALaunchResultAfterTheIntroIsGoneIsDropped) {
    IntroHarness h;
    h.start();
    h.run(3.1);
    h.node("btLogin").click();
    h.links.deliver("tolmoconstruction://mylink?user_name=Ana?fromLogin=true");
    h.run(1.0 / 60);
    ASSERT_EQ(h.screen(), "Home");
    // The true result shows that the launch was still waiting, so its late answer really was
    // delivered after Home had loaded.
    EXPECT_TRUE(h.launcher.failNext("no handler"));
    h.run(1.0);
    EXPECT_EQ(h.screen(), "Home");
}

// The same link as after a login, but the button was never tapped. The intro does not watch for
// admission until it has asked for a login, so nothing happens.
TEST(IntroPanels, FromLoginWithoutAskingStaysOnTheIntro) {
    IntroHarness h;
    h.start();
    h.run(3.1);
    h.links.deliver("tolmoconstruction://mylink?fromLogin=true");
    h.run(0.5);
    EXPECT_EQ(h.screen(), "Intro");
}

// Android starts the package first and opens the link only once that has succeeded. A platform of
// another kind launches nothing and leaves the session as it was. Each block has its own harness
// because the platform is set before start.
TEST(IntroPanels, LoginLaunchByPlatformKind) {
    {
        IntroHarness h;
        h.device.platform = PlatformKind::Android;
        h.start();
        h.run(3.1);
        h.node("btLogin").click();
        ASSERT_EQ(h.launcher.launches().size(), 1u);
        EXPECT_EQ(h.launcher.launches()[0].target, "com.TOLMO.login");
        h.launcher.succeedNext();
        EXPECT_EQ(h.launcher.urls(), std::vector<std::string>{"tolmologin://mylink?"});
    }
    {
        IntroHarness h;
        h.device.platform = PlatformKind::Other;
        h.start();
        h.run(3.1);
        h.node("btLogin").click();
        EXPECT_TRUE(h.launcher.launches().empty());
        EXPECT_TRUE(h.app->screen() && h.config().fromLogin == false);
    }
}

// No frame is run, so all of this has to happen within start. The error of 0 is the online
// counterpart of the 1 that an offline start sets.
TEST(IntroCreation, SleepTimeoutOffVersionAndErrorZero) {
    IntroHarness h;
    h.device.version = "2.3.4";
    h.start();
    EXPECT_EQ(h.device.keepScreenOnCalls, 1);
    EXPECT_EQ(h.config().version, "2.3.4");
    EXPECT_EQ(h.config().error, 0);
}

}  // namespace
}  // namespace tolmo
