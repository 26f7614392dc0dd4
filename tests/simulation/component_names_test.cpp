// The component list offers every catalogue kind exactly once, under a readable name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "simulation/catalogue.h"
#include "simulation/component_names.h"

namespace tvx {
namespace {

TEST(ComponentNames, ListOrderHoldsEveryCatalogueKindOnce) {
  std::set<std::string> listed;
  for (std::string_view t : ComponentListOrder()) {
    EXPECT_NE(FindCatalogueEntry(t), nullptr) << t;
    EXPECT_TRUE(listed.insert(std::string(t)).second) << t << " twice";
  }
  EXPECT_EQ(listed.size(), Catalogue().size());
}

TEST(ComponentNames, ReadableNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"JKff", "JK flip-flop"},         {"PulseGen0p2Hz", "Pulse 0.2 Hz"}, {"PulseGen10Hz", "Pulse 10 Hz"},
      {"AND", "AND gate"},              {"XNOR", "XNOR gate"},             {"OneBitMonitor", "Lamp"},
      {"4X1MUX", "4:1 multiplexer"},    {"Buffer", "Buffer"},
  };
  for (const auto& [type, shown] : cases) EXPECT_EQ(DisplayName(type), shown) << type;
}

}  // namespace
}  // namespace tvx
