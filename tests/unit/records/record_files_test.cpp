/*
 * Checks where records and media are stored, and how they are written, read, listed and deleted,
 * with FakeFiles in place of a real disk. The path tests are plain string comparisons; the fixture
 * tests put files in the fake, call one operation and look at what is left. Several of them guard
 * against losing data: a failed rewrite keeps the old record, deleting one process spares others
 * with similar numbers, and wiping the root leaves the subdirectories alone.
 */
#include "core/records/record_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fake_files.h"

namespace tolmo {
namespace {

using test::FakeFiles;

TEST(RecordFiles, PathsFollowTheLayout) {
    EXPECT_EQ(ambientPath(), "/ambient.kro");
    EXPECT_EQ(instructionPath(), "/instruction.kro");
    EXPECT_EQ(processRecordPath(1234567), "/process/1234567.kro");
    EXPECT_EQ(processRecordPath(-3), "/process/-3.kro");
    // Media names join process id and item id with a hyphen, and deleteSavedProcess relies on that
    // prefix to find the media of a process.
    EXPECT_EQ(processMediaPath(7, "12", ".jpg"), "/process/7-12.jpg");
    EXPECT_EQ(pictogramsRecordPath(), "/pictograms/pictograms.kro");
    EXPECT_EQ(pictogramImagePath(15), "/pictograms/15.jpg");
    const std::string guid = "0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef";
    EXPECT_EQ(logRecordPath(guid), "/logs/" + guid + ".kro");
    EXPECT_EQ(evidencePath(guid, ".mp4"), "/evidences/" + guid + ".mp4");
}

// An item id becomes part of a file name, so both kinds of slash and any ".." are refused, as is
// the empty id. Single dots and spaces pass. "a..b" shows that two dots in a row are enough, even
// with no slash near them.
TEST(RecordFiles, OnlySafeItemIdsAreStorable) {
    for (const char* ok : {"12", "a.b", "x-y_z", "a.b.c", "id with space"}) EXPECT_TRUE(isStorableItemId(ok)) << ok;
    for (const char* bad : {"", "a/b", "/", "a\\b", "..", "a..b", "../etc", "x/../../y"})
        EXPECT_FALSE(isStorableItemId(bad)) << bad;
    // Any id that passes makes a path that stays inside the folder.
    for (const char* ok : {"12", "a.b", "x-y_z"}) EXPECT_TRUE(isSafeRelativePath(processMediaPath(1, ok, ".jpg")));
}

TEST(RecordFiles, MediaExtensions) {
    struct Case {
        MediaKind kind;
        const char* url;
        const char* ext;
    };
    // Image and Video have a fixed extension whatever the URL says: .png gives .jpg and .mov gives
    // .mp4. Audio looks at the URL and falls back to .mp3, also for an empty one.
    const Case cases[] = {
        {MediaKind::Image, "https://h/a.png", ".jpg"},     {MediaKind::Video, "https://h/a.mov", ".mp4"},
        {MediaKind::Audio, "https://h/a.wav", ".wav"},     {MediaKind::Audio, "https://h/A.WAV?x=1", ".wav"},
        {MediaKind::Audio, "https://h/a.mp3", ".mp3"},     {MediaKind::Audio, "https://h/A.MP3", ".mp3"},
        {MediaKind::Audio, "https://h/a.wav.mp3", ".wav"},  // ".wav" wins wherever it appears
        {MediaKind::Audio, "https://h/a.Wav", ".mp3"},      // only the two spellings count
        {MediaKind::Audio, "https://h/a.ogg", ".mp3"},     {MediaKind::Audio, "", ".mp3"},
    };
    for (const Case& c : cases) EXPECT_EQ(mediaExtension(c.kind, c.url), c.ext) << c.url;
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own empty
// FakeFiles.
class RecordFilesOnDisk : public ::testing::Test {
protected:
    FakeFiles files;
};

TEST_F(RecordFilesOnDisk, WritesCreateTheDirectoryAndReadBack) {
    const LogSave log{Text{"run"}, 7, 9, Text{"{}"}, Text{"Header"}};
    const std::string path = logRecordPath("0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef");
    // Makes sure the directory is really absent first; otherwise the check after the write would
    // prove nothing.
    ASSERT_FALSE(files.isDirectory("/logs"));
    ASSERT_TRUE(writeRecordFile(files, path, log).ok());
    EXPECT_TRUE(files.isDirectory("/logs"));
    const auto back = readRecordFile<LogSave>(files, path);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, log);

    ASSERT_TRUE(writeRecordFile(files, ambientPath(), Ambient{Text{"qa"}, Text{"c"}}).ok());
    EXPECT_EQ(readRecordFile<Ambient>(files, ambientPath())->type, Text{"qa"});
}

TEST_F(RecordFilesOnDisk, ReadingMissingDamagedOrOtherTypedFilesFails) {
    EXPECT_FALSE(readRecordFile<Ambient>(files, ambientPath()).ok());
    files.put(ambientPath(), "garbage");
    EXPECT_FALSE(readRecordFile<Ambient>(files, ambientPath()).ok());
    // This is a well-formed record of another type, so the read has to fail on the type and not on
    // damaged bytes.
    files.put(ambientPath(), encodeRecord(Instruction{Text{"YES"}}));
    const auto wrong = readRecordFile<Ambient>(files, ambientPath());
    ASSERT_FALSE(wrong.ok());
    // The error names the file, so a caller can tell which record could not be read.
    EXPECT_NE(wrong.error().find("/ambient.kro"), std::string::npos);
}

// An older, longer file of the same name is replaced by the new record.
TEST_F(RecordFilesOnDisk, RewriteOverALongerFileReadsBackTheNewRecord) {
    const std::string path = processRecordPath(5);
    ProcessSave old;
    old.processId = 5;
    old.jsonSteps = std::string(5000, 's');
    ASSERT_TRUE(writeRecordFile(files, path, old).ok());
    ProcessSave fresh;
    fresh.processId = 5;
    fresh.jsonSteps = "[]";
    ASSERT_TRUE(writeRecordFile(files, path, fresh).ok());
    EXPECT_EQ(readRecordFile<ProcessSave>(files, path)->jsonSteps, Text{"[]"});
    // The size is checked as well because leftover bytes of the 5000-character record could sit
    // behind the new one without changing what is read back.
    EXPECT_EQ(files.get(path)->size(), encodeRecord(fresh).size());
}

TEST_F(RecordFilesOnDisk, FailedRewriteKeepsTheOldRecord) {
    const std::string path = logRecordPath("0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef");
    const LogSave before{Text{"run"}, 1, 2, Text{"{\"url\":\"pending\"}"}, Text{"Normal"}};
    ASSERT_TRUE(writeRecordFile(files, path, before).ok());
    // Counting from writeCount() makes the very next write fail, however many writes the first
    // save took.
    files.failWrite(files.writeCount() + 1);
    LogSave after = before;
    after.jsonHeader = "{\"url\":\"https://cdn/x.jpg\"}";
    EXPECT_FALSE(writeRecordFile(files, path, after).ok());
    EXPECT_EQ(*readRecordFile<LogSave>(files, path), before);
    // The next attempt goes through.
    ASSERT_TRUE(writeRecordFile(files, path, after).ok());
    EXPECT_EQ(*readRecordFile<LogSave>(files, path), after);
}

TEST_F(RecordFilesOnDisk, ListingFindsRecordFilesCaseInsensitively) {
    // The first three names match in any case. The others each miss for one reason: a .tmp ending,
    // another extension, nothing before .kro, a file in a subdirectory, and a directory that bears
    // a record's name.
    files.put("/logs/a.kro", "x");
    files.put("/logs/B.KRO", "x");
    files.put("/logs/c.Kro", "x");
    files.put("/logs/d.kro.tmp", "x");
    files.put("/logs/e.jpg", "x");
    files.put("/logs/.kro", "x");
    files.put("/logs/sub/f.kro", "x");
    ASSERT_TRUE(files.createDirectory("/logs/g.kro").ok());
    auto keys = listRecordKeys(files, kLogsDir);
    // The listing order is not part of what is tested, so the keys are sorted. Keys keep their own
    // case and lose the extension; "B" sorts before "a" because upper-case letters have lower byte
    // values.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "c"}));
    EXPECT_TRUE(listRecordKeys(files, "/missing").empty());
}

TEST_F(RecordFilesOnDisk, DeletingProcessOneLeavesElevenAndTwentyOne) {
    // Process 1 owns "1.kro" and names that begin with "1-". Matching on "1" alone would also take
    // 10 and 11, and matching "1-" anywhere in the name would take 11-7.jpg and 21-3.wav. The
    // pictogram has a matching name in another folder and must stay.
    for (const char* p :
         {"/process/1.kro", "/process/1-7.jpg", "/process/1-12.mp4", "/process/1-a.b.mp3", "/process/11.kro",
          "/process/11-7.jpg", "/process/21-3.wav", "/process/21.kro", "/process/10.kro", "/pictograms/1-7.jpg"})
        files.put(p, "x");
    ASSERT_TRUE(deleteSavedProcess(files, 1).ok());
    EXPECT_EQ(files.filePaths(),
              (std::vector<std::string>{"/pictograms/1-7.jpg", "/process/10.kro", "/process/11-7.jpg",
                                        "/process/11.kro", "/process/21-3.wav", "/process/21.kro"}));
    // Already gone, or never saved: nothing to do.
    EXPECT_TRUE(deleteSavedProcess(files, 1).ok());
    FakeFiles empty;
    EXPECT_TRUE(deleteSavedProcess(empty, 4).ok());
}

TEST_F(RecordFilesOnDisk, DeletionReportsAFailureButRemovesWhatItCan) {
    files.put("/process/3.kro", "x");
    files.put("/process/3-1.jpg", "x");
    // With the fake crashed the deletion cannot succeed; the test wants that reported, and get()
    // still shows the record in place.
    files.crash();
    EXPECT_FALSE(deleteSavedProcess(files, 3).ok());
    EXPECT_TRUE(files.get("/process/3.kro").has_value());
}

TEST_F(RecordFilesOnDisk, WipeKeepsSubdirectoriesAndTheirFiles) {
    files.put("/ambient.kro", "a");
    files.put("/instruction.kro", "i");
    // A file that is no known record goes too: the wipe is decided by place, not by name or
    // extension.
    files.put("/stray.txt", "s");
    files.put("/process/1.kro", "p");
    files.put("/logs/0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef.kro", "l");
    files.put("/evidences/0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef.jpg", "e");
    files.put("/pictograms/pictograms.kro", "g");
    ASSERT_TRUE(wipeRootFiles(files).ok());
    EXPECT_EQ(files.filePaths(), (std::vector<std::string>{"/evidences/0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef.jpg",
                                                           "/logs/0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef.kro",
                                                           "/pictograms/pictograms.kro", "/process/1.kro"}));
    EXPECT_TRUE(files.isDirectory("/process"));
    // A second wipe finds no files in the root and still succeeds, so repeating it does no harm.
    EXPECT_TRUE(wipeRootFiles(files).ok());
}

}  // namespace
}  // namespace tolmo
