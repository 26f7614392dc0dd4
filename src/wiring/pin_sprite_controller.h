#pragma once
// On every pin hole: shows Normal, Connected or DeleteMode by wires and editor mode.
#include <string>

#include "platform/behaviour.h"
#include "wiring/wiring_access.h"

namespace tvx {

class Sprite;
class PinSpecification;
class LineGeneratorV2;

class PinSpriteController : public Behaviour {
  // First, so that what every frame reads shares a cache line with the base.
  // Records on this pin hole, looked up once they exist (they live as long as it).
  Sprite* sprite_ = nullptr;
  const PinSpecification* spec_ = nullptr;
  const LineGeneratorV2* generator_ = nullptr;
  ModeV2Cache mode_;

 public:
  std::string Normal = "Pin.Normal";
  std::string Connected = "Pin.Connected";
  std::string DeleteMode = "Pin.DeleteMode";
  void Update() override;
};

}  // namespace tvx
