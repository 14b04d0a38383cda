// The HTTP client against loopback servers: what it sends, what it refuses
// before sending, proxies from the environment, redirects and the time limit.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "common/http_client.h"
#include "net_fixtures.h"
#include "support/test_support.h"

namespace quill {
namespace {

using test::HttpExchange;
using test::HttpReply;
using test::LoopbackServer;

// Ignores the request and gives a fixed answer; tests that use it judge the client by what the
// server recorded, or by the fact that it recorded nothing.
HttpReply echo_ok(const HttpExchange&) { return {200, "fine", {}}; }

// Sends four requests one after the other, then checks the server's record of them. The indexes 0
// to 3 below follow the sending order, so a request added in between shifts every later check.
TEST(HttpClient, SendsWhatTheCallerGaveAndAddsOnlyAccept) {
    test::ProxyEnv env;
    LoopbackServer server(echo_ok);

    auto plain = http_perform({"GET", server.url("/a?b=1"), {}, std::nullopt});
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(plain->status, 200);
    EXPECT_EQ(plain->body, "fine");

    std::string big(2 * 1024 * 1024, 'x');  // large enough that curl would ask for 100-continue
    auto post = http_perform({"POST", server.url("/p"), {{"X-Trace", "t1"}, {"accept", "text/plain"}}, big});
    ASSERT_TRUE(post) << post.error();
    auto typed = http_perform({"PATCH", server.url("/q"), {{"Content-Type", "application/json"}}, "{\"a\":1}"});
    ASSERT_TRUE(typed) << typed.error();
    // libcurl takes a header line with nothing after the colon as an order to drop that header, so
    // an empty value and an all-blank one both need care in the client to reach the server.
    auto empty_value = http_perform({"DELETE", server.url("/d"), {{"X-Empty", ""}, {"X-Blank", "  "}}, std::nullopt});
    ASSERT_TRUE(empty_value) << empty_value.error();

    auto seen = server.requests();
    // Has to be an ASSERT: the checks below index up to seen[3] and would read past the end if a
    // request were lost.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/a?b=1");
    EXPECT_EQ(seen[0].headers["accept"], "*/*");
    EXPECT_FALSE(seen[0].headers.contains("user-agent"));

    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].body, big);
    EXPECT_EQ(seen[1].headers["accept"], "text/plain");
    EXPECT_EQ(seen[1].headers["x-trace"], "t1");
    // libcurl by itself labels a POST body as form data and asks for 100-continue on a large one.
    // Neither may show up, because the caller asked for neither.
    EXPECT_FALSE(seen[1].headers.contains("content-type"));
    EXPECT_FALSE(seen[1].headers.contains("expect"));

    EXPECT_EQ(seen[2].method, "PATCH");
    EXPECT_EQ(seen[2].body, "{\"a\":1}");
    EXPECT_EQ(seen[2].headers["content-type"], "application/json");

    EXPECT_EQ(seen[3].method, "DELETE");
    EXPECT_TRUE(seen[3].headers.contains("x-empty"));
    EXPECT_TRUE(seen[3].headers.contains("x-blank"));
    // A body of nullopt means no body at all, which is not the same as an empty one: no length of
    // 0 is announced either.
    EXPECT_FALSE(seen[3].headers.contains("content-length"));
}

TEST(HttpClient, BodiesArePassedOnUndecoded) {
    test::ProxyEnv env;
    // The explicit length 12 is needed because the data holds zero bytes; built from the bare
    // literal, the string would stop at the first of them, after 3 bytes.
    const std::string gz("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\x00", 12);
    // The handler holds gz by reference, so gz is declared before the server and outlives it.
    LoopbackServer server([&](const HttpExchange&) { return HttpReply{200, gz, {{"content-encoding", "gzip"}}}; });
    auto reply = http_perform({"GET", server.url(), {}, std::nullopt});
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(reply->body, gz);
}

TEST(HttpClient, HeadDoesNotWaitForABody) {
    test::ProxyEnv env;
    // The reply announces 5000 bytes and sends none, as a HEAD reply does.
    LoopbackServer server([](const HttpExchange&) {
        return HttpReply{200, std::string(5000, 'x'), {{"content-length", "5000"}}};
    });
    // The 5 s limit turns a client that waits for the announced 5000 bytes into a failed check
    // instead of a hang.
    auto reply = http_perform({"HEAD", server.url(), {}, std::nullopt}, std::chrono::milliseconds(5000));
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "");
    EXPECT_EQ(server.requests().at(0).method, "HEAD");
}

// Each case must fail with its own error text. The request count at the end covers all the cases
// at once: those aimed at this server would have raised it if anything had been sent.
TEST(HttpClient, RefusesUnsafeInputBeforeSending) {
    test::ProxyEnv env;
    LoopbackServer server(echo_ok);
    using Headers = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string method;
        std::string url;
        Headers headers;
        std::string expected;  // a prefix of the error text
    };
    const std::string url = server.url("/x");
    // The cases go from bad header names and values to bad methods and then bad URLs. The value
    // with a zero byte is built with its length, or it would shrink to a harmless "a". An address
    // without a scheme is refused as invalid rather than taken for http.
    const Case cases[] = {
        {"GET", url, {{"X Bad", "1"}}, "invalid HTTP header name"},
        {"GET", url, {{"", "1"}}, "invalid HTTP header name"},
        {"GET", url, {{"X-A:b", "1"}}, "invalid HTTP header name"},
        {"GET", url, {{"X-Ok", "a\r\nX-Injected: 1"}}, "invalid HTTP header value"},
        {"GET", url, {{"X-Ok", "a\nb"}}, "invalid HTTP header value"},
        {"GET", url, {{"X-Ok", std::string("a\0b", 3)}}, "invalid HTTP header value"},
        {"GET /evil HTTP/1.1\r\nX:", url, {}, "invalid HTTP method"},
        {"", url, {}, "invalid HTTP method"},
        {"GET", "ftp://127.0.0.1/x", {}, "URL scheme \"ftp\" is not allowed"},
        {"GET", "file:///etc/passwd", {}, "URL scheme \"file\" is not allowed"},
        {"GET", "127.0.0.1/x", {}, "invalid URL"},
        {"GET", "http://", {}, "invalid URL"},
        {"GET", "", {}, "invalid URL"},
    };
    for (const auto& c : cases) {
        auto reply = http_perform({c.method, c.url, c.headers, std::nullopt});
        ASSERT_FALSE(reply) << c.url;
        EXPECT_TRUE(reply.error().starts_with(c.expected)) << reply.error();
    }
    EXPECT_EQ(server.request_count(), 0u);
}

TEST(HttpClient, TransportFailuresAreErrorTexts) {
    test::ProxyEnv env;
    auto refused = http_perform({"GET", test::refused_url(), {}, std::nullopt});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("connect"), std::string::npos) << refused.error();

    // The kernel completes the connection here, so connecting succeeds and it is the wait for an
    // answer that the 200 ms limit must end. The refused port above covers the failure to connect.
    test::SilentListener silent;
    auto started = std::chrono::steady_clock::now();
    auto timed_out = http_perform({"GET", silent.url(), {}, std::nullopt}, std::chrono::milliseconds(200));
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(timed_out);
    EXPECT_NE(timed_out.error().find("timed out"), std::string::npos) << timed_out.error();
    // Fifty times the limit: loose enough for a slow machine, yet it still catches a client that
    // goes on waiting long after its time is up.
    EXPECT_LT(took, std::chrono::seconds(10));
}

// An answer head for the raw servers below.
std::string head(const std::string& headers = "") { return "HTTP/1.1 200 OK\r\nconnection: close\r\n" + headers + "\r\n"; }

TEST(HttpClient, AnswersPastTheLimitFailWithoutBeingHeld) {
    test::ProxyEnv env;
    const std::string chunk(1024 * 1024, 'x');
    struct Case {
        const char* name;
        std::string head;
        std::string line;  // repeated until the client goes away
        std::string expected;
    };
    // The first body states no length, so the client can only find the excess by counting. The
    // second announces 1 GiB in its head. The third never sends the blank line that ends a head,
    // so no body begins and a different limit must stop it.
    const Case cases[] = {
        {"a body without end", head(), chunk, "the answer is larger than the host's limit of 33554432 bytes (32 MiB)"},
        {"a length above the limit", head("content-length: 1073741824\r\n"), chunk,
         "the answer is larger than the host's limit of 33554432 bytes (32 MiB)"},
        // The client's own limit on headers.
        {"headers without end", "HTTP/1.1 200 OK\r\n", "x-filler: " + std::string(1000, 'y') + "\r\n",
         "Too large response headers"},
    };
    for (const auto& c : cases) {
        // Atomic because the handler may still be adding to it when the test reads it. It is
        // declared before the server, whose handler refers to it, and counts only the repeated
        // lines, not the head.
        std::atomic<std::size_t> sent{0};
        test::RawServer server([&](int fd, const HttpExchange&) {
            if (!test::RawServer::send_all(fd, c.head)) return;
            // Stops when the client closes, or after 1 GiB if it never does.
            for (int i = 0; i < (1 << 20) && test::RawServer::send_all(fd, c.line); ++i) sent += c.line.size();
        });
        auto reply = http_perform({"GET", server.url(), {}, std::nullopt});
        ASSERT_FALSE(reply) << c.name;
        EXPECT_TRUE(reply.error().starts_with(c.expected)) << c.name << ": " << reply.error();
        // The client stopped reading at the limit: what the server got rid of
        // past it is at most what the sockets' buffers hold.
        EXPECT_LT(sent.load(), kHttpBodyLimit + 16 * 1024 * 1024) << c.name;
    }

    // An answer of exactly the limit is whole.
    const std::string full(kHttpBodyLimit, 'z');
    // The limit is inclusive: 33554432 bytes pass, and only an answer with more is an error.
    LoopbackServer server([&](const HttpExchange&) { return HttpReply{200, full, {}}; });
    auto reply = http_perform({"GET", server.url(), {}, std::nullopt});
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(reply->body.size(), kHttpBodyLimit);
}

// With two lengths that disagree, the end of the body is ambiguous: with 3 and 5, "hello" could be
// read as "hel" or whole. Repeating the same value leaves no doubt and is accepted, whether in two
// headers or in one list with blanks around the comma.
TEST(HttpClient, TwoDifferentContentLengthsAreRefused) {
    test::ProxyEnv env;
    struct Case {
        const char* name;
        std::string extra;  // the server adds "content-length: 5" after it
        bool refused;
    };
    const Case cases[] = {
        {"a second, smaller length", "content-length: 3", true},
        {"a second, larger length", "Content-Length: 9", true},
        {"two values in one header", "content-length: 5, 3", true},
        {"the same length twice", "content-length: 5", false},
        {"the same value listed twice", "content-length: 5 , 5", false},
    };
    for (const auto& c : cases) {
        auto colon = c.extra.find(':');
        LoopbackServer server([&](const HttpExchange&) {
            // Splits the case's header at the colon and skips the blank after it: "content-length:
            // 5, 3" has its colon at 14, so the name is the first 14 characters and the value,
            // from 16 on, is "5, 3". Each extra therefore needs the form "name: value".
            return HttpReply{200, "hello", {{c.extra.substr(0, colon), c.extra.substr(colon + 2)}}};
        });
        // A client that believed the length 9 could wait for four bytes that never come; the limit
        // bounds that wait.
        auto reply = http_perform({"GET", server.url(), {}, std::nullopt}, std::chrono::milliseconds(5000));
        if (c.refused) {
            ASSERT_FALSE(reply) << c.name;
            EXPECT_EQ(reply.error(), "the answer states two different Content-Length values") << c.name;
        } else {
            ASSERT_TRUE(reply) << c.name << ": " << reply.error();
            EXPECT_EQ(reply->body, "hello") << c.name;
        }
    }
}

TEST(HttpClient, FollowsRedirectsWithinHttp) {
    test::ProxyEnv env;
    LoopbackServer other([](const HttpExchange&) { return HttpReply{200, "other", {}}; });
    std::string other_url = other.url("/elsewhere");
    // The return type is spelled out because the braced returns give the compiler nothing to
    // deduce it from. Targets without a redirect answer with the method and body that arrived, so
    // the reply shows what the client sent after the redirect.
    LoopbackServer server([&](const HttpExchange& request) -> HttpReply {
        if (request.target == "/old") return {302, "", {{"location", "/new"}}};
        if (request.target == "/see") return {303, "", {{"location", "/new"}}};
        if (request.target == "/keep") return {307, "", {{"location", "/new"}}};
        if (request.target == "/away") return {302, "", {{"location", other_url}}};
        if (request.target == "/ftp") return {302, "", {{"location", "ftp://127.0.0.1/x"}}};
        if (request.target == "/loop") return {302, "", {{"location", "/loop"}}};
        return {200, "new:" + request.method + ":" + request.body, {}};
    });

    auto moved = http_perform({"GET", server.url("/old"), {}, std::nullopt});
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_EQ(moved->body, "new:GET:");

    // A 303 turns the PUT into a GET and drops its body, hence nothing after the last colon. The
    // 307 below must repeat both the method and the data.
    auto see = http_perform({"PUT", server.url("/see"), {{"content-type", "text/plain"}}, "data"});
    ASSERT_TRUE(see) << see.error();
    EXPECT_EQ(see->body, "new:GET:");

    auto keep = http_perform({"POST", server.url("/keep"), {}, "data"});
    ASSERT_TRUE(keep) << keep.error();
    EXPECT_EQ(keep->body, "new:POST:data");

    // Credentials meant for one origin are not handed to another.
    auto away = http_perform({"GET", server.url("/away"), {{"Authorization", "Bearer s"}, {"X-Kept", "1"}}, std::nullopt});
    ASSERT_TRUE(away) << away.error();
    EXPECT_EQ(away->body, "other");
    auto at_other = other.requests().at(0);
    EXPECT_FALSE(at_other.headers.contains("authorization"));
    EXPECT_EQ(at_other.headers["x-kept"], "1");

    // The scheme rule holds for redirect targets too, not just for the URL the caller gave.
    auto ftp = http_perform({"GET", server.url("/ftp"), {}, std::nullopt});
    ASSERT_FALSE(ftp);
    EXPECT_TRUE(ftp.error().starts_with("URL scheme \"ftp\" is not allowed")) << ftp.error();

    // This target redirects to itself, so only a cap on the number of redirects ends the request.
    auto loop = http_perform({"GET", server.url("/loop"), {}, std::nullopt});
    ASSERT_FALSE(loop);
    EXPECT_NE(loop.error().find("redirects"), std::string::npos) << loop.error();
}

// Each server answers with its own name, so the body of a reply tells which route the request
// took.
TEST(HttpClient, ProxiesComeFromTheEnvironmentUpperCaseFirst) {
    LoopbackServer upper([](const HttpExchange&) { return HttpReply{200, "upper", {}}; });
    LoopbackServer lower([](const HttpExchange&) { return HttpReply{200, "lower", {}}; });
    LoopbackServer direct([](const HttpExchange&) { return HttpReply{200, "direct", {}}; });
    struct Case {
        std::vector<std::pair<const char*, std::string>> vars;
        std::string url;
        std::string expected_body;
    };
    // The .invalid domain is reserved and never resolves, so an answer for this URL can only have
    // come through a proxy.
    const std::string far = "http://service.invalid/orders?x=1";
    const Case cases[] = {
        {{{"HTTP_PROXY", upper.url()}, {"http_proxy", lower.url()}}, far, "upper"},
        {{{"http_proxy", lower.url()}}, far, "lower"},
        {{{"ALL_PROXY", upper.url()}, {"all_proxy", lower.url()}}, far, "upper"},
        {{{"all_proxy", lower.url()}}, far, "lower"},
        {{{"HTTP_PROXY", ""}, {"http_proxy", lower.url()}}, far, "lower"},
        // The scheme's own variable wins over ALL_PROXY; HTTPS_PROXY is not for http.
        {{{"ALL_PROXY", upper.url()}, {"http_proxy", lower.url()}}, far, "lower"},
        {{{"HTTPS_PROXY", upper.url()}}, direct.url("/d"), "direct"},
        {{{"HTTP_PROXY", upper.url()}, {"NO_PROXY", "127.0.0.1"}, {"no_proxy", "other.invalid"}}, direct.url("/d"), "direct"},
        {{{"HTTP_PROXY", upper.url()}, {"no_proxy", "127.0.0.1"}}, direct.url("/d"), "direct"},
    };
    for (const auto& c : cases) {
        // Made anew for each case: its destructor removes what the case set, so no variable leaks
        // into the next one.
        test::ProxyEnv env;
        for (const auto& [name, value] : c.vars) env.set(name, value);
        auto reply = http_perform({"GET", c.url, {}, std::nullopt});
        ASSERT_TRUE(reply) << reply.error();
        EXPECT_EQ(reply->body, c.expected_body) << c.vars.front().first;
    }
    // A proxy sees the request in absolute form.
    EXPECT_EQ(upper.requests().at(0).target, far);
    // The host header names the final destination, not the proxy that the connection goes to.
    EXPECT_EQ(upper.requests().at(0).headers["host"], "service.invalid");
}

// For https the client first asks the proxy for a tunnel with CONNECT. Answering that with 500
// ends the request there, so the test needs no TLS server. The port 443 in the target comes from
// the scheme, as the URL names none.
TEST(HttpClient, HttpsGoesThroughHttpsProxy) {
    LoopbackServer plain([](const HttpExchange&) { return HttpReply{200, "plain", {}}; });
    LoopbackServer tunnel([](const HttpExchange&) { return HttpReply{500, "no tunnel", {}}; });
    test::ProxyEnv env;
    env.set("HTTP_PROXY", plain.url());
    env.set("HTTPS_PROXY", tunnel.url());
    auto reply = http_perform({"GET", "https://service.invalid/x", {}, std::nullopt});
    ASSERT_FALSE(reply);  // the tunnel is refused, so the request fails
    // HTTP_PROXY is set as well, to show that an https request does not use it, even when its own
    // proxy refuses.
    EXPECT_EQ(plain.request_count(), 0u);
    ASSERT_EQ(tunnel.request_count(), 1u);
    EXPECT_EQ(tunnel.requests()[0].method, "CONNECT");
    EXPECT_EQ(tunnel.requests()[0].target, "service.invalid:443");
}

// A start that sends nothing never maps the HTTP library (nor the TLS and
// directory libraries it brings): the first request opens it. Run in a fresh
// process, where no earlier test has sent anything yet.
TEST(HttpClient, TheLibraryIsOpenedByTheFirstRequest) {
    // This style runs the test binary again for the child. A plain fork would inherit the
    // libraries that earlier tests had already mapped, and the check before the request would
    // fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it.
    auto mapped = [] { return dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD) != nullptr; };
    // The child exits with 0 only if the library was absent before the request, the request
    // failed, and the library is mapped afterwards. An ftp URL is enough: it is refused without
    // any network, yet still opens the library.
    EXPECT_EXIT(
        {
            bool before = mapped();
            auto refused = http_perform({"GET", "ftp://example.invalid/", {}, std::nullopt});
            std::exit(!before && !refused && mapped() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quill
