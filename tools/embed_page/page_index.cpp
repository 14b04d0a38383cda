/*
 * Builds a table in which n distinct paths occupy exactly n slots, and prepares page content by
 * compressing it and by hashing scripts into quoted SHA-256 tokens. For the table, paths are
 * hashed under a key and grouped into buckets, and each bucket then searches for a displacement
 * pair that sends its members to unclaimed slots. A bucket that finds none discards the whole
 * attempt, and the search restarts under a key derived from the last. Compression and script
 * hashing share no state with the index.
 */
#include "page_index.h"

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace quill::embed {

namespace {

// Places one bucket's paths with the first pair (d1, d2) that maps them to
// distinct free slots; false when no pair does.
bool place_bucket(const std::vector<PagePathHash>& hashes, const std::vector<std::size_t>& members,
                  std::vector<bool>& taken, PageHashDisplacement& chosen, std::vector<std::size_t>& slots) {
    std::size_t n = taken.size();
    std::vector<std::size_t> wanted(members.size());
    for (std::uint32_t d1 = 0; d1 < n; ++d1) {
        for (std::uint32_t d2 = 0; d2 < n; ++d2) {
            PageHashDisplacement d{d1, d2};
            bool fits = true;
            for (std::size_t i = 0; i < members.size() && fits; ++i) {
                wanted[i] = page_slot(hashes[members[i]], d, n);
                // Besides slots claimed by earlier buckets, two members of this bucket may
                // collide; only the first i entries are searched, since later ones are left over
                // from a previous pair.
                fits = !taken[wanted[i]] && std::find(wanted.begin(), wanted.begin() + i, wanted[i]) == wanted.begin() + i;
            }
            if (!fits) continue;
            // Slots are claimed only once the whole bucket fits, so a rejected pair leaves nothing
            // to undo.
            for (std::size_t i = 0; i < members.size(); ++i) {
                taken[wanted[i]] = true;
                slots[wanted[i]] = members[i];
            }
            chosen = d;
            return true;
        }
    }
    return false;
}

std::optional<PageIndex> try_key(const std::vector<std::string>& paths, std::uint64_t key) {
    std::size_t n = paths.size();
    // Rounds up: 11 paths give (11 + 4) / 5 = 3 buckets. The caller rejects an empty list, which
    // would make the modulo below divide by zero.
    std::size_t bucket_count = (n + kPathsPerBucket - 1) / kPathsPerBucket;
    std::vector<PagePathHash> hashes;
    hashes.reserve(n);
    for (const auto& path : paths) hashes.push_back(hash_page_path(path, key));

    std::vector<std::vector<std::size_t>> buckets(bucket_count);
    for (std::size_t i = 0; i < n; ++i) buckets[hashes[i].bucket % bucket_count].push_back(i);
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0);
    // Large buckets need several free slots at once, so they go first while the table is emptiest;
    // the stable sort keeps ties in bucket order, so results repeat.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

    PageIndex index{key, std::vector<PageHashDisplacement>(bucket_count, {0, 0}), std::vector<std::size_t>(n)};
    std::vector<bool> taken(n, false);
    for (std::size_t b : order) {
        if (buckets[b].empty()) continue;
        if (!place_bucket(hashes, buckets[b], taken, index.displacements[b], index.slots)) return std::nullopt;
    }
    return index;
}

}  // namespace

std::optional<PageIndex> build_page_index(const std::vector<std::string>& paths) {
    if (paths.empty()) return std::nullopt;
    // Equal paths hash alike under every key and could never get distinct slots.
    if (std::set<std::string>(paths.begin(), paths.end()).size() != paths.size()) return std::nullopt;
    // A fixed first key keeps builds reproducible; later keys are tried only
    // when one bucket finds no pair, which is rare at five paths per bucket.
    std::uint64_t key = 0x51756c6c61726f6eULL;
    for (int attempt = 0; attempt < 256; ++attempt) {
        if (auto index = try_key(paths, key)) return index;
        key = page_hash_detail::mix(key + 0x9e3779b97f4a7c15ULL);
    }
    return std::nullopt;
}

Result<std::string> brotli_compress(std::string_view content) {
    std::string out(BrotliEncoderMaxCompressedSize(content.size()) + 64, '\0');
    // Holds the buffer's capacity going in and the compressed length coming out.
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                               reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                               reinterpret_cast<std::uint8_t*>(out.data())))
        return fail("brotli compression failed");
    out.resize(size);
    return out;
}

std::string script_hash(std::string_view content) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_size = 0;
    EVP_Digest(content.data(), content.size(), digest, &digest_size, EVP_sha256(), nullptr);
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte, but leaves it out of
    // the returned length: a 32-byte digest gives 44.
    unsigned char base64[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    int length = EVP_EncodeBlock(base64, digest, static_cast<int>(digest_size));
    return "'sha256-" + std::string(reinterpret_cast<char*>(base64), static_cast<std::size_t>(length)) + "'";
}

}  // namespace quill::embed
