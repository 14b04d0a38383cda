#include "config/overlay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

std::optional<std::string> read_overlay_file(const std::filesystem::path& executable) {
    if (executable.empty()) return std::nullopt;
    UniqueFd file(::open(executable.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return scan_overlay_text(static_cast<std::uint64_t>(info.st_size),
                             [fd = file.fd](std::uint64_t offset, std::size_t length, char* out) {
                                 return read_exactly(fd, offset, length, out);
                             });
}

std::optional<std::string> read_embedded_config_overlay(const AppHandle& app) {
    return read_overlay_file(app.executable_path());
}

std::optional<nlohmann::json> embedded_overlay_value(const AppHandle& app) {
    auto text = read_embedded_config_overlay(app);
    if (!text) return std::nullopt;
    return parse_overlay(*text);
}

}  // namespace quill
