// The process screen rendered offscreen: fixture revisions walked with real taps on the virtual
// clock, each kind of step panel looked at as a technician would see it, in Portuguese and English.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/qt_audio_output.h"
#include "app/qt_image_decoder.h"
#include "core/engine/dynamic_content.h"
#include "core/runtime/scheduler.h"
#include "core/screens/process_screen.h"
#include "core/session/config.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_preferences.h"
#include "support/revision_fixture.h"
#include "ui/control_audit.h"
#include "ui/home_folder.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Every warning QML prints while a test runs.
std::vector<std::string>* g_qmlWarnings = nullptr;
// The handler that was in place before collectQmlWarnings. One pair of globals serves the whole
// program, so only one ProcessScreenUi may be alive at a time: a second one would store
// collectQmlWarnings as its own predecessor, and forwarding a message would then call itself
// without end.
QtMessageHandler g_previousHandler = nullptr;

// Keeps what is graver than debug and info output, and only if the text names a QML file below
// qrc:/Tolmo/. A warning from Qt itself or from the platform plugin is still printed but does not
// make a test fail.
void collectQmlWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_qmlWarnings && type != QtDebugMsg && type != QtInfoMsg && message.contains(QStringLiteral("qrc:/Tolmo/")))
        g_qmlWarnings->push_back(message.toStdString());
    // Forwarding happens whether or not the message was collected, so the test log still shows the
    // complete output.
    if (g_previousHandler) g_previousHandler(type, context, message);
}

// Searches depth first, the root itself included, and returns the first match. It follows visual
// children rather than QObject children, because items made by a view or a repeater hang under a
// visual parent and need not be its QObject children. A null root gives null, which lets a lookup
// in a panel that is not there end quietly in null.
QQuickItem* findBelow(QQuickItem* root, const QString& objectName) {
    if (!root) return nullptr;
    if (root->objectName() == objectName) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findBelow(child, objectName)) return found;
    return nullptr;
}

// Appends in the same depth-first order as findBelow and does not clear `out`, so a caller that
// polls must empty the vector itself. Callers lean on the order: tabToNamed counts its `nth` by
// it, and the thumbnail test takes the last entry as the newest capture.
void findAllBelow(QQuickItem* root, const QString& objectName, std::vector<QQuickItem*>& out) {
    if (!root) return;
    if (root->objectName() == objectName) out.push_back(root);
    for (QQuickItem* child : root->childItems()) findAllBelow(child, objectName, out);
}

// A null item, or one without a text property, gives an empty string just as an empty label does.
// Where that difference matters, check the pointer first.
QString textOf(const QQuickItem* item) {
    return item ? item->property("text").toString() : QString();
}

// A fixture revision on the process screen of the real shell, with the pictures decoded by the
// app's decoder.
class ProcessScreenUi {
public:
    // The order of the steps matters. The message handler goes in first, then the ports, the
    // fixture and the picker's folder are filled, and only then is the screen loaded, so that its
    // factory finds them in place whenever it runs.
    ProcessScreenUi(const std::string& fixture, const std::string& language) {
        warnings_ = std::make_unique<std::vector<std::string>>();
        // Set before the handler is installed, so that the first message that arrives already has
        // a list to go to.
        g_qmlWarnings = warnings_.get();
        g_previousHandler = qInstallMessageHandler(collectQmlWarnings);

        // The ports get the plain addresses of members of this object; the objects stay owned
        // here.
        Ports& ports = ui.fakes().ports;
        ports.images = &images;
        ports.preferences = &preferences;
        // The tour's audio files, played silently on the virtual clock.
        const std::string media = ui.files().root() + "/process/41-";
        // The files are registered under the full path they have in the harness's file root. Both
        // wav files get a 4, which the tour test reads back on the audio player as the total time
        // 00:04.
        audioDecoder.add(media + "c4.wav", {false, 4, 1});
        audioDecoder.add(media + "h4.mp3", {true, 20, 1});
        audioDecoder.add(media + "q4.mp3", {true, 20, 1});
        audioDecoder.add(ui.files().root() + "/process/44-c4.wav", {false, 4, 1});
        // The backend takes the scheduler that is current at this moment and the harness's log, so
        // it can only be built once the harness exists.
        audio =
            std::make_unique<app::QtAudioBackend>(Scheduler::current(), &ui.log(), app::QtAudioBackend::Mode::Silent);
        ports.audioDecoder = &audioDecoder;
        ports.audio = audio.get();
        loadFixture(fixture, language);
        // The factory copies the engine pointer out before it moves the screen to the app. Until
        // it has run, `engine` is null, which is why the tests assert on it before anything else.
        // The explicit move is needed because a member of a local variable is not moved implicitly
        // on return.
        ui.app().addScreen("Process", [this](App& a) {
            ProcessScreen p = makeProcessScreen(a, ProcessServices{});
            engine = p.engine;
            return std::move(p.screen);
        });
        preparePickFolder();
        ui.app().loadScreen("Process");
        // These frames come first because settle() has nothing to wait for as long as the step
        // view or the engine is missing.
        ui.run(0.2);
        settle();
    }

    // The body runs before any member is destroyed. Putting the former handler back and clearing
    // the pointer here means that warnings printed while the harness is taken down are not written
    // into a vector that is already gone.
    ~ProcessScreenUi() {
        qInstallMessageHandler(g_previousHandler);
        g_qmlWarnings = nullptr;
    }

    const std::vector<std::string>& qmlWarnings() const { return *warnings_; }

    // Frames for `seconds`, then until the step view has come to rest on its page.
    void settle(double seconds = 0.1) {
        // Frames on the harness's clock come first, so that a change just made has reached the
        // engine and the items before the step view is judged to be at rest.
        ui.run(seconds);
        QQuickItem* view = ui.item(QStringLiteral("Scroll-Snap"));
        // Without a step view, or before the factory has run, the frames above are the whole wait.
        // The test must stay ahead of the lambda below, which reads through both pointers.
        if (!view || !engine) return;
        // The view takes changes of its model when it is next laid out, before a frame is drawn.
        const bool rested = QTest::qWaitFor(
            [&] {
                // The view is compared with the engine's own panel count and scroll value. The
                // value is rounded to the nearest page, so 1.98 near the end of a slide counts as
                // page 2.
                return stepViewRestsOn(*view, static_cast<int>(engine->panelList().size()),
                                       static_cast<int>(std::lround(engine->nodes().scrollSnap->value)));
            },
            10000);
        // Running out of time is recorded as a failure but does not stop the test, so the steps
        // after it still run and leave their screenshots.
        EXPECT_TRUE(rested) << "the step view is still moving";
        ui.run(1.0 / 60);
        // Drawn once, so that every positioner has placed its items.
        (void)ui.window().grabWindow();
    }

    // The drawing of the panel in view: the container of a general panel (named by the engine),
    // or the begin or end panel.
    QQuickItem* panel() {
        // Null when no panel exists yet; inPanel, allInPanel and withText then come back empty as
        // well.
        if (!engine || engine->panelList().empty()) return nullptr;
        // The last panel of the engine's list is the step in view, also after Back, because the
        // panel that was left is taken off the list.
        Node* p = engine->panelList().back();
        // A general panel is looked up by the name of its first child. The begin and end panels,
        // and a general panel still without children, go by their own name.
        const std::string name = p->templ == "panelGeral" && !p->children().empty() ? p->children()[0]->name : p->name;
        std::vector<QQuickItem*> all;
        findAllBelow(ui.item(QStringLiteral("Scroll-Snap")), QString::fromStdString(name), all);
        // Earlier panels may still be drawn beside it: the one across the middle of the window.
        const int middle = ui.window().width() / 2;
        // The name alone can match several items during or after a slide, so the position decides.
        // In a window 800 wide the middle is 400: a page from 0 to 799 is taken, while one that
        // has slid out to the range -800 to -1 is not.
        for (QQuickItem* i : all) {
            const QRect r = windowRect(*i);
            if (i->isVisible() && r.left() <= middle && r.right() >= middle) return i;
        }
        return nullptr;
    }

    // Looks only in the panel in view. Names such as btYes or title occur once per page, and a
    // search through the whole window could return the one on a neighbouring page.
    QQuickItem* inPanel(const QString& name) { return findBelow(panel(), name); }
    std::vector<QQuickItem*> allInPanel(const QString& name) {
        std::vector<QQuickItem*> out;
        findAllBelow(panel(), name, out);
        return out;
    }
    // The item of the panel with this objectName whose text is `text`.
    QQuickItem* withText(const QString& name, const QString& text) {
        // The comparison is exact and the first match wins, whether or not it is in sight;
        // expectSeen is what checks visibility.
        for (QQuickItem* i : allInPanel(name))
            if (textOf(i) == text) return i;
        return nullptr;
    }

    // Scrolls the panel, as a person would, until the item is in sight.
    void bringIntoView(QQuickItem* item) {
        // A null item is left for the caller to report, since tap() and expectSeen() assert on it
        // themselves.
        if (!item) return;
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
            // QQuickListView inherits QQuickFlickable, so it has to be ruled out explicitly.
            // Lists, such as one that pages through steps, are passed over and the climb goes on
            // to an outer plain Flickable.
            if (!p->inherits("QQuickFlickable") || p->inherits("QQuickListView")) continue;
            auto* content = p->property("contentItem").value<QQuickItem*>();
            if (!content) return;
            // The item's top is taken in the coordinates of the content, so it does not depend on
            // how far the panel is scrolled already.
            const double top = item->mapToItem(content, QPointF(0, 0)).y();
            const double room = p->height();
            const double max = std::max(0.0, p->property("contentHeight").toDouble() - room);
            // Centres the item and keeps the position within the scroll range. With 400 of room, a
            // content of 900 and an item 60 high, an item at 300 gives 300 - 170 = 130, and one at
            // 700 gives 530, held at the maximum of 500. An item taller than the room is aligned
            // by its top, because the inner maximum makes its offset 0.
            const double y = std::clamp(top - std::max(0.0, (room - item->height()) / 2), 0.0, max);
            // Sets the position directly, without a flick, so there is no scrolling animation to
            // wait for.
            p->setProperty("contentY", y);
            QCoreApplication::processEvents();
            // Only the nearest scrolling ancestor is moved; an item inside a nested one would need
            // the outer one moved too.
            return;
        }
    }

    // A tap at the item's centre after scrolling it into sight, then the frames that follow.
    void tap(QQuickItem* item) {
        // A fatal assertion returns from this helper only, and the test that called it carries on.
        // That is why the tests assert on the step id after a tap on Next.
        ASSERT_NE(item, nullptr);
        bringIntoView(item);
        // The click below is sent to a point of the window, not to the item. If the item were out
        // of sight, the click would land on whatever else lies at that point, or on nothing.
        ASSERT_TRUE(seenInWindow(*item, ui.window()))
            << item->objectName().toStdString() << " cannot be reached: " << windowRect(*item).y();
        QTest::mouseClick(&ui.window(), Qt::LeftButton, Qt::NoModifier, windowRect(*item).center());
        QCoreApplication::processEvents();
        settle();
    }
    // Searches the whole shell, which suits the controls outside the panels such as btNext. For a
    // name that recurs on the pages, pass the item found by inPanel() instead.
    void tap(const QString& name) { tap(ui.item(name)); }

    // Scrolling is part of the check: an item below the fold passes if the panel can bring it into
    // sight. The panel is left at that position afterwards, so a check of the unscrolled state has
    // to come before.
    void expectSeen(QQuickItem* item, const QString& what) {
        ASSERT_NE(item, nullptr) << what.toStdString() << " is not drawn";
        bringIntoView(item);
        EXPECT_TRUE(seenInWindow(*item, ui.window())) << what.toStdString() << " is not fully shown in the window";
    }
    // A label of the panel with this objectName and text, in sight.
    void expectText(const QString& name, const QString& text) { expectSeen(withText(name, text), name + ": " + text); }
    // A picture of the panel, drawn with a size.
    void expectPicture(QQuickItem* image, const QString& what) {
        expectSeen(image, what);
        // The assertion inside expectSeen leaves expectSeen only, so a missing picture arrives
        // here as null and has to be caught again before its properties are read.
        if (!image) return;
        // The item's own rectangle says nothing about the picture in it; the painted size is that
        // of the image as drawn.
        EXPECT_GT(image->property("paintedWidth").toDouble(), 0) << what.toStdString();
        EXPECT_GT(image->property("paintedHeight").toDouble(), 0) << what.toStdString();
    }
    // A button a gloved finger can hit.
    void expectTarget(QQuickItem* item, const QString& what) {
        ASSERT_NE(item, nullptr) << what.toStdString();
        // Measured on the rectangle in the window, so any scaling between the item and the window
        // counts. The limit is 48 both ways: a control 48 high and 40 wide fails.
        EXPECT_GE(windowRect(*item).height(), 48) << what.toStdString();
        EXPECT_GE(windowRect(*item).width(), 48) << what.toStdString();
    }
    // Next and Back as the engine has them.
    void expectNavigation(bool next, bool back) {
        // Each button is checked twice, as the engine's node and as the QML item. If the two
        // disagree, the step logic is right but the screen does not follow it, or the other way
        // round.
        QQuickItem* btNext = ui.item(QStringLiteral("btNext"));
        QQuickItem* btBack = ui.item(QStringLiteral("btBack"));
        ASSERT_NE(btNext, nullptr);
        ASSERT_NE(btBack, nullptr);
        EXPECT_TRUE(seenInWindow(*btNext, ui.window()));
        EXPECT_TRUE(seenInWindow(*btBack, ui.window()));
        EXPECT_EQ(engine->nodes().btNext->interactable, next);
        EXPECT_EQ(engine->nodes().btBack->interactable, back);
        EXPECT_EQ(btNext->isEnabled(), next) << "Next";
        EXPECT_EQ(btBack->isEnabled(), back) << "Back";
        expectTarget(btNext, QStringLiteral("Next"));
        expectTarget(btBack, QStringLiteral("Back"));
    }
    // Reads a label anywhere in the window and gives an empty string if there is none by that
    // name, so a comparison with a real text fails instead of crashing.
    QString shown(const QString& name) { return textOf(ui.item(name)); }

    // The evidence the panel asks for, taken as a technician without a camera takes it: the
    // capture panel lists the picture (or video) folder, a tap on the file shows it, and "use"
    // hands it over.
    void captureWithPickedFile(const QString& fileName, const QString& screenshotName = {},
                               const QString& button = QStringLiteral("btEvidence")) {
        // The button is a parameter because the first capture of a step starts from the notice,
        // while further ones start from the button beside the thumbnails. The calls then move the
        // camera through pending, reviewing and closed, and each state is asserted before the next
        // tap relies on it.
        tap(button);
        ASSERT_TRUE(ui.camera().pending());
        expectSeen(ui.item(QStringLiteral("panelCapture")), QStringLiteral("capture panel"));
        QQuickItem* entry = pickerEntry(fileName);
        ASSERT_NE(entry, nullptr) << fileName.toStdString() << " is not listed";
        expectTarget(entry, QStringLiteral("file row"));
        tap(entry);
        ASSERT_TRUE(ui.camera().reviewing()) << fileName.toStdString();
        // A photo has a preview that must be decoded before it can be looked at. A video shows
        // only its file name, so there is nothing to wait for.
        if (!ui.camera().video()) {
            QQuickItem* preview = ui.item(QStringLiteral("capturePreview"));
            // Status 1 is Image.Ready. The preview loads asynchronously, and without this wait its
            // painted size could still be that of an empty image.
            ASSERT_TRUE(QTest::qWaitFor([&] { return preview->property("status").toInt() == 1; }, 5000));
            settle();
            expectPicture(preview, QStringLiteral("picked photo"));
        } else {
            EXPECT_EQ(textOf(ui.item(QStringLiteral("capturePreviewName"))), fileName);
        }
        expectTarget(ui.item(QStringLiteral("btCaptureUse")), QStringLiteral("use"));
        expectTarget(ui.item(QStringLiteral("btCaptureAgain")), QStringLiteral("another file"));
        expectTarget(ui.item(QStringLiteral("btCaptureClose")), QStringLiteral("close the capture"));
        if (!screenshotName.isEmpty()) ui.screenshot(screenshotName);
        tap(QStringLiteral("btCaptureUse"));
        // The capture panel is finished as soon as the file is handed over, but the engine is not:
        // captureWaiting() stays true until the file has been read, and only then can Next be
        // judged.
        EXPECT_FALSE(ui.camera().pending());
        // The file is read off the frame thread; the engine has it a few frames later.
        ASSERT_TRUE(ui.runUntil([&] { return !engine->captureWaiting(); }, 5));
        settle(0.4);
        EXPECT_FALSE(ui.item(QStringLiteral("panelCapture"))->isVisible());
    }
    // The picker's row of a file, once the folder has been listed (on a thread of its own).
    QQuickItem* pickerEntry(const QString& fileName) {
        // Filled in by the polling lambda and still null after five seconds without a match, so
        // the callers assert on it. If several visible rows carry the same name, the last one is
        // returned.
        QQuickItem* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // Each poll also runs a frame, because the view creates its rows when it is laid
                // out and not when the listing arrives.
                ui.run(1.0 / 60);
                std::vector<QQuickItem*> names;
                findAllBelow(ui.item(QStringLiteral("pickerList")), QStringLiteral("pickerEntryName"), names);
                // The name is only a label inside the row. Its parent is returned, since the row
                // is what is tapped, measured as a target and given the keyboard focus.
                for (QQuickItem* n : names)
                    if (textOf(n) == fileName && n->isVisible()) found = n->parentItem();
                return found != nullptr;
            },
            5000);
        return found;
    }
    static constexpr const char* kPhoto = "pump-housing.jpg";
    static constexpr const char* kVideo = "valve-check.mp4";
    // The extension gets it listed among the photos; its content, the bytes of a video, is what
    // makes the app refuse it once chosen.
    static constexpr const char* kNotAPhoto = "not-a-photo.jpg";

private:
    // The folder the picker opens in: a JPEG photo of a few hundred pixels, a video, and a video
    // named as a photo.
    void preparePickFolder() {
        // With 960 by 720 pixels the photo is far larger than a thumbnail, which gives the check
        // on the decoded size something to measure. The gradient and the shapes keep it from being
        // a flat area.
        QImage image(960, 720, QImage::Format_RGB32);
        QPainter paint(&image);
        QLinearGradient sky(0, 0, 0, 720);
        sky.setColorAt(0, QColor(QStringLiteral("#9cc3e6")));
        sky.setColorAt(1, QColor(QStringLiteral("#e9eef2")));
        paint.fillRect(image.rect(), sky);
        paint.setBrush(QColor(QStringLiteral("#3d6e9e")));
        paint.drawRoundedRect(QRect(260, 220, 440, 360), 40, 40);
        paint.setBrush(QColor(QStringLiteral("#ac1e1e")));
        paint.drawEllipse(QPoint(480, 400), 90, 90);
        // The painter is ended here, because it would otherwise stay active on the image until the
        // end of the function, while the image is being saved.
        paint.end();
        const QDir dir(QString::fromStdString(photos.str()));
        image.save(dir.absoluteFilePath(QLatin1String(kPhoto)), "JPG", 90);
        // The clip comes from the tour fixture in the source tree. QFile::copy reports a failure
        // only by its result, so a missing fixture would show later, as a file that the picker
        // does not list.
        const QString video = QStringLiteral(TOLMO_FIXTURES_DIR "/revisions/tour/media/process/41-c3.mp4");
        QFile::copy(video, dir.absoluteFilePath(QLatin1String(kVideo)));
        QFile::copy(video, dir.absoluteFilePath(QLatin1String(kNotAPhoto)));
        // Replaces the picker's default folder. The test of the default folders undoes this by
        // setting an empty path.
        ui.camera().setPickFolder(dir.absolutePath());
    }

public:
    // Declared first, so the harness is complete before the members after it are built and before
    // the constructor's body uses it.
    UiHarness ui;
    app::QtImageDecoder images;
    FakePreferences preferences;
    FakeAudioDecoder audioDecoder;
    std::unique_ptr<app::QtAudioBackend> audio;
    TempDir photos;
    // Not owned here: the screen's factory sets it, and it is null until then.
    DynamicContent* engine = nullptr;

private:
    void loadFixture(const std::string& fixture, const std::string& language) {
        loadRevision(fixture, language, ui.app().ensureConfig(), ui.files());
    }

    std::unique_ptr<std::vector<std::string>> warnings_;
};

// Texts that differ by language.
struct Words {
    // Passed to the fixture loader as the language, and also the last part of the screenshot
    // names.
    std::string language;
    // The constants below fill these fields by position. Nearly all of them are QString, so a
    // field added or moved here without the same change in both lists still compiles and pairs the
    // texts with the wrong labels; a value left out at the end becomes an empty string.
    QString processTitle, equipTitle, dateTitle, timeTitle, finished;
    QString yes, no, validate, fieldEmpty;
    QString actionTitle, chooseText, informText, photoText, videoText;
    QString what, how, quality, notes;
    QString epiTitle, toolTitle, analysisTitle;
    QString anomalyQuestion, anomalyText;
    QString capturedTitle;
};

// The texts are compared for equality with what the screen shows, so accents, capitals and the
// closing colon all count.
const Words kPortuguese{"pt-BR",
                        QStringLiteral("Processo:"),
                        QStringLiteral("Equipamento:"),
                        QStringLiteral("Última alteração:"),
                        QStringLiteral("Tempo de execução:"),
                        QStringLiteral("Processo finalizado:"),
                        QStringLiteral("SIM"),
                        QStringLiteral("NÃO"),
                        QStringLiteral("VALIDAR"),
                        QStringLiteral("O campo deve estar preenchido."),
                        QStringLiteral("AÇÃO NECESSÁRIA"),
                        QStringLiteral("Faça a escolha para prosseguir"),
                        QStringLiteral("Informe o solicitado para prosseguir"),
                        QStringLiteral("Tire uma foto para prosseguir"),
                        QStringLiteral("Faça um video para prosseguir"),
                        QStringLiteral("O QUE FAZER?"),
                        QStringLiteral("COMO FAZER?"),
                        QStringLiteral("PONTO DE QUALIDADE"),
                        QStringLiteral("NOTAS"),
                        QStringLiteral("Verificação de EPI's"),
                        QStringLiteral("Verificação de ferramentas"),
                        QStringLiteral("Análise do dado informado"),
                        QStringLiteral("Existe anomalia?"),
                        QStringLiteral("Informe a presença ou não de anomalias"),
                        QStringLiteral("Imagem capturada")};

// Same order as kPortuguese. The wording is what the app shows in English, even where it reads
// oddly, so a text is changed here only together with the app's own.
const Words kEnglish{"en",
                     QStringLiteral("Process:"),
                     QStringLiteral("Equipment:"),
                     QStringLiteral("Last change:"),
                     QStringLiteral("Runtime:"),
                     QStringLiteral("Process finished:"),
                     QStringLiteral("YES"),
                     QStringLiteral("NO"),
                     QStringLiteral("VALIDATE"),
                     QStringLiteral("The field must be filled in."),
                     QStringLiteral("NECESSARY ACTION"),
                     QStringLiteral("Choose to proceed"),
                     QStringLiteral("Inform the requested to proceed"),
                     QStringLiteral("Take a photo to proceed"),
                     QStringLiteral("Make a video to proceed"),
                     QStringLiteral("WHAT TO DO?"),
                     QStringLiteral("HOW TO MAKE?"),
                     QStringLiteral("QUALITY POINT"),
                     QStringLiteral("NOTES"),
                     QStringLiteral("PPE verification"),
                     QStringLiteral("Tool check"),
                     QStringLiteral("Reported data analysis"),
                     QStringLiteral("Is there anomaly?"),
                     QStringLiteral("Report the presence or absence of anomalies"),
                     QStringLiteral("Image captured")};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Words. Without it a failing case would print the struct as raw bytes instead of, say, pt-BR.
void PrintTo(const Words& w, std::ostream* os) {
    *os << w.language;
}

class ProcessScreenTest : public ::testing::TestWithParam<Words> {
protected:
    // For the kind "begin" in Portuguese this gives process-begin-pt-BR, so the runs in the two
    // languages do not overwrite each other's pictures.
    QString shotName(const char* kind) const {
        return QStringLiteral("process-%1-%2").arg(QLatin1String(kind), QString::fromStdString(GetParam().language));
    }
};

// One continuous run through the fixture: n1, i1, d1, e1, t1, c1, c2, d2 and the end. Each part
// starts from the state the one before it left, so the parts cannot be reordered, and a step whose
// demand is not met keeps Next locked for the rest.
TEST_P(ProcessScreenTest, TourOfEveryStepKind) {
    const Words& w = GetParam();
    ProcessScreenUi s("tour", w.language);
    ASSERT_NE(s.engine, nullptr);
    ASSERT_EQ(s.ui.bridge().screenName(), QStringLiteral("Process"));

    // Begin.
    s.ui.screenshot(shotName("begin"));
    s.expectText(QStringLiteral("titleProcessName"), w.processTitle);
    s.expectText(QStringLiteral("processNameReturn"), QStringLiteral("Pump inspection"));
    s.expectText(QStringLiteral("titleEquipName"), w.equipTitle);
    s.expectText(QStringLiteral("equipNameReturn"), QStringLiteral("Pump P-101"));
    s.expectText(QStringLiteral("titleUpdateDate"), w.dateTitle);
    s.expectText(QStringLiteral("updateDateReturn"), QStringLiteral("17/05/2023"));
    EXPECT_EQ(s.shown(QStringLiteral("titleStepName")), QStringLiteral("Pump inspection"));
    s.expectNavigation(true, false);

    // Normal step with a text, a picture, a video and an audio content; the fifth item is out of
    // place and not shown.
    s.tap(QStringLiteral("btNext"));
    // Stops the test here if the tap did not move the run on. The checks that follow would
    // otherwise report a long list of failures about the wrong step.
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");
    s.ui.screenshot(shotName("normal"));
    EXPECT_EQ(s.shown(QStringLiteral("titleStepName")), QStringLiteral("Check the pump housing"));
    s.expectText(QStringLiteral("title"), QStringLiteral("Housing"));
    s.expectText(QStringLiteral("text"), QStringLiteral("Look for cracks and rust on the housing."));
    s.expectText(QStringLiteral("title"), QStringLiteral("Housing picture"));
    s.expectPicture(s.inPanel(QStringLiteral("btImage")), QStringLiteral("content picture"));
    s.expectText(QStringLiteral("title"), QStringLiteral("How to open the cover"));
    s.expectSeen(s.inPanel(QStringLiteral("player")), QStringLiteral("video player"));
    s.expectText(QStringLiteral("title"), QStringLiteral("Listen to the bearing"));
    s.expectSeen(s.inPanel(QStringLiteral("musicPlayer")), QStringLiteral("audio player"));
    s.expectText(QStringLiteral("timeTotal"), QStringLiteral("00:04"));
    EXPECT_EQ(s.withText(QStringLiteral("title"), QStringLiteral("Misplaced")), nullptr);
    EXPECT_TRUE(s.ui.item(QStringLiteral("menuFocus"))->isVisible()) << "the step has help";
    s.expectNavigation(true, true);

    // The picture full screen, and closed again.
    s.tap(s.inPanel(QStringLiteral("btImage")));
    s.settle(0.4);
    s.ui.screenshot(shotName("picture"));
    s.expectPicture(s.ui.item(QStringLiteral("imageFull")), QStringLiteral("full-screen picture"));
    s.expectSeen(s.ui.item(QStringLiteral("btCloseImageFull")), QStringLiteral("close button"));
    s.tap(QStringLiteral("btCloseImageFull"));
    s.settle(0.5);
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelFullImage"))->isVisible());

    // The help of the step, from the menu (which the test opens, as the menu's button will).
    s.engine->screen().find("panelMenu")->active = true;
    // The flag was set on the engine's node; these frames let the QML menu follow it before the
    // tap looks for an entry.
    s.settle();
    s.tap(QStringLiteral("btHelp"));
    s.settle(0.6);
    s.ui.screenshot(shotName("help"));
    QQuickItem* help = s.ui.item(QStringLiteral("scrollHelp"));
    ASSERT_NE(help, nullptr);
    for (const char* title : {"Safety", "Cover bolts", "Opening the cover", "Expert advice"}) {
        std::vector<QQuickItem*> titles;
        // Collected below the help only, because the step's panel behind it has items named title
        // and btImage as well.
        findAllBelow(help, QStringLiteral("title"), titles);
        QQuickItem* found = nullptr;
        // No break, so the last match wins; a title that is absent leaves null, which expectSeen
        // reports by its text.
        for (QQuickItem* t : titles)
            if (textOf(t) == QString::fromLatin1(title)) found = t;
        s.expectSeen(found, QString::fromLatin1(title));
    }
    s.expectPicture(findBelow(help, QStringLiteral("btImage")), QStringLiteral("help picture"));
    // Closed the way it was opened, through the node, so that the tour goes on with the step
    // itself and not the menu in front.
    s.engine->screen().find("panelMenu")->active = false;
    s.settle();
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelMenu"))->isVisible());

    // Instruction with pictograms and labels, asking for a photo before Next.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "i1");
    s.ui.screenshot(shotName("evidence"));
    s.expectSeen(s.ui.item(QStringLiteral("evidence")), QStringLiteral("evidence panel"));
    EXPECT_EQ(s.shown(QStringLiteral("titleEvidence_t")), w.actionTitle);
    EXPECT_EQ(s.shown(QStringLiteral("textEvidence_t")), w.photoText);
    s.expectSeen(s.ui.item(QStringLiteral("btEvidence")), QStringLiteral("capture button"));
    EXPECT_TRUE(s.ui.item(QStringLiteral("btEvidence"))->isEnabled());
    s.expectTarget(s.ui.item(QStringLiteral("btEvidence")), QStringLiteral("capture button"));
    // Next is locked by the missing evidence alone; Back stays free, so a technician can always
    // leave the step backwards.
    s.expectNavigation(false, true);
    s.captureWithPickedFile(QLatin1String(ProcessScreenUi::kPhoto), shotName("capture"));
    // One log entry per capture. The tool steps later add further entries, but this is the only
    // place in the tour that counts them.
    EXPECT_EQ(s.engine->answers().evidenceLogs.size(), 1u);
    EXPECT_FALSE(s.ui.item(QStringLiteral("evidence"))->isVisible());
    // The run's first capture: the hint that the menu offers more.
    s.ui.screenshot(shotName("capture-saved"));
    // The hint lies over the step, so it has to be closed before anything else can be tapped. It
    // belongs to the first capture of a run, and any test that takes the photo has to close it
    // too.
    s.expectSeen(s.ui.item(QStringLiteral("panelModal")), QStringLiteral("capture-saved hint"));
    EXPECT_EQ(s.shown(QStringLiteral("titleProblem")), w.capturedTitle);
    s.tap(QStringLiteral("btCloseModal"));
    s.settle(0.4);
    s.expectNavigation(true, true);
    s.ui.screenshot(shotName("instruction"));
    const auto pictograms = s.allInPanel(QStringLiteral("pictogramImage"));
    ASSERT_EQ(pictograms.size(), 2u);
    for (QQuickItem* p : pictograms) s.expectPicture(p, QStringLiteral("pictogram"));
    s.expectText(QStringLiteral("title"), w.what);
    s.expectText(QStringLiteral("text"), QStringLiteral("Isolate the pump."));
    s.expectText(QStringLiteral("title"), w.how);
    s.expectText(QStringLiteral("title"), w.quality);
    s.expectText(QStringLiteral("title"), w.notes);
    s.expectText(QStringLiteral("text"), QStringLiteral("An item of another kind."));
    // Counted over the whole panel, in sight or not, and also when a label carries no picture that
    // could be checked.
    EXPECT_EQ(s.allInPanel(QStringLiteral("imageLabel")).size(), 8u);

    // Yes/no decision: Next waits for the answer; the answer pressed is highlighted.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d1");
    s.expectText(QStringLiteral("text"), QStringLiteral("Look under the pump."));
    s.expectSeen(s.ui.item(QStringLiteral("warning")), QStringLiteral("warning panel"));
    EXPECT_EQ(s.shown(QStringLiteral("titleWarning_t")), w.actionTitle);
    EXPECT_EQ(s.shown(QStringLiteral("textWarning_t")), w.chooseText);
    s.expectNavigation(false, true);
    // Both pointers are used again after the tap, so an answer has to update the panel in place.
    // If the panel were rebuilt, they would point at items that no longer exist.
    QQuickItem* yes = s.inPanel(QStringLiteral("btYes"));
    QQuickItem* no = s.inPanel(QStringLiteral("btNo"));
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    s.expectSeen(yes, QStringLiteral("yes"));
    s.expectSeen(no, QStringLiteral("no"));
    EXPECT_EQ(textOf(s.inPanel(QStringLiteral("btYes_t"))), w.yes);
    EXPECT_EQ(textOf(s.inPanel(QStringLiteral("btNo_t"))), w.no);
    // Neither answer may be preselected, since the highlighted one is taken to be what the
    // technician pressed.
    EXPECT_FALSE(yes->property("selected").toBool());
    s.expectTarget(yes, QStringLiteral("yes"));
    s.expectTarget(no, QStringLiteral("no"));
    s.tap(yes);
    EXPECT_TRUE(yes->property("selected").toBool());
    EXPECT_FALSE(no->property("selected").toBool());
    EXPECT_FALSE(s.ui.item(QStringLiteral("warning"))->isVisible());
    s.expectNavigation(true, true);
    s.ui.screenshot(shotName("decision"));

    // PPE: one item page per item, each confirmed before Next.
    const char* ppe[] = {"Helmet", "Gloves", "Goggles"};
    // The step id stays e1 for three taps on Next, while the index of the item runs 0, 1, 2. Next
    // is locked again on each page, so an answer counts for its own item only.
    for (int i = 0; i < 3; ++i) {
        s.tap(QStringLiteral("btNext"));
        ASSERT_EQ(s.engine->runState().actualStepId, "e1");
        ASSERT_EQ(s.engine->runState().indexContentEpiTool, i);
        if (i == 0) s.ui.screenshot(shotName("epi"));
        s.expectText(QStringLiteral("title"), w.epiTitle);
        s.expectSeen(s.inPanel(QStringLiteral("text")), QStringLiteral("PPE question"));
        // A part of the text is enough, since the question puts words of the language around the
        // item's name.
        EXPECT_TRUE(textOf(s.inPanel(QStringLiteral("text"))).contains(QString::fromLatin1(ppe[i])));
        s.expectPicture(s.inPanel(QStringLiteral("contentImage")), QStringLiteral("PPE picture"));
        s.expectNavigation(false, true);
        s.tap(s.inPanel(QStringLiteral("btYes")));
        s.expectNavigation(true, true);
    }

    // Tools, each item asking for a video.
    for (int i = 0; i < 2; ++i) {
        s.tap(QStringLiteral("btNext"));
        ASSERT_EQ(s.engine->runState().actualStepId, "t1");
        if (i == 0) s.ui.screenshot(shotName("tool"));
        s.expectText(QStringLiteral("title"), w.toolTitle);
        s.expectPicture(s.inPanel(QStringLiteral("contentImage")), QStringLiteral("tool picture"));
        EXPECT_EQ(s.shown(QStringLiteral("textEvidence_t")), w.videoText);
        s.expectSeen(s.ui.item(QStringLiteral("evidence")), QStringLiteral("evidence panel"));
        // Answering is only half of what this page asks for. Next must stay locked after the No
        // and come free with the video, whichever answer was given.
        s.tap(s.inPanel(QStringLiteral("btNo")));
        s.expectNavigation(false, true);
        // Only the first item leaves a picture; the empty name of the second makes the helper skip
        // the screenshot.
        s.captureWithPickedFile(QLatin1String(ProcessScreenUi::kVideo), i == 0 ? shotName("capture-video") : QString());
        EXPECT_FALSE(s.ui.item(QStringLiteral("panelModal"))->isVisible()) << "the hint shows once a run";
        s.expectNavigation(true, true);
    }

    // Only one choice: a second alternative takes the place of the first.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "c1");
    s.expectText(QStringLiteral("text"), QStringLiteral("Which range does the gauge show?"));
    s.expectPicture(s.inPanel(QStringLiteral("btImage")), QStringLiteral("question picture"));
    s.expectText(QStringLiteral("title"), QStringLiteral("Listen"));
    EXPECT_EQ(s.shown(QStringLiteral("textWarning_t")), w.chooseText);
    s.expectNavigation(false, true);
    for (QQuickItem* a : s.allInPanel(QStringLiteral("AlternativeContent")))
        s.expectTarget(a, QStringLiteral("alternative"));
    // withText returns the label, not the alternative. The tap at the label's centre still reaches
    // the alternative, because the label lies inside it.
    s.tap(s.withText(QStringLiteral("text"), QStringLiteral("2 to 4 bar")));
    s.expectNavigation(true, true);
    s.tap(s.withText(QStringLiteral("text"), QStringLiteral("Above 4 bar")));
    s.settle(0.1);
    std::vector<QString> selected;
    for (QQuickItem* a : s.allInPanel(QStringLiteral("AlternativeContent")))
        if (a->property("selected").toBool()) selected.push_back(textOf(findBelow(a, QStringLiteral("text"))));
    // The complete list is compared, which shows at once that the new choice is selected and that
    // the earlier one was let go.
    EXPECT_EQ(selected, std::vector<QString>{QStringLiteral("Above 4 bar")});
    s.ui.screenshot(shotName("only_choice"));

    // Multiple choices stay selected together.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "c2");
    s.expectNavigation(false, true);
    s.tap(s.withText(QStringLiteral("text"), QStringLiteral("Corrosion")));
    s.tap(s.withText(QStringLiteral("text"), QStringLiteral("Loose bolts")));
    // The vector is reused from the single choice and has to be emptied, or the alternative found
    // there would still be in it.
    selected.clear();
    for (QQuickItem* a : s.allInPanel(QStringLiteral("AlternativeContent")))
        if (a->property("selected").toBool()) selected.push_back(textOf(findBelow(a, QStringLiteral("text"))));
    // The order is that of the alternatives on the panel and not that of the taps; here the two
    // happen to be the same.
    EXPECT_EQ(selected, (std::vector<QString>{QStringLiteral("Corrosion"), QStringLiteral("Loose bolts")}));
    s.expectNavigation(true, true);
    s.ui.screenshot(shotName("multiple_choice"));

    // Value decision on an integer: an empty field is refused, a typed value is checked.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d2");
    EXPECT_EQ(s.shown(QStringLiteral("textWarning_t")), w.informText);
    s.expectNavigation(false, true);
    QQuickItem* field = s.inPanel(QStringLiteral("dataInput"));
    ASSERT_NE(field, nullptr);
    s.expectSeen(field, QStringLiteral("value input"));
    // Tested as a bit, since the field may carry other input hints beside it.
    EXPECT_TRUE(field->property("inputMethodHints").toInt() & Qt::ImhFormattedNumbersOnly);
    EXPECT_EQ(textOf(s.inPanel(QStringLiteral("btValidate"))), w.validate);
    s.expectTarget(s.inPanel(QStringLiteral("btValidate")), QStringLiteral("validate"));
    s.expectTarget(field, QStringLiteral("value input"));
    s.tap(s.inPanel(QStringLiteral("btValidate")));
    s.expectText(QStringLiteral("error_t"), w.fieldEmpty);
    s.expectNavigation(false, true);
    // Keys are sent to the window, and the window hands them to the item with the focus, so the
    // field has to be tapped before the first key.
    s.tap(field);
    // Three keys are pressed and the field refuses the x, which leaves 15. Sending them one by one
    // matters, because the refusal happens per key.
    for (char c : std::string("1x5")) QTest::keyClick(&s.ui.window(), c);
    s.settle();
    EXPECT_EQ(textOf(field), QStringLiteral("15")) << "an integer field takes digits only";
    s.ui.screenshot(shotName("value"));
    s.tap(s.inPanel(QStringLiteral("btValidate")));
    s.settle(0.4);
    s.ui.screenshot(shotName("message"));
    s.expectSeen(s.ui.item(QStringLiteral("panelModal")), QStringLiteral("message panel"));
    EXPECT_EQ(s.shown(QStringLiteral("titleProblem")), w.analysisTitle);
    s.expectSeen(s.ui.item(QStringLiteral("textProblem")), QStringLiteral("message text"));
    s.tap(QStringLiteral("btCloseModal"));
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelModal"))->isVisible());
    s.expectNavigation(true, true);

    // End: the run time, and neither Next nor Back.
    s.tap(QStringLiteral("btNext"));
    // Begin and end are told by actualStep, ordinary steps by actualStepId; on an ordinary step
    // actualStep is empty.
    ASSERT_EQ(s.engine->runState().actualStep, "end");
    s.ui.screenshot(shotName("end"));
    // The header label; the process name is the title under it, not repeated beside the label.
    EXPECT_EQ(s.shown(QStringLiteral("startProcess")), w.finished);
    s.expectText(QStringLiteral("titleProcessName"), w.processTitle);
    s.expectText(QStringLiteral("processNameReturn"), QStringLiteral("Pump inspection"));
    s.expectText(QStringLiteral("titleTime"), w.timeTitle);
    QQuickItem* time = s.inPanel(QStringLiteral("timeReturn"));
    s.expectSeen(time, QStringLiteral("run time"));
    // Only the shape is checked, since the time depends on how long the run took on the clock:
    // 00:01:07 passes and 1:07 does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(textOf(time)).hasMatch())
        << textOf(time).toStdString();
    EXPECT_EQ(s.shown(QStringLiteral("titleStepName")), QStringLiteral("Pump inspection"));
    s.expectNavigation(false, false);
    // The way home, without the exit confirmation: every record is stored.
    QQuickItem* home = s.inPanel(QStringLiteral("btEndHome"));
    s.expectSeen(home, QStringLiteral("way home"));
    s.tap(home);
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelMenu"))->isVisible());
    // The change of screen takes some frames, so the test runs up to 1.5 seconds and stops as soon
    // as Home is there.
    EXPECT_TRUE(s.ui.runUntil([&] { return s.ui.app().screenName() == "Home"; }, 1.5));

    // The message after << is evaluated only if the expectation fails. front() is therefore not
    // called on an empty vector.
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// Covers a step that demands nothing but the anomaly question, first answered, then left by Back
// and entered again.
TEST_P(ProcessScreenTest, AnomalyQuestionHoldsNextAndBackReturnsToTheBeginPanel) {
    const Words& w = GetParam();
    ProcessScreenUi s("compliance", w.language);
    ASSERT_NE(s.engine, nullptr);
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");

    s.ui.screenshot(shotName("compliance"));
    s.expectSeen(s.ui.item(QStringLiteral("warningCompliance")), QStringLiteral("compliance warning"));
    EXPECT_EQ(s.shown(QStringLiteral("titleComplianceWarning_t")), w.actionTitle);
    EXPECT_EQ(s.shown(QStringLiteral("textComplianceWarning_t")), w.anomalyText);
    s.expectText(QStringLiteral("text"), QStringLiteral("Walk around the unit."));
    s.expectText(QStringLiteral("title"), w.anomalyQuestion);
    s.expectNavigation(false, true);
    QQuickItem* no = s.inPanel(QStringLiteral("btNo"));
    ASSERT_NE(no, nullptr);
    // No is an answer like Yes: it satisfies the question, so the notice goes and Next comes free.
    s.tap(no);
    EXPECT_TRUE(no->property("selected").toBool());
    EXPECT_FALSE(s.ui.item(QStringLiteral("warningCompliance"))->isVisible());
    s.expectNavigation(true, true);

    // Back slides to the begin panel; the panel left goes with its page mark.
    QQuickItem* marks = s.ui.item(QStringLiteral("pagination"));
    ASSERT_NE(marks, nullptr);
    s.tap(QStringLiteral("btBack"));
    // More time than a plain tap allows, since the panel that was left has to slide out and be
    // removed before the pages are counted.
    s.settle(0.6);
    EXPECT_EQ(s.engine->runState().actualStep, "begin");
    // One page is left in the view's model, so the panel was really removed and not only scrolled
    // out of sight. The page marks are counted for the same reason.
    EXPECT_EQ(s.ui.item(QStringLiteral("Scroll-Snap"))->property("count").toInt(), 1);
    std::vector<QQuickItem*> dots;
    findAllBelow(marks, QStringLiteral("pageMark"), dots);
    EXPECT_EQ(dots.size(), 1u);
    s.expectText(QStringLiteral("processNameReturn"), QStringLiteral("Compressor round"));
    s.expectNavigation(true, false);

    // Forward again: the question is asked anew, nothing highlighted.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");
    // Looked up anew, because the panel that held the former button was removed by Back and the
    // old pointer must not be used again.
    no = s.inPanel(QStringLiteral("btNo"));
    ASSERT_NE(no, nullptr);
    EXPECT_FALSE(no->property("selected").toBool());
    s.expectSeen(s.ui.item(QStringLiteral("warningCompliance")), QStringLiteral("compliance warning"));
    s.expectNavigation(false, true);
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// Types a text into a field of the panel, key by key, after a tap on it.
// Tab moves the focus until it lands on `target` (at most `limit` presses); whether it did.
bool tabTo(ProcessScreenUi& s, QQuickItem* target, int limit = 60) {
    // The focus is tested before each press, so nothing is pressed if it is already on the target.
    // The test after the loop covers the last press. A null target costs all the presses and gives
    // false.
    for (int i = 0; i < limit; ++i) {
        if (target && s.ui.window().activeFocusItem() == target) return true;
        QTest::keyClick(&s.ui.window(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return target && s.ui.window().activeFocusItem() == target;
}

TEST(ProcessScreenKeyboard, TabReachesNextAndTheAnswersAndEnterAnswers) {
    ProcessScreenUi s("tour", "en");
    ASSERT_NE(s.engine, nullptr);
    // Key presses and Tab work on the focus of an active window, so the window is activated and
    // the event handled before the first key is sent.
    s.ui.window().requestActivate();
    QCoreApplication::processEvents();

    // Next, by keyboard alone.
    ASSERT_TRUE(tabTo(s, s.ui.item(QStringLiteral("btNext")))) << "Tab never reaches Next";
    // Return goes to the control with the focus, so this proves that Next can be pressed as well
    // as reached.
    QTest::keyClick(&s.ui.window(), Qt::Key_Return);
    s.settle();
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");

    // Through the photo step to the yes/no decision.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "i1");
    s.captureWithPickedFile(QLatin1String(ProcessScreenUi::kPhoto));
    s.tap(QStringLiteral("btCloseModal"));
    s.settle(0.4);
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d1");
    QQuickItem* yes = s.inPanel(QStringLiteral("btYes"));
    ASSERT_NE(yes, nullptr);
    // Makes sure that the step is still unanswered; otherwise Next being free at the end would
    // prove nothing about the Enter key.
    ASSERT_FALSE(s.engine->nodes().btNext->interactable) << "the decision waits for its answer";
    ASSERT_TRUE(tabTo(s, yes)) << "Tab never reaches the step's answers";
    QTest::keyClick(&s.ui.window(), Qt::Key_Return);
    s.settle();
    EXPECT_TRUE(yes->property("selected").toBool()) << "Enter did not answer";
    EXPECT_TRUE(s.engine->nodes().btNext->interactable);
}

// The focus marks drawn in the window now.
std::vector<QQuickItem*> shownRings(ProcessScreenUi& s) {
    // The search starts at the root of the window, so a mark left behind on a control outside the
    // panel, in the header or the menu, is found as well.
    std::vector<QQuickItem*> all, shown;
    findAllBelow(s.ui.window().contentItem(), QStringLiteral("focusRing"), all);
    for (QQuickItem* r : all)
        if (seenInWindow(*r, s.ui.window())) shown.push_back(r);
    return shown;
}

// The control holding the focus wears the one mark in the window, in sight and around it: centred
// on the control and about its size (just outside it, or just inside its edge in a clipped strip).
void expectMarked(ProcessScreenUi& s, QQuickItem& control) {
    const std::string name = control.objectName().toStdString();
    const std::vector<QQuickItem*> rings = shownRings(s);
    // Exactly one: none means the focus cannot be seen, two mean an earlier mark was not taken
    // away. The assertion also covers front() on the next line.
    ASSERT_EQ(rings.size(), 1u) << name << ": " << rings.size() << " focus marks in sight";
    QQuickItem* ring = rings.front();
    // A field in a scrolling view has its frame moved out of it; the mark is on that frame.
    auto* frame = control.property("background").value<QQuickItem*>();
    // The mark must belong to this very control. Being at the right place would not be enough,
    // since a neighbour's mark can lie close by.
    EXPECT_TRUE(control.isAncestorOf(ring) || (frame && frame->isAncestorOf(ring)))
        << "the focus mark in sight is not " << name << "'s";
    const QRect r = windowRect(*ring);
    const QRect c = windowRect(control);
    // The horizontal and vertical offsets are added: 5 across and 3 down make 8 and pass, 5 and 4
    // make 9 and fail.
    EXPECT_LE((r.center() - c.center()).manhattanLength(), 8) << name << "'s mark is off its centre";
    // The slack allows for a mark drawn just inside the edge. A control 200 wide needs a mark of
    // at least 192, and one 50 high needs at least 40. There is no upper limit, as a mark outside
    // the control is larger than it.
    EXPECT_GE(r.width(), c.width() - 8) << name << "'s mark is narrower than the control";
    EXPECT_GE(r.height(), c.height() * 0.8) << name << "'s mark is lower than the control";
}

// One round of Tab from the control holding the focus: the objectNames met, in order, until the
// focus comes back to where it started (at most `limit` presses). Each control reached shows its
// focus mark.
std::vector<QString> tabRound(ProcessScreenUi& s, int limit = 40) {
    std::vector<QString> names;
    QQuickItem* first = nullptr;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(&s.ui.window(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QQuickItem* f = s.ui.window().activeFocusItem();
        // The round is closed by the first control reached, not by the one that had the focus
        // before. For stops btMenu and btNext, the third press is on btMenu again and ends it, so
        // the names are those two and the focus is left on btMenu. A window without focus ends it
        // too.
        if (!f || f == first) break;
        if (!first) first = f;
        // Names are kept even if they repeat: three alternatives give the same name three times,
        // which is how the expected lists count them.
        names.push_back(f->objectName());
        expectMarked(s, *f);
    }
    return names;
}

// One string per list, so that a failed comparison prints both walks in a readable line with the
// names in order.
std::string joined(const std::vector<QString>& names) {
    QStringList l;
    for (const QString& n : names) l << n;
    return l.join(QLatin1Char(' ')).toStdString();
}

// Tab until the focus is on the control named `name` of the panel in view; that control, in sight.
QQuickItem* tabToNamed(ProcessScreenUi& s, const QString& name, int nth = 0) {
    std::vector<QQuickItem*> all = s.allInPanel(name);
    // `nth` counts from 0 in the order of the panel. With too few controls by that name the result
    // is null, which the callers assert on.
    if (all.size() <= static_cast<std::size_t>(nth)) return nullptr;
    QQuickItem* target = all[static_cast<std::size_t>(nth)];
    if (!tabTo(s, target, 40)) return nullptr;
    // Lets the panel finish scrolling to the focused control before its place is judged. A control
    // out of sight is recorded as a failure but is still returned, so the test can go on using it.
    s.settle();
    EXPECT_TRUE(seenInWindow(*target, s.ui.window())) << name.toStdString() << " has the focus out of sight";
    return target;
}

// The longer settling time leaves room for what Enter may open, such as the full-screen picture or
// the message panel.
void pressEnter(ProcessScreenUi& s) {
    QTest::keyClick(&s.ui.window(), Qt::Key_Return);
    s.settle(0.4);
}

std::vector<QString> names(std::initializer_list<const char*> list) {
    std::vector<QString> out;
    for (const char* n : list) out.push_back(QString::fromLatin1(n));
    return out;
}

// Tab walks only what the step in view shows, in reading order: the menu, the step's contents, its
// answers, Back and Next (each only while it can be used); Enter acts on each.
TEST(ProcessScreenKeyboard, TabWalksTheStepInViewInReadingOrderAndEnterActs) {
    ProcessScreenUi s("tour", "en");
    ASSERT_NE(s.engine, nullptr);
    s.ui.window().requestActivate();
    QCoreApplication::processEvents();
    // Back is absent because it is locked on the begin panel, so only two stops are left.
    EXPECT_EQ(joined(tabRound(s)), joined(names({"btMenu", "btNext"})));

    // Contents: the picture, then the audio player's controls, as they read.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "n1");
    EXPECT_EQ(joined(tabRound(s)), joined(names({"btMenu", "btImage", "interactiveTimeBar", "btPreviousSong", "btPlay",
                                                 "btNextSong", "btRepeat", "volumeBar", "btBack", "btNext"})));
    // The walk above ends on its first control, so the picture has to be reached again before
    // Enter can act on it.
    ASSERT_NE(tabToNamed(s, QStringLiteral("btImage")), nullptr);
    pressEnter(s);
    EXPECT_TRUE(s.ui.item(QStringLiteral("panelFullImage"))->isVisible()) << "Enter did not open the picture";
    s.tap(QStringLiteral("btCloseImageFull"));
    s.settle(0.5);

    s.tap(QStringLiteral("btNext"));
    s.captureWithPickedFile(QLatin1String(ProcessScreenUi::kPhoto));
    s.tap(QStringLiteral("btCloseModal"));
    s.settle(0.4);
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d1");
    // Next waits for the answer, so Tab skips it.
    EXPECT_EQ(joined(tabRound(s)), joined(names({"btMenu", "btYes", "btNo", "btBack"})));
    QQuickItem* yes = tabToNamed(s, QStringLiteral("btYes"));
    ASSERT_NE(yes, nullptr);
    pressEnter(s);
    EXPECT_TRUE(yes->property("selected").toBool()) << "Enter did not answer Yes";

    // A PPE item page: its own Yes and No, not those of the page before, still beside it.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "e1");
    // The list is the same for all three items. If the buttons of the page before took part in the
    // focus order, Yes and No would be met twice from the second item on.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(s.engine->runState().indexContentEpiTool, i);
        EXPECT_EQ(joined(tabRound(s)), joined(names({"btMenu", "btYes", "btNo", "btBack"}))) << "item " << i;
        // Looked up on each round, since every item page has its own button and the former pointer
        // belongs to the page already left.
        yes = tabToNamed(s, QStringLiteral("btYes"));
        ASSERT_NE(yes, nullptr);
        pressEnter(s);
        EXPECT_TRUE(yes->property("selected").toBool()) << "Enter did not confirm item " << i;
        s.tap(QStringLiteral("btNext"));
    }
    for (int i = 0; i < 2; ++i) {
        // Both demands of a tool page are met by tap here, as the picker has its own keyboard
        // test. The step id asserted after the loop shows that both pages were passed.
        s.tap(s.inPanel(QStringLiteral("btNo")));
        s.captureWithPickedFile(QLatin1String(ProcessScreenUi::kVideo));
        s.tap(QStringLiteral("btNext"));
    }

    // Alternatives below the fold: the third is scrolled into sight when Tab reaches it.
    ASSERT_EQ(s.engine->runState().actualStepId, "c1");
    EXPECT_EQ(joined(tabRound(s)), joined(names({"btMenu", "btImage", "btToggle", "volumeBar", "AlternativeContent",
                                                 "AlternativeContent", "AlternativeContent", "btBack"})));
    // Index 2 is the third alternative. tabToNamed itself checks that it was scrolled into sight.
    QQuickItem* third = tabToNamed(s, QStringLiteral("AlternativeContent"), 2);
    ASSERT_NE(third, nullptr);
    pressEnter(s);
    EXPECT_TRUE(third->property("selected").toBool()) << "Enter did not choose the alternative";
    EXPECT_TRUE(s.engine->nodes().btNext->interactable);
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

TEST(ProcessScreenKeyboard, TheValueIsTypedAndValidatedByKeyboardAlone) {
    // The values fixture opens with a value decision right after the begin panel, so the field is
    // reached with a single tap on Next.
    ProcessScreenUi s("values", "en");
    ASSERT_NE(s.engine, nullptr);
    s.ui.window().requestActivate();
    QCoreApplication::processEvents();
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d1");
    EXPECT_EQ(joined(tabRound(s)), joined(names({"btMenu", "dataInput", "btValidate", "btNoticesExpand", "btBack"})));

    // Validate by Tab and Enter, then Enter in the field itself.
    QQuickItem* field = tabToNamed(s, QStringLiteral("dataInput"));
    ASSERT_NE(field, nullptr);
    for (char c : std::string("2,0")) QTest::keyClick(&s.ui.window(), c);
    s.settle();
    EXPECT_EQ(textOf(field), QStringLiteral("2,0"));
    ASSERT_NE(tabToNamed(s, QStringLiteral("btValidate")), nullptr);
    pressEnter(s);
    EXPECT_TRUE(s.ui.item(QStringLiteral("panelModal"))->isVisible()) << "Enter did not validate";
    s.tap(QStringLiteral("btCloseModal"));
    s.settle(0.4);
    // The message must be seen to be gone; otherwise its being visible after the second Enter
    // would prove nothing.
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelModal"))->isVisible());
    // The field still holds 2,0 at this point, so Enter alone is enough to bring the message
    // again.
    ASSERT_NE(tabToNamed(s, QStringLiteral("dataInput")), nullptr);
    pressEnter(s);
    EXPECT_TRUE(s.ui.item(QStringLiteral("panelModal"))->isVisible()) << "Enter in the field did not validate";
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// Adds to what the field holds, as it clears nothing first; the callers use it on empty fields.
// Characters that the field refuses are simply dropped, so compare the text afterwards rather than
// assume the keys.
void typeInto(ProcessScreenUi& s, QQuickItem* field, const std::string& keys) {
    s.tap(field);
    for (char c : keys) QTest::keyClick(&s.ui.window(), c);
    s.settle();
}

TEST(ProcessScreenValues, InputsFollowTheValueTypeAndTheCheckTellsTheBranch) {
    ProcessScreenUi s("values", "en");
    ASSERT_NE(s.engine, nullptr);

    // Decimal: a comma or a point, digits only.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d1");
    QQuickItem* field = s.inPanel(QStringLiteral("dataInput"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->property("inputMethodHints").toInt() & Qt::ImhFormattedNumbersOnly);
    // The a is refused in the middle of the number while the comma is kept, which leaves 2,0.
    typeInto(s, field, "2a,0");
    EXPECT_EQ(textOf(field), QStringLiteral("2,0"));
    s.tap(s.inPanel(QStringLiteral("btValidate")));
    s.settle(0.4);
    EXPECT_TRUE(s.ui.item(QStringLiteral("panelModal"))->isVisible());
    // The complete sentence is compared, because its wording is what tells which branch the run
    // will take.
    EXPECT_EQ(s.shown(QStringLiteral("textProblem")),
              QStringLiteral("The reported value is in line with expectations. The process will go through the "
                             "compliance flow for this activity."));
    s.tap(QStringLiteral("btCloseModal"));
    s.expectNavigation(true, true);

    // Text: any characters; a value that differs chooses the other branch.
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d2");
    field = s.inPanel(QStringLiteral("dataInput"));
    ASSERT_NE(field, nullptr);
    // The numeric hint must be absent here, or an on-screen keyboard could offer digits only for a
    // field that takes text.
    EXPECT_EQ(field->property("inputMethodHints").toInt() & Qt::ImhFormattedNumbersOnly, 0);
    typeInto(s, field, "Fault");
    EXPECT_EQ(textOf(field), QStringLiteral("Fault"));
    s.tap(s.inPanel(QStringLiteral("btValidate")));
    s.settle(0.4);
    EXPECT_EQ(s.shown(QStringLiteral("textProblem")),
              QStringLiteral("The reported value is different from the expected one. The process will go through "
                             "the non-compliance flow for this activity."));
    s.tap(QStringLiteral("btCloseModal"));
    s.tap(QStringLiteral("btNext"));
    // The branch named in the message is also the one taken: r1 is reached only if the run really
    // followed the value that differed.
    EXPECT_EQ(s.engine->runState().actualStepId, "r1");
    s.expectText(QStringLiteral("text"), QStringLiteral("Call the supervisor."));

    // Back to the text decision: the field was emptied when the step was left.
    s.tap(QStringLiteral("btBack"));
    s.settle(0.6);
    ASSERT_EQ(s.engine->runState().actualStepId, "d2");
    EXPECT_EQ(textOf(s.inPanel(QStringLiteral("dataInput"))), QString());
    s.expectNavigation(false, true);
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

TEST(ProcessScreenEvidence, AFileThatIsNotAPhotoFailsClosingThePickerDoesNotAndTheScreenCaptureIsAJpeg) {
    ProcessScreenUi s("tour", "pt-BR");
    ASSERT_NE(s.engine, nullptr);
    s.tap(QStringLiteral("btNext"));
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "i1");

    // No camera here: the capture panel says so and waits for a file.
    s.tap(QStringLiteral("btEvidence"));
    ASSERT_TRUE(s.ui.camera().pending());
    // The rest of this test depends on there being no camera, since the capture panel then opens
    // with the file picker.
    EXPECT_FALSE(s.ui.camera().hasCamera());
    s.ui.screenshot(QStringLiteral("process-capture-picker-pt-BR"));
    s.expectSeen(s.ui.item(QStringLiteral("titleCapture_t")), QStringLiteral("capture title"));
    EXPECT_EQ(s.shown(QStringLiteral("titleCapture_t")), QStringLiteral("Foto de evidência"));
    EXPECT_EQ(s.shown(QStringLiteral("textCapture_t")),
              QStringLiteral("Este aparelho não tem câmera. Escolha um arquivo de imagem."));
    // Only photos are listed; a file named as one that is not one is refused as a failed capture.
    QQuickItem* notAPhoto = s.pickerEntry(QLatin1String(ProcessScreenUi::kNotAPhoto));
    ASSERT_NE(notAPhoto, nullptr);
    std::vector<QQuickItem*> listed;
    findAllBelow(s.ui.item(QStringLiteral("pickerList")), QStringLiteral("pickerEntryName"), listed);
    // The video lies in the same folder, put there by the set-up, so its absence from the list
    // comes from the filter.
    for (QQuickItem* name : listed) EXPECT_NE(textOf(name), QLatin1String(ProcessScreenUi::kVideo));
    s.tap(notAPhoto);
    // No tap on "use" comes before this: refusing the file ends the capture by itself, and the
    // engine stops waiting with a failure to report.
    ASSERT_TRUE(s.ui.runUntil([&] { return !s.engine->captureWaiting(); }, 5));
    s.settle(0.4);
    EXPECT_TRUE(s.ui.item(QStringLiteral("panelModal"))->isVisible());
    EXPECT_EQ(s.shown(QStringLiteral("titleProblem")), QStringLiteral("Captura inválida"));
    s.tap(QStringLiteral("btCloseModal"));

    // Closing the capture without a file: no message, nothing stored, the step still asks.
    s.tap(QStringLiteral("btEvidence"));
    ASSERT_TRUE(s.ui.camera().pending());
    s.tap(QStringLiteral("btCaptureClose"));
    // Closing must also end the engine's wait. If it did not, the step would be stuck with a
    // capture that can no longer arrive.
    ASSERT_TRUE(s.ui.runUntil([&] { return !s.engine->captureWaiting(); }, 5));
    s.settle(0.4);
    s.ui.screenshot(QStringLiteral("process-capture-cancelled-pt-BR"));
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelModal"))->isVisible());
    EXPECT_FALSE(s.ui.item(QStringLiteral("panelCapture"))->isVisible());
    // Still empty after a refused file and a closed capture. The screen capture below relies on
    // it, as it takes the first entry for its own.
    EXPECT_TRUE(s.engine->answers().evidenceLogs.empty());
    s.expectSeen(s.ui.item(QStringLiteral("evidence")), QStringLiteral("evidence panel"));
    s.expectNavigation(false, true);

    // The screen capture: the window as the technician sees it, stored as a JPEG evidence.
    s.engine->CaptureDesktop();
    ASSERT_TRUE(s.ui.runUntil([&] { return !s.engine->answers().evidenceLogs.empty(); }, 5));
    // An entry is a JSON text. Its id is also the name of the stored file, so the id leads from
    // the log to /evidences/<id>.jpg.
    const auto entry = nlohmann::json::parse(s.engine->answers().evidenceLogs[0]);
    EXPECT_EQ(entry["evidence_type"], "photo");
    const auto bytes = s.ui.files().get("/evidences/" + entry["id"].get<std::string>() + ".jpg");
    ASSERT_TRUE(bytes.has_value());
    const QImage shot = QImage::fromData(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())), "JPG");
    ASSERT_FALSE(shot.isNull());
    // The same size as a grab of the window, so the picture was neither cropped nor scaled down.
    EXPECT_EQ(shot.size(), s.ui.window().grabWindow().size());
    // A blank or nearly flat picture would pass the checks on format and size; more than 16
    // colours show that the screen was really drawn into it.
    EXPECT_GT(colourCount(shot, shot.rect()), 16);
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// The captures a step holds, as the technician sees them under the step: the count, a
// thumbnail of each with the newest in sight (a photo decoded at the thumbnail's size, a video
// as a play sign), and the button for another one.
TEST(ProcessScreenEvidence, TheStepShowsItsCapturesAsThumbnailsWithTheirCount) {
    ProcessScreenUi s("tour", "pt-BR");
    ASSERT_NE(s.engine, nullptr);
    s.tap(QStringLiteral("btNext"));
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "i1");
    EXPECT_FALSE(s.ui.item(QStringLiteral("stepEvidence"))->isVisible());

    const QString photo = QLatin1String(ProcessScreenUi::kPhoto);
    const QString more = QStringLiteral("btStepEvidenceMore");
    // The stages build on each other in a single run: one photo, then two more, then a video, so
    // the step ends with four captures. `count` and `videos` describe the total after the stage
    // and not what it added.
    struct Stage {
        const char* shot;
        std::function<void()> capture;
        QString count;
        int videos;
    };
    const Stage stages[] = {
        {"process-step-evidence-1-photo-pt-BR",
         [&] {
             // The first capture starts from the notice's button; later ones use `more`, because
             // the notice has gone once the step has its evidence.
             s.captureWithPickedFile(photo);
             s.tap(QStringLiteral("btCloseModal"));  // the run's first capture: the hint
         },
         QStringLiteral("1 foto"), 0},
        {"process-step-evidence-3-photos-pt-BR",
         [&] {
             s.captureWithPickedFile(photo, {}, more);
             s.captureWithPickedFile(photo, {}, more);
         },
         QStringLiteral("3 fotos"), 0},
        {"process-step-evidence-video-pt-BR",
         [&] {
             // The step itself asks for a photo, so the video is requested from the engine
             // directly instead of through a button.
             s.engine->btClickEvidence("video");
             s.settle();
             QQuickItem* video = s.pickerEntry(QLatin1String(ProcessScreenUi::kVideo));
             ASSERT_NE(video, nullptr);
             s.tap(video);
             s.tap(QStringLiteral("btCaptureUse"));
             ASSERT_TRUE(s.ui.runUntil([&] { return !s.engine->captureWaiting(); }, 5));
         },
         QStringLiteral("3 fotos · 1 vídeo"), 1},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.shot);
        stage.capture();
        s.settle(0.4);
        QQuickItem* strip = s.ui.item(QStringLiteral("stepEvidence"));
        s.expectSeen(strip, QStringLiteral("the step's captures"));
        EXPECT_EQ(s.shown(QStringLiteral("textStepEvidence_t")), stage.count);
        s.expectTarget(s.ui.item(more), QStringLiteral("another capture"));
        s.expectNavigation(true, true);

        QQuickItem* list = s.ui.item(QStringLiteral("stepEvidenceShots"));
        ASSERT_NE(list, nullptr);
        std::vector<QQuickItem*> shots;
        // Run again and again by qWaitFor, so it empties and refills `shots` each time instead of
        // keeping items from an earlier poll. The vector lives outside because the checks after
        // the wait use its last content.
        const auto allDrawn = [&] {
            s.ui.run(1.0 / 60);
            shots.clear();
            findAllBelow(list, QStringLiteral("evidenceShot"), shots);
            std::vector<QQuickItem*> pictures;
            findAllBelow(list, QStringLiteral("evidenceShotPicture"), pictures);
            int photos = 0;
            for (QQuickItem* p : pictures)
                if (p->isVisible() && p->property("status").toInt() == 1) ++photos;
            // In the last stage there are four entries and one video: four thumbnails must exist
            // and 4 - 1 = 3 pictures must be ready, as the video's thumbnail shows a sign and no
            // picture.
            return shots.size() == s.engine->answers().evidenceLogs.size() &&
                   photos == static_cast<int>(shots.size()) - stage.videos;
        };
        ASSERT_TRUE(QTest::qWaitFor(allDrawn, 5000)) << shots.size() << " thumbnails";
        s.settle();
        // The newest is in sight; every picture was decoded near the thumbnail's size, never whole.
        EXPECT_TRUE(seenInWindow(*shots.back(), s.ui.window()));
        const QRect inList = windowRect(*list);
        // Lying within the window is not the same as lying within the strip, so the newest
        // thumbnail has to fit between the list's own edges as well.
        EXPECT_TRUE(inList.contains(windowRect(*shots.back()))) << "the newest capture is cut";
        std::vector<QQuickItem*> pictures;
        findAllBelow(list, QStringLiteral("evidenceShotPicture"), pictures);
        for (QQuickItem* p : pictures) {
            if (!p->isVisible()) continue;
            // The implicit size follows the decoded image. A full decode of the 960 by 720 photo
            // has 691200 pixels and would pass only with a thumbnail of at least 345600. The
            // factor 2 leaves room for a decode slightly larger than the space.
            EXPECT_LE(p->implicitWidth() * p->implicitHeight(), 2 * p->width() * p->height());
            EXPECT_GT(p->property("paintedWidth").toDouble(), 0);
        }
        s.ui.screenshot(QString::fromLatin1(stage.shot));
    }

    // The next step holds none.
    s.tap(QStringLiteral("btNext"));
    s.settle(0.4);
    // The strip belongs to the step and not to the run, so it must vanish although the run still
    // holds the four captures.
    EXPECT_FALSE(s.ui.item(QStringLiteral("stepEvidence"))->isVisible());
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// The picker of a device without a camera opens in the desktop's pictures folder for a photo and
// its videos folder for a video, each capture anew wherever the last one was browsed, and lists
// folders and the files it accepts only.
TEST(ProcessScreenEvidence, ThePickerStartsInThePicturesOrVideosFolderAndListsWhatItAccepts) {
    ProcessScreenUi s("tour", "pt-BR");
    ASSERT_NE(s.engine, nullptr);
    TempDir homeDir;
    const QDir home(QString::fromStdString(homeDir.str()));
    // From here on the test expects the desktop's folders below this path, which keeps the real
    // home of whoever runs it out of the result.
    HomeFolder desktop(home.absolutePath());
    // The two names that begin with a dot must not show up in any listing; the folder Obra 12
    // must, since folders are needed for browsing.
    for (const char* folder : {"Pictures/Obra 12", "Pictures/.thumbnails", "Videos", ".config"})
        ASSERT_TRUE(home.mkpath(QLatin1String(folder)));
    const QDir mine(QString::fromStdString(s.photos.str()));
    const auto copy = [&](const char* from, const char* to) {
        ASSERT_TRUE(QFile::copy(mine.absoluteFilePath(QLatin1String(from)), home.absoluteFilePath(QLatin1String(to))));
    };
    copy(ProcessScreenUi::kPhoto, "Pictures/pump-housing.jpg");
    // An extension in capitals has to be accepted like its lower-case form.
    copy(ProcessScreenUi::kPhoto, "Pictures/PLATE.JPEG");
    // Has the content of a JPEG but another extension, and the expected list leaves it out: the
    // listing goes by the name.
    copy(ProcessScreenUi::kPhoto, "Pictures/pump-housing.png");
    copy(ProcessScreenUi::kVideo, "Pictures/valve-check.mp4");
    copy(ProcessScreenUi::kVideo, "Videos/valve-check.mp4");
    copy(ProcessScreenUi::kPhoto, "Videos/pump-housing.jpg");
    writeFile(home.absoluteFilePath(QStringLiteral("Pictures/notes.txt")).toStdString(), "notes");
    // Removes the folder set by ProcessScreenUi, so that the picker has to find its own starting
    // place.
    s.ui.camera().setPickFolder({});

    s.tap(QStringLiteral("btNext"));
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "i1");
    struct Stage {
        const char* shot;
        std::function<void()> ask;
        const char* folder;
        // Folder names end with a slash, as the picker shows them, and the list is in the order
        // that the sort below produces.
        QStringList listed;
    };
    const Stage stages[] = {
        {"process-capture-picker-pictures-pt-BR",
         [&] { s.tap(QStringLiteral("btEvidence")); },
         "Pictures",
         {QStringLiteral("Obra 12/"), QStringLiteral("PLATE.JPEG"), QStringLiteral("pump-housing.jpg")}},
        {"process-capture-picker-videos-pt-BR",
         [&] {
             s.engine->btClickEvidence("video");
             s.settle();
         },
         "Videos",
         {QStringLiteral("valve-check.mp4")}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.shot);
        stage.ask();
        ASSERT_TRUE(s.ui.camera().pending());
        const QString folder = home.absoluteFilePath(QLatin1String(stage.folder));
        QStringList listed;
        const bool shown = QTest::qWaitFor(
            [&] {
                s.ui.run(1.0 / 60);
                listed.clear();
                std::vector<QQuickItem*> names;
                findAllBelow(s.ui.item(QStringLiteral("pickerList")), QStringLiteral("pickerEntryName"), names);
                for (QQuickItem* n : names)
                    if (n->isVisible()) listed << textOf(n);
                // Sorted without regard to case so that the picker's own order does not matter:
                // Obra comes before PLATE, and PLATE before pump-housing.
                listed.sort(Qt::CaseInsensitive);
                // Folder and list must fit in the same poll; the list is read on its own thread,
                // so rows left from another folder could otherwise be taken for the result.
                return s.shown(QStringLiteral("pickerFolder")) == folder && listed == stage.listed;
            },
            5000);
        EXPECT_TRUE(shown) << s.shown(QStringLiteral("pickerFolder")).toStdString() << ": "
                           << listed.join(QStringLiteral(", ")).toStdString();
        s.ui.screenshot(QString::fromLatin1(stage.shot));
        // Browsed elsewhere, then closed: the next capture starts in its folder again.
        s.tap(QStringLiteral("btPickerUp"));
        // Waiting for a row that only the parent folder has shows that its listing has arrived, so
        // the folder's name can be compared after it.
        ASSERT_NE(s.pickerEntry(QStringLiteral("Videos/")), nullptr);
        EXPECT_EQ(s.shown(QStringLiteral("pickerFolder")), home.absolutePath());
        s.tap(QStringLiteral("btCaptureClose"));
        ASSERT_TRUE(s.ui.runUntil([&] { return !s.engine->captureWaiting(); }, 5));
        s.settle(0.4);
    }
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// The picker by keyboard: Tab reaches a file's row, shows the ring on it, and Enter takes the file
// as a tap does.
TEST(ProcessScreenKeyboard, TheEvidencePickerIsWalkedAndUsedByKeyboard) {
    ProcessScreenUi s("tour", "en");
    ASSERT_NE(s.engine, nullptr);
    s.ui.window().requestActivate();
    QCoreApplication::processEvents();
    s.tap(QStringLiteral("btNext"));
    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "i1");
    s.tap(QStringLiteral("btEvidence"));
    ASSERT_TRUE(s.ui.camera().pending());
    QQuickItem* entry = s.pickerEntry(QLatin1String(ProcessScreenUi::kPhoto));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(tabTo(s, entry)) << "Tab never reaches the file row";
    std::vector<QQuickItem*> rings;
    // Searched below the row only, so the mark found is that of the file and not of some other
    // control in the picker.
    findAllBelow(entry, QStringLiteral("focusRing"), rings);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_TRUE(rings.front()->isVisible()) << "the focused row shows no ring";
    s.ui.screenshot(QStringLiteral("process-capture-picker-keyboard-en"));
    QTest::keyClick(&s.ui.window(), Qt::Key_Return);
    s.settle();
    EXPECT_TRUE(s.ui.camera().reviewing()) << "Enter did not take the file";
}

// The names are spelt out because GoogleTest does not allow the hyphen of pt-BR in a test name.
// Whatever is not "en" is called Portuguese, so a third language needs its own case, or two tests
// would share a name.
INSTANTIATE_TEST_SUITE_P(Languages, ProcessScreenTest, ::testing::Values(kPortuguese, kEnglish),
                         [](const auto& info) { return info.param.language == "en" ? "English" : "Portuguese"; });

// The long-text revision in each language: every step kind keeps the header's height, one line
// per warning, and its answers in sight: yes/no, the value and the way home fixed below the texts,
// the alternatives scrolled to, with a cue while the panel scrolls on.
class LongTextTest : public ::testing::TestWithParam<std::string> {};

// The same place in the window, but for the pixel an edge at a fraction may be rounded to.
bool samePlace(const QRect& a, const QRect& b) {
    // Compared edge by edge. A rectangle at left 10 and width 100 has its right edge at 109; moved
    // by one pixel it still matches, moved by two it does not.
    return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
           std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

// The scrolling area of the panel in view, the first Flickable inside it.
QQuickItem* flickableOf(QQuickItem* panel) {
    if (!panel) return nullptr;
    for (QQuickItem* child : panel->childItems()) {
        // A list view is not returned but is still searched, since the call below goes into
        // children of any kind. The panel itself is not considered.
        if (child->inherits("QQuickFlickable") && !child->inherits("QQuickListView")) return child;
        if (QQuickItem* found = flickableOf(child)) return found;
    }
    return nullptr;
}

TEST_P(LongTextTest, EveryStepKindHoldsItsTexts) {
    const std::string language = GetParam();
    ProcessScreenUi s("long_texts/" + language, language);
    ASSERT_NE(s.engine, nullptr);
    QQuickItem* header = s.ui.item(QStringLiteral("header"));
    ASSERT_NE(header, nullptr);
    // Taken once on the begin panel and compared on each later step, so a long step title may not
    // make the header grow.
    const int headerHeight = windowRect(*header).height();
    EXPECT_LE(headerHeight, s.ui.window().height() / 4) << "the header takes a quarter of the window";

    // `fixed`: answers in sight as the panel opens, below its texts, and still in place once the
    // texts are scrolled to their end; `scrolled`: answers in the texts, brought into sight.
    const auto look = [&](const char* kind, std::vector<QQuickItem*> fixed, std::vector<QQuickItem*> scrolled) {
        // Names the step kind in any failure below, as the same lines run for all of them. An
        // assertion or a return leaves this lambda only, and the walk goes on.
        SCOPED_TRACE(kind);
        s.ui.screenshot(
            QStringLiteral("process-long-%1-%2").arg(QLatin1String(kind), QString::fromStdString(language)));
        EXPECT_EQ(windowRect(*header).height(), headerHeight);
        QQuickItem* title = s.ui.item(QStringLiteral("titleStepName"));
        ASSERT_NE(title, nullptr);
        EXPECT_LE(title->property("lineCount").toInt(), 3);
        EXPECT_TRUE(seenInWindow(*title, s.ui.window()));
        EXPECT_EQ(s.ui.item(QStringLiteral("startProcess"))->property("lineCount").toInt(), 1);
        const char* banners[][3] = {{"warning", "titleWarning_t", "textWarning_t"},
                                    {"warningCompliance", "titleComplianceWarning_t", "textComplianceWarning_t"},
                                    {"evidence", "titleEvidence_t", "textEvidence_t"}};
        for (const auto& banner : banners) {
            QQuickItem* b = s.ui.item(QLatin1String(banner[0]));
            // Only the notices that are up on this step are measured.
            if (!b || !b->isVisible()) continue;
            // Holding a notice to the height of one touch target, with a single line for each of
            // its two texts, is what keeps long translations from pushing the step's contents
            // away.
            EXPECT_LE(windowRect(*b).height(), kMinTargetPx) << banner[0];
            for (int part : {1, 2}) {
                QQuickItem* text = findBelow(b, QLatin1String(banner[part]));
                ASSERT_NE(text, nullptr) << banner[part];
                EXPECT_EQ(text->property("lineCount").toInt(), 1) << banner[part];
            }
        }
        QQuickItem* flick = flickableOf(s.panel());
        // A panel without a scrolling area has been checked as far as it can be; what follows is
        // about scrolling.
        if (!flick) return;
        EXPECT_EQ(flick->property("contentY").toDouble(), 0) << "the panel opens at its top";
        // The extra pixel absorbs fractions of the layout: a content of 600.4 in a view of 600
        // does not count as longer, and then no cue is expected.
        const bool longer = flick->property("contentHeight").toDouble() > flick->height() + 1;
        // The cue is looked for beside the scrolling area, under its parent, because it must stay
        // in place while the texts move.
        QQuickItem* cue = findBelow(flick->parentItem(), QStringLiteral("moreBelow"));
        ASSERT_NE(cue, nullptr);
        EXPECT_EQ(seenInWindow(*cue, s.ui.window()), longer) << "the cue shows while the panel scrolls on";
        const QRect steps = windowRect(*s.ui.item(QStringLiteral("Scroll-Snap")));
        const QRect texts = windowRect(*flick);
        std::vector<QRect> places;
        for (QQuickItem* a : fixed) {
            ASSERT_NE(a, nullptr);
            const std::string name = a->objectName().toStdString();
            EXPECT_TRUE(seenInWindow(*a, s.ui.window())) << name << " is not in sight as the panel opens";
            // An answer can be inside the window and still be outside the step view, where the
            // notices have their place.
            EXPECT_TRUE(steps.contains(windowRect(*a))) << name << " is out of the step view";
            EXPECT_FALSE(texts.intersects(windowRect(*a))) << name << " lies among the texts, under the cue";
            places.push_back(windowRect(*a));
        }
        if (longer) {
            // The last possible position: a content of 900 in a view of 600 is scrolled to 300.
            flick->setProperty("contentY", flick->property("contentHeight").toDouble() - flick->height());
            s.settle();
            EXPECT_FALSE(seenInWindow(*cue, s.ui.window())) << "the cue stays at the end";
            for (std::size_t i = 0; i < fixed.size(); ++i)
                EXPECT_TRUE(samePlace(windowRect(*fixed[i]), places[i]))
                    << fixed[i]->objectName().toStdString() << " scrolls";
            // Back to the top, so that the answers among the texts are then looked for from the
            // place where the panel opens.
            flick->setProperty("contentY", 0);
            s.settle();
        }
        for (QQuickItem* a : scrolled) {
            ASSERT_NE(a, nullptr);
            s.bringIntoView(a);
            s.settle();
            EXPECT_TRUE(seenInWindow(*a, s.ui.window())) << a->objectName().toStdString();
            EXPECT_TRUE(steps.contains(windowRect(*a))) << a->objectName().toStdString() << " is under the notices";
        }
        flick->setProperty("contentY", 0);
        s.settle();
    };
    const auto anomaly = [&] {
        // Looked up on each call, as every step has its own question. The search starts at
        // LabelCompliance because a decision has a btNo of its own beside that of the question.
        return findBelow(s.inPanel(QStringLiteral("LabelCompliance")), QStringLiteral("btNo"));
    };

    look("begin", {}, {});
    s.tap(QStringLiteral("btNext"));
    look("normal", {anomaly()}, {});
    s.tap(anomaly());

    s.tap(QStringLiteral("btNext"));
    look("instruction", {anomaly()}, {});
    // This step wants both the photo and the answer about anomalies, so each has to be given
    // before Next works. The same holds for the other steps here with the question and a demand of
    // their own.
    s.captureWithPickedFile(QLatin1String(ProcessScreenUi::kPhoto));
    s.tap(QStringLiteral("btCloseModal"));
    s.tap(anomaly());

    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d1");
    // Narrows the search to the decision, whose Yes and No would otherwise be confused with those
    // of the anomaly question.
    QQuickItem* decision = s.inPanel(QStringLiteral("ButtonDecisionContent"));
    look("decision",
         {findBelow(decision, QStringLiteral("btYes")), findBelow(decision, QStringLiteral("btNo")), anomaly()}, {});
    s.tap(findBelow(decision, QStringLiteral("btYes")));
    s.tap(anomaly());

    for (int i = 0; i < 3; ++i) {
        s.tap(QStringLiteral("btNext"));
        ASSERT_EQ(s.engine->runState().actualStepId, "e1");
        // Looked at before the answer is given, while the notice is still up; the later pages of
        // the step are only passed through.
        if (i == 0) look("epi", {s.inPanel(QStringLiteral("btYes")), s.inPanel(QStringLiteral("btNo"))}, {});
        s.tap(s.inPanel(QStringLiteral("btYes")));
    }
    for (int i = 0; i < 2; ++i) {
        s.tap(QStringLiteral("btNext"));
        ASSERT_EQ(s.engine->runState().actualStepId, "t1");
        if (i == 0) look("tool", {s.inPanel(QStringLiteral("btYes")), s.inPanel(QStringLiteral("btNo"))}, {});
        s.tap(s.inPanel(QStringLiteral("btYes")));
        s.captureWithPickedFile(QLatin1String(ProcessScreenUi::kVideo));
    }

    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "c1");
    std::vector<QQuickItem*> alternatives = s.allInPanel(QStringLiteral("AlternativeContent"));
    ASSERT_EQ(alternatives.size(), 3u);
    look("only_choice", {anomaly()}, alternatives);
    // Choosing takes the notice asking for a choice away, and moves nothing on the panel.
    s.bringIntoView(alternatives[2]);
    s.settle();
    // The three alternatives and the anomaly answer are watched together, so a shift either among
    // the texts or below them is noticed.
    std::vector<QQuickItem*> still = alternatives;
    still.push_back(anomaly());
    // Recorded after the third alternative was scrolled into sight. tap() scrolls as well, but to
    // the position already reached, so any difference found afterwards comes from the layout and
    // not from the tap.
    std::vector<QRect> before;
    for (QQuickItem* a : still) before.push_back(windowRect(*a));
    s.tap(alternatives[2]);
    ASSERT_TRUE(alternatives[2]->property("selected").toBool());
    s.tap(anomaly());
    // Next must be free here, since only then have the notices gone whose room is examined next.
    ASSERT_TRUE(s.engine->nodes().btNext->interactable);
    // The room the notices kept stays, and says the step is answered.
    QQuickItem* ready = s.ui.item(QStringLiteral("noticesReady"));
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE(seenInWindow(*ready, s.ui.window())) << "the room kept is an empty gap";
    for (std::size_t i = 0; i < still.size(); ++i)
        EXPECT_TRUE(samePlace(windowRect(*still[i]), before[i]))
            << still[i]->objectName().toStdString() << " " << i << " moved";

    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "c2");
    alternatives = s.allInPanel(QStringLiteral("AlternativeContent"));
    ASSERT_EQ(alternatives.size(), 3u);
    look("multiple_choice", {anomaly()}, alternatives);
    s.tap(alternatives[0]);
    s.tap(anomaly());

    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStepId, "d2");
    look("value", {s.inPanel(QStringLiteral("dataInput")), s.inPanel(QStringLiteral("btValidate")), anomaly()}, {});
    // The field takes whole numbers, as in the tour, and the tap gives it the focus that the keys
    // need.
    s.tap(s.inPanel(QStringLiteral("dataInput")));
    for (char c : std::string("15")) QTest::keyClick(&s.ui.window(), c);
    s.tap(s.inPanel(QStringLiteral("btValidate")));
    s.settle(0.4);
    s.tap(QStringLiteral("btCloseModal"));
    s.tap(anomaly());

    s.tap(QStringLiteral("btNext"));
    ASSERT_EQ(s.engine->runState().actualStep, "end");
    look("end", {s.inPanel(QStringLiteral("btEndHome"))}, {});
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// Tab marks what it reaches, on a step and in the menu; a tap marks nothing.
TEST_P(LongTextTest, TheKeyboardFocusIsMarkedAndATapLeavesNoMark) {
    const std::string language = GetParam();
    ProcessScreenUi s("long_texts/" + language, language);
    ASSERT_NE(s.engine, nullptr);
    s.ui.window().requestActivate();
    QCoreApplication::processEvents();
    s.tap(QStringLiteral("btNext"));
    // Empty on an ordinary step, so the run has left the begin panel and is not at the end.
    ASSERT_EQ(s.engine->runState().actualStep, "");
    EXPECT_TRUE(shownRings(s).empty()) << "a tap on Next marked it";

    // The step's controls and the anomaly question.
    EXPECT_GE(tabRound(s).size(), 4u);
    QQuickItem* no = findBelow(s.inPanel(QStringLiteral("LabelCompliance")), QStringLiteral("btNo"));
    ASSERT_NE(no, nullptr);
    ASSERT_TRUE(tabTo(s, no));
    s.settle();
    // The round above has checked the marks already; this one is checked again after settling, for
    // the screenshot taken next.
    expectMarked(s, *no);
    s.ui.screenshot(QStringLiteral("process-focus-%1").arg(QString::fromStdString(language)));
    // The tap goes to the other answer, so the mark has to leave a control that stays visible.
    s.tap(findBelow(s.inPanel(QStringLiteral("LabelCompliance")), QStringLiteral("btYes")));
    EXPECT_TRUE(shownRings(s).empty()) << "the mark stays after a tap elsewhere";

    // The menu's entries, its way back and its close.
    s.tap(QStringLiteral("btMenu"));
    s.settle(0.5);
    const std::vector<QString> menu = tabRound(s);
    // Only the presence of these entries is required, not their order or the other entries. On
    // failure the message lists the complete walk.
    EXPECT_NE(std::find(menu.begin(), menu.end(), QStringLiteral("btCloseMenu")), menu.end()) << joined(menu);
    EXPECT_NE(std::find(menu.begin(), menu.end(), QStringLiteral("btExit")), menu.end()) << joined(menu);
    s.tap(QStringLiteral("btExit"));
    s.settle(0.6);
    EXPECT_GE(tabRound(s).size(), 3u) << "the exit panel: back, exit, cancel";
    EXPECT_TRUE(s.qmlWarnings().empty()) << s.qmlWarnings().front();
}

// As with the other suite, the names avoid the hyphens of the language codes. Anything but the
// first two is called Spanish, so a fourth language needs a case of its own.
INSTANTIATE_TEST_SUITE_P(Languages, LongTextTest, ::testing::Values("pt-BR", "es-419", "en"), [](const auto& info) {
    return info.param == "pt-BR" ? "Portuguese" : info.param == "en" ? "English" : "Spanish";
});

}  // namespace
}  // namespace tolmo::test
