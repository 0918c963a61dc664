// The screen saver is inhibited over D-Bus for the life of the app, on a private bus with a stand-in
// org.freedesktop.ScreenSaver; without a service or a bus, one diagnostic line and nothing else.
#include "app/screen_saver_inhibitor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "adapters/desktop_device_info.h"
#include "app/app_device_info.h"
#include "fakes/fake_diagnostic_log.h"

namespace tolmo::test {
namespace {

using app::ScreenSaverInhibitor;

// Each connection of a test by a name of its own, so that none is handed an earlier one.
QString connectionName(const char* role) {
    static int count = 0;
    return QString::fromLatin1(role) + QString::number(++count);
}

bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The condition is asked once more after the loop, so one that came true in the last round of
    // events still counts.
    return done();
}

// A dbus-daemon of the test's own, listening in a temporary folder, that starts no services.
class PrivateBus {
public:
    // Each early return leaves the address empty. That is the only sign of failure, and the tests
    // check it to skip or to drop the case that needs a bus.
    PrivateBus() {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                                  "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                                  "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(dir_.filePath(QStringLiteral("bus")))
                       .toUtf8());
        // Closing writes the buffered text to disk before the daemon reads it.
        file.close();
        // With --nofork the daemon stays the process started here, so the destructor's kill
        // reaches it. With --print-address it writes its address to standard output, where it is
        // read below.
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                      QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(5000)) return;
        // A daemon that exits early also ends the wait; with nothing printed, the address stays
        // empty.
        waitFor([this] { return daemon_.canReadLine() || daemon_.state() != QProcess::Running; });
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon_.kill();
        // The daemon must be gone before the members are destroyed, as the temporary folder with
        // its socket is removed then.
        daemon_.waitForFinished(5000);
    }
    const QString& address() const { return address_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

// org.freedesktop.ScreenSaver on its own thread and connection, keeping the calls it gets.
class StandInScreenSaver : public QDBusVirtualObject {
public:
    // Inhibit hands this out and UnInhibit must bring it back. It differs from the initial 0 of
    // the lifted cookie, so a call that never came cannot pass for a correct one.
    static constexpr uint kCookie = 4711;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // The reply starts as an error and is replaced only for a known call with the right number
        // of arguments. The call's name is recorded either way, so unexpected calls show up in the
        // tests' lists.
        QDBusMessage reply = message.createErrorReply(QDBusError::UnknownMethod, message.member());
        {
            // The test thread reads these fields while the service runs on another, so each access
            // takes the lock. It is released before the reply is sent.
            QMutexLocker lock(&mutex_);
            calls_.append(message.member());
            if (message.member() == QLatin1String("Inhibit") && message.arguments().size() == 2) {
                inhibitArgs_ = {message.arguments()[0].toString(), message.arguments()[1].toString()};
                // The cookie is an unsigned int in the variant, which Qt sends as the D-Bus type
                // for an unsigned 32-bit number.
                reply = message.createReply(QVariant::fromValue(kCookie));
            } else if (message.member() == QLatin1String("UnInhibit") && message.arguments().size() == 1) {
                liftedCookie_ = message.arguments()[0].toUInt();
                reply = message.createReply();
            }
        }
        return connection.send(reply);
    }
    QString introspect(const QString&) const override { return {}; }

    QStringList calls() const {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    QStringList inhibitArgs() const {
        QMutexLocker lock(&mutex_);
        return inhibitArgs_;
    }
    uint liftedCookie() const {
        QMutexLocker lock(&mutex_);
        return liftedCookie_;
    }

private:
    mutable QMutex mutex_;
    QStringList calls_;
    QStringList inhibitArgs_;
    uint liftedCookie_ = 0;
};

class ServiceThread {
public:
    ServiceThread(const QString& address, StandInScreenSaver& service)
        : service_(service), name_(connectionName("stand-in")) {
        service_.moveToThread(&thread_);
        thread_.start();
        // The blocking call runs the block on the service's thread and waits for it. So the
        // address captured by reference stays valid, and the registration result is set before the
        // constructor returns.
        QMetaObject::invokeMethod(
            &service_,
            [&] {
                QDBusConnection bus = QDBusConnection::connectToBus(address, name_);
                // The object is registered only once the name is owned; the result is true only
                // when both succeed.
                registered_ = bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) &&
                              bus.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &service_);
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServiceThread() {
        // The connection is dropped on the thread that opened it, while its event loop still runs.
        // Only then is the loop ended and the thread joined; after quit, this blocking call would
        // have nobody to run it.
        QMetaObject::invokeMethod(
            &service_, [this] { QDBusConnection::disconnectFromBus(name_); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool registered() const { return registered_; }

private:
    StandInScreenSaver& service_;
    const QString name_;
    QThread thread_;
    bool registered_ = false;
};

TEST(ScreenSaverInhibitor, KeepScreenOnInhibitsOnceAndTheEndLiftsIt) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    StandInScreenSaver service;
    ServiceThread serving(bus.address(), service);
    ASSERT_TRUE(serving.registered());
    FakeDiagnosticLog log;
    DesktopDeviceInfo desktop("1.0");
    const QString name = connectionName("app");
    {
        // The inner block sets the inhibitor's lifetime: its closing brace is the end of the app
        // as far as this test goes.
        ScreenSaverInhibitor inhibitor(&log, QDBusConnection::connectToBus(bus.address(), name));
        app::AppDeviceInfo device(desktop, inhibitor);
        device.keepScreenOn();
        // The second request must not reach the service, so the call list below holds a single
        // Inhibit.
        device.keepScreenOn();
        EXPECT_TRUE(desktop.screenKeptOn());
        ASSERT_TRUE(waitFor([&] { return inhibitor.state() != ScreenSaverInhibitor::State::Asking; }));
        EXPECT_EQ(inhibitor.state(), ScreenSaverInhibitor::State::Inhibited) << log.text();
        EXPECT_EQ(service.calls(), QStringList{QStringLiteral("Inhibit")});
        const QStringList args = service.inhibitArgs();
        ASSERT_EQ(args.size(), 2);
        EXPECT_EQ(args[0], QCoreApplication::applicationName());
        EXPECT_FALSE(args[1].isEmpty());
    }
    // Nothing waits for events here, so the UnInhibit must have arrived by the time the
    // inhibitor's destructor returned.
    EXPECT_EQ(service.calls(), (QStringList{QStringLiteral("Inhibit"), QStringLiteral("UnInhibit")}));
    EXPECT_EQ(service.liftedCookie(), StandInScreenSaver::kCookie);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    // Qt keeps a named connection open until it is dropped by name, even after the objects using
    // it are gone.
    QDBusConnection::disconnectFromBus(name);
}

TEST(ScreenSaverInhibitor, EndingWhileTheAnswerIsDueStillLiftsIt) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    StandInScreenSaver service;
    ServiceThread serving(bus.address(), service);
    ASSERT_TRUE(serving.registered());
    const QString name = connectionName("app");
    {
        ScreenSaverInhibitor inhibitor(nullptr, QDBusConnection::connectToBus(bus.address(), name));
        // No events are processed before the block ends, so the request is still pending at
        // destruction. The cookie can come only from the answer, so the destructor has to obtain
        // it before it can lift anything. The null log must be accepted too.
        inhibitor.inhibit(QStringLiteral("tolmo-process"), QStringLiteral("test"));
    }
    EXPECT_EQ(service.calls(), (QStringList{QStringLiteral("Inhibit"), QStringLiteral("UnInhibit")}));
    EXPECT_EQ(service.liftedCookie(), StandInScreenSaver::kCookie);
    QDBusConnection::disconnectFromBus(name);
}

TEST(ScreenSaverInhibitor, WithoutServiceOrBusOneDiagnosticLineAndOn) {
    PrivateBus bus;
    struct Case {
        const char* name;
        QString address;
    };
    // The dead address needs no daemon, so that case runs on every machine; the second needs a
    // live bus on which nobody owns the service name.
    std::vector<Case> cases{{"no bus", QStringLiteral("unix:path=/nonexistent/tolmo-test-bus")}};
    if (!bus.address().isEmpty()) cases.push_back({"no service", bus.address()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDiagnosticLog log;
        const QString name = connectionName("app");
        {
            ScreenSaverInhibitor inhibitor(&log, QDBusConnection::connectToBus(c.address, name));
            inhibitor.inhibit(QStringLiteral("tolmo-process"), QStringLiteral("test"));
            ASSERT_TRUE(waitFor([&] { return inhibitor.state() != ScreenSaverInhibitor::State::Asking; }));
            EXPECT_EQ(inhibitor.state(), ScreenSaverInhibitor::State::Refused);
            // Asking again after a refusal must not add a second line to the log. The events
            // processed next give a late one the chance to appear before the count.
            inhibitor.inhibit(QStringLiteral("tolmo-process"), QStringLiteral("test"));
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix and leaves the reason after it open.
        EXPECT_EQ(log.lines()[0].rfind("screen saver not inhibited: ", 0), 0u) << log.text();
        QDBusConnection::disconnectFromBus(name);
    }
}

}  // namespace
}  // namespace tolmo::test
