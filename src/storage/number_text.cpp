#include "storage/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tvx {

void AppendFloat(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  if (value == 0) {  // also -0
    out += '0';
    return;
  }
  // The general format with precision 7 is exactly the rule of the file: fixed for
  // exponents -4..6 of the rounded value, scientific otherwise, zeros dropped.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                    std::chars_format::general, 7);
  for (char* p = buffer; p != result.ptr; ++p)
    if (*p == 'e') *p = 'E';
  out.append(buffer, result.ptr);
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
  // The common case, what the writer writes: "-12.5", "1E-05". from_chars takes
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
  if (!fractionDigits.empty()) plain += "." + fractionDigits;
  plain += "e" + std::to_string(exponent);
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
