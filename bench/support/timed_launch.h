#pragma once
// Times a program from its start until it prints a given line, and until it exits: whole-process
// measurements for the benchmarks that compare two programs.
#include <string>
#include <utility>
#include <vector>

namespace tolmo::bench {

struct LaunchTiming {
    double toLineSeconds = -1;      // until a line of its standard output began with the marker
    double toExitSeconds = -1;      // until it exited
    double toQuitLineSeconds = -1;  // until a line began with the quit marker, when there is one
    double peakMiB = -1;            // its peak resident memory
    int exitStatus = -1;
    std::string error;  // empty when the line came and the program exited with 0
};

struct Launch {
    std::vector<std::string> argv;
    // Set in its environment on top of this process's own.
    std::vector<std::pair<std::string, std::string>> env;
    std::string marker;
    std::string stderrPath = "/dev/null";
    double limitSeconds = 60;  // killed after that long
    // A line the program prints when it begins to quit: the time from it to the exit is its quit.
    std::string quitMarker;
};

LaunchTiming timeLaunch(const Launch& launch);

}  // namespace tolmo::bench
