// Server mode: a loopback HTTP server that answers every connection with one fixed page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/expected.h"

namespace quill {

// The exact bytes written to every connection.
const std::string& backend_reply();

// True when `received` holds a whole request head: it reached `limit` bytes,
// or holds an empty line, or its first line is complete and no HTTP request
// line (anything may arrive; only HTTP clients send more lines).
bool request_head_complete(std::string_view received, std::size_t limit);

// Returns only when the listener cannot be set up: the error's diagnostic form.
std::string run_server();

}  // namespace quill
