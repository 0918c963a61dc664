/*
 * Prepares what Qt reads from the environment as it starts, leaving any value already set alone,
 * and finds the intro clip by probing two paths in order.
 */
#include "app/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace tolmo::app {

void chooseDisplayPlatform() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::printf("no display: running offscreen\n");
        // Flushed at once, so the line shows even when stdout is a buffered pipe.
        std::fflush(stdout);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The FFmpeg back end of Qt 6.4 crashes with an audio output and no sound device.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

QString findIntroClip() {
    // Needs the application object, from which the binary's folder comes.
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../share/tolmo-process/intro.webm"));
    if (QFileInfo(installed).isFile()) return QDir::cleanPath(installed);
    const QString source = QStringLiteral(TOLMO_ASSETS_DIR "/intro.webm");
    if (QFileInfo(source).isFile()) return source;
    return {};
}

}  // namespace tolmo::app
