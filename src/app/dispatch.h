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

// The lane a host command call runs on (CommandLanes): calls of one lane keep
// their order, lanes run side by side.
//   "service:NAME"   request_service, one lane per service-cache folder (the
//                    sanitised service id), so one service's cache writes and
//                    removals follow the order of its calls;
//   "local-store"    run_app_action and query_resource: to-do commands and log
//                    calls in the order the page made them;
//   "runtime-files"  the runtime-file commands and the cache clear: a write
//                    and a later read of a file stay in that order;
//   "host"           the rest, which share no file with anything.
std::string command_lane(const CommandCall& call);

// `text` with every mention of `folder` written as "<app data>"; the
// dispatcher hands error texts to the page this way.
std::string hide_folder(std::string text, const std::filesystem::path& folder);

}  // namespace quill
