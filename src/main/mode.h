// The command-line mode switch.
#pragma once

#include <optional>
#include <string_view>

namespace quill {

// The first argument that is exactly "--mode" (the mode is the next argument,
// if any) or begins with "--mode=" (the rest) decides; all others are skipped.
inline std::optional<std::string_view> select_mode(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--mode") {
            if (i + 1 < argc) return std::string_view(argv[i + 1]);
            return std::nullopt;
        }
        if (arg.starts_with("--mode=")) return arg.substr(7);
    }
    return std::nullopt;
}

inline bool is_server_mode(std::optional<std::string_view> mode) {
    return mode && (*mode == "server" || *mode == "service");
}

}  // namespace quill
