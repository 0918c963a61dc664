#include "adapters/background_file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "steady_frames.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

using test::SteadyFrames;
using test::TempDir;

TEST(BackgroundFileReader, ReadsWholeFilesInOrderAndReportsWhatCannotBeRead) {
    SteadyFrames frames;
    TempDir dir;
    // Bigger than one read call, with bytes a text reader would stop at.
    std::string video(3 << 20, '\0');
    for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<char>(i * 7);
    test::writeFile(dir.path() / "clip.mp4", video);
    test::writeFile(dir.path() / "photo.jpg", "\xFF\xD8\xFF photo");

    BackgroundFileReader reader(frames.scheduler);
    std::vector<AsyncResult<Result<Bytes>>> reads;
    for (const char* name : {"clip.mp4", "photo.jpg", "missing.jpg", ""})
        reads.push_back(reader.read((dir.path() / name).string()));
    // Nothing is handed over outside a frame.
    EXPECT_FALSE(reads[0].ready());
    ASSERT_TRUE(frames.runUntil([&] { return reads[3].ready(); }));
    for (auto& r : reads) EXPECT_TRUE(r.ready());

    ASSERT_TRUE(reads[0].get().ok());
    EXPECT_EQ(reads[0].get().value(), video);
    ASSERT_TRUE(reads[1].get().ok());
    EXPECT_EQ(reads[1].get().value(), "\xFF\xD8\xFF photo");
    ASSERT_FALSE(reads[2].get().ok());
    EXPECT_NE(reads[2].get().error().find("No such file"), std::string::npos) << reads[2].get().error();
    EXPECT_FALSE(reads[3].get().ok()) << "a folder is no media file";
}

TEST(BackgroundFileReader, GoesAwayWithReadsQueuedOrDroppedByTheirReader) {
    SteadyFrames frames;
    TempDir dir;
    test::writeFile(dir.path() / "photo.jpg", std::string(1 << 20, 'x'));
    {
        BackgroundFileReader reader(frames.scheduler);
        // A result nobody waits for any more is dropped when it arrives.
        { AsyncResult<Result<Bytes>> dropped = reader.read((dir.path() / "photo.jpg").string()); }
        AsyncResult<Result<Bytes>> kept = reader.read((dir.path() / "photo.jpg").string());
        ASSERT_TRUE(frames.runUntil([&] { return kept.ready(); }));
        for (int i = 0; i < 20; ++i) reader.read((dir.path() / "photo.jpg").string());
    }
    // The reader joined its thread; what it posted meanwhile is still safe to run.
    frames.ticks(3);
}

}  // namespace
}  // namespace tolmo
