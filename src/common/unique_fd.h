// Owns one file descriptor (a file or a socket) and closes it when the owner
// goes out of scope, whichever way the scope is left.
#pragma once

#include <unistd.h>

namespace quill {

struct UniqueFd {
    int fd = -1;
    explicit UniqueFd(int f) : fd(f) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace quill
