/*
 * Declares the options, parses the arguments and turns them into an AppOptions, or into an error
 * text at the first value that does not hold. Parsing comes first, then help and version, which
 * end the process, then the checks value by value. Options left out keep the defaults of
 * AppOptions, or give empty text.
 */
#include "app/command_line.h"

#include <QCommandLineParser>

namespace tolmo::app {

Result<AppOptions> parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("TOLMO process: maintenance and inspection processes, step by step."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("link"),
                                 QStringLiteral("Hand-over link (tolmoconstruction://mylink?...)."),
                                 QStringLiteral("[link]"));
    // An option declared with a value name, here DIR, takes a value; one without, such as
    // print-item-geometry, is a plain switch.
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Persistent-data folder."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption settings(QStringLiteral("settings"), QStringLiteral("Settings file (JSON)."),
                                      QStringLiteral("FILE"));
    // The last argument is the default, so leaving the option out gives "auto" and passes the
    // check of the mode below.
    const QCommandLineOption reachability(QStringLiteral("reachability"),
                                          QStringLiteral("Network reachability: auto, online or offline."),
                                          QStringLiteral("MODE"), QStringLiteral("auto"));
    const QCommandLineOption screenshots(QStringLiteral("screenshot-dir"),
                                         QStringLiteral("Save a screenshot of each screen reached in DIR."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"), QStringLiteral("Quit after SECONDS."),
                                       QStringLiteral("SECONDS"));
    const QCommandLineOption openProcess(QStringLiteral("open-process"),
                                         QStringLiteral("Open the saved process ID once the home screen is reached."),
                                         QStringLiteral("ID"));
    const QCommandLineOption demoRoad(
        QStringLiteral("demo-road"),
        QStringLiteral("Walk the demo by itself: search the TOLMO CODE, download it, run it to its end, and save a "
                       "screenshot of each stage in the screenshot folder."),
        QStringLiteral("CODE"));
    const QCommandLineOption firstFrame(
        QStringLiteral("quit-after-first-frame"),
        QStringLiteral(
            "Print \"first frame: SCREEN\" and quit once the window has drawn SCREEN (Intro, Home, Process)."),
        QStringLiteral("SCREEN"));
    const QCommandLineOption itemGeometry(
        QStringLiteral("print-item-geometry"),
        QStringLiteral("Each time the window settles, print a \"geometry: {...}\" line with the window rectangle of "
                       "every named item it shows (for tools that click at them)."));
    // Options must be registered before parse, which reports an unknown one as an error.
    parser.addOptions(
        {dataDir, settings, reachability, screenshots, quitAfter, openProcess, demoRoad, firstFrame, itemGeometry});
    // parse, unlike process, returns false on an error instead of ending the program, so the
    // caller decides how to report it.
    if (!parser.parse(arguments)) return fail(parser.errorText().toStdString());
    // showHelp and showVersion do not return. They come after a successful parse, so an unknown
    // option beside --help gives the error, but before the checks below, so --help with two links
    // still prints the help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();

    AppOptions out;
    const QStringList links = parser.positionalArguments();
    // No link is fine and leaves launchLink untouched; two or more are refused rather than one
    // being picked.
    if (links.size() > 1) return fail("at most one link, got " + std::to_string(links.size()));
    if (!links.isEmpty()) out.desktop.launchLink = links.front().toStdString();
    out.desktop.dataDir = parser.value(dataDir).toStdString();
    out.desktop.settingsPath = parser.value(settings).toStdString();
    const QString mode = parser.value(reachability);
    // Checked here because SystemReachability::parseMode takes any unknown text as "auto", which
    // would hide a typing mistake such as "ofline".
    if (mode != QLatin1String("auto") && mode != QLatin1String("online") && mode != QLatin1String("offline"))
        return fail("--reachability must be auto, online or offline, not " + mode.toStdString());
    out.desktop.reachability = mode.toStdString();
    out.screenshotDir = parser.value(screenshots);
    if (parser.isSet(quitAfter)) {
        bool ok = false;
        out.quitAfter = parser.value(quitAfter).toDouble(&ok);
        if (!ok || out.quitAfter <= 0) return fail("--quit-after needs a positive number of seconds");
    }
    if (parser.isSet(openProcess)) {
        // toInt accepts a whole decimal number only: "12" gives 12, while "12x", "1.5" and "-3"
        // are refused. 0 is refused too, since it stands for no process to open.
        bool ok = false;
        out.openProcess = parser.value(openProcess).toInt(&ok);
        if (!ok || out.openProcess <= 0) return fail("--open-process needs a process id");
    }
    if (parser.isSet(demoRoad)) {
        // The same rule as for --open-process: 0 is the value for no demo, so it cannot be asked
        // for.
        bool ok = false;
        out.demoRoad = parser.value(demoRoad).toInt(&ok);
        if (!ok || out.demoRoad <= 0) return fail("--demo-road needs a TOLMO code");
    }
    // value gives empty text both when the option is absent and when it was given as empty; isSet
    // tells the two apart, and only the second is an error. The name itself is not compared with
    // the known screens here.
    out.quitAfterFirstFrame = parser.value(firstFrame);
    if (parser.isSet(firstFrame) && out.quitAfterFirstFrame.isEmpty())
        return fail("--quit-after-first-frame needs a screen name");
    out.printItemGeometry = parser.isSet(itemGeometry);
    return out;
}

}  // namespace tolmo::app
