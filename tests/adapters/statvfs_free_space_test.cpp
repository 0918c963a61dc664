/*
 * Checks the free-space figure in two steps. Hand-filled statvfs records test the arithmetic
 * without a disk, then a temporary data folder tests how paths map to a real file system. That
 * second part compares with std::filesystem's own figure.
 */
#include "adapters/statvfs_free_space.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;

TEST(StatvfsFreeSpace, CountsTheBlocksAnOrdinaryWriterMayUse) {
    struct Case {
        const char* name;
        unsigned long frsize, bsize;
        std::uint64_t bavail, bfree;
        std::uint64_t expected;
    };
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // The fragment size is the unit when set: 10 * 4096 = 40960. When it is 0 the block size
    // stands in: 3 * 1024 = 3072. The last row's product passes 64 bits and must stop at the
    // maximum instead of wrapping.
    const Case cases[] = {
        // The blocks kept for root (f_bfree - f_bavail) are not free for the app.
        {"fragments", 4096, 8192, 10, 25, 40960},
        {"no fragment size", 0, 1024, 3, 3, 3072},
        {"full", 4096, 4096, 0, 5, 0},
        {"capped", 1u << 20, 1u << 20, max / 2, max / 2, max},
    };
    for (const Case& k : cases) {
        struct statvfs s {};
        s.f_frsize = k.frsize;
        s.f_bsize = k.bsize;
        s.f_bavail = static_cast<fsblkcnt_t>(k.bavail);
        s.f_bfree = static_cast<fsblkcnt_t>(k.bfree);
        EXPECT_EQ(StatvfsFreeSpace::usableBytes(s), k.expected) << k.name;
    }
}

TEST(StatvfsFreeSpace, MeasuresTheDataFolderAndFoldersNotMadeYetAtTheirParent) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "data" / "logs");
    std::ofstream(dir.path() / "data" / "file") << "x";
    StatvfsFreeSpace space(dir.str() + "/data/");
    // Other writers share the disk: compare within a margin.
    const auto expected = static_cast<double>(fs::space(dir.path()).available);
    for (const char* path : {"/", "/logs", "/evidences", "/evidences/deeper/still", "/file/under-a-file"}) {
        const std::optional<std::uint64_t> free = space.available(path);
        ASSERT_TRUE(free.has_value()) << path;
        EXPECT_NEAR(static_cast<double>(*free), expected, 256.0 * (1 << 20)) << path;
    }
    // Parent steps, a missing leading slash, backslashes and the empty path give no value.
    for (const char* path : {"/../data", "relative", "/a\\b", ""}) EXPECT_FALSE(space.available(path)) << path;
    // The search for an existing parent must not climb above the data folder itself.
    EXPECT_FALSE(StatvfsFreeSpace(dir.str() + "/missing").available("/evidences"));
}

}  // namespace
}  // namespace tolmo
