/*
 * Drives coroutine routines, one-shot async results and the frame scheduler against a clock that
 * moves only when the test says so. A test builds its test::Frames first, starts routines in a
 * RoutineScope, then advances the clock and ticks, since due work resumes inside a tick and not
 * when time moves. The scope owns the routines it started, so ending it ends them. The routines
 * write to logs and counters held by reference, which is how the tests see the order of
 * resumption.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/runtime/async.h"
#include "core/runtime/routine.h"
#include "support/test_support.h"

namespace tolmo {
namespace {

// The tag is taken by value so that it lives in the coroutine's own frame; a reference to the
// caller's temporary would dangle after the first suspension.
Routine record(std::vector<std::string>& log, double delay, std::string tag) {
    log.push_back(tag + ":start");
    co_await wait(Seconds{delay});
    log.push_back(tag + ":end");
}

TEST(Routine, StartsAtOnceAndResumesAtFirstTickAtOrAfterDue) {
    test::Frames f;
    std::vector<std::string> log;
    RoutineScope scope;
    scope.start(record(log, 0.3, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:start"}));

    // At 0.29 s the 0.3 s wait is not yet due and the tick leaves it alone; the further 0.01 s
    // brings it exactly to its due time, which is enough.
    f.clock.advance(Seconds{0.29});
    f.tick();
    EXPECT_EQ(log.size(), 1u);
    f.clock.advance(Seconds{0.01});
    f.tick();
    EXPECT_EQ(log.back(), "a:end");
    EXPECT_EQ(scope.running(), 0u);
}

TEST(Routine, WaitsResumeInDueOrderAndZeroWaitTakesOneFrame) {
    test::Frames f;
    std::vector<std::string> log;
    RoutineScope scope;
    scope.start(record(log, 0.5, "slow"));
    scope.start(record(log, 0.1, "fast"));
    scope.start(record(log, 0.0, "zero"));
    // Each start has already run its routine up to its first wait, with no tick in between.
    EXPECT_EQ(log.size(), 3u);
    f.tick();  // no time passed: only the zero wait is due
    EXPECT_EQ(log.back(), "zero:end");
    // One jump makes both remaining waits due in the same tick, so the order seen comes from the
    // due times, 0.1 before 0.5, and not from the order of starting.
    f.clock.advance(Seconds{1});
    f.tick();
    EXPECT_EQ(log,
              (std::vector<std::string>{"slow:start", "fast:start", "zero:start", "zero:end", "fast:end", "slow:end"}));
}

Routine frames(int& count, int n) {
    for (int i = 0; i < n; ++i) {
        co_await nextFrame();
        ++count;
    }
}

TEST(Routine, NextFrameResumesOncePerTick) {
    test::Frames f;
    int count = 0;
    RoutineScope scope;
    scope.start(frames(count, 3));
    EXPECT_EQ(count, 0);
    f.tick();
    EXPECT_EQ(count, 1);
    f.tick();
    f.tick();
    // The fourth tick finds the routine already ended, so the count stays at 3.
    f.tick();
    EXPECT_EQ(count, 3);
}

// As a local of a coroutine it is destroyed with the coroutine's frame, so the counter shows when
// that frame is released.
struct Probe {
    int* destroyed;
    ~Probe() { ++*destroyed; }
};

Routine holdsProbe(int* destroyed, bool* finished) {
    Probe p{destroyed};
    co_await wait(Seconds{10});
    *finished = true;
}

TEST(Routine, DestroyingTheScopeEndsSuspendedRoutinesAndTheirWaits) {
    test::Frames f;
    int destroyed = 0;
    bool finished = false;
    {
        RoutineScope scope;
        scope.start(holdsProbe(&destroyed, &finished));
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    // 20 s is well past the 10 s wait, so an entry still tied to the routine would come due in
    // this tick.
    f.clock.advance(Seconds{20});
    f.tick();  // the stale wait is skipped, not resumed into a dead frame
    EXPECT_FALSE(finished);
    EXPECT_EQ(f.scheduler.pendingWaits(), 0u);
}

Routine child(std::vector<std::string>& log) {
    log.push_back("child:start");
    co_await wait(Seconds{0.2});
    log.push_back("child:end");
}

Routine parent(std::vector<std::string>& log) {
    log.push_back("parent:start");
    Routine c = child(log);
    co_await c;
    // Reached only once the child's 0.2 s wait is over; the parent has no wait of its own.
    log.push_back("parent:end");
}

TEST(Routine, AwaitingARoutineResumesTheCallerWhenItEnds) {
    test::Frames f;
    std::vector<std::string> log;
    RoutineScope scope;
    scope.start(parent(log));
    f.run(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:start", "child:start", "child:end", "parent:end"}));
}

Routine throwsAfterAFrame(std::vector<std::string>& log) {
    co_await nextFrame();
    log.push_back("before");
    throw std::runtime_error("disk gone");
}

TEST(Routine, AnEscapedExceptionEndsOnlyThatRoutineAndIsReported) {
    test::Frames f;
    std::vector<std::string> log;
    std::vector<std::string> reports;
    setRoutineFailureReport([&](const std::string& line) { reports.push_back(line); });
    RoutineScope scope;
    scope.start(throwsAfterAFrame(log));
    scope.start(record(log, 0.1, "other"));
    f.run(0.2);
    // The report callback is shared by the whole process and refers to the local vector, so it is
    // cleared before that vector goes away.
    setRoutineFailureReport({});
    // The second routine logs first because the first one writes nothing until its first frame has
    // passed.
    EXPECT_EQ(log, (std::vector<std::string>{"other:start", "before", "other:end"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"routine ended by exception: disk gone"}));
    EXPECT_EQ(scope.running(), 0u);
}

TEST(Routine, RepeatingTimerFiresEachPeriodUntilItsScopeEnds) {
    test::Frames f;
    int fired = 0;
    auto scope = std::make_unique<RoutineScope>();
    scope->start(every(Seconds{5}, [&] { ++fired; }));
    f.run(4.9);
    EXPECT_EQ(fired, 0);
    f.run(10.2);
    // 4.9 + 10.2 = 15.1 s, which covers the firings at 5, 10 and 15 s but not the one at 20 s.
    EXPECT_EQ(fired, 3);
    scope.reset();
    f.run(20);
    EXPECT_EQ(fired, 3);
}

Routine awaitInt(AsyncResult<int>& r, int& out) {
    int v = co_await r;
    // Written only after the await yields, so an unchanged out means that the routine has not
    // resumed.
    out = v;
}

TEST(Async, ResultSetLaterResumesTheRoutineWithinTheTick) {
    test::Frames f;
    auto [promise, result] = makeAsync<int>();
    int out = 0;
    RoutineScope scope;
    scope.start(awaitInt(result, out));
    f.tick();
    EXPECT_EQ(out, 0);
    promise.set(42);
    EXPECT_EQ(out, 0);  // never resumed inside set()
    f.tick();
    EXPECT_EQ(out, 42);
}

TEST(Async, ReadyResultDoesNotSuspend) {
    test::Frames f;
    auto result = readyAsync(7);
    int out = 0;
    RoutineScope scope;
    scope.start(awaitInt(result, out));
    // No tick is made before this check: the whole routine ran inside start.
    EXPECT_EQ(out, 7);
}

TEST(Async, DroppingTheConsumerMarksThePromiseAbandoned) {
    test::Frames f;
    auto [promise, result] = makeAsync<int>();
    EXPECT_FALSE(promise.abandoned());
    { auto gone = std::move(result); }
    EXPECT_TRUE(promise.abandoned());
    promise.set(1);  // harmless
    f.tick();
}

TEST(Async, RoutineDestroyedWhileWaitingAbandonsItsRequest) {
    test::Frames f;
    auto pair = makeAsync<int>();
    AsyncPromise<int> promise = pair.first;
    int out = 0;
    {
        RoutineScope scope;
        AsyncResult<int> result = std::move(pair.second);
        scope.start(awaitInt(result, out));
    }
    EXPECT_TRUE(promise.abandoned());
    promise.set(5);
    f.tick();
    EXPECT_EQ(out, 0);
}

TEST(Scheduler, PostIsTheThreadSafeDoorIntoTheFrame) {
    test::Frames f;
    std::vector<int> got;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&f, &got, t] {
            // The vector needs no lock, because the worker threads only post; the callbacks that
            // touch it run later, inside the tick on the test's thread.
            for (int i = 0; i < 100; ++i) f.scheduler.post([&got, t] { got.push_back(t); });
        });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(got.empty());
    f.tick();
    EXPECT_EQ(got.size(), 400u);
}

TEST(Scheduler, FrameHooksRunEveryTickUntilRemoved) {
    test::Frames f;
    int n = 0;
    const int id = f.scheduler.addFrameHook([&] { ++n; });
    f.tick();
    f.tick();
    f.scheduler.removeFrameHook(id);
    f.tick();
    EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace tolmo
