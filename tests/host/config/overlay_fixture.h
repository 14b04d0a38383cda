// Building executables with overlays for the configuration tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace quill::test {

// The marker lines exactly as a packaging step writes them.
inline std::string overlay_block(std::string_view text) {
    return "QUILLARON_CONFIG_V1_BEGIN\n" + std::string(text) + "\nQUILLARON_CONFIG_V1_END\n";
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A stand-in executable: some program bytes, then the overlay.
inline std::filesystem::path write_fake_executable(const std::filesystem::path& dir, std::string_view overlay_text) {
    auto path = dir / "app.bin";
    write_bytes(path, std::string(4096, '\x7f') + overlay_block(overlay_text));
    return path;
}

}  // namespace quill::test
