/*
 * Checks the upkeep of the data folder: sweeping leftover temporaries, the lock that decides who
 * may sweep, and moving a file to a new folder. Each test builds a real tree in a temporary
 * folder, makes one call and then compares both the returned report and the disk. What must stay
 * is checked as closely as what must go, since a wrong deletion or overwrite would lose user data.
 */
#include "adapters/folder_upkeep.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "adapters/posix_files.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;

const std::string kTemp = PosixFiles::kTempPrefix;

TEST(SweepStaleTemporaries, DeletesOnlyRegularTemporariesOfTheRootAndItsFourFolders) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    // One temporary for each place that is swept: the root, process, pictograms, logs and
    // evidences. This gives the count of 5 below.
    const std::vector<fs::path> stale{
        data / (kTemp + "ambient.kro-0123456789ab"), data / "process" / (kTemp + "7.kro-0123456789ab"),
        data / "pictograms" / (kTemp + "pictograms.kro-0123456789ab"),
        data / "logs" / (kTemp + "0badc0de.kro-0123456789ab"), data / "evidences" / (kTemp + "photo.jpg-0123456789ab")};
    for (const auto& p : stale) test::writeFile(p, "half");
    // Each entry breaks a different condition: no prefix, prefix not at the start, one level too
    // deep, or a folder outside the four.
    const std::vector<fs::path> kept{data / "ambient.kro", data / "process" / "7.kro",
                                     data / "logs" / ("x" + kTemp + "1.kro"),  // prefix not at the start
                                     data / "process" / "deeper" / (kTemp + "1.kro-0123456789ab"),
                                     data / "other" / (kTemp + "1.kro-0123456789ab")};
    for (const auto& p : kept) test::writeFile(p, "whole");
    // Not regular files: a folder, a FIFO and a link (whose target lies outside) of the same name form.
    const std::string folder = kTemp + "folder-0123456789ab";
    // These names carry the prefix too, so only the file type can protect them.
    const std::string fifo = kTemp + "fifo-aZ09xQ";
    const std::string link = kTemp + "link-aZ09xQ";
    fs::create_directories(data / "logs" / folder);
    test::writeFile(data / "logs" / folder / "inside", "x");
    // A sweep that opened the FIFO to inspect it could block, so its type has to be found without
    // opening it.
    ASSERT_EQ(::mkfifo((data / "process" / fifo).c_str(), 0600), 0);
    test::writeFile(dir.path() / "outside", "keep me");
    fs::create_symlink(dir.path() / "outside", data / "evidences" / link);

    const SweepReport report = sweepStaleTemporaries(data.string());

    EXPECT_EQ(report.removed, 5);
    EXPECT_TRUE(report.failures.empty());
    // symlink_status does not follow links, so this asks whether the directory entry itself is
    // gone.
    for (const auto& p : stale) EXPECT_FALSE(fs::exists(fs::symlink_status(p))) << p;
    for (const auto& p : kept) EXPECT_EQ(test::readFile(p), "whole") << p;
    EXPECT_TRUE(fs::exists(data / "logs" / folder / "inside"));
    EXPECT_TRUE(fs::is_fifo(data / "process" / fifo));
    EXPECT_TRUE(fs::is_symlink(data / "evidences" / link));
    // The link survives and so does its target, which lies outside the data folder.
    EXPECT_EQ(test::readFile(dir.path() / "outside"), "keep me");
}

TEST(SweepStaleTemporaries, MissingFoldersAndUndeletableFilesAreReportedNotFatal) {
    test::TempDir dir;
    // A data folder that does not exist counts as nothing to remove.
    EXPECT_EQ(sweepStaleTemporaries((dir.path() / "absent").string()).removed, 0);

    const fs::path logs = dir.path() / "data" / "logs";
    test::writeFile(logs / (kTemp + "1.kro-0123456789ab"), "half");
    test::writeFile(dir.path() / "data" / (kTemp + "2.kro-0123456789ab"), "half");
    // Permission bits do not stop root from deleting, so the failure this test needs would not
    // occur.
    if (::geteuid() == 0) GTEST_SKIP() << "root deletes from a read-only folder";
    // Read and execute still allow the folder to be listed, but deleting an entry needs write
    // permission on the folder that holds it.
    fs::permissions(logs, fs::perms::owner_read | fs::perms::owner_exec);
    const SweepReport report = sweepStaleTemporaries((dir.path() / "data").string());
    // Restored before the checks, so that the temporary folder can be cleared even if one of them
    // ends the test.
    fs::permissions(logs, fs::perms::owner_all);
    // The root's temporary goes although the one in logs cannot: one failure must not stop the
    // rest of the sweep.
    EXPECT_EQ(report.removed, 1);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_NE(report.failures[0].find("1.kro-0123456789ab"), std::string::npos) << report.failures[0];
}

TEST(DataFolderLock, OnlyTheFirstUserOfAFolderMaySweepIt) {
    test::TempDir dir;
    {
        DataFolderLock first(dir.str());
        EXPECT_TRUE(first.sole());
        // Taken while the first lock is still exclusive, it must be refused and not wait, or this
        // single thread would hang here.
        DataFolderLock duringTheSweep(dir.str());
        EXPECT_FALSE(duringTheSweep.sole());
        // Giving up the exclusive hold does not make the folder free: the first lock stays a user,
        // so a later one is not sole either.
        first.share();
        DataFolderLock later(dir.str());
        EXPECT_FALSE(later.sole());
    }
    // All three locks ended with the block, so the folder has no user left.
    DataFolderLock afterwards(dir.str());
    EXPECT_TRUE(afterwards.sole());
}

// Which of the two files exist before the call, and whether a move is expected.
struct CarryCase {
    const char* name;
    bool oldExists;
    bool newExists;
    bool moved;
};

void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.name;
}

class CarryOverTable : public ::testing::TestWithParam<CarryCase> {};

TEST_P(CarryOverTable, MovesOnceAndNeverReplaces) {
    const CarryCase& c = GetParam();
    test::TempDir dir;
    const fs::path from = dir.path() / "data" / "preferences.json";
    const fs::path to = dir.path() / "config" / "preferences.json";
    // Made for every row, so the result depends only on which files exist and not on a missing
    // target folder.
    fs::create_directories(to.parent_path());
    if (c.oldExists) test::writeFile(from, "old");
    if (c.newExists) test::writeFile(to, "new");

    auto moved = carryOverFile(from.string(), to.string());
    ASSERT_TRUE(moved.ok()) << moved.error();
    // Not moving is a success with the value false, apart from a real failure, which ok() reports.
    EXPECT_EQ(*moved, c.moved);
    if (c.moved) {
        EXPECT_EQ(test::readFile(to), "old");
        EXPECT_FALSE(fs::exists(from));
    }
    if (c.newExists) {
        EXPECT_EQ(test::readFile(to), "new");
    }
    // When the new file wins, the old one is neither deleted nor changed.
    if (c.oldExists && !c.moved) {
        EXPECT_EQ(test::readFile(from), "old");
    }
}

// The four rows are all combinations of old and new file; only an old file without a new one
// moves.
INSTANTIATE_TEST_SUITE_P(CarryOver, CarryOverTable,
                         ::testing::Values(CarryCase{"OldOnly", true, false, true},
                                           CarryCase{"BothKeepTheNew", true, true, false},
                                           CarryCase{"NewOnly", false, true, false},
                                           CarryCase{"Neither", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarryOver, CrossesFileSystemsAndLeavesNoTemporary) {
    const fs::path shm = "/dev/shm";
    struct stat a {
    }, b{};
    test::TempDir dir;
    // Different st_dev values mean different file systems. There a plain rename fails with EXDEV,
    // so the content has to be copied; on one file system the test would prove nothing.
    if (::stat(shm.c_str(), &a) != 0 || ::stat(dir.str().c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    // The temporary folder's own name makes this one distinct, as /dev/shm is shared with other
    // programs.
    const fs::path from = shm / ("tolmo-carry-" + dir.path().filename().string());
    test::writeFile(from, std::string(200000, 'x'));
    const fs::path to = dir.path() / "diagnostic.log";

    auto moved = carryOverFile(from.string(), to.string());
    // Noted and cleaned up before the checks, because a failing ASSERT would otherwise leave the
    // file in /dev/shm.
    const bool fromLeft = fs::exists(from);
    fs::remove(from);
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_TRUE(*moved);
    EXPECT_FALSE(fromLeft);
    EXPECT_EQ(test::readFile(to), std::string(200000, 'x'));
    // The only entry may be the target itself; a temporary used for copying would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 1);
}

TEST(CarryOver, LeavesWhatIsNotARegularFile) {
    test::TempDir dir;
    // A folder stands where the old file is expected. It must stay where it is, and the call
    // reports false, not an error.
    fs::create_directories(dir.path() / "data" / "preferences.json");
    auto moved =
        carryOverFile((dir.path() / "data" / "preferences.json").string(), (dir.path() / "preferences.json").string());
    ASSERT_TRUE(moved.ok());
    EXPECT_FALSE(*moved);
    EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "preferences.json"));
    EXPECT_FALSE(fs::exists(dir.path() / "preferences.json"));
}

}  // namespace
}  // namespace tolmo
