#include "services/service_cache.h"

#include <cstdio>
#include <system_error>

#include "common/file_io.h"
#include "common/path_segment.h"
#include "common/serial_worker.h"
#include "services/siphash.h"

namespace quill {

namespace {

// The process's one cache writer. Destroyed at exit after it has written
// everything queued, so an answered GET is never left unstored by a clean exit.
SerialWorker& cache_writer() {
    static SerialWorker writer("service-cache");
    return writer;
}

Status remove_tree(const std::filesystem::path& folder) {
    wait_for_service_cache_writes();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec) return fail(error_with_path(errno_text(ec.value()), folder));
    return {};
}

}  // namespace

Result<std::filesystem::path> service_cache_root(const Result<std::filesystem::path>& data_dir) {
    return QUILL_TRY(data_dir) / "service-cache";
}

std::string service_cache_file_name(std::string_view cache_key) {
    // The key's bytes and one 0xFF byte, hashed as one stream: the 0xFF ends
    // the text so that no key's name depends on what might follow it.
    std::string stream(cache_key);
    stream.push_back('\xFF');
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(siphash13(stream)));
    return std::string(hex) + ".json";
}

Result<std::filesystem::path> service_cache_path(const Result<std::filesystem::path>& data_dir,
                                                 std::string_view service_id, std::string_view cache_key) {
    return QUILL_TRY(service_cache_root(data_dir)) / sanitize_path_segment(service_id) /
           service_cache_file_name(cache_key);
}

Status store_service_cache_entry(const std::filesystem::path& entry, std::string body) {
    std::error_code ec;
    std::filesystem::create_directories(entry.parent_path(), ec);
    if (ec) return fail(error_with_path(ec.message(), entry.parent_path()));
    cache_writer().post([entry, body = std::move(body)] { (void)write_file_atomic(entry, body); });
    return {};
}

void wait_for_service_cache_writes() { cache_writer().wait_idle(); }

Status remove_service_cache(const Result<std::filesystem::path>& data_dir, std::string_view service_id) {
    return remove_tree(QUILL_TRY(service_cache_root(data_dir)) / sanitize_path_segment(service_id));
}

}  // namespace quill
