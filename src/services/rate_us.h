#pragma once
// The rating prompt: a panel shown on every fifth load of its scene until the user
// once chooses to rate, and a stand-alone button that opens the store page. A
// prompt without a store page is never shown and its loads are not counted.
// Preference keys: "OpenCount" (loads since the prompt was last shown or answered)
// and "isRated" ("Yes" once the user chose to rate).
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"

namespace tvx {

// In the scene that holds the prompt; counts each load of that scene.
class RateUsManager : public Behaviour {
 public:
  ObjRef Rateuspanel;  // the rating panel
  void Awake() override;
};

// On the rating panel itself.
class RateUsPanel : public Behaviour {
 public:
  std::string AppLink;  // the store page; empty unless the scene setup gives it
  void Later();
  void Ratetheapp();
};

// On a stand-alone rate button; leaves the prompt's keys alone.
class RateUs : public Behaviour {
 public:
  std::string AppLink;
  void Rate();
};

}  // namespace tvx
