#include "app/command_lanes.h"

#include "app/dispatch.h"

namespace quill {

CommandLanes::~CommandLanes() {
    std::map<std::string, std::unique_ptr<SerialWorker>> ending;
    {
        std::lock_guard guard(lock_);
        ending.swap(lanes_);
    }
    // Each lane's own destructor runs what it was given.
}

SerialWorker& CommandLanes::lane(const std::string& name) {
    auto& worker = lanes_[name];
    if (!worker) worker = std::make_unique<SerialWorker>(name);
    return *worker;
}

bool CommandLanes::dispatch(CommandCall& call, AppHandle& app) {
    if (!is_host_command(call.name)) return false;
    std::lock_guard guard(lock_);
    if (stopped_) {
        call.answer(fail("the application is closing"));
        return true;
    }
    lane(command_lane(call)).post([&app, call = std::make_shared<CommandCall>(std::move(call))] {
        dispatch_command(*call, app);
    });
    return true;
}

void CommandLanes::stop() {
    std::map<std::string, std::unique_ptr<SerialWorker>> ending;
    {
        std::lock_guard guard(lock_);
        stopped_ = true;
        ending.swap(lanes_);
    }
    // Every lane stops at once; each waits only for its own running command.
    for (auto& [name, worker] : ending) worker->close();
    for (auto& [name, worker] : ending) worker->stop();
}

}  // namespace quill
