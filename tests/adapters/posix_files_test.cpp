/*
 * Runs PosixFiles on real temporary directories and compares its answers with what the file system
 * itself shows. The fixture's tests use an object without a scheduler, whose calls act at once,
 * and also run the record helpers on top of it. The off-frame tests pass a scheduler: reads,
 * writes, deletes and copies are then queued to threads, and their results arrive only while
 * frames.runUntil pumps frames. Two of those tests close the object's scope before the final look
 * at the disk, because its destructor has to finish the queued changes.
 */
#include "adapters/posix_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/records/record_files.h"
#include "fakes/faulty_files.h"
#include "steady_frames.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;
using test::FaultyFiles;

// The object under test is rooted in data, one level below the temporary folder, so tests can
// place files just outside its root and see whether they are reached.
class PosixFilesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Takes its root from dir, which must therefore stay declared first; it is also destroyed
    // before dir removes the folder.
    PosixFiles files{dir.str() + "/data"};

    // Reads the disk directly, so unlike listFiles it shows subfolders and leftover temporaries as
    // well. An empty sub lists the root itself.
    std::vector<std::string> entries(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() / "data" / sub)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(PosixFilesTest, WritesReadsListsAndRemoves) {
    // Constructing the object does not create its root; the first createDirectory below makes the
    // root and the folder in one go.
    EXPECT_FALSE(files.exists("/"));
    ASSERT_TRUE(files.createDirectory("/process/").ok());
    EXPECT_TRUE(files.isDirectory("/"));
    EXPECT_TRUE(files.isDirectory("/process"));
    ASSERT_TRUE(files.createDirectory("/process").ok());  // already there

    // The length is given because of the NUL in second place: any step that treated the bytes as
    // text would keep only the first of the four.
    const Bytes bytes("a\0b\xFF", 4);
    ASSERT_TRUE(files.writeAll("/process/7-1.jpg", bytes).ok());
    EXPECT_EQ(test::readFile(dir.path() / "data/process/7-1.jpg"), bytes);
    EXPECT_EQ(*files.readAll("/process/7-1.jpg"), bytes);
    EXPECT_EQ(*files.size("/process/7-1.jpg"), 4u);
    EXPECT_TRUE(files.exists("/process/7-1.jpg"));
    EXPECT_FALSE(files.isDirectory("/process/7-1.jpg"));

    // Replacing a file with nothing is a valid write, and reading it back is a success with zero
    // bytes, not an error.
    ASSERT_TRUE(files.writeAll("/process/7-1.jpg", "").ok());
    EXPECT_EQ(*files.readAll("/process/7-1.jpg"), "");

    ASSERT_TRUE(files.createDirectory("/process/sub").ok());
    ASSERT_TRUE(files.writeAll("/process/b.kro", "x").ok());
    // The subfolder made above is left out, and the names come sorted.
    EXPECT_EQ(files.listFiles("/process"), (std::vector<std::string>{"7-1.jpg", "b.kro"}));
    EXPECT_EQ(files.listFiles("/process/"), files.listFiles("/process"));
    // A missing folder gives an empty list, so a caller cannot tell it from an empty folder by
    // this call.
    EXPECT_TRUE(files.listFiles("/nowhere").empty());

    ASSERT_TRUE(files.remove("/process/b.kro").ok());
    EXPECT_FALSE(files.exists("/process/b.kro"));
    EXPECT_FALSE(files.remove("/process/b.kro").ok());
    EXPECT_FALSE(files.remove("/process/sub").ok());  // files only
    EXPECT_FALSE(files.readAll("/process/b.kro").ok());
    EXPECT_FALSE(files.readAll("/process").ok());
}

TEST_F(PosixFilesTest, RefusesPathsThatLeaveTheDirectory) {
    test::writeFile(dir.path() / "outside.txt", "secret");
    // The folder has to exist for the second path below: without it the system would fail on the
    // missing part, and the test would pass with no check of the dots.
    ASSERT_TRUE(files.createDirectory("/process").ok());
    // Beside the climbing paths, the refused forms are a missing leading slash, a backslash, a
    // single dot, an empty part and an empty path. All calls have to refuse them alike, the ones
    // that only ask included.
    for (const char* bad : {"/../outside.txt", "/process/../../outside.txt", "process/x", "/a\\b", "/./x", "//x", ""}) {
        EXPECT_FALSE(files.readAll(bad).ok()) << bad;
        EXPECT_FALSE(files.writeAll(bad, "x").ok()) << bad;
        EXPECT_FALSE(files.remove(bad).ok()) << bad;
        EXPECT_FALSE(files.createDirectory(bad).ok()) << bad;
        EXPECT_FALSE(files.exists(bad)) << bad;
        EXPECT_FALSE(files.size(bad).ok()) << bad;
        EXPECT_TRUE(files.listFiles(bad).empty()) << bad;
    }
    // The loop tried to overwrite and delete this very file, so its unchanged text shows that none
    // of those calls reached it.
    EXPECT_EQ(test::readFile(dir.path() / "outside.txt"), "secret");
    // A trailing slash is accepted when a folder is created or listed, but does not name a file to
    // write.
    EXPECT_FALSE(files.writeAll("/process/", "x").ok());
}

TEST_F(PosixFilesTest, WriteNeedsTheDirectory) {
    // writeAll does not create the parent folder, and the failed attempt must not leave it behind
    // either.
    EXPECT_FALSE(files.writeAll("/logs/a.kro", "x").ok());
    EXPECT_FALSE(fs::exists(dir.path() / "data/logs"));
}

// The old file stays whole until the new one has been renamed over it, and no temporary is left.
TEST_F(PosixFilesTest, ReplacementIsAtomicAndLeavesNoTemporary) {
    ASSERT_TRUE(files.createDirectory("/logs").ok());
    const std::string path = logRecordPath("0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef");
    // The longer record goes first: were the shorter one written over it in place, the tail of the
    // 10000 characters would remain and the size check below would notice.
    const LogSave longer{Text{"run"}, 1, 2, Text{std::string(10000, 'h')}, Text{"Normal"}};
    const LogSave shorter{Text{"run"}, 1, 2, Text{"{}"}, Text{"Normal"}};
    ASSERT_TRUE(writeRecordFile(files, path, longer).ok());
    ASSERT_TRUE(writeRecordFile(files, path, shorter).ok());
    EXPECT_EQ(*readRecordFile<LogSave>(files, path), shorter);
    EXPECT_EQ(*files.size(path), encodeRecord(shorter).size());
    EXPECT_EQ(entries("logs"), (std::vector<std::string>{"0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef.kro"}));
}

TEST_F(PosixFilesTest, FailedWriteRemovesItsTemporaryAndKeepsTheOldFile) {
    ASSERT_TRUE(files.createDirectory("/logs").ok());
    ASSERT_TRUE(files.writeAll("/logs/a.kro", "old").ok());
    // A directory in the way of the rename: the write fails after the temporary was written.
    ASSERT_TRUE(files.createDirectory("/logs/b.kro").ok());
    ASSERT_TRUE(files.writeAll("/logs/b.kro/inner", "i").ok());
    // A file cannot be renamed onto a directory, so the failure comes at the last step, when the
    // new bytes are already in the temporary.
    EXPECT_FALSE(files.writeAll("/logs/b.kro", "new").ok());
    // Looks at the disk itself, since listFiles hides temporaries and would not show one left
    // behind.
    EXPECT_EQ(entries("logs"), (std::vector<std::string>{"a.kro", "b.kro"}));
    EXPECT_EQ(*files.readAll("/logs/a.kro"), "old");
}

TEST_F(PosixFilesTest, ListingSkipsDirectoriesAndUnfinishedWrites) {
    // Creates /logs on the way, so one call can make several levels.
    ASSERT_TRUE(files.createDirectory("/logs/dir.kro").ok());
    test::writeFile(dir.path() / "data/logs/a.kro", "a");
    // Planted by hand under the temporary prefix, as a write cut off before its rename would leave
    // it.
    test::writeFile(dir.path() / "data/logs" / (std::string(PosixFiles::kTempPrefix) + "a.kro-123"), "half");
    // The link leads to a regular file in the same folder and is still not listed: the entry
    // itself counts, not its target.
    fs::create_symlink(dir.path() / "data/logs/a.kro", dir.path() / "data/logs/link.kro");
    EXPECT_EQ(files.listFiles("/logs"), (std::vector<std::string>{"a.kro"}));
    EXPECT_EQ(listRecordKeys(files, "/logs"), (std::vector<std::string>{"a"}));
}

TEST_F(PosixFilesTest, CreatesFilesPrivately) {
    ASSERT_TRUE(files.createDirectory("/evidences").ok());
    ASSERT_TRUE(files.writeAll("/evidences/x.jpg", "jpg").ok());
    struct stat st {};
    ASSERT_EQ(::stat((dir.str() + "/data/evidences/x.jpg").c_str(), &st), 0);
    // The mask keeps the permission bits of group and others and drops the file type. Mode 0600
    // gives 0, while 0644 would give 044 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST_F(PosixFilesTest, WipeAndDeletionOnARealDirectory) {
    // No folder is created beforehand: writeRecordFile makes the one it needs, unlike a plain
    // writeAll.
    ASSERT_TRUE(writeRecordFile(files, ambientPath(), Ambient{Text{"qa"}, Text{"c"}}).ok());
    ASSERT_TRUE(writeRecordFile(files, instructionPath(), Instruction{Text{"NO"}}).ok());
    ASSERT_TRUE(writeRecordFile(files, processRecordPath(1), ProcessSave{}).ok());
    ASSERT_TRUE(writeRecordFile(files, processRecordPath(11), ProcessSave{}).ok());
    for (const char* m : {"/process/1-7.jpg", "/process/11-7.jpg", "/process/21-3.mp3"})
        ASSERT_TRUE(files.writeAll(m, "m").ok());
    // The ids 1, 11 and 21 are chosen to catch loose matching. A prefix of "1" would also take
    // 11-7.jpg, and a search for "1-" anywhere in the name would take 21-3.mp3 as well; only names
    // starting with "1-" and the record 1.kro belong to process 1.
    ASSERT_TRUE(deleteSavedProcess(files, 1).ok());
    EXPECT_EQ(entries("process"), (std::vector<std::string>{"11-7.jpg", "11.kro", "21-3.mp3"}));
    ASSERT_TRUE(wipeRootFiles(files).ok());
    // The wipe removes the two record files lying directly in the root, and leaves the process
    // folder with its contents.
    EXPECT_EQ(entries(""), (std::vector<std::string>{"process"}));
}

// A failing n-th write on the real directory keeps what was there.
TEST_F(PosixFilesTest, InjectedWriteFailureKeepsTheOldRecord) {
    FaultyFiles faulty(files);
    ASSERT_TRUE(writeRecordFile(faulty, instructionPath(), Instruction{Text{"YES"}}).ok());
    // The count runs from the first write through the wrapper, not from this call: the YES record
    // was write 1, so the NO record is write 2 and fails.
    faulty.failCall(FaultyFiles::Op::Write, 2);
    EXPECT_FALSE(writeRecordFile(faulty, instructionPath(), Instruction{Text{"NO"}}).ok());
    // Read through the plain object, so the answer comes from the disk and not from the wrapper.
    EXPECT_EQ(readRecordFile<Instruction>(files, instructionPath())->option, Text{"YES"});
    EXPECT_EQ(faulty.calls(FaultyFiles::Op::Write), 2);
}

// A FIFO, a directory or a device where a file should be is refused at once: opening a FIFO for
// reading would otherwise wait for a writer forever.
TEST_F(PosixFilesTest, ReadsRegularFilesOnlyWithoutBlocking) {
    ASSERT_TRUE(files.createDirectory("/process").ok());
    ASSERT_EQ(::mkfifo((dir.str() + "/data/ambient.kro").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir.str() + "/data/process/7.kro").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "data" / "process" / "8.kro");
    // Following this link would give a read that never ends, as /dev/zero has no end of file.
    fs::create_symlink("/dev/zero", dir.path() / "data" / "process" / "9.kro");
    for (const char* path : {"/ambient.kro", "/process/7.kro", "/process/8.kro", "/process/9.kro"}) {
        const auto read = files.readAll(path);
        ASSERT_FALSE(read.ok()) << path;
        // The reason is checked too, since a mere failure could also mean that the path was wrong
        // or the file missing. A read that blocked would hang the test here, not fail it.
        EXPECT_NE(read.error().find("not a regular file"), std::string::npos) << read.error();
    }
    EXPECT_FALSE(readRecordFile<Ambient>(files, ambientPath()).ok());
    EXPECT_FALSE(readRecordFile<ProcessSave>(files, processRecordPath(7)).ok());
}

// A link in the data folder is never followed: its target (here a file outside the folder) is not
// read, a link in place of a folder does not lead to the files behind it, and the entries that are
// no regular files are listed apart.
TEST(PosixFilesLinks, LinksAreNeverFollowed) {
    test::TempDir dir;
    const fs::path evidences = dir.path() / "data/evidences";
    // Makes the whole chain of folders, with D.jpg as a directory that carries a file's name.
    fs::create_directories(evidences / "D.jpg");
    fs::create_directories(dir.path() / "elsewhere");
    test::writeFile(dir.path() / "outside.jpg", "outside bytes");
    test::writeFile(dir.path() / "elsewhere/x.jpg", "elsewhere bytes");
    test::writeFile(evidences / "R.jpg", "regular");
    fs::create_symlink(dir.path() / "outside.jpg", evidences / "L.jpg");
    fs::create_symlink(dir.path() / "elsewhere", dir.path() / "data/linked");
    ASSERT_EQ(::mkfifo((evidences / "F.jpg").c_str(), 0600), 0);

    test::SteadyFrames frames;
    PosixFiles plain(dir.str() + "/data");
    PosixFiles offFrame(dir.str() + "/data", frames.scheduler);
    // Both objects share one folder, which the calls below only read, so the second meets the same
    // entries as the first.
    for (PosixFiles* files : {&plain, &offFrame}) {
        SCOPED_TRACE(files == &plain ? "on the frame thread" : "off it");
        EXPECT_TRUE(files->isRegularFile("/evidences/R.jpg"));
        // In order: a link, a FIFO, a directory, a missing name, a file behind a linked folder, a
        // folder, and a regular file with a trailing slash.
        for (const char* path : {"/evidences/L.jpg", "/evidences/F.jpg", "/evidences/D.jpg", "/evidences/none.jpg",
                                 "/linked/x.jpg", "/evidences", "/evidences/R.jpg/"})
            EXPECT_FALSE(files->isRegularFile(path)) << path;
        EXPECT_EQ(files->listFiles("/evidences"), std::vector<std::string>{"R.jpg"});
        EXPECT_EQ(files->listOtherEntries("/evidences"), (std::vector<std::string>{"D.jpg", "F.jpg", "L.jpg"}));
        // The linked folder is listed as an entry of its own and not entered.
        EXPECT_EQ(files->listOtherEntries("/"), (std::vector<std::string>{"evidences", "linked"}));

        const Result<Bytes> now = files->readAll("/evidences/L.jpg");
        ASSERT_FALSE(now.ok());
        EXPECT_NE(now.error().find("not a regular file"), std::string::npos) << now.error();
        // The limit of 1 MiB is far above the 13 bytes of the target, so size cannot be the reason
        // for the refusal.
        AsyncResult<Result<Bytes>> soon = files->readAllSoon("/evidences/L.jpg", 1 << 20);
        ASSERT_TRUE(frames.runUntil([&] { return soon.ready(); }));
        EXPECT_FALSE(soon.get().ok());
    }
    EXPECT_EQ(test::readFile(dir.path() / "outside.jpg"), "outside bytes");
}

TEST_F(PosixFilesTest, RecordFileAboveTheCapIsRefusedUnread) {
    ASSERT_TRUE(files.createDirectory("/process").ok());
    const fs::path big = dir.path() / "data" / "process" / "7.kro";
    { std::ofstream(big.string()).put('\0'); }
    // One byte over the cap is enough, so a limit compared wrongly by one would show.
    fs::resize_file(big, kMaxRecordFileBytes + 1);  // sparse: nothing is written
    const auto read = readRecordFile<ProcessSave>(files, processRecordPath(7));
    ASSERT_FALSE(read.ok());
    // Asks for the size message, so that a failure to decode the zero bytes cannot pass for the
    // refusal.
    EXPECT_NE(read.error().find("larger than"), std::string::npos) << read.error();
}

// With a scheduler, reads and deletes run off the frame thread. A queued delete is gone for every
// later call at once, a write of the same path is not undone by it, a failed one shows the file
// again, and deletes still queued when the folder goes away are done.
TEST(PosixFilesOffFrame, ReadsAndDeletesOnTheirThreadsAndAQueuedDeleteIsGoneAtOnce) {
    test::SteadyFrames frames;
    test::TempDir dir;
    const fs::path logs = dir.path() / "data/logs";
    // A directory among the records, so that one read and one delete below are sure to fail.
    fs::create_directories(logs / "folder.kro");
    fs::create_directories(dir.path() / "data/process");
    { std::ofstream((dir.path() / "data/process/big.kro").string()).put('\0'); }
    // At 1048577 bytes this is one more than the limit passed to readAllSoon below.
    fs::resize_file(dir.path() / "data/process/big.kro", (1 << 20) + 1);
    std::vector<std::string> paths;
    // Names run from r1000 to r1299; starting at 1000 keeps them equally long.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "r" + std::to_string(1000 + i) + ".kro";
        test::writeFile(logs / name, "record " + name);
        paths.push_back("/logs/" + name);
    }
    {
        PosixFiles files(dir.str() + "/data", frames.scheduler);
        std::vector<AsyncResult<Result<Bytes>>> reads;
        for (const char* p :
             {"/logs/r1000.kro", "/logs/r1001.kro", "/logs/missing.kro", "/logs/folder.kro", "/process/big.kro"})
            reads.push_back(files.readAllSoon(p, 1 << 20));
        EXPECT_FALSE(reads[0].ready()) << "nothing is handed over outside a frame";
        // Only the last read is waited for, and the others are then used directly, which relies on
        // reads being handed over in the order asked.
        ASSERT_TRUE(frames.runUntil([&] { return reads[4].ready(); }));
        EXPECT_EQ(reads[0].get().value(), "record r1000.kro");
        EXPECT_EQ(reads[1].get().value(), "record r1001.kro");
        EXPECT_FALSE(reads[2].get().ok());
        EXPECT_FALSE(reads[3].get().ok());
        ASSERT_FALSE(reads[4].get().ok());
        EXPECT_NE(reads[4].get().error().find("too large"), std::string::npos) << reads[4].get().error();

        std::vector<AsyncResult<Status>> removals;
        for (const std::string& p : paths) removals.push_back(files.removeSoon(p));
        AsyncResult<Status> folder = files.removeSoon("/logs/folder.kro");
        // No frame has run since the deletes were queued, so files may still be on disk; the
        // listing has to leave them out regardless.
        EXPECT_EQ(files.listFiles("/logs"), std::vector<std::string>{});
        // The first and the last path, so that both ends of the long queue are tried.
        for (const std::string& p : {paths[0], paths[299]}) {
            EXPECT_FALSE(files.exists(p)) << p;
            EXPECT_FALSE(files.readAll(p).ok()) << p;
            EXPECT_FALSE(files.size(p).ok()) << p;
            AsyncResult<Result<Bytes>> late = files.readAllSoon(p, 1 << 20);
            ASSERT_TRUE(frames.runUntil([&] { return late.ready(); })) << p;
            EXPECT_FALSE(late.get().ok()) << p;
        }
        // The delete of this path may still be waiting. It must not run after this write and take
        // the new file away.
        ASSERT_TRUE(files.writeAll(paths[299], "written again").ok());
        ASSERT_TRUE(frames.runUntil([&] { return folder.ready(); }));
        for (auto& r : removals) ASSERT_TRUE(frames.runUntil([&] { return r.ready(); }));
        // Stops before the last removal, whose path was written again in the meantime; what that
        // delete reports is left open.
        for (std::size_t i = 0; i + 1 < removals.size(); ++i) EXPECT_TRUE(removals[i].get().ok()) << paths[i];
        EXPECT_EQ(files.readAll(paths[299]).value(), "written again");
        EXPECT_EQ(files.listFiles("/logs"), std::vector<std::string>{"r1299.kro"});
        EXPECT_FALSE(folder.get().ok());
        EXPECT_TRUE(files.exists("/logs/folder.kro")) << "a failed delete shows it again";

        for (int i = 0; i < 200; ++i) test::writeFile(logs / ("s" + std::to_string(i) + ".kro"), "x");
        // The results are dropped on purpose: nobody waits, and the end of the scope has to carry
        // the deletes out.
        for (int i = 0; i < 200; ++i) files.removeSoon("/logs/s" + std::to_string(i) + ".kro");
        files.removeSoon(paths[299]);
    }
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(logs)) left.push_back(e.path().filename());
    // Only the directory that could not be deleted remains, so the 200 new files and the rewritten
    // r1299.kro are gone from the disk.
    EXPECT_EQ(left, std::vector<std::string>{"folder.kro"});
    // What the threads posted after the folder went away is still safe to run.
    frames.ticks(3);
}

// A deferred write is seen at once by every reader of its path, while it waits behind other
// changes or after it is done, and the changes of one path come in the order asked, whichever
// call asks them; one that fails shows the folder as it was; queued ones are done at the end.
TEST(PosixFilesOffFrame, DeferredWritesAreSeenAtOnceAndKeepTheOrderOfChanges) {
    test::SteadyFrames frames;
    test::TempDir dir;
    fs::create_directories(dir.path() / "data/process");
    const std::string path = "/process/7.summary";
    {
        PosixFiles files(dir.str() + "/data", frames.scheduler);
        std::vector<AsyncResult<Status>> writes;
        // Flushed writes ahead keep the thread busy, so that most checks below meet a queued write.
        for (int i = 0; i < 40; ++i)
            writes.push_back(files.writeSoon("/process/ahead" + std::to_string(i), Bytes(64 * 1024, 'a')));
        // No frame runs inside this loop, so each version has to be visible without any result
        // having been handed over. Content, size, existence and listing must agree on the newest
        // one.
        for (int i = 0; i < 60; ++i) {
            const Bytes bytes = "version " + std::to_string(i);
            writes.push_back(files.writeSoon(path, bytes));
            ASSERT_EQ(files.readAll(path).value(), bytes);
            EXPECT_EQ(files.size(path).value(), bytes.size());
            EXPECT_TRUE(files.exists(path) && files.isRegularFile(path));
            const std::vector<std::string> listed = files.listFiles("/process");
            // A binary search needs sorted names, so a queued file has to be merged into its
            // sorted place, not appended.
            EXPECT_TRUE(std::binary_search(listed.begin(), listed.end(), "7.summary"));
        }
        AsyncResult<Result<Bytes>> read = files.readAllSoon(path, 1 << 20);
        // The pending text "version 59" has 10 bytes, so a limit of 4 has to refuse it, whether it
        // is still queued or already on disk.
        AsyncResult<Result<Bytes>> tooLarge = files.readAllSoon(path, 4);
        AsyncResult<DirListing> listing = files.listSoon("/process");

        writes.push_back(files.writeSoon("/process/gone", "x"));
        // The write of this path was asked first, so the delete finds a file to remove and
        // succeeds, wherever the two stand in the queue.
        AsyncResult<Status> removal = files.removeSoon("/process/gone");
        EXPECT_FALSE(files.exists("/process/gone"));
        // The reverse order: nothing exists at this path yet, so the delete fails, and the write
        // asked after it must survive.
        AsyncResult<Status> removed = files.removeSoon("/process/back");
        writes.push_back(files.writeSoon("/process/back", "written after its delete"));
        writes.push_back(files.writeSoon("/process/replaced", "deferred"));
        // A direct write has to come after the deferred one of the same path; if the queue ran
        // later, "deferred" would replace the newer text.
        ASSERT_TRUE(files.writeAll("/process/replaced", "written now").ok());
        AsyncResult<Status> failed = files.writeSoon("/no-folder/x", "x");

        for (auto* r : {&read, &tooLarge}) ASSERT_TRUE(frames.runUntil([&] { return r->ready(); }));
        EXPECT_EQ(read.get().value(), "version 59");
        EXPECT_FALSE(tooLarge.get().ok());
        ASSERT_TRUE(frames.runUntil([&] { return listing.ready() && failed.ready() && removal.ready(); }));
        EXPECT_TRUE(std::binary_search(listing.get().files.begin(), listing.get().files.end(), "7.summary"));
        for (auto& w : writes) ASSERT_TRUE(frames.runUntil([&] { return w.ready(); }));
        // Includes the deferred write to /process/replaced: it reports success although a newer
        // write has taken its place.
        for (auto& w : writes) EXPECT_TRUE(w.get().ok()) << w.get().error();
        EXPECT_TRUE(removal.get().ok());
        ASSERT_TRUE(frames.runUntil([&] { return removed.ready(); }));
        EXPECT_FALSE(removed.get().ok()) << "nothing was there to delete yet";
        EXPECT_FALSE(failed.get().ok());
        EXPECT_FALSE(files.exists("/no-folder/x")) << "a failed write shows the folder as it was";

        EXPECT_EQ(test::readFile(dir.path() / "data/process/7.summary"), "version 59");
        EXPECT_FALSE(fs::exists(dir.path() / "data/process/gone"));
        EXPECT_EQ(test::readFile(dir.path() / "data/process/back"), "written after its delete");
        EXPECT_EQ(test::readFile(dir.path() / "data/process/replaced"), "written now");
        // Queued right before the object is destroyed and without keeping the results, so only the
        // destructor can make sure they reach the disk.
        for (int i = 0; i < 40; ++i) files.writeSoon("/process/late" + std::to_string(i), "late");
    }
    std::size_t late = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "data/process")) {
        const std::string name = e.path().filename();
        // A result of 0 from rfind with start 0 means that the name begins with the prefix, that
        // is, a temporary was left.
        EXPECT_NE(name.rfind(PosixFiles::kTempPrefix, 0), 0u) << name;
        late += name.rfind("late", 0) == 0;
    }
    EXPECT_EQ(late, 40u) << "queued writes are done as the folder goes";
    frames.ticks(3);
}

// A file from outside the folder (a captured video) comes in by a copy on its own thread, in
// chunks: whole and byte for byte, with no temporary left, and a source the copy cannot take
// leaves the target as it was. Without a scheduler the copy is done at once.
TEST(PosixFilesOffFrame, CopiesAFileFromOutsideInChunksOrLeavesTheTargetAsItWas) {
    test::SteadyFrames frames;
    test::TempDir dir;
    const fs::path outside = dir.path() / "camera";
    fs::create_directories(outside / "folder.mp4");
    fs::create_directories(dir.path() / "data/evidences");
    // Several chunks and a part of one, each chunk with its own bytes.
    std::string video;
    // Steps of 7 run through all 26 letters before repeating: a, h, o, v, c. The division adds one
    // more letter of shift at each new chunk.
    for (std::size_t i = 0; video.size() < 3 * PosixFiles::kCopyChunk + 1234; ++i)
        video += static_cast<char>('a' + (i * 7 + i / PosixFiles::kCopyChunk) % 26);
    test::writeFile(outside / "valve.mp4", video);
    test::writeFile(outside / "empty.mp4", "");
    ASSERT_EQ(::mkfifo((outside / "pipe.mp4").c_str(), 0600), 0);
    test::writeFile(dir.path() / "data/evidences/old.mp4", "old");

    // One copy and its expected end. sourceFault tells a source that cannot be taken from trouble
    // with the target: a missing target folder fails with it false.
    struct Case {
        const char* what;
        std::string source;
        std::string path;
        std::uint64_t maxBytes;
        bool ok;
        bool sourceFault;
        std::string after;  // the target's bytes afterwards ("" : none)
    };
    // The limit 1 << 30 is 1 GiB, out of the way for all but the case that tests it. Every case
    // aimed at old.mp4 fails, so its text holds through the whole run.
    const std::vector<Case> cases = {
        {"a video of several chunks", (outside / "valve.mp4").string(), "/evidences/new.mp4", 1 << 30, true, false,
         video},
        {"an empty file", (outside / "empty.mp4").string(), "/evidences/empty.mp4", 1 << 30, true, false, ""},
        {"over the limit", (outside / "valve.mp4").string(), "/evidences/old.mp4", 1000, false, true, "old"},
        {"missing", (outside / "gone.mp4").string(), "/evidences/old.mp4", 1 << 30, false, true, "old"},
        {"a FIFO, refused at once", (outside / "pipe.mp4").string(), "/evidences/old.mp4", 1 << 30, false, true, "old"},
        {"a folder", (outside / "folder.mp4").string(), "/evidences/old.mp4", 1 << 30, false, true, "old"},
        {"no folder for the target", (outside / "valve.mp4").string(), "/nowhere/new.mp4", 1 << 30, false, false, ""},
        {"a target outside the folder", (outside / "valve.mp4").string(), "/../escape.mp4", 1 << 30, false, false, ""},
    };
    for (const bool threaded : {true, false}) {
        // The second round finds new.mp4 and empty.mp4 from the first already in place, so there
        // the copies replace a file and do not create one.
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (threaded ? ", on its thread" : ", at once"));
            // An optional lets the loop choose the constructor, and gives each case a new object
            // whose threads end with it.
            std::optional<PosixFiles> files;
            if (threaded)
                files.emplace(dir.str() + "/data", frames.scheduler);
            else
                files.emplace(dir.str() + "/data");
            AsyncResult<CopyResult> copy = files->copyInSoon(c.source, c.path, c.maxBytes);
            // Waiting for a frame is only required for an acceptable target path; one that
            // isSafeRelativePath rejects may be answered straight away.
            if (threaded && isSafeRelativePath(c.path)) {
                EXPECT_FALSE(copy.ready()) << "nothing is handed over outside a frame";
            }
            ASSERT_TRUE(frames.runUntil([&] { return copy.ready(); }));
            const CopyResult& done = copy.get();
            EXPECT_EQ(done.status.ok(), c.ok) << (done.status.ok() ? "" : done.status.error());
            EXPECT_EQ(done.sourceFault, c.sourceFault);
            if (c.ok) {
                EXPECT_EQ(done.bytes, c.after.size());
            }
            // The path starts with its own slash, so "data" is joined as text. For
            // "/../escape.mp4" this gives a file beside data, just where an escaping copy would
            // land.
            const fs::path target = dir.path() / ("data" + c.path);
            // An empty after has two meanings: with ok it is an empty file that must exist,
            // without ok no file may be there.
            if (c.ok || !c.after.empty()) {
                EXPECT_EQ(test::readFile(target), c.after);
            } else {
                EXPECT_FALSE(fs::exists(target));
            }
            // Checked after each case, failures included, so a leftover is reported under the case
            // that caused it.
            for (const auto& e : fs::directory_iterator(dir.path() / "data/evidences"))
                EXPECT_NE(e.path().filename().string().rfind(PosixFiles::kTempPrefix, 0), 0u) << e.path();
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "escape.mp4"));
}

}  // namespace
}  // namespace tolmo
