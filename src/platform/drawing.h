#pragma once
// Drawing data, not drawing: the front end reads these records every frame and
// draws them; headless code only reads and writes them.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/shared_text.h"
#include "platform/watched.h"
#include "platform/math.h"
#include "platform/wire_shade.h"

namespace tvx {

class Scene;

// A picture by id, tinted, `size` world units across, centred on its object.
// Writes of sprite ids, counted apart from WatchedEdits, in one of two tallies
// chosen per sprite: claimed sprites (a behaviour that follows a sprite's id
// claims it, and rechecks it only when some claimed sprite was written) and all
// the others, which may change every frame without waking those followers.
struct SpriteIdEdits {
  static inline uint64_t claimed = 0;
  static inline uint64_t others = 0;
  // `claimed` after the last claimed write outside every TouchScope.
  static inline uint64_t claimedBlindAt = 0;
  uint64_t* tally = &others;
  void Note() {
    ++*tally;
    if (tally == &claimed && WatchedEdits::scopes == 0) claimedBlindAt = claimed;
  }
};

class Sprite : public Behaviour {
 public:
  Watched<SharedText, SpriteIdEdits> id;  // picture names repeat: one copy each
  Color tint = colors::kWhite;
  Vec2 size{1, 1};
  int sortingOrder = 0;
};

// A line through world points, coloured from start to end. A running circuit
// recolours a wire on every level change of its source: green and white are a
// byte each in WireShades, so that is not a write to this record.
class Polyline : public Behaviour {
 public:
  ShadedColour startColor = colors::kWhite;
  ShadedColour endColor = colors::kWhite;
  std::vector<Vec3> points;
  float width = 0.15f;
  int sortingOrder = 0;
  void SetPositionCount(size_t n) { points.resize(n); }
  size_t positionCount() const { return points.size(); }
  void SetPosition(size_t i, Vec3 p) { points.at(i) = p; }
};

// Orthographic camera looking down the z axis; its object's world position is the
// centre of the view. orthographicSize is half the visible height in world units.
class Camera : public Behaviour {
 public:
  float orthographicSize = 15;
  Color background{0.09f, 0.10f, 0.12f, 1};
  int pixelWidth() const;
  int pixelHeight() const;
  // Screen pixels (origin bottom-left) at depth 0 → world point; z is the camera's.
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
};

// The Camera of the object tagged "MainCamera", or null.
Camera* MainCamera(const Scene& scene);

}  // namespace tvx
