#include "adapters/thread_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "steady_frames.h"

namespace tolmo {
namespace {

// Jobs run away from the frame thread, one after the other in the order given; each `done` runs
// on the frame thread, at a tick.
TEST(ThreadWorker, JobsRunOffTheFrameThreadAndTheirResultsComeBackToIt) {
    test::SteadyFrames frames;
    ThreadWorker worker(frames.scheduler);
    const std::thread::id frameThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> jobThreads(3), doneThreads(3);
    int done = 0;
    for (int i = 0; i < 3; ++i) {
        worker.run(
            [&order, &jobThreads, i] {
                order.push_back(i);  // one job at a time: no lock needed
                jobThreads[i] = std::this_thread::get_id();
            },
            [&doneThreads, &done, i] {
                doneThreads[i] = std::this_thread::get_id();
                ++done;
            });
    }
    ASSERT_TRUE(frames.runUntil([&] { return done == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(jobThreads[i], frameThread) << i;
        EXPECT_EQ(doneThreads[i], frameThread) << i;
    }
}

// Going away waits for the job in progress; whatever job ran has its `done` handed over after, and
// nothing runs once the worker is gone.
TEST(ThreadWorker, GoingAwayWaitsForTheJobInProgress) {
    test::SteadyFrames frames;
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> ran{0};
    int done = 0;
    {
        ThreadWorker worker(frames.scheduler);
        worker.run(
            [&] {
                started = true;
                while (!release) std::this_thread::yield();
                ++ran;
            },
            [&done] { ++done; });
        for (int i = 0; i < 20; ++i) worker.run([&ran] { ++ran; }, [&done] { ++done; });
        while (!started) std::this_thread::yield();
        release = true;
    }
    const int ranBeforeEnd = ran;
    frames.ticks(2);
    EXPECT_GE(ranBeforeEnd, 1);
    EXPECT_EQ(ran, ranBeforeEnd);
    EXPECT_EQ(done, ranBeforeEnd);
}

}  // namespace
}  // namespace tolmo
