// One page call through the framework: the permission check, the command
// handler and the framework's own answers. Plain functions, so the rules are
// tested without a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "context/app_context.h"
#include "platform/desktop_app.h"

namespace quill {

// The name of the framework's event-listening command; the bridge's
// `listen` sends it, and with nothing granted it is always refused.
inline constexpr std::string_view kListenCommand = "plugin:event|listen";

inline bool is_framework_command(std::string_view name) { return name.starts_with("plugin:"); }

// Decides from the context's permission data whether the page may call a
// command. The host's own commands need no permission; framework commands
// pass only when granted by name.
class PermissionCheck {
public:
    explicit PermissionCheck(const PermissionData& data) : data_(data) {}
    // The refusal text, or nothing when the call may go on.
    std::optional<std::string> refusal(std::string_view name) const;

private:
    const PermissionData& data_;
};

// Runs one page call: refused framework commands and names the handler does
// not know are answered here; everything else by the handler. The call is
// answered exactly once.
void handle_page_call(CommandCall& call, const CommandHandler& handler, const PermissionCheck& permissions,
                      AppHandle& app);

// True when `uri` is a document of `origin` ("scheme://host[:port]"): only
// such pages get the bridge, and only their calls are taken.
bool is_same_origin(std::string_view uri, std::string_view origin);

// The page's own origin and start address for a context: the embedded page on
// the app's own scheme, or the development server when the build names one.
std::string app_origin(const AppContext& context);
std::string app_start_url(const AppContext& context);

}  // namespace quill
