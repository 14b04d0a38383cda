/*
 * Rules on each call the page makes and works out the address the page is loaded from. A call
 * meets the permission check first; one that passes reaches the handler unless its name has the
 * framework prefix, and a name nobody takes gets a "not found" answer. Both address functions
 * branch on the same build setting, so the origin and the start address switch to the development
 * server together.
 */
#include "platform/page_call.h"

#include <algorithm>

#include "context/app_identity.h"

namespace quill {

namespace {

const std::string kAppOrigin = std::string(kPageScheme) + "://" + kPageHost;

}  // namespace

std::optional<std::string> PermissionCheck::refusal(std::string_view name) const {
    if (!is_framework_command(name)) return std::nullopt;
    if (std::find(data_.granted.begin(), data_.granted.end(), name) != data_.granted.end()) return std::nullopt;
    return "Command " + std::string(name) + " not allowed: no permission granted to the application covers it";
}

void handle_page_call(CommandCall& call, const CommandHandler& handler, const PermissionCheck& permissions,
                      AppHandle& app) {
    if (auto refused = permissions.refusal(call.name)) {
        call.answer(fail(std::move(*refused)));
        return;
    }
    // A granted framework command would go to its plugin; plugins here only
    // add page scripts, so there is nothing that could answer it.
    if (is_framework_command(call.name) || !handler(call, app))
        call.answer(fail("Command " + call.name + " not found"));
}

bool is_same_origin(std::string_view uri, std::string_view origin) {
    if (!uri.starts_with(origin)) return false;
    std::string_view rest = uri.substr(origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string app_origin(const AppContext& context) {
    if (!context.build.dev_url) return std::string(kAppOrigin);
    // scheme://host[:port] of the development server's address.
    const std::string& url = *context.build.dev_url;
    std::size_t authority = url.find("://");
    std::size_t path = authority == std::string::npos ? std::string::npos : url.find('/', authority + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

std::string app_start_url(const AppContext& context) {
    if (context.build.dev_url) return *context.build.dev_url;
    std::string content = context.windows.empty() ? "index.html" : context.windows.front().content;
    return std::string(kAppOrigin) + "/" + content;
}

}  // namespace quill
