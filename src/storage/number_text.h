#pragma once
// Numbers as project files write and read them. Always the invariant culture:
// "." as decimal point, "-" and "+" as signs, "," as group separator, so a file
// reads the same on every machine.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvx {

// A 32-bit float rounded to 7 significant digits in the general format: trailing
// zeros and a trailing point dropped; fixed notation while the decimal exponent of
// the rounded value is in -4..6, otherwise "d.ddddddE+XX" (sign, two or more
// exponent digits). 3.14159274f → "3.141593", 1e-5f → "1E-05", 12345678 →
// "1.234568E+07". Negative zero is written "0"; non-finite values as "NaN",
// "Infinity" and "-Infinity" (which ParseFloat refuses: a file holding one does
// not load).
std::string FormatFloat(float value);
// Appends the same text to `out` without a temporary.
void AppendFloat(std::string& out, float value);
// Writes the same text at `out`, which has room for kFloatTextMax characters;
// returns its end.
inline constexpr size_t kFloatTextMax = 32;
char* WriteFloat(char* out, float value);

// Plain decimal digits, "-" for negative values.
std::string FormatInt(int64_t value);

// White space around a number: tab, line feed, vertical tab, form feed, carriage
// return and space.
bool IsNumberWhiteSpace(char c);

// A 32-bit integer: optional surrounding white space, an optional leading "+" or
// "-", then one or more decimal digits. Anything else, or a value outside the
// 32-bit range, is refused.
std::optional<int32_t> ParseInt(std::string_view text);

// A 32-bit float: optional surrounding white space, an optional leading sign,
// digits with "," group separators allowed after the first digit of the integer
// part, an optional "." with fraction digits (at least one digit in all), and an
// optional exponent "E" or "e" with optional sign and one or more digits. A value
// too large for a float is refused; one too small becomes zero.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace tvx
