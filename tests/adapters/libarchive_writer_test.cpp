// The archive writer of the export for support: every file unchanged in a gzip tar with its
// manifest, hashed as written; a folder that cannot take it, a source that cannot be read or a disk
// that fills up leaves no archive and no temporary behind.
#include "adapters/libarchive_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "adapters/sha256.h"
#include "steady_frames.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Sorted, because directory_iterator promises no order and the tests compare whole lists.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Bytes that do not compress.
std::string noise(std::size_t n, unsigned seed) {
    // A linear congruential generator, so the same seed gives the same bytes on each run. The byte
    // is taken from bits 16 to 23 because the lowest bits of such a generator repeat after a few
    // steps and would compress well.
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// The sources and the finished archive live in two separate folders, so a listing of out shows
// just what a write left there. Each test builds its own rig and may damage it before calling
// write().
struct ArchiveRig {
    TempDir data;
    TempDir out;
    ArchiveRequest request;
    ArchiveRig() {
        fs::create_directories(data.path() / "logs");
        fs::create_directories(data.path() / "evidences");
        // The explicit length of 11 is needed: the text starts with a NUL, and without a length
        // the string would end there, empty.
        test::writeFile(data.path() / "logs/a.kro", std::string("\0\x01record a\xff", 11));
        // Large and incompressible on purpose: the archive has to pass the 64 KiB limit set by the
        // full-disk test even after gzip.
        test::writeFile(data.path() / "evidences/P1.jpg", noise(300000, 1));
        request.folder = out.path().string();
        request.name = "tolmo-pending-20260301-100000.tar.gz";
        // Each pair holds the name inside the archive, then the source path below the data folder.
        // The digests come back in this order, and the failure cases alter entries[1], so the
        // photo has to stay second.
        request.entries = {{"logs/a.kro", "/logs/a.kro"}, {"evidences/P1.jpg", "/evidences/P1.jpg"}};
        request.manifestName = "manifest.json";
        // The manifest is a function because its text depends on digests known only once the files
        // have been read. This one puts each digest on its own line, which the test can rebuild.
        request.manifest = [](const std::vector<std::string>& digests) {
            std::string m;
            for (const std::string& d : digests) m += d + "\n";
            return m;
        };
    }
    // Runs the whole write on the calling thread, so these tests need no frames; the last test
    // covers the asynchronous way.
    ArchiveOutcome write() { return LibarchiveWriter::writeNow(request, data.path().string()); }
};

TEST(LibarchiveWriter, WritesEveryFileUnchangedWithTheManifestOfTheirDigests) {
    ArchiveRig rig;
    const ArchiveOutcome first = rig.write();
    ASSERT_TRUE(first.ok()) << first.detail;
    EXPECT_EQ(first.path, (rig.out.path() / rig.request.name).string());
    const std::string record = test::readFile(rig.data.path() / "logs/a.kro");
    const std::string photo = test::readFile(rig.data.path() / "evidences/P1.jpg");
    EXPECT_EQ(first.digests, (std::vector<std::string>{sha256Hex(record), sha256Hex(photo)}));

    // Unpacked by another tool, byte for byte.
    TempDir unpacked;
    // The quotes keep the shell from splitting a path that contains spaces.
    const std::string cmd = "tar -xzf '" + first.path + "' -C '" + unpacked.path().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(test::readFile(unpacked.path() / "logs/a.kro"), record);
    EXPECT_EQ(test::readFile(unpacked.path() / "evidences/P1.jpg"), photo);
    EXPECT_EQ(test::readFile(unpacked.path() / "manifest.json"), sha256Hex(record) + "\n" + sha256Hex(photo) + "\n");

    // A second export of the same second takes a free name; nothing else is left in the folder.
    const ArchiveOutcome second = rig.write();
    ASSERT_TRUE(second.ok()) << second.detail;
    EXPECT_EQ(second.path, (rig.out.path() / "tolmo-pending-20260301-100000-2.tar.gz").string());
    // The name with -2 sorts first because '-' (0x2D) comes before '.' (0x2E).
    EXPECT_EQ(namesIn(rig.out.path()), (std::vector<std::string>{"tolmo-pending-20260301-100000-2.tar.gz",
                                                                 "tolmo-pending-20260301-100000.tar.gz"}));
}

TEST(LibarchiveWriter, ANotWrittenArchiveLeavesNothingInTheFolder) {
    struct Case {
        const char* what;
        std::function<void(ArchiveRig&)> arrange;
        ArchiveFailure expected;
    };
    // Every arrange function changes one thing in an otherwise valid rig, so the failure reported
    // can only come from that change.
    const Case cases[] = {
        {"missing folder", [](ArchiveRig& r) { r.request.folder += "/gone"; }, ArchiveFailure::NotWritable},
        {"a file, not a folder",
         [](ArchiveRig& r) {
             test::writeFile(r.out.path() / "plain", "x");
             r.request.folder += "/plain";
         },
         ArchiveFailure::NotWritable},
        {"relative folder", [](ArchiveRig& r) { r.request.folder = "out"; }, ArchiveFailure::NotWritable},
        {"source not a regular file",
         [](ArchiveRig& r) {
             // The entry must still exist under its name, as something other than a file: a source
             // that is simply gone is left out and the archive succeeds, as the next test shows.
             fs::remove(r.data.path() / "evidences/P1.jpg");
             fs::create_directory(r.data.path() / "evidences/P1.jpg");
         },
         ArchiveFailure::SourceUnreadable},
        {"source outside the data folder", [](ArchiveRig& r) { r.request.entries[1].file = "/../secret"; },
         ArchiveFailure::SourceUnreadable},
        {"source a link to a file outside the data folder",
         [](ArchiveRig& r) {
             // The target is readable, so a writer that followed the link would succeed and pack
             // it.
             test::writeFile(r.out.path() / "outside", "outside bytes");
             fs::remove(r.data.path() / "evidences/P1.jpg");
             fs::create_symlink(r.out.path() / "outside", r.data.path() / "evidences/P1.jpg");
         },
         ArchiveFailure::SourceUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveRig rig;
        c.arrange(rig);
        const ArchiveOutcome o = rig.write();
        EXPECT_EQ(o.failure, c.expected) << o.detail;
        EXPECT_TRUE(o.path.empty());
        // Lists the rig's own folder even where the request names another one below it, then drops
        // the two files that the cases themselves planted.
        std::vector<std::string> left = namesIn(rig.out.path());
        std::erase(left, "plain");
        std::erase(left, "outside");
        // The message is evaluated only when the expectation fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

// A record accepted by the synchronisation while the archive is built is no longer pending: it is
// left out, and its digest is empty for the manifest to leave it out too.
TEST(LibarchiveWriter, AFileGoneSinceTheRequestIsLeftOut) {
    ArchiveRig rig;
    fs::remove(rig.data.path() / "logs/a.kro");
    const ArchiveOutcome o = rig.write();
    ASSERT_TRUE(o.ok()) << o.detail;
    const std::string photo = test::readFile(rig.data.path() / "evidences/P1.jpg");
    // The missing file keeps its place as an empty string, so digest i still belongs to entry i.
    EXPECT_EQ(o.digests, (std::vector<std::string>{"", sha256Hex(photo)}));
    TempDir unpacked;
    const std::string cmd = "tar -xzf '" + o.path + "' -C '" + unpacked.path().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(unpacked.path() / "logs/a.kro"));
    EXPECT_EQ(test::readFile(unpacked.path() / "evidences/P1.jpg"), photo);
}

// The file size limit makes writes fail as a full disk does (EFBIG, taken for no space).
TEST(LibarchiveWriter, ADiskThatFillsUpLeavesNoPartialArchive) {
    // Built before the limit is lowered, since its photo of 300000 bytes would not fit under 65536
    // either.
    ArchiveRig rig;
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; once ignored, the write returns EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit goes down. An unprivileged process may raise it again up to the hard
    // limit, but could not raise a lowered hard one.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ArchiveOutcome o = rig.write();
    // Both settings belong to the whole process, so they are put back before any expectation can
    // report or another test can run.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(o.failure, ArchiveFailure::NoSpace) << o.detail;
    EXPECT_TRUE(namesIn(rig.out.path()).empty());
}

TEST(LibarchiveWriter, HandsTheOutcomeToTheFrameThread) {
    test::SteadyFrames frames;
    ArchiveRig rig;
    LibarchiveWriter writer(frames.scheduler, rig.data.path().string());
    AsyncResult<ArchiveOutcome> done = writer.write(rig.request);
    ArchiveRequest bad = rig.request;
    bad.folder += "/gone";
    AsyncResult<ArchiveOutcome> failed = writer.write(bad);
    // Waits for the second request alone and then requires the first to be ready, so it also
    // relies on requests finishing in the order they were made.
    ASSERT_TRUE(frames.runUntil([&] { return failed.ready(); }));
    ASSERT_TRUE(done.ready());
    EXPECT_TRUE(done.get().ok()) << done.get().detail;
    EXPECT_EQ(failed.get().failure, ArchiveFailure::NotWritable);
}

}  // namespace
}  // namespace tolmo
