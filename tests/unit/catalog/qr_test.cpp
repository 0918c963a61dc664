// The QR lookup on the home screen, and the session's own QR code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/home/home_search.h"
#include "core/home/qr_encode.h"
#include "fakes/fake_qr.h"
#include "unit/home/home_rig.h"

namespace tolmo::test {
namespace {

// Expected addresses are built on this base, so the URL comparisons below match the whole request,
// query included.
const std::string kApi = kHomeBase;
const std::string kCode42 = R"({"type":"processes","id":42})";

struct QrRig : HomeRig {
    FakeQrScanner scanner;
    FakeQrEncoder encoder;
    // HomeRig is already built when this body runs, so ports can be filled here. The home screen
    // starts later, in begin(); a test that wants another port, configuration or saved process
    // sets it between the two.
    QrRig() {
        ports.qrScanner = &scanner;
        ports.qrEncoder = &encoder;
        keepInstructionsClosed();
    }
    HomeSearch& search() { return *buttons->homeSearch; }
    void begin(bool online) {
        // Connectivity is set before the start, so the screen never begins in the wrong state.
        reach.setOnline(online);
        startSettled();
    }
    // Through the search menu, as a user goes.
    void openScanner() {
        // A failed ASSERT returns from this helper only. The calling test carries on, so its own
        // checks may fail after this one.
        ASSERT_TRUE(tap("btSearch"));
        run(0.6);
        ASSERT_TRUE(tap("btQrCodeSearch"));
        run(0.4);
    }
    // Requests with "/calling?" in their address are left out, which lets a test compare the whole
    // list. The rest keep their order and any repeats, and an empty list means that the lookup
    // asked for nothing.
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& r : http.requests())
            if (r.url.find("/calling?") == std::string::npos) out.push_back(r.url);
        return out;
    }
};

TEST(QrLookup, TheScannerReplacesTheHomePanelAndScans) {
    QrRig r;
    r.begin(true);
    r.openScanner();
    EXPECT_FALSE(r.shown("panelHome"));
    EXPECT_TRUE(r.shown("panelQrCode"));
    EXPECT_TRUE(r.scanner.scanning());
}

TEST(QrLookup, ForeignCodesAreRejectedAndLandOnTheActivities) {
    // Five ways to be foreign: JSON that is no object, no "type", a "type" that is a number, no
    // "id", and text cut off before the id's value. Each gets a fresh rig, so no panel or message
    // is carried over from the previous one.
    for (const char* text : {"42", R"({"processes":1,"id":2})", R"({"type":1,"id":2})", R"({"type":"processes"})",
                             R"({"type":"processes","id":)"}) {
        QrRig r;
        r.begin(true);
        r.openScanner();
        ASSERT_TRUE(r.scanner.show(text));
        // Checked before any time runs: the scan has to stop as the code is received, not when the
        // panel closes.
        EXPECT_FALSE(r.scanner.scanning()) << text;
        r.run(2.0);
        EXPECT_FALSE(r.shown("panelQrCode")) << text;
        EXPECT_EQ(r.node("titleProblem").text, "QR Code inválido") << text;
        EXPECT_TRUE(r.shown("panelModal")) << text;
        EXPECT_TRUE(r.shown("panelActivities")) << text;
        EXPECT_EQ(r.urls(), std::vector<std::string>{}) << text;
    }
}

TEST(QrLookup, AProcessCodeFindsTheSavedCopyWithoutARequestOnlineOrOffline) {
    for (const bool online : {true, false}) {
        QrRig r;
        r.save(savedProcess(42, 1, "Bomba"));
        r.begin(online);
        r.openScanner();
        ASSERT_TRUE(r.scanner.show(kCode42));
        r.run(0.6);
        EXPECT_EQ(r.urls(), std::vector<std::string>{}) << online;
        // An ASSERT, because the next line indexes the first item.
        ASSERT_EQ(r.items("listResult").size(), 1u) << online;
        EXPECT_EQ(r.part(*r.items("listResult")[0], "titleProcess"), "Bomba");
        EXPECT_TRUE(r.shown("panelHome")) << online;
        EXPECT_FALSE(r.shown("panelModal")) << online;
    }
}

// What the validity test accepts is what is read: a code padded with Unicode spaces, or with its id
// as a decimal string, names its process; an id that is no 32-bit integer is refused and named in
// the diagnostic log.
TEST(QrLookup, TheCodeIsReadAsItWasTestedAndAnIdBeyondThirtyTwoBitsIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    // C2 A0 is U+00A0 and E3 80 80 is U+3000 in UTF-8. JSON does not count either as whitespace,
    // so they must be trimmed before parsing. The refused numbers sit just past a limit:
    // 2147483648 is one above the largest signed 32-bit value, and 9223372036854775808 one above
    // the largest signed 64-bit value.
    const Case cases[] = {
        {"no-break spaces around", "\xC2\xA0" + kCode42 + "\xC2\xA0", true},
        {"ideographic space and a line break", "\xE3\x80\x80" + kCode42 + "\r\n", true},
        {"id as a string", R"({"type":"processes","id":"42"})", true},
        {"id of 2^63", R"({"type":"processes","id":9223372036854775808})", false},
        {"id of 2^31", R"({"type":"processes","id":"2147483648"})", false},
        {"id not a number", R"({"type":"processes","id":"forty-two"})", false},
        {"no id member", R"({"type":"processes","valid":true})", false},
    };
    for (const Case& k : cases) {
        QrRig r;
        r.save(savedProcess(42, 1, "Bomba"));
        r.begin(true);
        r.openScanner();
        ASSERT_TRUE(r.scanner.show(k.text));
        r.run(2.0);
        EXPECT_EQ(r.urls(), std::vector<std::string>{}) << k.name;
        // Process 42 is saved in every case, so an accepted code lists exactly that copy and a
        // refused one lists nothing.
        EXPECT_EQ(r.items("listResult").size(), k.accepted ? 1u : 0u) << k.name;
        EXPECT_EQ(r.shown("panelModal"), !k.accepted) << k.name;
        if (k.accepted) continue;
        EXPECT_EQ(r.node("titleProblem").text, "QR Code inválido") << k.name;
        EXPECT_TRUE(r.shown("panelActivities")) << k.name;
        EXPECT_TRUE(r.log.contains("QR code refused: ")) << k.name << "\n" << r.log.text();
        // A refused id must not fall back to 0, which would name a process and leave a file for
        // it.
        EXPECT_FALSE(r.files.exists("/process/0.kro")) << k.name;
    }
}

TEST(QrLookup, AnUnsavedProcessIsAskedWithoutTheActiveFilter) {
    QrRig r;
    r.begin(true);
    r.openScanner();
    ASSERT_TRUE(r.scanner.show(kCode42));
    r.run(0.8);
    // With nothing saved, the lookup asks for type 1 and, getting no process, for type 2. Unlike
    // the lookup of a typed code, neither address ends in "&active=1".
    EXPECT_EQ(r.urls(), (std::vector<std::string>{kApi + "/processes/42?process_type_id=1",
                                                  kApi + "/processes/42?process_type_id=2"}));
}

TEST(QrLookup, ClosingFromTheInformationViewLandsOnTheActivities) {
    QrRig r;
    r.begin(true);
    r.openScanner();
    // The activities panel is closed while the scanner shows.
    ASSERT_FALSE(r.shown("panelActivities"));
    ASSERT_TRUE(r.tap("btCloseQrcodeInfo"));
    EXPECT_FALSE(r.scanner.scanning());
    r.run(2.0);
    EXPECT_FALSE(r.shown("panelQrCode"));
    EXPECT_TRUE(r.shown("panelActivities"));

    // The other close button, on a fresh rig, is the contrast: it goes back to the home panel and
    // leaves the activities closed.
    QrRig plain;
    plain.begin(true);
    plain.openScanner();
    ASSERT_TRUE(plain.tap("btCloseQrCode"));
    plain.run(2.0);
    EXPECT_TRUE(plain.shown("panelHome"));
    EXPECT_FALSE(plain.shown("panelActivities"));
}

TEST(SessionQr, TheSessionIdBecomesASquareImage1360Wide) {
    QrRig r;
    r.config().session_id = "sess-123";
    r.begin(true);
    ASSERT_TRUE(r.tap("btMenu"));
    r.run(0.6);
    ASSERT_TRUE(r.tap("btMenuQr"));
    // Comparing the whole list also proves that one tap encodes once.
    EXPECT_EQ(r.encoder.texts, std::vector<std::string>{"sess-123"});
    EXPECT_TRUE(r.shown("panelQrEncode"));
    Node& image = r.node("imageQrCode");
    EXPECT_TRUE(image.active);
    EXPECT_DOUBLE_EQ(image.width, 1360);
    EXPECT_DOUBLE_EQ(image.height, 1360);
    ASSERT_TRUE(image.picture && image.picture->bytes);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(image.picture->bytes->rfind("P6\n512 512\n255\n", 0), 0u);
    // A binary PPM has three bytes per pixel after its header: 15 + 512 * 512 * 3 = 786447 bytes.
    // The picture stays 512 pixels wide; only the node that shows it measures 1360.
    EXPECT_EQ(image.picture->bytes->size(), std::string("P6\n512 512\n255\n").size() + 512u * 512u * 3u);
    ASSERT_TRUE(r.tap("btCloseQrEncode"));
    EXPECT_FALSE(r.shown("panelQrEncode"));
}

TEST(SessionQr, WithoutAnEncoderThePanelOpensEmptyAndAWideImageKeepsItsProportions) {
    QrRig r;
    // Cleared before begin(), so the home screen starts with no encoder at all.
    r.ports.qrEncoder = nullptr;
    r.begin(true);
    ASSERT_TRUE(r.tap("btMenu"));
    r.run(0.6);
    ASSERT_TRUE(r.tap("btMenuQr"));
    EXPECT_TRUE(r.shown("panelQrEncode"));
    EXPECT_FALSE(r.node("imageQrCode").active);

    // Built directly and given a finished image by hand, so the sizing is tested without any
    // encoder.
    QREncode qr(r.screen(), r.config(), nullptr);
    DecodedImage wide;
    wide.width = 400;
    wide.height = 200;
    // Four bytes per pixel. The content is irrelevant, as only the sizes are checked.
    wide.rgba.assign(400u * 200u * 4u, 0);
    qr.qrEncodeFinished(wide);
    EXPECT_DOUBLE_EQ(qr.imageQrCode->width, 1360);
    // The width is fixed and the height follows: 1360 * 200 / 400 = 680.
    EXPECT_DOUBLE_EQ(qr.imageQrCode->height, 680);
}

}  // namespace
}  // namespace tolmo::test
