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
#include <memory>
#include <vector>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/ascii.h"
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
// Connections accepted in one loop turn at most.
constexpr int kAcceptBatch = 64;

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
    explicit Connection(int fd, Clock::time_point now) : socket(fd), deadline(now + kHeadTime) {}
    UniqueFd socket;
    enum class Phase { Head, Reply, Drain } phase = Phase::Head;
    Clock::time_point deadline;
    std::string head;  // only a head that came in more than one read is kept here
    bool peer_closed = false;  // the client ended its side: nothing more to drain
    bool closed = false;
    bool watched = false;  // in the epoll set: not until a read after accept found nothing
    bool awaiting_room = false;  // watched for output instead of input
    bool ends_exchange = false;  // nothing more will come: close right after the reply
    std::size_t sent = 0;
    std::size_t drained = 0;
    std::size_t slot = 0;  // where it stands in the server's list of open connections
};

// One thread serves every connection at once through epoll: a slow or silent
// client costs a table entry, not the others' time. Each request costs as few
// system calls as the exchange allows: the socket is watched for input from
// accept to close and for output only when a reply does not fit at once, and
// deadlines are looked at only when one may have passed.
class Server {
public:
    explicit Server(int listener) : listener_(listener), poll_(::epoll_create1(EPOLL_CLOEXEC)) {}
    [[noreturn]] void run();

private:
    void watch(int fd, std::uint32_t events, int op);
    void watch(Connection& c, std::uint32_t events);
    void accept_clients();
    void pause_accepting();
    void on_event(Connection& c);
    void read_head(Connection& c);
    void start_reply(Connection& c);
    void write_reply(Connection& c);
    void drain(Connection& c);
    void expire_due();
    void expire(Connection& c);
    void close(Connection& c);
    void set_deadline(Connection& c, Clock::time_point when);
    int wait_ms() const;

    static constexpr std::uint32_t kInput = EPOLLIN | EPOLLRDHUP;

    int listener_;
    UniqueFd poll_;
    Clock::time_point now_ = Clock::now();
    // No deadline of an open connection is earlier than this; it may be
    // earlier than all of them, which only costs one needless look.
    Clock::time_point earliest_ = Clock::time_point::max();
    std::vector<std::unique_ptr<Connection>> by_fd_;  // indexed by descriptor
    std::vector<Connection*> open_;
    std::vector<int> closing_;
    bool accepting_ = true;
};

void Server::watch(int fd, std::uint32_t events, int op) {
    epoll_event event{};
    event.events = events;
    event.data.fd = fd;
    ::epoll_ctl(poll_.fd, op, fd, &event);
}

void Server::watch(Connection& c, std::uint32_t events) {
    watch(c.socket.fd, events, c.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD);
    c.watched = true;
}

void Server::run() {
    watch(listener_, EPOLLIN, EPOLL_CTL_ADD);
    epoll_event events[64];
    for (;;) {
        int n = ::epoll_wait(poll_.fd, events, 64, wait_ms());
        now_ = Clock::now();
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listener_) {
                accept_clients();
                continue;
            }
            if (static_cast<std::size_t>(fd) < by_fd_.size() && by_fd_[fd] && !by_fd_[fd]->closed)
                on_event(*by_fd_[fd]);
        }
        if (earliest_ <= now_) expire_due();
        // Descriptors close only after the round: a number closed and accepted
        // again within it must not receive the old connection's events.
        for (int fd : closing_) by_fd_[fd].reset();
        closing_.clear();
        if (!accepting_ && open_.size() < kMaxConnections) {
            accepting_ = true;
            watch(listener_, EPOLLIN, EPOLL_CTL_MOD);
        }
    }
}

int Server::wait_ms() const {
    if (open_.empty()) return accepting_ ? -1 : 100;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(earliest_ - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, accepting_ ? 60'000 : 100));
}

void Server::set_deadline(Connection& c, Clock::time_point when) {
    c.deadline = when;
    earliest_ = std::min(earliest_, when);
}

void Server::expire_due() {
    earliest_ = Clock::time_point::max();
    // expire() may close connections, which reorders open_: walk a copy.
    std::vector<Connection*> due;
    for (Connection* c : open_) {
        if (c->deadline <= now_) due.push_back(c);
        else earliest_ = std::min(earliest_, c->deadline);
    }
    for (Connection* c : due) expire(*c);
}

void Server::accept_clients() {
    // Each one accepted is served at once when its request is there: a bounded
    // batch per loop turn keeps a stream of new clients from starving those
    // already waiting in the epoll set. The listener stays ready for the rest.
    for (int batch = 0; batch < kAcceptBatch; ++batch) {
        if (open_.size() >= kMaxConnections) break;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            const int err = errno;
            if (err == EAGAIN || err == EWOULDBLOCK) return;
            if (err == EINTR || err == ECONNABORTED) continue;
            report("connection failed: ", err);
            // Out of descriptors: wait for a connection to end before trying again.
            if (err == EMFILE || err == ENFILE) return pause_accepting();
            return;
        }
        if (static_cast<std::size_t>(fd) >= by_fd_.size()) by_fd_.resize(static_cast<std::size_t>(fd) + 64);
        auto& c = by_fd_[fd];
        c = std::make_unique<Connection>(fd, now_);
        c->slot = open_.size();
        open_.push_back(c.get());
        earliest_ = std::min(earliest_, c->deadline);
        // A client usually sends its request right after connecting, so it is
        // often here already: served now, such a connection never enters the
        // epoll set and costs no further loop turn.
        read_head(*c);
        if (!c->closed && !c->watched) watch(*c, kInput);
    }
    if (open_.size() >= kMaxConnections) pause_accepting();
}

void Server::pause_accepting() {
    accepting_ = false;
    watch(listener_, 0, EPOLL_CTL_MOD);
}

void Server::on_event(Connection& c) {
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
            std::string_view got(buffer, std::min(static_cast<std::size_t>(n), kHeadLimit - c.head.size()));
            // A read that filled the buffer or was cut at the bound may have
            // more behind it: such a request never closes at once.
            const bool all_seen = got.size() == static_cast<std::size_t>(n) && got.size() < sizeof buffer;
            // Most heads come whole in one read: they are never copied.
            if (c.head.empty() && request_head_complete(got, kHeadLimit)) {
                c.ends_exchange = all_seen && request_ends_exchange(got);
                return start_reply(c);
            }
            c.head.append(got);
            if (request_head_complete(c.head, kHeadLimit)) {
                c.ends_exchange = all_seen && request_ends_exchange(c.head);
                return start_reply(c);
            }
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
    set_deadline(c, now_ + kDrainTime);
    write_reply(c);
}

void Server::write_reply(Connection& c) {
    std::string_view reply = backend_reply();
    while (c.sent < reply.size()) {
        // MSG_MORE holds the last piece back so that it leaves with the FIN of
        // the shutdown below: one segment for the whole answer.
        ssize_t n = ::send(c.socket.fd, reply.data() + c.sent, reply.size() - c.sent, MSG_NOSIGNAL | MSG_MORE);
        if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Only a reply that does not fit at once waits for room.
            if (!c.awaiting_room) watch(c, EPOLLOUT);
            c.awaiting_room = true;
            return;
        }
        report("request failed: ", n < 0 ? errno : EPIPE);
        return close(c);
    }
    // All written. Closing sends the FIN after the reply.
    if (c.peer_closed || c.ends_exchange) return close(c);
    // Otherwise say so, then read what the client still sends until it
    // closes, so that no unread input turns the close into a reset. Input is
    // usually watched already; what is still unread shows as the next event.
    ::shutdown(c.socket.fd, SHUT_WR);
    if (c.awaiting_room || !c.watched) watch(c, kInput);
    c.phase = Connection::Phase::Drain;
    set_deadline(c, now_ + kDrainTime);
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
    // Out of the open list now; the descriptor closes after the current round
    // of events, which also takes it out of the epoll set.
    c.closed = true;
    Connection* last = open_.back();
    last->slot = c.slot;
    open_[c.slot] = last;
    open_.pop_back();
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

bool request_ends_exchange(std::string_view received) {
    std::size_t end = received.find("\r\n\r\n");
    if (end == std::string_view::npos || end + 4 != received.size()) return false;
    // Matched anywhere, in any case: a false match only keeps the connection
    // open until the client closes, as for any other request.
    const std::string lowered = ascii_lower(received);
    return lowered.find("content-length") == std::string::npos &&
           lowered.find("transfer-encoding") == std::string::npos;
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
