/*
 * Bakes each picture at each size into the ImGui font atlas and draws it later as one textured
 * rectangle. Reserve stores the rectangle ids, Paint uses them to fill pixels and record texture
 * coordinates, and Draw reads those coordinates. Until Paint has completed, Draw returns false and
 * callers fall back to shapes.
 */
#include "frontend/picture_atlas.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "frontend/palette.h"

namespace tvx {

constexpr int PictureAtlas::kDiameters[];

namespace {

constexpr int kPad = 1;  // transparent border so bilinear filtering never reads a neighbour

// Anti-aliases an edge over one pixel: full coverage half a pixel inside the radius, 0.5 on it,
// zero half a pixel outside.
float Coverage(float radius, float distance) { return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f); }

struct Rgb {
  float r, g, b;
};
Rgb RgbOf(ImU32 c) {
  return {((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.0f, ((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.0f,
          ((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.0f};
}
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// The colour and alpha of `picture` at distance `d` from the centre of a picture
// of outer radius `r`. Matches the shapes the artwork draws for the same ids.
void Shade(Picture picture, float r, float d, Rgb& rgb, float& alpha) {
  const Rgb white{1, 1, 1};
  // Only alpha fades at the outer edge. The colour stays white there, so filtering brings in no
  // dark fringe.
  alpha = Coverage(r, d);
  if (picture == Picture::Disc) {
    rgb = white;
    return;
  }
  // The 1.2 pixel floor keeps the ring visible at small sizes: radius 4 would otherwise give 1.12.
  const float ring = std::max(1.2f, r * 0.28f);
  const float inner = r - ring;
  const Rgb centre = RgbOf(picture == Picture::Ring ? ui_colors::kWorkspace : ui_colors::kBodyFill);
  // Inside the ring: the centre colour, and for a connected pin a dot.
  rgb = Mix(white, centre, Coverage(inner, d));
  if (picture == Picture::RingWithDot) rgb = Mix(rgb, white, Coverage((r - ring * 0.5f) * 0.52f, d));
}

}  // namespace

PictureAtlas& PictureAtlas::Shared() {
  static PictureAtlas atlas;
  return atlas;
}

// The ids are valid only for this atlas, so Paint must be given the same one.
void PictureAtlas::Reserve(ImFontAtlas* atlas) {
  for (int p = 0; p < kPictures; ++p)
    for (int s = 0; s < kSizes; ++s)
      rectIds_[p][s] = atlas->AddCustomRectRegular(kDiameters[s] + 2 * kPad, kDiameters[s] + 2 * kPad);
}

void PictureAtlas::Paint(ImFontAtlas* atlas) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (!pixels) return;
  for (int p = 0; p < kPictures; ++p)
    for (int s = 0; s < kSizes; ++s) {
      const ImFontAtlasCustomRect* rect = atlas->GetCustomRectByIndex(rectIds_[p][s]);
      // An unpacked rectangle has no usable position; returning here leaves ready_ unset.
      if (!rect || !rect->IsPacked()) return;
      const float r = kDiameters[s] * 0.5f;
      for (int y = 0; y < rect->Height; ++y)
        for (int x = 0; x < rect->Width; ++x) {
          // Measures from pixel centres. For diameter 8 the padded width is 10, so the first
          // column lies 4.5 from the centre and its coverage is zero.
          const float dx = x + 0.5f - rect->Width * 0.5f, dy = y + 0.5f - rect->Height * 0.5f;
          Rgb rgb;
          float alpha;
          Shade(static_cast<Picture>(p), r, std::sqrt(dx * dx + dy * dy), rgb, alpha);
          unsigned char* px = pixels + ((rect->Y + y) * width + (rect->X + x)) * 4;
          px[0] = static_cast<unsigned char>(rgb.r * 255 + 0.5f);
          px[1] = static_cast<unsigned char>(rgb.g * 255 + 0.5f);
          px[2] = static_cast<unsigned char>(rgb.b * 255 + 0.5f);
          px[3] = static_cast<unsigned char>(alpha * 255 + 0.5f);
        }
      // The picture proper, without its padding.
      uv_[p][s][0] = static_cast<float>(rect->X + kPad) / width;
      uv_[p][s][1] = static_cast<float>(rect->Y + kPad) / height;
      uv_[p][s][2] = static_cast<float>(rect->X + rect->Width - kPad) / width;
      uv_[p][s][3] = static_cast<float>(rect->Y + rect->Height - kPad) / height;
    }
  ready_ = true;
}

bool PictureAtlas::Draw(ImDrawList* dl, Picture picture, ImVec2 c, float diameter, unsigned color) const {
  if (!ready_ || diameter > kDiameters[kSizes - 1]) return false;
  // Picks the smallest baked size that is not below the request, so pictures are only ever scaled
  // down: diameter 20 uses 24.
  int s = 0;
  while (s < kSizes - 1 && kDiameters[s] < diameter) ++s;
  const float* uv = uv_[static_cast<int>(picture)][s];
  const float h = diameter * 0.5f;
  // One rectangle takes 6 indices and 4 vertices; the reservation must match what PrimRectUV
  // writes.
  dl->PrimReserve(6, 4);
  dl->PrimRectUV({c.x - h, c.y - h}, {c.x + h, c.y + h}, {uv[0], uv[1]}, {uv[2], uv[3]}, color);
  return true;
}

}  // namespace tvx
