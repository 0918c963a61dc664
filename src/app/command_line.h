#pragma once
// The command line of tolmo-process.
#include <QString>
#include <QStringList>

#include "adapters/desktop_adapters.h"
#include "core/runtime/result.h"

namespace tolmo::app {

struct AppOptions {
    DesktopOptions desktop;
    QString screenshotDir;           // empty: no screenshots
    double quitAfter = 0;            // seconds; 0: run until the window is closed
    int openProcess = 0;             // a saved process to open once the home screen is reached (demo)
    int demoRoad = 0;                // a TOLMO code: the app walks the demo's road with it by itself
    QString quitAfterFirstFrame;     // a screen name: quit once the window has drawn it (benchmarks)
    bool printItemGeometry = false;  // print where the named items show each time the window settles
};

// `arguments` as QCoreApplication::arguments() gives them. --help and --version print and exit.
Result<AppOptions> parseCommandLine(const QStringList& arguments);

}  // namespace tolmo::app
