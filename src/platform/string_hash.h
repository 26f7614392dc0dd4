#pragma once
// A hash for short keys (object names, tags, file-format tag heads): a
// multiply-mix over 8-byte words in a few instructions, every byte counted, so keys
// that share a prefix still spread over a table.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tvx {

inline uint64_t ShortStringHash(std::string_view s) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  uint64_t h = s.size() * kMul;
  const char* p = s.data();
  size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  }
  if (n > 0) {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * kMul;
    h ^= h >> 29;
  }
  return h ^ (h >> 32);
}

}  // namespace tvx
