// Shared texts: equal texts are one stored copy whichever way they were made, so
// pointer equality is text equality; they read and assign like strings, and a
// watched one still counts its writes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/drawing.h"
#include "platform/shared_text.h"
#include "platform/watched.h"

namespace tvx {
namespace {

TEST(SharedText, EqualTextsAreOneCopyHoweverMade) {
  const std::string built = std::string("Pin.") + "Normal";
  const SharedText fromLiteral = "Pin.Normal";
  const SharedText fromString = built;
  const SharedText fromView = std::string_view("xPin.Normalx").substr(1, 10);
  EXPECT_EQ(&fromLiteral.str(), &fromString.str());
  EXPECT_EQ(&fromLiteral.str(), &fromView.str());
  EXPECT_TRUE(fromLiteral == fromView);
  // A text sharing a prefix, or the same letters in another case, is another text.
  EXPECT_FALSE(SharedText("Pin.Normal") == SharedText("Pin.Normal2"));
  EXPECT_FALSE(SharedText("Pin.Normal") == SharedText("pin.normal"));
  // The empty text is one copy too, default-made or assigned.
  EXPECT_EQ(&SharedText().str(), &SharedText("").str());
  EXPECT_TRUE(SharedText().empty());
}

TEST(SharedText, ReadsAndAssignsLikeAString) {
  SharedText t = "ToggleButton.On";
  const std::string& asString = t;
  EXPECT_EQ(asString, "ToggleButton.On");
  EXPECT_EQ(t.size(), 15u);
  EXPECT_STREQ(t.c_str(), "ToggleButton.On");
  EXPECT_TRUE(t == std::string("ToggleButton.On"));
  EXPECT_TRUE(std::string_view("ToggleButton.On") == t);
  EXPECT_EQ(t + ".x", "ToggleButton.On.x");
  // A text longer than a string's inline buffer, and one with a zero byte inside.
  const std::string longText(100, 'q');
  t = longText;
  EXPECT_EQ(t.str(), longText);
  const std::string withZero("a\0b", 3);
  t = withZero;
  EXPECT_EQ(t.size(), 3u);
  EXPECT_FALSE(t == SharedText("a"));
  std::ostringstream out;
  out << SharedText("Led");
  EXPECT_EQ(out.str(), "Led");
}

TEST(SharedText, WatchedSpriteIdCountsWritesAndComparesAsText) {
  Sprite sprite;
  uint64_t before = *sprite.id.tally().tally;
  sprite.id = "Pin.Connected";
  EXPECT_EQ(*sprite.id.tally().tally, before + 1);
  EXPECT_EQ(sprite.id, "Pin.Connected");
  EXPECT_EQ(&sprite.id.value().str(), &InternText("Pin.Connected"));
  const std::string_view asView = sprite.id;
  EXPECT_EQ(asView, "Pin.Connected");

  Watched<SharedText> name = "Pin.Normal";
  before = WatchedEdits::count;
  name = std::string("Pin.Linked");
  EXPECT_EQ(WatchedEdits::count, before + 1);
  EXPECT_EQ(name, "Pin.Linked");
}

}  // namespace
}  // namespace tvx
