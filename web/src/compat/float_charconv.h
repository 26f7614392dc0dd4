#pragma once
// The C++ library of Debian's emscripten (libc++ 13) has std::from_chars and
// std::to_chars for integers only. The browser build force-includes this header so
// the shared core keeps reading and writing decimal numbers with them.
// Reading: the general format (no leading space, no '+', no hexadecimal), the value
// left untouched on failure, out of range reported.
// Writing: with a precision, printf's %g/%e/%f (which the standard defines them
// by); without one, the shortest digits that read back as the same value.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // Hexadecimal is not the general format: "0x1" reads as "0".
  if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
  if (p == last || !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const float parsed = std::strtof(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}

namespace tronivex_compat {

inline to_chars_result Printed(char* first, char* last, const char* format, int precision, double value) {
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buffer, static_cast<size_t>(n));
  return {first + n, errc()};
}

inline const char* FormatOf(chars_format fmt) {
  return fmt == chars_format::scientific ? "%.*e" : fmt == chars_format::fixed ? "%.*f" : "%.*g";
}

template <typename T>
to_chars_result Shortest(char* first, char* last, T value, chars_format fmt) {
  // The fewest significant digits that read back as `value`.
  constexpr int kMost = sizeof(T) == sizeof(float) ? 9 : 17;
  for (int digits = 1; digits <= kMost; ++digits) {
    char buffer[512];
    const int precision = fmt == chars_format::scientific ? digits - 1 : digits;
    const char* format = fmt == chars_format::scientific ? "%.*e" : "%.*g";
    const int n = std::snprintf(buffer, sizeof buffer, format, precision, static_cast<double>(value));
    if (n < 0 || n >= static_cast<int>(sizeof buffer)) break;
    const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, nullptr))
                                              : static_cast<T>(std::strtod(buffer, nullptr));
    if (back == value || digits == kMost) {
      if (n > last - first) return {last, errc::value_too_large};
      std::memcpy(first, buffer, static_cast<size_t>(n));
      return {first + n, errc()};
    }
  }
  return {last, errc::value_too_large};
}

}  // namespace tronivex_compat

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  return tronivex_compat::Printed(first, last, tronivex_compat::FormatOf(fmt), precision, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  return to_chars(first, last, static_cast<double>(value), fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
  return tronivex_compat::Shortest(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  return tronivex_compat::Shortest(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return tronivex_compat::Shortest(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return tronivex_compat::Shortest(first, last, value, chars_format::general);
}

}  // namespace std
#endif
