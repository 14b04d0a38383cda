/*
 * Maps a command name to its body and its lane through one constant table. A call is looked up,
 * checked for depth, given a fresh context and run; its result or error then becomes the single
 * answer. The lane functions read the same table before a call is queued, so the name that chose
 * the lane also finds the body. Bodies return early with the first failing argument or operation,
 * and the dispatcher alone rewrites error texts before they reach the page.
 */
#include "app/dispatch.h"

#include <array>

#include "config/config_commands.h"
#include "app/call_context.h"
#include "app/command_args.h"
#include "common/path_segment.h"
#include "local_store/local_store_commands.h"
#include "services/service_request.h"

namespace quill {

namespace {

using nlohmann::json;

// Answers are written compactly; text that is not valid UTF-8 never aborts the writer.
template <class Json>
CommandAnswer answer_json(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
// Answers are JSON text already, so null is the four-letter word and not an empty string.
CommandAnswer answer_null() { return std::string("null"); }

template <class T>
CommandAnswer answer_optional(const std::optional<T>& value) {
    // An absent value is a successful null answer, not an error.
    return value ? answer_json(json(*value)) : answer_null();
}

// Each body decodes its arguments in the documented order; the first one that
// fails stops the command before anything runs.
using CommandBody = CommandAnswer (*)(const CommandArgs& args, CommandContext& context);

CommandAnswer clear_cache(const CommandArgs& args, CommandContext& context) {
    // Only the type matters here: a number as configId fails the command before the cache is
    // touched, while text, null or no value lets it go on.
    QUILL_TRY(args.optional_text("configId"));
    QUILL_TRY(clear_runtime_config_cache(context));
    return answer_null();
}

CommandAnswer overlay_text(const CommandArgs&, CommandContext& context) {
    return answer_optional(embedded_config_overlay(context));
}

CommandAnswer exit_app(const CommandArgs&, CommandContext& context) {
    context.app().request_exit(0);
    return answer_null();
}

CommandAnswer initialize_runtime_data(const CommandArgs& args, CommandContext&) {
    QUILL_TRY(args.optional_text("configId"));
    return answer_null();
}

CommandAnswer query_resource_rows(const CommandArgs& args, CommandContext& context) {
    auto id = QUILL_TRY(args.required_text("resourceId"));
    return answer_json(QUILL_TRY(query_resource(context, id)));
}

CommandAnswer active_config_id(const CommandArgs&, CommandContext& context) {
    return answer_optional(read_active_config_id(context));
}

CommandAnswer read_config_json(const CommandArgs& args, CommandContext&) {
    // Checks the type of `path` and reads no file; the answer is null for every well-formed call.
    QUILL_TRY(args.optional_text("path"));
    return answer_null();
}

CommandAnswer read_binary(const CommandArgs& args, CommandContext& context) {
    auto path = QUILL_TRY(args.required_text("relativePath"));
    return answer_optional(read_runtime_config_binary(context, path));
}

CommandAnswer read_text(const CommandArgs& args, CommandContext& context) {
    auto path = QUILL_TRY(args.required_text("relativePath"));
    return answer_optional(read_runtime_config_text(context, path));
}

CommandAnswer service(const CommandArgs& args, CommandContext& context) {
    auto raw = QUILL_TRY(args.required_raw("request"));
    auto request = decode_service_request(raw);
    // The decoder's error is only a detail, so it is wrapped to read like the other argument
    // errors.
    if (!request) return fail(args.error("request", request.error()));
    // Asking the context for the data folder also makes it known to the dispatcher, which can then
    // hide it in an error text.
    return answer_json(service_response_json(QUILL_TRY(request_service(context.data_dir(), *request))));
}

CommandAnswer app_action(const CommandArgs& args, CommandContext& context) {
    auto action = QUILL_TRY(args.required_text("actionId"));
    auto params = QUILL_TRY(args.optional_object("params"));
    return answer_json(QUILL_TRY(run_app_action(context, action, params)));
}

CommandAnswer write_config_json(const CommandArgs& args, CommandContext&) {
    QUILL_TRY(args.optional_text("path"));
    auto value = QUILL_TRY(args.optional_value("value"));
    // The page gets its own value back and nothing is stored; a missing or null value is answered
    // with null.
    return value ? answer_json(*value) : answer_null();
}

CommandAnswer write_binary(const CommandArgs& args, CommandContext& context) {
    auto path = QUILL_TRY(args.required_text("relativePath"));
    auto contents = QUILL_TRY(args.required_bytes("contents"));
    return answer_json(json(QUILL_TRY(write_runtime_config_binary(context, path, contents))));
}

CommandAnswer write_text(const CommandArgs& args, CommandContext& context) {
    auto path = QUILL_TRY(args.required_text("relativePath"));
    auto contents = QUILL_TRY(args.required_text("contents"));
    return answer_json(json(QUILL_TRY(write_runtime_config_text(context, path, contents))));
}

}  // namespace

std::string hide_folder(std::string text, const std::filesystem::path& folder) {
    // Texts that reach the page name the user's files relative to the data
    // folder: where the user's home lies is none of the page's business.
    const std::string whole = folder.string();
    // An empty search text matches at every position, so the loop below would insert without end.
    if (whole.empty()) return text;
    constexpr std::string_view shown = "<app data>";
    // With the folder /home/u/data, "/home/u/data/a.txt" becomes "<app data>/a.txt". The search
    // resumes behind the inserted text, so a folder whose name occurs in the replacement cannot be
    // matched there again.
    for (std::size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at + shown.size()))
        text.replace(at, whole.size(), shown);
    return text;
}

namespace {

// Which calls must keep their order among each other (see command_lane).
enum class Lane { Host, RuntimeFiles, LocalStore, Service };

// One row of the table below. The array's size must equal its number of rows: a larger size would
// add rows with an empty name and a null body, which a call with an empty name would match.
struct HostCommand {
    std::string_view name;
    CommandBody body;
    Lane lane;
};

// The host's commands: a name matches only byte for byte, with case.
constexpr std::array<HostCommand, 14> kHostCommands = {{
    {"clear_runtime_config_cache", clear_cache, Lane::RuntimeFiles},
    {"embedded_config_overlay", overlay_text, Lane::Host},
    {"exit_app", exit_app, Lane::Host},
    {"initialize_runtime_data", initialize_runtime_data, Lane::Host},
    {"query_resource", query_resource_rows, Lane::LocalStore},
    {"read_active_config_id", active_config_id, Lane::Host},
    {"read_config_json", read_config_json, Lane::Host},
    {"read_runtime_config_binary", read_binary, Lane::RuntimeFiles},
    {"read_runtime_config_text", read_text, Lane::RuntimeFiles},
    {"request_service", service, Lane::Service},
    {"run_app_action", app_action, Lane::LocalStore},
    {"write_config_json", write_config_json, Lane::Host},
    {"write_runtime_config_binary", write_binary, Lane::RuntimeFiles},
    {"write_runtime_config_text", write_text, Lane::RuntimeFiles},
}};

// The service id of a request_service call as its decoder will read it, or
// nothing when it has none (the call then fails in decoding, on any lane).
std::string_view service_id_of(const CommandCall& call) {
    // The request may be an object or an array with its fields by position: {"serviceId": "a"} and
    // ["a"] both give "a". An id of another type gives an empty view.
    const auto* args = std::get_if<json>(&call.payload);
    if (!args || !args->is_object()) return {};
    auto request = args->find("request");
    if (request == args->end()) return {};
    const json* id = nullptr;
    if (request->is_object()) {
        auto found = request->find("serviceId");
        if (found != request->end()) id = &*found;
    } else if (request->is_array() && !request->empty()) {
        id = &request->front();
    }
    // The view refers to text inside the call's payload, so it must be used up before the call is
    // moved to its worker.
    return id && id->is_string() ? std::string_view(id->get_ref<const std::string&>()) : std::string_view();
}

// The returned row lives in the constant table and stays valid for the whole run.
const HostCommand* find_command(std::string_view name) {
    for (const auto& command : kHostCommands)
        if (command.name == name) return &command;
    return nullptr;
}

}  // namespace

bool is_host_command(std::string_view name) { return find_command(name) != nullptr; }

std::string command_lane(const CommandCall& call) {
    const HostCommand* command = find_command(call.name);
    // An unknown name falls to the host lane instead of failing; refusing it is left to
    // dispatch_command.
    switch (command ? command->lane : Lane::Host) {
        case Lane::Host: return "host";
        case Lane::RuntimeFiles: return "runtime-files";
        case Lane::LocalStore: return "local-store";
        // The id is sanitised before it is joined, so ids that sanitise to the same text share a
        // lane.
        case Lane::Service: return "service:" + sanitize_path_segment(service_id_of(call));
    }
    return "host";
}

bool dispatch_command(CommandCall& call, AppHandle& app) {
    const HostCommand* command = find_command(call.name);
    if (!command) return false;
    CommandArgs args(call);
    // This must precede the body, since the readers copy values out of the payload.
    if (auto refused = args.too_deep()) {
        call.answer(fail(std::move(*refused)));
        return true;
    }
    // A new context for each call means that values looked up once are shared within the command
    // but never carried over to the next.
    CallContext context(app);
    CommandAnswer answer = command->body(args, context);
    if (!answer) {
        // Asks only for a folder the body has already looked up, so a failing command does not
        // trigger a lookup here. Without a known folder the error text goes out unchanged;
        // successful answers are never rewritten.
        if (const auto* dir = context.data_dir_if_known()) answer = fail(hide_folder(std::move(answer).error(), *dir));
    }
    call.answer(std::move(answer));
    return true;
}

}  // namespace quill
