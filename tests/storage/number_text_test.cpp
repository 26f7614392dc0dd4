// Numbers in project files: the 7-digit general float format and the parsers.
#include "storage/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tvx {
namespace {

TEST(FloatFormat, GeneralSevenDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},
      {2.5f, "2.5"},
      {-12.0f, "-12"},
      {3.14159274f, "3.141593"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {-0.00001f, "-1E-05"},
      {12345678.0f, "1.234568E+07"},
      {123.456789f, "123.4568"},
      {1234567.0f, "1234567"},
      {-4.5f, "-4.5"},
      {15.0f, "15"},
      {0.1f, "0.1"},                // not 0.1000000015
      {9999999.0f, "9999999"},      // exponent 6: still fixed
      {9999999.5f, "1E+07"},        // rounds up to exponent 7: scientific
      {0.00009999999f, "9.999999E-05"},
      {0.000099999999f, "0.0001"},  // rounds up to exponent -4: fixed
      {1e10f, "1E+10"},
      {-1.5e-7f, "-1.5E-07"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << "value " << c.value;
}

// The general format with seven significant digits as the standard library writes
// it, exponent letter in capitals: what every written float must equal.
std::string GeneralSevenDigits(float value) {
  char buffer[32];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 7);
  std::string text(buffer, r.ptr);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

uint32_t BitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Positions are nearly always whole numbers or short decimals, which the writer
// formats by a quicker way of its own; at its edges (seven digits, 10^7, three
// decimals, values just off a short decimal) it must still write what the general
// format writes.
TEST(FloatFormat, ShortDecimalsMatchTheGeneralFormat) {
  std::vector<float> values;
  for (int k = -40000; k <= 40000; ++k) {
    const float f = static_cast<float>(k);
    for (float v : {f, f * 0.5f, f * 0.125f, f / 8192, f / 10, f / 1000, f * 251, f * 0.001953125f})
      values.push_back(v);
  }
  for (float edge : {9999999.0f, 10000000.0f, 10000001.0f, 999999.9f, 999999.94f, 999999.875f, 1000000.1f,
                     1234567.5f, 123456.7f, 8388607.5f, 16777216.0f, 16777218.0f, 0.001f, 0.0015f, 0.0001f,
                     0.00048828125f, 0.0009765625f, 1.0f / 3, 2.0f / 3, 4294967296.0f, 1e-30f, 3e30f}) {
    values.push_back(edge);
    values.push_back(-edge);
    values.push_back(std::nextafter(edge, 0.0f));
    values.push_back(std::nextafter(edge, 1e38f));
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> digits(-9999999, 9999999);
  std::uniform_int_distribution<int> scale(0, 4);
  const float kDivisor[] = {1, 2, 4, 8, 16};
  for (int i = 0; i < 200000; ++i) values.push_back(static_cast<float>(digits(rng)) / kDivisor[scale(rng)]);
  for (float v : values) {
    if (v == 0) continue;
    ASSERT_EQ(FormatFloat(v), GeneralSevenDigits(v)) << "bits " << BitsOf(v);
  }
}

// Short decimals also read by a quicker way: bit for bit the value the full
// conversion gives, the sign of zero included, and at its limits (eight digits,
// 2^24) the longer way takes over with the same result.
TEST(FloatParse, ShortDecimalsMatchTheFullConversion) {
  std::vector<std::string> texts = {"16777216", "16777217", "99999999", "999999999", "0.16777217", "-0", "-0.000",
                                    "00000000", "1.0000000", "0.0000001", "-1.6777216", "8.", ".00000001"};
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> length(1, 9), digit(0, 9), coin(0, 3);
  for (int i = 0; i < 300000; ++i) {
    std::string t = coin(rng) == 0 ? "-" : "";
    const int n = length(rng);
    std::uniform_int_distribution<int> pointAt(-1, n);
    const int point = pointAt(rng);
    for (int k = 0; k < n; ++k) {
      if (k == point) t += '.';
      t += static_cast<char>('0' + digit(rng));
    }
    if (point == n) t += '.';
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    const std::optional<float> v = ParseFloat(t);
    ASSERT_TRUE(v.has_value()) << '"' << t << '"';
    ASSERT_EQ(BitsOf(*v), BitsOf(std::strtof(t.c_str(), nullptr))) << '"' << t << '"';
  }
}

TEST(FloatParse, AcceptedForms) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"0", 0.0f},
      {" 2.5 ", 2.5f},
      {"\t-12\r\n", -12.0f},
      {"+3", 3.0f},
      {"3.141593", 3.141593f},
      {"1E-05", 0.00001f},
      {"1e-05", 0.00001f},
      {"1.234568E+07", 12345680.0f},
      {"1e2", 100.0f},
      {"1E+002", 100.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-.25", -0.25f},
      {"1,234.5", 1234.5f},  // group separators in the integer part
      {"1,,2", 12.0f},
      {"1,", 1.0f},
      {"000123.4568", 123.4568f},
      {"1e-50", 0.0f},  // too small: zero
      {"0.0000000000000000000000000000000000000000000000001e49", 1.0f},
      {"3.402823E+38", 3.402823e38f},
  };
  for (const auto& c : cases) {
    const std::optional<float> v = ParseFloat(c.text);
    ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
  }
  EXPECT_TRUE(std::signbit(*ParseFloat("-0")));
}

TEST(FloatParse, RefusedForms) {
  const char* cases[] = {"",      " ",     "abc",   "1.2.3", ",5",    "1e",   "1e+",      "E5",
                         "--1",   "+-1",   "1 2",   "0x10",  "1e39",  "-1e39", "NaN",     "Infinity",
                         "1.5f",  "5.5,0", "1.,5",  ".",     "-",     "1e5.0", "\xC2\xA0" "1"};
  for (const char* text : cases) EXPECT_FALSE(ParseFloat(text).has_value()) << '"' << text << '"';
}

// Whatever the float, what is written reads back to a value that is written the
// same way: a save after a load changes no number.
TEST(FloatFormat, WrittenValuesReadBackStable) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    const uint32_t b = bits(rng);
    float f;
    std::memcpy(&f, &b, sizeof f);
    if (!std::isfinite(f)) continue;
    const std::string text = FormatFloat(f);
    const std::optional<float> back = ParseFloat(text);
    ASSERT_TRUE(back.has_value()) << text;
    ASSERT_EQ(FormatFloat(*back), text);
    // And the value is the closest float to the 7-digit decimal.
    ASSERT_EQ(*back, std::strtof(text.c_str(), nullptr)) << text;
  }
}

TEST(IntParse, Table) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"0", 0},
      {" 42 ", 42},
      {"\n-7\r", -7},
      {"+7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"1.0", std::nullopt},
      {"1,000", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tvx
