// Benchmark of the service proxy. A cache-miss GET through request_service
// (new client, lossy UTF-8 decoding, the cache write queued behind the answer)
// against the same GET made with a bare libcurl handle, both on one loopback
// server, timed in interleaved pairs (the order swapping every round) so that
// a busy machine slows both alike; the request half and the atomic cache
// write, which now lands after the answer, are reported apart. And the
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

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> times) {
    if (times.empty()) return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double median_ms(int runs, const std::function<bool()>& once) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        if (!once()) return -1;
        times.push_back(ms_since(start));
    }
    return median(std::move(times));
}

// Medians of `a` and `b` run in pairs, `a` first in even rounds and `b` first
// in odd ones; `between` runs untimed after every pair.
std::pair<double, double> interleaved_ms(int runs, const std::function<bool()>& a, const std::function<bool()>& b,
                                         const std::function<void()>& between) {
    std::vector<double> ta, tb;
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            bool first_a = (i % 2 == 0) == (k == 0);
            auto start = Clock::now();
            if (!(first_a ? a() : b())) return {-1, -1};
            (first_a ? ta : tb).push_back(ms_since(start));
        }
        between();
    }
    return {median(std::move(ta)), median(std::move(tb))};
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

    // Besides the ratio, the two halves of the proxy's work: the request alone
    // (send_service_request: client and decoding) and the cache write alone
    // (write_file_atomic, which syncs the file to disk and now runs on the
    // cache writer after the answer). Queued writes are waited for between
    // pairs, untimed, so they never pile up under the measurement.
    std::printf("%-10s %10s %10s %8s %12s %10s\n", "cache-miss", "proxy ms", "curl ms", "ratio", "request ms", "write ms");
    for (auto [label, path, runs] : {std::tuple{"1 KB", "/small", 300}, std::tuple{"1 MB", "/large", 60}}) {
        const std::string url = server.url(path);
        quill::ServiceRequest request{"bench", "GET", url, std::nullopt, std::nullopt, std::nullopt};
        auto proxy_once = [&] {
            auto reply = quill::request_service(app.app_data_dir(), request);
            return reply && reply->ok;
        };
        auto curl_once = [&] { return plain_curl_get(url); };
        // Warm up both paths once (page cache, first connection set-up).
        proxy_once();
        curl_once();
        quill::wait_for_service_cache_writes();
        auto [proxy, curl] = interleaved_ms(runs, proxy_once, curl_once, quill::wait_for_service_cache_writes);
        auto [send, curl_again] = interleaved_ms(
            runs, [&] { return quill::send_service_request(request, "GET").has_value(); }, curl_once, [] {});
        const auto entry = *quill::service_cache_path(app.app_data_dir(), "bench", "bench:GET:" + url);
        const std::string& body = request.url.ends_with("/large") ? large : small;
        double write = median_ms(runs, [&] { return quill::write_file_atomic(entry, body).has_value(); });
        std::printf("GET %-6s %10.3f %10.3f %8.2f %12.3f %10.3f   (ratio target under 1.20)\n", label, proxy, curl,
                    curl > 0 ? proxy / curl : 0.0, send, write);
        std::printf("           request alone against curl in its own pairs: %.3f / %.3f ms, ratio %.2f\n", send,
                    curl_again, curl_again > 0 ? send / curl_again : 0.0);
    }

    // The offline fallback: the entry of a 1 KB GET, the server gone.
    const std::string url = server.url("/small");
    quill::ServiceRequest request{"bench", "GET", url, std::nullopt, std::nullopt, std::nullopt};
    if (!quill::request_service(app.app_data_dir(), request)) return 1;
    server.stop();
    double offline = median_ms(300, [&] {
        auto reply = quill::request_service(app.app_data_dir(), request);
        return reply && reply->from_cache;
    });
    std::printf("offline GET answered from the cache (1 KB, connection refused): %.3f ms\n", offline);
    return offline < 0 ? 1 : 0;
}
