// The app's camera service on a machine without a camera: what it hands the module for a picked
// file, a refused file, a cancelled capture, and a request whose screen went away. Results arrive
// through the scheduler's inbox, as the module expects them.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <string>
#include <vector>

#include "app/qt_camera_service.h"
#include "home_folder.h"
#include "support/test_support.h"

namespace tolmo::test {
namespace {

// Drives the camera service by hand through whole capture requests, using small files in a
// temporary folder and a scheduler that moves only when a test steps it. A test asks for a
// capture, answers it with a pick, a cancel or by letting the request go, and then steps frames
// until the result arrives. The service's own state changes at once on most of these calls, while
// the result waits for a frame, so the tests check the two apart. The service holds on to the
// scheduler of the frames object, which is therefore declared before it and outlives it.
class CameraServiceTest : public ::testing::Test {
protected:
    CameraServiceTest() {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(path("photo.jpg"), "JPG");
        // The length is given because the text starts with zero bytes, where a plain C string
        // would end: 4 header bytes and 25 characters make 29. The literal is split after \x18
        // because the f of ftyp is a hex digit and would be read as part of the escape.
        writeFile(dir.path() / "clip.mp4", std::string("\0\0\0\x18"
                                                       "ftypisom rest of the clip",
                                                       29));
        // The name ends like a photo's but the content is text, so a refusal of this file has to
        // come from its bytes.
        writeFile(dir.path() / "fake.jpg", "not a picture at all");
    }

    QString path(const char* name) const { return QDir(QString::fromStdString(dir.str())).absoluteFilePath(name); }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(path(name)); }

    // Frames until the result is there.
    CaptureResult resultOf(AsyncResult<CaptureResult>& request) {
        // Readiness is checked before each step, so a result already there costs no frame, and ten
        // frames without one end the wait. The test then fails and gets an empty result instead of
        // reading a request that is not ready.
        for (int i = 0; i < 10 && !request.ready(); ++i) frames.step();
        EXPECT_TRUE(request.ready());
        return request.ready() ? request.get() : CaptureResult{};
    }

    TempDir dir;
    Frames frames;
    app::QtCameraService camera{frames.scheduler};
};

TEST_F(CameraServiceTest, APickedFileIsShownThenHandedOverWithItsPath) {
    ASSERT_FALSE(camera.hasCamera()) << "this test is for a machine without a camera";
    EXPECT_FALSE(camera.available());
    // The spy is set up before the capture so that the change made by the request itself is
    // counted too.
    QSignalSpy changes(&camera, &app::QtCameraService::stateChanged);

    AsyncResult<CaptureResult> request = camera.capture(CaptureKind::Photo);
    EXPECT_TRUE(camera.pending());
    EXPECT_FALSE(camera.video());
    EXPECT_EQ(camera.nameFilters(), (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}));
    camera.pick(url("photo.jpg"));
    EXPECT_TRUE(camera.reviewing());
    EXPECT_EQ(camera.preview(), url("photo.jpg"));
    // Going back drops the picked file but keeps the request open: the second pick below answers
    // the same request.
    camera.retake();
    EXPECT_FALSE(camera.reviewing());
    camera.pick(url("photo.jpg"));
    camera.use();
    EXPECT_FALSE(camera.pending());
    EXPECT_FALSE(request.ready()) << "the result comes through the inbox, at the next frame";

    const CaptureResult result = resultOf(request);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.kind, CaptureKind::Photo);
    EXPECT_EQ(result.path, path("photo.jpg").toStdString());
    // Five calls above move the state: capture, pick, retake, pick and use. The bound is a
    // minimum, so extra signals do no harm.
    EXPECT_GE(changes.count(), 4);

    // The module reads the picked file through the service, off the frame thread.
    AsyncResult<Result<Bytes>> media = camera.readMedia(result.path);
    // The read needs real time on its own thread and a frame to deliver its result, so each round
    // gives both. 200 rounds of 5 ms bound the wait at about a second.
    for (int i = 0; i < 200 && !media.ready(); ++i) {
        QTest::qWait(5);
        frames.step();
    }
    ASSERT_TRUE(media.ready());
    ASSERT_TRUE(media.get().ok());
    EXPECT_EQ(media.get().value(), readFile(path("photo.jpg").toStdString()));
}

TEST_F(CameraServiceTest, WhatCannotBeUsedIsAFailedCaptureWithItsReason) {
    struct Case {
        const char* what;
        CaptureKind kind;
        QUrl file;  // empty: cancelled
        std::string message;
    };
    const Case cases[] = {
        {"a photo that is not a JPEG", CaptureKind::Photo, url("fake.jpg"), "the picked file is not a JPEG image"},
        {"a photo for a video", CaptureKind::Video, url("photo.jpg"), "the picked file is not an MP4 video"},
        {"a file elsewhere", CaptureKind::Photo, QUrl(QStringLiteral("https://example.com/a.jpg")),
         "the picked file is not on this device"},
        {"closed without a file", CaptureKind::Video, QUrl(), "cancelled by the technician"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AsyncResult<CaptureResult> request = camera.capture(c.kind);
        // An empty url stands for closing the picker, and the same test below decides whether the
        // result must say cancelled.
        if (c.file.isEmpty())
            camera.cancel();
        else
            camera.pick(c.file);
        // A refused file closes the request straight away, with no review step and no call to
        // use().
        EXPECT_FALSE(camera.pending());
        const CaptureResult result = resultOf(request);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.cancelled, c.file.isEmpty());
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.kind, c.kind);
    }
    // A video picked for a video is taken.
    AsyncResult<CaptureResult> request = camera.capture(CaptureKind::Video);
    camera.pick(url("clip.mp4"));
    camera.use();
    EXPECT_TRUE(resultOf(request).success);
}

TEST_F(CameraServiceTest, ARequestNobodyWaitsForClosesTheCaptureAndANewerOneReplacesAnOlder) {
    {
        // The inner scope ends the request's life while the capture is still open; the service
        // closes it by the next frame.
        AsyncResult<CaptureResult> dropped = camera.capture(CaptureKind::Photo);
        EXPECT_TRUE(camera.pending());
    }
    frames.step();
    EXPECT_FALSE(camera.pending()) << "the screen that asked is gone: no capture panel left open";

    AsyncResult<CaptureResult> older = camera.capture(CaptureKind::Photo);
    AsyncResult<CaptureResult> newer = camera.capture(CaptureKind::Video);
    // Stepping frames for the older result must leave the newer capture open, which the checks
    // after it confirm.
    const CaptureResult first = resultOf(older);
    EXPECT_FALSE(first.success);
    EXPECT_EQ(first.message, "a newer capture was asked for");
    EXPECT_TRUE(camera.pending());
    EXPECT_TRUE(camera.video());
    camera.cancel();
    EXPECT_TRUE(resultOf(newer).cancelled);
}

// Where the picker opens: the desktop's pictures folder for a photo and its videos folder for a
// video, as the desktop names them, and the home folder where that folder is missing.
TEST_F(CameraServiceTest, ThePickerOpensInThePicturesOrVideosFolderElseAtHome) {
    const QString home = path("home");
    HomeFolder desktop(home);
    struct Case {
        const char* what;
        const char* userDirs;  // the desktop's names of its folders; none when empty
        std::vector<QString> folders;
        CaptureKind kind;
        QString opens;
    };
    const Case cases[] = {
        {"a photo", "", {QStringLiteral("Pictures")}, CaptureKind::Photo, home + QStringLiteral("/Pictures")},
        {"a video without a videos folder", "", {QStringLiteral("Pictures")}, CaptureKind::Video, home},
        {"a video", "", {QStringLiteral("Videos")}, CaptureKind::Video, home + QStringLiteral("/Videos")},
        {"a photo where the desktop names its folder",
         "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n",
         {QStringLiteral("Fotos")},
         CaptureKind::Photo,
         home + QStringLiteral("/Fotos")},
        {"a photo where the named folder is missing",
         "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n",
         {},
         CaptureKind::Photo,
         home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an emptied home, so folders or a user-dirs.dirs left by the case
        // before cannot decide where the picker opens.
        QDir(home).removeRecursively();
        QDir(home).mkpath(QStringLiteral(".config"));
        for (const QString& f : c.folders) QDir(home).mkpath(f);
        // An empty text means no file is written at all, which is the desktop without names of its
        // own.
        if (*c.userDirs) writeFile((home + QStringLiteral("/.config/user-dirs.dirs")).toStdString(), c.userDirs);
        AsyncResult<CaptureResult> request = camera.capture(c.kind);
        EXPECT_EQ(camera.pickFolder(), QUrl::fromLocalFile(c.opens));
        // Closing the capture here keeps the next case from replacing a request that is still
        // open.
        camera.cancel();
        EXPECT_TRUE(resultOf(request).cancelled);
    }
}

}  // namespace
}  // namespace tolmo::test
