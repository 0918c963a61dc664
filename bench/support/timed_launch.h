#pragma once
// Times a program from its start until it prints a given line, and until it exits: whole-process
// measurements for the benchmarks that compare two programs.
#include <string>
#include <utility>
#include <vector>

namespace tolmo::bench {

struct LaunchTiming {
    double toLineSeconds = -1;  // until a line of its standard output began with the marker
    double toExitSeconds = -1;  // until it exited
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
};

LaunchTiming timeLaunch(const Launch& launch);

}  // namespace tolmo::bench
