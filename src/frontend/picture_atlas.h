#pragma once
// Small round pictures drawn thousands of times (pin rings, LEDs) baked into the
// font atlas at a ladder of sizes: each one is then two triangles from the same
// texture as the text, instead of a hundred for an anti-aliased circle. Bigger
// than the largest baked size, the artwork draws them as shapes.
struct ImDrawList;
struct ImFontAtlas;
struct ImVec2;

namespace tvx {

enum class Picture { Ring, RingWithDot, Disc };

class PictureAtlas {
 public:
  // Reserves room; call before the font atlas is built.
  void Reserve(ImFontAtlas* atlas);
  // Paints the pictures into the built atlas; call before its texture is made.
  void Paint(ImFontAtlas* atlas);
  // Draws `picture` of `diameter` pixels centred on `centre`, multiplied by
  // `color`. False when no baked size is large enough (the caller draws shapes).
  bool Draw(ImDrawList* dl, Picture picture, ImVec2 centre, float diameter, unsigned color) const;

  static PictureAtlas& Shared();

 private:
  static constexpr int kPictures = 3;
  static constexpr int kSizes = 7;
  static constexpr int kDiameters[kSizes] = {8, 12, 17, 24, 34, 48, 66};
  int rectIds_[kPictures][kSizes] = {};
  float uv_[kPictures][kSizes][4] = {};  // u0, v0, u1, v1
  bool ready_ = false;
};

}  // namespace tvx
