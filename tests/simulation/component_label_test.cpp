// What a label may hold, and the record a component keeps it in.
#include "simulation/component_label.h"

#include <gtest/gtest.h>

#include "support/workspace_fixture.h"

namespace tvx {
namespace {

// LabelRefusal gives a reason, or nothing when the text is allowed. The rows fix its limits: 40
// characters pass and 41 fail; angle brackets and line breaks fail, U+2028 and U+0085 included.
TEST(ComponentLabel, RefusesWhatTheFileCannotHold) {
  const std::string forty(40, 'x');
  const struct {
    std::string text;
    bool refused;
  } cases[] = {
      {"", false},
      {"Carry out", false},
      {forty, false},
      {forty + "x", true},
      {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4" + std::string(30, 'y'),
       false},  // 40 characters in 50 bytes
      {"a<b", true},
      {"a>b", true},
      {"<LABEL>", true},
      {"two\nlines", true},
      {"two\rlines", true},
      {"line\xE2\x80\xA8separator", true},
      {"next\xC2\x85line", true},
      {"tab\tinside", false},
  };
  for (const auto& c : cases) {
    const auto why = LabelRefusal(c.text);
    EXPECT_EQ(why.has_value(), c.refused) << c.text;
    if (why) {
      EXPECT_FALSE(why->empty());
    }
  }
}

TEST(ComponentLabel, RecordOnlyOnceLabelled) {
  testing::Workspace ws;
  Object* c = ws.Place("AND");
  EXPECT_EQ(LabelOf(*c), "");
  // Setting an empty label on an unlabelled component must not add a record, so Get still returns
  // null.
  SetLabel(*c, "");
  EXPECT_EQ(c->Get<ComponentLabel>(), nullptr);
  SetLabel(*c, "Q");
  EXPECT_EQ(LabelOf(*c), "Q");
  // Once a record exists, clearing is checked only through the text read back; whether the record
  // stays is left open.
  SetLabel(*c, "");
  EXPECT_EQ(LabelOf(*c), "");
}

}  // namespace
}  // namespace tvx
