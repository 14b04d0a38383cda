// The single handler of the 14 host commands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/app_handle.h"
#include "common/command_call.h"

namespace quill {

// True when `call.name` is a host command: the call has then been answered
// exactly once. False otherwise: the call is untouched and the caller answers
// "Command NAME not found".
bool dispatch_command(CommandCall& call, AppHandle& app);

bool is_host_command(std::string_view name);

// `text` with every mention of `folder` written as "<app data>"; the
// dispatcher hands error texts to the page this way.
std::string hide_folder(std::string text, const std::filesystem::path& folder);

}  // namespace quill
