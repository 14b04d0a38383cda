// Desktop mode: assembles the application from the framework builder, the
// host's command handler, the link-opener plugin and the compiled-in context,
// then hands the main thread to the event loop for good.
#include "app/desktop.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "context/app_context.h"
#include "context/app_identity.h"
#include "app/context_thread.h"
#include "app/command_lanes.h"
#include "app/startup_line.h"
#include "platform/desktop_app.h"
#include "platform/link_opener.h"
#include "platform/page_files.h"

namespace quill {

namespace {

[[noreturn]] void die(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::exit(101);
}

}  // namespace

void run_desktop() {
    print_startup_line();

    // Commands run on lanes of threads of their own; the window's thread only
    // hands them over. The lanes live until the process ends.
    auto lanes = std::make_shared<CommandLanes>();
    DesktopAppBuilder builder;
    builder.command_handler([lanes](CommandCall& call, AppHandle& app) { return lanes->dispatch(call, app); });
    builder.on_exit([lanes] { lanes->stop(); });
    builder.plugin(link_opener_plugin());

    // The context is built on a thread of its own with a large stack, as the
    // generated context may need more than the main thread's default.
    std::optional<AppContext> context;
    auto started = run_on_thread(kContextThreadName, kContextThreadStack, [&context] {
        try {
            context = make_app_context(embedded_page_files());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "thread '%s' failed: %s\n", kContextThreadName, error.what());
        }
    });
    if (!started) die("unable to create thread with 8MiB stack: " + started.error());
    if (!context) die("the generated application context panicked during creation");

    auto app = builder.build(std::move(*context));
    if (!app) die("error while running " + std::string(kFrameworkName) + ": " + app.error());
    (*app)->run();
    std::unreachable();  // run() ends the process
}

}  // namespace quill
