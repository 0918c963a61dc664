// The video player drawn on the process screen with the app's Qt Multimedia back end: the tour's
// normal step plays the 65-second fixture video, held paused by the step change with its controls
// shown; Play, full screen and back; and the help panel's video, a damaged file, saying it cannot
// be played while the rest of the panel works.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/qt_image_decoder.h"
#include "app/qt_video_backend.h"
#include "core/engine/dynamic_content.h"
#include "core/media/video_content.h"
#include "core/screens/process_screen.h"
#include "fakes/fake_files.h"
#include "fakes/fake_preferences.h"
#include "support/revision_fixture.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Searches depth first, the item itself before its children. An invisible match is passed over and
// the search goes on, so a control that exists but is switched off counts as not found. A null
// root gives null, which lets one lookup feed the next.
QQuickItem* findBelow(QQuickItem* root, const QString& objectName) {
    if (!root) return nullptr;
    if (root->objectName() == objectName && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findBelow(child, objectName)) return found;
    return nullptr;
}

// The tour on the process screen; its media lie in a real folder, so that Qt opens the videos.
class VideoScreen {
public:
    // files needs the folder's path and video needs the app's scheduler, so data and ui must stay
    // declared above them: members are built in declaration order, whatever the order written
    // here. The ports are swapped before the config is made and the screen loaded, so that both
    // work with the replacements.
    VideoScreen() : files(data.str()), video(ui.app().scheduler()) {
        Ports& ports = ui.fakes().ports;
        ports.files = &files;
        ports.images = &images;
        ports.preferences = &preferences;
        ports.video = &video;
        ui.bridge().setVideoBackend(&video);
        loadRevision("tour", "en", ui.app().ensureConfig(), files);
        std::filesystem::create_directories(data.path() / "process");
        std::filesystem::copy_file(TOLMO_FIXTURES_DIR "/media/video-65s.mp4", data.path() / "process/41-c3.mp4");
        // Plain text under a video's name: the file is there to be opened, so the failure comes
        // from its content and not from a missing file.
        writeFile(data.path() / "process/41-h3.mp4", "not a video at all");
        // The builder keeps the engine's pointer before the screen is moved out to the app. Until
        // the builder has run, engine is null, which is why the first test checks it before use.
        ui.app().addScreen("Process", [this](App& a) {
            ProcessScreen p = makeProcessScreen(a, ProcessServices{});
            engine = p.engine;
            return std::move(p.screen);
        });
        ui.app().loadScreen("Process");
        settle(0.5);
    }

    // Virtual frames, and real time for the media pipeline and the step view's slide.
    void settle(double seconds) {
        ui.run(seconds);
        QTest::qWait(400);
        ui.run(1.0 / 60);
    }
    // Each poll draws one virtual frame of 1/60 s and then asks done(), while qWaitFor lets real
    // time and Qt's events pass between polls. Both are needed: the media pipeline runs in real
    // time, the app's routines on the virtual clock. ms counts real milliseconds.
    bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        return QTest::qWaitFor(
            [&] {
                ui.run(1.0 / 60);
                return done();
            },
            ms);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test goes
    // on with its next line. The click lands on the item's centre in window coordinates, hence the
    // check that the item is in sight.
    void tapItem(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(seenInWindow(*item, ui.window())) << item->objectName().toStdString();
        QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*item).center());
        QCoreApplication::processEvents();
        ui.run(0.05);
    }
    // Counts through the engine's video widgets in the order it lists them; the tests use 0 for
    // the step's video and 1 for the help panel's. An index past the end gives null.
    VideoContent* content(std::size_t i) {
        auto all = engine->widgets().all<VideoContent>();
        return i < all.size() ? all[i] : nullptr;
    }
    QQuickItem* inPlayer(const QString& name) { return findBelow(ui.item(QStringLiteral("Scroll-Snap")), name); }

    TempDir data;
    UiHarness ui;
    FakeFiles files;
    app::QtImageDecoder images;
    FakePreferences preferences;
    app::QtVideoBackend video;
    DynamicContent* engine = nullptr;
};

TEST(VideoPlayerUi, AStepVideoWaitsPausedWithItsControlsAndPlaysGoesFullScreenAndBack) {
    VideoScreen s;
    ASSERT_NE(s.engine, nullptr);
    s.ui.tap(QStringLiteral("btNext"));
    s.settle(0.3);
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");
    VideoContent* w = s.content(0);
    ASSERT_NE(w, nullptr);
    VideoManager& m = w->videoManager;
    // Stops on failure as well as on start, so a video that cannot be opened ends the wait at once
    // and the next check prints the log, instead of using up the ten seconds.
    ASSERT_TRUE(s.waitFor([&] { return m.isStarted || m.failed(); })) << "the video did not start";
    ASSERT_FALSE(m.failed()) << s.ui.log().text();
    EXPECT_FALSE(m.video()->isPlaying()) << "held by the step change";

    // A touch on the picture shows the controls.
    QQuickItem* area = s.inPlayer(QStringLiteral("videoArea"));
    ASSERT_NE(area, nullptr);
    QQuickItem* view = s.ui.item(QStringLiteral("Scroll-Snap"));
    ASSERT_NE(view, nullptr);
    // Brought into sight in its panel, as a person would scroll to it.
    for (QQuickItem* p = area->parentItem(); p; p = p->parentItem()) {
        // A ListView is itself a Flickable in Qt, so it has to be ruled out by name; the walk goes
        // on up to the first plain Flickable and stops there.
        if (!p->inherits("QQuickFlickable") || p->inherits("QQuickListView")) continue;
        auto* contentItem = p->property("contentItem").value<QQuickItem*>();
        const double top = area->mapToItem(contentItem, QPointF(0, 0)).y();
        // Leaves 200 pixels above the picture: a top of 500 scrolls to 300, while a top of 120
        // would give -80 and is held at 0.
        p->setProperty("contentY", std::max(0.0, top - 200));
        break;
    }
    s.settle(0.1);
    s.tapItem(area);
    // Runs past the whole fade-in, with 0.1 s to spare, before sizes and visibility are measured.
    s.ui.run(VideoControls::kAppearSeconds + 0.1);
    (void)s.ui.window().grabWindow();
    s.ui.screenshot(QStringLiteral("video-step-paused-en"));
    EXPECT_TRUE(m.overlay.open());
    for (const char* name : {"btPlay", "timeBar", "btSpeed", "btFullscreen", "btMute"}) {
        QQuickItem* item = findBelow(area, QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(seenInWindow(*item, s.ui.window())) << name;
        EXPECT_GE(windowRect(*item).height(), 48) << name;
        EXPECT_GE(windowRect(*item).width(), 48) << name;
    }
    // In the step's small frame the strip lies below the picture and hides none of it.
    QQuickItem* picture = findBelow(area, QStringLiteral("videoFrames"));
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(windowRect(*findBelow(area, QStringLiteral("timeBar"))).top(), windowRect(*picture).bottom() - 2);
    EXPECT_GE(windowRect(*findBelow(area, QStringLiteral("btPlay"))).top(), windowRect(*picture).top());
    // 65 seconds are shown as one minute and five seconds, with the position still at zero because
    // the video is paused.
    EXPECT_EQ(findBelow(area, QStringLiteral("timeText"))->property("text").toString(),
              QStringLiteral("00:00 / 01:05"));
    EXPECT_EQ(m.btSpeed->text, "x1");
    // The first frame of the pattern is drawn.
    const QImage shot = s.ui.window().grabWindow();
    // The crop drops the edges and the lowest 250 pixels, the side where the strip lies, so that
    // the colours counted come from the picture. An empty, flat frame would not reach more than
    // six.
    EXPECT_GT(colourCount(shot, windowRect(*area).adjusted(10, 10, -10, -250)), 6);

    s.tapItem(findBelow(area, QStringLiteral("btPlay")));
    EXPECT_FALSE(s.engine->runState().changeScroll);
    // Waits for the position to move, which a playing flag alone would not prove.
    ASSERT_TRUE(s.waitFor([&] { return m.video()->time() > 0.5; })) << "Play did not play";
    EXPECT_TRUE(m.btPause->active);

    // Taken now because the small area's item goes when full screen opens; from the next tap on,
    // area must not be used.
    const int smallHeight = windowRect(*area).height();
    s.tapItem(findBelow(area, QStringLiteral("btFullscreen")));  // the small area's item goes
    s.settle(0.1);
    QQuickItem* full = s.ui.item(QStringLiteral("videoFullScreen"));
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isVisible());
    // The full-screen player has an area of its own, so it is looked up afresh below that item.
    QQuickItem* fullArea = findBelow(full, QStringLiteral("videoArea"));
    ASSERT_NE(fullArea, nullptr);
    s.ui.run(0.2);
    EXPECT_TRUE(m.overlay.open()) << "the controls came along";
    s.ui.screenshot(QStringLiteral("video-fullscreen-en"));
    EXPECT_TRUE(m.isPlaying) << "full screen goes on playing";
    // The position had passed 0.5 before the switch, so a restart from zero would show here.
    EXPECT_GT(m.video()->time(), 0.5);
    EXPECT_TRUE(m.btPause->active);
    EXPECT_GT(windowRect(*fullArea).height(), smallHeight * 2) << "fills the turned screen";
    s.tapItem(findBelow(fullArea, QStringLiteral("btSmallscreen")));
    s.settle(0.1);
    EXPECT_FALSE(s.ui.item(QStringLiteral("videoFullScreen"))->isVisible());
    EXPECT_NE(s.inPlayer(QStringLiteral("videoArea")), nullptr);
}

TEST(VideoPlayerUi, ADamagedHelpVideoSaysItCannotBePlayedAndTheHelpPanelWorks) {
    VideoScreen s;
    s.ui.tap(QStringLiteral("btNext"));
    s.settle(0.3);
    // Opens the menu panel through its node, without a tap, so that the help button inside it can
    // be tapped.
    s.engine->screen().find("panelMenu")->active = true;
    s.settle(0.1);
    s.ui.tap(QStringLiteral("btHelp"));
    s.settle(0.6);
    VideoContent* help = s.content(1);
    ASSERT_NE(help, nullptr);
    // The error comes from the media pipeline some time after the file is opened, so it is waited
    // for and not read at once.
    ASSERT_TRUE(s.waitFor([&] { return help->videoManager.failed(); })) << "a damaged file is an error";
    s.settle(0.1);
    s.ui.screenshot(QStringLiteral("video-help-damaged-en"));
    QQuickItem* list = s.ui.item(QStringLiteral("scrollHelp"));
    QQuickItem* error = findBelow(list, QStringLiteral("videoError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("This video cannot be played"));
    EXPECT_NE(findBelow(list, QStringLiteral("btImage")), nullptr) << "the rest of the panel is drawn";
    // Failure belongs to one player: the step's sound video must not be marked by the damaged one
    // beside it.
    EXPECT_FALSE(s.content(0)->videoManager.failed());
}

}  // namespace
}  // namespace tolmo::test
