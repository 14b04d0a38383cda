// Benchmark of the service proxy. A cache-miss GET through request_service
// (new client, lossy UTF-8 decoding, the cache write queued behind the answer)
// against the same GET made with a bare libcurl handle, both on one loopback
// server, timed in interleaved pairs (the order swapping every round) so that
// a busy machine slows both alike; the request half and the atomic cache
// write, which now lands after the answer, are reported apart, and so is the
// hop through the command lanes. And the offline fallback, where the server
// refuses connections and the answer comes from the cache. Reports medians,
// the median of the pairs' ratios and their quartiles; never fails on a time.
#include <curl/curl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "app/command_lanes.h"
#include "app/dispatch.h"
#include "common/file_io.h"
#include "services/service_cache.h"
#include "services/service_request.h"
#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(q * static_cast<double>(values.size())))];
}

double median(std::vector<double> times) { return quantile(std::move(times), 0.5); }

double median_ms(int runs, const std::function<bool()>& once) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        if (!once()) return -1;
        times.push_back(ms_since(start));
    }
    return median(std::move(times));
}

// `a` and `b` timed in pairs, `a` first in even rounds and `b` first in odd
// ones; `between` runs untimed after every timed call, so that work one call
// leaves behind (a queued cache write) never runs inside the other's time.
struct Pairs {
    std::vector<double> a, b;
    double median_a() const { return median(a); }
    double median_b() const { return median(b); }
    // The median of the pairs' own ratios, and their spread as quartiles.
    std::vector<double> ratios() const {
        std::vector<double> out;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(b[i] > 0 ? a[i] / b[i] : 0);
        return out;
    }
    std::string ratio_text() const {
        char text[96];
        auto r = ratios();
        std::snprintf(text, sizeof text, "%.2f (pairs: q1 %.2f, q3 %.2f)", quantile(r, 0.5), quantile(r, 0.25),
                      quantile(r, 0.75));
        return text;
    }
};

Pairs interleaved_ms(int runs, const std::function<bool()>& a, const std::function<bool()>& b,
                     const std::function<void()>& between) {
    Pairs out;
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            bool first_a = (i % 2 == 0) == (k == 0);
            auto start = Clock::now();
            if (!(first_a ? a() : b())) return {};
            (first_a ? out.a : out.b).push_back(ms_since(start));
            between();
        }
    }
    return out;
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
    quill::CommandLanes lanes;

    const std::string small(1024, 's');
    const std::string large(1024 * 1024, 'l');
    quill::test::LoopbackServer server([&](const quill::test::HttpExchange& request) {
        return quill::test::HttpReply{200, request.target == "/large" ? large : small, {}};
    });

    // Besides the ratio, the two halves of the proxy's work: the request alone
    // (send_service_request: client and decoding) and the cache write alone
    // (write_file_atomic, which syncs the file to disk and now runs on the
    // cache writer after the answer), and what handing the body to that
    // writer costs the caller. Queued writes are waited for after every call,
    // untimed, so they never run inside either side's time.
    std::printf("%-10s %10s %10s  %-32s %12s %10s %12s\n", "cache-miss", "proxy ms", "curl ms", "ratio", "request ms",
                "write ms", "hand-off ms");
    for (auto [label, path, runs] : {std::tuple{"1 KB", "/small", 600}, std::tuple{"1 MB", "/large", 200}}) {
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
        auto proxy = interleaved_ms(runs, proxy_once, curl_once, quill::wait_for_service_cache_writes);
        auto send = interleaved_ms(
            runs, [&] { return quill::send_service_request(request, "GET").has_value(); }, curl_once, [] {});
        const auto entry = *quill::service_cache_path(app.app_data_dir(), "bench", "bench:GET:" + url);
        const std::string& body = request.url.ends_with("/large") ? large : small;
        const auto shared_body = std::make_shared<const std::string>(body);
        double write = median_ms(runs / 2, [&] { return quill::write_file_atomic(entry, body).has_value(); });
        // What the caller pays to hand a body to the cache writer (the write
        // itself runs after), each hand-off waited for untimed.
        std::vector<double> hand_offs;
        for (int i = 0; i < runs / 2; ++i) {
            auto start = Clock::now();
            if (!quill::store_service_cache_entry(entry, shared_body)) return 1;
            hand_offs.push_back(ms_since(start));
            quill::wait_for_service_cache_writes();
        }
        double hand_off = median(hand_offs);
        std::printf("GET %-6s %10.3f %10.3f  %-32s %12.3f %10.3f %12.3f   (%d pairs; ratio target under 1.20)\n",
                    label, proxy.median_a(), proxy.median_b(), proxy.ratio_text().c_str(), send.median_a(), write,
                    hand_off, runs);
        std::printf("           request alone against curl in its own pairs: %.3f / %.3f ms, ratio %s\n",
                    send.median_a(), send.median_b(), send.ratio_text().c_str());

        // The whole command as the page calls it, once through the lanes (a
        // hop to the service's thread and back) and once on the caller's
        // thread: what running commands side by side costs a call.
        nlohmann::json args = {{"request", {{"serviceId", "bench"}, {"method", "GET"}, {"url", url}}}};
        auto direct_once = [&] {
            bool ok = false;
            quill::CommandCall call{"request_service", args, [&](quill::CommandAnswer a) { ok = a.has_value(); }};
            quill::dispatch_command(call, app);
            return ok;
        };
        auto lanes_once = [&] {
            std::promise<bool> done;
            quill::CommandCall call{"request_service", args,
                                    [&](quill::CommandAnswer a) { done.set_value(a.has_value()); }};
            lanes.dispatch(call, app);
            return done.get_future().get();
        };
        auto hop = interleaved_ms(runs, lanes_once, direct_once, quill::wait_for_service_cache_writes);
        std::printf("           request_service through the lanes against on the caller's thread: %.3f / %.3f ms, "
                    "ratio %s\n",
                    hop.median_a(), hop.median_b(), hop.ratio_text().c_str());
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
