// The baselines of the cold-start benchmark: a bare Qt Quick window that loads one QML file, prints
// "first frame: bare" once it has drawn its first frame, and quits. With --controls the window is
// the Controls style's own (BareControlsWindow.qml) and the line says "first frame: controls".
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(controls ? QStringLiteral("qrc:/BareWindow/cold_start/BareControlsWindow.qml")
                              : QStringLiteral("qrc:/BareWindow/cold_start/BareWindow.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) {
        std::fprintf(stderr, "bench_bare_window: the window did not load\n");
        return 1;
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [controls] {
            std::printf(controls ? "first frame: controls\n" : "first frame: bare\n");
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return QGuiApplication::exec();
}
