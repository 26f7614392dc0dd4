#pragma once
// The records a placed component and its pins carry. A component object has pin
// objects as children (carrying PinMargins); each pin object's first child, named
// "PinHole", is the live end of the pin: it holds the level, the direction and the
// connection record, and receives taps. Lists of pins always hold pin holes.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "platform/shared_text.h"
#include "platform/watched.h"
#include "simulation/pin_levels.h"

namespace tvx {

// The level of a pin hole; true = high. Every pin starts low. The level itself
// lives in PinLevels (pinState reads and assigns as a bool).
class PinState : public Behaviour {
 public:
  PinLevel pinState;
};

// Direction of a pin hole, and whether a wire ends at it (inputs only). Both are
// words from a handful, shared rather than copied into every pin hole.
class PinSpecification : public Behaviour {
  static inline const SharedText kOutput = "OUTPUT", kNull = "Null";

 public:
  Watched<SharedText> Status = kOutput;                   // "INPUT" or "OUTPUT"
  Watched<SharedText> isInputConnectedAnyOutput = kNull;  // "Null", "Yes" or "No"; only "Yes" means taken
};

// On an input pin hole: the source of the wire that ends here.
class Connectedto : public Behaviour {
 public:
  ObjRef Soucepin;    // the source's pin object (not its pin hole); null when free
  int position = -1;  // index of the wire in the source pin hole's Targets; -1 when free
};

// On a component object: one entry per wire that ends at one of its inputs, as
// three parallel lists appended and removed together.
class ConnectorObject : public Behaviour {
 public:
  std::vector<ObjRef> Connector;       // the component the wire comes from
  std::vector<ObjRef> ConnectorChild;  // the pin object the wire comes from
  std::vector<int> ConnectorPos;       // index of the wire in that pin hole's Targets
};

// On a component object: its output pin holes.
class ComponentOutputs : public Behaviour {
 public:
  std::vector<ObjRef> Outputs;
};

// On a component object: its catalogue type name, stored in project files. A
// handful of names, each kept once for every component of its kind.
class ComponentName : public Behaviour {
 public:
  SharedText CompoName;
};

// On a pin object: which side it faces and the clearances wire routing keeps.
class PinMargins : public Behaviour {
 public:
  Watched<SharedText> PinDirection;  // "Right", "Left", "Up" or "Down"
  Watched<float> UpMargin = 1;
  Watched<float> DownMargin = 1;
  Watched<float> LeftMargin = 1;
  Watched<float> RightMargin = 1;
};

// On "Controller": the pin holes tapped so far for a new wire and their Status
// texts, plus "Waiting" while a connection attempt runs.
class SelectedPins : public Behaviour {
 public:
  std::vector<ObjRef> FromToObj;
  std::vector<std::string> StatusID;
};

// The first wiring generation's selection, on "Controller".
class FromTo : public Behaviour {
 public:
  std::vector<ObjRef> FromToObj;
  std::vector<std::string> StatusID;
};

}  // namespace tvx
