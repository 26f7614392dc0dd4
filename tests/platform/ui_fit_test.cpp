// Menus and dialogs on screens smaller than the layout they were built for:
// column tabs by width, dialogs fitted to the screen, rows as wide as their list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_column_tabs.h"
#include "platform/ui_fit.h"

namespace tvx {
namespace {

constexpr double kDt = 1.0 / 60;

struct Screen {
  const char* name;
  int w, h;
  float pixelsPerDp;
};
// Desktop windows, a phone held both ways and a tablet, in device pixels.
const Screen kScreens[] = {
    {"desktop 1920x1080", 1920, 1080, 1}, {"desktop 1600x900", 1600, 900, 1}, {"desktop 800x600", 800, 600, 1},
    {"phone portrait", 1170, 2532, 3},    {"phone landscape", 2532, 1170, 3}, {"tablet", 2048, 1536, 2},
};

bool Inside(const Rect& r, const Runtime& rt) {
  return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= rt.screenWidth() + 0.5f && r.y + r.h <= rt.screenHeight() + 0.5f;
}
bool Overlap(const Rect& a, const Rect& b) {
  return a.x + 0.5f < b.x + b.w && b.x + 0.5f < a.x + a.w && a.y + 0.5f < b.y + b.h && b.y + 0.5f < a.y + a.h;
}
std::string Describe(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

class UiFitTest : public ::testing::Test {
 protected:
  UiFitTest() : runtime(Platform{&log}) { log.SetCapture(true); }
  void Boot(Runtime::SceneBuilder build) {
    runtime.RegisterScene("Test", std::move(build));
    runtime.LoadSceneNow(0);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(kDt);
  }
  void ScreenIs(const Screen& s) {
    runtime.SetScreenSize(s.w, s.h);
    runtime.SetPixelsPerDp(s.pixelsPerDp);
  }
  DebugLog log;
  Runtime runtime;
};

// The main menu's three columns as built for 1920 x 1080, each with a list whose
// rows are `rows` entries of the built width.
struct Menu {
  Object* columns[3] = {};
  Object* contents[3] = {};
  UiColumnTabs* tabs = nullptr;
};
void BuildMenu(Scene& s, Menu& m, int rows) {
  Object* canvas = s.CreateObject("canvas");
  canvas->Add<UiCanvas>();
  m.tabs = canvas->Add<UiColumnTabs>();
  const char* names[] = {"Recent", "AllProjects", "Examples"};
  for (int i = 0; i < 3; ++i) {
    m.columns[i] = UiBox(s, names[i] + std::string("Column"), canvas, {0, 1}, {0, 1}, {60.0f + 620 * i, -150}, {560, 800});
    Object* list = UiBox(s, "List", m.columns[i], {0.5f, 0}, {0.5f, 0}, {0, 20}, {520, 690});
    m.contents[i] = UiBox(s, "Content", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {520, 690});
    list->Add<UiScrollList>()->content = m.contents[i];
    for (int r = 0; r < rows; ++r) {
      Object* row = UiBox(s, "Row", m.contents[i], {0.5f, 1}, {0.5f, 1}, {}, {520, 72});
      row->Add<UiButton>();
      UiLabel(s, "Label", row, {0, 0.5f}, {0, 0.5f}, {72, 0}, {424, 72}, "entry", 24, UiText::Align::Left);
      UiBox(s, "Icon", row, {0, 0.5f}, {0, 0.5f}, {22, 0}, {34, 34});
    }
    m.tabs->AddColumn(m.columns[i], list, names[i], names[i]);
  }
  m.tabs->Show(1);
}

// Every screen: the columns that show sit side by side inside the screen, clear
// of each other and of the tab bar; a portrait phone shows one, under tabs along
// the bottom; windows that fit the built row keep it exactly; rows (and their
// labels) take their list's width, while icons keep their size.
TEST_F(UiFitTest, MenuColumnsShowAsManyAsFitWithTabsForTheRest) {
  Menu m;
  Boot([&](Scene& s) { BuildMenu(s, m, 3); });
  Scene& scene = runtime.scene();
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ScreenIs(screen);
    Steps(2);
    std::vector<Rect> shown;
    for (Object* c : m.columns)
      if (c->activeSelf()) shown.push_back(ScreenRectOf(c, runtime));
    ASSERT_EQ(shown.size(), m.tabs->showing());
    Object* bar = scene.Find("ColumnTabs");
    EXPECT_EQ(bar->activeSelf(), m.tabs->tabbed());
    EXPECT_EQ(m.tabs->tabbed(), shown.size() < 3);
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(Inside(shown[i], runtime)) << Describe(shown[i]);
      for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_FALSE(Overlap(shown[i], shown[j]));
      if (m.tabs->tabbed()) {
        EXPECT_FALSE(Overlap(shown[i], ScreenRectOf(bar, runtime)));
      }
    }
    if (m.tabs->tabbed()) {
      const Rect barRect = ScreenRectOf(bar, runtime);
      EXPECT_TRUE(Inside(barRect, runtime)) << Describe(barRect);
      for (const char* tab : {"RecentTab", "AllProjectsTab", "ExamplesTab"}) {
        const Rect t = ScreenRectOf(scene.Find(tab), runtime);
        EXPECT_TRUE(Inside(t, runtime)) << tab << " " << Describe(t);
        // The tab's caption is as wide as the tab.
        EXPECT_FLOAT_EQ(ScreenRectOf(scene.Find(tab)->FindChild("Label"), runtime).w, t.w);
      }
    }
    const bool portrait = screen.h > screen.w;
    if (portrait) {
      EXPECT_EQ(shown.size(), 1u);
      EXPECT_LT(ScreenRectOf(bar, runtime).y, shown[0].y);  // under the column, near the thumb
    }
    if (screen.w / screen.pixelsPerDp >= 1600) {
      EXPECT_FALSE(m.tabs->tabbed());
      const float k = UiScale(runtime);
      EXPECT_FLOAT_EQ(ScreenRectOf(m.columns[2], runtime).x, 1300 * k);  // where it was built
    }
    for (Object* content : m.contents) {
      const float width = content->Get<UiRect>()->size.x;
      for (Object* row : content->children()) {
        EXPECT_FLOAT_EQ(row->Get<UiRect>()->size.x, width);
        EXPECT_FLOAT_EQ(row->FindChild("Label")->Get<UiRect>()->size.x, width - 96);
        EXPECT_FLOAT_EQ(row->FindChild("Icon")->Get<UiRect>()->size.x, 34);
      }
    }
  }
}

// With two of three columns showing, a tab brings in its column beside a
// neighbour; the window never runs past the last column.
TEST_F(UiFitTest, TabsChooseWhichColumnsShowWhenSomeFit) {
  Menu m;
  Boot([&](Scene& s) { BuildMenu(s, m, 1); });
  ScreenIs({"desktop 800x600", 800, 600, 1});
  Steps(2);
  ASSERT_EQ(m.tabs->showing(), 2u);
  struct Case {
    const char* tab;
    bool shows[3];
  };
  const Case cases[] = {
      {"RecentTab", {true, true, false}},
      {"ExamplesTab", {false, true, true}},
      {"AllProjectsTab", {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    runtime.scene().Find(c.tab)->Get<UiButton>()->Click();
    Steps(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.columns[i]->activeSelf(), c.shows[i]) << i;
  }
  // A row added while tabbed takes the narrower width at once.
  Object* late = UiBox(runtime.scene(), "Row", m.contents[1], {0.5f, 1}, {0.5f, 1}, {}, {520, 72});
  Steps(1);
  EXPECT_FLOAT_EQ(late->Get<UiRect>()->size.x, m.contents[1]->Get<UiRect>()->size.x);
}

// A dialog as the menu builds them: title and field spanning it, a row of
// buttons along its bottom.
Object* BuildDialog(Scene& s, Object* canvas, const std::string& name, Vec2 size, int buttons, bool textField) {
  Object* panel = UiBox(s, name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, size);
  panel->Add<UiFitToScreen>()->topInPortrait = textField;
  UiLabel(s, "Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -32}, {size.x - 80, 44}, "Title", 32);
  if (textField) UiBox(s, "Field", panel, {0.5f, 1}, {0.5f, 1}, {0, -134}, {size.x - 100, 68})->Add<UiTextInput>();
  if (size.y > 500) UiBox(s, "List", panel, {0.5f, 1}, {0.5f, 1}, {0, -116}, {size.x - 40, size.y - 230});
  const float step = buttons == 2 ? 250 : 215;
  for (int i = 0; i < buttons; ++i)
    MakeUiButton(panel, "Button" + std::to_string(i), "Go", {0.5f, 0}, {0.5f, 0},
                 {(static_cast<float>(i) - (buttons - 1) / 2.0f) * step, 32}, {buttons == 2 ? 240.0f : 200.0f, 64},
                 [] {});
  return panel;
}

// Every screen and every dialog shape: the dialog and all its parts inside the
// screen, inside the dialog, and its buttons clear of each other and of the
// field, no lower than they were built (finger-sized); a dialog with a text
// field sits in the top half of a portrait screen, clear of the keyboard; wide
// screens show it exactly as built.
TEST_F(UiFitTest, DialogsFitTheScreenAndKeepTheirButtonsApart) {
  struct Shape {
    const char* name;
    Vec2 size;
    int buttons;
    bool textField;
  };
  const Shape shapes[] = {
      {"create", {720, 340}, 2, true},
      {"open", {720, 320}, 3, false},
      {"bin", {760, 700}, 1, false},
  };
  std::vector<Object*> dialogs;
  Boot([&](Scene& s) {
    Object* canvas = s.CreateObject("canvas");
    canvas->Add<UiCanvas>();
    for (const Shape& shape : shapes)
      dialogs.push_back(BuildDialog(s, canvas, shape.name, shape.size, shape.buttons, shape.textField));
  });
  for (const Screen& screen : kScreens) {
    ScreenIs(screen);
    Steps(1);
    const float k = UiScale(runtime);
    for (size_t d = 0; d < dialogs.size(); ++d) {
      SCOPED_TRACE(std::string(screen.name) + " " + shapes[d].name);
      Object* dialog = dialogs[d];
      const Rect box = ScreenRectOf(dialog, runtime);
      EXPECT_TRUE(Inside(box, runtime)) << Describe(box);
      std::vector<Rect> targets;
      for (Object* part : dialog->children()) {
        const Rect r = ScreenRectOf(part, runtime);
        EXPECT_GE(r.x, box.x - 0.5f) << part->name();
        EXPECT_LE(r.x + r.w, box.x + box.w + 0.5f) << part->name();
        if (part->Get<UiButton>() || part->Get<UiTextInput>()) targets.push_back(r);
        if (part->Get<UiButton>()) {
          EXPECT_FLOAT_EQ(r.h, 64 * k);
          EXPECT_FLOAT_EQ(ScreenRectOf(part->FindChild("Label"), runtime).w, r.w);
        }
      }
      for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j)
          EXPECT_FALSE(Overlap(targets[i], targets[j])) << Describe(targets[i]) << " / " << Describe(targets[j]);
      if (shapes[d].textField && screen.h > screen.w) {
        EXPECT_GE(box.y, screen.h / 2.0f);
      }
      if (screen.w / screen.pixelsPerDp >= 1600) {
        EXPECT_FLOAT_EQ(box.w, shapes[d].size.x * k);
        EXPECT_NEAR(box.y + box.h / 2, screen.h / 2.0f + 40 * k, 0.01f);
      }
    }
  }

  // A landscape phone with its keyboard up leaves a strip: the dialog with a list
  // shortens its list and stays whole; the one without keeps its height and shows
  // its top, field included, rather than piling its buttons onto the field.
  ScreenIs({"keyboard up", 2532, 585, 3});
  Steps(1);
  EXPECT_TRUE(Inside(ScreenRectOf(dialogs[2], runtime), runtime));
  const Rect field = ScreenRectOf(dialogs[0]->FindChild("Field"), runtime);
  EXPECT_TRUE(Inside(field, runtime)) << Describe(field);
  for (const char* button : {"Button0", "Button1"})
    EXPECT_FALSE(Overlap(field, ScreenRectOf(dialogs[0]->FindChild(button), runtime))) << button;
}

}  // namespace
}  // namespace tvx
