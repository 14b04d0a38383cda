#pragma once

#include <cstdio>

namespace quill {

// Both modes print this first. A missing or closed standard output is skipped
// silently (the host may be started without a console).
inline void print_startup_line() {
    std::fputs("quillaron config overlay state check deferred until app context is available\n", stdout);
    std::fflush(stdout);
}

}  // namespace quill
