// The one HTTP client of the host (runtime-file fetch and service proxy).
// Each call uses a fresh client: http and https only, proxies from the
// environment, certificates verified, bodies passed on undecoded, 30 s in all.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/expected.h"

namespace quill {

struct HttpRequest {
    std::string method = "GET";  // already upper-cased by the caller
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> body;
};

struct HttpResponse {
    int status = 0;
    std::string body;  // raw bytes
};

// Fails with a transport error text (connection refused, time-out, bad URL,
// refused header) when there is no usable reply; any status is a reply.
Result<HttpResponse> http_perform(const HttpRequest& request);

}  // namespace quill
