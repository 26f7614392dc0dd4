// The tag lookup: plain first-occurrence semantics, and the tag index that must
// answer exactly like it on every input.
#include "storage/tag_lookup.h"

#include <gtest/gtest.h>

#include <random>

namespace tvx {
namespace {

// The reference: the lookup done by plain search on the scope's own text.
std::optional<std::string> NaiveLookup(std::string_view scope, std::string_view start, std::string_view end) {
  const size_t s = scope.find(start);
  // An engaged result with "" and nullopt differ: "<A>\r\n\t </A>" yields "", while a text without
  // the start tag yields nullopt. The index has to keep the two apart as well.
  if (s == std::string_view::npos) return std::nullopt;
  // The end tag is searched only after the start tag. In "</A>x<A>y</A>" the start is found at 5,
  // so rest is "y</A>" and the leading "</A>" can't close anything.
  const std::string_view rest = scope.substr(s + start.size());
  const size_t e = rest.find(end);
  if (e == std::string_view::npos) return std::nullopt;
  // Trimming comes after the cut, so white space at both edges of the value goes while inner
  // spaces stay.
  return std::string(TrimWhiteSpace(rest.substr(0, e)));
}

// One row of the rule table. A value of nullopt means the lookup must fail; "" means it must
// succeed with nothing left after trimming.
struct LookupCase {
  const char* name;
  std::string text, start, end;
  std::optional<std::string> value;
};

// Checks GetIndex and TagIndex against the same hand-written values, so the two can't agree on a
// shared mistake. Nesting is not counted: "<A>1<A>2</A>" gives "1<A>2", as the first start pairs
// with the first end after it.
TEST(TagLookup, FirstOccurrenceRules) {
  const LookupCase cases[] = {
      {"plain", "<A>\nx\n</A>\n", "<A>", "</A>", "x"},
      {"missing start", "<B>x</B>", "<A>", "</A>", std::nullopt},
      {"missing end", "<A>x</B>", "<A>", "</A>", std::nullopt},
      {"end only before start", "</A><A>x", "<A>", "</A>", std::nullopt},
      {"empty value", "<A>\r\n\t </A>", "<A>", "</A>", ""},
      {"inner spaces kept", "<A>  a b  </A>", "<A>", "</A>", "a b"},
      {"unicode spaces trimmed", "<A>\xC2\xA0x\xE3\x80\x80</A>", "<A>", "</A>", "x"},
      {"first start wins", "<A>1</A><A>2</A>", "<A>", "</A>", "1"},
      {"nested start inside value", "<A>1<A>2</A>", "<A>", "</A>", "1<A>2"},
      {"start tag not its own end", "</A>x<A>y</A>", "<A>", "</A>", "y"},
      {"NODE is not NODECOUNT", "<NODECOUNT>3</NODECOUNT><NODE>n</NODE>", "<NODE>", "</NODE>", "n"},
      {"FROM1 is not FROMCHILD1", "<FROMCHILD1>p</FROMCHILD1><FROM1>c</FROM1>", "<FROM1>", "</FROM1>", "c"},
      {"FROM1 is not FROM10", "<FROM10>x</FROM10><FROM1>y</FROM1>", "<FROM1>", "</FROM1>", "y"},
      {"tag inside a longer token", "<<A>v</A>", "<A>", "</A>", "v"},
      {"untagged needles search plainly", "xx[a]yy[/a]", "[a]", "[/a]", "yy"},
      {"needle with inner bracket", "<x<A>1</A>", "<x<A>", "</A>", "1"},
      {"end glued to start", "<A></A>", "<A>", "</A>", ""},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(GetIndex(c.text, c.start, c.end), c.value) << c.name;
    const TagIndex index(c.text);
    const auto v = index.LookupText(index.whole(), c.start, c.end);
    // Both sides become an optional string, so a missing result compares equal only to nullopt and
    // not to an empty value.
    EXPECT_EQ(v ? std::optional<std::string>(std::string(*v)) : std::nullopt, c.value) << c.name;
  }
}

TEST(TagLookup, ScopeLimitsBothTags) {
  const std::string text = "<S><A>1</S></A><A>2</A>";
  const TagIndex index(text);
  const auto scope = index.Lookup(index.whole(), "<S>", "</S>");
  ASSERT_TRUE(scope);
  EXPECT_EQ(index.View(*scope), "<A>1");
  // The end tag lies outside the scope: the lookup fails inside it.
  EXPECT_FALSE(index.Lookup(*scope, "<A>", "</A>"));
  // From the whole text the same tags do match, across the border of S: the first <A> ends at 6,
  // the first </A> starts at 11, and "1</S>" lies between.
  EXPECT_EQ(index.LookupText(index.whole(), "<A>", "</A>"), "1</S>");
}

// Texts made of fragments that collide in every way tags can: prefixes, nesting,
// overlapping brackets, unclosed tags, white space of both kinds.
std::string RandomText(std::mt19937& rng) {
  static const char* const kFragments[] = {
      "<",    ">",     "/",      "A",    "B",     "1",      "0",        " ",      "\n",       "\r\n",
      "<A>",  "</A>",  "<AB>",   "</AB>", "<A1>", "</A1>",  "<A10>",    "</A10>", "<B>",      "</B>",
      "<<",   ">>",    "<A",     "A>",    "</",   "\xC2\xA0", "<A><A>", "</A></A>", "<<A>>",  "x",
      "<A01>", "</A01>", "<A2>", "</A2>", "<A12>", "</A12>", "<A1234567890>", "</A1234567890>", "<A0>", "</A0>",
  };
  // The bounds of this distribution are inclusive, hence the minus one.
  std::uniform_int_distribution<size_t> pick(0, std::size(kFragments) - 1);
  std::uniform_int_distribution<int> length(0, 40);
  std::string text;
  // Zero to 40 fragments are joined with no separator, so "<A" followed by ">" also forms a tag,
  // and a length of 0 gives the empty text.
  for (int n = length(rng); n > 0; --n) text += kFragments[pick(rng)];
  return text;
}

TEST(TagLookup, IndexAgreesWithPlainSearch) {
  // Start and end are drawn independently, so most pairs don't belong together. The list also
  // holds needles that aren't single tags, the empty needle, and "<C>", which no generated text
  // contains.
  static const char* const kTags[] = {"<A>",  "</A>", "<AB>", "</AB>", "<A1>", "</A1>", "<A10>", "</A10>",
                                      "<A01>", "</A01>", "<A0>", "</A0>", "<A1234567890>", "</A1234567890>",
                                      "<B>",  "</B>", "<A",   "A>",    "A",    "",      ">",     "<",
                                      "<<A>", "<A><A>", "</",  "<C>",   "\n"};
  // A fixed seed repeats the same engine output on every run, so a failure can be reproduced.
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<size_t> pickTag(0, std::size(kTags) - 1);
  std::uniform_int_distribution<int> depth(1, 3);
  int found = 0;
  for (int iteration = 0; iteration < 30000; ++iteration) {
    const std::string text = RandomText(rng);
    const TagIndex index(text);
    // A chain of lookups, each inside the value of the one before, like the reader's
    // camera and component scopes.
    std::string scopeText = text;
    TextRange scope = index.whole();
    for (int level = depth(rng); level > 0; --level) {
      const char* start = kTags[pickTag(rng)];
      const char* end = kTags[pickTag(rng)];
      // The reference searches a copy of the scope's text, while the index searches a range of the
      // full text. A tag that crosses the range's edge must therefore stay unfound by the index.
      const std::optional<std::string> expected = NaiveLookup(scopeText, start, end);
      const std::optional<TextRange> got = index.Lookup(scope, start, end);
      ASSERT_EQ(got.has_value(), expected.has_value())
          << "text \"" << text << "\" scope \"" << scopeText << "\" start \"" << start << "\" end \"" << end << '"';
      // Both sides failed here, so there is no value to descend into.
      if (!got) break;
      ASSERT_EQ(index.View(*got), *expected) << "text \"" << text << "\" start \"" << start << '"';
      // Both scopes must narrow together. The reference value is already trimmed, and the check
      // above has shown that the index's range views the same text.
      scopeText = *expected;
      scope = *got;
      ++found;
    }
  }
  EXPECT_GT(found, 1000);  // the generator does reach successful lookups
}

// Heads come without number and closing bracket. Head "<A1" with 0 must find the same "<A10>" as
// head "<A" with 10.
TEST(TagLookup, NumberedLookupAgreesWithComposedTags) {
  const int32_t numbers[] = {0, 1, 2, 10, 12, 123456789, 1234567890};
  const char* const heads[][2] = {{"<A", "</A"}, {"<A1", "</A1"}, {"<", "</"}, {"<AB", "</AB"}};
  std::mt19937 rng(99);
  for (int iteration = 0; iteration < 5000; ++iteration) {
    const std::string text = RandomText(rng);
    const TagIndex index(text);
    for (const auto& head : heads)
      for (int32_t n : numbers) {
        // The decimal form has no leading zeros, so "<A01>" in a text is no match for number 1.
        const std::string k = std::to_string(n);
        const std::optional<std::string> expected = NaiveLookup(text, head[0] + k + ">", head[1] + k + ">");
        const std::optional<TextRange> got = index.LookupNumbered(index.whole(), head[0], head[1], n);
        ASSERT_EQ(got.has_value(), expected.has_value()) << text << " " << head[0] << n;
        if (got) {
          ASSERT_EQ(index.View(*got), *expected) << text << " " << head[0] << n;
        }
      }
  }
}

}  // namespace
}  // namespace tvx
