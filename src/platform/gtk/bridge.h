// The command bridge between the page and the host: the page-side global
// bridge global (kBridgeGlobal: invoke, listen) and the decoding of the
// messages it posts to the script-message channel.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "common/expected.h"
#include "context/app_identity.h"
#include "common/command_call.h"

namespace quill::gtk {

// A fresh random token. The bridge script carries it in a closure, so only a
// page that received the script (the app's own origin) can send it; a frame
// of another origin inside the page cannot read it.
std::string new_bridge_token();

// The page-side bridge, to be injected at document start into the app's
// own origin only.
std::string bridge_script(std::string_view token);

// The call a bridge message asks for: its command name and its payload (JSON
// args, or raw bytes when the page passed an ArrayBuffer or a typed array).
// An error text when the message is malformed or carries a foreign token.
Result<CommandCall> decode_bridge_message(JSCValue* message, std::string_view token);

// The text the page's promise is settled with: {"ok":true,"value":ANSWER} or
// {"ok":false,"error":TEXT}; an answer nested deeper than kMaxJsonDepth
// becomes an error.
std::string bridge_envelope(const CommandAnswer& answer);

// Every bridge message reaches the host as a script value, so the first one
// makes WebKit start a script engine in this process: tens of milliseconds,
// spent while the page waits for its first answer. This starts the engine's
// process-wide part once the window's thread is idle (as it is while the web
// process starts), so that the first message finds it ready.
void start_script_engine_when_idle();

// Settles the page's promise: resolved with the parsed answer, or rejected
// with the error text as a plain string (the bridge script unwraps it).
void reply_to_bridge(WebKitScriptMessageReply* reply, JSCContext* context, const CommandAnswer& answer);

}  // namespace quill::gtk
