// One proxied HTTP service call and its answer.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/expected.h"
#include "common/http_client.h"
#include "common/shared_text.h"
#include <filesystem>

namespace quill {

struct ServiceRequest {
    std::string service_id;
    std::string method;
    std::string url;
    std::optional<std::map<std::string, std::string>> headers;
    std::optional<std::string> body;
    std::optional<std::string> cache_key;
};

struct ServiceResponse {
    std::uint16_t status = 0;
    bool ok = false;
    SharedText body;  // shared with the cache writer, never copied for it
    bool from_cache = false;
};

// The object form or the six-element array form; errors in the decoder's wording.
Result<ServiceRequest> decode_service_request(const nlohmann::json& value);

// Keys in declared order: status, ok, body, fromCache.
nlohmann::ordered_json service_response_json(const ServiceResponse& response);

// The command body: performs the request with the method upper-cased, keeps
// successful GET bodies in the service cache and answers a failed GET from it;
// any other successful method empties that service's cache. `limit` is the
// client's total time limit, shortened only by tests.
// `data_dir` is the application data directory the service cache lies in.
Result<ServiceResponse> request_service(const Result<std::filesystem::path>& data_dir, const ServiceRequest& request,
                                        std::chrono::milliseconds limit = kHttpTotalLimit);

// One request over the network with `method` as given (no cache); `fromCache` is false.
Result<ServiceResponse> send_service_request(const ServiceRequest& request, std::string_view method,
                                             std::chrono::milliseconds limit = kHttpTotalLimit);

// The method as the proxy sends it: upper-cased as Unicode does it.
std::string upper_case_method(std::string_view method);

}  // namespace quill
