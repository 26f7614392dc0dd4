#include "storage/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace tvx {

namespace {

// The general format of `value` when its exact decimal expansion is short: an
// integer below 10^7, or a value with at most three decimals whose digits, point
// left out, make an integer below 10^7. Such a value has at most seven significant
// digits, so rounding to seven changes nothing, and its decimal exponent lies in
// -3..6, where the general format is fixed notation: the result is exactly its
// digits, with no trailing zero (the fewest decimals are taken). Positions on the
// workspace are nearly always of this kind. Returns null for any other value.
char* WriteShortDecimal(char* out, float value) {
  const double magnitude = std::fabs(static_cast<double>(value));
  static constexpr double kScale[] = {1, 10, 100, 1000};
  for (int decimals = 0; decimals < 4; ++decimals) {
    // A float has 24 significant bits and 1000 fits in 10: the product is exact.
    const double scaled = magnitude * kScale[decimals];
    if (scaled >= 1e7) return nullptr;
    if (scaled != std::floor(scaled)) continue;
    uint32_t digits = static_cast<uint32_t>(scaled);
    char reversed[12];
    int n = 0;
    for (int k = 0; k < decimals; ++k) {
      reversed[n++] = static_cast<char>('0' + digits % 10);
      digits /= 10;
    }
    if (decimals > 0) reversed[n++] = '.';
    do {
      reversed[n++] = static_cast<char>('0' + digits % 10);
      digits /= 10;
    } while (digits != 0);
    if (value < 0) *out++ = '-';
    while (n > 0) *out++ = reversed[--n];
    return out;
  }
  return nullptr;
}

}  // namespace

char* WriteFloat(char* out, float value) {
  const auto literal = [&](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
  };
  if (std::isnan(value)) return literal("NaN");
  if (std::isinf(value)) return literal(value < 0 ? "-Infinity" : "Infinity");
  if (value == 0) return literal("0");  // also -0
  if (char* end = WriteShortDecimal(out, value)) return end;
  // The general format with precision 7 is exactly the rule of the file: fixed for
  // exponents -4..6 of the rounded value, scientific otherwise, zeros dropped.
  char* const end =
      std::to_chars(out, out + kFloatTextMax, static_cast<double>(value), std::chars_format::general, 7).ptr;
  for (char* p = out; p != end; ++p)
    if (*p == 'e') *p = 'E';
  return end;
}

void AppendFloat(std::string& out, float value) {
  char buffer[kFloatTextMax];
  out.append(buffer, WriteFloat(buffer, value));
}

std::string FormatFloat(float value) {
  std::string text;
  AppendFloat(text, value);
  return text;
}

std::string FormatInt(int64_t value) { return std::to_string(value); }

bool IsNumberWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimNumber(std::string_view text) {
  while (!text.empty() && IsNumberWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsNumberWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The form the writer uses for nearly every position: an optional "-", at most
// eight digits with an optional "." among them, and no exponent. When the digits
// make an integer m of at most 2^24 and d of them follow the point, m and 10^d are
// both exact floats, and one float division rounds m / 10^d correctly, exactly as
// the full conversion does. Anything else is none, for the full parser.
std::optional<float> ParseShortDecimal(std::string_view text) {
  static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f};
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint32_t mantissa = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      if (++digits > 8) return std::nullopt;
      mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || mantissa > (uint32_t{1} << 24)) return std::nullopt;
  const float value = static_cast<float>(mantissa) / kPow10[decimals];
  return negative ? -value : value;
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view text) {
  text = TrimNumber(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

std::optional<float> ParseFloat(std::string_view text) {
  text = TrimNumber(text);
  if (const std::optional<float> quick = ParseShortDecimal(text)) return quick;
  // Next, the rest of what the writer writes: "3.141593", "1E-05". from_chars takes
  // exactly that form; anything else it stops at or refuses goes the long way.
  if (!text.empty() && text.front() != '+' && text.find_first_not_of("0123456789.eE+-") == std::string_view::npos) {
    float value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(value)) return value;
  }
  size_t i = 0;
  const size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The digits go into a plain "ddd.ddde±x" form for the conversion.
  std::string integerDigits;
  std::string fractionDigits;
  while (i < n) {
    if (IsDigit(text[i])) {
      integerDigits += text[i];
    } else if (text[i] == ',' && !integerDigits.empty()) {
      // a group separator: allowed anywhere after the first digit
    } else {
      break;
    }
    ++i;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) fractionDigits += text[i++];
  }
  if (integerDigits.empty() && fractionDigits.empty()) return std::nullopt;
  int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i >= n || !IsDigit(text[i])) return std::nullopt;
    constexpr int64_t kSaturated = 1'000'000'000;  // far beyond any float, still exact
    while (i < n && IsDigit(text[i])) {
      if (exponent < kSaturated) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return std::nullopt;

  std::string plain = (integerDigits.empty() ? "0" : integerDigits);
  if (!fractionDigits.empty()) {
    plain += '.';
    plain += fractionDigits;
  }
  plain += 'e';
  plain += std::to_string(exponent);
  float value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range either way: decide by the decimal order of magnitude.
    const size_t firstInteger = integerDigits.find_first_not_of('0');
    int64_t order;
    if (firstInteger != std::string::npos) {
      order = exponent + static_cast<int64_t>(integerDigits.size() - firstInteger);
    } else {
      const size_t firstFraction = fractionDigits.find_first_not_of('0');
      if (firstFraction == std::string::npos) return negative ? -0.0f : 0.0f;
      order = exponent - static_cast<int64_t>(firstFraction);
    }
    if (order > 0) return std::nullopt;  // too large for a float
    value = 0;                            // too small: it rounds to zero
  } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace tvx
