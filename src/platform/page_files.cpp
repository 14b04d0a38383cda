#include "platform/page_files.h"

#include <brotli/decode.h>

#include <array>
#include <utility>

#include "common/ascii.h"

namespace quill {

const EmbeddedPageFile* find_page_file(const EmbeddedPageFiles& table, std::string_view path) {
    if (table.files.empty() || table.displacements.empty()) return nullptr;
    PagePathHash h = hash_page_path(path, table.hash_key);
    const auto& d = table.displacements[h.bucket % table.displacements.size()];
    const EmbeddedPageFile& candidate = table.files[page_slot(h, d, table.files.size())];
    return candidate.path == path ? &candidate : nullptr;
}

Result<std::string> decompress_page_file(const EmbeddedPageFile& file) {
    std::string out(file.size, '\0');
    // The decoder wants a writable buffer even for an empty file.
    std::uint8_t empty = 0;
    std::uint8_t* buffer = file.size ? reinterpret_cast<std::uint8_t*>(out.data()) : &empty;
    std::size_t decoded = file.size;
    auto result = BrotliDecoderDecompress(file.brotli_size, file.brotli, &decoded, buffer);
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != file.size)
        return fail("corrupt embedded page file " + std::string(file.path));
    return out;
}

std::string_view page_mime_type(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kTypes = {{
        {".html", "text/html"},
        {".htm", "text/html"},
        {".js", "text/javascript"},
        {".mjs", "text/javascript"},
        {".css", "text/css"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".wasm", "application/wasm"},
        {".txt", "text/plain"},
        {".xml", "application/xml"},
    }};
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    std::string ext = ascii_lower(name.substr(dot));
    for (const auto& [known, type] : kTypes)
        if (known == ext) return type;
    return "application/octet-stream";
}

namespace {

bool has_extension(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return last.find('.') != std::string_view::npos;
}

PageReply not_found() { return {404, "text/plain", "Not Found"}; }

PageReply serve(const EmbeddedPageFile& file) {
    auto body = decompress_page_file(file);
    if (!body) return {500, "text/plain", body.error()};
    return {200, std::string(page_mime_type(file.path)), std::move(*body)};
}

}  // namespace

PageReply answer_page_request(const EmbeddedPageFiles& table, std::string_view path) {
    if (path.empty() || path == "/") path = "/index.html";
    if (const auto* file = find_page_file(table, path)) return serve(*file);
    if (has_extension(path)) return not_found();
    if (const auto* index = find_page_file(table, "/index.html")) return serve(*index);
    return not_found();
}

}  // namespace quill
