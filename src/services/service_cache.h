// Where the service cache keeps a GET body: service-cache/<service>/<name>.json
// below the application data directory, one file per cache key.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace quill {

// "service-cache" below the application data directory.
Result<std::filesystem::path> service_cache_root(const Result<std::filesystem::path>& data_dir);

// The file of one cache key: the sanitised service id as the folder and the
// key's 16-hex-digit SipHash-1-3 name with ".json".
Result<std::filesystem::path> service_cache_path(const Result<std::filesystem::path>& data_dir, std::string_view service_id,
                                                 std::string_view cache_key);

// "abc" -> "ef09e0f4895a251d.json"
std::string service_cache_file_name(std::string_view cache_key);

// Stores one GET body off the caller's path; the writer shares the caller's
// bytes instead of copying them. The entry's folder is created here (once per
// folder and process), so a cache that cannot hold entries at all fails the
// caller at once; the write itself (atomic: a temporary file, synced, then
// renamed) is queued on the one cache writer, behind every earlier write. A
// write that fails there leaves the previous entry, or none.
Status store_service_cache_entry(const std::filesystem::path& entry, std::shared_ptr<const std::string> body);

// Returns once every queued cache write has landed. Readers and removers of
// the service cache call it first, so they see writes and removals in the
// order the commands made them.
void wait_for_service_cache_writes();

// Removes one service's folder with every entry in it; a missing folder is fine.
Status remove_service_cache(const Result<std::filesystem::path>& data_dir, std::string_view service_id);

// Removes the whole service cache, after every queued write has landed.
Status remove_every_service_cache(const Result<std::filesystem::path>& data_dir);

}  // namespace quill
