#pragma once
// The app's colours. Scene data uses a few plain semantic colours (pure white,
// blue, green, red, black); the screen shows softer tones of each so the workspace
// reads well on a dark background. Any other colour is shown as it is.
#include <imgui.h>

#include "platform/math.h"

namespace tvx::ui_colors {

inline ImU32 Rgba(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

inline ImU32 Pack(const Color& c) {
  auto ch = [](float v) { return static_cast<int>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

inline ImU32 WithAlpha(ImU32 c, float alpha) {
  int a = static_cast<int>(((c >> IM_COL32_A_SHIFT) & 0xFF) * alpha);
  return (c & ~IM_COL32_A_MASK) | (static_cast<ImU32>(a < 0 ? 0 : a > 255 ? 255 : a) << IM_COL32_A_SHIFT);
}

// Linear mix of two packed colours, t in 0..1.
ImU32 Mix(ImU32 a, ImU32 b, float t);
// Brighter (amount > 0) or darker (amount < 0) by mixing with white or black.
ImU32 Shade(ImU32 c, float amount);

// Workspace
inline const ImU32 kWorkspace = Rgba(22, 25, 31);
inline const ImU32 kOutsideMap = Rgba(15, 17, 21);
inline const ImU32 kGridMinor = Rgba(255, 255, 255, 10);
inline const ImU32 kGridMajor = Rgba(255, 255, 255, 22);
inline const ImU32 kMapBorder = Rgba(98, 114, 146, 150);

// Component bodies
inline const ImU32 kBodyFill = Rgba(40, 45, 57);
inline const ImU32 kBodyFillTop = Rgba(48, 54, 68);
inline const ImU32 kBodyStroke = Rgba(196, 205, 222);
inline const ImU32 kBodyText = Rgba(226, 231, 240);
inline const ImU32 kBodySubtext = Rgba(150, 160, 180);
inline const ImU32 kLead = Rgba(160, 170, 190);
inline const ImU32 kShadow = Rgba(0, 0, 0, 70);

// Semantic tints as shown
inline const ImU32 kWhiteShown = Rgba(226, 231, 240);
inline const ImU32 kBlueShown = Rgba(64, 140, 255);
inline const ImU32 kGreenShown = Rgba(52, 211, 120);
inline const ImU32 kRedShown = Rgba(255, 59, 48);
inline const ImU32 kBlackShown = Rgba(44, 30, 34);

// Lamp, switch
inline const ImU32 kLampOn = Rgba(255, 214, 64);
inline const ImU32 kLampCore = Rgba(255, 250, 220);
inline const ImU32 kLampOff = Rgba(58, 62, 74);
inline const ImU32 kSwitchOn = Rgba(52, 199, 89);
inline const ImU32 kSwitchOff = Rgba(78, 84, 100);
inline const ImU32 kKnob = Rgba(245, 247, 250);

// UI
inline const ImU32 kAccent = Rgba(64, 140, 255);
inline const ImU32 kUiText = Rgba(236, 239, 244);
inline const ImU32 kUiTextDim = Rgba(150, 158, 175);
inline const ImU32 kFieldFill = Rgba(20, 22, 28);
inline const ImU32 kFieldStroke = Rgba(80, 88, 106);

// The colour a tint from scene data is shown in.
ImU32 Shown(const Color& tint);

}  // namespace tvx::ui_colors
