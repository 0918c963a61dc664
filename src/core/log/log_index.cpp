/*
 * Keeps two sets of names in step with their folders by comparing directory stamps and listing a
 * folder again, asynchronously, when its stamp differs. The count and name queries run check
 * first, which either collects a pending listing or looks at the stamp. Own changes go through
 * change, which edits the names at once. Without files the index stays empty and counts as ready.
 */
#include "core/log/log_index.h"

#include <algorithm>

#include "core/records/record_files.h"

namespace tolmo {

bool LogIndex::keeps(const Folder& f, const std::string& name) const {
    return &f != &logs_ || isRecordFileName(name);
}

LogIndex::Folder* LogIndex::folderOf(const std::string& path, std::string& name) {
    for (Folder* f : {&logs_, &damaged_}) {
        const std::string prefix = std::string(f->dir) + "/";
        // Only direct children match: "/logs/a.kro" gives "a.kro", while "/logs/x/a.kro" gives
        // null. The slash in the prefix keeps "/logs-damaged/a.kro" from matching "/logs".
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path.find('/', prefix.size()) == std::string::npos) {
            name = path.substr(prefix.size());
            return f;
        }
    }
    return nullptr;
}

void LogIndex::take(Folder& f) {
    if (!f.listingAsked || !f.listing.ready()) return;
    DirListing found = std::move(f.listing.get());
    f.listing = {};
    f.listingAsked = false;
    f.names.clear();
    for (std::string& name : found.files)
        if (keeps(f, name)) f.names.insert(f.names.end(), std::move(name));
    // What the module changed while the listing ran holds over what it found.
    for (auto& [name, present] : f.since) {
        if (present)
            f.names.insert(std::move(name));
        else
            f.names.erase(name);
    }
    f.since.clear();
    if (&f == &logs_) {
        others_ = std::move(found.others);
        ++departures_;
    }
    f.listed = true;
}

void LogIndex::look(Folder& f) {
    if (f.listingAsked) {
        take(f);
        return;
    }
    const std::optional<std::int64_t> stamp = files_->directoryStamp(f.dir);
    // While own deletes are in flight the stamp moves by itself; it is looked at again after them.
    if (f.listed && stamp && f.seen == stamp) return;
    if (f.listed && stamp && removalsInFlight_ > 0 && &f == &logs_) return;
    // This stamp was read before the listing is asked, so a later change that moves the stamp
    // makes a following look list again.
    f.seen = stamp;
    f.since.clear();
    f.listingAsked = true;
    f.listing = files_->listSoon(f.dir);
    take(f);
}

void LogIndex::check() {
    if (!files_) return;
    look(logs_);
    look(damaged_);
}

bool LogIndex::ready() {
    check();
    if (!files_) return true;
    return logs_.listed && damaged_.listed && !logs_.listingAsked && !damaged_.listingAsked;
}

std::size_t LogIndex::recordCount() {
    check();
    return logs_.names.size();
}

std::size_t LogIndex::damagedCount() {
    check();
    return damaged_.names.size();
}

std::vector<std::string> LogIndex::recordNames() {
    check();
    return {logs_.names.begin(), logs_.names.end()};
}

std::vector<std::string> LogIndex::damagedNames() {
    check();
    return {damaged_.names.begin(), damaged_.names.end()};
}

void LogIndex::change(const std::string& path, bool present) {
    std::string name;
    Folder* f = folderOf(path, name);
    if (!f || !files_) return;
    if (keeps(*f, name)) {
        if (present)
            f->names.insert(name);
        else if (f->names.erase(name) > 0 && f == &logs_)
            ++departures_;
    }
    // The running listing may or may not have seen this change, so it is queued for take;
    // inserting or erasing a name twice does no harm.
    if (f->listingAsked) {
        f->since.emplace_back(name, present);
        return;
    }
    // The folder's new stamp is this change's.
    if (f->listed && (removalsInFlight_ == 0 || f != &logs_)) f->seen = files_->directoryStamp(f->dir);
}

void LogIndex::written(const std::string& path) {
    change(path, true);
}

void LogIndex::removed(const std::string& path) {
    change(path, false);
}

void LogIndex::moved(const std::string& from, const std::string& to) {
    change(from, false);
    change(to, true);
}

void LogIndex::removalAsked(const std::string& path) {
    // Counted before the change, so that change does not adopt a "/logs" stamp the delete has yet
    // to move.
    ++removalsInFlight_;
    change(path, false);
}

void LogIndex::removalEnded(const std::string& path, bool done) {
    // Lowered first, so that after the last failed delete change can adopt the stamp again while
    // putting the name back.
    if (removalsInFlight_ > 0) --removalsInFlight_;
    if (!done) change(path, true);
}

}  // namespace tolmo
