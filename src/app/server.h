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

// True when `received` is a whole request after which an HTTP client sends
// nothing more: a head that ends with its empty line exactly where the bytes
// end and names no body (no Content-Length, no Transfer-Encoding). The
// connection can then close at once; after any other request the server reads
// on until the client closes, so that late input never turns the close into a
// reset that could cost the client its reply.
bool request_ends_exchange(std::string_view received);

// Returns only when the listener cannot be set up: the error's diagnostic form.
std::string run_server();

}  // namespace quill
