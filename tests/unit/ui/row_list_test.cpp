// The rows of a long list and the changes a mirror (the shell's list model) follows them by: a
// mirror that applies the changes in order holds the same rows, however the batches fell, and one
// that fell too far behind is told to take the whole list.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/ui/row_list.h"

namespace tolmo::test {
namespace {

ListRow row(const std::string& name) {
    ListRow r;
    r.texts = {{"name", name}};
    return r;
}

std::vector<std::string> names(const RowList& list) {
    std::vector<std::string> out;
    for (const auto& r : list.rows()) out.push_back(r->text("name"));
    return out;
}

// What the shell's model does: applies each change to its own copy.
struct Mirror {
    std::vector<std::string> rows;
    std::uint64_t seen = 0;
    int wholeTakes = 0;

    void follow(const RowList& list) {
        std::size_t count = 0;
        const RowList::Change* changes = list.changesSince(seen, count);
        if (!changes) {
            rows = names(list);
            ++wholeTakes;
        }
        for (std::size_t i = 0; changes && i < count; ++i) {
            const RowList::Change& c = changes[i];
            if (c.kind == RowList::Change::Kind::Remove) {
                ASSERT_LE(c.index + c.count, rows.size());
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(c.index),
                           rows.begin() + static_cast<std::ptrdiff_t>(c.index + c.count));
                continue;
            }
            ASSERT_LE(c.index, rows.size());
            std::vector<std::string> added;
            for (const auto& r : c.rows) added.push_back(r->text("name"));
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(c.index), added.begin(), added.end());
        }
        seen = list.serial();
    }
};

TEST(RowList, AMirrorThatAppliesTheChangesHoldsTheSameRows) {
    std::mt19937 random(7);
    for (const int readEvery : {1, 3, 50}) {
        SCOPED_TRACE(readEvery);
        RowList list;
        Mirror mirror;
        int made = 0;
        for (int op = 0; op < 300; ++op) {
            if (op % 97 == 96) {
                list.clear();
            } else if (random() % 3 != 0 || list.empty()) {
                // A batch at ascending final indices, some of them neighbours, some at the ends.
                std::vector<std::pair<std::size_t, ListRow>> placed;
                std::size_t at = random() % (list.size() + 1);
                for (std::size_t n = 1 + random() % 6; n > 0; --n) {
                    placed.emplace_back(at, row("r" + std::to_string(made++)));
                    at += 1 + random() % 3 / 2;
                }
                std::vector<std::string> expected = names(list);
                for (const auto& [index, r] : placed)
                    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(std::min(index, expected.size())),
                                    r.text("name"));
                list.insert(std::move(placed));
                ASSERT_EQ(names(list), expected);
            } else {
                std::vector<std::size_t> gone;
                for (std::size_t i = random() % list.size(); i < list.size(); i += 1 + random() % 4) gone.push_back(i);
                std::vector<std::string> expected;
                for (std::size_t i = 0, g = 0; i < list.size(); ++i) {
                    if (g < gone.size() && gone[g] == i) {
                        ++g;
                        continue;
                    }
                    expected.push_back(list[i].text("name"));
                }
                list.remove(gone);
                ASSERT_EQ(names(list), expected);
            }
            if (op % readEvery != 0) continue;
            mirror.follow(list);
            ASSERT_EQ(mirror.rows, names(list)) << "after operation " << op;
        }
        EXPECT_EQ(mirror.wholeTakes, 0);
    }
}

TEST(RowList, AMirrorTooFarBehindTakesTheWholeListAndAnotherListIsToldApart) {
    RowList list;
    Mirror mirror;
    for (int i = 0; i < 5000; ++i) list.insert({{static_cast<std::size_t>(i), row(std::to_string(i))}});
    mirror.follow(list);
    EXPECT_EQ(mirror.wholeTakes, 1);
    EXPECT_EQ(mirror.rows, names(list));
    // Caught up, it follows change by change again.
    list.remove({0, 1, 2});
    mirror.follow(list);
    EXPECT_EQ(mirror.wholeTakes, 1);
    EXPECT_EQ(mirror.rows.front(), "3");
    EXPECT_NE(RowList().id(), list.id());
}

}  // namespace
}  // namespace tolmo::test
