#include "common/file_io.h"
#include "common/unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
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
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

Status write_file_atomic(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return fail(error_with_path(ec.message(), path.parent_path()));
    }
    static std::atomic<unsigned> counter{0};
    auto temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        UniqueFd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (file.fd < 0) return fail(error_with_path(errno_text(errno), temp));
        const char* data = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            ssize_t n = ::write(file.fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                int err = n < 0 ? errno : EIO;
                ::unlink(temp.c_str());
                return fail(error_with_path(errno_text(err), temp));
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::fsync(file.fd) != 0) {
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
