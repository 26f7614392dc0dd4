#pragma once
// Equality of short texts (sprite ids, status words, pin sides) that per-frame code
// compares for every pin: a size check and one or two overlapping word loads,
// inline, instead of a call into the library's memcmp.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tvx {

inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  auto word = [](const char* s, auto w) {
    std::memcpy(&w, s, sizeof w);
    return w;
  };
  if (n >= 8 && n <= 16)  // first and last eight bytes, overlapping when n < 16
    return word(p, uint64_t{}) == word(q, uint64_t{}) && word(p + n - 8, uint64_t{}) == word(q + n - 8, uint64_t{});
  if (n >= 4 && n < 8)
    return word(p, uint32_t{}) == word(q, uint32_t{}) && word(p + n - 4, uint32_t{}) == word(q + n - 4, uint32_t{});
  if (n < 4) {
    for (size_t i = 0; i < n; ++i)
      if (p[i] != q[i]) return false;
    return true;
  }
  return std::memcmp(p, q, n) == 0;
}

}  // namespace tvx
