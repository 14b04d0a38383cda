// The desktop web-view framework, as the rest of the host sees it: plain C++,
// no GTK. An application is assembled from a builder (one command handler,
// plugins) and the compiled-in context, then runs its event loop on the main
// thread until it is asked to exit. The GTK implementation is in platform/gtk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/expected.h"
#include "context/app_context.h"
#include "common/app_handle.h"
#include "common/command_call.h"

namespace quill {

// Handles one page call of a command that is not the framework's own: true
// when it took the call (and answers it exactly once, now or later, from any
// thread), false when it does not know the name (the framework then answers
// "Command NAME not found"). It runs on the window's thread, so it must not
// wait: a command that may take time runs elsewhere.
using CommandHandler = std::function<bool(CommandCall&, AppHandle&)>;

// A framework plugin: a script added to every page of the app's own origin and
// the commands it calls, named "plugin:NAME|COMMAND". Plugin commands are
// framework commands and pass only what the permission data grants.
struct PluginSpec {
    std::string name;
    std::string page_script;
};

class DesktopApp {
public:
    virtual ~DesktopApp() = default;
    // Creates the context's window, runs the event loop and ends the process
    // with the exit code that was asked for (0 when the window is closed).
    [[noreturn]] virtual void run() = 0;
};

class DesktopAppBuilder {
public:
    // Replaces the default handler, which knows no command.
    DesktopAppBuilder& command_handler(CommandHandler handler) {
        handler_ = std::move(handler);
        return *this;
    }
    DesktopAppBuilder& plugin(PluginSpec plugin) {
        plugins_.push_back(std::move(plugin));
        return *this;
    }
    // Runs on the main thread once the window has gone, before the process ends.
    DesktopAppBuilder& on_exit(std::function<void()> hook) {
        exit_hooks_.push_back(std::move(hook));
        return *this;
    }
    // Initialises the toolkit and the web view; an error text when it cannot
    // (for instance when there is no display).
    Result<std::unique_ptr<DesktopApp>> build(AppContext context);

private:
    CommandHandler handler_ = [](CommandCall&, AppHandle&) { return false; };
    std::vector<PluginSpec> plugins_;
    std::vector<std::function<void()>> exit_hooks_;
};

}  // namespace quill
