// Example addresses in an index: absolute ones as given, relative ones beside the index.
#include <gtest/gtest.h>

#include "examples/example_address.h"

namespace tvx {
namespace {

TEST(ExampleAddress, AbsoluteAsGivenRelativeAgainstTheIndexDirectory) {
  struct Case {
    const char* index;
    const char* entry;
    const char* expected;
  };
  const Case cases[] = {
      // absolute and empty entries are untouched
      {"https://h.org/app/config/examples", "https://other.org/a.tronivexprj", "https://other.org/a.tronivexprj"},
      {"file:///opt/tronivex/examples/index", "http://h/x", "http://h/x"},
      {"https://h.org/app/config/examples", "", ""},
      // relative to the directory of the index
      {"file:///opt/tronivex/examples/index", "half-adder.tronivexprj", "file:///opt/tronivex/examples/half-adder.tronivexprj"},
      {"https://h.org/app/config/examples", "a.tronivexprj", "https://h.org/app/config/a.tronivexprj"},
      {"https://h.org/app/config/", "a.tronivexprj", "https://h.org/app/config/a.tronivexprj"},
      {"http://127.0.0.1:8080/app/config/examples?v=2#top", "more/a.tronivexprj",
       "http://127.0.0.1:8080/app/config/more/a.tronivexprj"},
      {"https://h.org", "a.tronivexprj", "https://h.org/a.tronivexprj"},
      // dot segments, never above the root
      {"https://h.org/app/config/examples", "../shared/./a.tronivexprj", "https://h.org/app/shared/a.tronivexprj"},
      {"file:///examples/index", "../../../a.tronivexprj", "file:///a.tronivexprj"},
      // host-absolute and scheme-relative
      {"https://h.org/app/config/examples", "/x/a.tronivexprj", "https://h.org/x/a.tronivexprj"},
      {"https://h.org/app/config/examples", "//cdn.org/a.tronivexprj", "https://cdn.org/a.tronivexprj"},
      // the entry's own query is kept
      {"https://h.org/app/config/examples", "a.tronivexprj?rev=3", "https://h.org/app/config/a.tronivexprj?rev=3"},
      // a name with a colon after a slash is a path, not a scheme
      {"file:///e/index", "my/a:b.tronivexprj", "file:///e/my/a:b.tronivexprj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.index) + " + " + c.entry);
    EXPECT_EQ(ResolveExampleAddress(c.index, c.entry), c.expected);
  }
}

}  // namespace
}  // namespace tvx
