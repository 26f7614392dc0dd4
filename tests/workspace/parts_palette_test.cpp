// The parts palette: its groups and search, where its clicks and drops place
// parts, and when it shows.
#include "workspace/parts_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "simulation/catalogue.h"
#include "workspace/component_list_opener.h"
#include "workspace/workspace_test_support.h"

namespace tvx::testing {
namespace {

// Checks the parts palette inside the full workspace scene: grouping and search, placing by click
// and by drop, and the screens it shows on. The helpers turn the scene into plain values, such as
// visible names, world positions and screen centres, which the tests compare. Touches and typed
// text are queued and need a frame to take effect, while Clicked() places its part at once.
// Objects are looked up on each call, so the helpers still work after another Boot.
class PaletteTest : public WorkspaceFixture {
 protected:
  PartsPalette& palette() { return *Named("PartsPalette").Get<PartsPalette>(); }
  // Searches all entries, hidden ones included. A missing name throws, so a mistyped one ends the
  // test with that name in the message.
  Object& Entry(const std::string& typeName) {
    for (const ObjRef& e : palette().entries)
      if (e->name() == typeName) return *e.get();
    throw std::runtime_error("no palette entry " + typeName);
  }
  // Counts an entry only if its parents are active too, and keeps the order of `entries`, which
  // the order checks depend on.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (const ObjRef& e : palette().entries)
      if (e->activeInHierarchy()) names.push_back(e->name());
    return names;
  }
  std::vector<Vec3> Placed() {
    std::vector<Vec3> at;
    for (Object* part : project().children()) at.push_back(part->WorldPosition());
    return at;
  }
  Vec2 CentreOf(Object& o) {
    const Rect r = ScreenRectOf(&o, *runtime);
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  // Runs a frame after each event, so the drag is seen under way before the release. From (0, 0)
  // to (100, 40) the finger stops at (50, 20) first.
  void Drag(Vec2 from, Vec2 to) {
    runtime->PushTouchDown(0, from);
    Steps(1);
    runtime->PushTouchMove(0, {(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f});
    Steps(1);
    runtime->PushTouchMove(0, to);
    Steps(1);
    runtime->PushTouchUp(0, to);
    Steps(1);
  }
};

TEST(PaletteGroups, EveryKindHasTheGroupItBelongsTo) {
  const std::pair<const char*, PaletteGroup> cases[] = {
      {"ToggleButton", PaletteGroup::Inputs},   {"HighConstant", PaletteGroup::Inputs},
      {"PulseGen1Hz", PaletteGroup::Clocks},    {"PulseGen0p2Hz", PaletteGroup::Clocks},
      {"XOR", PaletteGroup::Gates},             {"Buffer", PaletteGroup::Gates},
      {"Dff", PaletteGroup::FlipFlops},         {"JKff", PaletteGroup::FlipFlops},
      {"OneBitFullAdder", PaletteGroup::ArithmeticAndRouting},
      {"4X1MUX", PaletteGroup::ArithmeticAndRouting},
      {"OneBitMonitor", PaletteGroup::Displays}, {"RedSevenSegmentDisplay", PaletteGroup::Displays},
  };
  for (const auto& [typeName, group] : cases) {
    const CatalogueEntry* kind = FindCatalogueEntry(typeName);
    // Has to stop the test, because the next line dereferences `kind`.
    ASSERT_NE(kind, nullptr) << typeName;
    EXPECT_EQ(PaletteGroupOf(*kind), group) << typeName;
  }
}

TEST_F(PaletteTest, ListsEveryKindByGroupAndSearchNarrowsIt) {
  Boot();
  Steps(1);
  ASSERT_TRUE(Named("PalettePanel").activeInHierarchy());  // 1920 × 1080 is wide
  // Every kind once, the groups in order, no entry without a template.
  std::vector<std::string> all = Shown();
  EXPECT_EQ(all.size(), Catalogue().size());
  // Neighbours in the same group pass, so this checks the order of the groups, not the order
  // inside one.
  for (size_t i = 1; i < all.size(); ++i)
    EXPECT_LE(PaletteGroupOf(*FindCatalogueEntry(all[i - 1])), PaletteGroupOf(*FindCatalogueEntry(all[i])))
        << all[i - 1] << " before " << all[i];

  // The queries cover letter case ("xor" finds XOR), words outside the type name ("lamp" finds
  // OneBitMonitor) and no match at all.
  const std::pair<const char*, std::vector<std::string>> searches[] = {
      {"FLIP", {"Dff", "SRff", "JKff", "Tff"}},
      {"xor", {"XOR"}},
      {"lamp", {"OneBitMonitor"}},
      {"zzz", {}},
  };
  // Typed text goes to the focused field, so the tap must come before the first PushText.
  Tap("PaletteSearch");
  for (const auto& [query, expected] : searches) {
    // Emptied before each query, so that "xor" is not added to the "FLIP" typed before it.
    Named("PaletteSearch").Get<UiText>()->text.clear();
    runtime->PushText(query);
    Steps(1);
    EXPECT_EQ(Shown(), expected) << query;
    // A group title shows only with entries under it.
    EXPECT_EQ(scene().FindPath("PaletteList/Group.FlipFlops")->activeInHierarchy(), std::string(query) == "FLIP") << query;
  }
  Named("PaletteSearch").Get<UiText>()->text.clear();
  Steps(1);
  EXPECT_EQ(Shown(), all);
}

// The add button's list: the same groups, each under its title, and its own
// search field.
TEST_F(PaletteTest, TheComponentListIsGroupedTheSameWayAndSearchable) {
  Boot();
  Steps(1);
  std::vector<std::string> rows;
  for (Object* e : Named("ComponentList").children()) rows.push_back(e->name());
  // The range of four rows below would run past the end of a shorter list.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
            (std::vector<std::string>{"Group.Inputs", "ToggleButton", "HighConstant", "LowConstant"}));
  EXPECT_EQ(rows.back(), kEntryWithoutTemplate);  // a kind the catalogue does not know comes last
  std::vector<std::string> paletteOrder;
  // Drops titles and the extra row, leaving only names the palette shows too. rfind with position
  // 0 tests for a prefix.
  for (const std::string& r : rows)
    if (r.rfind("Group.", 0) != 0 && r != kEntryWithoutTemplate) paletteOrder.push_back(r);
  EXPECT_EQ(paletteOrder, Shown());

  Named("ListPanel").Get<ComponentListOpener>()->Open();
  Steps(12);
  Tap("ListSearch");
  runtime->PushText("hz");
  Steps(1);
  std::vector<std::string> shown;
  // Titles are collected as well, so a group title left showing without matches would fail the
  // comparison.
  for (Object* e : Named("ComponentList").children())
    if (e->activeSelf()) shown.push_back(e->name());
  EXPECT_EQ(shown, (std::vector<std::string>{"Group.Clocks", "PulseGen0p2Hz", "PulseGen0p5Hz", "PulseGen1Hz",
                                             "PulseGen2Hz", "PulseGen5Hz", "PulseGen10Hz"}));
}

TEST_F(PaletteTest, ClicksPlaceAtTheViewCentreBesideWhatIsThere) {
  Boot();
  Steps(1);
  // Away from the origin, so that placing at the world's centre instead of the view's would be
  // caught.
  cameraObject().SetWorldPosition({3, -2, -10});
  mode().SelectedMode = "Edit";
  // AND: 3 × 3 body, pins 0.35 beyond its sides; 1 unit kept free between parts.
  const float stepX = 3.7f + 1, stepY = 3 + 1;
  // No frame runs between the clicks, so each placement has to take account of the parts added
  // just before it.
  for (int i = 0; i < 4; ++i) Entry("AND").Get<PaletteEntry>()->Clicked();
  // The centre, then right, below and left of it: x, y of (3, -2), (7.7, -2), (3, -6) and (-1.7,
  // -2).
  const std::vector<Vec3> expected = {{3, -2, 1}, {3 + stepX, -2, 1}, {3, -2 - stepY, 1}, {3 - stepX, -2, 1}};
  const std::vector<Vec3> placed = Placed();
  ASSERT_EQ(placed.size(), expected.size());
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_NEAR(placed[i].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(placed[i].y, expected[i].y, 1e-4) << i;
    EXPECT_EQ(placed[i].z, 1) << i;
  }
  Steps(1);
  EXPECT_EQ(mode().SelectedMode, EditorModeValue("Edit"));  // placing leaves the mode as it was
  EXPECT_FALSE(Named("ComponentListPanel").activeInHierarchy());
}

TEST_F(PaletteTest, DropsWhereReleasedOnTheCanvasAndNowhereElse) {
  Boot();
  Steps(1);
  mode().SelectedMode = "GenerateLine";
  // Chosen as a world point and converted to the screen, so the dropped part can be checked in
  // world units.
  const Vec2 canvasPoint = camera().WorldToScreen({4, 3, 0});
  Drag(CentreOf(Entry("XOR")), canvasPoint);
  ASSERT_EQ(Placed().size(), 1u);
  EXPECT_NEAR(Placed()[0].x, 4, 1e-3);
  EXPECT_NEAR(Placed()[0].y, 3, 1e-3);
  EXPECT_EQ(project().children()[0]->Get<Sprite>()->id.value(), "XOR");
  EXPECT_FALSE(Named("PaletteGhost").activeSelf());  // the dragged picture is gone again

  // Released back on the palette, or on a control: nothing placed.
  Drag(CentreOf(Entry("XOR")), CentreOf(Entry("AND")));
  Drag(CentreOf(Entry("XOR")), CentreOf(Named("ZoomIn")));
  EXPECT_EQ(Placed().size(), 1u);
  // A tap (with a little jitter) is a click: the view centre.
  const Vec2 at = CentreOf(Entry("NOT"));
  runtime->PushTouchDown(0, at);
  Steps(1);
  // Move and lift fall in the same frame, 3 pixels from the press, and must still count as a
  // click.
  runtime->PushTouchMove(0, at + Vec2{3, 0});
  runtime->PushTouchUp(0, at + Vec2{3, 0});
  Steps(1);
  ASSERT_EQ(Placed().size(), 2u);
  // The camera was not moved in this test, so the view centre is at x = 0, apart from the first
  // part at x = 4.
  EXPECT_NEAR(Placed()[1].x, 0, 1e-4);
  EXPECT_EQ(mode().SelectedMode, EditorModeValue("GenerateLine"));
}

TEST_F(PaletteTest, ShowsOnlyOnWideScreensAndMovesTheDockAside) {
  struct Screen {
    int w, h;
    float pixelsPerDp;
    bool shown;
  };
  // Density counts, not pixels alone: 2400 × 1080 at 3 pixels per dp is only 800 × 360 dp and
  // hides the palette, while 1280 × 800 at 1 shows it.
  const Screen screens[] = {{1920, 1080, 1, true}, {1080, 1920, 1, false}, {2400, 1080, 3, false}, {1280, 800, 1, true}};
  for (const Screen& sc : screens) {
    runtime->SetScreenSize(sc.w, sc.h);
    runtime->SetPixelsPerDp(sc.pixelsPerDp);
    Boot();
    Steps(1);
    EXPECT_EQ(Named("PalettePanel").activeInHierarchy(), sc.shown) << sc.w << "x" << sc.h;
    const Rect dock = ScreenRectOf(&Named("Dock"), *runtime);
    const Rect panel = ScreenRectOf(&Named("PalettePanel"), *runtime);
    // Beside a visible palette the dock starts past its right edge; without one it starts further
    // left, inside the width the palette would take.
    if (sc.shown) EXPECT_GT(dock.x, panel.x + panel.w) << sc.w << "x" << sc.h;
    else EXPECT_LT(dock.x, panel.x + panel.w) << sc.w << "x" << sc.h;
  }
}

}  // namespace
}  // namespace tvx::testing
