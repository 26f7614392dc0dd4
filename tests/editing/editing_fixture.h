#pragma once
// A project workspace with the editing layer (history, selection, commands), and
// edits made as a user makes them: taps in the modes, pointer drags, keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "editing/circuit_snapshot.h"
#include "editing/clipboard_fragment.h"
#include "editing/edit_commands.h"
#include "editing/edit_history.h"
#include "platform/clipboard.h"
#include "names/app_names.h"
#include "platform/drawing.h"
#include "simulation/component_label.h"
#include "simulation/pin_records.h"
#include "storage/workspace_fixture.h"
#include "wiring/destroy_component.h"
#include "wiring/line.h"
#include "wiring/line_generator_v2.h"
#include "workspace/selection.h"

namespace tvx::testing {

// "3/A/PinHole": an object's path below the project.
inline std::string PathOf(const Object* o) {
  std::string path;
  for (; o != nullptr && o->tag() != kProjectTag; o = o->parent())
    path = path.empty() ? o->name() : o->name() + "/" + path;
  return path;
}

class EditingTest : public ::testing::Test {
 public:
  static constexpr const char* kName = "Edits";

  void SetUp() override {
    ws.alsoBuild = [this](Scene& s) { AddEditing(s, ws.templates()); };
    ws.OpenNew(kName);
    ws.Frames(2);
  }

  EditHistory& history() { return *EditHistoryOf(ws.scene()); }
  EditCommands& commands() { return *ws.scene().Find(kEditCommandsObjectName)->Get<EditCommands>(); }
  Selection& selection() { return *SelectionOf(ws.scene()); }
  Clipboard& clipboard() { return ClipboardOf(ws.runtime().platform()); }

  // The project file as a save writes it now.
  std::string Saved() {
    EXPECT_TRUE(ws.saver().Save()) << ws.saver().saveFailure;
    return ws.ReadProject(kName).value_or("");
  }
  // The circuit as the file would hold it (no save, nothing renamed).
  std::string Circuit() {
    CircuitSnapshot snapshot;
    EXPECT_TRUE(CaptureCircuit(ws.scene(), snapshot));
    return ProjectText(snapshot.document);
  }

  // Whether the history's last step, captured from what each edit touched, is
  // the circuit a capture of everything reads now.
  ::testing::AssertionResult HistoryHoldsTheCircuit() {
    CompactCircuit whole;
    if (!CaptureCompact(ws.scene(), whole)) return ::testing::AssertionFailure() << "no circuit to capture";
    const CompactCircuit& kept = history().current();
    if (kept == whole) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the history holds " << kept.parts.size() << " parts and "
                                         << kept.wires.size() << " wires, the workspace " << whole.parts.size()
                                         << " and " << whole.wires.size();
  }

  // Whether a copy of every other part (and the last), cut from the history's
  // capture, is the text cut from a capture of everything.
  ::testing::AssertionResult CopyCutFromTheHistoryIsTheWholeCapturesCut() {
    std::vector<Object*> parts;
    for (size_t i = 0; i < ws.project()->childCount(); i += 2) parts.push_back(Part(i));
    if (ws.project()->childCount() > 0) parts.push_back(Part(ws.project()->childCount() - 1));
    CircuitSnapshot snapshot;
    if (!CaptureCircuit(ws.scene(), snapshot)) return ::testing::AssertionFailure() << "no circuit to capture";
    const auto now = history().CaptureNow();
    if (!now) return ::testing::AssertionFailure() << "the history cannot capture";
    const std::string whole = ProjectText(FragmentOf(snapshot, parts));
    const std::string cut = ProjectText(FragmentOf(*now->circuit, *now->memo, parts, CaptureHeader(ws.scene())));
    if (cut == whole) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cut from the history:\n" << cut << "\nfrom everything:\n" << whole;
  }

  // What a load decides beyond the file's bytes, as text.
  std::string Structure() const {
    std::ostringstream s;
    for (Object* c : ws.project()->children()) {
      if (c->destroyPending()) continue;
      const ComponentName* type = c->Get<ComponentName>();
      s << c->name() << ' ' << (type != nullptr ? type->CompoName.str() : "?") << " '" << LabelOf(*c) << "'\n";
      for (Object* pin : c->children()) {
        Object* hole = pin->FindChild("PinHole");
        if (hole == nullptr) continue;
        s << "  " << pin->name();
        if (const PinState* level = hole->Get<PinState>()) s << " =" << static_cast<bool>(level->pinState);
        if (const LineGeneratorV2* out = hole->Get<LineGeneratorV2>())
          for (const ObjRef& w : out->Targets.value())
            s << ' ' << w->name() << "->" << PathOf(w->Get<Line>()->TargetPos.get());
        if (const Connectedto* in = hole->Get<Connectedto>())
          s << " from " << PathOf(in->Soucepin.get()) << '#' << in->position;
        s << '\n';
      }
      if (const ConnectorObject* arriving = c->Get<ConnectorObject>()) {
        s << "  arriving";
        for (size_t k = 0; k < arriving->ConnectorChild.size(); ++k)
          s << ' ' << PathOf(arriving->ConnectorChild[k].get()) << '#' << arriving->ConnectorPos[k];
        s << '\n';
      }
    }
    for (Object* line : ws.scene().FindAllWithTag(kLineTag))
      if (!line->destroyPending())
        s << "wire " << line->name() << ' ' << PathOf(line->parent()) << "->"
          << PathOf(line->Get<Line>()->TargetPos.get()) << '\n';
    return s.str();
  }

  // What every edit and a load keep, and an undo must too: each output's wires
  // are in the order of the file's wire list, named "Line" + their index, and
  // each input they reach knows that index.
  ::testing::AssertionResult WiresInFileOrder() const {
    std::vector<Object*> lines;
    for (Object* line : ws.scene().FindAllWithTag(kLineTag))
      if (!line->destroyPending()) lines.push_back(line);
    for (size_t i = 0; i < lines.size(); ++i) {
      Object* line = lines[i];
      const LineGeneratorV2* out = line->parent()->Get<LineGeneratorV2>();
      const std::vector<ObjRef>& targets = out->Targets.value();
      size_t k = 0;
      while (k < targets.size() && targets[k].get() != line) ++k;
      if (k == targets.size()) return ::testing::AssertionFailure() << PathOf(line) << " is not in its output's list";
      if (line->name() != "Line" + std::to_string(k))
        return ::testing::AssertionFailure() << PathOf(line) << " is wire " << k << " of its output";
      for (size_t e = 0; e < k; ++e)
        if (std::find(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(i), targets[e].get()) ==
            lines.begin() + static_cast<std::ptrdiff_t>(i))
          return ::testing::AssertionFailure() << PathOf(line) << " comes before an earlier wire of its output";
      const Connectedto* in = line->Get<Line>()->TargetPos.get()->Get<Connectedto>();
      if (in == nullptr || in->position != static_cast<int>(k))
        return ::testing::AssertionFailure() << PathOf(line) << "'s input has another index";
    }
    return ::testing::AssertionSuccess();
  }

  Object* Part(size_t i) { return ws.project()->child(i); }
  Object* Place(const std::string& type, float x, float y) {
    Object* c = ws.Place(type, x, y);
    ws.Frames(1);
    return c;
  }
  void Wire(Object* from, const std::string& out, Object* to, const std::string& in) {
    ws.Connect(from, out, to, in);
    ws.SetMode("null");
    ws.Frames(1);
  }
  // Parts 0..5: two switches, an AND and a NOT fed by the first switch, and two
  // lamps, one lit by the AND, one left free; the NOT's output is free too.
  void PlaceGateAndLamps() {
    Object* a = Place("ToggleButton", -8, 2);
    Object* b = Place("ToggleButton", -8, -2);
    Object* gate = Place("AND", 0, 0);
    Object* lamp = Place("OneBitMonitor", 6, 0);
    Object* inverter = Place("NOT", 0, -5);
    Place("OneBitMonitor", 6, -5);
    Wire(a, "Out", gate, "A");
    Wire(a, "Out", inverter, "A");
    Wire(b, "Out", gate, "B");
    Wire(gate, "Y", lamp, "In");
  }
  // A tap in Delete mode on an input pin (removes its wire) or on a part.
  void TapInDeleteMode(Object* part, const std::string& inputPin = "") {
    ws.SetMode("Delete");
    if (inputPin.empty())
      part->Get<DestroyComponent>()->Press();
    else
      ws.PinHole(part, inputPin)->Get<PinClick>()->Press();
    ws.SetMode("null");
    ws.Frames(1);
  }

  // Screen pixels of a world point (1920x1080, the camera of a new project).
  Vec2 Screen(float x, float y) {
    const Camera* cam = MainCamera(ws.scene());
    const Vec2 s = cam->WorldToScreen({x, y, 0});
    return s;
  }
  Vec2 ScreenOf(Object* part) {
    const Vec3 p = part->WorldPosition();
    return Screen(p.x, p.y);
  }
  // A press, a few moves and a release, a frame each.
  void Gesture(Vec2 from, Vec2 to, uint8_t modifiers = 0, int steps = 3) {
    ws.runtime().PushTouchDown(0, from, modifiers);
    ws.Frames(1);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      ws.runtime().PushTouchMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      ws.Frames(1);
    }
    ws.runtime().PushTouchUp(0, to);
    ws.Frames(2);
  }
  void Tap(Vec2 at, uint8_t modifiers = 0) { Gesture(at, at, modifiers, 0); }
  void Key(tvx::Key key) {
    ws.runtime().PushKeyDown(key);
    ws.Frames(1);
  }

  StorageWorkspace ws;
};

}  // namespace tvx::testing
