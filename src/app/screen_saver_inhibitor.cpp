/*
 * Asks the desktop's screen saver service over D-Bus to hold off, and lifts that request on
 * destruction. The state goes from Idle to Asking, then to Inhibited with a cookie or to Refused;
 * without a bus connection it goes straight to Refused. The reply is normally handled in the event
 * loop, but the destructor waits for one still outstanding.
 */
#include "app/screen_saver_inhibitor.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <utility>

#include "core/platform/diagnostic_log.h"

namespace tolmo::app {
namespace {

QDBusMessage screenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}

QString describe(const QDBusError& error) {
    return error.name() + QStringLiteral(": ") + error.message();
}

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(DiagnosticLog* log, QDBusConnection bus) : log_(log), bus_(std::move(bus)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (QDBusPendingCallWatcher* call = std::exchange(pending_, nullptr)) {
        // Disconnected first, or the finished handler could settle the same reply again and
        // schedule a second deletion of the watcher.
        QObject::disconnect(call, nullptr, nullptr, nullptr);
        call->waitForFinished();
        // The request may have been granted meanwhile; this stores the cookie that the UnInhibit
        // call below needs.
        settle(*call);
        delete call;
    }
    if (!cookie_) return;
    QDBusMessage uninhibit = screenSaverCall(QStringLiteral("UnInhibit"));
    uninhibit << *cookie_;
    const QDBusMessage reply = bus_.call(uninhibit, QDBus::Block, kTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage && log_)
        log_->log("screen saver inhibition not lifted: " +
                  (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString());
}

void ScreenSaverInhibitor::inhibit(const QString& application, const QString& reason) {
    // Nothing returns the state to Idle, so only the first call has an effect, even after a
    // refusal.
    if (state_ != State::Idle) return;
    if (!bus_.isConnected()) {
        refuse(QStringLiteral("no session bus (") + describe(bus_.lastError()) + QStringLiteral(")"));
        return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << application << reason;
    state_ = State::Asking;
    pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(call, kTimeoutMs));
    QObject::connect(pending_, &QDBusPendingCallWatcher::finished, pending_, [this](QDBusPendingCallWatcher* done) {
        // Cleared so that the destructor does not take up a finished call again. The watcher is
        // the sender of the signal being handled, so its deletion is deferred.
        pending_ = nullptr;
        settle(*done);
        done->deleteLater();
    });
}

void ScreenSaverInhibitor::settle(QDBusPendingCallWatcher& call) {
    const QDBusPendingReply<uint> reply = call;
    if (reply.isError()) {
        refuse(describe(reply.error()));
        return;
    }
    cookie_ = reply.value();
    state_ = State::Inhibited;
}

void ScreenSaverInhibitor::refuse(const QString& why) {
    state_ = State::Refused;
    if (log_) log_->log("screen saver not inhibited: " + why.toStdString());
}

}  // namespace tolmo::app
