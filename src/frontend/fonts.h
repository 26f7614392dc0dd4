#pragma once
// Text at any size stays sharp: the font is baked at a ladder of sizes and each
// piece of text is drawn with the nearest baked size at or above the one asked for.
#include <string_view>

struct ImFont;
struct ImDrawList;
struct ImVec2;

namespace tvx {

class Fonts {
 public:
  // Builds the atlas of the current ImGui context. Uses DejaVu Sans when it is
  // installed, else ImGui's built-in font scaled.
  void Load();
  ImFont* ForSize(float pixels, bool bold = false) const;
  // Width and height of `text` at `pixels`.
  ImVec2 Measure(std::string_view text, float pixels, bool bold = false) const;
  // Draws `text` with its top-left corner at `topLeft`.
  void Draw(ImDrawList* dl, ImVec2 topLeft, unsigned color, std::string_view text, float pixels,
            bool bold = false) const;
  // Draws `text` centred on `centre`.
  void DrawCentred(ImDrawList* dl, ImVec2 centre, unsigned color, std::string_view text, float pixels,
                   bool bold = false) const;

 private:
  static constexpr int kSizes = 9;
  static constexpr float kBaked[kSizes] = {12, 16, 21, 28, 37, 49, 64, 84, 110};
  ImFont* regular_[kSizes] = {};
  ImFont* bold_[kSizes] = {};
  bool builtIn_ = false;
};

}  // namespace tvx
