#pragma once
// The names of the execution-log record files on the device, kept in memory so that no frame
// lists "/logs" or "/logs-damaged": the record files of "/logs" (extension ".kro" in any case) and
// every file set aside in "/logs-damaged", each sorted by name as the folder lists them.
//
// The module's own writes, deletes and moves are told to it as they happen. Whatever changes the
// folders behind its back (another program, a person) shows in their stamps: a check then lists
// them again off the frame, and the module's own changes made while that listing runs are laid
// over what it found. Until the first listing has come, the index is not ready.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/platform/files.h"
#include "core/runtime/async.h"

namespace tolmo {

class LogIndex {
public:
    explicit LogIndex(Files* files) : files_(files) {}

    // Takes a listing that has come; lists again, off the frame, when a folder's stamp differs
    // from the one last seen (or never was seen). Two stats, at most one listing each.
    void check();
    // check(), then whether the names are those of the folders as last seen.
    bool ready();

    std::size_t recordCount();
    std::size_t damagedCount();
    // Names in "/logs", in listing order.
    std::vector<std::string> recordNames();
    // The names in "/logs" as of the last check (no stat of its own), sorted.
    const std::set<std::string>& records() const { return logs_.names; }
    // Grows whenever a name may have left records(): a delete, a move away, a listing again.
    std::uint64_t departures() const { return departures_; }
    std::vector<std::string> damagedNames();
    // Entries of "/logs" that are no regular file, as the last listing found them.
    const std::vector<std::string>& otherEntries() const { return others_; }

    // The module's own changes, by data-folder path; paths outside the two folders are ignored.
    // `written` after a write that put the file in place, `removed` once a delete was asked (a
    // delete that failed is told again with `written`), `moved` after a rename.
    void written(const std::string& path);
    void removed(const std::string& path);
    void moved(const std::string& from, const std::string& to);
    // A delete asked with removeSoon whose result is still to come: the folder's stamp moves then,
    // so no change behind the index's back is looked for meanwhile.
    void removalAsked(const std::string& path);
    void removalEnded(const std::string& path, bool done);

private:
    struct Folder {
        const char* dir;
        std::set<std::string> names;
        std::optional<std::int64_t> seen;  // the stamp the names match; unset: to be listed
        bool listed = false;
        AsyncResult<DirListing> listing;
        bool listingAsked = false;
        // Own changes since the listing was asked: (name, present).
        std::vector<std::pair<std::string, bool>> since;
    };
    Folder* folderOf(const std::string& path, std::string& name);
    void change(const std::string& path, bool present);
    void take(Folder& f);
    void look(Folder& f);
    bool keeps(const Folder& f, const std::string& name) const;

    Files* files_;
    Folder logs_{"/logs", {}, {}, false, {}, false, {}};
    Folder damaged_{"/logs-damaged", {}, {}, false, {}, false, {}};
    std::vector<std::string> others_;
    int removalsInFlight_ = 0;
    std::uint64_t departures_ = 0;
};

}  // namespace tolmo
