#pragma once
// The timing diagram's panel at the bottom of the workspace: shown while any pin
// is probed, with the probes' names beside their rows, zoom buttons, Export and
// Clear, and a cursor that follows the pointer over the plot and reads every
// level there. The frontend draws the waveforms into the plot's rectangle from
// BuildTimingDiagram; everything else is UI of the scene.
#include <optional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object_ref.h"
#include "probing/timing_diagram.h"

namespace tvx {

class Scene;
class Probes;

inline constexpr const char* kTimingPanelObjectName = "TimingPanel";

class TimingPanel : public Behaviour {
 public:
  // In reference pixels (the UI scales them to the screen).
  static constexpr float kRowHeight = 26, kRowGap = 4, kHeader = 56, kLabelWidth = 170, kWidth = 1740;
  // Rows shrink to keep the plot this high at most: the dock and the add
  // button stay clear.
  static constexpr float kMaxPlotHeight = 256;
  // A row's height and the gap below it, for the probes there are now.
  float rowHeight() const { return rowPitch_ * kRowHeight / (kRowHeight + kRowGap); }
  float rowGap() const { return rowPitch_ * kRowGap / (kRowHeight + kRowGap); }

  DiagramView view;
  // Where the cursor stands on the plot, 0 (left) to 1 (right); none: no cursor.
  std::optional<float> cursor;

  bool shown() const;
  Object* box() const { return box_.get(); }
  Object* plot() const { return plot_.get(); }
  std::string readout() const;

  // Writes the recording as a VCD: a download in the browser, else
  // <data>/Exports/<project>.vcd; says where in a notice. The path written, or
  // "" (a download, or a failure).
  std::string Export();

  void Start() override;
  void Update() override;

 private:
  // Moves the panel's left edge beside the parts palette while it shows.
  void KeepClearOfPalette();
  void Rebuild();
  Probes* probes() const;
  ObjRef canvas_, box_, plot_, rows_, readout_;
  int laidOutForm_ = -1;
  float rowPitch_ = kRowHeight + kRowGap;
};

TimingPanel* TimingPanelOf(const Scene& scene);
// The panel for a workspace scene with probes.
void AddTimingPanel(Scene& scene);

}  // namespace tvx
