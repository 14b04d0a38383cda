// The page files built into the executable, and how a request for a path on
// the app's own origin is answered from them. No GTK here: the lookup and the
// fallback rule are plain functions, shared with the build-time embedder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/expected.h"

namespace quill {

// One file below the page root: its content is one Brotli stream.
struct EmbeddedPageFile {
    std::string_view path;  // begins with "/", e.g. "/assets/index-EHJ4TgP8.js"
    const unsigned char* brotli;
    std::size_t brotli_size;
    std::size_t size;  // uncompressed
};

// One displacement pair of the perfect hash.
struct PageHashDisplacement {
    std::uint32_t d1;
    std::uint32_t d2;
};

// Extra content-security hashes of one page (the table is empty in this build).
struct PageHashes {
    std::string_view page;
    std::span<const std::string_view> hashes;
};

// The whole table. `files` is ordered by hash slot: a path's slot is computed
// from `hash_key` and the displacement pair of its bucket (hash-and-displace),
// so a lookup costs one hash and one comparison.
struct EmbeddedPageFiles {
    std::span<const EmbeddedPageFile> files;
    std::uint64_t hash_key = 0;
    std::span<const PageHashDisplacement> displacements;
    // "'sha256-<base64>'" of every ".js" file.
    std::span<const std::string_view> script_hashes;
    std::span<const PageHashes> page_hashes;
};

// Defined by the table generated from ui/dist and linked into the executable.
const EmbeddedPageFiles& embedded_page_files();

// The three 32-bit hashes of a path under a key: `bucket` picks the
// displacement pair, `f1` and `f2` place the path within the table.
struct PagePathHash {
    std::uint32_t bucket;
    std::uint32_t f1;
    std::uint32_t f2;
};

namespace page_hash_detail {

constexpr std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

constexpr std::uint64_t hash(std::string_view text, std::uint64_t seed) {
    std::uint64_t h = mix(seed ^ 0xcbf29ce484222325ULL);
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
    return mix(h ^ text.size());
}

}  // namespace page_hash_detail

// The embedder and the lookup must agree on this function bit for bit.
constexpr PagePathHash hash_page_path(std::string_view path, std::uint64_t key) {
    std::uint64_t a = page_hash_detail::hash(path, key);
    std::uint64_t b = page_hash_detail::hash(path, key ^ 0xa0761d6478bd642fULL);
    return {static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)};
}

constexpr std::size_t page_slot(const PagePathHash& h, PageHashDisplacement d, std::size_t count) {
    return static_cast<std::size_t>((std::uint64_t(h.f1) * d.d1 + h.f2 + d.d2) % count);
}

// The file stored under exactly `path`, or nullptr.
const EmbeddedPageFile* find_page_file(const EmbeddedPageFiles& table, std::string_view path);

// The uncompressed content of a file.
Result<std::string> decompress_page_file(const EmbeddedPageFile& file);

// The MIME type served for a path, by its extension ("text/javascript" for ".js").
std::string_view page_mime_type(std::string_view path);

// What the page's own scheme answers for a request path (already %-decoded,
// without query): the file itself; "/" and any unknown path whose last
// segment has no extension get index.html (a reload on a route works); any
// other unknown path gets 404. The body is shared with the server's kept
// files, so an answer costs no copy.
struct PageReply {
    int status = 200;
    std::string mime;
    std::shared_ptr<const std::string> body;
};

// The paths, below the page root, of the files index.html names by a relative
// or root-relative `src` or `href`: what the page asks for as soon as it starts.
std::vector<std::string> page_start_paths(std::string_view index_html);

// Answers the page scheme's requests. The files a start asks for (index.html
// and the scripts, style sheets and preloads it names) are decoded once and
// kept ready to send: they are wanted at once, and again on every reload.
// Every other file is decoded for its request only: the page asks for each
// once, and keeping them all would hold megabytes that are never sent again.
// Not thread-safe: one thread answers.
class PageFileServer {
public:
    explicit PageFileServer(const EmbeddedPageFiles& table) : table_(table) {}

    PageReply answer(std::string_view path);

    // Decodes the next file of the start, ahead of its request; false once
    // every one is ready (run while the window waits for its web process).
    bool prepare_next();

private:
    Result<std::shared_ptr<const std::string>> body_of(const EmbeddedPageFile& file);
    PageReply serve(const EmbeddedPageFile& file);

    const EmbeddedPageFiles& table_;
    // Filled once index.html has been decoded.
    std::vector<const EmbeddedPageFile*> start_files_;
    std::unordered_map<const EmbeddedPageFile*, std::shared_ptr<const std::string>> kept_;
};

}  // namespace quill
