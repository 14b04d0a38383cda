/*
 * Hashes bytes to 64 bits by seeding four words from the keys, absorbing the input eight bytes at
 * a time, then mixing and folding them. Changing any step changes the cache file names, so stored
 * entries would no longer be found.
 */
#include "services/siphash.h"

#include <bit>
#include <cstring>

namespace quill {

namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
        v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
    }

    // One compression round per message word: the "1" of SipHash-1-3.
    void absorb(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// Builds the word by shifts, so host byte order and alignment don't matter; n is at most 8, and 0
// gives 0.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
    std::uint64_t out = 0;
    for (std::size_t i = 0; i < n; ++i) out |= std::uint64_t(p[i]) << (8 * i);
    return out;
}

}  // namespace

std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0, std::uint64_t k1) {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // For 11 bytes whole is 8: one full word, then three leftovers.
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8) s.absorb(load_le(data + i, 8));
    // The last word carries the leftover bytes and the length's low byte on top.
    s.absorb(load_le(data + whole, bytes.size() - whole) | (std::uint64_t(bytes.size() & 0xff) << 56));
    // Sets finishing apart from absorbing; three rounds follow, the "3".
    s.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace quill
