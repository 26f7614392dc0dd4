#pragma once
// One kind's behaviour on its own: a bare component with a pin hole per row pin
// (a PinState and nothing else), handed to the row's attach step. No workspace,
// no wiring, no files; levels are set and read on the pin holes directly.
//
//   KindBench g("AND");
//   g.Set("A", true); g.Set("B", true); g.Step();
//   EXPECT_TRUE(g.Get("Y"));
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "simulation/catalogue.h"
#include "simulation/pin_records.h"

namespace tvx::testing {

class KindBench {
 public:
  explicit KindBench(std::string_view type) {
    runtime_.RegisterScene("Bench", [](Scene&) {});
    runtime_.LoadSceneNow(0);
    const CatalogueEntry* row = FindCatalogueEntry(type);
    EXPECT_NE(row, nullptr) << "no kind named " << type;
    if (row == nullptr) return;
    Scene& s = runtime_.scene();
    part_ = s.CreateObject(std::string(type));
    KindPins pins;
    for (std::string_view name : row->inputPins) pins.inputs.push_back(Hole(s, name));
    for (std::string_view name : row->outputPins) pins.outputs.push_back(Hole(s, name));
    row->attach(part_, pins);
  }

  void Set(std::string_view pin, bool level) { State(pin)->pinState = level; }
  bool Get(std::string_view pin) { return State(pin)->pinState; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime_.Step(1.0 / 60);
  }

 private:
  Object* Hole(Scene& s, std::string_view name) {
    Object* hole = s.CreateObject("PinHole", s.CreateObject(std::string(name), part_));
    hole->Add<PinState>();
    return hole;
  }
  PinState* State(std::string_view pin) {
    Object* p = part_ != nullptr ? part_->FindChild(std::string(pin)) : nullptr;
    EXPECT_NE(p, nullptr) << "no pin " << pin;
    static PinState none;
    return p != nullptr ? p->FindChild("PinHole")->Get<PinState>() : &none;
  }

  Runtime runtime_;
  Object* part_ = nullptr;
};

}  // namespace tvx::testing
