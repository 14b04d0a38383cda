/*
 * Answers request paths from a table of Brotli-compressed files. A path is hashed to one slot, and
 * the file found there is decoded and sent with a MIME type taken from its extension. Decoding
 * index.html also reads which files it names; those are kept once decoded, so later answers share
 * the same bytes. The same state drives the step-by-step preparation, which decodes index.html
 * first because the list of start files comes from it.
 */
#include "platform/page_files.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

#include "common/ascii.h"

namespace quill {

const EmbeddedPageFile* find_page_file(const EmbeddedPageFiles& table, std::string_view path) {
    // Both sizes are divisors below, so an empty table has to leave before the modulo.
    if (table.files.empty() || table.displacements.empty()) return nullptr;
    PagePathHash h = hash_page_path(path, table.hash_key);
    const auto& d = table.displacements[h.bucket % table.displacements.size()];
    const EmbeddedPageFile& candidate = table.files[page_slot(h, d, table.files.size())];
    // The hash yields a slot for unknown paths too, so only this comparison tells a hit from a
    // miss.
    return candidate.path == path ? &candidate : nullptr;
}

Result<std::string> decompress_page_file(const EmbeddedPageFile& file) {
    std::string out(file.size, '\0');
    // The decoder wants a writable buffer even for an empty file.
    std::uint8_t empty = 0;
    std::uint8_t* buffer = file.size ? reinterpret_cast<std::uint8_t*>(out.data()) : &empty;
    // Goes in as the room in the buffer and comes back as the bytes written. A stream that is too
    // long fails in the decoder; one that is too short is caught by the size comparison.
    std::size_t decoded = file.size;
    auto result = BrotliDecoderDecompress(file.brotli_size, file.brotli, &decoded, buffer);
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != file.size)
        return fail("corrupt embedded page file " + std::string(file.path));
    return out;
}

std::string_view page_mime_type(std::string_view path) {
    // The count must match the rows: a larger one would pad the table with empty pairs, a smaller
    // one does not compile.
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
    // Cutting at the last slash first keeps a dot in a folder name out of it: "/v1.2/readme" has
    // no extension.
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
    // A dot anywhere in the last segment counts, so "/docs/v1.2" is treated as a file and
    // "/v1.2/docs" as a route.
    return last.find('.') != std::string_view::npos;
}

// Error replies carry a body as well, because the scheme handler dereferences it without a check.
PageReply text_reply(int status, std::string text) {
    return {status, "text/plain", std::make_shared<const std::string>(std::move(text))};
}

// The value of every `name="..."` attribute in `html` (double-quoted, as the
// page build writes them).
void attribute_values(std::string_view html, std::string_view name, std::vector<std::string_view>& out) {
    // The leading space keeps longer names that end the same way out: ` src="` does not match
    // inside `data-src="`. The collected views point into `html`, which must outlive them.
    std::string needle = " " + std::string(name) + "=\"";
    for (std::size_t at = html.find(needle); at != std::string_view::npos; at = html.find(needle, at)) {
        at += needle.size();
        std::size_t end = html.find('"', at);
        if (end == std::string_view::npos) return;
        out.push_back(html.substr(at, end - at));
    }
}

}  // namespace

std::vector<std::string> page_start_paths(std::string_view index_html) {
    std::vector<std::string_view> values;
    attribute_values(index_html, "src", values);
    attribute_values(index_html, "href", values);
    std::vector<std::string> paths;
    for (std::string_view value : values) {
        // Another origin, a page-local anchor or inline data is not a page file.
        if (value.empty() || value.find(':') != std::string_view::npos || value.starts_with("//") ||
            value.starts_with('#') || value.starts_with("../"))
            continue;
        if (value.starts_with("./")) value.remove_prefix(2);
        // "./assets/a.js", "assets/a.js" and "/assets/a.js" all become "/assets/a.js", the form
        // the table uses, and are listed once.
        std::string path = value.starts_with('/') ? std::string(value) : "/" + std::string(value);
        if (std::ranges::find(paths, path) == paths.end()) paths.push_back(std::move(path));
    }
    return paths;
}

// Entries are keyed by their address in the table, so the table must stay in place as long as the
// server. A failed decode keeps nothing, and the next request tries again.
Result<std::shared_ptr<const std::string>> PageFileServer::body_of(const EmbeddedPageFile& file) {
    if (auto kept = kept_.find(&file); kept != kept_.end()) return kept->second;
    auto body = std::make_shared<const std::string>(QUILL_TRY(decompress_page_file(file)));
    bool is_index = file.path == "/index.html";
    // A start file requested before index.html has been decoded is not yet known as one, so it is
    // decoded without being kept.
    if (is_index || std::ranges::find(start_files_, &file) != start_files_.end()) kept_.emplace(&file, body);
    // Runs once, since index.html is kept from here on and later calls return at the top. Names
    // that are not in the table are dropped.
    if (is_index)
        for (const auto& path : page_start_paths(*body))
            if (const auto* named = find_page_file(table_, path)) start_files_.push_back(named);
    return body;
}

PageReply PageFileServer::serve(const EmbeddedPageFile& file) {
    auto body = body_of(file);
    if (!body) return text_reply(500, body.error());
    // The type comes from the file's own path, not the requested one, so a route answered with
    // index.html is still sent as "text/html".
    return {200, std::string(page_mime_type(file.path)), std::move(*body)};
}

PageReply PageFileServer::answer(std::string_view path) {
    if (path.empty() || path == "/") path = "/index.html";
    if (const auto* file = find_page_file(table_, path)) return serve(*file);
    // Must come before the fallback: a missing "/assets/old.js" gets 404 rather than HTML, while
    // "/settings/profile" goes on to index.html.
    if (has_extension(path)) return text_reply(404, "Not Found");
    if (const auto* index = find_page_file(table_, "/index.html")) return serve(*index);
    return text_reply(404, "Not Found");
}

// Decodes at most one file per call, and true asks for another call. A failed decode returns false
// and ends the run; the file never enters `kept_`, so returning true would retry it forever.
bool PageFileServer::prepare_next() {
    const auto* index = find_page_file(table_, "/index.html");
    if (!index) return false;
    if (!kept_.contains(index)) return body_of(*index).has_value();
    for (const auto* file : start_files_)
        if (!kept_.contains(file)) return body_of(*file).has_value();
    return false;
}

}  // namespace quill
