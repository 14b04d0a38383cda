// The framework side of a page call: the permission check, the handler and
// the framework's own answers; and which pages count as the app's origin.
#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "platform/link_opener.h"
#include "platform/page_files.h"
#include "platform/page_call.h"
#include "support/test_support.h"

namespace quill {
namespace {

using nlohmann::json;

// The answer starts as a successful empty string, so it means something only when answers is 1.
// The count also exposes a call that is answered twice or not at all.
struct Outcome {
    int answers = 0;
    int handler_calls = 0;
    CommandAnswer answer = std::string();
};

// Runs one call through the permission check and the real dispatcher, with a fresh app each time.
// By default the permissions grant nothing.
Outcome page_call(const std::string& name, json args, const PermissionData& permissions = {}) {
    test::TempDir dir;
    test::FakeApp app(dir.path());
    Outcome out;
    // The wrapper counts before it dispatches, so a call stopped earlier shows as zero handler
    // calls.
    CommandHandler handler = [&](CommandCall& call, AppHandle& handle) {
        ++out.handler_calls;
        return dispatch_command(call, handle);
    };
    // The callback writes to a local by reference, so the answer has to arrive before this
    // function returns.
    CommandCall call{name, std::move(args), [&](CommandAnswer a) {
                         ++out.answers;
                         out.answer = std::move(a);
                     }};
    PermissionCheck check(permissions);
    handle_page_call(call, handler, check, app);
    return out;
}

TEST(PageCall, HostCommandsReachTheHandler) {
    auto out = page_call("write_config_json", {{"value", {{"b", 1}, {"a", 2}}}});
    EXPECT_EQ(out.handler_calls, 1);
    EXPECT_EQ(out.answers, 1);
    // The keys come back sorted because nlohmann::json keeps objects in an ordered map; the call
    // passed b first.
    EXPECT_EQ(out.answer.value_or("error"), R"({"a":2,"b":1})");

    // The handler's own errors pass through unchanged.
    out = page_call("read_runtime_config_text", json::object());
    ASSERT_FALSE(out.answer);
    EXPECT_EQ(out.answer.error(),
              "invalid args `relativePath` for command `read_runtime_config_text`: command read_runtime_config_text "
              "missing required key relativePath");
}

TEST(PageCall, UnknownPlainNamesAreNotFound) {
    // Names must match exactly, including case and spaces. Without the plugin: prefix,
    // event|listen is a plain name too, so it gets "not found" and not a permission refusal.
    for (std::string name : {"no_such_command", "Exit_app", "exit_app ", "", "listen", "event|listen"}) {
        auto out = page_call(name, json::object());
        EXPECT_EQ(out.answers, 1) << name;
        ASSERT_FALSE(out.answer) << name;
        EXPECT_EQ(out.answer.error(), "Command " + name + " not found");
    }
}

TEST(PageCall, FrameworkCommandsAreRefusedBeforeAnyHandlerRuns) {
    for (std::string name : {std::string(kListenCommand), std::string(kOpenUrlCommand), std::string("plugin:event|emit"),
                             std::string("plugin:window|close"), std::string("plugin:exit_app")}) {
        // plugin:exit_app shows that the prefix decides: putting it before a host command's name
        // does not reach that command.
        auto out = page_call(name, {{"url", "https://example.com/"}});
        EXPECT_EQ(out.handler_calls, 0) << name;
        EXPECT_EQ(out.answers, 1) << name;
        ASSERT_FALSE(out.answer) << name;
        EXPECT_EQ(out.answer.error(),
                  "Command " + name + " not allowed: no permission granted to the application covers it");
    }
}

TEST(PageCall, AGrantedFrameworkCommandWithoutAPluginCommandIsNotFound) {
    PermissionData granted;
    // The grant gets the call past the permission check, but a plugin: name still does not fall
    // through to the host handler. The refusal merely turns into "not found".
    granted.granted = {std::string(kOpenUrlCommand)};
    auto out = page_call(std::string(kOpenUrlCommand), {{"url", "https://example.com/"}}, granted);
    EXPECT_EQ(out.handler_calls, 0);
    ASSERT_FALSE(out.answer);
    EXPECT_EQ(out.answer.error(), "Command plugin:link-opener|open_url not found");
}

TEST(PageCall, TheContextGrantsNothing) {
    EmbeddedPageFiles none;
    AppContext context = make_app_context(none);
    PermissionCheck check(context.permissions);
    // A value from refusal means the call is refused. Plain names get none, even anything_else,
    // which no command has; whether a name exists is settled later, by the dispatcher.
    EXPECT_TRUE(check.refusal(kListenCommand));
    EXPECT_TRUE(check.refusal(kOpenUrlCommand));
    for (std::string name : {"exit_app", "read_config_json", "request_service", "anything_else"})
        EXPECT_FALSE(check.refusal(name)) << name;
}

TEST(PageCall, AppOrigin) {
    // After the origin the address must end or go on with a slash or a question mark. A bare
    // prefix test would also accept localhostx, localhost.evil.example and another port.
    const std::pair<const char*, bool> cases[] = {
        {"quillaron://localhost/index.html", true},
        {"quillaron://localhost/customers/42", true},
        {"quillaron://localhost", true},
        {"quillaron://localhost?x=1", true},
        {"quillaron://localhost.evil.example/index.html", false},
        {"quillaron://localhost:8080/index.html", false},
        {"quillaron://localhostx/", false},
        {"http://127.0.0.1:5173/", false},
        {"http://localhost/index.html", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [uri, same] : cases) EXPECT_EQ(is_same_origin(uri, "quillaron://localhost"), same) << uri;

    EmbeddedPageFiles none;
    AppContext context = make_app_context(none);
    // Cleared so that the first half does not depend on the value compiled in. With no development
    // URL, the start page is the window's content file below the app's own scheme.
    context.build.dev_url.reset();
    EXPECT_EQ(app_origin(context), "quillaron://localhost");
    EXPECT_EQ(app_start_url(context), "quillaron://localhost/index.html");
    // A development URL replaces both: the origin drops its final slash, while the start URL is
    // used as given.
    context.build.dev_url = "http://127.0.0.1:5173/";
    EXPECT_EQ(app_origin(context), "http://127.0.0.1:5173");
    EXPECT_EQ(app_start_url(context), "http://127.0.0.1:5173/");
}

TEST(LinkOpener, ScriptAsksTheFrameworkThroughItsOwnCommand) {
    PluginSpec plugin = link_opener_plugin();
    EXPECT_EQ(plugin.name, "link-opener");
    // The script must name the same command the permission check looks up; if the two drifted
    // apart, a grant would no longer cover the script's call.
    EXPECT_NE(plugin.page_script.find(kOpenUrlCommand), std::string::npos);
}

}  // namespace
}  // namespace quill
