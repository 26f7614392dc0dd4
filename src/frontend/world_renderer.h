#pragma once
// Draws the world of the loaded scene through its main camera: the workspace
// backdrop (map rectangle and grid; the frame must be cleared to the workspace
// colour, see BackgroundColor), every wire polyline and every sprite, culled
// to the view and ordered by sorting order, then scene order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontend/wire_drawing.h"

struct ImDrawList;

namespace tvx {

class Behaviour;
class Camera;
class Fonts;
class Object;
class Runtime;
class Scene;

class WorldRenderer {
 public:
  explicit WorldRenderer(const Fonts& fonts) : fonts_(fonts) {}

  // `dl` covers the whole drawable in pixels (ImGui coordinates, y down).
  void Draw(ImDrawList* dl, const Runtime& runtime, double time);

  // What the last frame drew, for the frame-time overlay and tests.
  size_t spritesDrawn() const { return spritesDrawn_; }
  size_t linesDrawn() const { return linesDrawn_; }

  // The colour to clear the frame to before drawing (RGBA packed as ImU32).
  static unsigned BackgroundColor(const Runtime& runtime);

  // The map rectangle, in world units, centred on the origin.
  float mapWidth = 85, mapLength = 60;

 private:
  struct View;
  struct Item {
    const Behaviour* drawing;  // Sprite or Polyline
    const Object* object;
    float wx, wy, sx, sy;  // world position and scale of the object
    int sortingOrder;
    uint32_t sequence;  // scene order
    bool isLine;
    uint8_t kind;  // art::Kind of a sprite
  };
  void Collect(const Object* o, float px, float py, float sx, float sy, const View& view, const Object* project);
  void CollectDrawing(const Behaviour* b, const Object* o, float wx, float wy, float wsx, float wsy, const View& view);
  void DrawBackdrop(ImDrawList* dl, const View& view) const;
  void DrawSprite(ImDrawList* dl, const Item& item, const View& view, int detailCap, double time) const;
  void DrawLine(ImDrawList* dl, const Item& item, const View& view, bool glow) const;
  void DrawJunctions(ImDrawList* dl, const View& view) const;

  const Fonts& fonts_;
  std::vector<Item> items_;
  WireLaneCache lanes_;
  uint32_t sequence_ = 0;
  size_t spritesDrawn_ = 0, linesDrawn_ = 0;
  bool mixedOrders_ = false;
  int firstOrder_ = 0;
};

}  // namespace tvx
