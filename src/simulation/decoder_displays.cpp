#include "simulation/decoder_displays.h"

#include <algorithm>

#include "platform/drawing.h"

namespace tvx {

// ---- decoder ----

std::vector<int> BCDtoSevenSegDecoder::GetMostCommonIntegers(std::span<const int> values) {
  std::vector<int> distinct;  // in order of first occurrence
  std::vector<int> counts;
  for (int v : values) {
    auto it = std::find(distinct.begin(), distinct.end(), v);
    if (it == distinct.end()) {
      distinct.push_back(v);
      counts.push_back(1);
    } else {
      ++counts[static_cast<size_t>(it - distinct.begin())];
    }
  }
  std::vector<int> result;
  if (counts.empty()) return result;
  const int best = *std::max_element(counts.begin(), counts.end());
  for (size_t i = 0; i < distinct.size(); ++i)
    if (counts[i] == best) result.push_back(distinct[i]);
  return result;
}

int BCDtoSevenSegDecoder::MostCommonFirst(std::span<const int> values) {
  // Codes 0..15 are counted in a table; any other value (the window is a public
  // field) takes the general count.
  std::array<int, 16> counts{};
  bool small = true;
  for (int v : values) {
    if (static_cast<unsigned>(v) >= counts.size()) {
      small = false;
      break;
    }
    ++counts[static_cast<size_t>(v)];
  }
  int best = 0, bestCount = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    const int c = small ? counts[static_cast<size_t>(v)]
                        : static_cast<int>(std::count(values.begin(), values.end(), v));
    if (c > bestCount) {  // strictly more: among ties the first occurrence stays
      best = v;
      bestCount = c;
    }
  }
  return best;
}

void BCDtoSevenSegDecoder::Update() {
  if (!pins_.Sync(object(), Inputs, Outputs)) return;
  std::copy(valuelist.begin() + 1, valuelist.end(), valuelist.begin());
  valuelist[kWindow - 1] = 8 * pins_.in[0].Get() + 4 * pins_.in[1].Get() + 2 * pins_.in[2].Get() + pins_.in[3].Get();
  const int code = MostCommonFirst(valuelist);
  if (code < 0 || code > 9) return;
  static constexpr const char* kLines[10] = {
      "SevenSegmentDecoder Value = 0", "SevenSegmentDecoder Value = 1", "SevenSegmentDecoder Value = 2",
      "SevenSegmentDecoder Value = 3", "SevenSegmentDecoder Value = 4", "SevenSegmentDecoder Value = 5",
      "SevenSegmentDecoder Value = 6", "SevenSegmentDecoder Value = 7", "SevenSegmentDecoder Value = 8",
      "SevenSegmentDecoder Value = 9"};
  const auto& segments = kSegments[static_cast<size_t>(code)];
  for (size_t i = 0; i < segments.size(); ++i) pins_.out[i].Set(segments[i]);
  // Logged when the digit shown changes, not every frame: a decoder left running
  // would otherwise write a line per frame for as long as the app runs.
  if (code != loggedCode_) Log(kLines[code]);
  loggedCode_ = code;
}

// ---- seven-segment display ----

void RedSevenSegmentDisplay::Update() {
  const auto& inputs = inputs_.Sync(object(), Inputs);
  const auto& images = images_.Sync(object(), Outputs);
  const size_t n = std::min(inputs.size(), images.size());
  for (size_t i = 0; i < n; ++i)
    if (Sprite* s = images[i].get()) s->tint = inputs[i].Get() ? colors::kRed : color;
}

// ---- LED matrix ----

void Red8x8LedMatrixDisplay::Update() {
  if (!pins_.Sync(object(), Input, {})) return;
  const auto& leds = leds_.Sync(object(), Output);
  const size_t n = std::min<size_t>(leds.size(), 64);
  bool rows[8], cols[8];
  for (int i = 0; i < 8; ++i) {
    rows[i] = pins_.in[static_cast<size_t>(i)].Get();
    cols[i] = pins_.in[static_cast<size_t>(8 + i)].Get();
  }
  for (size_t i = 0; i < n; ++i)
    if (Sprite* s = leds[i].get()) s->tint = rows[i / 8] && cols[i % 8] ? colors::kRed : colors::kBlack;
}

}  // namespace tvx
