/*
 * Routes a named host command to the code that carries it out and hands back one answer.
 * dispatch_command checks the name against a fixed table, wraps the call in CommandArgs and passes
 * what run returns, JSON text or an error, to call.answer. In run, a branch that takes arguments
 * reads them before it calls a command body, so a bad argument ends the call before that body
 * starts.
 */
#include "lib/dispatch.h"

#include <array>

#include "config/config_commands.h"
#include "lib/command_args.h"
#include "local_store/local_store_commands.h"
#include "services/service_request.h"

namespace quill {

namespace {

using nlohmann::json;

// Answers are written compactly; text that is not valid UTF-8 never aborts the writer.
std::string to_text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

CommandAnswer answer_json(const json& value) { return to_text(value); }
CommandAnswer answer_null() { return std::string("null"); }

// An empty optional becomes the JSON text null and still counts as success. An empty text stays
// distinct from it, since that is answered as a pair of quote marks.
template <class T>
CommandAnswer answer_optional(const std::optional<T>& value) {
    return value ? answer_json(json(*value)) : answer_null();
}

CommandAnswer run(std::string_view name, const CommandArgs& args, AppHandle& app) {
    if (name == "clear_runtime_config_cache") {
        // Only a failed read of configId matters here; its value is not passed on.
        if (auto id = args.optional_text("configId"); !id) return fail(id.error());
        if (auto done = clear_runtime_config_cache(app); !done) return fail(done.error());
        return answer_null();
    }
    if (name == "embedded_config_overlay") return answer_optional(embedded_config_overlay(app));
    if (name == "exit_app") {
        // The exit is requested before the null reaches call.answer, so the answer goes out only
        // if request_exit returns.
        app.request_exit(0);
        return answer_null();
    }
    if (name == "initialize_runtime_data") {
        if (auto id = args.optional_text("configId"); !id) return fail(id.error());
        return answer_null();
    }
    if (name == "query_resource") {
        auto id = args.required_text("resourceId");
        if (!id) return fail(id.error());
        auto rows = query_resource(app, *id);
        if (!rows) return fail(rows.error());
        return answer_json(*rows);
    }
    if (name == "read_active_config_id") return answer_optional(read_active_config_id(app));
    if (name == "read_config_json") {
        if (auto path = args.optional_text("path"); !path) return fail(path.error());
        return answer_null();
    }
    if (name == "read_runtime_config_binary") {
        auto path = args.required_text("relativePath");
        if (!path) return fail(path.error());
        return answer_optional(read_runtime_config_binary(app, *path));
    }
    if (name == "read_runtime_config_text") {
        auto path = args.required_text("relativePath");
        if (!path) return fail(path.error());
        return answer_optional(read_runtime_config_text(app, *path));
    }
    if (name == "request_service") {
        auto raw = args.required_raw("request");
        if (!raw) return fail(raw.error());
        auto request = decode_service_request(*raw);
        // decode_service_request sees only the raw value, so args.error ties its message to the
        // argument name.
        if (!request) return fail(args.error("request", request.error()));
        auto response = quill::request_service(app, *request);
        if (!response) return fail(response.error());
        // Written directly, with the same compact form and replacement of invalid UTF-8 as in
        // to_text.
        return service_response_json(*response).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    if (name == "run_app_action") {
        auto action = args.required_text("actionId");
        if (!action) return fail(action.error());
        auto params = args.optional_object("params");
        if (!params) return fail(params.error());
        auto result = run_app_action(app, *action, *params);
        if (!result) return fail(result.error());
        return answer_json(*result);
    }
    if (name == "write_config_json") {
        if (auto path = args.optional_text("path"); !path) return fail(path.error());
        auto value = args.optional_value("value");
        if (!value) return fail(value.error());
        // Two layers are unpacked: the outer one may hold a read error, the inner one may be
        // empty. A present value is echoed, so an array of 1 and 2 comes back as [1,2]; this
        // branch stores nothing.
        return *value ? answer_json(**value) : answer_null();
    }
    if (name == "write_runtime_config_binary") {
        auto path = args.required_text("relativePath");
        if (!path) return fail(path.error());
        auto contents = args.required_bytes("contents");
        if (!contents) return fail(contents.error());
        auto stored = write_runtime_config_binary(app, *path, *contents);
        if (!stored) return fail(stored.error());
        return answer_json(*stored);
    }
    if (name == "write_runtime_config_text") {
        auto path = args.required_text("relativePath");
        if (!path) return fail(path.error());
        auto contents = args.required_text("contents");
        if (!contents) return fail(contents.error());
        auto stored = write_runtime_config_text(app, *path, *contents);
        if (!stored) return fail(stored.error());
        return answer_json(*stored);
    }
    // Reached only by a name that is in kHostCommands but has no branch above, so a new command
    // needs both.
    return fail("unreachable: " + std::string(name));
}

// The size is fixed by hand: one name too many fails to compile, while one too few leaves an empty
// entry that would match an empty command name.
constexpr std::array<std::string_view, 14> kHostCommands = {
    "clear_runtime_config_cache", "embedded_config_overlay",     "exit_app",
    "initialize_runtime_data",    "query_resource",              "read_active_config_id",
    "read_config_json",           "read_runtime_config_binary",  "read_runtime_config_text",
    "request_service",            "run_app_action",              "write_config_json",
    "write_runtime_config_binary", "write_runtime_config_text",
};

}  // namespace

bool is_host_command(std::string_view name) {
    for (auto known : kHostCommands)
        if (known == name) return true;
    return false;
}

// True means the call was answered, even if with an error; false leaves it unanswered.
bool dispatch_command(CommandCall& call, AppHandle& app) {
    if (!is_host_command(call.name)) return false;
    CommandArgs args(call);
    call.answer(run(call.name, args, app));
    return true;
}

}  // namespace quill
