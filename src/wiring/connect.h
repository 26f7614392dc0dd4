#pragma once
// Connecting two second-generation pin holes: the one connection attempt behind a
// user's two taps in wiring mode and behind every wire a loader rebuilds.
#include <cstdint>

namespace tvx {

class Object;
class Scene;
class SelectedPins;

enum class ConnectOutcome : uint8_t {
  Connected,             // output, then input: "Connected!!"
  ConnectedBySecondPin,  // input, then output; the output made the wire
  InputTaken,            // output, then an input that already has a wire
  FirstInputTaken,       // an input that already has a wire, then an output
  TwoOutputs,
  SamePin,               // one input twice
  TwoInputs,
  NoRule,                // a pair of Status texts no rule covers: nothing happens
  Failed,                // a pin hole gone or a record missing; what was done stays
};

struct ConnectResult {
  ConnectOutcome outcome = ConnectOutcome::Failed;
  Object* wire = nullptr;  // the new wire object when connected
  bool connected() const {
    return outcome == ConnectOutcome::Connected || outcome == ConnectOutcome::ConnectedBySecondPin;
  }
};

// The connection attempt on `first` and `second`, the pin holes in the order
// they were tapped: makes the wire from the output to the input and fills its
// records, or refuses the pair, logging the outcome. Every outcome but NoRule
// ends with both pins tinted white and the selection on "Controller" empty (a
// failure empties it too). It reads neither the selection nor the editor mode:
// the press handling runs it once two pins are selected in wiring mode, and the
// loaders run it per stored wire with nothing selected.
ConnectResult Connect(Scene& scene, Object* first, Object* second);

// Connect for a caller that makes many wires in a row (a load, a paste): the
// selection on "Controller" is looked up once instead of once per wire. An
// attempt makes and removes no controller, so the one found stays valid for as
// long as the caller goes on connecting without running anything else.
class Connector {
 public:
  explicit Connector(Scene& scene);
  ConnectResult operator()(Object* first, Object* second) const;

 private:
  Scene& scene_;
  SelectedPins* selection_;
};

// The second half of an input-first attempt, run by the output: the wire from
// `output` to `input` unless the input already has one. Connect runs it itself;
// an output pin hole that receives the attempt handed over runs it through this.
ConnectResult ConnectHandedOver(Scene& scene, Object* input, Object* output);

// Plain words for the user who tapped a refused pair ("Two outputs cannot be
// connected"), or null when the outcome refuses nothing the user could change.
const char* RefusalNotice(ConnectOutcome outcome);

}  // namespace tvx
