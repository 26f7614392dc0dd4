// After an edit that names what it touched, the compiled gate and transport
// records are brought in step instead of made afresh: only the touched pin holes
// and gates run their own Update. Every edit a user makes must leave exactly the
// records, levels and wire colours a full remake leaves, over the frames after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editing/editing_fixture.h"
#include "platform/watched.h"
#include "simulation/gates.h"
#include "simulation/switches.h"
#include "wiring/connect.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "wiring/send_pin_state_v2.h"

namespace tvx {
namespace {

// One workspace, set up and torn down by hand so that a case runs twice.
class Circuit : public testing::EditingTest {
 public:
  void TestBody() override {}
  // Switches a, b; AND(a, b) → lamp; NOT(a); XOR(a, b); OR(XOR, NOT) → lamp2: a
  // fans out to three inputs; a spare lamp3.
  void Build() {
    a = Place("ToggleButton", -8, 2);
    b = Place("ToggleButton", -8, -2);
    gate = Place("AND", 0, 0);
    lamp = Place("OneBitMonitor", 6, 0);
    inverter = Place("NOT", 0, -5);
    x = Place("XOR", 0, 5);
    o = Place("OR", 3, -3);
    lamp2 = Place("OneBitMonitor", 6, -5);
    lamp3 = Place("OneBitMonitor", 6, 5);
    Wire(a, "Out", gate, "A");
    Wire(b, "Out", gate, "B");
    Wire(gate, "Y", lamp, "In");
    Wire(a, "Out", inverter, "A");
    Wire(a, "Out", x, "A");
    Wire(b, "Out", x, "B");
    Wire(x, "Y", o, "A");
    Wire(inverter, "Y", o, "B");
    Wire(o, "Y", lamp2, "In");
    Press(a);
    ws.Frames(3);
  }
  Object *a, *b, *gate, *lamp, *inverter, *x, *o, *lamp2, *lamp3;
  Object* Hole(Object* part, const std::string& pin) { return ws.PinHole(part, pin); }
  static void Press(Object* part) { part->Get<ToggleButton>()->Press(); }
  bool Join(Object* from, const std::string& out, Object* to, const std::string& in) {
    return Connect(ws.scene(), Hole(from, out), Hole(to, in)).connected();
  }
  void Unwire(Object* from, const std::string& out) {
    Hole(from, out)->Get<LineGeneratorV2>()->DeleteLineToDestroyComponent(0);
  }

  // Levels of every pin hole, colours of every wire, and the compiled records
  // with their slots named by the pin holes and wires they belong to.
  std::string Trace() {
    std::map<uint32_t, std::string> levelName, shadeName;
    std::ostringstream out;
    Object* project = ws.project();
    std::function<void(Object*, const std::string&)> walk = [&](Object* o, const std::string& name) {
      if (auto* state = o->Get<PinState>()) {
        levelName[state->pinState.slot()] = name;
        out << name << '=' << state->pinState << ' ';
      }
      if (auto* wires = o->Get<LineGeneratorV2>()) {
        for (size_t k = 0; k < wires->Targets.size(); ++k) {
          Object* wire = wires->Targets[k].get();
          auto* line = wire != nullptr ? wire->Get<Polyline>() : nullptr;
          if (line == nullptr) continue;
          const std::string w = name + "#" + std::to_string(k);
          shadeName[line->startColor.slot()] = w + "<";
          shadeName[line->endColor.slot()] = w + ">";
          const Color s = line->startColor, e = line->endColor;
          out << w << '(' << s.r << s.g << s.b << ',' << e.r << e.g << e.b << ") ";
        }
      }
      for (size_t c = 0; c < o->childCount(); ++c) walk(o->child(c), name + "/" + o->child(c)->name());
    };
    for (size_t i = 0; i < project->childCount(); ++i) walk(project->child(i), std::to_string(i));
    auto named = [](const std::map<uint32_t, std::string>& names, uint32_t slot) {
      const auto it = names.find(slot);
      // Slot numbers differ between runs; one no pin hole holds is just "free".
      return it != names.end() ? it->second : std::string(slot <= PinLevels::kSink ? "none" : "free");
    };
    out << "\ntransport:";
    for (const SendPinStateV2::CompiledRecord& r : SendPinStateV2::CompiledRecords()) {
      out << ' ' << named(levelName, r.source) << "->";
      for (uint32_t f : r.feeds) out << named(levelName, f) << ',';
      for (uint32_t s : r.shades) out << named(shadeName, s) << ',';
    }
    // By name: the pairs' own order follows slot numbers.
    std::vector<std::string> pairs;
    for (const auto& [destination, source] : SendPinStateV2::OrderFreePairs())
      pairs.push_back(named(levelName, destination) + "<-" + named(levelName, source));
    std::sort(pairs.begin(), pairs.end());
    out << "\npairs:";
    for (const std::string& p : pairs) out << ' ' << p;
    auto gates = [&](const char* kind, const auto& records) {
      out << '\n' << kind << ':';
      for (const auto& r : records) {
        for (uint32_t in : r.in) out << ' ' << named(levelName, in);
        out << "->" << named(levelName, r.out);
      }
    };
    gates("and", AndGate::Compiled().records);
    gates("or", OrGate::Compiled().records);
    gates("xor", XOR::Compiled().records);
    gates("not", NotGate::Compiled().records);
    return out.str();
  }
};

void FollowEdits(bool on) {
  SendPinStateV2::FollowEdits(on);
  CompiledPass<GateRecord<2>>::followEdits = on;
  CompiledPass<GateRecord<1>>::followEdits = on;
  CompiledPass<GateRecord<0>>::followEdits = on;
}

enum class Expect { kFollows, kRemakes, kEither };

struct EditCase {
  const char* name;
  std::function<void(Circuit&)> edit;  // ends with the frame that follows the edit, or not
  Expect transport;                    // in the two frames after the edit
};

const EditCase kCases[] = {
    {"wire made", [](Circuit& c) { EXPECT_TRUE(c.Join(c.inverter, "Y", c.lamp3, "In")); }, Expect::kFollows},
    {"wire removed", [](Circuit& c) { c.Unwire(c.a, "Out"); }, Expect::kFollows},
    {"many edits in one frame",
     [](Circuit& c) {
       c.Unwire(c.x, "Y");
       EXPECT_TRUE(c.Join(c.gate, "Y", c.o, "A"));
       c.Unwire(c.b, "Out");
       c.Join(c.b, "Out", c.inverter, "A");  // refused: the NOT's input is taken
       EXPECT_TRUE(c.Join(c.b, "Out", c.lamp3, "In"));
       Circuit::Press(c.b);
     },
     Expect::kFollows},
    {"a target's part destroyed while its wire stays",
     [](Circuit& c) {
       const TouchScope destroying({});
       c.ws.scene().Destroy(c.lamp2);
     },
     Expect::kFollows},
    {"the touched list overflowing",
     [](Circuit& c) {
       for (size_t i = 0; i * 4 <= TouchedObjects::kLimit; ++i) {
         EXPECT_TRUE(c.Join(c.inverter, "Y", c.lamp3, "In"));
         c.Hole(c.inverter, "Y")->Get<LineGeneratorV2>()->DeleteLine();
       }
     },
     Expect::kRemakes},
    {"part placed and wired",
     [](Circuit& c) {
       Object* more = c.Place("NOT", 8, 8);
       EXPECT_TRUE(c.Join(c.a, "Out", more, "A"));
       EXPECT_TRUE(c.Join(more, "Y", c.lamp3, "In"));
     },
     Expect::kEither},
    {"part deleted with its wires", [](Circuit& c) { c.TapInDeleteMode(c.x); }, Expect::kEither},
    {"a wire's input tapped away", [](Circuit& c) { c.TapInDeleteMode(c.o, "B"); }, Expect::kEither},
    {"paste of several parts",
     [](Circuit& c) {
       c.ws.SetMode("Edit");
       c.Tap(c.ScreenOf(c.x));
       c.Tap(c.ScreenOf(c.o), kModShift);
       c.Tap(c.ScreenOf(c.inverter), kModShift);
       c.Key(Key::Copy);
       c.Key(Key::Paste);
     },
     Expect::kEither},
    {"undo of a wire made",
     [](Circuit& c) {
       c.Wire(c.inverter, "Y", c.lamp3, "In");
       c.Key(Key::Undo);
     },
     Expect::kEither},
    {"undo of a wire removed",
     [](Circuit& c) {
       c.TapInDeleteMode(c.o, "A");
       c.Key(Key::Undo);
     },
     Expect::kEither},
    {"undo of a part placed",
     [](Circuit& c) {
       c.Place("AND", 9, 9);
       c.Key(Key::Undo);
     },
     Expect::kEither},
    {"undo of a part deleted",
     [](Circuit& c) {
       c.TapInDeleteMode(c.gate);
       c.Key(Key::Undo);
     },
     Expect::kEither},
    {"undo and redo of a paste",
     [](Circuit& c) {
       c.ws.SetMode("Edit");
       c.Tap(c.ScreenOf(c.x));
       c.Key(Key::Copy);
       c.Key(Key::Paste);
       c.Key(Key::Undo);
       c.Key(Key::Redo);
     },
     Expect::kEither},
};

// The edit, the frame after it and a few more with the switches moving; the
// trace after each frame.
std::vector<std::string> RunCase(const EditCase& k, bool follow, uint64_t& followedInTwoFrames) {
  FollowEdits(follow);
  Circuit c;
  c.SetUp();
  c.Build();
  std::vector<std::string> trace;
  k.edit(c);
  // A destruction is carried out at the end of the frame: the next one follows it.
  const uint64_t before = SendPinStateV2::followedPasses();
  c.ws.Frames(1);
  trace.push_back(c.Trace());
  c.ws.Frames(1);
  followedInTwoFrames = SendPinStateV2::followedPasses() - before;
  trace.push_back(c.Trace());
  for (int frame = 0; frame < 4; ++frame) {
    if (frame == 1) Circuit::Press(c.Part(0));  // the switches: an undo may have made the parts anew
    if (frame == 2) Circuit::Press(c.Part(1));
    c.ws.Frames(1);
    trace.push_back(c.Trace());
  }
  // A second edit on records that were themselves followed.
  auto* wires = c.Hole(c.Part(0), "Out")->Get<LineGeneratorV2>();
  if (!wires->Targets.empty()) wires->DeleteLine();
  c.ws.Frames(2);
  trace.push_back(c.Trace());
  FollowEdits(true);
  return trace;
}

TEST(FollowedRecords, EveryEditLeavesWhatAFullRemakeLeaves) {
  for (const EditCase& k : kCases) {
    SCOPED_TRACE(k.name);
    uint64_t followed = 0, remadeFollowed = 0;
    const std::vector<std::string> kept = RunCase(k, true, followed);
    const std::vector<std::string> remade = RunCase(k, false, remadeFollowed);
    EXPECT_EQ(remadeFollowed, 0u);
    ASSERT_EQ(kept.size(), remade.size());
    for (size_t f = 0; f < kept.size(); ++f) EXPECT_EQ(kept[f], remade[f]) << "frame " << f << " after the edit";
    if (k.transport == Expect::kFollows) {
      EXPECT_GT(followed, 0u) << "the edit was not followed";
    } else if (k.transport == Expect::kRemakes) {
      EXPECT_EQ(followed, 0u) << "an edit that said \"everything\" was followed";
    }
  }
}

}  // namespace
}  // namespace tvx
