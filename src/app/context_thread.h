// A one-off worker thread with a stack size and a name of our choosing; the
// desktop start-up builds the application context on one.
#pragma once

#include <cstddef>
#include <functional>

#include "common/expected.h"
#include "context/app_identity.h"

namespace quill {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// Runs `body` on a new thread and waits for it to end. The error text is the
// platform's description of why the thread could not be created.
Status run_on_thread(const char* name, std::size_t stack_size, std::function<void()> body);

}  // namespace quill
