// The worker that runs host commands and cache writes: one job at a time, in
// the order posted, off the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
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
