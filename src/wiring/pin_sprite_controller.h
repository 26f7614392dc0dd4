#pragma once
// On every pin hole: shows Normal, Connected or DeleteMode by wires and editor mode.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/shared_text.h"
#include "platform/watched.h"
#include "wiring/wiring_access.h"

namespace tvx {

class Sprite;
class PinSpecification;
class LineGeneratorV2;

class PinSpriteController : public Behaviour {
  // WatchedEdits' count when the sprite was last chosen; first, so that a steady
  // frame reads one cache line of this behaviour and nothing else.
  static constexpr uint64_t kNotChosen = ~uint64_t{0};
  uint64_t chosenAt_ = kNotChosen;
  uint64_t spritesAt_ = 0;               // SpriteIdEdits::claimed when the sprite last showed shown_
  const SharedText* shown_ = nullptr;  // the text chosen (one of the three below)
  // Records on this pin hole, looked up once they exist (they live as long as it).
  Sprite* sprite_ = nullptr;
  const PinSpecification* spec_ = nullptr;
  const LineGeneratorV2* generator_ = nullptr;
  ModeV2Cache mode_;
  static inline const SharedText kNormal = "Pin.Normal", kConnected = "Pin.Connected", kDeleteMode = "Pin.DeleteMode";

 public:
  // The same three names on nearly every pin hole: shared, one pointer each.
  Watched<SharedText> Normal = kNormal;
  Watched<SharedText> Connected = kConnected;
  Watched<SharedText> DeleteMode = kDeleteMode;
  void Update() override;
};

}  // namespace tvx
