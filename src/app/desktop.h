// Desktop mode: the window with the embedded page and the host commands.
#pragma once

namespace quill {

// Runs the event loop and ends the process with the requested exit code;
// start-up failures end it with 101 and a message on standard error.
[[noreturn]] void run_desktop();

}  // namespace quill
