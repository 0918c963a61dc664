// Texts from outside (platform replies, the hand-over link, saved processes) on the shell's screens:
// whatever a node's text holds, the window shows it as written and fetches nothing for it. Only
// the body of the modal message, and the module's own texts that highlight a name in it, read the
// module's four highlight tags, and nothing else.
#include <gtest/gtest.h>

#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <string>
#include <vector>

#include "app/qt_audio_output.h"
#include "app/qt_image_decoder.h"
#include "core/records/record_files.h"
#include "core/runtime/scheduler.h"
#include "core/screens/process_screen.h"
#include "core/session/config.h"
#include "core/session/saved_process.h"
#include "core/ui/screen.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_preferences.h"
#include "support/revision_fixture.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// Every form a text may use to make the shell load something: an image by a quoted or bare
// address, a link, a style sheet, entities that spell a tag.
const std::string kHostile =
    R"(<img src="http://127.0.0.1:9/quoted.png"><IMG SRC=http://127.0.0.1:9/bare.png>)"
    R"(<a href="http://127.0.0.1:9/link">link</a><link rel="stylesheet" href="http://127.0.0.1:9/s.css">)"
    R"(&lt;img src=x&gt; <u>)";

// Records every request the QML engine makes over the network, and refuses it.
class NetworkWatch : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override { return new Recorder(*this, parent); }

    QStringList requests() const {
        QMutexLocker lock(&mutex_);
        return requests_;
    }

private:
    class Recorder : public QNetworkAccessManager {
    public:
        Recorder(NetworkWatch& watch, QObject* parent) : QNetworkAccessManager(parent), watch_(watch) {}

    protected:
        QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override {
            {
                QMutexLocker lock(&watch_.mutex_);
                watch_.requests_.append(request.url().toString());
            }
            return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), data);
        }

    private:
        NetworkWatch& watch_;
    };

    mutable QMutex mutex_;
    QStringList requests_;
};

// Text.PlainText and Text.StyledText as QML numbers them (TextEdit has no StyledText).
constexpr int kPlainText = 0;
constexpr int kStyledText = 4;

struct TextItem {
    QQuickItem* item;
    int format;
    QString text;
};

// Every item of the window that draws a text it is given, with how it reads it.
void collectTexts(QQuickItem* root, std::vector<TextItem>& out) {
    if (root->inherits("QQuickText") || root->inherits("QQuickTextEdit"))
        out.push_back({root, root->property("textFormat").toInt(), root->property("text").toString()});
    for (QQuickItem* child : root->childItems()) collectTexts(child, out);
}

std::string describe(const TextItem& t) {
    QString path;
    for (QQuickItem* i = t.item; i; i = i->parentItem())
        if (!i->objectName().isEmpty()) {
            path = i->objectName();
            break;
        }
    return (path.isEmpty() ? QStringLiteral("(unnamed)") : path).toStdString() + " [" +
           t.item->metaObject()->className() + ", format " + std::to_string(t.format) +
           "]: " + t.text.left(160).toStdString();
}

// A styled text the message markup could have made: bold, a font colour and line breaks only.
bool onlyHighlightTags(const QString& styled) {
    static const QRegularExpression kTag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression kAllowed(QStringLiteral(R"(^<(b|/b|br|/font|font color="#[0-9A-Fa-f]{6}")>$)"));
    for (auto it = kTag.globalMatch(styled); it.hasNext();)
        if (!kAllowed.match(it.next().captured()).hasMatch()) return false;
    return true;
}

// What a person reads of a styled text.
QString readAs(const QString& styled) {
    QTextDocument doc;
    doc.setHtml(styled);
    return doc.toPlainText();
}

class OutsideTextUi {
public:
    explicit OutsideTextUi(const std::string& link = {}) : ui(options(link, &watch)) {
        Ports& ports = ui.fakes().ports;
        ports.images = &images;
        ports.preferences = &preferences;
        audio =
            std::make_unique<app::QtAudioBackend>(Scheduler::current(), &ui.log(), app::QtAudioBackend::Mode::Silent);
        ports.audioDecoder = &audioDecoder;
        ports.audio = audio.get();
    }

    // Puts the hostile text in front of every node's text on the current screen, then lets the
    // window draw it.
    void poisonEveryText() {
        Screen* screen = ui.app().screen();
        ASSERT_NE(screen, nullptr);
        screen->root().forEach([](Node& n) { n.text = kHostile + n.text; });
        draw();
    }

    void draw() {
        ui.run(0.2);
        (void)ui.window().grabWindow();
        ui.run(0.1);
    }

    // Every text item that shows something reads it as plain text, or as styled text that holds
    // only the highlight tags; the hostile text is shown as written somewhere in sight; nothing was fetched.
    void expectShownAsWritten(const char* where) {
        SCOPED_TRACE(where);
        std::vector<TextItem> texts;
        collectTexts(ui.window().contentItem(), texts);
        ASSERT_FALSE(texts.empty());
        int literal = 0;
        for (const TextItem& t : texts) {
            if (t.text.isEmpty()) continue;  // says nothing, however it would read it
            const bool plain = t.format == kPlainText;
            const bool highlighted = t.format == kStyledText && onlyHighlightTags(t.text);
            EXPECT_TRUE(plain || highlighted) << describe(t);
            if (plain && t.text.contains(QString::fromStdString(kHostile)) && seenInWindow(*t.item, ui.window()))
                ++literal;
        }
        EXPECT_GT(literal, 0) << "no text in sight shows the markup as written";
        EXPECT_EQ(watch.requests().join(QLatin1Char(' ')).toStdString(), "") << "the window fetched what a text named";
    }

    NetworkWatch watch;
    UiHarness ui;
    app::QtImageDecoder images;
    FakePreferences preferences;
    FakeAudioDecoder audioDecoder;
    std::unique_ptr<app::QtAudioBackend> audio;

private:
    static UiOptions options(const std::string& link, NetworkWatch* watch) {
        UiOptions o;
        o.launchLink = link;
        o.network = watch;
        return o;
    }
};

ProcessSave savedProcess(std::int32_t id, const std::string& name) {
    ProcessSave s;
    s.processId = id;
    s.processName = name;
    s.processProcessesTypesId = 1;
    s.processRevisionsUpdatedByUserName = kHostile + "Ana";
    s.processRevisionsUpdatedAt = "2026-02-01 10:11:12.000";
    s.jsonDiagram = "{}";
    s.jsonSteps = "{}";
    return s;
}

TEST(OutsideText, EveryScreenShowsMarkupAsWrittenAndFetchesNothing) {
    // The intro, with the session of a link whose names carry markup.
    OutsideTextUi s("tolmoconstruction://mylink?language=en?user_name=" + kHostile + "Ana?customer_name=" + kHostile +
                    "ACME");
    s.ui.run(3.5);
    s.poisonEveryText();
    s.expectShownAsWritten("intro");
    s.ui.screenshot(QStringLiteral("outside-text-intro"));

    // The home screen with saved processes, its panels open.
    writeRecordFile(s.ui.files(), instructionPath(), Instruction{"NO"});
    writeSavedProcess(s.ui.files(), savedProcess(5, kHostile + "Bomba P-5"));
    writeSavedProcess(s.ui.files(), savedProcess(15, kHostile + "Caldeira B-2"));
    s.ui.app().loadScreen("Home");
    s.ui.run(1.0);
    for (const char* panel : {"panelActivities", "panelDeleteModal", "panelModal", "panelSession"})
        if (Node* n = s.ui.app().screen()->find(panel)) n->active = true;
    s.poisonEveryText();
    s.expectShownAsWritten("home");
    s.ui.screenshot(QStringLiteral("outside-text-home"));

    // The process screen: its begin panel and a step of texts, a picture, a video and a sound.
    loadRevision("tour", "en", s.ui.app().ensureConfig(), s.ui.files());
    s.ui.app().addScreen("Process", [](App& a) { return std::move(makeProcessScreen(a, ProcessServices{}).screen); });
    s.ui.app().loadScreen("Process");
    s.ui.run(0.5);
    s.poisonEveryText();
    s.expectShownAsWritten("begin panel");
    Node* next = s.ui.app().screen()->find("btNext");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->click());
    s.ui.run(1.0);
    s.poisonEveryText();
    s.expectShownAsWritten("step");
    s.ui.screenshot(QStringLiteral("outside-text-step"));
}

// The modal message's body reads the four highlight tags and shows every other character as it
// came, a refusal's description included; the delete confirmation highlights the process name,
// which is shown as written.
TEST(OutsideText, HighlightedTextsReadOnlyTheFourTags) {
    OutsideTextUi s;
    writeRecordFile(s.ui.files(), instructionPath(), Instruction{"NO"});
    s.ui.app().loadScreen("Home");
    s.ui.run(1.0);
    Screen& home = *s.ui.app().screen();

    struct Case {
        const char* panel;
        const char* node;
        std::string text;
        QString readAs;  // what a person reads
        QString bold;    // the bold run of it
    };
    const std::string description = R"(<img src="http://127.0.0.1:9/x.png"> <b>5 &lt; 6</b>)";
    const Case cases[] = {
        {"panelModal", "textProblem",
         "Unable to search for processes.\n<b><#ac1e1e>Erro: " + description + "</color></b>",
         QString::fromUtf8("Unable to search for processes.\nErro: <img src=\"http://127.0.0.1:9/x.png\"> 5 &lt; 6"),
         QString::fromUtf8("Erro: <img src=\"http://127.0.0.1:9/x.png\"> 5 &lt; 6")},
        {"panelDeleteModal", "textDeleteModal",
         "Do you really want to delete the process <b><#ac1e1e><a href=\"http://127.0.0.1:9/\">P-5</a></color></b>?",
         QStringLiteral("Do you really want to delete the process <a href=\"http://127.0.0.1:9/\">P-5</a>?"),
         QStringLiteral("<a href=\"http://127.0.0.1:9/\">P-5</a>")},
    };
    // The confirmation's buttons carry their labels, as when the delete icon opens it.
    home.find("btDeleteYes")->text = "YES";
    home.find("btDeleteNo")->text = "NO";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        home.find(c.panel)->active = true;
        Node* node = home.find(c.node);
        ASSERT_NE(node, nullptr);
        node->text = c.text;
        s.draw();

        QQuickItem* body = nullptr;
        std::vector<TextItem> texts;
        collectTexts(s.ui.window().contentItem(), texts);
        for (const TextItem& t : texts)
            if (t.item->objectName() == QLatin1String(c.node)) body = t.item;
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(seenInWindow(*body, s.ui.window()));
        const QString styled = body->property("text").toString();
        EXPECT_EQ(body->property("textFormat").toInt(), kStyledText);
        EXPECT_TRUE(onlyHighlightTags(styled)) << styled.toStdString();
        EXPECT_EQ(readAs(styled).toStdString(), c.readAs.toStdString()) << styled.toStdString();

        // The bold run is the highlighted name, in the emphasis colour.
        QTextDocument doc;
        doc.setHtml(styled);
        QString bold;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto f = b.begin(); !f.atEnd(); ++f)
                if (f.fragment().charFormat().fontWeight() == QFont::Bold) {
                    bold += f.fragment().text();
                    EXPECT_EQ(f.fragment().charFormat().foreground().color().name().toStdString(), "#ac1e1e");
                }
        EXPECT_EQ(bold.toStdString(), c.bold.toStdString());
        s.ui.screenshot(QStringLiteral("outside-text-") + QLatin1String(c.node));
        home.find(c.panel)->active = false;
    }
    EXPECT_EQ(s.watch.requests().join(QLatin1Char(' ')).toStdString(), "");
}

}  // namespace
}  // namespace tolmo::test
