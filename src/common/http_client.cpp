// libcurl behind http_perform. Every hop of a request gets a fresh easy handle
// and its own proxy choice; redirects are followed here rather than by curl so
// that a hop that changes scheme also changes proxy by our rule, and so that
// the scheme check and the total limit cover every hop.
#include "common/http_client.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "common/ascii.h"
#include "common/curl_library.h"
#include "common/http_proxy.h"

namespace quill {

namespace {

constexpr int kMaxRedirects = 10;

// An owning pointer released by one of the loaded library's calls.
template <auto Release>
struct CurlReleaser {
    const CurlLibrary* curl;
    template <class T>
    void operator()(T* handle) const {
        (curl->*Release)(handle);
    }
};
using Easy = std::unique_ptr<CURL, CurlReleaser<&CurlLibrary::easy_cleanup>>;
using HeaderList = std::unique_ptr<curl_slist, CurlReleaser<&CurlLibrary::slist_free_all>>;
using Url = std::unique_ptr<CURLU, CurlReleaser<&CurlLibrary::url_cleanup>>;

bool is_tchar(unsigned char c) {
    // ASCII letters and digits only: isalnum would also pass Latin-1 letters
    // in an 8-bit locale.
    if (is_ascii_alnum(c)) return true;
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return c != 0 && extra.find(static_cast<char>(c)) != std::string_view::npos;
}

bool header_value_ok(std::string_view value) { return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const Origin&) const = default;
};

std::string url_part(const CurlLibrary& curl, CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl.url_get(url, part, &text, flags) != CURLUE_OK || !text) return {};
    std::string out(text);
    curl.free(text);
    return out;
}

// Parses an absolute URL and refuses every scheme but http and https.
Result<Origin> check_url(const CurlLibrary& curl, const std::string& text) {
    Url url(curl.url(), {&curl});
    if (!url) return fail("out of memory");
    CURLUcode rc = curl.url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (rc != CURLUE_OK) return fail(std::string("invalid URL: ") + curl.url_strerror(rc));
    Origin origin;
    origin.scheme = ascii_lower(url_part(curl, url.get(), CURLUPART_SCHEME));
    if (origin.scheme != "http" && origin.scheme != "https")
        return fail("URL scheme \"" + origin.scheme + "\" is not allowed: only http and https");
    origin.host = ascii_lower(url_part(curl, url.get(), CURLUPART_HOST));
    origin.port = url_part(curl, url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    return origin;
}

bool has_header(const HttpRequest& request, std::string_view name) {
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [&](const auto& header) { return ascii_lower(header.first) == name; });
}

void drop_headers(HttpRequest& request, std::initializer_list<std::string_view> names) {
    std::erase_if(request.headers, [&](const auto& header) {
        auto name = ascii_lower(header.first);
        return std::find(names.begin(), names.end(), name) != names.end();
    });
}

Result<HeaderList> build_header_list(const CurlLibrary& curl, const HttpRequest& request) {
    HeaderList list(nullptr, {&curl});
    auto append = [&](const std::string& line) -> bool {
        curl_slist* head = curl.slist_append(list.get(), line.c_str());
        if (!head) return false;
        (void)list.release();
        list.reset(head);
        return true;
    };
    bool ok = true;
    for (const auto& [name, value] : request.headers) {
        // curl drops "Name:" with nothing but blanks after it; "Name;" is its
        // way to send such a header with an empty value.
        bool blank = value.find_first_not_of(" \t") == std::string::npos;
        ok = ok && append(blank ? name + ";" : name + ": " + value);
    }
    if (!has_header(request, "accept")) ok = ok && append("accept: */*");
    // curl would add a form content type and an Expect header of its own;
    // the body goes out exactly as the caller described it.
    if (request.body && !has_header(request, "content-type")) ok = ok && append("Content-Type:");
    if (!has_header(request, "expect")) ok = ok && append("Expect:");
    if (!ok) return fail("out of memory");
    return list;
}

struct HopReply {
    long status = 0;
    std::string body;
    std::string redirect_url;  // where a 3xx points, resolved against the request URL
};

std::string too_large_text() {
    return "the answer is larger than the host's limit of " + std::to_string(kHttpBodyLimit) + " bytes (" +
           std::to_string(kHttpBodyLimit / (1024 * 1024)) + " MiB)";
}

// What one hop takes in while curl runs it, and why it stopped the transfer
// early when it did (a callback that takes less than it was given stops it).
struct HopSink {
    explicit HopSink(HopReply& target) : reply(target) {}
    HopReply& reply;
    std::optional<std::string> content_length;  // of the answer being read
    std::optional<std::string> refusal;
};

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* target) {
    auto* sink = static_cast<HopSink*>(target);
    std::size_t n = size * count;
    if (n > kHttpBodyLimit - sink->reply.body.size()) {
        sink->refusal = too_large_text();
        return 0;
    }
    sink->reply.body.append(data, n);
    return n;
}

std::string_view trim_blanks(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// Two lengths that differ leave it open where the body ends, which is how a
// response is smuggled past a cache or a proxy: such an answer is refused.
// Repeats of one value ("42" twice, or "42, 42") are harmless and pass.
std::size_t take_header(char* data, std::size_t size, std::size_t count, void* target) {
    auto* sink = static_cast<HopSink*>(target);
    std::size_t n = size * count;
    std::string_view line(data, n);
    // Each answer's head starts with its status line (an interim 1xx answer or
    // a proxy's answer to CONNECT come before the real one).
    if (line.starts_with("HTTP/")) {
        sink->content_length.reset();
        return n;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || ascii_lower(trim_blanks(line.substr(0, colon))) != "content-length") return n;
    std::string_view values = line.substr(colon + 1);
    for (;;) {
        std::size_t comma = values.find(',');
        std::string value(trim_blanks(values.substr(0, comma)));
        if (!sink->content_length) {
            sink->content_length = value;
        } else if (*sink->content_length != value) {
            sink->refusal = "the answer states two different Content-Length values";
            return 0;
        }
        if (comma == std::string_view::npos) return n;
        values.remove_prefix(comma + 1);
    }
}

// One request on a fresh handle; curl follows nothing by itself.
Result<HopReply> perform_hop(const CurlLibrary& curl, const HttpRequest& request, const Origin& origin,
                             std::chrono::milliseconds limit) {
    Easy easy(curl.easy_init(), {&curl});
    if (!easy) return fail("could not create an HTTP client");
    auto headers = QUILL_TRY(build_header_list(curl, request));
    ProxyChoice proxy = proxy_from_environment(origin.scheme);
    HopReply reply;
    HopSink sink(reply);
    std::array<char, CURL_ERROR_SIZE> error{};

    CURL* h = easy.get();
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl.easy_setopt(h, option, value);
    };
    set(CURLOPT_ERRORBUFFER, error.data());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy or no-proxy text also stops curl from reading the
    // environment itself, so only the rule in http_proxy.cpp applies.
    set(CURLOPT_PROXY, proxy.proxy.c_str());
    set(CURLOPT_NOPROXY, proxy.no_proxy.c_str());
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::chrono::milliseconds::rep>(limit.count(), 1)));
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_WRITEFUNCTION, take_body);
    set(CURLOPT_WRITEDATA, &sink);
    set(CURLOPT_HEADERFUNCTION, take_header);
    set(CURLOPT_HEADERDATA, &sink);
    // HEAD reads no body; set before the body so that curl keeps the body's
    // method state for a HEAD that carries one. Any other answer that
    // announces more than the limit fails before its body is read.
    if (request.method == "HEAD")
        set(CURLOPT_NOBODY, 1L);
    else
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpBodyLimit));
    if (request.body) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        set(CURLOPT_POSTFIELDS, request.body->data());
    }
    if (request.method != "GET" || request.body) set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (rc != CURLE_OK) return fail(curl.easy_strerror(rc));

    rc = curl.easy_perform(h);
    if (sink.refusal) return fail(std::move(*sink.refusal));
    if (rc == CURLE_FILESIZE_EXCEEDED) return fail(too_large_text());
    if (rc != CURLE_OK) return fail(error[0] ? std::string(error.data()) : std::string(curl.easy_strerror(rc)));
    curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply.status);
    char* location = nullptr;
    if (curl.easy_getinfo(h, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) reply.redirect_url = location;
    return reply;
}

bool is_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// What the next hop of a redirect sends, in the manner of browsers: 303 turns
// everything but GET and HEAD into a GET, 301 and 302 turn a POST into a GET
// (both without the body); credentials stay with the origin they were meant for.
void follow(HttpRequest& request, long status, const Origin& from, const Origin& to) {
    bool to_get = (status == 303 && request.method != "GET" && request.method != "HEAD") ||
                  ((status == 301 || status == 302) && request.method == "POST");
    if (to_get) {
        request.method = "GET";
        request.body.reset();
        drop_headers(request, {"content-type", "content-length", "content-encoding", "content-language",
                               "content-location"});
    }
    if (from != to) drop_headers(request, {"authorization", "proxy-authorization", "cookie"});
}

}  // namespace

bool is_http_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return is_tchar(static_cast<unsigned char>(c)); });
}

Result<HttpResponse> http_perform(const HttpRequest& original, std::chrono::milliseconds limit) {
    // Refuse what could change the request's shape before anything is sent.
    if (!is_http_token(original.method)) return fail("invalid HTTP method");
    for (const auto& [name, value] : original.headers) {
        if (!is_http_token(name)) return fail("invalid HTTP header name");
        if (!header_value_ok(value)) return fail("invalid HTTP header value");
    }
    const CurlLibrary& curl = *QUILL_TRY(curl_library());
    auto origin = QUILL_TRY(check_url(curl, original.url));

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    HttpRequest request = original;
    for (int redirects = 0;; ++redirects) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return fail("Operation timed out after " + std::to_string(limit.count()) + " milliseconds");
        auto reply = QUILL_TRY(perform_hop(curl, request, origin, left));
        if (!is_redirect(reply.status) || reply.redirect_url.empty())
            return HttpResponse{static_cast<int>(reply.status), std::move(reply.body)};
        if (redirects == kMaxRedirects)
            return fail("Maximum (" + std::to_string(kMaxRedirects) + ") redirects followed");
        auto next = QUILL_TRY(check_url(curl, reply.redirect_url));
        follow(request, reply.status, origin, next);
        request.url = std::move(reply.redirect_url);
        origin = std::move(next);
    }
}

}  // namespace quill
