// The Qt video port with the shipped intro clip: frames reach the sink on the main thread, the end
// arrives once on the frame thread, and a player that is gone hears nothing more.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <functional>
#include <string>

#include "app/qt_video_backend.h"
#include "core/runtime/clock.h"
#include "core/runtime/scheduler.h"

namespace tolmo::test {
namespace {

const std::string kClip = TOLMO_SOURCE_DIR "/assets/intro.webm";

class QtVideoTest : public ::testing::Test {
protected:
    // Frames and Qt events until `done`, with a generous bound so a broken back end fails, not hangs.
    bool pump(const std::function<bool()>& done, int boundMs = 20000) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < boundMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            scheduler.tick();
        }
        return done();
    }

    SteadyClock clock;
    Scheduler scheduler{clock};
    app::QtVideoBackend backend{scheduler};
};

TEST_F(QtVideoTest, PlaysTheIntroClipIntoItsSinkToTheEnd) {
    auto player = backend.createPlayer();
    ASSERT_EQ(player->key(), "video:1");
    QVideoSink* sink = backend.sink(QString::fromStdString(player->key()));
    ASSERT_NE(sink, nullptr);
    QSignalSpy frames(sink, &QVideoSink::videoFrameChanged);
    // The pipeline delivers on a thread of its own; the sink QML reads is the main thread's.
    int elsewhere = 0;
    QObject::connect(
        sink, &QVideoSink::videoFrameChanged, sink,
        [&elsewhere] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++elsewhere;
        },
        Qt::DirectConnection);

    int ended = 0;
    std::string error;
    player->onEnded([&] { ++ended; });
    player->onError([&](const std::string& why) { error = why; });
    player->setSource(kClip);
    player->play();

    ASSERT_TRUE(pump([&] { return ended > 0 || !error.empty(); })) << "the clip neither ended nor failed";
    EXPECT_EQ(error, "");
    EXPECT_EQ(ended, 1);
    EXPECT_GT(frames.count(), 0);
    EXPECT_EQ(elsewhere, 0) << "frames reached the sink off the main thread";
    EXPECT_EQ(sink->videoFrame().size(), QSize(720, 1280));
    EXPECT_NEAR(player->length(), 3.0, 0.2);
}

TEST_F(QtVideoTest, MissingFileIsAnErrorOnTheNextFrame) {
    auto player = backend.createPlayer();
    std::string error;
    player->onError([&](const std::string& why) { error = why; });
    player->setSource("/no/such/intro.mp4");
    player->play();
    EXPECT_EQ(error, "") << "events wait for the frame loop";
    scheduler.tick();
    EXPECT_NE(error.find("/no/such/intro.mp4"), std::string::npos) << error;

    error.clear();
    player->setSource("");
    scheduler.tick();
    EXPECT_FALSE(error.empty());
}

TEST_F(QtVideoTest, APlayerThatIsGoneHearsNothingAndLeavesNoKey) {
    bool heard = false;
    auto player = backend.createPlayer();
    const QString key = QString::fromStdString(player->key());
    player->onError([&](const std::string&) { heard = true; });
    player->setSource("/no/such/file.mp4");
    player.reset();
    scheduler.tick();
    EXPECT_FALSE(heard);
    EXPECT_EQ(backend.sink(key), nullptr);
    QVideoSink target;
    backend.show(key, &target);  // an unknown key is ignored
}

}  // namespace
}  // namespace tolmo::test
