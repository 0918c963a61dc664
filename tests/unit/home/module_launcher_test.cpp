// The module launcher: the hand-over link exactly as the receiving module parses it, the launch by
// package id or by link, and the launcher's results.
#include <gtest/gtest.h>

#include "core/screens/service_ports.h"
#include "core/session/module_hand_over.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

// Each case pairs a function that fills a fresh Config with the whole link expected from it. The
// name becomes the suffix of the generated test, so it must be unique in the suite and hold just
// letters, digits or underscores.
struct LinkCase {
    const char* name;
    const char* scheme;
    std::function<void(Config&)> session;
    const char* link;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LinkCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class HandOverLink : public ::testing::TestWithParam<LinkCase> {};

// The Config is built straight on the ports, without an App or a sign-in, so it holds its defaults
// plus what the case sets. The whole string is compared: the order of the keys, the "?" before
// each of them and the capitals of True and False all count.
TEST_P(HandOverLink, CarriesTheSessionInOrderAndAsItIs) {
    const LinkCase& c = GetParam();
    Ports ports;
    Config config(sessionPorts(ports));
    c.session(config);
    EXPECT_EQ(moduleHandOverLink(c.scheme, config), c.link);
}

// Gives every key of the link a value of its own. The "&" in the token and the customer name, the
// spaces and the quotes in the alerts would come out changed if the link were ever encoded.
void fullSession(Config& c) {
    c.language = "es-419";
    c.link = "https://platform.test/api";
    c.jwt = "eyJ.tok&en";
    c.user_id = 7;
    c.user_name = "Ana Souza";
    c.user_email = "ana@example.com";
    c.customer_id = 2;
    c.customer_name = "ACME & Filhos";
    c.device_id = "dev-1";
    c.session_id = "s-9";
    c.ambient = "prod";
    c.client = "tolmo";
    c.arSupport = true;
    c.fromLogin = true;
    c.modules = "2,6,10";
    c.json_alerts = "[{\"id\":1}]";
}

INSTANTIATE_TEST_SUITE_P(
    Home, HandOverLink,
    ::testing::Values(
        LinkCase{"EveryFieldUnencoded", "tolmoinstruction", fullSession,
                 "tolmoinstruction://mylink?language=es-419?link=https://platform.test/api?jwt=eyJ.tok&en?user_id=7"
                 "?user_name=Ana Souza?user_email=ana@example.com?customer_id=2?customer_name=ACME & Filhos"
                 "?device_id=dev-1?session_id=s-9?ambient=prod?client=tolmo?arSupport=True?fromLogin=True"
                 "?modules=2,6,10?json_alerts=[{\"id\":1}]"},
        LinkCase{"AlertsWithoutJsonAlertsEndsWithTheEmptyKey", "tolmoalerts",
                 [](Config& c) {
                     // Starts from the full session so that the alerts are the one difference from
                     // the first case: the key stays in the link, with nothing after its "=".
                     fullSession(c);
                     c.json_alerts.reset();
                 },
                 "tolmoalerts://mylink?language=es-419?link=https://platform.test/api?jwt=eyJ.tok&en?user_id=7"
                 "?user_name=Ana Souza?user_email=ana@example.com?customer_id=2?customer_name=ACME & Filhos"
                 "?device_id=dev-1?session_id=s-9?ambient=prod?client=tolmo?arSupport=True?fromLogin=True"
                 "?modules=2,6,10?json_alerts="},
        LinkCase{"AnEmptySession", "tolmoscan", [](Config&) {},
                 "tolmoscan://mylink?language=?link=?jwt=?user_id=0?user_name=?user_email=?customer_id=0"
                 "?customer_name=?device_id=?session_id=?ambient=?client=?arSupport=False?fromLogin=False"
                 "?modules=?json_alerts="},
        LinkCase{"NegativeIdsInDecimal", "tolmoar",
                 [](Config& c) {
                     // A negative id keeps its sign, and 2147483647, the largest signed 32-bit
                     // value, is written in plain digits without grouping.
                     c.user_id = -12;
                     c.customer_id = 2147483647;
                 },
                 "tolmoar://mylink?language=?link=?jwt=?user_id=-12?user_name=?user_email=?customer_id=2147483647"
                 "?customer_name=?device_id=?session_id=?ambient=?client=?arSupport=False?fromLogin=False"
                 "?modules=?json_alerts="}),
    [](const auto& info) { return std::string(info.param.name); });

// The last three rows are the edges: a scheme without a package, a known scheme in the wrong case
// and an empty scheme all give an empty id. The match is therefore case-sensitive, and an empty id
// means there is nothing to launch.
TEST(ModuleTable, PackageIdsOfTheSuite) {
    const std::pair<const char*, const char*> table[] = {{"tolmologin", "com.TOLMO.login"},
                                                         {"tolmoalerts", "com.TOLMO.alerts"},
                                                         {"tolmoar", "com.TOLMO.ar"},
                                                         {"tolmomounting", "com.TOLMO.mounting"},
                                                         {"tolmoassistance", "com.TOLMO.assistance"},
                                                         {"tolmocatalog", "com.TOLMO.catalog"},
                                                         {"tolmoconstruction", "com.TOLMO.construction"},
                                                         {"tolmodocuments", "com.TOLMO.documents"},
                                                         {"tolmoinstruction", "com.TOLMO.instruction"},
                                                         {"tolmoscan", "com.TOLMO.scan"},
                                                         {"tolmotraining", "com.TOLMO.training"},
                                                         {"tolmoassembly", ""},
                                                         {"TOLMOALERTS", ""},
                                                         {"", ""}};
    for (const auto& [scheme, package] : table) EXPECT_EQ(modulePackageId(scheme), package) << scheme;
}

// Both fields are put in a known state before the screen starts. With fromLogin false, a True seen
// later in a link or in the config must come from the launch itself, and with no alerts the link
// has to end in an empty "json_alerts=".
struct Launcher : ::testing::Test {
    HomeRig r;
    void SetUp() override {
        r.keepInstructionsClosed();
        r.config().json_alerts.reset();
        r.config().fromLogin = false;
    }
};

// On iOS one step does it all: the tap sets fromLogin, builds the link and hands it to the
// launcher as the target. The flag must be set before the link is built, or the link would carry
// False.
TEST_F(Launcher, OnTheLinkPlatformTheTileOpensTheHandOverLinkWithFromLogin) {
    r.device.platform = PlatformKind::IOS;
    r.config().modules = "6";
    r.startSettled();
    EXPECT_TRUE(r.tap("btModules"));
    // Gives the modules panel time to open; a tap on a tile that is still hidden would be ignored.
    r.run(0.6);
    ASSERT_TRUE(r.shown("tolmoAlerts"));
    EXPECT_TRUE(r.tap("tolmoAlerts"));
    ASSERT_EQ(r.launcher.launches().size(), 1u);
    const auto& launch = r.launcher.launches()[0];
    EXPECT_EQ(launch.kind, FakeAppLauncher::Launch::Kind::Link);
    // The expected link is built after the tap, from the config as it is by then. That alone would
    // not show the value of fromLogin, so the next check looks for it in the text.
    EXPECT_EQ(launch.target, moduleHandOverLink("tolmoalerts", r.config()));
    EXPECT_NE(launch.target.find("?fromLogin=True?"), std::string::npos);
    EXPECT_TRUE(launch.target.ends_with("?json_alerts=")) << launch.target;
    EXPECT_TRUE(r.config().fromLogin);
    EXPECT_EQ(r.buttons->deepLinkToUse, "tolmoalerts");

    ASSERT_TRUE(r.launcher.succeedNext());
    EXPECT_TRUE(r.launcher.urls().empty()) << "the launcher opened the link already";
    EXPECT_FALSE(r.log.contains(kHomeToken)) << r.log.text();
}

// Android takes two steps: the package is launched first, and the launcher's success then sets
// fromLogin and opens the link as a URL. So launches() holds the package id, and urls() stays out
// of play until succeedNext().
TEST_F(Launcher, OnAndroidThePackageThenOnSuccessTheLink) {
    r.device.platform = PlatformKind::Android;
    r.startSettled();
    r.buttons->openModules("tolmomounting");
    ASSERT_EQ(r.launcher.launches().size(), 1u);
    EXPECT_EQ(r.launcher.launches()[0].kind, FakeAppLauncher::Launch::Kind::Package);
    EXPECT_EQ(r.launcher.launches()[0].target, "com.TOLMO.mounting");
    EXPECT_FALSE(r.config().fromLogin) << "set only once the launcher succeeded";

    ASSERT_TRUE(r.launcher.succeedNext());
    EXPECT_TRUE(r.config().fromLogin);
    ASSERT_EQ(r.launcher.urls().size(), 1u);
    EXPECT_TRUE(r.launcher.urls()[0].starts_with("tolmomounting://mylink?language=pt-BR?link="))
        << r.launcher.urls()[0];
    EXPECT_NE(r.launcher.urls()[0].find("?fromLogin=True?"), std::string::npos);
    EXPECT_FALSE(r.log.contains(kHomeToken)) << r.log.text();
}

// The scheme is remembered in deepLinkToUse even when it has no package and nothing is launched.
// The platform is changed after the start, so it has to be looked up at each call: "tolmoalerts"
// does have a package, and on Android it would have been launched.
TEST_F(Launcher, UnknownSchemesAndOtherPlatformsLaunchNothing) {
    r.device.platform = PlatformKind::Android;
    r.startSettled();
    r.buttons->openModules("tolmoassembly");
    EXPECT_TRUE(r.launcher.launches().empty());
    EXPECT_EQ(r.buttons->deepLinkToUse, "tolmoassembly");
    r.device.platform = PlatformKind::Other;
    r.buttons->openModules("tolmoalerts");
    EXPECT_TRUE(r.launcher.launches().empty());
    EXPECT_FALSE(r.config().fromLogin);
}

TEST_F(Launcher, AnErrorShowsModuleNotInstalledNamingTheCustomer) {
    const std::pair<const char*, const char*> cases[] = {
        {"pt-BR", "Entre em contato com com o suporte \"ACME\" para solicitar a instalação."},
        {"es-419", "Póngase en contacto con soporte \"ACME\" para solicitar la instalación."},
        {"en", "Get in touch with support \"ACME\" to request installation."}};
    // Each language gets a rig of its own, with the language set before the start, so no modal or
    // pending launch carries over from the previous round.
    for (const auto& [language, body] : cases) {
        HomeRig rig;
        rig.keepInstructionsClosed();
        rig.config().language = language;
        rig.startSettled();
        rig.buttons->openModules("tolmoscan");
        // The error text deliberately repeats a link with the session token in it, so logging the
        // launcher's error as it comes would fail the log check below.
        ASSERT_TRUE(rig.launcher.failNext("no handler for tolmoscan://mylink?jwt=" + std::string(kHomeToken)));
        EXPECT_TRUE(rig.shown("panelModal")) << language;
        EXPECT_EQ(rig.node("textProblem").text, body);
        EXPECT_FALSE(rig.log.contains(kHomeToken)) << rig.log.text();
    }
}

// The launch is still pending when Process replaces Home. failNext returning true shows that the
// launcher still had a result to deliver, and its handler must then do nothing, since the nodes it
// would show the error on went with the screen.
TEST_F(Launcher, AResultAfterTheScreenIsGoneIsDropped) {
    r.startSettled();
    r.buttons->openModules("tolmoscan");
    r.app->loadScreen("Process");
    r.run(0.1);
    EXPECT_TRUE(r.launcher.failNext("late"));
    EXPECT_TRUE(r.launcher.urls().empty());
}

// The menu needs its 0.6 seconds to open before its exit button takes a tap. The count adds up
// over the test, so 2 means that the back key asked for exactly one more quit.
TEST_F(Launcher, QuitFromTheMenuAndFromTheBackKey) {
    r.startSettled();
    r.buttons->btIco("menu");
    r.run(0.6);
    EXPECT_TRUE(r.tap("btMenuExit"));
    EXPECT_EQ(r.launcher.quits(), 1);
    EXPECT_TRUE(r.tap("quitOnBack"));
    EXPECT_EQ(r.launcher.quits(), 2);
}

}  // namespace
}  // namespace tolmo::test
