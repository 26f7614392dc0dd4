// The label dialog: opened for a component, typed into, confirmed or cancelled
// with its buttons or keys; refused texts leave the label as it was.
#include "workspace/label_editor.h"

#include "platform/input.h"
#include "platform/ui_notice.h"
#include "simulation/component_factory.h"
#include "simulation/component_label.h"
#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

class LabelEditorTest : public WorkspaceFixture {
 public:
  LabelEditorTest() {
    Boot();
    std::vector<ObjRef> created;
    gate = GenerateCompo(scene(), templates, created, "AND", 0, 0, 0);
    other = GenerateCompo(scene(), templates, created, "OR", 4, 0, 0);
    Steps(1);
  }
  std::string& FieldText() { return Named("LabelField").Get<UiText>()->text; }
  bool Shown() { return Named("LabelPanel").activeInHierarchy(); }
  void Type(const std::string& t) {
    runtime->PushText(t);
    Steps(1);
  }
  void Key(Key k) {
    runtime->PushKeyDown(k);
    Steps(1);
  }

  Object* gate = nullptr;
  Object* other = nullptr;
};

TEST_F(LabelEditorTest, TypedTextBecomesTheLabelWithEnterOrOk) {
  OpenLabelEditor(scene(), gate);
  Steps(1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(FieldText(), "");
  Type("  Carry");  // the field has the focus as soon as the dialog opens
  Key(Key::Enter);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(LabelOf(*gate), "Carry");  // trimmed
  EXPECT_EQ(LabelOf(*other), "");

  // Opened again, the field starts from the label; OK takes the edit.
  OpenLabelEditor(scene(), gate);
  Steps(1);
  EXPECT_EQ(FieldText(), "Carry");
  Type(" out");
  Tap("LabelOk");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(LabelOf(*gate), "Carry out");
}

TEST_F(LabelEditorTest, EscapeAndCancelKeepTheLabel) {
  SetLabel(*gate, "Sum");
  for (bool byKey : {true, false}) {
    OpenLabelEditor(scene(), gate);
    Steps(1);
    Type("mary");
    if (byKey)
      Key(Key::Escape);
    else
      Tap("LabelCancel");
    EXPECT_FALSE(Shown()) << byKey;
    EXPECT_EQ(LabelOf(*gate), "Sum") << byKey;
  }
}

TEST_F(LabelEditorTest, RefusedTextsStayInTheFieldWithANotice) {
  for (const std::string& text : {std::string("a<b"), std::string("x>"), std::string(41, 'n')}) {
    SetLabel(*gate, "Keep");
    LabelEditor* editor = OpenLabelEditor(scene(), gate);
    FieldText() = text;
    editor->Confirm();
    EXPECT_TRUE(editor->isOpen()) << text;
    EXPECT_EQ(LabelOf(*gate), "Keep") << text;
    EXPECT_NE(ShownNotice(scene()), "") << text;
    editor->Cancel();
  }
}

TEST_F(LabelEditorTest, EmptyTextTakesTheLabelAwayAndHooksSeeOnlyChanges) {
  SetLabel(*gate, "Old");
  LabelEditor* editor = OpenLabelEditor(scene(), gate);
  std::vector<std::string> seen;
  editor->beforeChange = [&](Object& c) { seen.push_back("before " + LabelOf(c)); };
  editor->afterChange = [&](Object& c) { seen.push_back("after " + LabelOf(c)); };
  editor->Confirm();  // unchanged: no step
  EXPECT_TRUE(seen.empty());
  OpenLabelEditor(scene(), gate);
  FieldText() = "  ";
  editor->Confirm();
  EXPECT_EQ(LabelOf(*gate), "");
  EXPECT_EQ(seen, (std::vector<std::string>{"before Old", "after "}));
  // A component gone while the dialog is open: OK only closes it.
  OpenLabelEditor(scene(), other);
  other->Destroy();
  Steps(1);
  FieldText() = "X";
  editor->Confirm();
  EXPECT_FALSE(editor->isOpen());
}

}  // namespace
}  // namespace tvx::testing
