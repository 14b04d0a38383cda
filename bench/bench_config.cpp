// Benchmark of the configuration commands: how the overlay lookup scales with
// the size of the executable, what the configuration id costs per command with
// a large configuration (hundreds of KB), and what a cached runtime file costs.
// Reports medians and ratios; it never fails on a time.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "config/config_commands.h"
#include "config/overlay.h"
#include "config/overlay_markers.h"
#include "config/overlay_scan.h"
#include "app/call_context.h"

namespace fs = std::filesystem;

namespace {

class BenchApp : public quill::AppHandle {
public:
    BenchApp(fs::path data, fs::path exe) : data_(std::move(data)), exe_(std::move(exe)) {}
    quill::Result<fs::path> app_data_dir() const override { return data_; }
    fs::path executable_path() const override { return exe_; }
    void request_exit(int) override {}

private:
    fs::path data_;
    fs::path exe_;
};

// A fresh command context for each call, as the dispatcher makes one per command.
quill::CallContext& context(quill::AppHandle& app) {
    static std::optional<quill::CallContext> current;
    current.emplace(app);
    return *current;
}

template <class F>
double median_us(int runs, F&& f) {
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A stand-in executable of `size` bytes: program bytes holding the marker
// pair near the start (where a real program keeps its data), then an overlay
// with a configuration of `routes` routes (60 give a few kilobytes, 14,000
// about 550 KB).
fs::path make_executable(const fs::path& dir, std::size_t size, int routes = 60) {
    std::string overlay = "{\"buildInfo\":{\"kind\":\"bench\"},\"config\":{\"app\":{\"name\":\"bench\"},\"routes\":[";
    for (int i = 0; i < routes; ++i) {
        overlay += (i ? "," : "") + std::string("{\"path\":\"/r") + std::to_string(i) + "\",\"screenId\":\"s" +
                   std::to_string(i) + "\"}";
    }
    overlay += "]}}";
    std::string tail = std::string(quill::overlay_begin_marker()) + overlay + std::string(quill::overlay_end_marker());

    auto path = dir / ("exe-" + std::to_string(size >> 20) + "MB-" + std::to_string(routes));
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 131 + 7) & 0x7f);
    std::size_t body = size - tail.size();
    std::string head = std::string(4096, '\x7f') + quillaron_overlay_marker_pair;
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    for (std::size_t written = head.size(); written < body;) {
        std::size_t n = std::min(block.size(), body - written);
        out.write(block.data(), static_cast<std::streamsize>(n));
        written += n;
    }
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    return path;
}

// The naive way, for comparison: read the whole file, then scan it.
void whole_file_lookup(const fs::path& exe) {
    auto bytes = quill::read_file(exe);
    if (!bytes) std::abort();
    auto text = quill::find_overlay_text({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    if (!text) std::abort();
}

}  // namespace

int main() {
    auto dir = fs::temp_directory_path() / ("quill-bench-config-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    auto small = make_executable(dir, 10u << 20);
    auto large = make_executable(dir, 200u << 20);
    BenchApp small_app(dir / "data", small);
    BenchApp large_app(dir / "data", large);
    if (quill::read_active_config_id(context(small_app)) != "bench" || quill::read_active_config_id(context(large_app)) != "bench") {
        std::fprintf(stderr, "bench-config: the overlay was not found\n");
        return 1;
    }

    // The scan itself (what the first command of a process pays) against the
    // executable's size; later commands answer from memory.
    double scan_small = median_us(300, [&] { (void)quill::read_overlay_file(small); });
    double scan_large = median_us(300, [&] { (void)quill::read_overlay_file(large); });
    std::printf("overlay scan, 10 MB executable:            median %9.1f us per scan\n", scan_small);
    std::printf("overlay scan, 200 MB executable:           median %9.1f us per scan\n", scan_large);
    std::printf("ratio 200 MB / 10 MB:                      %9.2f (target under 1.5)\n", scan_large / scan_small);
    double id_small = median_us(300, [&] { (void)quill::read_active_config_id(context(small_app)); });
    std::printf("read_active_config_id, small configuration: median %8.1f us per call\n", id_small);

    // A large configuration: every command that needs the configuration id
    // (each to-do command, "app-info") pays for it.
    auto big = make_executable(dir, 10u << 20, 14000);
    BenchApp big_app(dir / "data", big);
    std::size_t big_size = quill::embedded_config_overlay(context(big_app)).value_or("").size();
    double id_big = median_us(300, [&] { (void)quill::read_active_config_id(context(big_app)); });
    std::printf("read_active_config_id, %4zu KB configuration: median %9.1f us per call\n", big_size / 1024, id_big);

    double whole_small = median_us(3, [&] { whole_file_lookup(small); });
    std::printf("for comparison, whole-file read and scan:  median %9.1f us (10 MB)\n", whole_small);

    std::string text(100 * 1024, 'x');
    for (std::size_t i = 0; i < text.size(); i += 64) text[i] = '\n';
    if (!quill::write_runtime_config_text(context(small_app), "screens/big.screen.json", text)) return 1;
    double cached = median_us(500, [&] {
        auto answer = quill::read_runtime_config_text(context(small_app), "screens/big.screen.json");
        if (!answer || answer->size() != text.size()) std::abort();
    });
    std::printf("read_runtime_config_text, cached 100 KB:   median %9.1f us per call\n", cached);

    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
