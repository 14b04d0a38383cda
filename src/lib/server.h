// Server mode: a loopback HTTP server that answers every connection with one fixed page.
#pragma once

#include <string>

#include "common/expected.h"

namespace quill {

// The exact bytes written to every connection.
const std::string& backend_reply();

// Returns only when the listener cannot be set up: the error's diagnostic form.
std::string run_server();

}  // namespace quill
