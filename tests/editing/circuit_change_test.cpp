// A history step kept as a difference gives back exactly the circuit it was
// taken from, whatever run of parts and wires an edit changed, and keeps only
// that run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editing/circuit_change.h"

namespace tvx::testing {
namespace {

// Parts named by letter (x is the letter's position: equal letters, equal parts);
// wires by their two part numbers.
CompactCircuit Circuit(const std::string& parts, const std::vector<std::pair<uint32_t, uint32_t>>& wires = {}) {
  CompactCircuit c;
  for (char p : parts) c.parts.push_back({InternName("NOT"), static_cast<float>(p - 'a'), 0, 0});
  for (const auto& [from, to] : wires) c.wires.push_back({from, to, InternName("Y"), InternName("A")});
  return c;
}

struct ChangeCase {
  std::string name;
  CompactCircuit from, to;
  size_t keptParts;  // parts the step holds
};

std::ostream& operator<<(std::ostream& os, const ChangeCase& c) { return os << c.name; }

class CircuitChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CircuitChangeTest, AppliedToWhereItWasTakenGivesTheCircuitBack) {
  const ChangeCase& c = GetParam();
  const CircuitChange change = ChangeBetween(c.from, c.to);
  EXPECT_TRUE(Applied(c.from, change) == c.to);
  EXPECT_EQ(change.parts.size(), c.keptParts);
  // And the way back.
  EXPECT_TRUE(Applied(c.to, ChangeBetween(c.to, c.from)) == c.from);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, CircuitChangeTest,
    ::testing::Values(ChangeCase{"Nothing", Circuit("abc", {{0, 1}}), Circuit("abc", {{0, 1}}), 0},
                      ChangeCase{"FromEmpty", Circuit(""), Circuit("ab", {{0, 1}}), 2},
                      ChangeCase{"ToEmpty", Circuit("ab", {{0, 1}}), Circuit(""), 0},
                      ChangeCase{"AMoveInTheMiddle", Circuit("abcde"), Circuit("abzde"), 1},
                      ChangeCase{"AddedAtTheEnd", Circuit("abc", {{0, 1}}), Circuit("abcd", {{0, 1}, {2, 3}}), 1},
                      ChangeCase{"RemovedAtTheFront", Circuit("abc"), Circuit("bc"), 0},
                      // Runs of equal records: what is kept before and after must not overlap.
                      ChangeCase{"OneOfARunRemoved", Circuit("aaaa", {{0, 1}, {1, 2}, {2, 3}}),
                                 Circuit("aaa", {{0, 1}, {1, 2}}), 0},
                      ChangeCase{"OneAddedToARun", Circuit("aa"), Circuit("aaa"), 1},
                      ChangeCase{"RenumberedWires", Circuit("abcd", {{0, 1}, {2, 3}, {3, 0}}),
                                 Circuit("acd", {{1, 2}, {2, 0}}), 0}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tvx::testing
