#include "editing/compact_circuit.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/pin_records.h"
#include "wiring/line.h"

namespace tvx {

namespace {

struct NameTable {
  std::mutex lock;
  std::deque<std::string> texts;  // a deque keeps each text where it is as it grows
  std::unordered_map<std::string_view, uint32_t> ids;
};

NameTable& Names() {
  static NameTable table;
  return table;
}

// Object -> section number for one capture: open addressing over a power-of-two
// table, so a capture makes no allocation per part.
class SectionMap {
 public:
  void Reset(size_t count) {
    size_t capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
  }
  void Add(const Object* key, uint32_t section) {
    size_t i = Home(key);
    while (slots_[i].key != nullptr) i = (i + 1) & mask_;
    slots_[i] = {key, section};
  }
  bool Find(const Object* key, uint32_t& section) const {
    for (size_t i = Home(key); slots_[i].key != nullptr; i = (i + 1) & mask_)
      if (slots_[i].key == key) return (section = slots_[i].section, true);
    return false;
  }

 private:
  struct Slot {
    const Object* key = nullptr;
    uint32_t section = 0;
  };
  size_t Home(const Object* key) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

// The id of a name, asking the shared table only when it differs from the last
// one seen at this place (runs of the same kind and the same pins are the rule).
struct LastName {
  std::string_view text;
  uint32_t id = 0;
  bool known = false;
  uint32_t Of(const std::string& name) {
    if (!known || name != text) {
      id = InternName(name);
      text = InternedName(id);
      known = true;
    }
    return id;
  }
};

}  // namespace

uint32_t InternName(std::string_view name) {
  NameTable& t = Names();
  std::lock_guard<std::mutex> hold(t.lock);
  const auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  const auto id = static_cast<uint32_t>(t.texts.size());
  t.texts.emplace_back(name);
  t.ids.emplace(t.texts.back(), id);
  return id;
}

std::string_view InternedName(uint32_t id) {
  NameTable& t = Names();
  std::lock_guard<std::mutex> hold(t.lock);
  return id < t.texts.size() ? std::string_view(t.texts[id]) : std::string_view();
}

bool SamePart(const CompactPart& a, const CompactPart& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameWire(const CompactWire& a, const CompactWire& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool CompactCircuit::operator==(const CompactCircuit& o) const {
  static_assert(sizeof(CompactPart) == 16 && sizeof(CompactWire) == 16, "records compared as plain memory");
  return parts.size() == o.parts.size() && wires.size() == o.wires.size() &&
         (parts.empty() || std::memcmp(parts.data(), o.parts.data(), parts.size() * sizeof(CompactPart)) == 0) &&
         (wires.empty() || std::memcmp(wires.data(), o.wires.data(), wires.size() * sizeof(CompactWire)) == 0);
}

size_t CompactCircuit::bytes() const {
  return sizeof *this + parts.capacity() * sizeof(CompactPart) + wires.capacity() * sizeof(CompactWire);
}

bool CaptureCompact(const Scene& scene, CompactCircuit& out, std::vector<Object*>* parts,
                    std::vector<Object*>* wires) {
  out.parts.clear();
  out.wires.clear();
  if (parts != nullptr) parts->clear();
  if (wires != nullptr) wires->clear();
  const auto fail = [&] {
    out.parts.clear();
    out.wires.clear();
    if (parts != nullptr) parts->clear();
    if (wires != nullptr) wires->clear();
    return false;
  };
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) return false;
  SectionMap section;
  section.Reset(project->childCount());
  out.parts.reserve(project->childCount());
  LastName type;
  for (Object* c : project->children()) {
    if (c->destroyPending()) continue;
    const ComponentName* name = c->Get<ComponentName>();
    if (name == nullptr) return fail();
    const Vec3 p = c->WorldPosition();
    section.Add(c, static_cast<uint32_t>(out.parts.size()));
    out.parts.push_back({type.Of(name->CompoName), p.x, p.y, p.z});
    if (parts != nullptr) parts->push_back(c);
  }
  LastName fromPin, targetPin;
  const auto end = [&](Object* hole, uint32_t& part, uint32_t& pin, LastName& last) {
    Object* p = hole != nullptr ? hole->parent() : nullptr;
    Object* c = p != nullptr ? p->parent() : nullptr;
    if (c == nullptr || !section.Find(c, part)) return false;
    pin = last.Of(p->name());
    return true;
  };
  const std::vector<Object*> lines = scene.FindAllWithTag(kLineTag);
  out.wires.reserve(lines.size());
  for (Object* line : lines) {
    if (line->destroyPending()) continue;
    const Line* wire = line->Get<Line>();
    CompactWire w;
    if (wire == nullptr || !end(line->parent(), w.from, w.fromPin, fromPin) ||
        !end(wire->TargetPos.get(), w.target, w.targetPin, targetPin))
      return fail();
    out.wires.push_back(w);
    if (wires != nullptr) wires->push_back(line);
  }
  return true;
}

void AppendRecords(const CompactCircuit& circuit, ProjectDocument& document) {
  document.components.reserve(document.components.size() + circuit.parts.size());
  for (const CompactPart& p : circuit.parts)
    document.components.push_back({std::string(InternedName(p.type)), p.x, p.y, p.z});
  document.wires.reserve(document.wires.size() + circuit.wires.size());
  for (const CompactWire& w : circuit.wires)
    document.wires.push_back({std::to_string(w.from), std::string(InternedName(w.fromPin)), std::to_string(w.target),
                              std::string(InternedName(w.targetPin))});
}

}  // namespace tvx
