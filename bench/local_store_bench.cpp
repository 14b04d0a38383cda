// Benchmark of the local to-do store through the dispatcher: "addTodo" while
// the table grows to 1,000 rows, then the "todos" query over those rows. Every
// command opens its own connection, as in the application. The executable is a
// small stand-in with an overlay at its end, so the figures show the store
// rather than the scan of a large program file. Reports medians; never fails
// on a time.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dispatch.h"

namespace {

namespace fs = std::filesystem;

class BenchApp : public quill::AppHandle {
public:
    BenchApp(fs::path dir, fs::path executable) : dir_(std::move(dir)), executable_(std::move(executable)) {}
    quill::Result<fs::path> app_data_dir() const override { return dir_; }
    fs::path executable_path() const override { return executable_; }
    void request_exit(int) override {}

private:
    fs::path dir_;
    fs::path executable_;
};

// Runs one command; answers its duration in microseconds, or -1 on failure.
double timed(quill::AppHandle& app, const char* name, const nlohmann::json& args) {
    bool ok = false;
    quill::CommandCall call{name, args, [&](quill::CommandAnswer answer) { ok = answer.has_value(); }};
    auto start = std::chrono::steady_clock::now();
    quill::dispatch_command(call, app);
    auto end = std::chrono::steady_clock::now();
    return ok ? std::chrono::duration<double, std::micro>(end - start).count() : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "quill-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    fs::path dir = pattern;
    fs::path executable = dir / "packed-runtime";
    std::ofstream(executable, std::ios::binary) << std::string(64 * 1024, '\0') << "QUILLARON_CONFIG_V1_BEGIN\n"
                                                << R"({"config":{"app":{"name":"bench"}}})"
                                                << "\nQUILLARON_CONFIG_V1_END\n";
    BenchApp app(dir / "data", executable);
    int status = 0;

    constexpr int kRows = 1000;
    constexpr int kQueries = 50;
    std::vector<double> adds, queries, logs;
    for (int i = 0; i < kRows; ++i) {
        nlohmann::json args = {{"actionId", "addTodo"}, {"params", {{"text", "item " + std::to_string(i)}}}};
        adds.push_back(timed(app, "run_app_action", args));
    }
    for (int i = 0; i < kQueries; ++i) queries.push_back(timed(app, "query_resource", {{"resourceId", "todos"}}));
    for (int i = 0; i < kQueries; ++i)
        logs.push_back(timed(app, "run_app_action", {{"actionId", "log"}, {"params", {{"message", "x"}}}}));

    auto failed = [](const std::vector<double>& v) { return std::ranges::any_of(v, [](double t) { return t < 0; }); };
    if (failed(adds) || failed(queries) || failed(logs)) {
        std::fprintf(stderr, "a command failed\n");
        status = 1;
    } else {
        double add = median(adds), query = median(queries), log = median(logs);
        std::printf("addTodo, table growing to %d rows: median %.1f us per command\n", kRows, add);
        std::printf("todos query, %d rows:              median %.1f us per command\n", kRows, query);
        std::printf("log (no file, dispatch only):        median %.1f us per command\n", log);
        std::printf("ratio todos query / addTodo:         %.2f\n", query / add);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
