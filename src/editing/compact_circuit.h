#pragma once
// The circuit as the edit history keeps it: fixed-size records without text,
// compared with plain memory loops. A part is its type name's id and its
// position; a wire is its two parts' section numbers and its pins' name ids.
// Names (the catalogue's few dozen type and pin names) are interned once for the
// life of the process, so a record is 16 or 20 bytes where a project record is ~100.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/object_word.h"
#include "storage/project_format.h"

namespace tvx {

class Object;
class Scene;

// The id of a name: equal texts, equal ids, for the life of the process.
uint32_t InternName(std::string_view name);
// The text of an id InternName returned.
std::string_view InternedName(uint32_t id);

// The label id of a part without a label.
inline constexpr uint32_t kNoLabel = 0xFFFFFFFFu;

struct CompactPart {
  uint32_t type = 0;  // interned type name
  float x = 0, y = 0, z = 0;
  uint32_t label = kNoLabel;  // interned label (labels change, so each capture reads them)
};

struct CompactWire {
  uint32_t from = 0, target = 0;        // section numbers of the parts
  uint32_t fromPin = 0, targetPin = 0;  // interned pin object names
};

struct CompactCircuit {
  std::vector<CompactPart> parts;
  std::vector<CompactWire> wires;
  bool operator==(const CompactCircuit& o) const;
  size_t bytes() const;  // about what it costs to keep
};

// Whether two parts are the same type at the same position with the same label, bit for bit.
bool SamePart(const CompactPart& a, const CompactPart& b);
bool SameWire(const CompactWire& a, const CompactWire& b);

// What one capture leaves for the next of the same scene, so that parts and wires
// still there are not read again: per part its type (set when the part is made),
// per wire its two parts and pins (a wire's ends are set when it is made). The
// creation number tells a new object at a reused address from the one
// remembered; remembered objects are only compared, never read.
struct CaptureMemo {
  // An object as the memo remembers it, in the 32 bits that name it (see
  // platform/object_word.h): a large circuit's memo holds one per part and three
  // per wire. It reads back as the pointer it was made from.
  class Seen {
   public:
    Seen(const Object* object = nullptr) : word_(detail::WordOf(object)) {}  // NOLINT: stands for the pointer
    operator const Object*() const { return detail::ObjectOf(word_); }     // NOLINT
   private:
    detail::ObjectWord word_;
  };
  struct Part {
    Seen object;
    uint32_t type;
    uint64_t id;
  };
  struct End {
    Seen part;
    uint32_t pin;
    uint64_t id;
  };
  struct Wire {
    Seen object;
    uint64_t id;
    End from, target;
  };
  std::vector<Part> parts;
  std::vector<Wire> wires;
  // TouchedObjects::total when the capture was made, and its project object.
  static constexpr uint64_t kNoMark = ~uint64_t{0};
  uint64_t touches = kNoMark;
  const Object* project = nullptr;
};

// The circuit as a save would write it now, leaving out what is being destroyed,
// with the scene object behind each part and each wire. False (and `out` empty)
// when the scene has no project object or a record cannot be read (a part
// without a type name, a wire without both ends). `out`'s buffers are reused.
bool CaptureCompact(const Scene& scene, CompactCircuit& out, std::vector<Object*>* parts = nullptr,
                    std::vector<Object*>* wires = nullptr, CaptureMemo* memo = nullptr);

// The capture CaptureCompact(scene, out, nullptr, nullptr, &memo) would make now,
// given that `out` and `memo` are what the last capture into `memo` left: only
// the parts and wires touched since (TouchedObjects) are read again, the rest is
// carried over (renumbered when parts went). Anything it cannot vouch for (the
// list overflowed, a destruction still queued, parts or wires in another order)
// makes it the full capture.
bool CaptureTouched(const Scene& scene, CompactCircuit& out, CaptureMemo& memo);

// The records as a project file holds them (name and camera left as defaults).
void AppendRecords(const CompactCircuit& circuit, ProjectDocument& document);
// One part's or wire's record as a project file holds it; the wire's ends
// numbered `from` and `target`.
ComponentRecord RecordOf(const CompactPart& part);
WireRecord RecordOf(const CompactWire& wire, uint32_t from, uint32_t target);

}  // namespace tvx
