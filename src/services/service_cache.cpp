#include "services/service_cache.h"

#include <cstdio>
#include <mutex>
#include <set>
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
    static SerialWorker writer("service-cache", SerialWorker::Priority::Background);
    return writer;
}

// Entry folders this process has made and not removed since, so that a GET
// checks its folder once rather than on every call. A folder removed behind
// the host's back is made again by the writer, which makes it before writing.
class MadeFolders {
public:
    bool contains(const std::filesystem::path& folder) {
        std::lock_guard guard(lock_);
        return made_.contains(folder.native());
    }
    void add(const std::filesystem::path& folder) {
        std::lock_guard guard(lock_);
        made_.insert(folder.native());
    }
    // Forgets `folder` and every folder below it.
    void forget(const std::filesystem::path& folder) {
        const std::string& top = folder.native();
        std::lock_guard guard(lock_);
        auto it = made_.lower_bound(top);
        while (it != made_.end() && it->starts_with(top) &&
               (it->size() == top.size() || (*it)[top.size()] == '/'))
            it = made_.erase(it);
    }

private:
    std::mutex lock_;
    std::set<std::string> made_;
};

MadeFolders& made_folders() {
    static MadeFolders made;
    return made;
}

// The error text of a failed removal: one service's clear has always said
// "(os error N)", the clear of the whole cache the system's text alone.
enum class Wording { WithCode, Plain };

Status remove_tree(const std::filesystem::path& folder, Wording wording) {
    wait_for_service_cache_writes();
    made_folders().forget(folder);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (ec) return fail(error_with_path(wording == Wording::WithCode ? errno_text(ec.value()) : ec.message(), folder));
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

Status store_service_cache_entry(const std::filesystem::path& entry, std::shared_ptr<const std::string> body) {
    auto folder = entry.parent_path();
    if (!made_folders().contains(folder)) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return fail(error_with_path(ec.message(), folder));
        made_folders().add(folder);
    }
    cache_writer().post([entry, body = std::move(body)] { (void)write_file_atomic(entry, *body); });
    return {};
}

void wait_for_service_cache_writes() { cache_writer().wait_idle(); }

Status remove_service_cache(const Result<std::filesystem::path>& data_dir, std::string_view service_id) {
    return remove_tree(QUILL_TRY(service_cache_root(data_dir)) / sanitize_path_segment(service_id), Wording::WithCode);
}

Status remove_every_service_cache(const Result<std::filesystem::path>& data_dir) {
    return remove_tree(QUILL_TRY(service_cache_root(data_dir)), Wording::Plain);
}

}  // namespace quill
