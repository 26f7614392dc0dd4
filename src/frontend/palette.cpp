/*
 * Blends packed colours one 8-bit channel at a time and maps exact scene tints to their screen
 * tones.
 */
#include "frontend/palette.h"

namespace tvx::ui_colors {

ImU32 Mix(ImU32 a, ImU32 b, float t) {
  auto ch = [&](int shift) {
    float x = static_cast<float>((a >> shift) & 0xFF), y = static_cast<float>((b >> shift) & 0xFF);
    // Adding 0.5 before the cast rounds to nearest: 0 and 255 at t = 0.5 give 128.
    return static_cast<ImU32>(x + (y - x) * t + 0.5f) << shift;
  };
  return ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) | ch(IM_COL32_A_SHIFT);
}

ImU32 Shade(ImU32 c, float amount) {
  // The target borrows the alpha of c, so shading leaves transparency unchanged.
  ImU32 target = amount >= 0 ? IM_COL32(255, 255, 255, (c >> IM_COL32_A_SHIFT) & 0xFF)
                             : IM_COL32(0, 0, 0, (c >> IM_COL32_A_SHIFT) & 0xFF);
  return Mix(c, target, amount >= 0 ? amount : -amount);
}

ImU32 Shown(const Color& tint) {
  const float a = tint.a;
  auto is = [&](float r, float g, float b) { return tint.r == r && tint.g == g && tint.b == b; };
  ImU32 base;
  // The comparison is exact and ignores alpha, which is applied to the chosen tone afterwards.
  if (is(1, 1, 1))
    base = kWhiteShown;
  else if (is(0, 0, 1))
    base = kBlueShown;
  else if (is(0, 1, 0))
    base = kGreenShown;
  else if (is(1, 0, 0))
    base = kRedShown;
  else if (is(0, 0, 0))
    base = kBlackShown;
  else
    return Pack(tint);
  return WithAlpha(base, a);
}

}  // namespace tvx::ui_colors
