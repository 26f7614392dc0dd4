/*
 * Builds two scenes in code: a circuit workspace and a menu screen. RegisterDemoScenes hands the
 * builders to the runtime; BuildWorkspace makes components through CatalogueKind, Component and
 * AddPin, joins their pins with Wire and lays the UI over them. References to the moving parts go
 * into one DemoDriver, whose Update recolours wires, lamp, segments, LEDs and pins. The levels
 * shown are worked out there directly from the toggles and the clock, not by a circuit simulation,
 * so the driver's lists must be filled in the order that Update reads them.
 */
#include "frontend/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "simulation/pin_records.h"
#include "simulation/catalogue.h"

namespace tvx {

namespace {

// ------------------------------------------------------------ showcase behaviours

// A switch that flips its picture when pressed.
class DemoToggle : public Behaviour {
 public:
  bool on = false;
  void OnPointerDown(const PointerEvent&) override {
    on = !on;
    if (auto* s = object()->Get<Sprite>()) s->id = on ? "ToggleButton.On" : "ToggleButton.Off";
  }
};

// Drives the showcase: the lamp follows both switches, wires show levels, the
// digit counts, the matrix scrolls, pins follow the dock mode.
class DemoDriver : public Behaviour {
 public:
  std::vector<ObjRef> toggles;
  ObjRef lamp;
  std::vector<ObjRef> toggleWires;  // one per toggle
  ObjRef lampWire;
  ObjRef pulseWire;
  // The index is also the bit number that Update tests in the digit's mask, so the order must stay
  // a to g.
  std::vector<ObjRef> segments;  // a..g
  // Row by row from the top left, so LED i sits in row i / 8, column i % 8.
  std::vector<ObjRef> leds;      // 64
  std::vector<ObjRef> pins;      // pin holes
  // Name of the active dock button, or empty when none is active; it is compared with object
  // names, not with label text.
  std::string mode;
  std::vector<ObjRef> dockImages;

  // Recomputes the pictures from the current state on each call, so nothing has to report a
  // change. Empty references are skipped, which lets the crowd scene run with only the dock images
  // filled in.
  void Update() override {
    bool all = true;
    for (size_t i = 0; i < toggles.size(); ++i) {
      bool on = toggles[i] && toggles[i]->Get<DemoToggle>()->on;
      all = all && on;
      if (i < toggleWires.size()) Colour(toggleWires[i], on);
    }
    if (lamp) lamp->Get<Sprite>()->id = all ? "OneBitMonitor.On" : "OneBitMonitor.Off";
    Colour(lampWire, all);
    const double t = runtime().time();
    // High for the first half of every second: t = 3.2 gives 0.2 and green, t = 3.7 gives 0.7 and
    // white.
    Colour(pulseWire, std::fmod(t, 1.0) < 0.5);
    static const int kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // One step per whole second, starting again after ten: t = 23.7 picks entry 3.
    const int digit = kDigits[static_cast<int>(t) % 10];
    // Bit i of the mask belongs to segments[i]; a clear bit gives a dark red, so the unlit segment
    // keeps a faint colour.
    for (size_t i = 0; i < segments.size(); ++i)
      if (segments[i])
        segments[i]->Get<Sprite>()->tint = (digit >> i) & 1 ? colors::kRed : Color{0.25f, 0.05f, 0.05f, 1};
    static const char* kArrow[8] = {"...##...", "..####..", ".######.", "########",
                                    "...##...", "...##...", "...##...", "...##..."};
    // Four steps a second over eight rows repeat every two seconds; t = 1.6 gives 6.
    const int shift = static_cast<int>(t * 4) % 8;
    for (size_t i = 0; i < leds.size(); ++i) {
      int r = static_cast<int>(i) / 8, c = static_cast<int>(i) % 8;
      // Adding the shift to the row moves the picture upwards: with shift 6, LED row 3 shows
      // pattern row 1.
      bool on = kArrow[(r + shift) % 8][c] == '#';
      if (leds[i]) leds[i]->Get<Sprite>()->tint = on ? colors::kRed : colors::kBlack;
    }
    for (const ObjRef& p : pins)
      if (p) {
        auto* s = p->Get<Sprite>();
        bool wired = p->FindChild("Line") || p->Get<PinSpecification>()->isInputConnectedAnyOutput == "Yes";
        // Delete mode changes only the wired pins; free pins keep the normal picture in every
        // mode.
        s->id = mode == "Delete" && wired ? "Pin.DeleteMode" : wired ? "Pin.Connected" : "Pin.Normal";
      }
    // The image's parent is the dock button, and its name is the mode it stands for.
    for (const ObjRef& d : dockImages)
      if (d) d->Get<UiImage>()->tint = d->parent()->name() == mode ? colors::kBlue : colors::kWhite;
  }

 private:
  static void Colour(const ObjRef& wire, bool high) {
    if (!wire) return;
    auto* l = wire->Get<Polyline>();
    l->startColor = l->endColor = high ? colors::kGreen : colors::kWhite;
  }
};

// ------------------------------------------------------------ world building

Object* Make(Scene& s, const std::string& name, Object* parent, Vec3 p) {
  Object* o = s.CreateObject(name, parent);
  o->SetLocalPosition(p);
  return o;
}

Sprite* AddSprite(Object* o, const std::string& id, Vec2 size) {
  auto* s = o->Add<Sprite>();
  s->id = id;
  s->size = size;
  return s;
}

struct Built {
  Object* body;
  std::vector<Object*> in, out;  // pin holes
};

// Builds a pin as two objects: an outer one that holds the name and direction, and a PinHole child
// with the state, picture and hit box. The hole is what is returned, because wires start and end
// there.
Object* AddPin(Scene& s, Object* comp, const std::string& name, Vec2 at, const char* dir, bool input,
               std::vector<ObjRef>* allPins) {
  Object* pin = Make(s, name, comp, {at.x, at.y, 0});
  pin->Add<PinMargins>()->PinDirection = dir;
  Object* hole = Make(s, "PinHole", pin, {});
  hole->Add<PinState>();
  hole->Add<PinSpecification>()->Status = input ? "INPUT" : "OUTPUT";
  AddSprite(hole, "Pin.Normal", {0.55f, 0.55f});
  hole->SetHitBox(HitLayer::Pin, {0.35f, 0.35f});
  if (allPins) allPins->push_back(hole);
  return hole;
}

Built Component(Scene& s, Object* project, const std::string& name, const std::string& type, Vec2 pos, Vec2 size,
                const std::vector<std::string>& ins, const std::vector<std::string>& outs, std::vector<ObjRef>* allPins,
                const std::vector<std::string>& downIns = {}) {
  Built b;
  b.body = Make(s, name, project, {pos.x, pos.y, 1});
  AddSprite(b.body, type, size);
  b.body->Add<ComponentName>()->CompoName = type;
  b.body->SetHitBox(HitLayer::Body, {size.x * 0.5f, size.y * 0.5f});
  auto column = [&](const std::vector<std::string>& names, float x, const char* dir, bool input,
                    std::vector<Object*>& into) {
    const float n = static_cast<float>(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
      // Pins are one unit apart and centred on the body, the first on top: three names give y = 1,
      // 0 and -1.
      float y = (n - 1) * 0.5f - static_cast<float>(i);
      into.push_back(AddPin(s, b.body, names[i], {x, y}, dir, input, allPins));
    }
  };
  // Pins stand 0.6 outside the body: a width of 2.2 puts the inputs at x = -1.7 and the outputs at
  // 1.7.
  column(ins, -size.x * 0.5f - 0.6f, "Left", true, b.in);
  column(outs, size.x * 0.5f + 0.6f, "Right", false, b.out);
  for (size_t i = 0; i < downIns.size(); ++i) {
    // Counts down from the right, and the sign is turned when the pin is placed, so two names land
    // at x = -0.5 and 0.5, left to right.
    float x = (static_cast<float>(downIns.size()) - 1) * 0.5f - static_cast<float>(i);
    b.in.push_back(AddPin(s, b.body, downIns[i], {-x, -size.y * 0.5f - 0.6f}, "Down", true, allPins));
  }
  return b;
}

// A catalogue kind with the pin names of its kind table row; the last `down`
// inputs sit below the body. `sprite` is the picture (and name) it shows.
Built CatalogueKind(Scene& s, Object* project, const std::string& name, std::string_view type,
                    const std::string& sprite, Vec2 pos, Vec2 size, std::vector<ObjRef>* allPins, size_t down = 0) {
  // An unknown type still gives a body, only without pins.
  const CatalogueEntry* row = FindCatalogueEntry(type);
  std::vector<std::string> ins, outs, downIns;
  if (row != nullptr) {
    // The min keeps this unsigned subtraction from wrapping when `down` exceeds the number of
    // inputs. With six inputs and down = 2, the first four go to the left side and the last two
    // below.
    const size_t side = row->inputPins.size() - std::min(down, row->inputPins.size());
    for (size_t i = 0; i < row->inputPins.size(); ++i)
      (i < side ? ins : downIns).emplace_back(row->inputPins[i]);
    for (std::string_view o : row->outputPins) outs.emplace_back(o);
  }
  return Component(s, project, name, sprite, pos, size, ins, outs, allPins, downIns);
}

Built CatalogueKind(Scene& s, Object* project, const std::string& name, std::string_view type, Vec2 pos,
                    Vec2 size, std::vector<ObjRef>* allPins, size_t down = 0) {
  return CatalogueKind(s, project, name, type, std::string(type), pos, size, allPins, down);
}

// Lays a wire as three straight pieces with the bend halfway in x: from (-20.3, 7) to (-15.7, 5.5)
// it turns at x = -18. The points are computed here from world positions, so both pins must be in
// place first.
Object* Wire(Scene& s, Object* from, Object* to) {
  Object* w = Make(s, "Line0", from, {});
  w->SetTag("Line");
  auto* l = w->Add<Polyline>();
  Vec3 a = from->WorldPosition(), b = to->WorldPosition();
  float mid = (a.x + b.x) * 0.5f;
  l->points = {a, {mid, a.y, 0}, {mid, b.y, 0}, b};
  l->width = 0.14f;
  // Marks the input as wired; DemoDriver picks the pin picture from this text.
  if (auto* spec = to->Get<PinSpecification>()) spec->isInputConnectedAnyOutput = "Yes";
  return w;
}

// ------------------------------------------------------------ UI building

Object* IconButton(Scene& s, Object* parent, const std::string& name, const std::string& icon, Vec2 anchor, Vec2 pivot,
                   Vec2 pos, float size, std::function<void()> onClick) {
  Object* o = UiBox(s, name, parent, anchor, pivot, pos, {size, size});
  auto* b = o->Add<UiButton>();
  b->onClick = std::move(onClick);
  b->color = {0.17f, 0.19f, 0.23f, 0.96f};
  o->Add<UiPanel>()->cornerRadius = size * 0.5f;
  UiIcon(s, "Icon", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {size * 0.46f, size * 0.46f}, icon);
  return o;
}

Object* TextButton(Scene& s, Object* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pivot,
                   Vec2 pos, Vec2 size, Color color, std::function<void()> onClick) {
  Object* o = UiBox(s, name, parent, anchor, pivot, pos, size);
  auto* b = o->Add<UiButton>();
  b->color = color;
  b->onClick = std::move(onClick);
  UiLabel(s, "Text", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size, text, 20);
  return o;
}

// Eleven widths over eleven frames, as the app's panels open and close.
void Animate(Runtime& rt, Object* panel, bool open) {
  Sequence seq;
  // The panel must be active before it widens and may go inactive only after the last step, so
  // these two calls sit at opposite ends of the sequence.
  if (open) seq.Do([panel] { panel->SetActive(true); });
  for (int i = 0; i <= 10; ++i) {
    // Opening runs k through 0, 0.1 and so on up to 1; closing runs the same values backwards and
    // ends at 0.
    float k = static_cast<float>(open ? i : 10 - i) / 10;
    seq.Do([panel, k] { panel->SetLocalScale({k, 1, 1}); }).Wait(0.0000001);
  }
  if (!open) seq.Do([panel] { panel->SetActive(false); });
  rt.StartSequence(panel, std::move(seq));
}

// ------------------------------------------------------------ the workspace

const char* const kCrowdGates[] = {"AND", "OR", "NAND", "XOR", "NOR"};

// With `extra` at zero or below this builds the showcase circuit; above zero it builds that many
// gates instead. The camera, driver and UI are made in both cases.
void BuildWorkspace(Scene& s, int extra) {
  Runtime& rt = s.runtime();
  Object* camObj = Make(s, "Main Camera", nullptr, {0, 0, -10});
  camObj->SetTag("MainCamera");
  camObj->Add<Camera>()->orthographicSize = 15;

  Object* project = Make(s, "Demo circuit", nullptr, {});
  project->SetTag("Project");
  Object* controller = Make(s, "Controller", nullptr, {});
  auto* driver = controller->Add<DemoDriver>();
  std::vector<ObjRef>* pins = &driver->pins;
  int n = 0;
  auto next = [&] { return std::to_string(n++); };

  if (extra <= 0) {
    // Two switches into an AND gate into a lamp.
    Built t1 = CatalogueKind(s, project, next(), "ToggleButton", "ToggleButton.Off", {-22, 7}, {2.2f, 1.6f}, pins);
    Built t2 = CatalogueKind(s, project, next(), "ToggleButton", "ToggleButton.Off", {-22, 3}, {2.2f, 1.6f}, pins);
    t1.body->Add<DemoToggle>();
    t2.body->Add<DemoToggle>();
    Built andGate = CatalogueKind(s, project, next(), "AND", {-14, 5}, {2.2f, 2}, pins);
    Built lamp = CatalogueKind(s, project, next(), "OneBitMonitor", "OneBitMonitor.Off", {-6, 5}, {2, 2}, pins);
    driver->toggles = {t1.body, t2.body};
    // Same order as `toggles`, because Update colours wire i from toggle i. The two inputs used
    // here are the AND row's pins in catalogue order.
    driver->toggleWires = {Wire(s, t1.out[0], andGate.in[0]), Wire(s, t2.out[0], andGate.in[1])};
    driver->lampWire = Wire(s, andGate.out[0], lamp.in[0]);
    driver->lamp = lamp.body;

    // Every gate in a row.
    const char* gates[] = {"OR", "NAND", "NOR", "XOR", "XNOR", "NOT", "Buffer"};
    float x = -22;
    for (const char* g : gates) {
      CatalogueKind(s, project, next(), g, {x, 12}, {2.2f, 2}, pins);
      x += 5.6f;
    }
    Built lit = CatalogueKind(s, project, next(), "OneBitMonitor", "OneBitMonitor.On", {x + 0.5f, 12}, {2, 2}, pins);
    (void)lit;

    // Boxes.
    CatalogueKind(s, project, next(), "Dff", {-21, -3}, {3, 4.4f}, pins);
    CatalogueKind(s, project, next(), "JKff", {-14, -3}, {3, 5.4f}, pins);
    CatalogueKind(s, project, next(), "SRff", {-7, -3}, {3, 3.6f}, pins);
    CatalogueKind(s, project, next(), "Tff", {0, -3}, {3, 4.4f}, pins);
    CatalogueKind(s, project, next(), "OneBitFullAdder", {7, -3}, {3, 3.6f}, pins);
    CatalogueKind(s, project, next(), "4X1MUX", {14, -3}, {3, 4.8f}, pins, /*down=*/2);
    CatalogueKind(s, project, next(), "4X1DEMUX", {21, -3}, {3, 4.8f}, pins, /*down=*/2);

    // Sources.
    const char* pulses[] = {"PulseGen0p2Hz", "PulseGen0p5Hz", "PulseGen1Hz",
                            "PulseGen2Hz",   "PulseGen5Hz",   "PulseGen10Hz"};
    float py = -11;
    for (int i = 0; i < 6; ++i) {
      // Two columns filled row by row; the integer division picks the row, so i = 3 stands at x =
      // -17.8, y = -14.
      Built p = CatalogueKind(s, project, next(), pulses[i], {-22 + (i % 2) * 4.2f, py - (i / 2) * 3.0f},
                              {2.8f, 2.2f}, pins);
      // Only the 1 Hz generator gets a monitor and a wire, which fits the one-second period that
      // Update uses for pulseWire.
      if (i == 2) {
        Built m = CatalogueKind(s, project, next(), "OneBitMonitor", "OneBitMonitor.Off", {-12.5f, -11.5f},
                                {1.6f, 1.6f}, pins);
        driver->pulseWire = Wire(s, p.out[0], m.in[0]);
      }
    }
    CatalogueKind(s, project, next(), "LowConstant", {-12.5f, -15.5f}, {1.8f, 1.8f}, pins);
    CatalogueKind(s, project, next(), "HighConstant", {-12.5f, -19}, {1.8f, 1.8f}, pins);

    // Decoder into a seven-segment display.
    Built dec = CatalogueKind(s, project, next(), "BCDto7segmentDecoder", {-3, -15}, {3, 7.4f}, pins);
    Built disp = CatalogueKind(s, project, next(), "RedSevenSegmentDisplay", {5.5f, -15}, {3.6f, 7.4f}, pins);
    // Pairs the pins by position, so the decoder's outputs and the display's first seven inputs
    // must list the segments in the same order.
    for (int i = 0; i < 7; ++i) Wire(s, dec.out[i], disp.in[i]);
    {
      // Segment images: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
      struct Seg {
        const char* id;
        Vec2 at;
        Vec2 size;
      } segs[7] = {{"Segment.a", {0, 2.6f}, {2.0f, 0.42f}},      {"Segment.b", {1.1f, 1.3f}, {0.42f, 2.2f}},
                   {"Segment.c", {1.1f, -1.3f}, {0.42f, 2.2f}},  {"Segment.d", {0, -2.6f}, {2.0f, 0.42f}},
                   {"Segment.e", {-1.1f, -1.3f}, {0.42f, 2.2f}}, {"Segment.f", {-1.1f, 1.3f}, {0.42f, 2.2f}},
                   {"Segment.g", {0, 0}, {2.0f, 0.42f}}};
      for (const Seg& g : segs) {
        // Skips the eight characters of "Segment.", so the object is named by the letter alone.
        Object* o = Make(s, g.id + 8, disp.body, {g.at.x, g.at.y, 0});
        AddSprite(o, g.id, g.size);
        driver->segments.push_back(o);
      }
    }
    Built matrix = CatalogueKind(s, project, next(), "Red8x8LedMatrixDisplay", {19, -15}, {8, 8}, pins,
                                 /*down=*/8);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        // Offsets of 3.5 centre the 8 x 8 grid on the body, with row 0 at the top; LEDs of 0.8 on
        // a pitch of 1 leave gaps of 0.2.
        Object* led = Make(s, "Led" + std::to_string(r * 8 + c), matrix.body, {-3.5f + c, 3.5f - r, 0});
        AddSprite(led, "Led", {0.8f, 0.8f})->tint = colors::kBlack;
        driver->leds.push_back(led);
      }

  } else {
    // Many gates in rows across and beyond the map, each wired to the next: a big
    // circuit, of which the view shows a part.
    const int perRow = 100;
    Object* previous = nullptr;
    for (int i = 0; i < extra; ++i) {
      const int row = i / perRow, col = i % perRow;
      // Example: i = 250 is row 2, column 50, placed at x = 210, y = 20.8.
      const Vec2 at{-40 + col * 5.0f, 28 - row * 3.6f};
      // No pin list is passed here, so the driver does not visit these pins at every update,
      // however many gates there are.
      Built g = CatalogueKind(s, project, next(), kCrowdGates[i % 5], at, {2.2f, 2}, nullptr);
      // The first gate of a row has no wire, since its predecessor stands at the far end of the
      // row above.
      if (previous && col != 0) {
        // Alternates between first and second input, so every type in kCrowdGates needs two
        // inputs.
        Object* w = Wire(s, previous, g.in[i % 2]);
        if (i % 3 == 0) w->Get<Polyline>()->startColor = w->Get<Polyline>()->endColor = colors::kGreen;
      }
      previous = g.out[0];
    }
  }

  // ---- UI
  Object* canvas = s.CreateObject("Canvas");
  canvas->Add<UiCanvas>();
  // Anchors and pivots run from 0 to 1 with y upwards, so a box held at the top right needs
  // negative offsets to move inwards.
  const Vec2 tl{0, 1}, tr{1, 1}, bm{0.5f, 0}, br{1, 0}, mid{0.5f, 0.5f};
  IconButton(s, canvas, "Home", "Icon.Home", tl, tl, {20, -20}, 56, [&rt] { rt.LoadScene(1); });
  {
    Object* chip = UiBox(s, "ProjectNamePanel", canvas, tl, tl, {88, -20}, {260, 56});
    chip->Add<UiPanel>()->color = {0.17f, 0.19f, 0.23f, 0.96f};
    chip->Get<UiPanel>()->cornerRadius = 28;
    UiLabel(s, "ProjectName", chip, mid, mid, {}, {220, 56}, "Demo circuit", 22);
  }
  Object* pause = IconButton(s, canvas, "Pause", "Icon.Pause", tr, tr, {-20, -20}, 56, nullptr);
  // Set after creation because the handler needs the button's own pointer to change its icon.
  pause->Get<UiButton>()->onClick = [&rt, pause] {
    bool running = rt.timeScale() > 0;
    rt.SetTimeScale(running ? 0 : 1);
    // `running` is the state before the press, so a circuit that has just stopped shows the play
    // icon.
    pause->FindChild("Icon")->Get<UiImage>()->sprite = running ? "Icon.Play" : "Icon.Pause";
  };
  IconButton(s, canvas, "ZoomIn", "Icon.ZoomIn", tr, tr, {-88, -20}, 56, [&s] {
    // Zooming in lowers the size and stops at 1, zooming out stops at 20. The camera is looked up
    // again on each press and may be absent.
    if (Camera* c = MainCamera(s)) c->orthographicSize = std::max(1.0f, c->orthographicSize - 1);
  });
  IconButton(s, canvas, "ZoomOut", "Icon.ZoomOut", tr, tr, {-156, -20}, 56, [&s] {
    if (Camera* c = MainCamera(s)) c->orthographicSize = std::min(20.0f, c->orthographicSize + 1);
  });

  // The dock.
  Object* dock = UiBox(s, "Dock", canvas, bm, bm, {0, 20}, {300, 84});
  dock->Add<UiPanel>()->color = {0.13f, 0.15f, 0.18f, 0.96f};
  dock->Get<UiPanel>()->cornerRadius = 22;
  const char* modes[3][2] = {{"Edit", "Dock.Edit"}, {"GenerateLine", "Dock.GenerateLine"}, {"Delete", "Dock.Delete"}};
  for (int i = 0; i < 3; ++i) {
    Object* b = UiBox(s, modes[i][0], dock, {0.5f, 0.5f}, mid, {(i - 1) * 96.0f, 0}, {88, 72});
    auto* button = b->Add<UiButton>();
    button->color = {0, 0, 0, 0};
    std::string name = modes[i][0];
    // Pressing the active mode's button again clears the mode. The name is captured by copy
    // because the local is gone when the button is pressed.
    button->onClick = [driver, name] { driver->mode = driver->mode == name ? "" : name; };
    Object* img = UiIcon(s, "Image", b, {0.5f, 1}, {0.5f, 1}, {0, -8}, {34, 34}, modes[i][1]);
    driver->dockImages.push_back(img);
    // Only the visible label says Wire; the mode stays GenerateLine.
    UiLabel(s, "Label", b, {0.5f, 0}, {0.5f, 0}, {0, 6}, {88, 20}, i == 1 ? "Wire" : modes[i][0], 15,
            UiText::Align::Center, Color{0.75f, 0.78f, 0.85f, 1});
  }

  // The component list panel, opened by the add button.
  Object* listPanel = UiBox(s, "ListPanel", canvas, {0, 0.5f}, {0, 0.5f}, {20, 0}, {340, 640});
  listPanel->Add<UiPanel>()->color = {0.13f, 0.15f, 0.18f, 0.98f};
  listPanel->Get<UiPanel>()->cornerRadius = 20;
  UiLabel(s, "Title", listPanel, {0, 1}, {0, 1}, {20, -14}, {240, 40}, "Components", 24, UiText::Align::Left);
  IconButton(s, listPanel, "Close", "Icon.Close", {1, 1}, {1, 1}, {-12, -12}, 40,
             [&rt, listPanel] { Animate(rt, listPanel, false); });
  Object* listObj = UiBox(s, "List", listPanel, {0.5f, 0}, {0.5f, 0}, {0, 12}, {316, 570});
  auto* list = listObj->Add<UiScrollList>();
  Object* content = UiBox(s, "Content", listObj, mid, mid, {}, {316, 570});
  list->content = content;
  for (const CatalogueEntry& row : Catalogue()) {
    const std::string kind(row.typeName);
    Object* e = UiBox(s, kind, content, {0.5f, 1}, {0.5f, 1}, {}, {304, 60});
    auto* b = e->Add<UiButton>();
    b->color = {0.19f, 0.21f, 0.26f, 1};
    b->onClick = [&rt, listPanel] { Animate(rt, listPanel, false); };
    UiIcon(s, "Picture", e, {0, 0.5f}, {0, 0.5f}, {10, 0}, {64, 46}, kind);
    UiLabel(s, "Name", e, {0, 0.5f}, {0, 0.5f}, {88, 0}, {200, 40}, std::string(row.displayName), 18, UiText::Align::Left);
  }
  // Hidden after its children are built; the add button's Animate call makes it active again.
  listPanel->SetActive(false);
  Object* add = IconButton(s, canvas, "AddButton", "Icon.Plus", br, br, {-24, 24}, 68,
                           [&rt, listPanel] { Animate(rt, listPanel, true); });
  add->Get<UiButton>()->color = {0.25f, 0.55f, 1.0f, 1};
}

// ------------------------------------------------------------ a menu-like screen

void BuildMenu(Scene& s) {
  Runtime& rt = s.runtime();
  Object* camObj = Make(s, "Main Camera", nullptr, {0, 0, -10});
  camObj->SetTag("MainCamera");
  camObj->Add<Camera>()->background = {0.075f, 0.082f, 0.10f, 1};
  Object* canvas = s.CreateObject("Canvas");
  canvas->Add<UiCanvas>();
  const Vec2 mid{0.5f, 0.5f}, top{0.5f, 1};
  UiIcon(s, "Logo", canvas, top, top, {-150, -48}, {72, 72}, "Icon.Logo");
  UiLabel(s, "Title", canvas, top, {0, 1}, {-60, -50}, {300, 50}, "Tronivex", 44, UiText::Align::Left);
  UiLabel(s, "Subtitle", canvas, top, {0, 1}, {-60, -100}, {300, 26}, "Logic circuits, live.", 18, UiText::Align::Left,
          Color{0.6f, 0.64f, 0.72f, 1});

  // Adds a titled panel and returns it for the caller to fill. Widths of 380 at x = -400, 0 and
  // 400 leave 20 between neighbours.
  auto card = [&](const std::string& name, const std::string& title, float x) {
    Object* c = UiBox(s, name, canvas, mid, mid, {x, -40}, {380, 520});
    c->Add<UiPanel>()->color = {0.13f, 0.145f, 0.175f, 1};
    c->Get<UiPanel>()->cornerRadius = 18;
    UiLabel(s, "Title", c, {0, 1}, {0, 1}, {22, -16}, {300, 34}, title, 22, UiText::Align::Left);
    return c;
  };
  Object* recent = card("RecentPanel", "Recent projects", -400);
  Object* list = UiBox(s, "List", recent, {0.5f, 0}, {0.5f, 0}, {0, 16}, {350, 440});
  auto* sl = list->Add<UiScrollList>();
  Object* content = UiBox(s, "Content", list, mid, mid, {}, {350, 440});
  sl->content = content;
  const char* names[] = {"Traffic light",      "4-bit counter",   "Half adder",  "Clock divider",
                         "Seven segment test", "Ring oscillator", "Alarm latch", "Dice"};
  for (const char* n : names) {
    Object* e = UiBox(s, n, content, top, top, {}, {340, 56});
    auto* b = e->Add<UiButton>();
    b->color = {0.18f, 0.2f, 0.245f, 1};
    b->onClick = [&rt] { rt.LoadScene(0); };
    Object* icon = UiIcon(s, "Icon", e, {0, 0.5f}, {0, 0.5f}, {14, 0}, {24, 24}, "Icon.File");
    icon->Get<UiImage>()->tint = {0.55f, 0.62f, 0.75f, 1};
    UiLabel(s, "Name", e, {0, 0.5f}, {0, 0.5f}, {52, 0}, {270, 30}, n, 18, UiText::Align::Left);
  }

  Object* create = card("CreatePanel", "New project", 0);
  Object* field = UiBox(s, "ProjectNameField", create, top, top, {0, -70}, {336, 52});
  field->Add<UiText>()->fontSize = 20;
  field->Get<UiText>()->align = UiText::Align::Left;
  field->Add<UiTextInput>()->placeholder = "Project name";
  TextButton(s, create, "Create", "Create", top, top, {0, -138}, {336, 52}, {0.25f, 0.55f, 1.0f, 1},
             [&rt] { rt.LoadScene(0); });
  TextButton(s, create, "AllProjects", "All projects", top, top, {0, -202}, {336, 52}, {0.2f, 0.22f, 0.27f, 1},
             nullptr);
  // The notice is a fixed part of the menu and does not depend on the network state.
  Object* notice = UiBox(s, "NoNetwork", create, {0.5f, 0}, {0.5f, 0}, {0, 20}, {336, 120});
  notice->Add<UiPanel>()->color = {0.35f, 0.16f, 0.16f, 1};
  notice->Get<UiPanel>()->cornerRadius = 14;
  UiIcon(s, "Icon", notice, {0, 0.5f}, {0, 0.5f}, {18, 0}, {36, 36}, "Icon.NoNetwork");
  UiLabel(s, "Text", notice, {0, 0.5f}, {0, 0.5f}, {66, 0}, {250, 80},
          "No internet connection.\nExamples need a network.", 16, UiText::Align::Left);

  Object* examples = card("ExamplesPanel", "Examples", 400);
  UiIcon(s, "Loading", examples, mid, mid, {0, 40}, {48, 48}, "Icon.Spinner");
  UiLabel(s, "Placeholder", examples, mid, mid, {0, -10}, {300, 30}, "Loading examples\xE2\x80\xA6", 18,
          UiText::Align::Center, Color{0.6f, 0.64f, 0.72f, 1});

  UiLabel(s, "Version", canvas, {0, 0}, {0, 0}, {20, 16}, {200, 22}, "Version 0.1.0", 15, UiText::Align::Left,
          Color{0.5f, 0.54f, 0.62f, 1});
  const char* links[] = {"Icon.Globe", "Icon.Link", "Icon.Shield", "Icon.Star"};
  // The row grows leftwards from the bottom right corner: buttons 48 wide on a pitch of 60 leave
  // gaps of 12, and i = 3 ends up at x = -200.
  for (int i = 0; i < 4; ++i)
    IconButton(s, canvas, std::string("Link") + std::to_string(i), links[i], {1, 0}, {1, 0}, {-20 - i * 60.0f, 16}, 48,
               nullptr);
}

}  // namespace

void RegisterDemoScenes(Runtime& rt, int extra) {
  // Workspace first and menu second is the order that LoadScene(0) and LoadScene(1) in the
  // handlers above count on. `extra` is captured by copy because the builder may run after this
  // function has returned.
  rt.RegisterScene("DemoWorkspace", [extra](Scene& s) { BuildWorkspace(s, extra); });
  rt.RegisterScene("DemoMenu", [](Scene& s) { BuildMenu(s); });
}

}  // namespace tvx
