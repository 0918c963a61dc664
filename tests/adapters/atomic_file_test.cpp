// The atomic file writer: a failure at any step leaves the old file as it was and no temporary;
// a temporary has the one name form that the start-up sweep removes, and the sweep removes no
// other name.
#include "adapters/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "adapters/folder_upkeep.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;
using Step = AtomicFile::Step;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool isDirectory(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// System calls with one step made to fail as a full or failing disk would.
AtomicFile::Calls failing(Step step) {
    AtomicFile::Calls c = AtomicFile::systemCalls();
    const AtomicFile::Calls real = c;
    const auto refuse = [](int error) {
        errno = error;
        return -1;
    };
    switch (step) {
        case Step::Write:
            c.write = [=](int, const void*, std::size_t) { return static_cast<ssize_t>(refuse(ENOSPC)); };
            break;
        case Step::Flush:
            c.fsync = [=](int fd) { return isDirectory(fd) ? real.fsync(fd) : refuse(EIO); };
            break;
        case Step::Close:  // closed all the same, as close(2) does
            c.close = [=](int fd) { return real.close(fd) == 0 ? refuse(EIO) : -1; };
            break;
        case Step::Put:
            c.rename = [=](const char*, const char*) { return refuse(EACCES); };
            c.linkat = [=](int, const char*, int, const char*, int) { return refuse(EACCES); };
            break;
        case Step::FlushFolder:
            c.fsync = [=](int fd) { return isDirectory(fd) ? refuse(EIO) : real.fsync(fd); };
            break;
        case Step::None:
        case Step::Create:
            break;
    }
    return c;
}

struct StepCase {
    Step step;
    const char* message;  // how the failure begins
    bool inPlace;         // the new file is at the target all the same
};

const StepCase kSteps[] = {
    {Step::Write, "cannot write ", false},
    {Step::Flush, "cannot flush ", false},
    {Step::Close, "cannot close ", false},
    {Step::Put, "cannot replace ", false},
    {Step::FlushFolder, "cannot flush the directory of ", true},
};

TEST(AtomicFile, AFailedStepLeavesTheOldFileAndNoTemporary) {
    for (const StepCase& c : kSteps) {
        for (const AtomicFile::Name name : {AtomicFile::Name::Now, AtomicFile::Name::AtEnd}) {
            const bool replaces = name == AtomicFile::Name::Now;
            SCOPED_TRACE(std::string(c.message) + (replaces ? "(replacing)" : "(new name)"));
            test::TempDir dir;
            const fs::path target = dir.path() / "a.kro";
            if (replaces) test::writeFile(target, "old");
            const AtomicFile::Calls calls = failing(c.step);
            Status done = Ok{};
            {
                AtomicFile file(target.string(), name, calls);
                ASSERT_TRUE(file.usable());
                bool taken = false;
                const bool written = file.write("new");
                done = !written ? file.failure() : replaces ? file.commit() : file.commitNew(target.string(), taken);
                EXPECT_FALSE(taken);
                EXPECT_EQ(file.failedStep(), c.step);
                EXPECT_FALSE(file.usable());
                // Gone at once, not only when the writer is dropped.
                EXPECT_EQ(namesIn(dir.path()).size(), replaces || c.inPlace ? 1u : 0u);
            }
            ASSERT_FALSE(done.ok());
            EXPECT_EQ(done.error().rfind(c.message + target.string() + ": ", 0), 0u) << done.error();
            if (c.inPlace) {
                EXPECT_EQ(test::readFile(target), "new");
            } else if (replaces) {
                EXPECT_EQ(test::readFile(target), "old");
            }
            EXPECT_EQ(namesIn(dir.path()),
                      c.inPlace || replaces ? std::vector<std::string>{"a.kro"} : std::vector<std::string>{});
        }
    }
}

TEST(AtomicFile, NoFolderNoTemporaryAndADroppedWriterLeavesNothing) {
    test::TempDir dir;
    AtomicFile nowhere((dir.path() / "gone" / "a.kro").string());
    EXPECT_FALSE(nowhere.usable());
    EXPECT_EQ(nowhere.failedStep(), Step::Create);
    EXPECT_FALSE(nowhere.write("x"));
    EXPECT_EQ(nowhere.commit().error().rfind("cannot create a temporary file for ", 0), 0u);

    test::writeFile(dir.path() / "a.kro", "old");
    for (const AtomicFile::Name name : {AtomicFile::Name::Now, AtomicFile::Name::AtEnd}) {
        {
            AtomicFile dropped((dir.path() / "a.kro").string(), name);
            ASSERT_TRUE(dropped.write("half"));
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a.kro"});
        EXPECT_EQ(test::readFile(dir.path() / "a.kro"), "old");
    }
}

// Named at once: hidden, private, of the sweep's form, named after the target (cut to 64 bytes).
// Named at the end: nothing in the folder until then where the file system writes nameless files.
TEST(AtomicFile, TemporariesAreOfTheSweptFormOrNameless) {
    test::TempDir dir;
    const std::string longName = std::string(100, 'n') + ".kro";
    for (const std::string& name : {std::string("a.kro"), longName}) {
        AtomicFile file((dir.path() / name).string());
        ASSERT_TRUE(file.usable());
        const std::vector<std::string> names = namesIn(dir.path());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(isStaleTemporaryName(names[0])) << names[0];
        EXPECT_EQ(names[0].rfind(std::string(AtomicFile::kPrefix) + name.substr(0, 64) + "-", 0), 0u) << names[0];
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / names[0]).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }

    const int probe = ::open(dir.str().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0) GTEST_SKIP() << "no nameless files on this file system";
    ::close(probe);
    AtomicFile nameless((dir.path() / "b.tar.gz").string(), AtomicFile::Name::AtEnd);
    ASSERT_TRUE(nameless.write("archive"));
    EXPECT_TRUE(namesIn(dir.path()).empty());
    bool taken = false;
    ASSERT_TRUE(nameless.commitNew((dir.path() / "b.tar.gz").string(), taken).ok());
    EXPECT_EQ(test::readFile(dir.path() / "b.tar.gz"), "archive");
}

// A name that is taken stays as it is; the same bytes go under another name.
TEST(AtomicFile, ANewNameNeverReplaces) {
    for (const AtomicFile::Name name : {AtomicFile::Name::Now, AtomicFile::Name::AtEnd}) {
        test::TempDir dir;
        test::writeFile(dir.path() / "a.tar.gz", "earlier");
        AtomicFile file((dir.path() / "a.tar.gz").string(), name);
        ASSERT_TRUE(file.write("later"));
        bool taken = false;
        EXPECT_FALSE(file.commitNew((dir.path() / "a.tar.gz").string(), taken).ok());
        EXPECT_TRUE(taken);
        EXPECT_TRUE(file.usable());
        EXPECT_EQ(file.failedStep(), Step::None);
        ASSERT_TRUE(file.commitNew((dir.path() / "a-2.tar.gz").string(), taken).ok());
        EXPECT_FALSE(taken);
        EXPECT_EQ(test::readFile(dir.path() / "a.tar.gz"), "earlier");
        EXPECT_EQ(test::readFile(dir.path() / "a-2.tar.gz"), "later");
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a-2.tar.gz", "a.tar.gz"}));
    }
}

// What the sweep takes for a leftover: the writer's form, and once more the forms that earlier
// builds left (a hand-made 12-digit suffix; the preferences' own) so that an upgraded device keeps
// none of them.
TEST(AtomicFile, TheSweepRemovesExactlyTheTemporaryForms) {
    const std::string p = AtomicFile::kPrefix;
    const std::vector<std::string> stale{p + "7.kro-aZ09xQ", p + "ambient.kro-0123456789ab",
                                         "preferences.json.tmp-Ab3dE9"};
    const std::vector<std::string> kept{"7.kro",
                                        p + "7.kro",
                                        p + "-aZ09xQ",  // no name before the suffix
                                        p + "7.kro-aZ09x",
                                        p + "7.kro-aZ09x!",
                                        p + "7.kro-0123456789aB",
                                        p + "7.kro-aZ09xQ.kro",
                                        "x" + p + "7.kro-aZ09xQ",
                                        "preferences.json.tmp-Ab3dE",
                                        "settings.json.tmp-Ab3dE9",
                                        ".preferences.json.carry-Ab3dE9"};
    test::TempDir dir;
    const fs::path logs = dir.path() / "logs";
    for (const auto& n : stale) test::writeFile(logs / n, "half");
    for (const auto& n : kept) test::writeFile(logs / n, "whole");
    // Also a writer's own temporary (here left by a writer that is still open).
    AtomicFile unfinished((logs / "8.kro").string());
    ASSERT_TRUE(unfinished.write("half"));
    const SweepReport report = sweepStaleTemporaries(dir.str());
    EXPECT_EQ(report.removed, static_cast<int>(stale.size()) + 1);
    std::vector<std::string> left = kept;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(namesIn(logs), left);
}

}  // namespace
}  // namespace tolmo
