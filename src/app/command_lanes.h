// Host commands run off the window's thread, side by side where their order
// does not matter. Each call runs on its lane (command_lane): the calls of one
// lane run one at a time in the order they arrived, and lanes run at once. A
// service that takes 30 s to answer then holds only the later calls of that
// service, while to-do commands, log calls and runtime files are answered
// meanwhile.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/app_handle.h"
#include "common/command_call.h"
#include "common/serial_worker.h"

namespace quill {

class CommandLanes {
public:
    CommandLanes() = default;
    // Runs every call already taken, then ends the lanes.
    ~CommandLanes();
    CommandLanes(const CommandLanes&) = delete;
    CommandLanes& operator=(const CommandLanes&) = delete;

    // A host command is queued on its lane, where the dispatcher runs and
    // answers it, and true comes back at once; false for any other name (the
    // call is then untouched). May be called from any thread.
    bool dispatch(CommandCall& call, AppHandle& app);

    // Lets the running commands finish and drops the queued ones unanswered,
    // as the page is going away; later calls are answered with an error.
    void stop();

private:
    SerialWorker& lane(const std::string& name);

    std::mutex lock_;
    std::map<std::string, std::unique_ptr<SerialWorker>> lanes_;
    bool stopped_ = false;
};

}  // namespace quill
