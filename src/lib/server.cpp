/*
 * Runs a blocking, single-threaded TCP server that reads from a client once and sends the same
 * prepared reply whatever was asked. run_server sets up the listener, then accepts and serves one
 * connection at a time, so the next client waits until serve returns. A setup failure ends
 * run_server with a text, while a failure on one connection goes to stderr and the loop carries
 * on.
 */
#include "lib/server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "common/file_io.h"
#include "common/unique_fd.h"
#include "context/app_identity.h"
#include "lib/startup_line.h"

namespace quill {

namespace {

// The listening line in run_server spells this number out, so the two change together.
constexpr std::uint16_t kPort = 3333;
constexpr std::size_t kReceiveBuffer = 1024;
// A client that connects and sends nothing would otherwise hold the single
// serving thread for ever; after this long its read counts as failed.
constexpr int kReadTimeoutSeconds = 5;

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
    // On Linux a taken port gives: Os { code: 98, kind: AddrInUse, message: "Address already in
    // use" }.
    return std::string("Os { code: ") + std::to_string(err) + ", kind: " + error_kind(err) + ", message: \"" +
           std::strerror(err) + "\" }";
}

void report(std::string_view prefix, int err) {
    std::string line = std::string(prefix) + errno_text(err) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // send may take only part of the bytes, so the loop drops what was sent and goes on with
        // the rest. MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a signal that
        // would end the process.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A zero return sets no errno, but the caller reports errno after any false.
            errno = EPIPE;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void serve(int client) {
    timeval timeout{kReadTimeoutSeconds, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    char buffer[kReceiveBuffer] = {};
    ssize_t n;
    do {
        n = ::recv(client, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    // A client that closes without sending gives 0, not an error, and still gets the reply.
    if (n < 0) {
        report("request failed: ", errno);
        return;
    }
    if (!write_all(client, backend_reply())) report("request failed: ", errno);
}

}  // namespace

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
    UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (listener.fd < 0) return diagnostic(errno);
    // Must be set before bind; it lets a restarted server take the port while old connections
    // linger in TIME_WAIT.
    int on = 1;
    ::setsockopt(listener.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return diagnostic(errno);
    if (::listen(listener.fd, 128) != 0) return diagnostic(errno);

    // Printed only once listen has succeeded, so whoever waits for this line can connect. The
    // flush matters when stdout is a pipe, which is buffered.
    std::fputs((std::string(kBackendName) + " listening on http://localhost:3333\n").c_str(), stdout);
    std::fflush(stdout);

    for (;;) {
        int fd = ::accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno != EINTR) report("connection failed: ", errno);
            continue;
        }
        UniqueFd client(fd);
        serve(client.fd);
    }
}

}  // namespace quill
