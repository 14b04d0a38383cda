// Shared helpers of the host tests: temporary folders, a fake application
// handle, a loopback HTTP server and a child-process runner.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/app_handle.h"
#include "app/call_context.h"

namespace quill::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An application handle over a temporary data directory.
class FakeApp : public AppHandle {
public:
    explicit FakeApp(std::filesystem::path data_dir, std::filesystem::path executable = {})
        : data_dir_(std::move(data_dir)), executable_(std::move(executable)) {}
    Result<std::filesystem::path> app_data_dir() const override { return data_dir_; }
    std::filesystem::path executable_path() const override { return executable_; }
    void request_exit(int code) override { exit_code = code; }

    int exit_code = -1;

private:
    std::filesystem::path data_dir_;
    std::filesystem::path executable_;
};

// The dispatcher's context for one command over `app`, for calling a command
// body directly; every call starts afresh, as every command does.
inline CallContext& fresh_context(AppHandle& app) {
    static thread_local std::optional<CallContext> context;
    context.emplace(app);
    return *context;
}

struct HttpExchange {
    std::string method;
    std::string target;  // path and query as sent
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// A minimal HTTP/1.1 server on 127.0.0.1 with a port chosen by the system;
// one connection at a time, each answered once and closed.
class LoopbackServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;
    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string url(const std::string& path = "/") const;
    std::vector<HttpExchange> requests() const;
    std::size_t request_count() const;
    // Stops listening; later connections are refused.
    void stop();

private:
    void loop();

    Handler handler_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> running_{true};
    mutable std::mutex mutex_;
    std::vector<HttpExchange> requests_;
    std::thread thread_;
};

// A loopback server for answers no well-behaved server gives: each
// connection's request is read and handed, with the connection's descriptor,
// to `serve` on a thread of its own, which writes whatever bytes it likes.
// Connections are served side by side; a handler may wait in hold().
class RawServer {
public:
    using Serve = std::function<void(int fd, const HttpExchange& request)>;
    explicit RawServer(Serve serve);
    // Releases held handlers, cuts every connection and waits for the handlers.
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    std::string url(const std::string& path = "/") const;
    // For handlers: returns once release() is called (or the server ends).
    void hold();
    void release();
    // How many requests have arrived so far.
    std::size_t request_count() const;

    // Writes all of `bytes`; false once the client has gone.
    static bool send_all(int fd, const std::string& bytes);

private:
    void loop();

    Serve serve_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> running_{true};
    mutable std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
    std::size_t requests_ = 0;
    std::vector<int> open_fds_;
    struct Handler {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Handler> handlers_;  // touched by the accepting thread only
    std::thread thread_;
};

struct ProcessResult {
    int exit_code = -1;  // 128 + signal when killed by one
    std::string out;
    std::string err;
};

// Runs a program to its end (or until `timeout_ms`, then kills it).
ProcessResult run_process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env_overrides = {},
                          int timeout_ms = 20000, const std::vector<std::string>& env_removals = {});

// A child process that runs until it is stopped (or the object dies: SIGKILL).
class SpawnedProcess {
public:
    explicit SpawnedProcess(const std::vector<std::string>& argv,
                            const std::map<std::string, std::string>& env_overrides = {});
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    // Reads standard output until a line holding `needle` arrives; false on
    // end of output or time-out. Lines read so far stay in output().
    bool wait_for_line(const std::string& needle, int timeout_ms = 10000);
    const std::string& output() const { return out_; }
    // Sends `signal` and waits; answers the exit code (128 + signal when killed).
    int stop(int signal = 15);
    // Waits for the process to end by itself (or kills it after `timeout_ms`).
    int wait(int timeout_ms = 10000);
    int pid() const { return pid_; }

private:
    int pid_ = -1;
    int out_fd_ = -1;
    int status_ = -1;
    std::string out_;
};

std::string build_dir();
std::string source_dir();

}  // namespace quill::test
