// Placeholder until the libcurl client lands.
#include "common/http_client.h"

namespace quill {

Result<HttpResponse> http_perform(const HttpRequest&) { return fail("HTTP client not implemented"); }

}  // namespace quill
