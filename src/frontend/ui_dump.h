#pragma once
// Where things are on screen, for tests that drive the app with real input: with
// TRONIVEX_UI_DUMP=<file> set, the app keeps <file> up to date (every few frames,
// when something changed, replaced atomically) with a JSON document:
//
//   {"frame": 120, "scene": 2, "window": [w, h], "drawable": [w, h],
//    "ui":    [{"path": "Canvas/Dock/Edit", "name": "Edit", "kind": "button",
//              "rect": [x, y, w, h], "text": "...", "sprite": "Dock.Edit",
//              "tint": [r, g, b, a], "interactable": true, "focused": false,
//              "visible": true}, ...],
//    "world": [{"path": "0/A/PinHole", "name": "PinHole", "kind": "pin",
//              "rect": [x, y, w, h], "sprite": "Pin.Normal", "tint": [...]}, ...]}
//
// Rectangles are in SDL window coordinates (top-left origin, the units xdotool
// moves in). "ui" lists every active UI object with a button, text field, text
// label, image or scroll list, in drawing order; "kind" is "button", "input",
// "text", "image" or "list" by the first of those it has; "text" is its own
// label or, for a button, the label of its first child that has one; "visible"
// is false when its centre is scrolled out of a list (or off screen). "world"
// lists every active world object that presses can hit ("pin" or "body") whose
// hit box is at least partly on screen, with its path below the project object
// (the names FindPath takes) and the rectangle of its hit box.
#include <string>

namespace tvx {

class Runtime;
struct ViewSize;

class UiDump {
 public:
  // Reads TRONIVEX_UI_DUMP; does nothing when it is unset.
  UiDump();
  bool enabled() const { return !path_.empty(); }
  // Call once per frame after the runtime stepped.
  void AfterFrame(const Runtime& runtime, const ViewSize& view);
  // The document for the current frame (also for tests of the format).
  static std::string Describe(const Runtime& runtime, const ViewSize& view);

 private:
  std::string path_;
  std::string last_;
  unsigned frames_ = 0;
};

}  // namespace tvx
