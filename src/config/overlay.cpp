#include "config/overlay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "config/overlay_lookup.h"
#include "config/overlay_scan.h"
#include "common/unique_fd.h"

namespace quill {

namespace {

bool read_exactly(int fd, std::uint64_t offset, std::size_t length, char* out) {
    while (length > 0) {
        ssize_t n = ::pread(fd, out, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // an error, or the file shrank under us
        out += n;
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> scan_open_file(int fd, const struct stat& info) {
    return scan_overlay_text(static_cast<std::uint64_t>(info.st_size),
                             [fd](std::uint64_t offset, std::size_t length, char* out) {
                                 return read_exactly(fd, offset, length, out);
                             });
}

// What tells one file content from another without reading it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static FileStamp of(const struct stat& info) {
        return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
    }
    bool operator==(const FileStamp& other) const {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return device == other.device && inode == other.inode && size == other.size &&
               same(modified, other.modified) && same(changed, other.changed);
    }
};

// The last overlay read, for the executable it came from. Commands run one at
// a time, but tests and tools may call from several threads: one lock.
struct OverlayMemo {
    std::mutex lock;
    std::filesystem::path executable;
    FileStamp stamp;
    bool filled = false;
    std::optional<std::string> text;
    bool parsed = false;
    std::shared_ptr<const nlohmann::json> value;
};

OverlayMemo& memo() {
    static OverlayMemo instance;
    return instance;
}

// Brings the memo up to date with the file at `executable`; false when the
// file cannot be opened or is not a regular file (no overlay).
bool refresh(OverlayMemo& m, const std::filesystem::path& executable) {
    if (executable.empty()) return false;
    UniqueFd file(::open(executable.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return false;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    auto stamp = FileStamp::of(info);
    if (m.filled && m.executable == executable && m.stamp == stamp) return true;
    m.executable = executable;
    m.stamp = stamp;
    m.filled = true;
    m.text = scan_open_file(file.fd, info);
    m.parsed = false;
    m.value.reset();
    return true;
}

}  // namespace

std::optional<std::string> read_overlay_file(const std::filesystem::path& executable) {
    if (executable.empty()) return std::nullopt;
    UniqueFd file(::open(executable.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return scan_open_file(file.fd, info);
}

std::optional<std::string> read_embedded_config_overlay(const AppHandle& app) {
    OverlayMemo& m = memo();
    std::lock_guard guard(m.lock);
    if (!refresh(m, app.executable_path())) return std::nullopt;
    return m.text;
}

std::shared_ptr<const nlohmann::json> embedded_overlay_value(const AppHandle& app) {
    OverlayMemo& m = memo();
    std::lock_guard guard(m.lock);
    if (!refresh(m, app.executable_path())) return nullptr;
    if (!m.parsed) {
        m.parsed = true;
        if (m.text) {
            if (auto value = parse_overlay(*m.text)) m.value = std::make_shared<const nlohmann::json>(std::move(*value));
        }
    }
    return m.value;
}

}  // namespace quill
