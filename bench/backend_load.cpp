// Load generator of bench-backend: keeps C clients busy against a loopback
// port, each one connecting, sending one GET, reading the reply to its end and
// starting over, until N requests are answered. One epoll thread per group of
// clients, so that the generator costs far less per request than a server and
// the figure measures the server, not the generator.
//
// Usage: bench_backend_load PORT CLIENTS REQUESTS [THREADS]
// Prints one line: requests per second, then the generator's own processor
// time per request in microseconds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view kRequest = "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n";

struct Client {
    int fd = -1;
    bool sent = false;
    std::size_t received = 0;
};

// Requests still to start, shared by every thread: each takes one before it connects.
std::atomic<long> g_left{0};
std::atomic<bool> g_failed{false};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_backend_load: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

class Group {
public:
    Group(std::uint16_t port, int clients) : clients_(static_cast<std::size_t>(clients)), poll_(::epoll_create1(0)) {
        if (poll_ < 0) fail("epoll_create1");
        address_.sin_family = AF_INET;
        address_.sin_port = htons(port);
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    ~Group() { ::close(poll_); }

    void run() {
        for (std::size_t i = 0; i < clients_.size(); ++i) start(i);
        std::vector<epoll_event> events(clients_.size() + 1);
        while (busy_ > 0) {
            int n = ::epoll_wait(poll_, events.data(), static_cast<int>(events.size()), 10'000);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) fail("epoll_wait (no answer for 10 s)");
            for (int i = 0; i < n; ++i) on_event(events[i].data.u64);
        }
    }

private:
    // Takes the next request, if any is left, and opens its connection.
    void start(std::size_t i) {
        if (g_left.fetch_sub(1) <= 0) return;
        Client& c = clients_[i];
        c = Client{};
        c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (c.fd < 0) fail("socket");
        if (::connect(c.fd, reinterpret_cast<sockaddr*>(&address_), sizeof address_) != 0 && errno != EINPROGRESS)
            fail("connect");
        ++busy_;
        epoll_event event{};
        event.events = EPOLLOUT;
        event.data.u64 = i;
        if (::epoll_ctl(poll_, EPOLL_CTL_ADD, c.fd, &event) != 0) fail("epoll_ctl");
    }

    void on_event(std::size_t i) {
        Client& c = clients_[i];
        if (!c.sent) {
            ssize_t n = ::send(c.fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL);
            if (n != static_cast<ssize_t>(kRequest.size())) fail("send");
            c.sent = true;
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = i;
            if (::epoll_ctl(poll_, EPOLL_CTL_MOD, c.fd, &event) != 0) fail("epoll_ctl");
            return;
        }
        char buffer[4096];
        for (;;) {
            ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.received += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
            if (n < 0 || c.received == 0) {
                std::fprintf(stderr, "bench_backend_load: no reply (%s)\n", n < 0 ? std::strerror(errno) : "closed");
                g_failed = true;
            }
            ::close(c.fd);
            --busy_;
            return start(i);
        }
    }

    std::vector<Client> clients_;
    int poll_;
    sockaddr_in address_{};
    long busy_ = 0;
};

double cpu_seconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PORT CLIENTS REQUESTS [THREADS]\n", argv[0]);
        return 2;
    }
    const auto port = static_cast<std::uint16_t>(std::atoi(argv[1]));
    const int clients = std::atoi(argv[2]);
    const long requests = std::atol(argv[3]);
    const int threads = std::max(1, std::min(clients, argc > 4 ? std::atoi(argv[4]) : 2));
    g_left = requests;

    const double cpu_before = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Clients spread as evenly as they go.
        const int share = clients / threads + (t < clients % threads ? 1 : 0);
        workers.emplace_back([port, share] { Group(port, share).run(); });
    }
    for (auto& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpu_seconds() - cpu_before;
    std::printf("%.1f %.2f\n", static_cast<double>(requests) / seconds, cpu * 1e6 / static_cast<double>(requests));
    return g_failed ? 1 : 0;
}
