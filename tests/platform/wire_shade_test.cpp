// A wire colour whose green and white may live in the shade array: it must read
// as the plain Color field it replaces, whichever of the two wrote it last.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/wire_shade.h"

namespace tvx {
namespace {

void Shade(const ShadedColour& c, bool high) { WireShades::data()[c.slot()] = WireShades::ForLevel(high); }

TEST(ShadedColour, ReadsWhicheverOfFieldAndShadeWroteLast) {
  ShadedColour start = colors::kBlue, end = colors::kBlue;
  EXPECT_EQ(start, colors::kBlue);
  Shade(start, true);
  Shade(end, true);
  EXPECT_EQ(start, colors::kGreen);
  EXPECT_EQ(end, colors::kGreen);
  Shade(start, false);
  EXPECT_EQ(start, colors::kWhite);
  EXPECT_EQ(end, colors::kGreen);  // each colour has its own shade
  start = colors::kRed;           // a field write wins over the shade
  EXPECT_EQ(start, colors::kRed);
  EXPECT_EQ(end, colors::kGreen);
  end = start = colors::kBlack;  // chained, as the plain fields allow
  EXPECT_EQ(end, colors::kBlack);
}

TEST(ShadedColour, CopiesAreIndependentAndFreedSlotsComeBackUnshaded) {
  auto original = std::make_unique<ShadedColour>(colors::kBlue);
  Shade(*original, true);
  ShadedColour copy = *original;  // takes the colour as read, in a slot of its own
  EXPECT_NE(copy.slot(), original->slot());
  EXPECT_EQ(copy, colors::kGreen);
  Shade(copy, false);
  EXPECT_EQ(*original, colors::kGreen);
  const uint32_t freed = original->slot();
  original.reset();
  // Slots are reused: the next colour may get the freed one, and must not show its shade.
  for (int i = 0; i < 4; ++i) {
    ShadedColour next = colors::kRed;
    EXPECT_EQ(next, colors::kRed) << "slot " << next.slot() << " (freed " << freed << ")";
  }
  // Many colours at once move the array: earlier ones still read right.
  std::vector<std::unique_ptr<ShadedColour>> many;
  for (int i = 0; i < 5000; ++i) many.push_back(std::make_unique<ShadedColour>(colors::kWhite));
  Shade(*many.front(), true);
  EXPECT_EQ(*many.front(), colors::kGreen);
  EXPECT_EQ(*many.back(), colors::kWhite);
  EXPECT_EQ(copy, colors::kWhite);
}

}  // namespace
}  // namespace tvx
