// Process entry: picks server or desktop mode from the command line.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "lib/desktop.h"
#include "lib/server.h"
#include "main/mode.h"

int main(int argc, char** argv) {
    // A closed standard stream or a vanished peer must not kill the host.
    std::signal(SIGPIPE, SIG_IGN);

    if (quill::is_server_mode(quill::select_mode(argc, argv))) {
        std::string error = quill::run_server();
        std::fprintf(stderr, "zelk backend failed: %s\n", error.c_str());
        std::fflush(stderr);
        return 101;
    }
    quill::run_desktop();
}
