// The worker that runs host commands and cache writes: one job at a time, in
// the order posted, off the caller's thread.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <chrono>
#include <thread>
#include <vector>

#include "common/serial_worker.h"

namespace quill {
namespace {

TEST(SerialWorker, RunsJobsOneAtATimeInOrderOffTheCallersThread) {
    SerialWorker worker("test-worker");
    std::vector<int> order;  // touched by the worker only, read after wait_idle
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> on_caller{false};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 50; ++i) {
        worker.post([&, i] {
            if (running.fetch_add(1) != 0) overlapped = true;
            if (std::this_thread::get_id() == caller) on_caller = true;
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    worker.wait_idle();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(on_caller);
}

// A background worker (the cache writer) never preempts the thread that
// posts to it; and what a job held is gone by the time wait_idle returns, so
// a waiter never shares the processor with its release.
TEST(SerialWorker, BackgroundWorkersRunAsBatchThreadsAndLetGoOfJobsBeforeIdle) {
    const std::pair<SerialWorker::Priority, int> cases[] = {
        {SerialWorker::Priority::Normal, SCHED_OTHER},
        {SerialWorker::Priority::Background, SCHED_BATCH},
    };
    for (const auto& [priority, policy] : cases) {
        SerialWorker worker("test-worker", priority);
        std::atomic<int> seen{-1};
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> watch = held;
        worker.post([&seen, held = std::move(held)] { seen = ::sched_getscheduler(0); });
        worker.wait_idle();
        EXPECT_EQ(seen, policy);
        EXPECT_TRUE(watch.expired());
    }
}

TEST(SerialWorker, StopFinishesTheRunningJobAndDropsTheRest) {
    SerialWorker worker("test-worker");
    std::atomic<bool> started{false};
    std::atomic<int> ran{0};
    worker.post([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++ran;
    });
    worker.post([&] { ran += 10; });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    worker.stop();
    EXPECT_EQ(ran, 1);
    worker.post([&] { ran += 100; });  // after stop: dropped
    worker.wait_idle();
    EXPECT_EQ(ran, 1);
}

TEST(SerialWorker, DestructionRunsWhatWasQueued) {
    std::atomic<int> ran{0};
    {
        SerialWorker worker("test-worker");
        for (int i = 0; i < 5; ++i) worker.post([&] { ++ran; });
    }
    EXPECT_EQ(ran, 5);
}

}  // namespace
}  // namespace quill
