// SipHash-1-3: names the service cache's files. With keys 0 and 0 the name of
// a key is stable across runs and machines, so a cache survives restarts.
#pragma once

#include <cstdint>
#include <string_view>

namespace quill {

std::uint64_t siphash13(std::string_view bytes, std::uint64_t k0 = 0, std::uint64_t k1 = 0);

}  // namespace quill
