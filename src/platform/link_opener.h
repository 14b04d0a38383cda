// The link-opener plugin: its page script hands clicks on external links to
// the framework instead of letting the web view follow them.
#pragma once

#include <string_view>

#include "platform/desktop_app.h"

namespace quill {

inline constexpr std::string_view kOpenUrlCommand = "plugin:link-opener|open_url";

PluginSpec link_opener_plugin();

}  // namespace quill
