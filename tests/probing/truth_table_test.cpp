// Truth tables of the bundled examples against the tables they are built to
// have, and selections that have none.
#include "probing/truth_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "components/component_templates.h"
#include "editing/circuit_snapshot.h"
#include "editing/clipboard_fragment.h"
#include "probing/truth_table_panel.h"
#include "probing_app.h"
#include "simulation/pin_records.h"
#include "workspace/selection.h"

namespace tvx::testing {
namespace {

// Reads the example through the same parser as a clipboard fragment. A refusal is reported as a
// failure, but the document is still returned, so the caller's own checks run too.
ProjectDocument Example(const std::string& file) {
  std::ifstream in(std::string(TRONIVEX_EXAMPLES_DIR) + "/" + file);
  std::stringstream s;
  s << in.rdbuf();
  ParsedFragment parsed = ParseFragment(s.str());
  EXPECT_TRUE(parsed.ok()) << parsed.refusal;
  return parsed.document;
}

// Bit b of v as a character, counting from the lowest bit: for v = 6 (110), bit 0 is '0' and bit 1
// is '1'.
char Bit(unsigned v, unsigned b) { return ((v >> b) & 1) != 0 ? '1' : '0'; }

struct ExampleCase {
  std::string file;
  std::vector<std::string> inputs, outputs;
  // The outputs' levels for the combination `in` (the first input the top bit).
  std::function<std::string(unsigned in)> expected;
};

TEST(TruthTable, BundledExamplesHaveTheirKnownTables) {
  const ComponentTemplates templates = MakeComponentTemplates();
  const std::vector<ExampleCase> cases = {
      {"half-adder.tronivexprj", {"0/Out", "1/Out"}, {"4/In", "5/In"},
       [](unsigned in) {
         // For in = 2, a is 1 and b is 0, so the result is "10": the sum lamp is lit and the carry
         // lamp dark.
         const unsigned a = in >> 1, b = in & 1;
         return std::string{Bit(a ^ b, 0), Bit(a & b, 0)};
       }},
      // Toggles a1 b1 a0 b0; lamps: the high sum, the carry, the low sum.
      {"two-bit-adder.tronivexprj", {"0/Out", "1/Out", "2/Out", "3/Out"}, {"7/In", "8/In", "9/In"},
       [](unsigned in) {
         // The bits of a and b alternate, so a takes bits 3 and 1 and b takes bits 2 and 0. For in
         // = 13 (1101), a is 2 and b is 3. The sum 5 (101) has high bit 0, carry 1 and low bit 1,
         // which gives "011".
         const unsigned a = (Bit(in, 3) - '0') * 2 + (Bit(in, 1) - '0');
         const unsigned b = (Bit(in, 2) - '0') * 2 + (Bit(in, 0) - '0');
         const unsigned sum = a + b;
         return std::string{Bit(sum, 1), Bit(sum, 2), Bit(sum, 0)};
       }},
      // Toggles D0 D1 D2 D3 S0 S1; the lamp shows D[S1 S0].
      {"mux-demo.tronivexprj", {"0/Out", "1/Out", "2/Out", "3/Out", "4/Out", "5/Out"}, {"7/In"},
       [](unsigned in) {
         // S1 is the lowest bit of the combination and S0 the one above it, so they are swapped
         // back to form the number. D0 is bit 5, hence 5 - select. For in = 18 (010010), S0 is 1
         // and S1 is 0, select is 1, and bit 4, which is D1, gives "1".
         const unsigned select = (Bit(in, 0) - '0') * 2 + (Bit(in, 1) - '0');
         return std::string{Bit(in, 5 - select)};
       }},
  };
  for (const ExampleCase& c : cases) {
    SCOPED_TRACE(c.file);
    const TruthTable table = ComputeTruthTable(Example(c.file), templates);
    ASSERT_TRUE(table.ok()) << table.refusal;
    EXPECT_EQ(table.inputs, c.inputs);
    EXPECT_EQ(table.outputs, c.outputs);
    // One row for each combination, with the combination as the row's index: 4, 16 and 64 rows for
    // these examples.
    ASSERT_EQ(table.rows.size(), size_t{1} << c.inputs.size());
    for (unsigned in = 0; in < table.rows.size(); ++in) EXPECT_EQ(table.rows[in], c.expected(in)) << "inputs " << in;
  }
}

TEST(TruthTable, NamesComeFromTheUsersCircuitAndTheTextLinesUp) {
  // The last argument names the parts by position, so part "0" of the fragment appears as "10" in
  // the headings. The levels must not be affected by it.
  const TruthTable table =
      ComputeTruthTable(Example("half-adder.tronivexprj"), MakeComponentTemplates(), {"10", "11", "12", "13", "14", "15"});
  ASSERT_TRUE(table.ok()) << table.refusal;
  EXPECT_EQ(TruthTableText(table),
            "10/Out 11/Out | 14/In 15/In\n"
            "   0      0   |   0     0\n"
            "   0      1   |   1     0\n"
            "   1      0   |   1     0\n"
            "   1      1   |   0     1\n");
}

// Wires name their ends by the part's position in the list: {"0", "Out", "1", "A"} joins Out of
// the first part to A of the second.
ProjectDocument Parts(std::vector<ComponentRecord> parts, std::vector<WireRecord> wires) {
  ProjectDocument d;
  d.components = std::move(parts);
  d.wires = std::move(wires);
  return d;
}

TEST(TruthTable, SelectionsWithoutATableSaySo) {
  // With the toggle on, the AND gate passes the ring's level through, and three inversions bring
  // it back reversed, so no level can hold. With the toggle off, the AND gate stays at 0 and the
  // ring settles. One unsettled combination is thus enough to refuse the whole table.
  const ComponentTemplates templates = MakeComponentTemplates();
  // A toggle gating a ring of three NOT gates, a lamp on the ring: with the
  // toggle on it oscillates.
  const ProjectDocument ring = Parts({{"ToggleButton", 0, 0, 0}, {"AND", 4, 0, 0}, {"NOT", 8, 0, 0}, {"NOT", 12, 0, 0},
                                      {"NOT", 16, 0, 0}, {"OneBitMonitor", 20, 0, 0}},
                                     {{"0", "Out", "1", "A"}, {"1", "Y", "2", "A"}, {"2", "Y", "3", "A"},
                                      {"3", "Y", "4", "A"}, {"4", "Y", "1", "B"}, {"4", "Y", "5", "In"}});
  // One toggle over the limit. The nine take positions 0 to 8, so the lamp added after them is
  // part "9" in the wire below.
  std::vector<ComponentRecord> nine(9, ComponentRecord{"ToggleButton", 0, 0, 0});
  nine.push_back({"OneBitMonitor", 4, 0, 0});
  const struct {
    const char* what;
    ProjectDocument fragment;
    std::string refusal;
  } cases[] = {
      {"ring oscillator", ring, "The selection does not settle (a loop that keeps changing)"},
      {"clock", Parts({{"ToggleButton", 0, 0, 0}, {"PulseGen1Hz", 0, 4, 0}, {"AND", 4, 0, 0}},
                      {{"0", "Out", "2", "A"}, {"1", "Out", "2", "B"}}),
       "The selection has a clock, so its outputs never settle"},
      {"no toggles", Parts({{"NOT", 0, 0, 0}}, {}), "Select some toggle switches with the parts they drive"},
      {"nine toggles", Parts(nine, {{"0", "Out", "9", "In"}}), "A truth table takes at most 8 toggle switches"},
  };
  for (const auto& c : cases) {
    const TruthTable table = ComputeTruthTable(c.fragment, templates, {}, 200);
    EXPECT_EQ(table.refusal, c.refusal) << c.what;
    EXPECT_TRUE(table.rows.empty()) << c.what;
    // The text of a refused table is the refusal itself, so whoever shows or copies the text needs
    // no separate case.
    EXPECT_EQ(TruthTableText(table), c.refusal) << c.what;
  }
}

// Levels of every pin of the circuit, in order.
std::string Levels(Scene& scene) {
  // Pins without a hole or a pin state are skipped. The string carries no names, so two of them
  // compare only while the parts and pins keep their order.
  std::string levels;
  for (Object* c : scene.FindWithTag(kProjectTag)->children())
    for (Object* pin : c->children())
      if (Object* hole = pin->FindChild(kPinHoleName); hole != nullptr && hole->Get<PinState>() != nullptr)
        levels += hole->Get<PinState>()->pinState ? '1' : '0';
  return levels;
}

TEST(TruthTable, TheMenuEntryRunsACopyAndLeavesTheUsersCircuitAlone) {
  ProbingApp app(std::string(TRONIVEX_EXAMPLES_DIR) + "/half-adder.tronivexprj");
  app.Frames(3);
  Scene& scene = app.scene();
  // The document, the pin levels and the number of parts are all taken before the table is
  // computed. Together they would show an edited circuit, a flipped level or parts of the copy
  // left behind in the project.
  CircuitSnapshot before;
  ASSERT_TRUE(CaptureCircuit(scene, before));
  const std::string levels = Levels(scene);
  const size_t objects = scene.FindWithTag(kProjectTag)->children().size();

  SelectionOf(scene)->SelectAll();
  TruthTablePanel* panel = TruthTablePanelOf(scene);
  ASSERT_NE(panel, nullptr);
  // The part passed in belongs to the selection, so the table covers all that is selected, both
  // toggles included.
  panel->ShowFor(scene.FindWithTag(kProjectTag)->child(2));
  ASSERT_TRUE(panel->table().ok()) << panel->table().refusal;
  EXPECT_EQ(panel->table().rows, (std::vector<std::string>{"00", "10", "10", "01"}));
  EXPECT_TRUE(panel->shown());
  ASSERT_NE(scene.Find("Row3"), nullptr);

  // Lets the user's circuit run on before the comparison, so that a disturbance that shows only in
  // a later step is caught too.
  app.Frames(2);
  CircuitSnapshot after;
  ASSERT_TRUE(CaptureCircuit(scene, after));
  EXPECT_EQ(ProjectText(before.document), ProjectText(after.document));
  EXPECT_EQ(Levels(scene), levels);
  EXPECT_EQ(scene.FindWithTag(kProjectTag)->children().size(), objects);

  // A part outside the selection is taken alone: a gate without switches.
  SelectionOf(scene)->Clear();
  panel->ShowFor(scene.FindWithTag(kProjectTag)->child(3));
  EXPECT_EQ(panel->table().refusal, "Select some toggle switches with the parts they drive");
  panel->Close();
  // The panel's objects are looked for one frame after closing, not straight after the call.
  app.Frames(1);
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(scene.Find("TruthTable"), nullptr);
}

}  // namespace
}  // namespace tvx::testing
