// request_service: one service call through the host, with the GET cache and
// the offline fallback to it.
#include "common/ascii.h"
#include "common/file_io.h"
#include "services/service_cache.h"
#include "services/service_request.h"
#include "common/utf8.h"

namespace quill {

namespace {

// Never passed on: the client writes these itself from the URL and the body.
bool is_hop_header(std::string_view name) {
    std::string lowered = ascii_lower(name);
    return lowered == "host" || lowered == "connection" || lowered == "content-length" ||
           lowered == "transfer-encoding";
}

// A failed GET answers the stored body of its key when there is a readable,
// valid one; otherwise nothing.
std::optional<ServiceResponse> cached_reply(const Result<std::filesystem::path>& data_dir,
                                            const ServiceRequest& request, const std::string& key) {
    auto path = service_cache_path(data_dir, request.service_id, key);
    if (!path) return std::nullopt;
    wait_for_service_cache_writes();
    auto bytes = read_file(*path);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!is_valid_utf8(text)) return std::nullopt;
    return ServiceResponse{200, true, std::move(text), true};
}

}  // namespace

std::string upper_case_method(std::string_view method) {
    // Full Unicode upper-casing. Only ASCII letters and these ten characters
    // upper-case to ASCII; every other non-ASCII character stays non-ASCII
    // whatever its upper case is, and no such method is a valid token, so
    // keeping it unchanged gives the same answer.
    static constexpr std::pair<std::string_view, std::string_view> kToAscii[] = {
        {"\u00DF", "SS"}, {"\u0131", "I"},  {"\u017F", "S"},  {"\uFB00", "FF"}, {"\uFB01", "FI"},
        {"\uFB02", "FL"}, {"\uFB03", "FFI"}, {"\uFB04", "FFL"}, {"\uFB05", "ST"}, {"\uFB06", "ST"},
    };
    std::string out;
    out.reserve(method.size());
    for (std::size_t i = 0; i < method.size();) {
        auto c = static_cast<unsigned char>(method[i]);
        if (c < 0x80) {
            // Not toupper: it follows the C locale, and a Turkish 8-bit one
            // turns 'i' into a dotted capital that is no longer ASCII.
            out.push_back(ascii_upper(static_cast<char>(c)));
            ++i;
            continue;
        }
        bool mapped = false;
        for (auto [from, to] : kToAscii) {
            if (method.substr(i).starts_with(from)) {
                out.append(to);
                i += from.size();
                mapped = true;
                break;
            }
        }
        if (!mapped) out.push_back(method[i++]);
    }
    return out;
}

Result<ServiceResponse> send_service_request(const ServiceRequest& request, std::string_view method,
                                             std::chrono::milliseconds limit) {
    if (!is_http_token(method)) return fail("invalid HTTP method");
    HttpRequest http;
    http.method = std::string(method);
    http.url = request.url;
    if (request.headers) {
        for (const auto& [name, value] : *request.headers)
            if (!is_hop_header(name)) http.headers.emplace_back(name, value);
    }
    http.body = request.body;
    auto reply = QUILL_TRY(http_perform(http, limit));
    auto status = static_cast<std::uint16_t>(reply.status);
    return ServiceResponse{status, status >= 200 && status <= 299, utf8_lossy(std::move(reply.body)), false};
}

Result<ServiceResponse> request_service(const Result<std::filesystem::path>& data_dir, const ServiceRequest& request,
                                        std::chrono::milliseconds limit) {
    const std::string method = upper_case_method(request.method);
    const std::string key = request.cache_key ? *request.cache_key : request.service_id + ":" + method + ":" + request.url;

    if (method == "GET") {
        auto reply = send_service_request(request, method, limit);
        if (!reply) {
            if (auto cached = cached_reply(data_dir, request, key)) return *cached;
            return reply;
        }
        if (!reply->ok) return reply;
        // A cache that cannot take the body fails the call: the page would
        // otherwise believe it has an offline copy. The write itself lands
        // after the answer, in order with every other write and removal.
        auto entry = QUILL_TRY(service_cache_path(data_dir, request.service_id, key));
        QUILL_TRY(store_service_cache_entry(entry, reply->body.share()));
        return reply;
    }

    auto reply = QUILL_TRY(send_service_request(request, method, limit));
    // The service may have changed what its GETs answer: forget them all.
    if (reply.ok) QUILL_TRY(remove_service_cache(data_dir, request.service_id));
    return reply;
}

}  // namespace quill
