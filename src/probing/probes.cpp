/*
 * Records the levels of chosen pins as lists of changes and turns those lists into a VCD file.
 * AddProbes puts the recorder and its panel in a scene and hooks TogglePart to the part menu,
 * which probes or releases pins through Add and Remove. LateUpdate then samples the probed pins,
 * appending to a list only when a level differs from its last entry. The lists, the frame marks
 * and the origin share the runtime's clock, and WriteVcd merges the lists into one sequence
 * ordered by frame.
 */
#include "probing/probes.h"

#include <algorithm>
#include <cmath>

#include "editing/edit_commands.h"
#include "names/app_names.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "probing/timing_panel.h"
#include "probing/vcd_writer.h"
#include "simulation/component_label.h"
#include "simulation/pin_records.h"

namespace tvx {

std::string SignalName(const Object& component, const Object& pin) {
  // One place for the name, so a part's label can stand in for its number. The
  // number is the part's place in the project, as its file and tronivex-sim
  // count it (a part placed since the load is still named by its kind).
  std::string number = component.name();
  if (const Object* project = component.parent(); project != nullptr && project->tag() == kProjectTag) {
    size_t i = 0;
    for (const Object* c : project->children()) {
      if (c == &component) {
        number = std::to_string(i);
        break;
      }
      // Parts awaiting destruction don't count: with children A, B (pending) and C, C is named
      // "1".
      if (!c->destroyPending()) ++i;
    }
  }
  return number + "/" + pin.name();
}

std::string ShownSignalName(const Object& component, const Object& pin) {
  const std::string& label = LabelOf(component);
  if (label.empty()) return SignalName(component, pin);
  // The pin is named only when the part has others like it.
  const auto status = [](const Object& p) -> std::string {
    const Object* hole = p.FindChild(kPinHoleName);
    const PinSpecification* spec = hole != nullptr ? hole->Get<PinSpecification>() : nullptr;
    return spec != nullptr ? std::string(spec->Status) : std::string();
  };
  const std::string mine = status(pin);
  size_t alike = 0;
  for (const Object* p : component.children())
    if (!mine.empty() && status(*p) == mine) ++alike;
  // The count includes the pin itself, so 1 means it is the only one of its kind and the label
  // alone is enough. A pin without a status counts 0 and also gets the bare label.
  return alike > 1 ? label + " \xC2\xB7 " + pin.name() : label;
}

char ProbedSignal::Level() const {
  const Object* h = hole.get();
  const PinState* s = h != nullptr && !h->destroyPending() ? h->Get<PinState>() : nullptr;
  if (s == nullptr) return 'x';
  return s->pinState ? '1' : '0';
}

char ProbedSignal::LevelAt(double time) const {
  // Finds the first change later than `time`; the one before it is in force. With '0' at 1.0 and
  // '1' at 2.0, time 1.5 gives '0', 2.0 gives '1' and 0.5 gives 'x'. Of several changes at one
  // time, the last wins.
  auto after = std::upper_bound(changes.begin(), changes.end(), time,
                                [](double t, const LevelChange& c) { return t < c.time; });
  if (after == changes.begin()) return 'x';
  return std::prev(after)->level;
}

bool Probes::Has(const Object* hole) const {
  for (const ProbedSignal& s : signals_)
    if (s.hole.get() == hole) return true;
  return false;
}

bool Probes::Add(Object& component, Object& pin) {
  Object* hole = pin.FindChild(kPinHoleName);
  if (hole == nullptr || hole->Get<PinState>() == nullptr || Has(hole)) return false;
  const double now = runtime().time();
  // The first probe starts a new recording; later ones join it and keep its origin.
  if (signals_.empty()) {
    origin_ = now;
    frames_.clear();
  }
  ProbedSignal s{SignalName(component, pin), ShownSignalName(component, pin), hole, {}};
  // This entry keeps `changes` from ever being empty, which Sample's back() and WriteVcd's front()
  // depend on.
  s.changes.push_back({now, runtime().frameCount(), s.Level()});
  signals_.push_back(std::move(s));
  if (onChanged) onChanged();
  return true;
}

void Probes::Remove(const Object* hole) {
  const size_t before = signals_.size();
  signals_.erase(std::remove_if(signals_.begin(), signals_.end(),
                                [hole](const ProbedSignal& s) { return s.hole.get() == hole; }),
                 signals_.end());
  if (signals_.size() != before && onChanged) onChanged();
}

void Probes::Clear() {
  signals_.clear();
  frames_.clear();
  if (onChanged) onChanged();
}

void Probes::TogglePart(Object& component) {
  const ComponentOutputs* outputs = component.Get<ComponentOutputs>();
  if (outputs == nullptr) return;  // not a part
  std::vector<Object*> holes;
  for (const ObjRef& ref : outputs->Outputs)
    if (Object* hole = ref.get()) holes.push_back(hole);
  // A part without outputs (a lamp, a display) is probed at its inputs.
  if (holes.empty())
    for (Object* pin : component.children())
      if (Object* hole = pin->FindChild(kPinHoleName); hole != nullptr && hole->Get<PinState>() != nullptr)
        holes.push_back(hole);
  // Decided before the loop, since Add and Remove change what Has answers. With one of two outputs
  // probed, this is false: Add refuses the first and takes the second, so both end up probed.
  const bool allProbed =
      !holes.empty() && std::all_of(holes.begin(), holes.end(), [this](Object* h) { return Has(h); });
  for (Object* hole : holes) {
    if (allProbed)
      Remove(hole);
    else if (hole->parent() != nullptr)
      Add(component, *hole->parent());
  }
}

void Probes::Sample(double time, uint64_t frame) {
  if (signals_.empty()) return;
  // Trimming waits for 72000 marks and then drops the oldest 36000, so the costly shift of the
  // vector is rare.
  if (frames_.size() >= 2 * kMaxFrames) frames_.erase(frames_.begin(), frames_.begin() + kMaxFrames);
  frames_.push_back({time, frame});
  for (ProbedSignal& s : signals_) {
    const char now = s.Level();
    if (now == s.changes.back().level) continue;
    // Dropping the oldest half moves the first entry past the origin, so WriteVcd then starts this
    // signal as 'x'.
    if (s.changes.size() >= kMaxChanges) s.changes.erase(s.changes.begin(), s.changes.begin() + kMaxChanges / 2);
    s.changes.push_back({time, frame, now});
  }
}

void Probes::LateUpdate() { Sample(runtime().time(), runtime().frameCount()); }

namespace {

// Negative times become 0 before the cast to unsigned; 1.25 s gives 1250000.
uint64_t Micros(double seconds) { return static_cast<uint64_t>(std::llround(std::max(0.0, seconds) * 1e6)); }

}  // namespace

bool Probes::WriteVcd(std::ostream& out) const {
  VcdWriter vcd;
  std::vector<std::string> names;
  std::vector<char> initial;
  struct Entry {
    uint64_t frame;
    size_t signal;
    const LevelChange* change;
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < signals_.size(); ++i) {
    const ProbedSignal& s = signals_[i];
    names.push_back(VcdWriter::Name(s.name));
    // A signal probed later (or whose oldest changes were dropped) starts unknown.
    const bool fromOrigin = s.changes.front().time <= origin_;
    initial.push_back(fromOrigin ? s.changes.front().level : 'x');
    // A level known at the origin is already in `initial`, so its entry is skipped here. With
    // origin 2.0, a signal added at 3.0 starts as 'x' and its first entry is written at 1000000
    // µs. The entries point into `changes`, which stays untouched while they are used.
    for (size_t c = fromOrigin ? 1 : 0; c < s.changes.size(); ++c) entries.push_back({s.changes[c].frame, i, &s.changes[c]});
  }
  // Frame by frame, and within a frame in probe order, as the runner writes them.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Add and Sample can both record a signal in one frame; such entries compare equal, and the
    // stable sort keeps them in recorded order.
    return a.frame != b.frame ? a.frame < b.frame : a.signal < b.signal;
  });
  if (!vcd.Start(out, "tronivex", names)) return false;
  vcd.Initial(initial);
  const uint64_t origin = Micros(origin_);
  for (const Entry& e : entries) {
    const uint64_t us = Micros(e.change->time);
    // The test keeps the unsigned subtraction from wrapping when a change is earlier than the
    // origin.
    vcd.Change(us > origin ? us - origin : 0, e.signal, e.change->level);
  }
  return vcd.Close();
}

Probes* ProbesOf(const Scene& scene) {
  Object* o = scene.Find(kProbesObjectName);
  return o != nullptr ? o->Get<Probes>() : nullptr;
}

void AddProbes(Scene& scene) {
  Object* o = scene.CreateObject(kProbesObjectName);
  o->Add<Probes>();
  AddTimingPanel(scene);
  Object* commandsObject = scene.Find(kEditCommandsObjectName);
  EditCommands* commands = commandsObject != nullptr ? commandsObject->Get<EditCommands>() : nullptr;
  // Without edit commands in the scene by now, probing still works but gets no menu entry.
  if (commands == nullptr) return;
  commands->extraMenuEntries.emplace_back("Probe", [&scene](Object* part) {
    if (Probes* probes = ProbesOf(scene)) probes->TogglePart(*part);
  });
}

}  // namespace tvx
