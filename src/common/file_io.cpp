/*
 * Reads whole files into memory and replaces files by filling a temporary sibling, syncing it and
 * renaming it over the target. The temporary's name carries the process number, which the sweep
 * parses back to judge whether its writer is gone, so the code that builds the name and the code
 * that parses it must change together. A write sweeps its folder before creating its own
 * temporary. Failures come back as text, with the path added on the write side.
 */
#include "common/file_io.h"
#include "common/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <mutex>
#include <optional>
#include <set>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace quill {

std::string error_with_path(std::string_view text, const std::filesystem::path& path) {
    return std::string(text) + " (" + path.string() + ")";
}

std::string errno_text(int err) {
    return std::system_category().message(err) + " (os error " + std::to_string(err) + ")";
}

Result<Bytes> read_file(const std::filesystem::path& path) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return fail(errno_text(errno));
    Bytes out;
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno_text(errno));
        }
        // Zero bytes marks the end of the file; a short read just loops again. An empty file gives
        // an empty vector, not an error.
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

namespace {

constexpr std::string_view kTempMark = "~tmp-";
// A writer finishes in moments; a temporary older than this is a leftover even
// when its process number has since been given to another process.
constexpr auto kStaleAge = std::chrono::hours(1);

// The process number of a temporary file's name, or nothing for other names.
std::optional<pid_t> temporary_owner(const std::string& name) {
    // The last mark counts, so a target whose own name holds the mark still parses:
    // "a~tmp-7-0~tmp-42-1" gives 42.
    std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos) return std::nullopt;
    std::string_view rest = std::string_view(name).substr(mark + kTempMark.size());
    long long pid = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    // Digits must be followed by a dash: "db~tmp-42-0" gives 42, "db~tmp-42" nothing. Zero and
    // negative numbers are refused because kill() would take them as process groups.
    if (error != std::errc() || end == rest.data() + rest.size() || *end != '-' || pid <= 0) return std::nullopt;
    return static_cast<pid_t>(pid);
}

bool is_stale(const std::filesystem::directory_entry& entry, pid_t owner) {
    // Signal 0 only probes for the process. EPERM means it exists under another user, so ESRCH
    // alone counts as ended.
    if (owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) return true;
    std::error_code ec;
    auto modified = entry.last_write_time(ec);
    return !ec && std::filesystem::file_time_type::clock::now() - modified > kStaleAge;
}

}  // namespace

std::filesystem::path temporary_path_for(const std::filesystem::path& path, long long pid, unsigned serial) {
    auto temp = path;
    temp += std::string(kTempMark) + std::to_string(pid) + "-" + std::to_string(serial);
    return temp;
}

void remove_stale_temporaries(const std::filesystem::path& dir) {
    std::error_code ec;
    // increment() resets ec before the loop tests it, so one failed removal does not end the
    // sweep.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        auto owner = temporary_owner(it->path().filename().string());
        if (owner && it->is_regular_file(ec) && is_stale(*it, *owner)) std::filesystem::remove(it->path(), ec);
    }
}

void remove_stale_temporaries_once(const std::filesystem::path& dir) {
    // Never destroyed: the service-cache writer may still write while the
    // process's statics are torn down at exit, and a destroyed set would be
    // written through.
    static auto& lock = *new std::mutex;
    static auto& swept = *new std::set<std::filesystem::path>;
    {
        std::lock_guard guard(lock);
        // The folder is marked before it is swept, and the sweep runs outside the lock, so a
        // second writer goes ahead without waiting.
        if (!swept.insert(dir).second) return;
    }
    remove_stale_temporaries(dir);
}

Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // A bare file name has no parent, so there is nothing to create or sweep.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return fail(error_with_path(ec.message(), path.parent_path()));
    }
    static std::atomic<unsigned> counter{0};
    if (path.has_parent_path()) remove_stale_temporaries_once(path.parent_path());
    // The serial keeps simultaneous writers in this process off each other's temporaries.
    auto temp = temporary_path_for(path, ::getpid(), counter++);
    {
        UniqueFd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (file.fd < 0) return fail(error_with_path(errno_text(errno), temp));
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            ssize_t n = ::write(file.fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of zero bytes sets no errno, so EIO stands in for it.
                int err = n < 0 ? errno : EIO;
                ::unlink(temp.c_str());
                return fail(error_with_path(errno_text(err), temp));
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::fsync(file.fd) != 0) {
            // Saved first because unlink may overwrite errno.
            int err = errno;
            ::unlink(temp.c_str());
            return fail(error_with_path(errno_text(err), temp));
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(error_with_path(errno_text(err), path));
    }
    return {};
}

}  // namespace quill
