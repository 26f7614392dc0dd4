#pragma once
// Checked access for the wiring code. Presses, connection attempts and removals
// reach across objects that may be gone (a pin hole destroyed between two taps, a
// wire whose target was removed) or incomplete (a record missing from a template).
// Inside a guarded operation these helpers turn such a gap into a WiringFault,
// which the operation's guard catches; nothing is ever dereferenced when null.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "names/app_names.h"
#include "platform/object.h"
#include "platform/object_ref.h"
#include "platform/scene.h"
#include "wiring/editor_mode.h"

namespace tvx {

class Sprite;
class SelectedPins;

struct WiringFault {};

inline Object& Live(Object* o) {
  if (o == nullptr) throw WiringFault{};
  return *o;
}
inline Object& Live(const ObjRef& r) { return Live(r.get()); }

template <class T>
T& Need(Object* o) {
  T* b = Live(o).Get<T>();
  if (b == nullptr) throw WiringFault{};
  return *b;
}
template <class T>
T& Need(const ObjRef& r) {
  return Need<T>(r.get());
}

template <class V>
auto& At(V& list, std::ptrdiff_t i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) throw WiringFault{};
  return list[static_cast<size_t>(i)];
}

template <class V>
void RemoveAt(V& list, std::ptrdiff_t i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) throw WiringFault{};
  list.erase(list.begin() + i);
}

// Parent of a live object, itself required to exist.
inline Object& ParentOf(Object& o) { return Live(o.parent()); }

// The editor-wide object, or null.
inline Object* FindController(const Scene& scene) { return scene.Find(kControllerName); }

// ModeV2.SelectedMode on "Controller" equals `mode`; a missing controller or mode
// record matches nothing, like a none mode.
bool ModeV2Is(const Scene& scene, std::string_view mode);

// Keeps the controller's ModeV2 between frames for per-frame readers: re-found
// only when the cached controller is gone (the controller is never renamed).
class ModeV2Cache {
 public:
  const EditorModeValue* Get(const Scene& scene);

 private:
  ObjRef controller_;
  const ModeV2* mode_ = nullptr;  // the ModeV2 on controller_
};

// Pin tap tint: white turns blue, blue turns white, any other tint stays.
void ToggleSelectionTint(Sprite& sprite);
// Tints every selected pin hole white (a gone pin hole is a fault).
void TintAllWhite(const std::vector<ObjRef>& pins);

// "Line" followed by the decimal index.
std::string WireName(size_t index);

}  // namespace tvx
