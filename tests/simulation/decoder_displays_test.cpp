// The BCD decoder's majority window and patterns, the seven-segment display and
// the LED matrix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing.h"
#include "simulation/decoder_displays.h"
#include "support/workspace_fixture.h"

namespace tvx {
namespace {

using testing::Workspace;

const char* const kBits[] = {"B8", "B4", "B2", "B1"};
const char* const kSegs[] = {"a", "b", "c", "d", "e", "f", "g"};

// Segments a..g lit for each digit.
const char* const kDigitPatterns[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                        "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};

void SetCode(Object* decoder, int code) {
  for (int i = 0; i < 4; ++i) Workspace::SetLevel(decoder, kBits[i], ((code >> (3 - i)) & 1) != 0);
}

// The lit segments as text, e.g. "acdfg".
std::string Shown(Object* decoder) {
  std::string lit;
  for (const char* s : kSegs)
    if (Workspace::Level(decoder, s)) lit += s;
  return lit;
}

// The decoder's lines in the log, in order.
std::vector<std::string> DecoderLines(const Workspace& ws) {
  std::vector<std::string> lines;
  for (const std::string& l : ws.Log())
    if (l.rfind("SevenSegmentDecoder", 0) == 0) lines.push_back(l);
  return lines;
}

TEST(Decoder, FreshDecoderShowsZeroFromItsFirstFrameAndLogsItOnce) {
  Workspace ws;
  Object* d = ws.Place("BCDto7segmentDecoder");
  ws.Step();
  EXPECT_EQ(Shown(d), kDigitPatterns[0]);
  EXPECT_EQ(DecoderLines(ws), std::vector<std::string>{"SevenSegmentDecoder Value = 0"});
  ws.Step(100);
  EXPECT_EQ(DecoderLines(ws).size(), 1u);  // a steady digit is not logged again
}

TEST(Decoder, EachDigitsPatternAndOneLineWhenItShows) {
  Workspace ws;
  Object* d = ws.Place("BCDto7segmentDecoder");
  ws.Step();
  for (int code = 0; code <= 9; ++code) {
    ws.ClearLog();
    SetCode(d, code);
    ws.Step(BCDtoSevenSegDecoder::kWindow);
    EXPECT_EQ(Shown(d), kDigitPatterns[code]) << code;
    const std::vector<std::string> expected =
        code == 0 ? std::vector<std::string>{} : std::vector<std::string>{"SevenSegmentDecoder Value = " + std::to_string(code)};
    EXPECT_EQ(DecoderLines(ws), expected) << code;
  }
}

// Each decoder logs its own changes: two decoders showing different digits.
TEST(Decoder, EveryDecoderLogsItsOwnChanges) {
  Workspace ws;
  Object* a = ws.Place("BCDto7segmentDecoder");
  Object* b = ws.Place("BCDto7segmentDecoder", {8, 0, 0});
  SetCode(b, 9);
  ws.Step(30);
  EXPECT_EQ(ws.LogCount("SevenSegmentDecoder Value = 0"), 2);  // both start at 0
  EXPECT_EQ(ws.LogCount("SevenSegmentDecoder Value = 9"), 1);
  ws.ClearLog();
  SetCode(a, 9);
  ws.Step(30);
  EXPECT_EQ(DecoderLines(ws), std::vector<std::string>{"SevenSegmentDecoder Value = 9"});
}

// 0000 → 0101 in one frame: 0 stays for the first 12 frames that sample 5, and 5
// shows from the 13th, when it holds 13 of the 25 samples.
TEST(Decoder, NewCodeShowsOnceItHoldsTheMajority) {
  Workspace ws;
  Object* d = ws.Place("BCDto7segmentDecoder");
  ws.Step(30);
  SetCode(d, 5);
  for (int frame = 1; frame <= 20; ++frame) {
    ws.ClearLog();
    ws.Step();
    EXPECT_EQ(Shown(d), kDigitPatterns[frame < 13 ? 0 : 5]) << "frame " << frame;
    EXPECT_EQ(ws.LogCount("SevenSegmentDecoder Value = 5"), frame == 13 ? 1 : 0) << "frame " << frame;
  }
}

TEST(Decoder, OneFrameGlitchNeverShows) {
  Workspace ws;
  Object* d = ws.Place("BCDto7segmentDecoder");
  SetCode(d, 3);
  ws.Step(30);
  SetCode(d, 7);
  ws.Step();
  SetCode(d, 3);
  ws.ClearLog();
  for (int frame = 0; frame < 30; ++frame) {
    ws.Step();
    EXPECT_EQ(Shown(d), kDigitPatterns[3]) << frame;
  }
  EXPECT_TRUE(DecoderLines(ws).empty());  // 3 all along: nothing new to log
}

TEST(Decoder, CodesAboveNineKeepThePreviousDigitSilently) {
  Workspace ws;
  Object* d = ws.Place("BCDto7segmentDecoder");
  SetCode(d, 4);
  ws.Step(30);
  SetCode(d, 10);
  ws.Step(13);  // 10 now holds the majority
  ws.ClearLog();
  ws.Step(40);
  EXPECT_EQ(Shown(d), kDigitPatterns[4]);
  EXPECT_TRUE(ws.Log().empty());
  // Back to 4: still the digit shown, so no line; then 6 is new.
  SetCode(d, 4);
  ws.Step(30);
  EXPECT_TRUE(DecoderLines(ws).empty());
  SetCode(d, 6);
  ws.Step(30);
  EXPECT_EQ(DecoderLines(ws), std::vector<std::string>{"SevenSegmentDecoder Value = 6"});
}

// 12 samples of 3 (oldest), 12 of 8 and one of 1: 3 and 8 tie, 3 came first.
TEST(Decoder, TieGoesToTheCodeSampledFirst) {
  std::vector<int> window(12, 3);
  window.insert(window.end(), 12, 8);
  window.push_back(1);
  EXPECT_EQ(BCDtoSevenSegDecoder::GetMostCommonIntegers(window), (std::vector<int>{3, 8}));
  EXPECT_EQ(BCDtoSevenSegDecoder::MostCommonFirst(window), 3);
  std::vector<int> reversed(window.rbegin(), window.rend());  // 1, then twelve 8s, then twelve 3s
  EXPECT_EQ(BCDtoSevenSegDecoder::GetMostCommonIntegers(reversed), (std::vector<int>{8, 3}));
  EXPECT_EQ(BCDtoSevenSegDecoder::MostCommonFirst(reversed), 8);
  // Values outside 0..15 in the window are counted the same way.
  const std::vector<int> odd{-4, 99, 99, -4, 7};
  EXPECT_EQ(BCDtoSevenSegDecoder::GetMostCommonIntegers(odd), (std::vector<int>{-4, 99}));
  EXPECT_EQ(BCDtoSevenSegDecoder::MostCommonFirst(odd), -4);

  // The same window inside a decoder: the frame drops the oldest sample (a 3 is
  // added in front to be dropped) and samples code 1.
  Workspace ws;
  Object* d = ws.Place("BCDto7segmentDecoder");
  auto* dec = d->Get<BCDtoSevenSegDecoder>();
  dec->valuelist[0] = 3;
  for (int i = 0; i < 12; ++i) dec->valuelist[static_cast<size_t>(1 + i)] = 3;
  for (int i = 0; i < 12; ++i) dec->valuelist[static_cast<size_t>(13 + i)] = 8;
  SetCode(d, 1);
  ws.Step();
  EXPECT_EQ(Shown(d), kDigitPatterns[3]);
  EXPECT_EQ(ws.LogCount("SevenSegmentDecoder Value = 3"), 1);
}

TEST(SevenSegmentDisplay, LightsTheSegmentsOfHighInputs) {
  Workspace ws;
  Object* disp = ws.Place("RedSevenSegmentDisplay");
  auto* display = disp->Get<RedSevenSegmentDisplay>();
  const Color unlit = display->color;
  ws.SetLevel(disp, "a", true);
  ws.SetLevel(disp, "g", true);
  ws.Step();
  ASSERT_EQ(display->Outputs.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const bool lit = i == 0 || i == 6;
    EXPECT_EQ(display->Outputs[i]->Get<Sprite>()->tint, lit ? colors::kRed : unlit) << kSegs[i];
  }
  ws.SetLevel(disp, "a", false);
  ws.Step();
  EXPECT_EQ(display->Outputs[0]->Get<Sprite>()->tint, unlit);
}

TEST(SevenSegmentDisplay, ShowsTheDecodersDigitThroughWires) {
  Workspace ws;
  Object* dec = ws.Place("BCDto7segmentDecoder");
  Object* disp = ws.Place("RedSevenSegmentDisplay", {8, 0, 0});
  for (const char* s : kSegs) ASSERT_NE(ws.Wire(dec, s, disp, s), nullptr) << s;
  SetCode(dec, 5);
  ws.Step(15);
  auto* display = disp->Get<RedSevenSegmentDisplay>();
  std::string lit;
  for (size_t i = 0; i < 7; ++i)
    if (display->Outputs[i]->Get<Sprite>()->tint == colors::kRed) lit += kSegs[i];
  EXPECT_EQ(lit, kDigitPatterns[5]);
}

TEST(LedMatrix, LightsTheCrossingsOfHighRowsAndColumns) {
  struct Case {
    std::vector<std::string> high;
    std::vector<int> lit;
  };
  const Case cases[] = {
      {{}, {}},
      {{"R2"}, {}},
      {{"R2", "C5"}, {21}},
      {{"R2", "C5", "C6"}, {21, 22}},
      {{"R0", "R7", "C0", "C7"}, {0, 7, 56, 63}},
  };
  for (const auto& c : cases) {
    Workspace ws;
    Object* m = ws.Place("Red8x8LedMatrixDisplay");
    for (const auto& pin : c.high) ws.SetLevel(m, pin, true);
    ws.Step();
    auto* matrix = m->Get<Red8x8LedMatrixDisplay>();
    ASSERT_EQ(matrix->Output.size(), 64u);
    std::vector<int> lit;
    for (int i = 0; i < 64; ++i) {
      const Color tint = matrix->Output[static_cast<size_t>(i)]->Get<Sprite>()->tint;
      if (tint == colors::kRed) lit.push_back(i);
      else EXPECT_EQ(tint, colors::kBlack) << i;
    }
    EXPECT_EQ(lit, c.lit);
  }
}

}  // namespace
}  // namespace tvx
