#pragma once
// Keeps the desktop's screen saver and screen blanking off while the app runs, through the
// org.freedesktop.ScreenSaver service on the session bus. The request goes out without waiting, so
// a slow or absent service never stalls a frame; where none answers (no bus, no service), one
// diagnostic line says so and the app goes on.
#include <QDBusConnection>
#include <QString>
#include <optional>

class QDBusPendingCallWatcher;

namespace tolmo {
class DiagnosticLog;
}

namespace tolmo::app {

class ScreenSaverInhibitor {
public:
    // `log` may be null. The bus is a parameter so that tests can hand a private one.
    explicit ScreenSaverInhibitor(DiagnosticLog* log, QDBusConnection bus = QDBusConnection::sessionBus());
    // Lifts the inhibition, waiting for an answer still due first.
    ~ScreenSaverInhibitor();
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // Asks once; later calls do nothing. The answer arrives through the Qt event loop.
    void inhibit(const QString& application, const QString& reason);

    enum class State { Idle, Asking, Inhibited, Refused };
    State state() const { return state_; }

    // A reply or an error must come within this.
    static constexpr int kTimeoutMs = 3000;

private:
    void settle(QDBusPendingCallWatcher& call);
    void refuse(const QString& why);

    DiagnosticLog* log_;
    QDBusConnection bus_;
    State state_ = State::Idle;
    QDBusPendingCallWatcher* pending_ = nullptr;
    std::optional<uint> cookie_;
};

}  // namespace tolmo::app
