// The dispatcher: name matching, argument decoding and its exact error texts,
// and the bodies it answers itself.
#include <gtest/gtest.h>

#include "common/json_depth.h"
#include "app/dispatch.h"
#include "host/config/overlay_fixture.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;

// Runs dispatch_command directly, without lanes, and compares its answers and error texts word for
// word. Most tests go through call, which wraps a name and payload in a CommandCall and gathers
// what came back in this struct; error_of adds the checks that the command was taken and answered
// once. Tests that look at files or the exit code pass their own FakeApp, and others get a fresh
// one for each call. The later tests cover nesting depth, first in process and then through the
// command tool as a separate program.
struct Outcome {
    bool handled = false;
    // A count and not a flag, so that a command answered twice is noticed.
    int answers = 0;
    // Starts as a success with empty text, so an unanswered call looks like a success unless
    // `answers` is checked too.
    CommandAnswer answer = std::string();
};

// Without `app` the command runs in a temporary folder that is gone when this returns, so nothing
// carries over to the next call. The callback writes to a local, so the answer has to come before
// dispatch_command returns.
Outcome call(const std::string& name, std::variant<json, std::vector<std::uint8_t>> payload,
             test::FakeApp* app = nullptr) {
    test::TempDir dir;
    test::FakeApp fallback(dir.path());
    Outcome out;
    CommandCall c{name, std::move(payload), [&](CommandAnswer a) {
                      ++out.answers;
                      out.answer = std::move(a);
                  }};
    out.handled = dispatch_command(c, app ? *app : fallback);
    return out;
}

std::string error_of(const std::string& name, json args) {
    auto out = call(name, std::move(args));
    EXPECT_TRUE(out.handled);
    EXPECT_EQ(out.answers, 1);
    // The "ok: " prefix makes an unexpected success show up as a text mismatch, with the answer in
    // the failure message.
    return out.answer ? "ok: " + *out.answer : out.answer.error();
}

TEST(Dispatch, UnknownNamesAreNotHandledAndNotAnswered) {
    // Names match exactly: another case, a trailing space or an extra leading letter is enough to
    // be passed over.
    for (const char* name : {"Exit_app", "exit_app ", "xexit_app", "", "EXIT_APP", "listen"}) {
        auto out = call(name, json::object());
        EXPECT_FALSE(out.handled) << name;
        EXPECT_EQ(out.answers, 0) << name;
    }
}

TEST(Dispatch, ArgumentErrorTexts) {
    struct Case {
        const char* name;
        json args;
        std::string expected;
    };
    // Arguments that are not an object count as having no keys, so an empty array gives the
    // missing-key text. With {"params": 7} the error is about `actionId`, which shows that the
    // missing first argument is reported before the second one's wrong type. An integer outside 0
    // to 255 is an invalid value for u8, while 1.5 is an invalid type.
    const Case cases[] = {
        {"read_runtime_config_text", json::object(),
         "invalid args `relativePath` for command `read_runtime_config_text`: command read_runtime_config_text "
         "missing required key relativePath"},
        {"read_runtime_config_text", json::array(),
         "invalid args `relativePath` for command `read_runtime_config_text`: command read_runtime_config_text "
         "missing required key relativePath"},
        {"read_runtime_config_text", {{"relativePath", 5}},
         "invalid args `relativePath` for command `read_runtime_config_text`: invalid type: integer `5`, expected a "
         "string"},
        {"read_runtime_config_text", {{"relativePath", nullptr}},
         "invalid args `relativePath` for command `read_runtime_config_text`: invalid type: null, expected a string"},
        {"run_app_action", {{"actionId", "x"}, {"params", json::array()}},
         "invalid args `params` for command `run_app_action`: invalid type: sequence, expected a map"},
        {"run_app_action", {{"params", 7}},
         "invalid args `actionId` for command `run_app_action`: command run_app_action missing required key actionId"},
        {"write_runtime_config_binary", {{"relativePath", "a.bin"}, {"contents", {1, 256}}},
         "invalid args `contents` for command `write_runtime_config_binary`: invalid value: integer `256`, expected u8"},
        {"write_runtime_config_binary", {{"relativePath", "a.bin"}, {"contents", {-1}}},
         "invalid args `contents` for command `write_runtime_config_binary`: invalid value: integer `-1`, expected u8"},
        {"write_runtime_config_binary", {{"relativePath", "a.bin"}, {"contents", {1.5}}},
         "invalid args `contents` for command `write_runtime_config_binary`: invalid type: floating point `1.5`, "
         "expected u8"},
        {"write_config_json", {{"path", 3}, {"value", 1}},
         "invalid args `path` for command `write_config_json`: invalid type: integer `3`, expected a string"},
        {"initialize_runtime_data", {{"configId", 1}},
         "invalid args `configId` for command `initialize_runtime_data`: invalid type: integer `1`, expected a string"},
        {"clear_runtime_config_cache", {{"configId", true}},
         "invalid args `configId` for command `clear_runtime_config_cache`: invalid type: boolean `true`, expected a "
         "string"},
        {"query_resource", {{"resourceId", json::object()}},
         "invalid args `resourceId` for command `query_resource`: invalid type: map, expected a string"},
        {"request_service", json::object(),
         "invalid args `request` for command `request_service`: command request_service missing required key request"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.name, c.args), c.expected) << c.name << " " << c.args.dump();
}

TEST(Dispatch, BytesPayloadIsRefusedForKeyedArguments) {
    std::vector<std::uint8_t> raw = {1, 2, 3};
    auto out = call("read_runtime_config_text", raw);
    ASSERT_TRUE(out.handled);
    ASSERT_FALSE(out.answer);
    EXPECT_EQ(out.answer.error(),
              "invalid args `relativePath` for command `read_runtime_config_text`: command read_runtime_config_text "
              "expected a value for key relativePath but the IPC call used a bytes payload");
    // Commands without arguments do not look at the payload at all.
    auto exit = call("read_config_json", raw);
    // read_config_json refuses bytes as well, though OwnBodies gets null from it for a JSON
    // payload; read_active_config_id on the next line is the one that answers here.
    EXPECT_FALSE(exit.answer);
    EXPECT_TRUE(call("read_active_config_id", raw).answer.has_value());
}

TEST(Dispatch, OwnBodies) {
    test::TempDir dir;
    test::FakeApp app(dir.path());
    EXPECT_EQ(*call("initialize_runtime_data", json{{"configId", "shop"}}).answer, "null");
    // A null configId is accepted like a missing optional; ArgumentErrorTexts shows that a number
    // is not.
    EXPECT_EQ(*call("initialize_runtime_data", json{{"configId", nullptr}}).answer, "null");
    EXPECT_EQ(*call("read_config_json", json{{"path", "x"}}).answer, "null");
    // A missing value and an explicit null give the same answer.
    EXPECT_EQ(*call("write_config_json", json::object()).answer, "null");
    EXPECT_EQ(*call("write_config_json", json{{"value", nullptr}}).answer, "null");
    // The value comes back as compact text with its keys sorted, so b before a turns into a before
    // b.
    EXPECT_EQ(*call("write_config_json", json{{"value", {{"b", 1}, {"a", "x"}}}}).answer, R"({"a":"x","b":1})");
    auto exit = call("exit_app", json(), &app);
    EXPECT_EQ(*exit.answer, "null");
    // FakeApp records the code instead of ending the test program; it holds -1 while exit_app has
    // not run.
    EXPECT_EQ(app.exit_code, 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "these commands touch no file";
}

TEST(Dispatch, AnyPayloadGetsAnAnswerOrAnErrorText) {
    // Mixes payloads that are no objects at all with objects whose one known key has the wrong
    // type or an empty value.
    const json payloads[] = {nullptr, 1, "text", json::array({1, 2}), json::object(), {{"relativePath", json::array()}},
                             {{"request", "x"}}, {{"contents", "x"}}, {{"actionId", ""}, {"params", nullptr}}};
    const char* names[] = {"clear_runtime_config_cache", "embedded_config_overlay", "initialize_runtime_data",
                           "query_resource", "read_active_config_id", "read_config_json",
                           "read_runtime_config_binary", "read_runtime_config_text", "request_service",
                           "write_config_json", "write_runtime_config_binary", "write_runtime_config_text"};
    for (const char* name : names) {
        for (const auto& payload : payloads) {
            auto out = call(name, payload);
            EXPECT_TRUE(out.handled);
            // Exactly one answer, success or error: with none the page would wait for ever.
            EXPECT_EQ(out.answers, 1) << name << " " << payload.dump();
        }
    }
}

// The page shows failures to the user; the user's home folder is not in them.
TEST(Dispatch, ErrorTextsNameFilesRelativeToTheDataFolder) {
    test::TempDir dir;
    test::FakeApp app(dir.path() / "data");
    // The service answers 200, so the request_service case fails only when its body is to be
    // stored: a GET whose cache entry cannot be kept fails as a whole.
    test::LoopbackServer server([](const test::HttpExchange&) { return test::HttpReply{200, "{}", {}}; });
    // Far beyond the 255 bytes that common file systems allow for one name, so the write fails
    // whatever the permissions are.
    const std::string long_name(10000, 'n');
    struct Case {
        const char* name;
        json args;
        std::string shown;  // what the text says instead
    };
    // The long name fails at the file, so the full path is shown. In the "blocked" cases a folder
    // cannot be made where a file lies, so the text ends at that folder.
    const Case cases[] = {
        {"write_runtime_config_text", {{"relativePath", "data/" + long_name}, {"contents", "x"}},
         "(<app data>/runtime-resource-cache/data/" + long_name},
        {"write_runtime_config_binary", {{"relativePath", "blocked/x.bin"}, {"contents", {1}}},
         "(<app data>/runtime-resource-cache/blocked)"},
        {"request_service",
         {{"request", {{"serviceId", "blocked"}, {"method", "GET"}, {"url", server.url()}}}},
         "(<app data>/service-cache/blocked)"},
    };
    // Files where the commands need folders.
    std::filesystem::create_directories(dir.path() / "data" / "runtime-resource-cache");
    std::filesystem::create_directories(dir.path() / "data" / "service-cache");
    test::write_bytes(dir.path() / "data" / "runtime-resource-cache" / "blocked", "a file");
    test::write_bytes(dir.path() / "data" / "service-cache" / "blocked", "a file");
    for (const auto& c : cases) {
        auto out = call(c.name, c.args, &app);
        ASSERT_FALSE(out.answer) << c.name;
        // Two checks are needed: the real folder must be absent, and the rest of the path must
        // still be there to tell which file failed.
        EXPECT_EQ(out.answer.error().find(dir.path().string()), std::string::npos) << out.answer.error();
        EXPECT_NE(out.answer.error().find(c.shown), std::string::npos) << out.answer.error();
    }
    // The replacement works on the text, wherever the folder occurs in it, so /x/y/z keeps its
    // tail and becomes <app data>/z.
    EXPECT_EQ(hide_folder("a /x/y and /x/y/z, /x/yz", "/x/y"), "a <app data> and <app data>/z, <app data>z");
}

// `levels` arrays inside each other; parsed from text, as the bridge does,
// since building it by copies would itself recurse once per level.
json nested(std::size_t levels) { return json::parse(std::string(levels, '[') + std::string(levels, ']')); }

// The depth check has to come before anything copies, writes or decodes the arguments, since those
// steps recurse once per level. The commands here differ in what they do with the value, and the
// refusal is the same for each.
TEST(Dispatch, ArgumentsNestedTooDeepAreRefusedBeforeAnyBodyRuns) {
    test::TempDir dir;
    test::FakeApp app(dir.path());
    const std::string detail = "invalid value: nested deeper than 256 levels";
    struct Case {
        const char* name;
        const char* key;
    };
    // Each once crashed the process at this depth: copying or writing the value recursed.
    const Case cases[] = {{"write_config_json", "value"},  {"run_app_action", "params"}, {"request_service", "request"},
                          {"exit_app", "extra"},          {"write_runtime_config_binary", "contents"}};
    for (const auto& c : cases) {
        json args = json::object();
        args[c.key] = nested(100000);
        // Moved and not copied, because a copy of 100000 levels would itself recurse that deep
        // inside the test.
        auto out = call(c.name, std::move(args), &app);
        ASSERT_TRUE(out.handled);
        ASSERT_FALSE(out.answer) << c.name;
        // `extra` is no argument of exit_app and is refused all the same: the check covers the
        // keys that were sent, not just those the command reads.
        EXPECT_EQ(out.answer.error(), "invalid args `" + std::string(c.key) + "` for command `" + c.name + "`: " + detail);
    }
    EXPECT_EQ(app.exit_code, -1) << "exit_app did not run";
    // The payload is itself an array, so there is no key to name and the text leaves that part
    // out.
    EXPECT_EQ(call("read_config_json", nested(300)).answer.error(),
              "invalid args for command `read_config_json`: " + detail);

    // At the limit a value still goes through, and comes back whole.
    json args = json::object();
    // The limit counts the value alone, without the object around it: 256 levels pass here and 257
    // fail below.
    args["value"] = nested(256);
    EXPECT_EQ(*call("write_config_json", std::move(args)).answer, std::string(256, '[') + std::string(256, ']'));
    args = json::object();
    args["value"] = nested(257);
    EXPECT_FALSE(call("write_config_json", std::move(args)).answer);
}

TEST(JsonDepth, TextCountsBracketsOutsideStrings) {
    struct Case {
        std::string text;
        bool deeper_than_two;
    };
    // The depth that counts is the greatest reached, so [[]][[]] stays at 2. Brackets inside a
    // string are skipped, and an escaped quote does not end the string. Closing brackets never
    // take the count below zero: otherwise the five in ]]]]][[[ would bring it to -5, and the
    // three opening ones only back to -2, hiding a depth of 3.
    const Case cases[] = {
        {"[[1]]", false},          {"[[[1]]]", true},      {R"({"a":{"b":{}}})", true},
        {R"(["[[[[", "\"[["])", false}, {"[[]][[]]", false}, {"]]]]][[[", true},
        {"\"unterminated [[[", false},
    };
    for (const auto& c : cases) EXPECT_EQ(json_text_deeper_than(c.text, 2), c.deeper_than_two) << c.text;
    EXPECT_FALSE(json_deeper_than(json::parse("[[1],{\"a\":2}]"), 2));
    // The array is level 1, the object 2 and the inner [2] level 3; with a plain number there, as
    // on the line before, it ends at 2.
    EXPECT_TRUE(json_deeper_than(json::parse("[[1],{\"a\":[2]}]"), 2));
    EXPECT_FALSE(json_deeper_than(json(5), 0));
    // An empty array is already one level, while the bare number above is none.
    EXPECT_TRUE(json_deeper_than(json::array(), 0));
}

TEST(Dispatch, TheCommandToolRefusesADeepValueInsteadOfCrashing) {
    // The largest single argument the system passes to a program is 128 KiB.
    std::string deep = "{\"value\":" + std::string(60000, '[') + std::string(60000, ']') + "}";
    // The argument has 120010 characters, 120000 brackets and 10 around them, which stays below
    // the 131072 the system allows. A separate process is used so that a crash would show as an
    // exit code instead of ending the test program.
    auto run = test::run_process({test::build_dir() + "/quillaron_hostcmd", "write_config_json", deep});
    EXPECT_EQ(run.exit_code, 1);
    // The tool prints the same text the dispatcher gives in process, followed by a line end, on
    // its normal output.
    EXPECT_EQ(run.out, "invalid args `value` for command `write_config_json`: invalid value: nested deeper than 256 levels\n");
}

}  // namespace
}  // namespace quill
