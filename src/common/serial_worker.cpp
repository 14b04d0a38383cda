#include "common/serial_worker.h"

#include <pthread.h>
#include <sched.h>

namespace quill {

SerialWorker::SerialWorker(std::string name, Priority priority) : name_(std::move(name)), priority_(priority) {}

SerialWorker::~SerialWorker() {
    wait_idle();
    stop();
}

void SerialWorker::post(std::function<void()> job) {
    {
        std::lock_guard guard(lock_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { loop(); });
            ::pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
        }
    }
    // Woken after the lock is let go, the worker does not wake only to wait
    // for it.
    changed_.notify_all();
}

void SerialWorker::wait_idle() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return (jobs_.empty() && !busy_) || !thread_.joinable(); });
}

void SerialWorker::close() {
    std::lock_guard guard(lock_);
    stopping_ = true;
    jobs_.clear();
    changed_.notify_all();
}

void SerialWorker::stop() {
    close();
    std::thread ending;
    {
        std::lock_guard guard(lock_);
        ending = std::move(thread_);
    }
    if (ending.joinable()) ending.join();
}

void SerialWorker::loop() {
    if (priority_ == Priority::Background) {
        // Best effort: where the policy is refused the thread runs as any other.
        sched_param normal{};
        ::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &normal);
    }
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        guard.unlock();
        job();
        // What the job held (a cache write's body) is let go before the
        // worker counts as idle, so a waiter never overlaps that release.
        job = nullptr;
        guard.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace quill
