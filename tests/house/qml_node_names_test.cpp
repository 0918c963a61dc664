// Every node name the shell's QML asks for is one that a screen of the module builds. Two ways of
// reading what the QML asks for: the names written out in its files (Scene.node("..."),
// Scene.click("..."), find("..."), name: "..." and the other ...Name properties), checked against
// the names every screen builds; and the names the QML of each screen asked for while it showed,
// made up at run time too, as the scene bridge saw them.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <set>
#include <string>

#include "app/qt_image_decoder.h"
#include "core/session/config.h"
#include "fakes/fake_preferences.h"
#include "support/revision_fixture.h"
#include "ui/ui_harness.h"

namespace tolmo::test {
namespace {

// A node name written out where QML names a node: the whole argument of a call of the bridge or
// of find, or the whole value of a name property. Names put together from parts are left to the
// run-time check.
const QRegularExpression kWrittenName(
    QString::fromLatin1(R"re((?:Scene\.(?:node|click|children|type|setValue)|\.find)\(\s*"([^"]+)"\s*[,)])re"
                        R"re(|(?<![.\w])(?!objectName\b)(?:name|[a-z]\w*Name)\s*:\s*"([^"]+)"\s*(?:$|[,;}]))re"));

struct WrittenName {
    QString where;  // file:line
    QString name;
};

std::vector<WrittenName> writtenNames(const QString& folder) {
    std::vector<WrittenName> out;
    QDirIterator files(folder, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "unreadable " << path.toStdString();
            continue;
        }
        QTextStream lines(&file);
        for (int number = 1; !lines.atEnd(); ++number) {
            const QString line = lines.readLine();
            if (line.trimmed().startsWith(QStringLiteral("//"))) continue;
            for (auto m = kWrittenName.globalMatch(line); m.hasNext();) {
                const QRegularExpressionMatch found = m.next();
                const QString name = found.captured(1).isEmpty() ? found.captured(2) : found.captured(1);
                out.push_back({QDir(folder).relativeFilePath(path) + QLatin1Char(':') + QString::number(number), name});
            }
        }
    }
    return out;
}

// Shows each screen of the module in the real shell, the process screen on a step with every
// kind of content, and keeps the names each one builds.
class EveryScreen {
public:
    EveryScreen() {
        ui.app().ports().images = &images;
        ui.app().ports().preferences = &preferences;
        note();  // the intro
        ui.app().loadScreen("Home");
        ui.run(1.0);
        note();
        loadRevision("tour", "en", ui.app().ensureConfig(), ui.files());
        ui.app().loadScreen("Process");
        ui.run(1.0);
        note();
        // A step with a text, a picture, a video and an audio content.
        ui.app().screen()->find("btNext")->click();
        ui.run(1.0);
        note();
    }

    UiHarness ui;
    app::QtImageDecoder images;
    FakePreferences preferences;
    std::set<std::string> built;
    QStringList shown;

private:
    void note() {
        Screen* screen = ui.app().screen();
        ASSERT_NE(screen, nullptr);
        const std::set<std::string> names = screen->nodeNames();
        built.insert(names.begin(), names.end());
        shown.append(QString::fromStdString(screen->name()));
    }
};

TEST(QmlNodeNames, EveryNameTheQmlAsksForIsBuiltByAScreen) {
    EveryScreen screens;
    ASSERT_EQ(screens.shown, (QStringList{"Intro", "Home", "Process", "Process"}));

    // What the QML of each screen asked for while it showed, names made up at run time included.
    EXPECT_TRUE(screens.ui.bridge().unbuiltNames().isEmpty())
        << "asked for and built by no screen: " << screens.ui.bridge().unbuiltNames().join(", ").toStdString();

    // What the QML files name, shown or not.
    const std::vector<WrittenName> written = writtenNames(QStringLiteral(TOLMO_SOURCE_DIR "/src/app/qml"));
    EXPECT_GT(written.size(), 100u) << "the QML files were not read";
    for (const WrittenName& w : written)
        EXPECT_TRUE(screens.built.count(w.name.toStdString()) != 0)
            << w.where.toStdString() << ": no screen builds a node named \"" << w.name.toStdString() << "\"";
}

}  // namespace
}  // namespace tolmo::test
