// One proxied HTTP service call and its answer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/expected.h"
#include "lib/app_handle.h"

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
    std::string body;
    bool from_cache = false;
};

// The object form or the six-element array form; errors in the decoder's wording.
Result<ServiceRequest> decode_service_request(const nlohmann::json& value);

// Keys in declared order: status, ok, body, fromCache.
nlohmann::ordered_json service_response_json(const ServiceResponse& response);

Result<ServiceResponse> request_service(const AppHandle& app, const ServiceRequest& request);

}  // namespace quill
