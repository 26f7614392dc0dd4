#pragma once
// Draws the workspace's timing panel: its background, and the probed signals'
// waveforms, frame marks and cursor into the plot, from the diagram's records.
struct ImDrawList;

namespace tvx {

class Runtime;

void DrawTimingPanel(ImDrawList* dl, const Runtime& runtime);

}  // namespace tvx
