// A later launch hands its link to the running instance and nothing else.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>

#include "app/single_instance.h"

namespace tolmo::test {
namespace {

QString uniqueName() {
    return QStringLiteral("tolmo-process-test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// Qt events until `count` links arrived, bounded so a lost link fails rather than hangs.
bool waitForLinks(QSignalSpy& spy, int count) {
    QElapsedTimer t;
    t.start();
    while (spy.count() < count && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return spy.count() >= count;
}

TEST(SingleInstance, NamesArePerUserAndDataFolder) {
    using app::SingleInstance;
    EXPECT_TRUE(SingleInstance::serverName({}).startsWith(QStringLiteral("tolmo-process-")));
    EXPECT_NE(SingleInstance::serverName(QStringLiteral("/a")), SingleInstance::serverName(QStringLiteral("/b")));
    EXPECT_EQ(SingleInstance::serverName(QStringLiteral("/a")), SingleInstance::serverName(QStringLiteral("/a")));
}

TEST(SingleInstance, NobodyRunningMeansNoHandOver) {
    EXPECT_FALSE(app::SingleInstance::handOver(uniqueName(), QStringLiteral("tolmoconstruction://mylink?x")));
}

TEST(SingleInstance, RunningInstanceReceivesEachLinkWhole) {
    const QString name = uniqueName();
    app::SingleInstance running;
    ASSERT_TRUE(running.listen(name));
    QSignalSpy links(&running, &app::SingleInstance::linkReceived);

    const QString link = QStringLiteral("tolmoconstruction://mylink?user_name=Ana Souza?fromLogin=true");
    EXPECT_TRUE(app::SingleInstance::handOver(name, link));
    EXPECT_TRUE(app::SingleInstance::handOver(name, QString()));  // a launch without a link
    // A sender that writes several lines and no final newline.
    QLocalSocket raw;
    raw.connectToServer(name);
    ASSERT_TRUE(raw.waitForConnected(1000));
    raw.write("first\nsecond");
    raw.flush();
    raw.disconnectFromServer();

    ASSERT_TRUE(waitForLinks(links, 3));
    EXPECT_EQ(links[0][0].toString(), link);
    EXPECT_EQ(links[1][0].toString(), QStringLiteral("first"));
    EXPECT_EQ(links[2][0].toString(), QStringLiteral("second"));
    QCoreApplication::processEvents();
    EXPECT_EQ(links.count(), 3) << "an empty hand-over delivers nothing";
}

}  // namespace
}  // namespace tolmo::test
