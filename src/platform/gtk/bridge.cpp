#include "platform/gtk/bridge.h"

#include <sys/random.h>

#include <cstdio>

#include "common/json_depth.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/page_call.h"

namespace quill::gtk {

namespace {

// The page side. Answers arrive as the JSON text of {ok, value} or {ok, error}
// so that a failure reaches the page as the host's plain error text, not as an
// Error. The text is parsed here: a value handed over as an object loses the
// host's key order on its way into the page.
constexpr std::string_view kScriptTemplate = R"JS((() => {
  const channel = window.webkit.messageHandlers['@CHANNEL@'];
  const token = '@TOKEN@';
  const text = (error) => typeof error === 'string' ? error
    : String(error !== null && typeof error === 'object' && 'message' in error ? error.message : error);
  const parse = (reply) => {
    try {
      return typeof reply === 'string' ? JSON.parse(reply) : null;
    } catch {
      return { ok: false, error: "the host's answer is not JSON" };
    }
  };
  const settle = (envelope) =>
    envelope && envelope.ok ? envelope.value : Promise.reject(envelope ? envelope.error : 'no answer from the host');
  const send = (message) => channel.postMessage(message).then(
    (reply) => settle(parse(reply)),
    (error) => Promise.reject(text(error)));
  const invoke = (cmd, args) => {
    try {
      const name = String(cmd);
      // Typed arrays do not survive the channel: bytes travel as a list of numbers.
      if (args instanceof ArrayBuffer) return send({ token, cmd: name, bytes: Array.from(new Uint8Array(args)) });
      if (ArrayBuffer.isView(args)) {
        const bytes = Array.from(new Uint8Array(args.buffer, args.byteOffset, args.byteLength));
        return send({ token, cmd: name, bytes });
      }
      const json = JSON.stringify(args === undefined ? {} : args);
      return send({ token, cmd: name, json: json === undefined ? 'null' : json });
    } catch (error) {
      return Promise.reject(text(error));
    }
  };
  const listen = (event, handler) => invoke('@LISTEN@', { event: String(event) });
  Object.defineProperty(window, '@GLOBAL@', { value: Object.freeze({ invoke, listen }) });
})();)JS";

void replace(std::string& text, std::string_view placeholder, std::string_view value) {
    if (auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
}

// A property of a JS object, or nullptr when it is missing.
GObjectPtr<JSCValue> property(JSCValue* object, const char* name) {
    GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
    if (!value || jsc_value_is_undefined(value.get())) return nullptr;
    return value;
}

// Taken as bytes with their length: a NUL inside the text must not cut it short
// (a name such as "exit_app\0x" is no host command).
std::optional<std::string> string_property(JSCValue* object, const char* name) {
    auto value = property(object, name);
    if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
    GBytesPtr bytes(jsc_value_to_string_as_bytes(value.get()));
    if (!bytes) return std::nullopt;
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    return std::string(data ? data : "", size);
}

}  // namespace

std::string new_bridge_token() {
    unsigned char random[16] = {};
    std::size_t got = 0;
    while (got < sizeof random) {
        ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n > 0) got += static_cast<std::size_t>(n);
    }
    std::string token;
    char hex[3];
    for (unsigned char byte : random) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        token += hex;
    }
    return token;
}

std::string bridge_script(std::string_view token) {
    std::string script(kScriptTemplate);
    replace(script, "@TOKEN@", token);
    replace(script, "@LISTEN@", kListenCommand);
    replace(script, "@CHANNEL@", kBridgeChannel);
    replace(script, "@GLOBAL@", kBridgeGlobal);
    return script;
}

Result<CommandCall> decode_bridge_message(JSCValue* message, std::string_view token) {
    if (!jsc_value_is_object(message)) return fail("malformed IPC message");
    if (string_property(message, "token") != token) return fail("IPC message refused: it does not come from the application's page");
    auto name = string_property(message, "cmd");
    if (!name) return fail("malformed IPC message: no command name");

    CommandCall call;
    call.name = std::move(*name);
    if (auto bytes = property(message, "bytes")) {
        GCharPtr text(jsc_value_to_json(bytes.get(), 0));
        auto list = nlohmann::json::parse(text ? text.get() : "", nullptr, false);
        std::vector<std::uint8_t> payload;
        if (!list.is_array()) return fail("malformed IPC message: bytes payload is not a byte list");
        for (const auto& byte : list) {
            if (!byte.is_number_unsigned() || byte.get<std::uint64_t>() > 255)
                return fail("malformed IPC message: bytes payload is not a byte list");
            payload.push_back(static_cast<std::uint8_t>(byte.get<std::uint64_t>()));
        }
        call.payload = std::move(payload);
        return call;
    }
    auto json = string_property(message, "json");
    auto args = nlohmann::json::parse(json.value_or("null"), nullptr, false);
    if (args.is_discarded()) return fail("malformed IPC message: arguments are not JSON");
    call.payload = std::move(args);
    return call;
}

std::string bridge_envelope(const CommandAnswer& answer) {
    // Answers are JSON text already; errors are wrapped as a JSON string. The
    // page turns the text into values level by level: nothing deeper than
    // the host takes as arguments reaches it.
    if (answer && json_text_deeper_than(*answer)) return bridge_envelope(fail("the answer is " + too_deep_text()));
    return answer ? "{\"ok\":true,\"value\":" + *answer + "}"
                  : nlohmann::json{{"ok", false}, {"error", answer.error()}}.dump(
                        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void start_script_engine_when_idle() {
    g_idle_add_full(
        G_PRIORITY_LOW,
        +[](gpointer) -> gboolean {
            // A context of our own starts what every context shares; WebKit's
            // own context is then only one more.
            GObjectPtr<JSCContext> context(jsc_context_new());
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

void reply_to_bridge(WebKitScriptMessageReply* reply, JSCContext* context, const CommandAnswer& answer) {
    std::string envelope = bridge_envelope(answer);
    GObjectPtr<JSCValue> value(jsc_value_new_string(context, envelope.c_str()));
    webkit_script_message_reply_return_value(reply, value.get());
}

}  // namespace quill::gtk
