// The one HTTP client of the host (runtime-file fetch and service proxy).
// Each call uses a fresh client: http and https only, proxies from the
// environment, certificates verified, bodies passed on undecoded, 30 s in all.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/expected.h"

namespace quill {

struct HttpRequest {
    std::string method = "GET";  // already upper-cased by the caller; HEAD reads no body
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
};

struct HttpResponse {
    int status = 0;
    std::string body;  // raw bytes
};

// Every request, redirects included, ends within this time.
inline constexpr std::chrono::milliseconds kHttpTotalLimit{30'000};

// The most an answer body may hold; far above any JSON a service or a runtime
// file sends. A longer one fails the request as soon as it is known (a longer
// Content-Length, or the byte past the limit), so a server that streams
// without end cannot make the host hold it.
inline constexpr std::size_t kHttpBodyLimit = 32 * 1024 * 1024;

// An RFC 7230 token: what a method or a header name may consist of.
bool is_http_token(std::string_view text);

// Fails with a transport error text (connection refused, time-out, bad URL,
// refused header) when there is no usable reply, and when the answer is too
// large or states two different lengths; any status is a reply.
// `limit` exists so tests can show the time-out without waiting 30 s.
Result<HttpResponse> http_perform(const HttpRequest& request, std::chrono::milliseconds limit = kHttpTotalLimit);

}  // namespace quill
