// The runtime-file commands against a loopback web server: cache first, fetch
// on a miss, written to the cache before answered, null on every failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <mutex>

#include "common/file_io.h"
#include "config/config_commands.h"
#include "config/runtime_cache.h"
#include "config/runtime_path.h"
#include "host/config/overlay_fixture.h"
#include "support/test_support.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Runs the read, write and clear commands in this process and compares three things: the answer,
// the file left in the cache folder and the number of requests the server received. The fixture
// ties them together: serve() fills the table the server answers from, use_overlay() rewrites the
// fake executable that names the server, and cached() reads the cache folder without going through
// a command. Since an unknown target gets a 404, a null answer can have several causes, so many
// tests also check the request count to tell a refusal from a failed fetch.
std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// A web server with a table of files below /base, an executable whose overlay
// names it, and an application data directory.
class RuntimeFiles : public ::testing::Test {
protected:
    // The overlay can be written only in the body, when the server runs and its address is known.
    // The base URL ends in three slashes on purpose of the tests: requests are expected at
    // /base/name, so the slashes at the end must shrink to one.
    RuntimeFiles()
        : server_([this](const test::HttpExchange& request) {
              // Serves a request from the table under the lock that serve() takes, so a test can
              // change a file while the server is running.
              std::lock_guard lock(mutex_);
              auto it = files_.find(request.target);
              if (it == files_.end()) return test::HttpReply{404, "missing", {}};
              return it->second;
          }),
          app_(dir_.path() / "data", exe_path()) {
        use_overlay(R"({"config":{"app":{"name":"t"},"routes":[],"webserver":{"baseUrl":")" +
                    server_.url("/base///") + R"("}},"buildInfo":{"kind":"test"}})");
    }

    fs::path exe_path() const { return dir_.path() / "app.bin"; }
    // Replaces the whole executable; the next command has to notice the change, as app_ is not
    // built anew.
    void use_overlay(const std::string& text) { test::write_fake_executable(dir_.path(), text); }
    // Adds a reply or replaces the one set before. `target` is the path as requested, with /base
    // and any escapes.
    void serve(const std::string& target, int status, std::string body) {
        std::lock_guard lock(mutex_);
        files_[target] = test::HttpReply{status, std::move(body), {}};
    }
    fs::path cache() const { return dir_.path() / "data" / "runtime-resource-cache"; }
    // Takes the name as it is on disk, so escaped characters have to be written escaped:
    // "data/x%20y.json", not "data/x y.json". A file that cannot be read gives nullopt.
    std::optional<std::string> cached(const std::string& rel) const {
        auto bytes = read_file(cache() / rel);
        if (!bytes) return std::nullopt;
        return text_of(*bytes);
    }
    std::size_t requests() const { return server_.request_count(); }

    // The order of these members matters. They are built from top to bottom, so the directory
    // exists before app_ gets paths in it, and the table and its lock exist before the server that
    // uses them. They are destroyed in reverse, so the server goes before its table.
    test::TempDir dir_;
    std::mutex mutex_;
    std::map<std::string, test::HttpReply> files_;
    test::LoopbackServer server_;
    test::FakeApp app_;
};

TEST_F(RuntimeFiles, FetchedFileIsCachedThenServedFromTheCache) {
    serve("/base/screens/home.screen.json", 200, "{\"id\":\"home\"}");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "config/screens/home.screen.json"), "{\"id\":\"home\"}");
    // An assertion, because the next lines index the first request.
    ASSERT_EQ(requests(), 1u);
    EXPECT_EQ(server_.requests()[0].method, "GET");
    EXPECT_EQ(server_.requests()[0].target, "/base/screens/home.screen.json");
    // The "config/" prefix is gone from both the requested target and the cache name.
    EXPECT_EQ(cached("screens/home.screen.json"), "{\"id\":\"home\"}");

    // A cached file is never compared with the server again.
    serve("/base/screens/home.screen.json", 200, "newer");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "screens/home.screen.json"), "{\"id\":\"home\"}");
    // Backslashes count as slashes and the leading one is dropped, so this names the file already
    // cached.
    auto bytes = read_runtime_config_binary(test::fresh_context(app_), "\\screens\\home.screen.json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text_of(*bytes), "{\"id\":\"home\"}");
    EXPECT_EQ(requests(), 1u);

    // With the server stopped, an answer can come from the cache alone.
    server_.stop();
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "screens/home.screen.json"), "{\"id\":\"home\"}");
}

TEST_F(RuntimeFiles, ErrorStatusesAnswerNullAndWriteNothing) {
    // A 301 is a failure like the others. Both commands are tried on each status, and neither may
    // leave the body "oops" in the cache, where a later read would take it for the file.
    for (int status : {404, 500, 301}) {
        serve("/base/data/a.data.json", status, "oops");
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "data/a.data.json"), std::nullopt) << status;
        EXPECT_EQ(read_runtime_config_binary(test::fresh_context(app_), "data/a.data.json"), std::nullopt) << status;
        EXPECT_FALSE(fs::exists(cache() / "data" / "a.data.json")) << status;
    }
    // The failures are not remembered: once the server has the file, the same path is fetched and
    // cached.
    serve("/base/data/a.data.json", 200, "[1]");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "data/a.data.json"), "[1]");
    EXPECT_EQ(cached("data/a.data.json"), "[1]");
}

TEST_F(RuntimeFiles, InvalidUtf8IsNoTextButIsABinaryFile) {
    // The first byte, \x89, cannot begin a UTF-8 character, so these bytes are no text.
    const std::string png = "\x89PNG\r\n\x1a\n\xff\x00";
    serve("/base/assets/logo.png", 200, png);
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "assets/logo.png"), std::nullopt);
    // The text command checks the bytes before it stores them; the binary command below fetches
    // and keeps the same bytes.
    EXPECT_FALSE(fs::exists(cache() / "assets" / "logo.png"));

    auto bytes = read_runtime_config_binary(test::fresh_context(app_), "assets/logo.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text_of(*bytes), png);
    EXPECT_EQ(cached("assets/logo.png"), png);

    // Cached bytes that are no text make the text command fetch again.
    std::size_t before = requests();
    // The cached bytes fail the text check and count as a miss, so the server is asked again, and
    // again in vain.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "assets/logo.png"), std::nullopt);
    EXPECT_EQ(requests(), before + 1);
    // Once the server has valid text, the fetch replaces the binary copy in the cache.
    serve("/base/assets/logo.png", 200, "now text");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "assets/logo.png"), "now text");
    EXPECT_EQ(cached("assets/logo.png"), "now text");
}

TEST_F(RuntimeFiles, OverlayFilesForTextAreFetchedForBinary) {
    serve("/base/app.config.json", 200, "remote config");
    serve("/base/build-info.json", 200, "remote build");
    // The base URL comes back with its three slashes: trimming is for building addresses and does
    // not alter the configuration text.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "app.config.json"),
              "{\"app\":{\"name\":\"t\"},\"routes\":[],\"webserver\":{\"baseUrl\":\"" + server_.url("/base///") + "\"}}");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "/config/build-info.json"), "{\"kind\":\"test\"}");
    EXPECT_EQ(requests(), 0u);

    // The same name read as binary passes the overlay by and goes to the server.
    auto bytes = read_runtime_config_binary(test::fresh_context(app_), "app.config.json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text_of(*bytes), "remote config");
    // Not an overlay name after one pass: read like any other file.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "config//build-info.json"), "remote build");
    EXPECT_EQ(cached("build-info.json"), "remote build");

    use_overlay(R"({"appName":"x","webserver":{"url":"http://127.0.0.1:1"}})");
    // The overlay has no "config" member, so there is no text to answer, even with a server named
    // in it.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "app.config.json"), std::nullopt);
    use_overlay(R"({"config":null})");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "app.config.json"), "null");
    // Null although "remote build" is in the cache under this name: for the two overlay names the
    // text command does not fall back to the cache.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "build-info.json"), std::nullopt);
}

TEST_F(RuntimeFiles, WritesAnswerTheNormalisedPathAndWinOverTheServer) {
    serve("/base/screens/a.json", 200, "server copy");
    // The answer is the path after normalising, without "config/", not the path as passed in.
    auto stored = write_runtime_config_text(test::fresh_context(app_), "config/screens/a.json", "local copy");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(*stored, "screens/a.json");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "screens/a.json"), "local copy");

    // Repeated "config/" prefixes at the start all go in one pass. The bytes 0, 255 and 10 must
    // come back unchanged, though they include a zero and one that is no UTF-8.
    auto binary = write_runtime_config_binary(test::fresh_context(app_), "\\config\\config\\assets\\b.bin", Bytes{0, 255, 10});
    ASSERT_TRUE(binary) << binary.error();
    EXPECT_EQ(*binary, "assets/b.bin");
    EXPECT_EQ(read_runtime_config_binary(test::fresh_context(app_), "assets/b.bin"), (Bytes{0, 255, 10}));

    // Twice normalised by the cache: stored as x, answered as the command saw it.
    auto twice = write_runtime_config_text(test::fresh_context(app_), "config//config/x", "X");
    ASSERT_TRUE(twice);
    // One pass drops "config/" and leaves "/config/x", which is the answer. The cache's own pass
    // then drops the slash and the second "config/", which leaves "x".
    EXPECT_EQ(*twice, "/config/x");
    EXPECT_EQ(cached("x"), "X");
    // The server had its own screens/a.json, yet the written copy answered without a request.
    EXPECT_EQ(requests(), 0u);
}

TEST_F(RuntimeFiles, CacheNamesStayBelowTheCacheRoot) {
    // Blanks and bytes above ASCII are escaped byte by byte in both the request and the cache
    // name: the two bytes of an accented e become %C3%A9.
    serve("/base/data/x%20y.json", 200, "blanks");
    serve("/base/assets/%C3%A9t%C3%A9.png", 200, "accents");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "data/x y.json"), "blanks");
    EXPECT_EQ(cached("data/x%20y.json"), "blanks");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "assets/\xc3\xa9t\xc3\xa9.png"), "accents");
    EXPECT_EQ(cached("assets/%C3%A9t%C3%A9.png"), "accents");
    // Walks all that the test left on disk. Apart from the executable, a file whose path relative
    // to the cache starts with ".." was written outside it.
    for (auto& entry : fs::recursive_directory_iterator(dir_.path())) {
        if (!entry.is_regular_file() || entry.path() == exe_path()) continue;
        auto rel = fs::relative(entry.path(), cache());
        EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << entry.path();
    }
}

// A "." or ".." segment would be resolved by the server but not by the cache:
// the file fetched (above the base) and the file cached (_/_/...) would differ,
// and two different files would share one cache entry. Such paths name no file.
TEST_F(RuntimeFiles, DotSegmentsAreRefusedLikePathsThatNameNoFile) {
    // The base lies two levels deep, so "../../outside.txt" would lead to /outside.txt. That file
    // is served, so following the dots would give its text rather than a 404, and null shows that
    // the path was refused.
    use_overlay(R"({"config":{"webserver":{"baseUrl":")" + server_.url("/files/sub") + R"("}}})");
    serve("/outside.txt", 200, "above the base");
    serve("/files/sub/_/_/alias.txt", 200, "the real alias");
    // Servers decode escapes before they resolve dot segments.
    for (const char* dotted : {"../../outside.txt", "..\\..\\outside.txt", "a/./b.txt", "a/..", ".", "config/../x",
                               "%2e%2e/%2e%2e/outside.txt", "%2E%2E/%2E%2E/outside.txt", ".%2e/.%2E/outside.txt",
                               "%2e./outside.txt", "a/%2e/b.txt", "%2e", "..%2f..%2foutside.txt", "a/%2e%2e%5Coutside.txt", "..?/outside.txt"}) {
        // The list covers dots that are plain, escaped, half escaped, and joined by an escaped
        // slash or backslash. In "..?/outside.txt" the question mark would end the path in a URL
        // and leave ".." as its last segment.
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), dotted), std::nullopt) << dotted;
        EXPECT_EQ(read_runtime_config_binary(test::fresh_context(app_), dotted), std::nullopt) << dotted;
        auto stored = write_runtime_config_text(test::fresh_context(app_), dotted, "x");
        ASSERT_FALSE(stored) << dotted;
        // The message shows the normalised path: "..\..\outside.txt" is reported with slashes, and
        // "config/../x" as "../x".
        EXPECT_EQ(stored.error(), "the runtime file path has a \".\" or \"..\" segment: \"" +
                                      normalize_relative_path(dotted) + "\"");
        EXPECT_FALSE(write_runtime_config_binary(test::fresh_context(app_), dotted, Bytes{1})) << dotted;
    }
    // Refused before the server is asked and before the cache folder is created.
    EXPECT_EQ(requests(), 0u);
    EXPECT_FALSE(fs::exists(cache()));

    // "_/_/alias.txt" is a file of its own, fetched as itself.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "_/_/alias.txt"), "the real alias");
    // Names that only begin or end with dots are ordinary names.
    serve("/files/sub/...", 200, "three dots");
    serve("/files/sub/.hidden/a..b", 200, "dotted names");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "..."), "three dots");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), ".hidden/a..b"), "dotted names");
    // So are escapes that decode to something else.
    serve("/files/sub/%2e%2ex", 200, "escaped dots and more");
    // "%2e%2ex" decodes to "..x", an ordinary name, so a check that merely looks for escaped dots
    // would refuse too much.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "%2e%2ex"), "escaped dots and more");
}

// Each pair would once have shared one cache file, so the second read answered
// the first file without asking the server.
TEST_F(RuntimeFiles, DifferentPathsNeverShareACacheFile) {
    // Each pair holds a name with a special character and the same name with "_" in its place, so
    // a cache that replaced such characters by "_" would mix the two up.
    const std::pair<std::string, std::string> pairs[] = {
        {"a b.txt", "a_b.txt"},         {"\xc3\xa9.json", "_.json"},  {"q.json?x=1", "q.json_x_1"},
        {"h.json#frag", "h.json_frag"}, {"50%.json", "50_.json"},
    };
    for (const auto& [first, second] : pairs) {
        // What the server is asked for (a fragment never leaves the client).
        auto target = [](const std::string& rel) {
            // Everything from "#" on is cut: "h.json#frag" is requested as h.json. Without a "#",
            // find gives npos and substr keeps the whole string.
            std::string url = runtime_file_url("/base", rel);
            return url.substr(0, url.find('#'));
        };
        serve(target(first), 200, "body of " + first);
        serve(target(second), 200, "body of " + second);
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), first), "body of " + first);
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), second), "body of " + second) << second;
        // Reading the first again shows that storing the second did not overwrite it.
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), first), "body of " + first) << first;
    }
    // Names of kept characters only keep the names they always had.
    EXPECT_EQ(cached("a_b.txt"), "body of a_b.txt");
    // Letters, dots and "_" are stored as they are, while the blank becomes %20, so the two names
    // stay apart on disk.
    EXPECT_EQ(cached("q.json_x_1"), "body of q.json_x_1");
    EXPECT_EQ(cached("a%20b.txt"), "body of a b.txt");
}

// An interrupted write leaves its temporary file beside the target. No
// relative path can name it (it once answered a torn file by name), and the
// next process that writes into that folder removes it.
TEST_F(RuntimeFiles, TemporaryFilesCannotBeNamedAndLeftoversGo) {
    const long long dead = 4194305;  // above any process number the system hands out
    // The path is built from the target, a process number and a further number, so the test can
    // make a leftover that looks like one from a process that no longer runs.
    auto torn = temporary_path_for(cache() / "dir0" / "f35.bin", dead, 0);
    fs::create_directories(torn.parent_path());
    test::write_bytes(torn, "torn");  // stands for what a killed writer left
    // Carries this process's own number, so it stands for a write in progress. Adding 0LL widens
    // the number to long long, like `dead`.
    auto fresh = temporary_path_for(cache() / "dir0" / "f36.bin", ::getpid() + 0LL, 99);
    test::write_bytes(fresh, "ours, still being written");

    std::string name = torn.filename().string();
    // Tried by its present name, with the "config/" prefix, and in the spelled-out form
    // "f35.bin.tmp-4194305-0". The server has none of them, so null means that the file on disk
    // was not answered.
    for (const std::string& rel : {"dir0/" + name, "config/dir0/" + name, "dir0/f35.bin.tmp-" + std::to_string(dead) + "-0"}) {
        EXPECT_EQ(read_runtime_config_binary(test::fresh_context(app_), rel), std::nullopt) << rel;
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), rel), std::nullopt) << rel;
    }

    // The process number in the name decides: the leftover of the dead process goes, the file of
    // the running one stays.
    remove_stale_temporaries(cache() / "dir0");
    EXPECT_FALSE(fs::exists(torn));
    EXPECT_TRUE(fs::exists(fresh)) << "a live process's temporary stays";

    // Writing through the command sweeps a folder of leftovers once per process.
    fs::create_directories(cache() / "dir1");
    // A second folder, which no command has written to yet, so the sweep is still due there.
    test::write_bytes(temporary_path_for(cache() / "dir1" / "a", dead, 1), "torn");
    ASSERT_TRUE(write_runtime_config_binary(test::fresh_context(app_), "dir1/b", Bytes{1}));
    std::vector<std::string> left;
    for (auto& entry : fs::directory_iterator(cache() / "dir1")) left.push_back(entry.path().filename().string());
    // "b" alone is left: the leftover is gone, and the write has put away its own temporary file.
    EXPECT_EQ(left, std::vector<std::string>{"b"});
}

TEST_F(RuntimeFiles, PathsThatNameNoFileAreRefusedBeforeAnyFetch) {
    // The base itself is served, so a request with an empty name would succeed and return the
    // index. Null must therefore come from the refusal.
    serve("/base/", 200, "the index");
    // "config//config/" becomes "/config/" after one pass and empty after the second, so checking
    // the first result alone would let it through.
    for (const char* nothing : {"", "/", "config/", "config//config/", "\\"}) {
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), nothing), std::nullopt) << nothing;
        EXPECT_EQ(read_runtime_config_binary(test::fresh_context(app_), nothing), std::nullopt) << nothing;
        auto stored = write_runtime_config_text(test::fresh_context(app_), nothing, "x");
        EXPECT_FALSE(stored) << nothing;
        EXPECT_FALSE(write_runtime_config_binary(test::fresh_context(app_), nothing, Bytes{1}));
    }
    EXPECT_EQ(requests(), 0u);
    // An empty name joined to the cache folder is the folder's own path, so a write let through
    // could have put a file there.
    EXPECT_FALSE(fs::is_regular_file(cache()));
}

TEST_F(RuntimeFiles, NothingToFetchFromAnswersNull) {
    // The file is there under both /base and the root, so a command that made up a base on this
    // server would be found out by the request count.
    serve("/base/a.json", 200, "x");
    serve("/a.json", 200, "x");
    const char* overlays[] = {
        R"({"config":{"app":{"name":"t"}}})",                        // no base URL
        R"({"config":{"webserver":{"url":"file:///etc"}}})",         // not a web server
        R"({"config":{"webserver":{"url":"ftp://127.0.0.1/"}}})",
        R"({"config":{"webserver":{"url":"http://127.0.0.1:1"}}})",  // nothing listens there
        "not json",
    };
    for (const char* overlay : overlays) {
        use_overlay(overlay);
        EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "a.json"), std::nullopt) << overlay;
        EXPECT_EQ(read_runtime_config_binary(test::fresh_context(app_), "a.json"), std::nullopt) << overlay;
    }
    // No markers at all, so there is no overlay and no base URL.
    test::write_bytes(exe_path(), "no overlay at all");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "a.json"), std::nullopt);
    EXPECT_EQ(requests(), 0u);
    EXPECT_FALSE(fs::exists(cache()));

    // A scheme in capitals is still a web server.
    use_overlay(R"({"config":{"webserver":{"url":")" + std::string("HTTP") + server_.url("/base").substr(4) + R"("}}})");
    // The overlay before this line has the "http" of the server's address cut off and "HTTP" put
    // in its place. The answer shows that the scheme is compared without regard to case.
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "a.json"), "x");
}

TEST_F(RuntimeFiles, UnwritableCacheAnswersNullOnReadAndTheErrorOnWrite) {
    serve("/base/a.json", 200, "fetched");
    fs::create_directories(dir_.path() / "data");
    // A file with the folder's name keeps the folder from being created, so nothing can be stored.
    test::write_bytes(cache(), "a file where the cache folder belongs");
    EXPECT_EQ(read_runtime_config_text(test::fresh_context(app_), "a.json"), std::nullopt);
    EXPECT_EQ(read_runtime_config_binary(test::fresh_context(app_), "a.json"), std::nullopt);
    // Both reads reached the server and still answered null: a file that cannot be cached is not
    // answered, and the second read has no copy to use.
    EXPECT_EQ(requests(), 2u);
    auto stored = write_runtime_config_text(test::fresh_context(app_), "a.json", "x");
    ASSERT_FALSE(stored);
    // A write passes the reason on to its caller, while the reads above give a bare null.
    EXPECT_FALSE(stored.error().empty());
}

TEST_F(RuntimeFiles, ClearRemovesBothCachesAndToleratesTheirAbsence) {
    ASSERT_TRUE(write_runtime_config_text(test::fresh_context(app_), "screens/a.json", "x"));
    fs::create_directories(dir_.path() / "data" / "service-cache" / "svc");
    test::write_bytes(dir_.path() / "data" / "service-cache" / "svc" / "0123456789abcdef.json", "{}");
    // Lies beside the two caches, so clearing must remove those two folders and not the data
    // directory as a whole.
    test::write_bytes(dir_.path() / "data" / "keep.txt", "other data stays");

    EXPECT_TRUE(clear_runtime_config_cache(test::fresh_context(app_)));
    EXPECT_FALSE(fs::exists(cache()));
    EXPECT_FALSE(fs::exists(dir_.path() / "data" / "service-cache"));
    EXPECT_TRUE(fs::exists(dir_.path() / "data" / "keep.txt"));
    // Nothing is left to remove, and that is a success too.
    EXPECT_TRUE(clear_runtime_config_cache(test::fresh_context(app_)));

    test::TempDir empty;
    // Here even the data directory does not exist, as in an application that has stored nothing
    // yet.
    test::FakeApp fresh(empty.path() / "never-created");
    EXPECT_TRUE(clear_runtime_config_cache(test::fresh_context(fresh)));
}

}  // namespace
}  // namespace quill
