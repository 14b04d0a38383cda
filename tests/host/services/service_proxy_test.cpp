// request_service against loopback servers: the GET cache, the offline
// fallback, cache removal by other methods, what is sent, and the dispatcher.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <functional>
#include <cstdlib>

#include "common/file_io.h"
#include "context/app_identity.h"
#include "app/dispatch.h"
#include "net_fixtures.h"
#include "services/service_cache.h"
#include "services/service_request.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;
using test::HttpExchange;
using test::HttpReply;
using test::LoopbackServer;

// Headers stay unset; a test that needs them assigns them afterwards. Without `key` the entry is
// expected under "service:METHOD:url".
ServiceRequest make(std::string service, std::string method, std::string url,
                    std::optional<std::string> key = std::nullopt, std::optional<std::string> body = std::nullopt) {
    return {std::move(service), std::move(method), std::move(url), std::nullopt, std::move(body), std::move(key)};
}

// A failed read comes back as its message in angle brackets, so a missing file shows its cause in
// the failed comparison.
std::string text_of(const std::filesystem::path& path) {
    auto bytes = read_file(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<" + bytes.error() + ">";
}

// Members are built in the order they are declared and destroyed in reverse: `dir` has to stand
// before `app`, which is given its path.
class ServiceProxy : public ::testing::Test {
protected:
    // Cache writes land after the answer: wait for them before looking.
    std::filesystem::path entry(const std::string& service, const std::string& key) {
        wait_for_service_cache_writes();
        // This is a path and no promise that the file exists; several tests use it to check that
        // an entry or its folder is absent.
        return *service_cache_path(app.app_data_dir(), service, key);
    }

    test::ProxyEnv env;
    test::TempDir dir;
    test::FakeApp app{dir.path()};
};

TEST_F(ServiceProxy, SuccessfulGetIsCachedAndAnswersWhenTheServerIsGone) {
    std::string body = "{\"n\":1}";
    LoopbackServer server([&](const HttpExchange&) { return HttpReply{200, body, {}}; });
    const std::string url = server.url("/orders");

    // Lower case is sent as GET and keyed with "GET".
    auto live = request_service(app.app_data_dir(), make("orders", "get", url));
    ASSERT_TRUE(live) << live.error();
    EXPECT_EQ(live->status, 200);
    EXPECT_TRUE(live->ok);
    EXPECT_FALSE(live->from_cache);
    EXPECT_EQ(server.requests().at(0).method, "GET");
    EXPECT_EQ(text_of(entry("orders", "orders:GET:" + url)), body);

    server.stop();
    // The entry was stored by a request that said "get" and is found by one that says "GET", since
    // both lead to the same key.
    auto offline = request_service(app.app_data_dir(), make("orders", "GET", url));
    ASSERT_TRUE(offline) << offline.error();
    EXPECT_EQ(service_response_json(*offline).dump(), R"({"status":200,"ok":true,"body":"{\"n\":1}","fromCache":true})");

    // Nothing cached under another key: the transport's own text.
    auto missing = request_service(app.app_data_dir(), make("orders", "GET", url + "?page=2"));
    ASSERT_FALSE(missing);
    // The expected text is taken from a direct call to the same stopped server, because the port
    // in the URL differs from run to run.
    EXPECT_EQ(missing.error(), http_perform({"GET", url, {}, std::nullopt}).error());
}

// A service that streams without end once grew the host by gigabytes.
TEST_F(ServiceProxy, AnAnswerPastTheLimitFailsAndTheCacheStandsIn) {
    // Atomic because the test thread sets it while the server's handler threads read it.
    std::atomic<bool> endless{false};
    test::RawServer server([&](int fd, const HttpExchange&) {
        if (!endless) {
            test::RawServer::send_all(fd, "HTTP/1.1 200 OK\r\ncontent-length: 4\r\nconnection: close\r\n\r\n[42]");
            return;
        }
        const std::string chunk(1024 * 1024, ' ');
        // Without a content-length the body lasts until the connection closes, so the client
        // cannot tell the size from the headers and has to count what arrives.
        if (!test::RawServer::send_all(fd, "HTTP/1.1 200 OK\r\nconnection: close\r\n\r\n[")) return;
        // The bracket and 32 chunks make 33554433 bytes, one more than the limit. The loop ends
        // when the client hangs up and a send fails; 1024 chunks, 1 GiB, is the bound if it never
        // does.
        for (int i = 0; i < 1024 && test::RawServer::send_all(fd, chunk); ++i) {
        }
    });
    const std::string too_large = "the answer is larger than the host's limit of 33554432 bytes (32 MiB)";
    // Stores the entry that the last part of the test falls back on, so it must run before
    // `endless` is set. Its result is checked further down.
    auto fresh = request_service(app.app_data_dir(), make("big", "GET", server.url("/never-cached")));
    endless = true;
    auto failed = request_service(app.app_data_dir(), make("big", "GET", server.url("/other")));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), too_large);
    // A POST has no cache to fall back on, so the limit's own message must come through.
    auto posted = request_service(app.app_data_dir(), make("big", "POST", server.url("/other"), std::nullopt, "{}"));
    ASSERT_FALSE(posted);
    EXPECT_EQ(posted.error(), too_large);
    // A GET with an entry is answered from it, as for any failure without a reply.
    ASSERT_TRUE(fresh) << fresh.error();
    auto cached = request_service(app.app_data_dir(), make("big", "GET", server.url("/never-cached")));
    ASSERT_TRUE(cached) << cached.error();
    EXPECT_TRUE(cached->from_cache);
    EXPECT_EQ(cached->body, "[42]");
}

TEST_F(ServiceProxy, CacheKeyNamesTheEntryAndALaterSuccessReplacesIt) {
    LoopbackServer server([](const HttpExchange& r) { return HttpReply{200, "from " + r.target, {}}; });
    ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "GET", server.url("/one"), "shared")));
    // Another URL with the same key: the second answer overwrites the first.
    ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "GET", server.url("/two"), "shared")));
    EXPECT_EQ(text_of(entry("s", "shared")), "from /two");
    // A given key takes the place of the default one; no second entry appears under the method and
    // URL.
    EXPECT_FALSE(std::filesystem::exists(entry("s", "s:GET:" + server.url("/one"))));

    server.stop();
    // Asks for /one and gets the body of /two, as the key alone picks the entry.
    auto offline = request_service(app.app_data_dir(), make("s", "GET", server.url("/one"), "shared"));
    ASSERT_TRUE(offline) << offline.error();
    EXPECT_EQ(offline->body, "from /two");
}

TEST_F(ServiceProxy, NonSuccessGetIsAnsweredAsItIsAndTouchesNoCache) {
    int status = 200;
    LoopbackServer server([&](const HttpExchange&) { return HttpReply{status, "body " + std::to_string(status), {}}; });
    const auto req = make("s", "GET", server.url("/x"), "k");
    ASSERT_TRUE(request_service(app.app_data_dir(), req));
    status = 500;
    auto failed = request_service(app.app_data_dir(), req);
    // A 500 is still a reply, so the call succeeds with `ok` false. The entry stored a moment ago
    // is not used in its place, and the check on the file shows that it was not overwritten
    // either.
    ASSERT_TRUE(failed) << failed.error();
    EXPECT_EQ(service_response_json(*failed).dump(), R"({"status":500,"ok":false,"body":"body 500","fromCache":false})");
    EXPECT_EQ(text_of(entry("s", "k")), "body 200");
}

TEST_F(ServiceProxy, OtherMethodsThatSucceedRemoveThatServicesWholeCache) {
    int status = 200;
    LoopbackServer server([&](const HttpExchange&) { return HttpReply{status, "ok", {}}; });
    // Fills four entries, two for each of two services, so that the removal can be seen to stop at
    // the service's border.
    for (auto service : {"orders", "users"})
        for (auto key : {"a", "b"}) ASSERT_TRUE(request_service(app.app_data_dir(), make(service, "GET", server.url(), key)));

    status = 500;  // a failed POST removes nothing
    auto refused = request_service(app.app_data_dir(), make("orders", "POST", server.url(), std::nullopt, "{}"));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
    EXPECT_TRUE(std::filesystem::exists(entry("orders", "a")));

    status = 201;
    auto posted = request_service(app.app_data_dir(), make("orders", "post", server.url(), std::nullopt, "{}"));
    ASSERT_TRUE(posted) << posted.error();
    EXPECT_TRUE(posted->ok);
    // The folder itself must be gone, which covers key "b" too; checking one file would not show
    // that.
    EXPECT_FALSE(std::filesystem::exists(entry("orders", "a").parent_path()));
    EXPECT_TRUE(std::filesystem::exists(entry("users", "a")));
    EXPECT_TRUE(std::filesystem::exists(entry("users", "b")));

    // No reply at all: the command fails and nothing is removed.
    server.stop();
    auto gone = request_service(app.app_data_dir(), make("users", "DELETE", server.url()));
    ASSERT_FALSE(gone);
    EXPECT_TRUE(std::filesystem::exists(entry("users", "a")));

    // A service that has no cache yet is fine too.
    LoopbackServer again([](const HttpExchange&) { return HttpReply{204, "", {}}; });
    // With no folder to remove, the removal must count as done and not turn the 204 into an error.
    auto fresh = request_service(app.app_data_dir(), make("never-cached", "PUT", again.url()));
    ASSERT_TRUE(fresh) << fresh.error();
    EXPECT_EQ(fresh->status, 204);
}

// Writes and removals of one service keep the order of the commands that made
// them, and an offline GET sees the latest write, however fast they follow.
TEST_F(ServiceProxy, QueuedWritesKeepTheOrderOfCommands) {
    int round = 0;
    LoopbackServer server([&](const HttpExchange& r) { return HttpReply{200, r.method + " " + std::to_string(round), {}}; });
    // Counts in the outer variable, which the handler reads for its body. After the loop it stands
    // at 20, and that is why the last GET below is answered with "GET 20".
    for (round = 0; round < 20; ++round) {
        ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "GET", server.url(), "k")));
        // True for rounds 4, 9, 14 and 19, so each removal is queued right behind the write of the
        // same round. Were the two swapped, the folder would still be there after the last round.
        if (round % 5 == 4) ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "POST", server.url())));
    }
    // Round 19 ended with a removal; the GET of no later round came back.
    EXPECT_FALSE(std::filesystem::exists(entry("s", "k").parent_path()));

    ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "GET", server.url(), "k")));
    server.stop();
    // No wait for the queue here, unlike the checks that go through entry(): the offline GET has
    // to see the write that was queued just before.
    auto offline = request_service(app.app_data_dir(), make("s", "GET", server.url(), "k"));
    ASSERT_TRUE(offline) << offline.error();
    EXPECT_EQ(offline->body, "GET 20");
    EXPECT_TRUE(offline->from_cache);
}

// The write is queued behind the answer, yet a process that ends right after
// answering still leaves the entry on disk.
TEST_F(ServiceProxy, AnEntryQueuedAtExitIsStillWritten) {
    LoopbackServer server([](const HttpExchange&) { return HttpReply{200, "kept", {}}; });
    const auto xdg = dir.path() / "xdg";
    json args = {{"request", {{"serviceId", "s"}, {"method", "GET"}, {"url", server.url("/x")}, {"cacheKey", "k"}}}};
    // Runs the command in a process of its own, with a data folder below the test's, because the
    // end of the process is what is being tested.
    auto result = test::run_process({test::build_dir() + "/quillaron_hostcmd", "request_service", args.dump()},
                                    {{"XDG_DATA_HOME", xdg.string()}});
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    // entry() would not help: it waits for writes of this process and looks in another folder.
    // None is needed, since run_process returns after the child has been reaped, so the file must
    // be there by now.
    EXPECT_EQ(text_of(xdg / kAppIdentifier / "service-cache" / "s" / service_cache_file_name("k")), "kept");
}

TEST_F(ServiceProxy, AFailedCacheWriteFailsTheCommand) {
    LoopbackServer server([](const HttpExchange&) { return HttpReply{200, "fresh", {}}; });
    // A plain file where the cache root belongs makes it impossible to create the folder below it.
    ASSERT_TRUE(write_file_atomic(dir.path() / "service-cache", "not a folder"));
    auto reply = request_service(app.app_data_dir(), make("s", "GET", server.url()));
    ASSERT_FALSE(reply);
    EXPECT_FALSE(reply.error().empty());
    // The server was asked once: the command fails after a good answer, at the cache, and does not
    // retry.
    EXPECT_EQ(server.request_count(), 1u);
}

// The folder of an entry is made once; after a clear, of one service or of
// the whole cache, the next GET makes it again and still fails when it cannot.
TEST_F(ServiceProxy, AClearedFolderIsMadeAgainOrFailsTheCommand) {
    LoopbackServer server([](const HttpExchange&) { return HttpReply{200, "fresh", {}}; });
    const auto root = dir.path() / "service-cache";
    // Each row pairs a way of clearing with the path that it frees and that is then blocked: the
    // service's folder for the first, the whole root for the second.
    const std::pair<std::function<Status()>, std::filesystem::path> clears[] = {
        {[&] { return remove_service_cache(app.app_data_dir(), "s"); }, root / "s"},
        {[&] { return remove_every_service_cache(app.app_data_dir()); }, root},
    };
    for (const auto& [clear, blocked] : clears) {
        ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "GET", server.url(), "k")));
        ASSERT_TRUE(clear());
        // The folder was there before the clear, so a remembered "already made" would send this
        // write into a missing folder.
        ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "GET", server.url(), "k")));
        EXPECT_EQ(text_of(entry("s", "k")), "fresh") << blocked;

        // The GET above made the folder again; it has to go once more before a plain file can take
        // its path.
        ASSERT_TRUE(clear());
        ASSERT_TRUE(write_file_atomic(blocked, "not a folder"));
        EXPECT_FALSE(request_service(app.app_data_dir(), make("s", "GET", server.url(), "k"))) << blocked;
        // Takes the blocking file away, or the first GET of the next row would fail.
        std::filesystem::remove(blocked);
    }
}

TEST_F(ServiceProxy, CacheFilesAreWrittenWhole) {
    // A large body lands in one piece with no temporary file left beside it.
    std::string big(1 << 20, 'z');
    LoopbackServer server([&](const HttpExchange&) { return HttpReply{200, big, {}}; });
    ASSERT_TRUE(request_service(app.app_data_dir(), make("s", "GET", server.url(), "k")));
    EXPECT_EQ(text_of(entry("s", "k")), big);
    std::size_t files = 0;
    // Adds one for each regular file; a temporary file left behind would make the sum two.
    for (auto& e : std::filesystem::directory_iterator(entry("s", "k").parent_path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(ServiceProxy, AnInvalidCachedEntryIsNoFallback) {
    const std::string url = test::refused_url("/x");
    // The bytes FF and FE do not occur in valid UTF-8. Such an entry must count as absent, so the
    // caller gets the connection error and not a garbled body.
    ASSERT_TRUE(write_file_atomic(entry("s", "bad"), "\xFF\xFE"));
    ASSERT_TRUE(write_file_atomic(entry("s", "good"), "kept"));
    auto bad = request_service(app.app_data_dir(), make("s", "GET", url, "bad"));
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("connect"), std::string::npos) << bad.error();
    // Same URL and same failure as above; the content of the entry is the one difference, so that
    // is what decides.
    auto good = request_service(app.app_data_dir(), make("s", "GET", url, "good"));
    ASSERT_TRUE(good) << good.error();
    EXPECT_TRUE(good->from_cache);
}

TEST_F(ServiceProxy, TimeOutFallsBackToTheCache) {
    test::SilentListener silent;
    const std::string url = silent.url("/slow");
    // Planted by hand under the default key, as this server never gives an answer that could be
    // cached.
    ASSERT_TRUE(write_file_atomic(entry("s", "s:GET:" + url), "stored"));
    // The last argument shortens the time limit to 150 ms, so that the test does not sit out the
    // usual one.
    auto cached = request_service(app.app_data_dir(), make("s", "GET", url), std::chrono::milliseconds(150));
    ASSERT_TRUE(cached) << cached.error();
    EXPECT_TRUE(cached->from_cache);
    EXPECT_EQ(cached->body, "stored");

    // The key "other" has no entry, so the time-out itself must be reported although the default
    // key of this URL has one.
    auto uncached = request_service(app.app_data_dir(), make("s", "GET", url, "other"), std::chrono::milliseconds(150));
    ASSERT_FALSE(uncached);
    EXPECT_NE(uncached.error().find("timed out"), std::string::npos) << uncached.error();
}

TEST_F(ServiceProxy, WhatIsSent) {
    LoopbackServer server([](const HttpExchange& r) {
        // \xC3 opens a two-byte sequence, but \x28 is a bracket and cannot continue it: the first
        // byte is replaced and the bracket stays.
        if (r.target == "/bytes") return HttpReply{200, "ok \xC3\x28 \xF0\x9F\x98\x80", {}};
        return HttpReply{200, "fine", {}};
    });
    auto req = make("s", "PoSt", server.url("/p"), std::nullopt, "raw body \x01");
    // The first four describe the connection and the framing of the body, and the client must set
    // these itself: a content-length of 99 for a body of 10 bytes would leave the server waiting
    // for more. The spellings vary because header names ignore case. The last two must arrive as
    // given.
    req.headers = std::map<std::string, std::string>{
        {"Host", "evil.example"}, {"Content-Length", "99"}, {"TRANSFER-ENCODING", "chunked"},
        {"connection", "upgrade"}, {"X-Trace", "abc"}, {"Accept", "application/json"}};
    auto posted = request_service(app.app_data_dir(), req);
    ASSERT_TRUE(posted) << posted.error();
    auto seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "raw body \x01");
    // The test server stores header names in lower case, so they are looked up that way whatever
    // was sent.
    EXPECT_EQ(seen.headers["host"], "127.0.0.1:" + std::to_string(server.port()));
    // "raw body " is nine bytes and \x01 the tenth.
    EXPECT_EQ(seen.headers["content-length"], "10");
    EXPECT_FALSE(seen.headers.contains("transfer-encoding"));
    // The client may send a value of its own or none; the caller's must not appear.
    EXPECT_NE(seen.headers["connection"], "upgrade");
    EXPECT_FALSE(seen.headers.contains("content-type"));
    EXPECT_EQ(seen.headers["x-trace"], "abc");
    EXPECT_EQ(seen.headers["accept"], "application/json");

    auto lossy = request_service(app.app_data_dir(), make("s", "GET", server.url("/bytes")));
    ASSERT_TRUE(lossy) << lossy.error();
    EXPECT_EQ(lossy->body, "ok \xEF\xBF\xBD( \xF0\x9F\x98\x80");
    // Without an `Accept` from the caller a default one is sent; the POST above shows that the
    // caller's replaces it.
    EXPECT_EQ(server.requests().at(1).headers["accept"], "*/*");

    // The server sends no body for HEAD although its handler returns "fine"; an empty body must be
    // a normal success and not a broken read.
    auto head = request_service(app.app_data_dir(), make("s", "head", server.url("/h")));
    ASSERT_TRUE(head) << head.error();
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->body, "");
    EXPECT_EQ(server.requests().at(2).method, "HEAD");
}

TEST_F(ServiceProxy, RefusedInputSendsNothing) {
    LoopbackServer server([](const HttpExchange&) { return HttpReply{200, "", {}}; });
    auto bad_method = request_service(app.app_data_dir(), make("s", "GE T", server.url()));
    ASSERT_FALSE(bad_method);
    EXPECT_EQ(bad_method.error(), "invalid HTTP method");
    // An empty second argument is refused although the request itself names a proper method.
    EXPECT_EQ(send_service_request(make("s", "get", server.url()), "").error(), "invalid HTTP method");

    auto header = make("s", "GET", server.url());
    // A line break inside a value would end the header and begin another one, X-B, on the wire.
    header.headers = std::map<std::string, std::string>{{"X-A", "1\r\nX-B: 2"}};
    EXPECT_EQ(request_service(app.app_data_dir(), header).error(), "invalid HTTP header value");
    header.headers = std::map<std::string, std::string>{{"X A", "1"}};
    EXPECT_EQ(request_service(app.app_data_dir(), header).error(), "invalid HTTP header name");

    auto file = request_service(app.app_data_dir(), make("s", "GET", "file:///etc/passwd"));
    ASSERT_FALSE(file);
    // Read after all the refusals, so one request that slipped through anywhere above would show.
    EXPECT_EQ(server.request_count(), 0u);
}

// The desktop host runs in the user's C locale (GTK sets it). An 8-bit
// Turkish one maps 'i' to a dotted capital and 'I' to a dotless i, and counts
// Latin-1 letters as alphanumeric: none of that may reach the wire.
TEST_F(ServiceProxy, TheUsersLocaleChangesNothingThatIsSent) {
    test::TempDir locales;
    // Built into a temporary folder, which needs no rights on the system's locale folder and
    // leaves nothing behind.
    auto built = test::run_process({"/usr/bin/localedef", "-i", "tr_TR", "-f", "ISO-8859-9",
                                    (locales.path() / "tr_TR.ISO-8859-9").string()});
    if (built.exit_code != 0) GTEST_SKIP() << "no Turkish locale can be built here: " << built.err;
    // Copied into a string because the text that setlocale points to may be overwritten by its
    // next call.
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ::setenv("LOCPATH", locales.path().c_str(), 1);
    if (!std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9")) {
        ::unsetenv("LOCPATH");
        GTEST_SKIP() << "the Turkish locale does not load";
    }
    // A destructor puts the locale back, so it also happens when an ASSERT leaves the test early;
    // otherwise later tests would run in Turkish. Declared after `locales`, it runs before that
    // folder is deleted.
    struct Restore {
        std::string locale;
        ~Restore() {
            std::setlocale(LC_CTYPE, locale.c_str());
            ::unsetenv("LOCPATH");
        }
    } restore{saved};

    LoopbackServer server([](const HttpExchange&) { return HttpReply{200, "", {}}; });
    auto req = make("s", "options", server.url());
    // Has capital I's, so a comparison that lowers by the locale would miss "transfer-encoding"
    // and let the header through.
    req.headers = std::map<std::string, std::string>{{"TRANSFER-ENCODING", "chunked"}, {"X-Trace", "1"}};
    auto reply = request_service(app.app_data_dir(), req);
    ASSERT_TRUE(reply) << reply.error();
    auto seen = server.requests().at(0);
    EXPECT_EQ(seen.method, "OPTIONS");
    // The test server lowers names by the locale too: look for the prefix.
    for (const auto& [name, value] : seen.headers) EXPECT_FALSE(name.starts_with("transfer-encod")) << name;
    EXPECT_EQ(seen.headers["x-trace"], "1");

    // \xE4 is a letter in this 8-bit locale, so a check built on isalnum would accept it; header
    // names are ASCII.
    req.headers = std::map<std::string, std::string>{{"X-\xE4", "1"}};
    EXPECT_EQ(request_service(app.app_data_dir(), req).error(), "invalid HTTP header name");
    EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(ServiceProxy, GoesThroughTheProxyFromTheEnvironment) {
    LoopbackServer proxy([](const HttpExchange&) { return HttpReply{200, "via proxy", {}}; });
    env.set("HTTP_PROXY", proxy.url());
    // Names under .invalid never resolve, so an answer can come through the proxy alone.
    auto reply = request_service(app.app_data_dir(), make("s", "GET", "http://orders.invalid/list?x=1"));
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(reply->body, "via proxy");
    // A proxy is sent the whole URL as the target, where a server would get just the path and
    // query.
    EXPECT_EQ(proxy.requests().at(0).target, "http://orders.invalid/list?x=1");
}

TEST_F(ServiceProxy, ThroughTheDispatcher) {
    LoopbackServer server([](const HttpExchange&) { return HttpReply{200, "hi", {}}; });
    // Sends one call through the dispatcher and returns the answer as text, with failures marked
    // by "error: ". The callback writes to a local, which is read straight after dispatch_command,
    // so the command has to answer before that returns.
    auto run = [&](json args) {
        CommandAnswer answer = std::string();
        CommandCall call{"request_service", std::move(args), [&](CommandAnswer a) { answer = std::move(a); }};
        EXPECT_TRUE(dispatch_command(call, app));
        return answer ? *answer : "error: " + answer.error();
    };
    // Put before refusals by the decoder. The last check expects its message without it, as that
    // request decodes well and fails later, at the method.
    const std::string prefix = "error: invalid args `request` for command `request_service`: ";
    EXPECT_EQ(run({{"request", {{"serviceId", "s"}}}}), prefix + "missing field `method`");
    EXPECT_EQ(run({{"request", {"s", "GET", "u", nullptr, nullptr}}}),
              prefix + "invalid length 5, expected struct ServiceRequest with 6 elements");
    EXPECT_EQ(run({{"request", nullptr}}), prefix + "invalid type: null, expected struct ServiceRequest");
    EXPECT_EQ(run({{"request", {{"serviceId", "s"}, {"method", "GET"}, {"url", server.url()}, {"headers", {{"a", 2}}}}}}),
              prefix + "invalid type: integer `2`, expected a string");
    // Uses the array form with a lower-case method, and an extra argument beside `request` that
    // must be ignored.
    EXPECT_EQ(run({{"request", {"s", "get", server.url(), nullptr, nullptr, nullptr}}, {"configId", "x"}}),
              R"({"status":200,"ok":true,"body":"hi","fromCache":false})");
    EXPECT_EQ(run({{"request", {{"serviceId", "s"}, {"method", "GE T"}, {"url", server.url()}}}}),
              "error: invalid HTTP method");
}

}  // namespace
}  // namespace quill
