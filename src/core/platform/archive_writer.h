#pragma once
// Writes files of the data folder, unchanged, into one compressed archive in a folder outside it
// (the export for support), off the frame thread. The archive appears whole or not at all: it is
// written under a temporary name in the same folder and renamed when complete.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/runtime/async.h"

namespace tolmo {

struct ArchiveEntry {
    std::string name;  // path inside the archive ("logs/1f0c.kro")
    std::string file;  // data-folder path of its bytes ("/logs/1f0c.kro")
};

struct ArchiveRequest {
    std::string folder;  // absolute path of the folder the archive goes to
    std::string name;    // the archive's file name; a free variant is taken when it exists
    std::vector<ArchiveEntry> entries;
    // The last entry, built from the SHA-256 (lower-case hex) of each entry's bytes as written, in
    // entry order; empty for an entry whose file was gone by then (it is left out). Called on the
    // writer's thread: it must hold only values.
    std::string manifestName;
    std::function<std::string(const std::vector<std::string>& digests)> manifest;
};

enum class ArchiveFailure { None, NotWritable, NoSpace, SourceUnreadable, Other };

struct ArchiveOutcome {
    ArchiveFailure failure = ArchiveFailure::None;
    std::string path;    // the archive written
    std::string detail;  // the system's words, for the diagnostic log
    std::vector<std::string> digests;
    bool ok() const { return failure == ArchiveFailure::None; }
};

class ArchiveWriter {
public:
    virtual ~ArchiveWriter() = default;
    // Requests are done one after the other; the result comes on the frame thread.
    virtual AsyncResult<ArchiveOutcome> write(ArchiveRequest request) = 0;
};

}  // namespace tolmo
