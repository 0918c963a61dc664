#pragma once
// A device that has been used for a long time without a network: many execution-log records still
// to send, written by the module's own record writer, photos some of them wait to upload, and many
// saved processes, most with the summary a download leaves beside its record and some without, as
// a device upgraded from a build that kept none has them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolmo::bench {

struct DeviceShape {
    int pendingRecords = 20000;
    int savedProcesses = 1000;
    int withoutSummary = 200;             // saved processes, among them, that have no summary
    std::size_t stepsBytes = 128 * 1024;  // each saved process's steps JSON, about
    int recordsPerRun = 50;               // header, begin, steps, end and status of one run
    int photoEvery = 10;                  // one step record in so many waits for a photo
    std::size_t photoBytes = 24 * 1024;   // each photo on the device
    int runsWithoutHeader = 5;            // one run in so many had its header sent already
    int mediaPerProcess = 2;              // pictures of a saved process's steps
    bool withResults = true;              // the results file of a pass that failed for every record
};

// What was laid.
struct LaidDevice {
    int records = 0;
    int photos = 0;
    int savedProcesses = 0;
    int summaries = 0;
    int results = 0;                  // records with a result in the last pass's file
    std::int32_t firstProcessId = 0;  // saved processes are numbered from here, one after another
    std::string error;                // empty when everything was written
};

// Lays the device into `dataDir` (made when missing) through the real file adapter: the same
// device for the same shape, but for the records' file names, which the writer draws.
LaidDevice layDevice(const std::string& dataDir, const DeviceShape& shape);

}  // namespace tolmo::bench
