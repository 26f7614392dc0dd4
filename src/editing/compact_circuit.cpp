#include "editing/compact_circuit.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <functional>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/watched.h"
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

// The objects touched since a mark, asked about once per part and wire: a
// 4096-bit filter answers most "no" with one bit, the sorted list the rest.
class TouchedSet {
 public:
  bool Gather(uint64_t mark) {
    if (!TouchedObjects::Since(mark, [&](const void* o, TouchedAs) { list_.push_back(o); })) return false;
    std::sort(list_.begin(), list_.end(), std::less<>());
    list_.erase(std::unique(list_.begin(), list_.end()), list_.end());
    for (const void* o : list_) bits_.set(Bit(o));
    return true;
  }
  bool Has(const void* o) const {
    return bits_.test(Bit(o)) && std::binary_search(list_.begin(), list_.end(), o, std::less<>());
  }

 private:
  static size_t Bit(const void* o) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull >> 52);
  }
  std::vector<const void*> list_;
  std::bitset<4096> bits_;
};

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
    if (memo != nullptr) memo->parts.push_back({c, typeId, c->id()});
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
    e = {c, last.Of(p->name()), c->id()};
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
  if (memo != nullptr) {
    memo->touches = TouchedObjects::total;
    memo->project = project;
  }
  return true;
}

bool CaptureTouched(const Scene& scene, CompactCircuit& out, CaptureMemo& memo) {
  const auto full = [&] { return CaptureCompact(scene, out, nullptr, nullptr, &memo); };
  if (memo.touches == CaptureMemo::kNoMark) return full();
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr || project != memo.project || out.parts.size() != memo.parts.size() ||
      out.wires.size() != memo.wires.size())
    return full();
  TouchedSet touched;
  if (!touched.Gather(memo.touches)) return full();
  // Every part's world position hangs on the project and what is above it.
  for (const Object* a = project; a != nullptr; a = a->parent())
    if (touched.Has(a)) return full();
  // From here `out` and `memo` are rewritten in place (what is kept moves down
  // over what went); a walk that finds what it cannot vouch for starts afresh.
  const auto afresh = [&] {
    memo = CaptureMemo{};
    return full();
  };

  // Parts: the project's children are the remembered ones in the same order,
  // less some touched ones (gone), plus new ones at the end.
  constexpr uint32_t kGone = ~uint32_t{0};
  std::vector<uint32_t> sectionNow;  // remembered section -> section now, once some moved
  const auto renumber = [&](size_t from) {
    if (!sectionNow.empty()) return;
    sectionNow.assign(memo.parts.size(), kGone);
    for (size_t i = 0; i < from; ++i) sectionNow[i] = static_cast<uint32_t>(i);
  };
  LastName type;
  size_t w = 0;  // where the next part goes
  const auto read = [&](Object* c, const CaptureMemo::Part* seen) {
    uint32_t typeId = 0;
    if (seen != nullptr && seen->id == c->id()) {
      typeId = seen->type;
    } else {
      const ComponentName* name = c->Get<ComponentName>();
      if (name == nullptr) return false;
      typeId = type.Of(name->CompoName);
    }
    const Vec3 p = c->WorldPosition();
    const std::string& label = LabelOf(*c);
    const CompactPart record{typeId, p.x, p.y, p.z, label.empty() ? kNoLabel : InternName(label)};
    const CaptureMemo::Part remembered{c, typeId, c->id()};
    if (w < out.parts.size()) {
      out.parts[w] = record;
      memo.parts[w] = remembered;
    } else {
      out.parts.push_back(record);
      memo.parts.push_back(remembered);
    }
    ++w;
    return true;
  };
  size_t k = 0;
  const size_t knownParts = memo.parts.size();
  for (Object* c : project->children()) {
    // What waits for destruction was touched when it was marked, and is left out.
    if (touched.Has(c) && c->destroyPending()) continue;
    while (k < knownParts && memo.parts[k].object != c && touched.Has(memo.parts[k].object)) renumber(k++);
    if (k < knownParts && memo.parts[k].object == c) {
      if (!touched.Has(c)) {
        if (!sectionNow.empty()) {
          sectionNow[k] = static_cast<uint32_t>(w);
          if (w != k) {
            out.parts[w] = out.parts[k];
            memo.parts[w] = memo.parts[k];
          }
        }
        ++w;
      } else {
        // A new object at a freed address is not the part the wires knew.
        const bool same = memo.parts[k].id == c->id();
        if (!same) renumber(k);
        const CaptureMemo::Part seen = memo.parts[k];
        if (!sectionNow.empty() && same) sectionNow[k] = static_cast<uint32_t>(w);
        if (!read(c, &seen)) return afresh();
      }
      ++k;
    } else if (k == knownParts) {
      if (!read(c, nullptr)) return afresh();
    } else {
      return afresh();
    }
  }
  for (; k < knownParts; ++k) {
    if (!touched.Has(memo.parts[k].object)) return afresh();
    renumber(k);
  }
  if (w < knownParts) {
    out.parts.resize(w);
    memo.parts.resize(w);
  }

  // Wires: likewise in the order of the tag's list, new ones at its end. Ends are
  // set when a wire is made: an untouched wire only moves to its parts' new sections.
  SectionMap sections;
  bool mapped = false;
  const auto sectionOf = [&](const Object* c, uint32_t& part) {
    const std::optional<uint32_t> named = PlainNumber(c->name());
    if (named && *named < memo.parts.size() && memo.parts[*named].object == c) return (part = *named, true);
    if (!mapped) {
      sections.Reset(memo.parts.size());
      for (size_t i = 0; i < memo.parts.size(); ++i) sections.Add(memo.parts[i].object, static_cast<uint32_t>(i));
      mapped = true;
    }
    return sections.Find(c, part);
  };
  LastName fromPin, targetPin;
  const auto end = [&](Object* hole, CaptureMemo::End& e, uint32_t& part, LastName& pin) {
    Object* p = hole != nullptr ? hole->parent() : nullptr;
    Object* c = p != nullptr ? p->parent() : nullptr;
    if (c == nullptr || !sectionOf(c, part)) return false;
    e = {c, pin.Of(p->name()), c->id()};
    return true;
  };
  const std::vector<Object*> lines = scene.FindAllWithTag(kLineTag);
  const size_t knownWires = memo.wires.size();
  w = 0;
  k = 0;
  for (Object* line : lines) {
    if (touched.Has(line) && line->destroyPending()) continue;
    while (k < knownWires && memo.wires[k].object != line && touched.Has(memo.wires[k].object)) ++k;
    if (k < knownWires && memo.wires[k].object == line) {
      if (!touched.Has(line)) {
        if (!sectionNow.empty()) {
          CompactWire kept = out.wires[k];
          kept.from = sectionNow[kept.from];
          kept.target = sectionNow[kept.target];
          if (kept.from == kGone || kept.target == kGone) return afresh();
          out.wires[w] = kept;
        } else if (w != k) {
          out.wires[w] = out.wires[k];
        }
        if (w != k) memo.wires[w] = memo.wires[k];
        ++w;
        ++k;
        continue;
      }
      ++k;
    } else if (k < knownWires) {
      return afresh();
    }
    CompactWire record;
    CaptureMemo::Wire made{line, line->id(), {}, {}};
    const Line* wire = line->Get<Line>();
    if (wire == nullptr || !end(line->parent(), made.from, record.from, fromPin) ||
        !end(wire->TargetPos.get(), made.target, record.target, targetPin))
      return afresh();
    record.fromPin = made.from.pin;
    record.targetPin = made.target.pin;
    if (w < out.wires.size()) {
      out.wires[w] = record;
      memo.wires[w] = made;
    } else {
      out.wires.push_back(record);
      memo.wires.push_back(made);
    }
    ++w;
  }
  for (; k < knownWires; ++k)
    if (!touched.Has(memo.wires[k].object)) return afresh();
  if (w < knownWires) {
    out.wires.resize(w);
    memo.wires.resize(w);
  }
  memo.touches = TouchedObjects::total;
  return true;
}

ComponentRecord RecordOf(const CompactPart& p) {
  return {std::string(InternedName(p.type)), p.x, p.y, p.z,
          p.label == kNoLabel ? std::string() : std::string(InternedName(p.label))};
}

WireRecord RecordOf(const CompactWire& w, uint32_t from, uint32_t target) {
  return {std::to_string(from), std::string(InternedName(w.fromPin)), std::to_string(target),
          std::string(InternedName(w.targetPin))};
}

void AppendRecords(const CompactCircuit& circuit, ProjectDocument& document) {
  document.components.reserve(document.components.size() + circuit.parts.size());
  for (const CompactPart& p : circuit.parts) document.components.push_back(RecordOf(p));
  document.wires.reserve(document.wires.size() + circuit.wires.size());
  for (const CompactWire& w : circuit.wires) document.wires.push_back(RecordOf(w, w.from, w.target));
}

}  // namespace tvx
