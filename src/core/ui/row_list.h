#pragma once
// The rows of a list too long for a node per row (thousands of records): plain values that the
// shell shows through a list model, drawing only the rows in sight. Each change is kept, in order,
// so that a mirror follows the list row by row; a mirror that fell too far behind takes the whole
// list again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolmo {

struct ListRow {
    std::vector<std::string> tags;
    // Each part's text, by the part's name (as a template copy would name its labels).
    std::vector<std::pair<std::string, std::string>> texts;

    bool hasTag(std::string_view tag) const;
    // Empty when the row has no such part.
    const std::string& text(std::string_view part) const;
};

class RowList {
public:
    using RowPtr = std::shared_ptr<const ListRow>;

    // One change, as a mirror applies it to the list as the change before left it.
    struct Change {
        enum class Kind { Insert, Remove };
        Kind kind = Kind::Insert;
        std::size_t index = 0;
        std::vector<RowPtr> rows;  // Insert: the rows put at index, in order
        std::size_t count = 0;     // Remove: the rows taken out from index
    };

    RowList();

    // Tells one list from another, also after one is gone and another made in its place.
    std::uint64_t id() const { return id_; }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const ListRow& operator[](std::size_t i) const { return *rows_[i]; }
    const std::vector<RowPtr>& rows() const { return rows_; }

    void clear();
    // Puts each row at the index it has once all are in; indices ascending.
    void insert(std::vector<std::pair<std::size_t, ListRow>> placed);
    // Takes out the rows at these indices of the list as it is now; indices ascending.
    void remove(const std::vector<std::size_t>& indices);

    // How many changes were made so far.
    std::uint64_t serial() const { return serial_; }
    // The changes after the first `seen`, in order; null when they are no longer all kept.
    const Change* changesSince(std::uint64_t seen, std::size_t& count) const;

private:
    void record(Change change);

    // Enough for a mirror that reads once a frame; past that it takes the whole list.
    static constexpr std::size_t kKeptChanges = 4096;

    std::uint64_t id_;
    std::vector<RowPtr> rows_;
    std::vector<Change> changes_;  // changes numbered firstKept_ + 1 .. serial_
    std::uint64_t firstKept_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace tolmo
