// Applications packed by tools/pack-app: the real executable reads its own
// overlay through the command dispatcher.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/config/overlay_fixture.h"
#include "support/test_support.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Runs the packer and the executables it produces as separate processes and compares what they
// print. A test packs a configuration onto quillaron_hostcmd with pack(), checks the exit code,
// then asks the new executable through run(), which turns the exit code and standard output into
// one string. Answers are JSON, so a text answer appears quoted with its inner quotes escaped, and
// a missing one as null. Processes started by one test share a data directory, so what one caches
// the next can read.
std::string hostcmd() { return test::build_dir() + "/quillaron_hostcmd"; }
// The packer is run from the source tree, while the executable it packs comes from the build
// directory.
std::string pack_app() { return test::source_dir() + "/tools/pack-app"; }

class PackedApp : public ::testing::Test {
protected:
    // The result is handed back unchecked, since some tests expect the packer to fail. `extra`
    // goes behind the fixed arguments.
    test::ProcessResult pack(const std::string& runtime, const std::string& config_text, const std::string& out,
                             std::vector<std::string> extra = {}) {
        // The counter gives each call in a test its own configuration file, so a second pack does
        // not overwrite the first one's input.
        auto config = dir_.path() / ("config-" + std::to_string(++configs_) + ".json");
        test::write_bytes(config, config_text);
        std::vector<std::string> argv = {pack_app(), "--runtime", runtime, "--config", config.string(), "--out", out};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return test::run_process(argv);
    }
    // Runs one command of `exe`; "ok: " and the answer, or "error: " and the text.
    std::string run(const std::string& exe, const std::string& name, const std::string& args = "") {
        std::vector<std::string> argv = {exe, name};
        // Empty `args` means no argument at all, not an empty one.
        if (!args.empty()) argv.push_back(args);
        // The data directory is moved below the temporary one, so the commands leave the user's
        // own data alone and start each test with an empty cache.
        auto result = test::run_process(argv, {{"XDG_DATA_HOME", (dir_.path() / "xdg").string()}});
        std::string out = result.out;
        if (!out.empty() && out.back() == '\n') out.pop_back();
        // The prefix comes from the exit code alone; the text is standard output in both cases.
        return (result.exit_code == 0 ? "ok: " : "error: ") + out;
    }

    test::TempDir dir_;
    int configs_ = 0;
};

TEST_F(PackedApp, BareExecutableHasTheEmptyOverlay) {
    // The empty overlay is a text, printed as "", while the lookups below have nothing to find and
    // print null.
    EXPECT_EQ(run(hostcmd(), "embedded_config_overlay"), "ok: \"\"");
    EXPECT_EQ(run(hostcmd(), "read_active_config_id"), "ok: null");
    EXPECT_EQ(run(hostcmd(), "read_runtime_config_text", R"({"relativePath":"app.config.json"})"), "ok: null");
    EXPECT_EQ(run(hostcmd(), "read_runtime_config_text", R"({"relativePath":"build-info.json"})"), "ok: null");
}

TEST_F(PackedApp, PackedExecutableAnswersFromItsOverlay) {
    std::string app = (dir_.path() / "app").string();
    auto packed = pack(hostcmd(), R"({"routes": [], "app": {"name": "demo", "z": 1}, "screens": []})", app);
    ASSERT_EQ(packed.exit_code, 0) << packed.err;

    struct stat info {};
    ASSERT_EQ(::stat(app.c_str(), &info), 0);
    // The packed file has to stay executable, or the runs below could not start it.
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    EXPECT_GT(fs::file_size(app), fs::file_size(hostcmd()));

    // The configuration has no appName, so the id comes from app.name.
    EXPECT_EQ(run(app, "read_active_config_id"), "ok: \"demo\"");
    // Written as routes, app, screens, but answered with sorted keys.
    EXPECT_EQ(run(app, "read_runtime_config_text", R"({"relativePath":"app.config.json"})"),
              R"(ok: "{\"app\":{\"name\":\"demo\",\"z\":1},\"routes\":[],\"screens\":[]}")");
    // No --build-info was given, so this content comes from the packer; just the presence of a
    // "schema" key is checked. The backslashes in the pattern match the escaped quotes of the
    // printed JSON.
    auto build_info = run(app, "read_runtime_config_text", R"({"relativePath":"build-info.json"})");
    EXPECT_NE(build_info.find("\\\"schema\\\""), std::string::npos) << build_info;
    // The binary command does not answer from the overlay, and this configuration names no server
    // to fetch from.
    EXPECT_EQ(run(app, "read_runtime_config_binary", R"({"relativePath":"app.config.json"})"), "ok: null");

    // Packing a packed application again appends a second overlay: the later one counts.
    std::string again = (dir_.path() / "again").string();
    auto info_file = dir_.path() / "build-info.json";
    test::write_bytes(info_file, R"({"build": 7})");
    // The already packed application serves as the runtime here, so the result holds both
    // overlays. The new id sits in _meta, with no name from the first configuration mixed in.
    packed = pack(app, R"({"_meta": {"configurationId": "second"}})", again, {"--build-info", info_file.string()});
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
    EXPECT_EQ(run(again, "read_active_config_id"), "ok: \"second\"");
    EXPECT_EQ(run(again, "read_runtime_config_text", R"({"relativePath":"build-info.json"})"),
              R"(ok: "{\"build\":7}")");
    // This command gives the overlay text as stored: "config" stands before "buildInfo", where
    // sorting would have turned them round.
    EXPECT_EQ(run(again, "embedded_config_overlay"),
              R"(ok: "{\"config\":{\"_meta\":{\"configurationId\":\"second\"}},\"buildInfo\":{\"build\":7}}")");
}

TEST_F(PackedApp, PackerRefusesWhatIsNoConfiguration) {
    std::string out = (dir_.path() / "app").string();
    // The first is broken JSON; the others are valid JSON but no object. Each must leave a message
    // on standard error and no output file.
    for (const char* config : {"{", "[1]", "null", "\"text\""}) {
        auto packed = pack(hostcmd(), config, out);
        EXPECT_EQ(packed.exit_code, 1) << config;
        EXPECT_FALSE(packed.err.empty()) << config;
        EXPECT_FALSE(fs::exists(out)) << config;
    }
    // The configuration is valid this time, so the failure is due to the missing runtime.
    auto missing = pack((dir_.path() / "no-runtime").string(), "{}", out);
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PackedApp, RuntimeFilesThroughThePackedExecutable) {
    test::LoopbackServer server([](const test::HttpExchange& request) {
        if (request.target == "/files/screens/home.screen.json") return test::HttpReply{200, "{\"id\":\"home\"}", {}};
        return test::HttpReply{404, "", {}};
    });
    std::string app = (dir_.path() / "app").string();
    // The server's address is known only once it runs, so it is spliced into the configuration
    // between two raw strings.
    auto packed = pack(hostcmd(), R"({"app":{"name":"web"},"webserver":{"baseUrl":{"prod":")" + server.url("/files/") +
                                      R"("}}})",
                       app);
    ASSERT_EQ(packed.exit_code, 0) << packed.err;

    EXPECT_EQ(run(app, "read_runtime_config_text", R"({"relativePath":"config/screens/home.screen.json"})"),
              R"(ok: "{\"id\":\"home\"}")");
    // The same file without the "config/" prefix, as a list of byte values: 123 is the opening
    // brace, 34 a quote, and so on for the 13 bytes.
    EXPECT_EQ(run(app, "read_runtime_config_binary", R"({"relativePath":"screens/home.screen.json"})"),
              "ok: [123,34,105,100,34,58,34,104,111,109,101,34,125]");
    // Two processes asked for the file but the server saw one request, so the second was answered
    // from the cache on disk.
    EXPECT_EQ(server.request_count(), 1u);
    EXPECT_EQ(run(app, "read_runtime_config_text", R"({"relativePath":"screens/none.json"})"), "ok: null");
    EXPECT_EQ(run(app, "write_runtime_config_text", R"({"relativePath":"config/a.json","contents":"x"})"),
              "ok: \"a.json\"");
    // rfind with position 0 finds the prefix at the start or not at all, so this is a starts-with
    // check.
    EXPECT_EQ(run(app, "write_runtime_config_text", R"({"relativePath":"","contents":"x"})").rfind("error: ", 0), 0u);
    EXPECT_EQ(run(app, "clear_runtime_config_cache", R"({"configId":"web"})"), "ok: null");
    EXPECT_FALSE(fs::exists(dir_.path() / "xdg" / "com.quillaron.runtime.config-neutral" / "runtime-resource-cache"));
}

}  // namespace
}  // namespace quill
