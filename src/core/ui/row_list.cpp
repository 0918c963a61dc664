/*
 * Holds shared, constant rows together with a numbered log of changes, so that a mirror can replay
 * just what it missed. insert and remove build the new row vector in one pass and log a change for
 * each run of neighbours, ordered so that they replay correctly one after the other. changesSince
 * then gives the part of the log after the serial a mirror last saw.
 */
#include "core/ui/row_list.h"

#include <algorithm>
#include <atomic>

namespace tolmo {

namespace {

std::atomic<std::uint64_t> g_nextListId{1};
// text returns a reference, so a missing part needs a string that outlives the call.
const std::string kNoText;

}  // namespace

bool ListRow::hasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

const std::string& ListRow::text(std::string_view part) const {
    for (const auto& [name, t] : texts)
        if (name == part) return t;
    return kNoText;
}

RowList::RowList() : id_(g_nextListId++) {}

void RowList::record(Change change) {
    ++serial_;
    // With 4096 changes kept, the next one empties the log and is itself only counted. firstKept_
    // moves to its serial, so a mirror that has not seen it gets null.
    if (changes_.size() >= kKeptChanges) {
        changes_.clear();
        firstKept_ = serial_;
        return;
    }
    changes_.push_back(std::move(change));
}

void RowList::clear() {
    if (rows_.empty()) return;
    Change c;
    c.kind = Change::Kind::Remove;
    c.count = rows_.size();
    rows_.clear();
    record(std::move(c));
}

// The rows are moved out of `placed` through a structured binding, which clang-tidy 14 does not follow.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void RowList::insert(std::vector<std::pair<std::size_t, ListRow>> placed) {
    if (placed.empty()) return;
    std::vector<RowPtr> merged;
    merged.reserve(rows_.size() + placed.size());
    auto old = rows_.begin();
    // Each run of neighbouring new rows is one change.
    std::vector<Change> runs;
    for (auto& [index, row] : placed) {
        const std::size_t at = std::min(index, merged.size() + static_cast<std::size_t>(rows_.end() - old));
        while (merged.size() < at && old != rows_.end()) merged.push_back(std::move(*old++));
        auto ptr = std::make_shared<const ListRow>(std::move(row));
        // Rows a b c with new ones at 1, 2 and 4 become a X Y b Z c: one run of two at 1, one of
        // one at 4.
        if (runs.empty() || runs.back().index + runs.back().rows.size() != merged.size()) {
            runs.emplace_back();
            runs.back().index = merged.size();
        }
        runs.back().rows.push_back(ptr);
        merged.push_back(std::move(ptr));
    }
    while (old != rows_.end()) merged.push_back(std::move(*old++));
    rows_ = std::move(merged);
    for (Change& c : runs) record(std::move(c));
}

void RowList::remove(const std::vector<std::size_t>& indices) {
    if (indices.empty()) return;
    // Runs of neighbouring indices, applied from the back so that each index holds as it was.
    std::vector<Change> runs;
    for (std::size_t i : indices) {
        if (i >= rows_.size()) continue;
        if (!runs.empty() && runs.back().index + runs.back().count == i) {
            ++runs.back().count;
            continue;
        }
        Change c;
        c.kind = Change::Kind::Remove;
        c.index = i;
        c.count = 1;
        runs.push_back(std::move(c));
    }
    std::vector<RowPtr> kept;
    kept.reserve(rows_.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        while (next < runs.size() && runs[next].index + runs[next].count <= i) ++next;
        if (next < runs.size() && i >= runs[next].index) continue;
        kept.push_back(std::move(rows_[i]));
    }
    rows_ = std::move(kept);
    // Removing 1, 2 and 5 logs index 5 first, then two rows from 1; in the other order, 5 would
    // have become 3.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) record(std::move(*it));
}

const RowList::Change* RowList::changesSince(std::uint64_t seen, std::size_t& count) const {
    count = 0;
    if (seen < firstKept_ || seen > serial_) return nullptr;
    count = static_cast<std::size_t>(serial_ - seen);
    // With firstKept_ 10, serial_ 14 and seen 12, the result starts at entry 2 and covers changes
    // 13 and 14. It points into the log, so it must be read before the list changes again.
    const std::size_t first = static_cast<std::size_t>(seen - firstKept_);
    return count == 0 ? changes_.data() : changes_.data() + first;
}

}  // namespace tolmo
