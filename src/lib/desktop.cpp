// Placeholder until the platform layer lands.
#include "lib/desktop.h"

#include <cstdio>
#include <cstdlib>

#include "lib/startup_line.h"

namespace quill {

void run_desktop() {
    print_startup_line();
    std::fputs("error while running Zelk: no desktop backend\n", stderr);
    std::exit(101);
}

}  // namespace quill
