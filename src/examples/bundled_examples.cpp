#include "examples/bundled_examples.h"

#include <initializer_list>
#include <utility>

#include "names/app_names.h"
#include "workspace/workspace_scene.h"
#include "platform/debug_log.h"
#include "platform/filesystem.h"
#include "platform/object.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "components/component_templates.h"
#include "simulation/catalogue.h"
#include "simulation/component_factory.h"
#include "simulation/component_label.h"
#include "storage/project_component_list.h"
#include "storage/project_format.h"
#include "storage/project_paths.h"
#include "storage/save_project.h"
#include "wiring/connect.h"
#include "wiring/line_maker_v2.h"
#include "wiring/editor_mode.h"

namespace tvx {

namespace {

// ---- describing circuits ----

struct PinRef {
  std::string part, pin;
};

// One output feeding any number of inputs.
void Fan(std::vector<ExampleWire>& wires, const PinRef& from, std::initializer_list<PinRef> to) {
  for (const PinRef& t : to) wires.push_back({from.part, from.pin, t.part, t.pin});
}

// The layouts read at orthographic size 15 around the origin (the camera of a new
// workspace), signals flowing left to right, inside the part of the screen the
// editor's dock and buttons leave free (about x -21 .. 21, y -12 .. 12).

// Two toggles into XOR (sum) and AND (carry). The AND gate stands one unit
// further right, so the two crossing wires take separate columns.
BundledExample HalfAdder() {
  BundledExample e{"half-adder.tronivexprj", "Half adder", {}, {}};
  e.parts = {
      {"A", "ToggleButton", -10, 3.5f, "A"},         {"B", "ToggleButton", -10, -3.5f, "B"},
      {"SumGate", "XOR", 0, 3, "A xor B"},           {"CarryGate", "AND", 2, -3, "A and B"},
      {"Sum", "OneBitMonitor", 10, 3, "Sum"},        {"Carry", "OneBitMonitor", 10, -3, "Carry"},
  };
  Fan(e.wires, {"A", "Out"}, {{"SumGate", "A"}, {"CarryGate", "A"}});
  Fan(e.wires, {"B", "Out"}, {{"SumGate", "B"}, {"CarryGate", "B"}});
  Fan(e.wires, {"SumGate", "Y"}, {{"Sum", "In"}});
  Fan(e.wires, {"CarryGate", "Y"}, {{"Carry", "In"}});
  return e;
}

// A1 A0 + B1 B0 through two full adders; the low bit's adder stands below and
// left of the high bit's, so its carry rises straight into the carry input. The
// lamps read the sum in bit order from the top: carry out, S1, S0.
BundledExample TwoBitAdder() {
  BundledExample e{"two-bit-adder.tronivexprj", "2-bit ripple-carry adder", {}, {}};
  e.parts = {
      {"A1", "ToggleButton", -13, 7.5f, "A1"},
      {"B1", "ToggleButton", -13, 4, "B1"},
      {"A0", "ToggleButton", -13, -0.5f, "A0"},
      {"B0", "ToggleButton", -13, -4, "B0"},
      {"CarryIn", "LowConstant", -13, -7.5f, "Carry in"},
      {"Adder1", "OneBitFullAdder", 7, 4, "Bit 1"},
      {"Adder0", "OneBitFullAdder", -3, -4, "Bit 0"},
      {"S1", "OneBitMonitor", 15, 3, "S1"},
      {"CarryOut", "OneBitMonitor", 15, 7.5f, "Carry out"},
      {"S0", "OneBitMonitor", 15, -3.5f, "S0"},
  };
  Fan(e.wires, {"A0", "Out"}, {{"Adder0", "A"}});
  Fan(e.wires, {"B0", "Out"}, {{"Adder0", "B"}});
  Fan(e.wires, {"CarryIn", "Out"}, {{"Adder0", "CarryIn"}});
  Fan(e.wires, {"A1", "Out"}, {{"Adder1", "A"}});
  Fan(e.wires, {"B1", "Out"}, {{"Adder1", "B"}});
  Fan(e.wires, {"Adder0", "CarryOut"}, {{"Adder1", "CarryIn"}});
  Fan(e.wires, {"Adder0", "Sum"}, {{"S0", "In"}});
  Fan(e.wires, {"Adder1", "Sum"}, {{"S1", "In"}});
  Fan(e.wires, {"Adder1", "CarryOut"}, {{"CarryOut", "In"}});
  return e;
}

// Two cross-coupled NOR gates: Q = NOR(R, not-Q), not-Q = NOR(S, Q). The not-Q
// gate stands right of the Q gate, so only one wire has to run back. Both gates
// would start from the same levels and flip together for ever; a power-on pulse
// (NOT of a constant 1, high for the first frames only) resets the latch through
// an OR with R, so it opens with Q = 0 and not-Q = 1.
BundledExample SrLatch() {
  BundledExample e{"sr-latch.tronivexprj", "SR latch (two NOR gates)", {}, {}};
  e.parts = {
      {"R", "ToggleButton", -16, 4, "R (reset)"},
      {"S", "ToggleButton", -16, -4.5f, "S (set)"},
      {"QGate", "NOR", -3, 4},
      {"NotQGate", "NOR", 5, -4},
      {"Q", "OneBitMonitor", 13, 4, "Q"},
      {"NotQ", "OneBitMonitor", 13, -4, "not Q"},
      {"Power", "HighConstant", -19, 8.5f, "Power"},
      {"PowerOn", "NOT", -13, 8.5f, "Power-on pulse"},
      {"ResetOr", "OR", -9, 4.5f, "R or power-on"},
  };
  Fan(e.wires, {"Power", "Out"}, {{"PowerOn", "A"}});
  Fan(e.wires, {"PowerOn", "Y"}, {{"ResetOr", "A"}});
  Fan(e.wires, {"R", "Out"}, {{"ResetOr", "B"}});
  Fan(e.wires, {"ResetOr", "Y"}, {{"QGate", "A"}});
  Fan(e.wires, {"S", "Out"}, {{"NotQGate", "B"}});
  Fan(e.wires, {"QGate", "Y"}, {{"NotQGate", "A"}, {"Q", "In"}});
  Fan(e.wires, {"NotQGate", "Y"}, {{"QGate", "B"}, {"NotQ", "In"}});
  return e;
}

// A 4-bit ripple counter: every JK flip-flop toggles (J = K = high, from a
// constant of its own) on a rising clock edge; the first is clocked by a 1 Hz
// generator, each next one by the previous one's not-Q, which rises exactly when
// the previous bit falls back to 0.
BundledExample JkCounter() {
  BundledExample e{"jk-counter.tronivexprj", "JK binary counter", {}, {}};
  const float x[4] = {-12, -4, 4, 12};
  e.parts = {{"Clock", "PulseGen1Hz", -18, -2, "Clock"}};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    e.parts.push_back({"High" + n, "HighConstant", x[i] - 4, -7.5f});
    e.parts.push_back({"FF" + n, "JKff", x[i], -2, "Bit " + n});
    e.parts.push_back({"Q" + n, "OneBitMonitor", x[i] + 5, 4, "Q" + n + " (" + std::to_string(1 << i) + ")"});
  }
  Fan(e.wires, {"Clock", "Out"}, {{"FF0", "Clock"}});
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i), ff = "FF" + n;
    Fan(e.wires, {"High" + n, "Out"}, {{ff, "J"}, {ff, "K"}});
    Fan(e.wires, {ff, "Q"}, {{"Q" + n, "In"}});
    if (i < 3) Fan(e.wires, {ff, "NotQ"}, {{"FF" + std::to_string(i + 1), "Clock"}});
  }
  return e;
}

// A synchronous counter on a seven-segment display: every JK flip-flop takes the
// same 1 Hz clock (generators of one frequency run in phase), bit i toggles when
// the bits below it are all 1 (J = K = their AND), and the count 10 (Q3 and Q1)
// resets bits 1 and 3 at once, long before the next edge: 0, 1, ..., 9, 0, ...
// The flip-flops step down to the right in bit order, each AND above the gap
// before the flip-flop it drives, each clock generator below and left of its
// flip-flop; the Q wires run above the flip-flops after them to the decoder at
// the top right, and the reset from "Ten" (bottom right) runs back under them.
BundledExample BcdCounter() {
  BundledExample e{"bcd-counter.tronivexprj", "BCD counter on a seven-segment display", {}, {}};
  e.parts = {
      {"Clock0", "PulseGen1Hz", -20, 7.5f, "Clock"},     {"High", "HighConstant", -20.5f, -6},
      {"FF0", "JKff", -16, 7.5f, "Bit 0 (1)"},           {"Clock1", "PulseGen1Hz", -16.5f, -6},
      {"FF1", "JKff", -10, 1.5f, "Bit 1 (2)"},           {"Clock2", "PulseGen1Hz", -6.5f, -4},
      {"FF2", "JKff", 0.5f, -1.5f, "Bit 2 (4)"},         {"Clock3", "PulseGen1Hz", -3.5f, -7.5f},
      {"FF3", "JKff", 9, -4, "Bit 3 (8)"},               {"Q0Q1", "AND", -4.5f, 4.5f, "Bits 0, 1"},
      {"Q0Q1Q2", "AND", 4.5f, 3.5f, "Bits 0, 1, 2"},     {"Ten", "AND", 20, -8.5f, "Ten: reset"},
      {"Decoder", "BCDto7segmentDecoder", 14.5f, 6.5f}, {"Display", "RedSevenSegmentDisplay", 20, 6.5f, "Digit"},
  };
  Fan(e.wires, {"High", "Out"}, {{"FF0", "J"}, {"FF0", "K"}});
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    Fan(e.wires, {"Clock" + n, "Out"}, {{"FF" + n, "Clock"}});
  }
  Fan(e.wires, {"FF0", "Q"}, {{"FF1", "J"}, {"FF1", "K"}, {"Q0Q1", "A"}, {"Decoder", "B1"}});
  Fan(e.wires, {"FF1", "Q"}, {{"Q0Q1", "B"}, {"Ten", "A"}, {"Decoder", "B2"}});
  Fan(e.wires, {"Q0Q1", "Y"}, {{"FF2", "J"}, {"FF2", "K"}, {"Q0Q1Q2", "A"}});
  Fan(e.wires, {"FF2", "Q"}, {{"Q0Q1Q2", "B"}, {"Decoder", "B4"}});
  Fan(e.wires, {"Q0Q1Q2", "Y"}, {{"FF3", "J"}, {"FF3", "K"}});
  Fan(e.wires, {"FF3", "Q"}, {{"Ten", "B"}, {"Decoder", "B8"}});
  Fan(e.wires, {"Ten", "Y"}, {{"FF1", "Reset"}, {"FF3", "Reset"}});
  for (const char* segment : {"a", "b", "c", "d", "e", "f", "g"}) Fan(e.wires, {"Decoder", segment}, {{"Display", segment}});
  return e;
}

// Four data toggles and two select toggles into a 4-to-1 multiplexer; the monitor
// shows the selected data input (S1 S0 = its number). The toggles step back from
// the multiplexer so that no two of their wires share a column.
BundledExample MuxDemo() {
  BundledExample e{"mux-demo.tronivexprj", "4-to-1 multiplexer", {}, {}};
  e.parts = {
      {"D0", "ToggleButton", -9, 8, "D0"},   {"D1", "ToggleButton", -11, 5, "D1"},
      {"D2", "ToggleButton", -13, 2, "D2"},  {"D3", "ToggleButton", -13, -1, "D3"},
      {"S0", "ToggleButton", -13, -5, "S0"}, {"S1", "ToggleButton", -11, -8, "S1"},
      {"Mux", "4X1MUX", 0, 0},               {"Y", "OneBitMonitor", 9, 0, "Y = D(S1 S0)"},
  };
  for (const char* pin : {"D0", "D1", "D2", "D3", "S0", "S1"}) Fan(e.wires, {pin, "Out"}, {{"Mux", pin}});
  Fan(e.wires, {"Mux", "Y"}, {{"Y", "In"}});
  return e;
}

// An LED lights where a high row meets a high column. The middle columns (2..5)
// are always on; toggles switch the top rows (0..3), the bottom rows (4..7), and
// the outer columns on the left (0, 1) and on the right (6, 7). Each source feeds
// a run of neighbouring inputs, so no two wires cross.
BundledExample LedMatrix() {
  BundledExample e{"led-matrix.tronivexprj", "8x8 LED matrix", {}, {}};
  e.parts = {
      {"TopRows", "ToggleButton", -8, 6, "Rows 0-3"},
      {"BottomRows", "ToggleButton", -8, 2, "Rows 4-7"},
      {"LeftColumns", "ToggleButton", -8, -1, "Columns 0-1"},
      {"MiddleColumns", "HighConstant", -8, -4, "Columns 2-5"},
      {"RightColumns", "ToggleButton", -8, -7, "Columns 6-7"},
      {"Matrix", "Red8x8LedMatrixDisplay", 6, 0, "LED matrix"},
  };
  Fan(e.wires, {"TopRows", "Out"}, {{"Matrix", "R0"}, {"Matrix", "R1"}, {"Matrix", "R2"}, {"Matrix", "R3"}});
  Fan(e.wires, {"BottomRows", "Out"}, {{"Matrix", "R4"}, {"Matrix", "R5"}, {"Matrix", "R6"}, {"Matrix", "R7"}});
  Fan(e.wires, {"LeftColumns", "Out"}, {{"Matrix", "C0"}, {"Matrix", "C1"}});
  Fan(e.wires, {"MiddleColumns", "Out"}, {{"Matrix", "C2"}, {"Matrix", "C3"}, {"Matrix", "C4"}, {"Matrix", "C5"}});
  Fan(e.wires, {"RightColumns", "Out"}, {{"Matrix", "C6"}, {"Matrix", "C7"}});
  return e;
}

// A 4-bit ripple counter of T flip-flops (T = 1 from a constant of its own) on
// a seven-segment display: bit 0 toggles on each rising clock edge, each next bit
// on the previous one's not-Q. The flip-flops stand in a staircase down to the
// right, so every Q wire runs above the flip-flops after it to the decoder; the
// decoder shows 0 to 9 and keeps its digit through 10 to 15.
BundledExample BinaryCounter() {
  BundledExample e{"binary-counter.tronivexprj", "4-bit binary counter", {}, {}};
  e.parts = {{"Clock", "PulseGen1Hz", -19, 4.5f, "Clock"}};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    const float x = -14.0f + 6.0f * static_cast<float>(i), y = 5.0f - 3.0f * static_cast<float>(i);
    e.parts.push_back({"FF" + n, "Tff", x, y, "Bit " + n + " (" + std::to_string(1 << i) + ")"});
    e.parts.push_back({"High" + n, "HighConstant", x - 4, y - 3});
  }
  e.parts.push_back({"Decoder", "BCDto7segmentDecoder", 12.5f, 6.5f});
  e.parts.push_back({"Display", "RedSevenSegmentDisplay", 18, 6.5f, "Count"});
  Fan(e.wires, {"Clock", "Out"}, {{"FF0", "Clock"}});
  const char* const weights[4] = {"B1", "B2", "B4", "B8"};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i), ff = "FF" + n;
    Fan(e.wires, {"High" + n, "Out"}, {{ff, "T"}});
    Fan(e.wires, {ff, "Q"}, {{"Decoder", weights[i]}});
    if (i < 3) Fan(e.wires, {ff, "NotQ"}, {{"FF" + std::to_string(i + 1), "Clock"}});
  }
  for (const char* segment : {"a", "b", "c", "d", "e", "f", "g"}) Fan(e.wires, {"Decoder", segment}, {{"Display", segment}});
  return e;
}

// A traffic light from a 2-bit counter of JK flip-flops and two gates: the count
// 0, 1, 2, 3 shows red, red and amber, green, amber, one second each. Red is not
// bit 1, amber is bit 0, green is bit 1 and not bit 0. (Red comes from a NOT of
// Q rather than from not-Q: a flip-flop drives not-Q only from its first toggle
// on, and the light should show red from the start.)
BundledExample TrafficLight() {
  BundledExample e{"traffic-light.tronivexprj", "Traffic-light sequencer", {}, {}};
  e.parts = {
      {"Clock", "PulseGen1Hz", -18, -3, "Clock"},
      {"FF0", "JKff", -12, -3, "Bit 0"},
      {"High0", "HighConstant", -16, -8.5f},
      {"FF1", "JKff", -3, 3, "Bit 1"},
      {"High1", "HighConstant", -7, 6.5f},
      {"RedGate", "NOT", 4, 2.5f, "Not bit 1"},
      {"GreenGate", "AND", 4, -8, "Bit 1 and not bit 0"},
      {"Red", "OneBitMonitor", 12, 2.5f, "Red"},
      {"Amber", "OneBitMonitor", 12, -2.5f, "Amber"},
      {"Green", "OneBitMonitor", 12, -8, "Green"},
  };
  Fan(e.wires, {"Clock", "Out"}, {{"FF0", "Clock"}});
  Fan(e.wires, {"High0", "Out"}, {{"FF0", "J"}, {"FF0", "K"}});
  Fan(e.wires, {"High1", "Out"}, {{"FF1", "J"}, {"FF1", "K"}});
  Fan(e.wires, {"FF0", "NotQ"}, {{"FF1", "Clock"}, {"GreenGate", "B"}});
  Fan(e.wires, {"FF0", "Q"}, {{"Amber", "In"}});
  Fan(e.wires, {"FF1", "Q"}, {{"RedGate", "A"}, {"GreenGate", "A"}});
  Fan(e.wires, {"RedGate", "Y"}, {{"Red", "In"}});
  Fan(e.wires, {"GreenGate", "Y"}, {{"Green", "In"}});
  return e;
}

Object* PinHoleOf(Object* component, const std::string& pin) {
  Object* p = component != nullptr ? component->FindChild(pin) : nullptr;
  return p != nullptr ? p->FindChild(kPinHoleName) : nullptr;
}

}  // namespace

const std::vector<BundledExample>& BundledExamples() {
  static const std::vector<BundledExample> examples = {HalfAdder(), TwoBitAdder(), SrLatch(),      JkCounter(),
                                                       BcdCounter(), MuxDemo(),   LedMatrix(),     BinaryCounter(),
                                                       TrafficLight()};
  return examples;
}

const BundledExample* FindBundledExample(const std::string& fileName) {
  for (const BundledExample& e : BundledExamples())
    if (e.fileName == fileName) return &e;
  return nullptr;
}

std::optional<int> PartIndex(const BundledExample& example, const std::string& role) {
  for (size_t i = 0; i < example.parts.size(); ++i)
    if (example.parts[i].role == role) return static_cast<int>(i);
  return std::nullopt;
}

std::string BuildExampleCircuit(Scene& scene, const ComponentTemplates& templates, const BundledExample& example) {
  Object* project = scene.FindWithTag(kProjectTag);
  Object* controller = scene.Find(kControllerName);
  ModeV2* mode = controller != nullptr ? controller->Get<ModeV2>() : nullptr;
  LineMakerV2* maker = controller != nullptr ? controller->Get<LineMakerV2>() : nullptr;
  if (project == nullptr || mode == nullptr || maker == nullptr) return "the scene is not a workspace";
  project->SetName(example.projectName);

  std::vector<ObjRef> made;
  for (const ExamplePart& part : example.parts) {
    Object* c = GenerateCompo(scene, templates, made, part.type, part.x, part.y, 0);
    if (c == nullptr) return "part " + part.role + ": there is no component type " + part.type;
    if (const auto why = LabelRefusal(part.label)) return "part " + part.role + ": " + *why;
    SetLabel(*c, part.label);
  }
  const auto component = [&](const std::string& role) -> Object* {
    const std::optional<int> i = PartIndex(example, role);
    return i ? made[static_cast<size_t>(*i)].get() : nullptr;
  };

  mode->SelectedMode = "GenerateLine";
  for (const ExampleWire& w : example.wires) {
    const std::string what = w.from + "/" + w.fromPin + " -> " + w.to + "/" + w.toPin;
    Object* from = PinHoleOf(component(w.from), w.fromPin);
    Object* to = PinHoleOf(component(w.to), w.toPin);
    if (from == nullptr || to == nullptr) return "wire " + what + ": no such pin";
    // The connection a user's two taps make.
    if (!Connect(scene, from, to).connected()) return "wire " + what + ": the connection was refused";
  }
  mode->SelectedMode = "null";
  return {};
}

std::string BundledExamplesIndexText() {
  std::string text;
  const auto line = [&text](std::string_view s) {
    text += s;
    text += '\n';
  };
  const std::vector<BundledExample>& examples = BundledExamples();
  line("<EXAMPLECOUNT>");
  line(FormatInt(static_cast<int64_t>(examples.size())));
  line("</EXAMPLECOUNT>");
  for (size_t i = 0; i < examples.size(); ++i) {
    const auto n = static_cast<int64_t>(i);
    line(NumberedTag("<EXAMPLE", n));
    line(examples[i].fileName);
    line(NumberedTag("</EXAMPLE", n));
    line(NumberedTag("<EXAMPLENAME", n));
    line(examples[i].projectName);
    line(NumberedTag("</EXAMPLENAME", n));
  }
  return text;
}

std::vector<GeneratedExampleFile> GenerateBundledExampleFiles(const std::string& scratchDir, std::string& failure) {
  failure.clear();
  DebugLog log;
  std::unique_ptr<FileSystem> files = MakeDiskFileSystem(scratchDir);
  std::unique_ptr<PreferenceStore> prefs = MakeMemoryPreferenceStore();
  Platform platform;
  platform.log = &log;
  platform.prefs = prefs.get();
  platform.files = files.get();
  const ComponentTemplates templates = MakeComponentTemplates();

  Runtime runtime(platform);
  // The workspace of the app, with its numbering and its project writer.
  runtime.RegisterScene("ExampleBuilder", [&templates](Scene& scene) {
    BuildWorkspaceBase(scene, templates);
    scene.Find(kControllerName)->Add<ProjectComponentList>();
    scene.CreateObject(std::string(kSaveProjectObjectName))->Add<SaveProject>();
  });

  std::vector<GeneratedExampleFile> out;
  for (const BundledExample& example : BundledExamples()) {
    runtime.LoadSceneNow(0);
    Scene& scene = runtime.scene();
    if (std::string why = BuildExampleCircuit(scene, templates, example); !why.empty()) {
      failure = example.fileName + ": " + why;
      return out;
    }
    SaveProject* saver = scene.Find(kSaveProjectObjectName)->Get<SaveProject>();
    const std::optional<std::string> path = ProjectFilePath(files->DataDir(), example.projectName);
    std::optional<std::string> text;
    if (path && saver->Save()) text = files->ReadText(*path);
    if (!text) {
      failure = example.fileName + ": the project writer did not save it";
      return out;
    }
    out.push_back({example.fileName, std::move(*text)});
  }
  out.push_back({kExamplesIndexFileName, BundledExamplesIndexText()});
  return out;
}

}  // namespace tvx
