/*
 * Derives the per-user data directory from the environment, falling back to the password database
 * for the home, and creates it on demand; separately reads the executable's path from /proc.
 */
#include "platform/app_data_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/file_io.h"

namespace quill {

namespace {

Result<std::filesystem::path> user_data_root() {
    // A relative or empty value is ignored and the home directory decides instead.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg);
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    }
    if (!home || !*home) return fail("unable to determine the home directory");
    return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace

Result<std::filesystem::path> resolve_app_data_dir(std::string_view identifier) {
    auto root = user_data_root();
    if (!root) return root;
    auto dir = *root / std::string(identifier);
    std::error_code ec;
    // The error code goes unread because a missing root makes the mkdir below fail, and that error
    // is returned.
    std::filesystem::create_directories(*root, ec);
    // Only this last level gets 0700; an existing directory keeps its mode.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return fail(errno_text(errno));
    return dir;
}

std::filesystem::path current_executable_path() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

}  // namespace quill
