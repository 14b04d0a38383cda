// One thread that runs posted jobs one at a time, in the order they were
// posted. The host runs its commands on one (so the window's thread stays free)
// and writes the service cache on another (so the answer does not wait for
// the disk).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quill {

class SerialWorker {
public:
    // A background worker's thread never preempts the thread that posts to
    // it (it runs as a batch thread): work handed off to it, such as a cache
    // write, then no longer delays the answer that handed it off.
    enum class Priority { Normal, Background };

    // `name` names the thread for debuggers (at most 15 characters).
    explicit SerialWorker(std::string name, Priority priority = Priority::Normal);
    // Runs every job already posted, then ends the thread.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues `job` behind every job posted before it. The thread starts with
    // the first job. A job posted after stop() is dropped.
    void post(std::function<void()> job);

    // Returns once every job posted so far has finished. Must not be called
    // from a job of this worker.
    void wait_idle();

    // Lets the running job finish, drops the jobs still queued and ends the
    // thread; later posts are dropped.
    void stop();

    // The first half of stop(): drops the queued jobs and later posts at once,
    // without waiting for the running job (stop() then waits for it).
    void close();

private:
    void loop();

    std::string name_;
    Priority priority_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace quill
