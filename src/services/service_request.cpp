// Placeholder bodies until the service proxy lands.
#include "services/service_request.h"

namespace quill {

// Decoding and calling answer the same failure for any input, while the response form is built
// from its argument, with its keys kept in the order they are inserted.
Result<ServiceRequest> decode_service_request(const nlohmann::json&) { return fail("not implemented"); }

nlohmann::ordered_json service_response_json(const ServiceResponse& r) {
    nlohmann::ordered_json out;
    out["status"] = r.status;
    out["ok"] = r.ok;
    out["body"] = r.body;
    out["fromCache"] = r.from_cache;
    return out;
}

Result<ServiceResponse> request_service(const AppHandle&, const ServiceRequest&) { return fail("not implemented"); }

}  // namespace quill
