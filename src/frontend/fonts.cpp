/*
 * Fills ImGui's font atlas with a regular and a bold face at each baked size, shares that atlas
 * with the pictures of PictureAtlas, and measures and draws text from it. Load has to run first,
 * with an ImGui context current, because it fills the font pointers ForSize hands out; until then
 * Measure gives zero and Draw does nothing. Both pick their font through ForSize, so text takes up
 * the size it was measured at.
 */
#include "frontend/fonts.h"

#include <imgui.h>

#include <cstdio>

#include "frontend/picture_atlas.h"

namespace tvx {

namespace {
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool Exists(const char* path) {
  if (std::FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

// Latin with the extended letters project names use, arrows, the dash the notices
// use and the ellipsis.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x03A3, 0x03A3, 0x2014, 0x2014,
                           0x2026, 0x2026, 0x2190, 0x2193, 0};
}  // namespace

constexpr float Fonts::kBaked[];

void Fonts::Load() {
  ImGuiIO& io = ImGui::GetIO();
  // Drops the fonts of an earlier Load. The slots are all refilled below, but an ImFont pointer
  // kept elsewhere from before would dangle.
  io.Fonts->Clear();
  const bool haveRegular = Exists(kRegularPath);
  const bool haveBold = Exists(kBoldPath);
  builtIn_ = !haveRegular;
  if (builtIn_) {
    ImFontConfig cfg;
    cfg.SizePixels = 13;
    ImFont* f = io.Fonts->AddFontDefault(&cfg);
    // The slots share one font, which is why ForSize can return slot 0 for whatever size is asked.
    for (int i = 0; i < kSizes; ++i) regular_[i] = bold_[i] = f;
    PictureAtlas::Shared().Reserve(io.Fonts);
    io.Fonts->Build();
    PictureAtlas::Shared().Paint(io.Fonts);
    return;
  }
  for (int i = 0; i < kSizes; ++i) {
    ImFontConfig cfg;
    // Large sizes need no horizontal oversampling; it only grows the atlas.
    cfg.OversampleH = kBaked[i] < 30 ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = kBaked[i] < 30;
    regular_[i] = io.Fonts->AddFontFromFileTTF(kRegularPath, kBaked[i], &cfg, kRanges);
    bold_[i] = haveBold ? io.Fonts->AddFontFromFileTTF(kBoldPath, kBaked[i], &cfg, kRanges) : regular_[i];
  }
  // Build packs the atlas and makes its pixels, so space is reserved before it and painted after
  // it.
  PictureAtlas::Shared().Reserve(io.Fonts);
  io.Fonts->Build();
  PictureAtlas::Shared().Paint(io.Fonts);
}

// The 3% tolerance lets a size just above a baked one still use it: 16.4 becomes 15.9 and takes
// the 16 font, while 17 becomes 16.49 and takes 21. Above about 113 pixels the largest font is
// stretched.
ImFont* Fonts::ForSize(float pixels, bool bold) const {
  ImFont* const* set = bold ? bold_ : regular_;
  if (builtIn_) return set[0];
  for (int i = 0; i < kSizes; ++i)
    if (kBaked[i] >= pixels * 0.97f) return set[i];
  return set[kSizes - 1];
}

ImVec2 Fonts::Measure(std::string_view text, float pixels, bool bold) const {
  ImFont* f = ForSize(pixels, bold);
  if (!f) return {0, 0};
  // The huge width limit and the zero wrap width keep the text from being cut or wrapped. The end
  // is passed explicitly because a string_view need not be null-terminated.
  return f->CalcTextSizeA(pixels, 1e9f, 0, text.data(), text.data() + text.size());
}

void Fonts::Draw(ImDrawList* dl, ImVec2 topLeft, unsigned color, std::string_view text, float pixels, bool bold) const {
  ImFont* f = ForSize(pixels, bold);
  if (!f || text.empty()) return;
  dl->AddText(f, pixels, topLeft, color, text.data(), text.data() + text.size());
}

void Fonts::DrawCentred(ImDrawList* dl, ImVec2 centre, unsigned color, std::string_view text, float pixels,
                        bool bold) const {
  ImVec2 s = Measure(text, pixels, bold);
  Draw(dl, {centre.x - s.x * 0.5f, centre.y - s.y * 0.5f}, color, text, pixels, bold);
}

}  // namespace tvx
