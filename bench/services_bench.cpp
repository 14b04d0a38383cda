// Benchmark of the service proxy. A cache-miss GET through request_service
// (new client, lossy UTF-8 decoding, atomic cache write) against the same GET
// made with a bare libcurl handle, both on one loopback server; and the
// offline fallback, where the server refuses connections and the answer comes
// from the cache. Reports medians and ratios; never fails on a time.
#include <curl/curl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "services/service_cache.h"
#include "services/service_request.h"
#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double median_ms(int runs, const std::function<bool()>& once) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        if (!once()) return -1;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::size_t append(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// The baseline: what a bare client does for the same request.
bool plain_curl_get(const std::string& url) {
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    return ok;
}

}  // namespace

int main() {
    for (const char* name : {"HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"}) ::unsetenv(name);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    quill::test::TempDir dir;
    quill::test::FakeApp app(dir.path());

    const std::string small(1024, 's');
    const std::string large(1024 * 1024, 'l');
    quill::test::LoopbackServer server([&](const quill::test::HttpExchange& request) {
        return quill::test::HttpReply{200, request.target == "/large" ? large : small, {}};
    });

    // Besides the ratio, the two halves of the proxy's time: the request alone
    // (send_service_request: client and decoding) and the cache write alone
    // (write_file_atomic, which syncs the file to disk).
    std::printf("%-10s %10s %10s %8s %12s %10s\n", "cache-miss", "proxy ms", "curl ms", "ratio", "request ms", "write ms");
    for (auto [label, path, runs] : {std::tuple{"1 KB", "/small", 300}, std::tuple{"1 MB", "/large", 60}}) {
        const std::string url = server.url(path);
        quill::ServiceRequest request{"bench", "GET", url, std::nullopt, std::nullopt, std::nullopt};
        auto proxy_once = [&] {
            auto reply = quill::request_service(app, request);
            return reply && reply->ok;
        };
        auto curl_once = [&] { return plain_curl_get(url); };
        // Warm up both paths once (page cache, first connection set-up).
        proxy_once();
        curl_once();
        double proxy = median_ms(runs, proxy_once);
        double curl = median_ms(runs, curl_once);
        double send = median_ms(runs, [&] { return quill::send_service_request(request, "GET").has_value(); });
        const auto entry = *quill::service_cache_path(app, "bench", "bench:GET:" + url);
        const std::string& body = request.url.ends_with("/large") ? large : small;
        double write = median_ms(runs, [&] { return quill::write_file_atomic(entry, body).has_value(); });
        std::printf("GET %-6s %10.3f %10.3f %8.2f %12.3f %10.3f   (ratio target under 1.20)\n", label, proxy, curl,
                    curl > 0 ? proxy / curl : 0.0, send, write);
    }

    // The offline fallback: the entry of a 1 KB GET, the server gone.
    const std::string url = server.url("/small");
    quill::ServiceRequest request{"bench", "GET", url, std::nullopt, std::nullopt, std::nullopt};
    if (!quill::request_service(app, request)) return 1;
    server.stop();
    double offline = median_ms(300, [&] {
        auto reply = quill::request_service(app, request);
        return reply && reply->from_cache;
    });
    std::printf("offline GET answered from the cache (1 KB, connection refused): %.3f ms\n", offline);
    return offline < 0 ? 1 : 0;
}
