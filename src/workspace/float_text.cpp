/*
 * Splits the shortest scientific form of a float into sign, digits and exponent, then sets the
 * decimal point or the exponent itself.
 */
#include "workspace/float_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tvx {

std::string FloatText(float value) {
  // NaN and the infinities have no exponent to parse, so they leave before the search for 'e'.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Shortest round-trip digits in scientific form: "-d.dddde±XX".
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string sign, digits;
  for (size_t i = 0; i < e; ++i) {
    if (sci[i] == '-') sign = "-";
    else if (sci[i] != '.') digits.push_back(sci[i]);
  }
  if (exponent < -4 || exponent >= 15) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    std::string exp = std::to_string(std::abs(exponent));
    if (exp.size() < 2) exp.insert(0, "0");
    return out + (exponent < 0 ? "E-" : "E+") + exp;
  }
  std::string out;
  if (exponent < 0) {
    // 0.05 arrives as "5e-02": exponent -2 puts one zero after the point.
    out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      // 1500 gives digits "15" and exponent 3, so four integer digits are due and two zeros are
      // appended.
      out = digits + std::string(intDigits - digits.size(), '0');
    } else {
      out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  }
  return sign + out;
}

}  // namespace tvx
