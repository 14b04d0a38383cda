#include "app/server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/epoll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <vector>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/file_io.h"
#include "common/unique_fd.h"
#include "context/app_identity.h"
#include "app/startup_line.h"

namespace quill {

namespace {

constexpr std::uint16_t kPort = 3333;
// A request head is read up to this many bytes; the rest of the request is
// read and dropped after the reply, so that closing never resets the client.
constexpr std::size_t kHeadLimit = 16 * 1024;
// Each client has this long to send its head; a client that sent nothing by
// then is closed without a reply (the reply follows what did arrive).
constexpr auto kHeadTime = std::chrono::seconds(5);
// After the reply, input is drained for at most this long and this much.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr std::size_t kDrainLimit = 16 * 1024 * 1024;
// Connections held at once; further clients wait in the listen queue.
constexpr std::size_t kMaxConnections = 512;

using Clock = std::chrono::steady_clock;

const char* error_kind(int err) {
    switch (err) {
        case EADDRINUSE: return "AddrInUse";
        case EACCES: case EPERM: return "PermissionDenied";
        case EADDRNOTAVAIL: return "AddrNotAvailable";
        default: return "Other";
    }
}

// Kind, code and text, as the panic report shows them.
std::string diagnostic(int err) {
    return std::string("Os { code: ") + std::to_string(err) + ", kind: " + error_kind(err) + ", message: \"" +
           std::strerror(err) + "\" }";
}

void report(std::string_view prefix, int err) {
    std::string line = std::string(prefix) + errno_text(err) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

struct Connection {
    explicit Connection(int fd) : socket(fd) {}
    UniqueFd socket;
    enum class Phase { Head, Reply, Drain } phase = Phase::Head;
    Clock::time_point deadline = Clock::now() + kHeadTime;
    std::string head;
    bool peer_closed = false;  // the client ended its side: nothing more to drain
    std::size_t sent = 0;
    std::size_t drained = 0;
};

// One thread serves every connection at once through epoll: a slow or silent
// client costs a table entry, not the others' time.
class Server {
public:
    explicit Server(int listener) : listener_(listener), poll_(::epoll_create1(EPOLL_CLOEXEC)) {}
    [[noreturn]] void run();

private:
    void watch(int fd, std::uint32_t events, int op);
    void accept_clients();
    void on_event(Connection& c, std::uint32_t events);
    void read_head(Connection& c);
    void start_reply(Connection& c);
    void write_reply(Connection& c);
    void drain(Connection& c);
    void expire(Connection& c);
    void close(Connection& c);
    int wait_ms() const;

    int listener_;
    UniqueFd poll_;
    std::map<int, std::unique_ptr<Connection>> open_;
    std::vector<int> closing_;
    bool accepting_ = true;
};

void Server::watch(int fd, std::uint32_t events, int op) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    ::epoll_ctl(poll_.fd, op, fd, &event);
}

void Server::run() {
    watch(listener_, EPOLLIN, EPOLL_CTL_ADD);
    epoll_event events[64];
    for (;;) {
        int n = ::epoll_wait(poll_.fd, events, 64, wait_ms());
        for (int i = 0; i < n; ++i) {
            if (events[i].data.fd == listener_) {
                accept_clients();
                continue;
            }
            auto found = open_.find(events[i].data.fd);
            if (found != open_.end()) on_event(*found->second, events[i].events);
        }
        auto now = Clock::now();
        for (auto& [fd, c] : open_)
            if (c->deadline <= now) expire(*c);
        for (int fd : closing_) open_.erase(fd);
        closing_.clear();
        if (!accepting_ && open_.size() < kMaxConnections) {
            accepting_ = true;
            watch(listener_, EPOLLIN, EPOLL_CTL_MOD);
        }
    }
}

int Server::wait_ms() const {
    if (open_.empty()) return accepting_ ? -1 : 100;
    auto next = Clock::time_point::max();
    for (const auto& [fd, c] : open_) next = std::min(next, c->deadline);
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, accepting_ ? 60'000 : 100));
}

void Server::accept_clients() {
    while (open_.size() < kMaxConnections) {
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR || errno == ECONNABORTED) continue;
            report("connection failed: ", errno);
            // Out of descriptors: wait for a connection to end before trying again.
            if (errno == EMFILE || errno == ENFILE) break;
            return;
        }
        auto [it, added] = open_.emplace(fd, std::make_unique<Connection>(fd));
        watch(fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
    }
    accepting_ = false;
    watch(listener_, 0, EPOLL_CTL_MOD);
}

void Server::on_event(Connection& c, std::uint32_t events) {
    switch (c.phase) {
        case Connection::Phase::Head: read_head(c); break;
        case Connection::Phase::Reply: write_reply(c); break;
        case Connection::Phase::Drain: drain(c); break;
    }
}

void Server::read_head(Connection& c) {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::recv(c.socket.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.head.append(buffer, std::min(static_cast<std::size_t>(n), kHeadLimit - std::min(kHeadLimit, c.head.size())));
            if (request_head_complete(c.head, kHeadLimit)) return start_reply(c);
            continue;
        }
        if (n == 0) {
            // The client has said all it will: answer what came, even nothing.
            c.peer_closed = true;
            return start_reply(c);
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return;
        report("request failed: ", errno);
        return close(c);
    }
}

void Server::start_reply(Connection& c) {
    c.phase = Connection::Phase::Reply;
    c.deadline = Clock::now() + kDrainTime;
    watch(c.socket.fd, EPOLLOUT, EPOLL_CTL_MOD);
    write_reply(c);
}

void Server::write_reply(Connection& c) {
    std::string_view reply = backend_reply();
    while (c.sent < reply.size()) {
        ssize_t n = ::send(c.socket.fd, reply.data() + c.sent, reply.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        report("request failed: ", n < 0 ? errno : EPIPE);
        return close(c);
    }
    // All written: say so, then read what the client still sends until it
    // closes, so that no unread input turns the close into a reset.
    ::shutdown(c.socket.fd, SHUT_WR);
    if (c.peer_closed) return close(c);
    c.phase = Connection::Phase::Drain;
    c.deadline = Clock::now() + kDrainTime;
    watch(c.socket.fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_MOD);
    drain(c);
}

void Server::drain(Connection& c) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::recv(c.socket.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.drained += static_cast<std::size_t>(n);
            if (c.drained > kDrainLimit) return close(c);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        return close(c);  // the client closed (or reset): done
    }
}

void Server::expire(Connection& c) {
    switch (c.phase) {
        case Connection::Phase::Head:
            if (!c.head.empty()) return start_reply(c);
            report("request failed: ", EAGAIN);  // what a timed-out read reports
            return close(c);
        case Connection::Phase::Reply:
            report("request failed: ", ETIMEDOUT);
            return close(c);
        case Connection::Phase::Drain:
            return close(c);
    }
}

void Server::close(Connection& c) {
    // Removed after the current round of events; the descriptor closes then.
    watch(c.socket.fd, 0, EPOLL_CTL_DEL);
    c.deadline = Clock::time_point::max();
    c.phase = Connection::Phase::Drain;
    closing_.push_back(c.socket.fd);
}

}  // namespace

bool request_head_complete(std::string_view received, std::size_t limit) {
    if (received.size() >= limit) return true;
    if (received.find("\r\n\r\n") != std::string_view::npos || received.find("\n\n") != std::string_view::npos)
        return true;
    // A first line that is no HTTP request line is all such a client sends.
    std::size_t line_end = received.find('\n');
    return line_end != std::string_view::npos && received.substr(0, line_end).find(" HTTP/") == std::string_view::npos;
}

const std::string& backend_reply() {
    static const std::string reply = [] {
        const std::string body = "<!doctype html><html><body>hello world</body></html>";
        return "HTTP/1.1 200 OK\r\ncontent-type: text/html; charset=utf-8\r\ncontent-length: " +
               std::to_string(body.size()) + "\r\nconnection: close\r\n\r\n" + body;
    }();
    return reply;
}

std::string run_server() {
    print_startup_line();
    UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.fd < 0) return diagnostic(errno);
    int on = 1;
    ::setsockopt(listener.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return diagnostic(errno);
    if (::listen(listener.fd, 128) != 0) return diagnostic(errno);

    std::fputs((std::string(kBackendName) + " listening on http://localhost:3333\n").c_str(), stdout);
    std::fflush(stdout);

    Server(listener.fd).run();
}

}  // namespace quill
