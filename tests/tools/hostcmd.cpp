// Test tool: runs one host command through the dispatcher and prints its answer.
//   quillaron_hostcmd NAME [JSON]       arguments as JSON (none: no arguments at all)
//   quillaron_hostcmd --bytes NAME TEXT arguments as a raw bytes payload
// Prints the JSON answer and exits 0, or the error text and exits 1.
#include <cstdio>
#include <iostream>
#include <string>

#include "context/app_identity.h"
#include "app/dispatch.h"
#include "platform/app_data_dir.h"

namespace {

class ToolApp : public quill::AppHandle {
public:
    quill::Result<std::filesystem::path> app_data_dir() const override {
        return quill::resolve_app_data_dir(quill::kAppIdentifier);
    }
    std::filesystem::path executable_path() const override { return quill::current_executable_path(); }
    void request_exit(int code) override { exit_code = code; }
    int exit_code = -1;
};

}  // namespace

int main(int argc, char** argv) {
    bool bytes = argc > 1 && std::string(argv[1]) == "--bytes";
    int first = bytes ? 2 : 1;
    if (argc <= first) {
        std::cerr << "usage: quillaron_hostcmd [--bytes] NAME [ARGS]\n";
        return 2;
    }
    quill::CommandCall call;
    call.name = argv[first];
    if (bytes) {
        std::string text = argc > first + 1 ? argv[first + 1] : "";
        call.payload = std::vector<std::uint8_t>(text.begin(), text.end());
    } else if (argc > first + 1) {
        auto parsed = nlohmann::json::parse(argv[first + 1], nullptr, false);
        if (parsed.is_discarded()) {
            std::cerr << "arguments are not JSON\n";
            return 2;
        }
        call.payload = std::move(parsed);
    } else {
        call.payload = nlohmann::json();
    }

    int status = 1;
    call.answer = [&](quill::CommandAnswer answer) {
        if (answer) {
            std::cout << *answer << "\n";
            status = 0;
        } else {
            std::cout << answer.error() << "\n";
        }
    };
    ToolApp app;
    if (!quill::dispatch_command(call, app)) {
        std::cout << "Command " << call.name << " not found\n";
        return 1;
    }
    return status;
}
