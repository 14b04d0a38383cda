// The real executable: the command-line mode switch and the backend server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "app/server.h"
#include "support/test_support.h"

namespace quill {
namespace {

const std::string kStartupLine = "quillaron config overlay state check deferred until app context is available\n";
const std::string kListening = "zelk backend listening on http://localhost:3333";

std::string runtime() { return test::build_dir() + "/quillaron_runtime"; }

// Desktop mode cannot open a window without a display: it ends with 101.
test::ProcessResult run_headless(std::vector<std::string> args) {
    args.insert(args.begin(), runtime());
    return test::run_process(args, {}, 20000, {"DISPLAY", "WAYLAND_DISPLAY"});
}

int connect_loopback() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(3333);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string read_all(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// What arrived until the server closed, and the error that ended the reading
// instead (0 for a plain close).
std::pair<std::string, int> read_to_end(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        return {out, n < 0 ? errno : 0};
    }
}

std::string exchange(const std::string& request) {
    int fd = connect_loopback();
    EXPECT_GE(fd, 0);
    if (fd < 0) return {};
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply = read_all(fd);
    ::close(fd);
    return reply;
}

TEST(Mode, DesktopModesEndWithTheFrameworkErrorWithoutADisplay) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--mode", "Server"},
        {"--mode", "SERVER"},
        {"--mode", "server "},
        {"--mode="},
        {"--mode"},
        {"--mode", "--mode=server"},
        {"--mode", "desktop", "--mode", "server"},
        {"--mode server"},
        {"--modes=server"},
    };
    for (const auto& args : cases) {
        auto result = run_headless(args);
        std::string shown;
        for (auto& a : args) shown += "[" + a + "]";
        EXPECT_EQ(result.exit_code, 101) << shown;
        EXPECT_EQ(result.out, kStartupLine) << shown;
        EXPECT_NE(result.err.find("error while running Zelk: "), std::string::npos) << shown << result.err;
    }
}

TEST(Mode, ServerModesStartTheBackendServer) {
    const std::vector<std::vector<std::string>> cases = {
        {"--mode", "server"}, {"--mode=server"}, {"--mode", "service"}, {"--mode=service"},
        {"--verbose", "--mode=service"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> argv = {runtime()};
        argv.insert(argv.end(), args.begin(), args.end());
        test::SpawnedProcess server(argv);
        // The listening line arrives while the server runs: it is flushed at once.
        ASSERT_TRUE(server.wait_for_line(kListening)) << args.back() << ": " << server.output();
        EXPECT_EQ(server.output(), kStartupLine + kListening + "\n");
        server.stop();
    }
}

class BackendServer : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<test::SpawnedProcess>(std::vector<std::string>{runtime(), "--mode=server"});
        ASSERT_TRUE(server_->wait_for_line(kListening));
    }
    std::unique_ptr<test::SpawnedProcess> server_;
};

TEST_F(BackendServer, AnswersEveryRequestWithTheFixedReply) {
    const std::string& reply = backend_reply();
    ASSERT_EQ(reply.size(), 150u);
    EXPECT_EQ(reply,
              "HTTP/1.1 200 OK\r\ncontent-type: text/html; charset=utf-8\r\ncontent-length: 52\r\n"
              "connection: close\r\n\r\n<!doctype html><html><body>hello world</body></html>");

    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 200; ++i) noise.push_back(static_cast<char>(random() % 256));
    noise.push_back('\n');
    const std::string requests[] = {
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Any: 1\r\n\r\n",
        "POST /other/path HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc",
        noise,
        "GET /" + std::string(4000, 'a') + " HTTP/1.1\r\n\r\n",
    };
    for (const auto& request : requests) EXPECT_EQ(exchange(request), reply);
}

TEST_F(BackendServer, SurvivesClientsThatCloseOrStaySilent) {
    // A client that connects and closes at once.
    int quick = connect_loopback();
    ASSERT_GE(quick, 0);
    ::close(quick);
    EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), backend_reply());

    // A client that connects and sends nothing holds the server only until its
    // read times out; the next client is then answered.
    int silent = connect_loopback();
    ASSERT_GE(silent, 0);
    EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), backend_reply());
    EXPECT_EQ(read_all(silent), "") << "the silent client gets no reply";
    ::close(silent);
}

// Idle clients once held the single serving loop 5 s each: 12 of them made a
// normal request wait a minute. Now they wait beside it.
TEST_F(BackendServer, IdleClientsDoNotHoldBackOthers) {
    std::vector<int> idle;
    for (int i = 0; i < 12; ++i) idle.push_back(connect_loopback());
    int fd = connect_loopback();
    ASSERT_GE(fd, 0);
    timeval limit{3, 0};  // well inside the idle clients' own 5 s
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string request = "GET / HTTP/1.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    EXPECT_EQ(read_all(fd), backend_reply());
    ::close(fd);
    for (int other : idle) ::close(other);
}

// Requests longer than one read once got a connection reset instead of the
// reply: the connection was closed with input unread.
TEST_F(BackendServer, LongRequestsGetTheWholeReplyWithoutAReset) {
    const std::string requests[] = {
        "GET /" + std::string(2048, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
        "GET / HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'h') + "\r\n\r\n",  // a head beyond the bound
        "POST / HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + std::string(1 << 20, 'p'),
    };
    for (const auto& request : requests) {
        int fd = connect_loopback();
        ASSERT_GE(fd, 0);
        std::thread sender([&] { ::send(fd, request.data(), request.size(), MSG_NOSIGNAL); });
        auto [reply, error] = read_to_end(fd);
        sender.join();
        EXPECT_EQ(reply, backend_reply()) << request.size();
        EXPECT_EQ(error, 0) << std::strerror(error) << " after " << request.size() << " bytes";
        ::close(fd);
    }
}

// A request is read as soon as its connection is accepted; one whose first
// bytes are all that arrived by then must still be followed to its end.
TEST_F(BackendServer, RequestsThatArriveInPiecesAreAnsweredWhole) {
    const std::vector<std::vector<std::string>> cases = {
        {"GET / HT", "TP/1.1\r\nHost: x\r\n", "\r\n"},
        {"GET / HTTP/1.1\r\nHost: x\r\n", "\r\n"},
        {"POST / HTTP/1.1\r\nContent-Length: 6\r\n\r\n", "abc", "def"},  // the body after the reply
    };
    for (const auto& pieces : cases) {
        int fd = connect_loopback();
        ASSERT_GE(fd, 0);
        timeval limit{3, 0};  // a lost connection shows as a time-out, not a hang
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ::send(fd, pieces[i].data(), pieces[i].size(), MSG_NOSIGNAL);
        }
        auto [reply, error] = read_to_end(fd);
        EXPECT_EQ(reply, backend_reply()) << pieces.front();
        EXPECT_EQ(error, 0) << std::strerror(error) << " for " << pieces.front();
        ::close(fd);
    }
}

TEST(BackendHead, WhereARequestHeadEnds) {
    const std::pair<std::string, bool> cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n", false}, {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true},
        {"GET / HTTP/1.1\n\n", true},             {"random bytes\n", true},
        {"random bytes", false},                   {std::string(100, 'x'), true},  // the bound
        {"", false},
    };
    for (const auto& [text, complete] : cases) EXPECT_EQ(request_head_complete(text, 100), complete) << text;
}

// Only a request after which a client sends nothing more may be closed at
// once; after any other the server reads on until the client closes.
TEST(BackendHead, WhichRequestsEndTheExchange) {
    const std::pair<std::string, bool> cases[] = {
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", true},
        {"GET / HTTP/1.1\r\n\r\n", true},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\n", false},   // the body is still to come
        {"POST / HTTP/1.1\r\ncontent-length: 0\r\n\r\n", false},   // any length keeps it open
        {"POST / HTTP/1.1\r\nTRANSFER-ENCODING: chunked\r\n\r\n", false},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", false},
        {"GET / HTTP/1.1\r\n\r\nGET /next HTTP/1.1\r\n\r\n", false},  // a second request behind it
        {"GET / HTTP/1.1\n\n", false},
        {"GET / HTTP/1.1\r\nHost: x\r\n", false},
        {"random bytes\n", false},
        {"", false},
    };
    for (const auto& [text, ends] : cases) EXPECT_EQ(request_ends_exchange(text), ends) << text;
}

// Started without standard output and error, the host must not let its
// listener or its clients take those numbers: console lines would reach them.
TEST(Mode, MissingStandardStreamsAreNotReusedForSockets) {
    test::SpawnedProcess server({"/bin/sh", "-c", "exec \"$0\" --mode=server >&- 2>&-", runtime()});
    int fd = -1;
    for (int i = 0; i < 200 && fd < 0; ++i) {
        fd = connect_loopback();
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_GE(fd, 0) << "the server does not listen";
    ::close(fd);
    for (int stream : {1, 2}) {
        std::error_code ec;
        auto target = std::filesystem::read_symlink("/proc/" + std::to_string(server.pid()) + "/fd/" +
                                                        std::to_string(stream), ec);
        EXPECT_EQ(target.string(), "/dev/null") << "descriptor " << stream;
    }
    EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), backend_reply());
    server.stop();
}

TEST_F(BackendServer, ASecondServerCannotListen) {
    auto second = test::run_process({runtime(), "--mode", "server"});
    EXPECT_EQ(second.exit_code, 101);
    EXPECT_EQ(second.out, kStartupLine);
    EXPECT_NE(second.err.find("zelk backend failed: "), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("AddrInUse"), std::string::npos) << second.err;
    EXPECT_EQ(exchange("GET / HTTP/1.1\r\n\r\n"), backend_reply()) << "the first server goes on";
}

}  // namespace
}  // namespace quill
