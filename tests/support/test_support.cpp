#include "support/test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace quill::test {

TempDir::TempDir() {
    // mkdtemp replaces the six X's in place, so it needs a writable string, which then holds the
    // real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string build_dir() { return QUILL_BUILD_DIR; }
std::string source_dir() { return QUILL_SOURCE_DIR; }

namespace {

std::string lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 0x7F can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Reads one request: head up to the blank line, then content-length bytes.
bool read_request(int fd, HttpExchange& out) {
    std::string data;
    char buffer[8192];
    std::size_t head_end = std::string::npos;
    while (head_end == std::string::npos) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // The peer closed or failed before the head was complete: there is no request to record.
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
        // Searches everything received so far, so a blank line split between two reads is still
        // found.
        head_end = data.find("\r\n\r\n");
    }
    std::string head = data.substr(0, head_end);
    // What came in behind the blank line already belongs to the body.
    std::string rest = data.substr(head_end + 4);
    std::size_t line_end = head.find("\r\n");
    std::string request_line = head.substr(0, line_end);
    auto sp1 = request_line.find(' ');
    auto sp2 = request_line.find(' ', sp1 + 1);
    out.method = request_line.substr(0, sp1);
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, so two characters from position 4 on are
    // taken: "/x".
    out.target = request_line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
    while (pos < head.size()) {
        std::size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(pos, end - pos);
        auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // Lower-cased names make look-ups independent of the sender's spelling. When a header
            // is repeated, the last value wins.
            out.headers[lower(line.substr(0, colon))] = value;
        }
        pos = end + 2;
    }
    // Without a content-length the body counts as empty; chunked bodies are not decoded.
    std::size_t length = 0;
    if (auto it = out.headers.find("content-length"); it != out.headers.end()) length = std::stoul(it->second);
    while (rest.size() < length) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A peer that stops early leaves a short body, and the request is still reported as read.
        if (n <= 0) break;
        rest.append(buffer, static_cast<std::size_t>(n));
    }
    out.body = rest.substr(0, length);
    return true;
}

// False once the peer has gone.
bool send_bytes(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
        // whole test program. A send may take just part of the bytes, hence the loop.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Starts `argv` with standard output (and error, when `err_fd` is given) on
// the given descriptors and the environment changed as asked.
pid_t spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env_overrides,
            const std::vector<std::string>& env_removals, int out_fd, int err_fd) {
    // In the child, dup2 makes copies without the close-on-exec flag, so descriptors 1 and 2
    // survive the exec while the pipe's own ends close. execv does not search PATH, so the first
    // argument must be a path; if it cannot be started, the child exits with 127.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out_fd, 1);
        // A negative `err_fd` leaves standard error shared with the test program.
        if (err_fd >= 0) ::dup2(err_fd, 2);
        // Removals go before overrides, so a name in both ends up set.
        for (auto& name : env_removals) ::unsetenv(name.c_str());
        for (auto& [name, value] : env_overrides) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// A listening socket on 127.0.0.1 with a port chosen by the system.
int listen_on_loopback(std::uint16_t& port) {
    int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed, so the port is 0, which asks the system for a free one; getsockname reads back which
    // it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 64) != 0)
        throw std::runtime_error("loopback server: bind failed");
    socklen_t len = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &len);
    port = ntohs(address.sin_port);
    return listener;
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    // Listening starts before the thread does, so the URL works as soon as the constructor
    // returns: early connections queue at the socket.
    listener_ = listen_on_loopback(port_);
    thread_ = std::thread([this] { loop(); });
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::stop() {
    // The exchange lets the first call do the work and makes later ones return at once; the
    // destructor calls this again after a test's own stop().
    if (!running_.exchange(false)) return;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // Once the thread is joined the handler no longer runs, so what it captured by reference may
    // go.
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpExchange> LoopbackServer::requests() const {
    // Returns a copy made under the lock, as the server thread may be adding to the list.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::request_count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void LoopbackServer::loop() {
    while (running_) {
        pollfd p{listener_, POLLIN, 0};
        // Wakes every 100 ms without a connection to look at `running_` again.
        if (::poll(&p, 1, 100) <= 0) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        HttpExchange exchange;
        if (read_request(fd, exchange)) {
            {
                // Recorded before the reply goes out, so a client that has its answer also finds
                // its request in the list. The lock is gone again before the handler runs.
                std::lock_guard lock(mutex_);
                requests_.push_back(exchange);
            }
            HttpReply reply = handler_(exchange);
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
            for (auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
            // A HEAD reply never carries the body; if the handler gave one, its length is left out
            // too.
            if (exchange.method != "HEAD" || reply.body.empty())
                out += "content-length: " + std::to_string(reply.body.size()) + "\r\n";
            out += "connection: close\r\n\r\n";
            if (exchange.method != "HEAD") out += reply.body;
            send_bytes(fd, out);
        }
        ::close(fd);
    }
}

RawServer::RawServer(Serve serve) : serve_(std::move(serve)) {
    listener_ = listen_on_loopback(port_);
    thread_ = std::thread([this] { loop(); });
}

RawServer::~RawServer() {
    // Comes first because a callback may be waiting in hold(), and joining its thread would then
    // never end.
    release();
    running_ = false;
    // The accept loop uses `handlers_` without a lock, so it must have ended before the list is
    // walked below.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
    {
        std::lock_guard lock(mutex_);
        // Wakes handlers blocked in a read or a send on their connection. They still close the
        // descriptor themselves.
        for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& handler : handlers_) handler.thread.join();
}

std::string RawServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RawServer::hold() {
    std::unique_lock lock(mutex_);
    // Released once means released for good: later calls return at once.
    released_changed_.wait(lock, [this] { return released_; });
}

void RawServer::release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    released_changed_.notify_all();
}

std::size_t RawServer::request_count() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool RawServer::send_all(int fd, const std::string& bytes) { return send_bytes(fd, bytes); }

void RawServer::loop() {
    while (running_) {
        // Joins handlers that have finished, so a long test does not pile up threads. The flag is
        // the last thing a handler sets, so this join hardly waits.
        std::erase_if(handlers_, [](Handler& handler) {
            if (!*handler.done) return false;
            handler.thread.join();
            return true;
        });
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        {
            std::lock_guard lock(mutex_);
            // Listed before its thread starts, so the destructor can always find and shut down a
            // connection being served.
            open_fds_.push_back(fd);
        }
        // Shared by the thread and its entry in the list, so the flag lives as long as either of
        // them needs it.
        auto done = std::make_shared<std::atomic<bool>>(false);
        handlers_.push_back({std::thread([this, fd, done] {
                                 HttpExchange request;
                                 if (read_request(fd, request)) {
                                     {
                                         // Held for the count alone: the callback may call hold(),
                                         // which takes the same mutex.
                                         std::lock_guard counted(mutex_);
                                         ++requests_;
                                     }
                                     serve_(fd, request);
                                 }
                                 // Closed under the lock, so the destructor never cuts a reused descriptor.
                                 std::lock_guard lock(mutex_);
                                 std::erase(open_fds_, fd);
                                 ::close(fd);
                                 *done = true;
                             }),
                             done});
    }
}

ProcessResult run_process(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env_overrides,
                          int timeout_ms, const std::vector<std::string>& env_removals) {
    int out_pipe[2], err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // The parent's copies of the write ends are closed right after this; while one is open, the
    // reads below would never see the end of the output.
    pid_t pid = spawn(argv, env_overrides, env_removals, out_pipe[1], err_pipe[1]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    ProcessResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // Both pipes are watched together, since a child that fills one while the parent waits on the
    // other would block for ever.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_count = 2;
    bool killed = false;
    while (open_count > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Past the deadline the child is killed once, and the loop goes on to collect what is left
        // in the pipes.
        if (left.count() <= 0 && !killed) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        // After the kill the time left may be negative, which poll takes as no limit, so a fixed
        // second is used.
        if (::poll(fds, 2, killed ? 1000 : static_cast<int>(left.count())) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so the other pipe can go on alone.
                fds[i].fd = -1;
                --open_count;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

SpawnedProcess::SpawnedProcess(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& env_overrides) {
    int out_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // Only standard output is captured; errors go where the test program's own go.
    pid_ = spawn(argv, env_overrides, {}, out_pipe[1], -1);
    ::close(out_pipe[1]);
    out_fd_ = out_pipe[0];
}

SpawnedProcess::~SpawnedProcess() {
    // A negative status means the child has not been reaped yet; it is killed so that it cannot
    // outlive the test.
    if (status_ < 0) stop(SIGKILL);
    if (out_fd_ >= 0) ::close(out_fd_);
}

// Output gathers in `out_` across calls, so a line that arrived during an earlier wait is found at
// once. False means the time ran out or the output ended.
bool SpawnedProcess::wait_for_line(const std::string& needle, int timeout_ms) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        auto at = out_.find(needle);
        // Also waits for the line break after the match, so the caller can read the whole line:
        // "port 80" might still become "port 8080".
        if (at != std::string::npos && out_.find('\n', at) != std::string::npos) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{out_fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        ssize_t n = ::read(out_fd_, buffer, sizeof buffer);
        if (n <= 0) return false;
        out_.append(buffer, static_cast<std::size_t>(n));
    }
}

int SpawnedProcess::stop(int signal) {
    if (status_ >= 0) return status_;
    ::kill(pid_, signal);
    // Gives the child ten seconds to react to the signal; wait() then kills it.
    return wait(10000);
}

int SpawnedProcess::wait(int timeout_ms) {
    // A child can be reaped once, so the stored status answers every later call.
    if (status_ >= 0) return status_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        // Looks every 10 ms until the deadline, then kills and reaps, so the call returns with a
        // status even for a child that hangs.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        ::usleep(10000);
    }
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
}

}  // namespace quill::test
