#pragma once
// The launch link comes on the command line (the desktop entry passes it as an argument), and
// every local user can read a running process's arguments in /proc/PID/cmdline. So the session
// token of a link is hidden in the process's own argument memory before anything else reads it,
// and the application keeps the arguments as they were given.
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

namespace tolmo::app {

// Overwrites with '*' the bytes of `arg` that the link receiver says carry the session token
// (tokenBytes), so the token part of a hand-over link reads "***". Returns whether anything changed.
bool hideSessionToken(char* arg);

class LaunchArguments {
public:
    // Copies the arguments, then hides the token of each in argv, in place. First thing in main,
    // before the QGuiApplication is made from argv.
    LaunchArguments(int argc, char** argv);

    // `arguments` as QCoreApplication::arguments() gives them (Qt's own options taken out), each
    // hidden one as it was given.
    QStringList restored(const QStringList& arguments) const;

private:
    // (as argv holds it now, as it was given), in argv's order
    std::vector<std::pair<QString, QString>> hidden_;
};

}  // namespace tolmo::app
