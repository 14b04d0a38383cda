// Where the service cache keeps a GET body: service-cache/<service>/<name>.json
// below the application data directory, one file per cache key.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/expected.h"
#include "lib/app_handle.h"

namespace quill {

// "service-cache" below the application data directory.
Result<std::filesystem::path> service_cache_root(const AppHandle& app);

// The file of one cache key: the sanitised service id as the folder and the
// key's 16-hex-digit SipHash-1-3 name with ".json".
Result<std::filesystem::path> service_cache_path(const AppHandle& app, std::string_view service_id,
                                                 std::string_view cache_key);

// "abc" -> "ef09e0f4895a251d.json"
std::string service_cache_file_name(std::string_view cache_key);

// Removes one service's folder with every entry in it; a missing folder is fine.
Status remove_service_cache(const AppHandle& app, std::string_view service_id);

}  // namespace quill
