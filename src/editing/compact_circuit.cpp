#include "editing/compact_circuit.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "simulation/component_label.h"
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

// The remembered entry for `object` if it is at `cursor` or just after it (a
// deletion shifts the rest by one), moving the cursor past it; else null.
template <class Entry>
const Entry* Remembered(const std::vector<Entry>& seen, size_t& cursor, const Object* object) {
  for (size_t k = cursor; k < seen.size() && k < cursor + 2; ++k)
    if (seen[k].object == object && seen[k].id == object->id()) {
      cursor = k + 1;
      return &seen[k];
    }
  return nullptr;
}

// "12" -> 12; anything but plain decimal digits -> none.
std::optional<uint32_t> PlainNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  uint32_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
}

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
  static_assert(sizeof(CompactPart) == 20 && sizeof(CompactWire) == 16, "records compared as plain memory");
  return parts.size() == o.parts.size() && wires.size() == o.wires.size() &&
         (parts.empty() || std::memcmp(parts.data(), o.parts.data(), parts.size() * sizeof(CompactPart)) == 0) &&
         (wires.empty() || std::memcmp(wires.data(), o.wires.data(), wires.size() * sizeof(CompactWire)) == 0);
}

size_t CompactCircuit::bytes() const {
  return sizeof *this + parts.capacity() * sizeof(CompactPart) + wires.capacity() * sizeof(CompactWire);
}

bool CaptureCompact(const Scene& scene, CompactCircuit& out, std::vector<Object*>* parts,
                    std::vector<Object*>* wires, CaptureMemo* memo) {
  CaptureMemo before;
  if (memo != nullptr) std::swap(before, *memo);
  out.parts.clear();
  out.wires.clear();
  if (parts != nullptr) parts->clear();
  if (wires != nullptr) wires->clear();
  const auto fail = [&] {
    out.parts.clear();
    out.wires.clear();
    if (parts != nullptr) parts->clear();
    if (wires != nullptr) wires->clear();
    if (memo != nullptr) *memo = CaptureMemo{};
    return false;
  };
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) return false;
  std::vector<Object*> ownParts;
  std::vector<Object*>& bySection = parts != nullptr ? *parts : ownParts;
  bySection.reserve(project->childCount());
  out.parts.reserve(project->childCount());
  if (memo != nullptr) memo->parts.reserve(project->childCount());
  LastName type;
  size_t cursor = 0;
  for (Object* c : project->children()) {
    if (c->destroyPending()) continue;
    uint32_t typeId = 0;
    if (const CaptureMemo::Part* seen = Remembered(before.parts, cursor, c)) {
      typeId = seen->type;
    } else {
      const ComponentName* name = c->Get<ComponentName>();
      if (name == nullptr) return fail();
      typeId = type.Of(name->CompoName);
    }
    if (memo != nullptr) memo->parts.push_back({c, c->id(), typeId});
    const Vec3 p = c->WorldPosition();
    const std::string& label = LabelOf(*c);
    out.parts.push_back({typeId, p.x, p.y, p.z, label.empty() ? kNoLabel : InternName(label)});
    bySection.push_back(c);
  }
  // Wires mostly come in the order of their parts: the part after the previous
  // wire's (or the same one) is tried first, then the part's name (a load names
  // each part by its section), and only then a map of every part.
  SectionMap section;
  bool mapped = false;
  const auto lookUp = [&](const Object* c, uint32_t& part) {
    const std::optional<uint32_t> named = PlainNumber(c->name());
    if (named && *named < bySection.size() && bySection[*named] == c) return (part = *named, true);
    if (!mapped) {
      section.Reset(bySection.size());
      for (size_t i = 0; i < bySection.size(); ++i) section.Add(bySection[i], static_cast<uint32_t>(i));
      mapped = true;
    }
    return section.Find(c, part);
  };
  LastName fromPin, targetPin;
  uint32_t lastFrom = 0, lastTarget = 0;
  // A wire end read through the objects.
  const auto end = [&](Object* hole, CaptureMemo::End& e, uint32_t& part, LastName& last, uint32_t& previous) {
    Object* p = hole != nullptr ? hole->parent() : nullptr;
    Object* c = p != nullptr ? p->parent() : nullptr;
    if (c == nullptr) return false;
    if (previous + 1 < bySection.size() && bySection[previous + 1] == c) part = previous + 1;
    else if (previous < bySection.size() && bySection[previous] == c) part = previous;
    else if (!lookUp(c, part)) return false;
    previous = part;
    e = {c, c->id(), last.Of(p->name())};
    return true;
  };
  // A remembered end, when its part is still there next to where the previous
  // wire's was.
  const auto known = [&](const CaptureMemo::End& e, uint32_t& part, uint32_t& previous) {
    for (uint32_t k : {previous + 1, previous})
      if (k < bySection.size() && bySection[k] == e.part && memo->parts[k].id == e.id) {
        part = previous = k;
        return true;
      }
    return false;
  };
  const std::vector<Object*> lines = scene.FindAllWithTag(kLineTag);
  out.wires.reserve(lines.size());
  if (memo != nullptr) memo->wires.reserve(lines.size());
  cursor = 0;
  for (Object* line : lines) {
    if (line->destroyPending()) continue;
    CompactWire w;
    CaptureMemo::Wire now{line, line->id(), {}, {}};
    const CaptureMemo::Wire* seen = Remembered(before.wires, cursor, line);
    uint32_t from = lastFrom, target = lastTarget;
    if (seen != nullptr && known(seen->from, w.from, from) && known(seen->target, w.target, target)) {
      lastFrom = from;
      lastTarget = target;
      now = *seen;
    } else {
      const Line* wire = line->Get<Line>();
      if (wire == nullptr || !end(line->parent(), now.from, w.from, fromPin, lastFrom) ||
          !end(wire->TargetPos.get(), now.target, w.target, targetPin, lastTarget))
        return fail();
    }
    w.fromPin = now.from.pin;
    w.targetPin = now.target.pin;
    out.wires.push_back(w);
    if (memo != nullptr) memo->wires.push_back(now);
    if (wires != nullptr) wires->push_back(line);
  }
  return true;
}

void AppendRecords(const CompactCircuit& circuit, ProjectDocument& document) {
  document.components.reserve(document.components.size() + circuit.parts.size());
  for (const CompactPart& p : circuit.parts)
    document.components.push_back({std::string(InternedName(p.type)), p.x, p.y, p.z,
                                   p.label == kNoLabel ? std::string() : std::string(InternedName(p.label))});
  document.wires.reserve(document.wires.size() + circuit.wires.size());
  for (const CompactWire& w : circuit.wires)
    document.wires.push_back({std::to_string(w.from), std::string(InternedName(w.fromPin)), std::to_string(w.target),
                              std::string(InternedName(w.targetPin))});
}

}  // namespace tvx
