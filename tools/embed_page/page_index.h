// Build-time pieces of the page-file embedder: the perfect-hash index over
// the paths, Brotli compression and the script hashes. The lookup side lives
// in src/platform/page_files.h and shares its hash function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/expected.h"
#include "platform/page_files.h"

namespace quill::embed {

struct PageIndex {
    std::uint64_t key = 0;
    std::vector<PageHashDisplacement> displacements;
    // slots[i] = the index, in the input list, of the path stored in slot i.
    std::vector<std::size_t> slots;
};

// About five paths share one displacement pair.
inline constexpr std::size_t kPathsPerBucket = 5;

// Hash-and-displace over `paths` (distinct): buckets are filled largest first,
// each with the first displacement pair that puts all its paths into free
// slots; a key that leaves a bucket without a pair is replaced by the next.
// Deterministic: the same paths always give the same index. Nothing for an
// empty or duplicated list.
std::optional<PageIndex> build_page_index(const std::vector<std::string>& paths);

// Brotli, quality 11, the default window.
Result<std::string> brotli_compress(std::string_view content);

// "'sha256-" + standard Base64 of the SHA-256 digest + "'" (53 characters).
std::string script_hash(std::string_view content);

}  // namespace quill::embed
