// Process entry: picks server or desktop mode from the command line.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "context/app_identity.h"
#include "app/desktop.h"
#include "app/server.h"
#include "main/mode.h"

namespace {

// A host started without standard streams (no console, closed descriptors)
// would hand their numbers to the first sockets and files it opens, and its
// console lines would then land in those. /dev/null takes their place, so such
// lines go nowhere, as they should.
void fill_missing_standard_streams() {
    for (;;) {
        int fd = ::open("/dev/null", O_RDWR);
        if (fd < 0) return;
        if (fd > 2) {
            ::close(fd);
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    fill_missing_standard_streams();
    // A closed standard stream or a vanished peer must not kill the host.
    std::signal(SIGPIPE, SIG_IGN);

    if (quill::is_server_mode(quill::select_mode(argc, argv))) {
        std::string error = quill::run_server();
        std::fprintf(stderr, "%s failed: %s\n", quill::kBackendName.data(), error.c_str());
        std::fflush(stderr);
        return 101;
    }
    quill::run_desktop();
}
