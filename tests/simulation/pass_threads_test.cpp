// Compiled passes, on one thread or split over threads, must give what the
// classes' lists give run behaviour by behaviour, level for level and colour for
// colour, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/watched.h"
#include "simulation/pass_threads.h"
#include "simulation/switches.h"
#include "support/workspace_fixture.h"

namespace tvx {
namespace {

using testing::Workspace;

struct Part {
  Object* object;
  std::vector<const char*> inputs;
};

// A random gate circuit with switches, a pulse, constants, fan-out, loops and an
// edit halfway; every pin hole's level and every wire's colours after each frame.
// `uncompiled`: a watched write before every frame, so that no pass runs from its
// records and each class's list runs behaviour by behaviour.
std::string Trace(size_t splitAt, bool uncompiled = false) {
  PassThreads::threshold = splitAt;
  Workspace ws;
  std::mt19937 rng(2026);
  const char* twoInput[] = {"AND", "OR", "NAND", "NOR", "XOR", "XNOR"};
  const char* oneInput[] = {"NOT", "Buffer"};
  std::vector<Part> parts;
  std::vector<Object*> switches;
  for (int i = 0; i < 6; ++i) {
    switches.push_back(ws.Place("ToggleButton", {-10, 3.0f * i, 0}));
    parts.push_back({switches.back(), {}});
  }
  parts.push_back({ws.Place("PulseGen10Hz", {-10, -3, 0}), {}});
  parts.push_back({ws.Place("HighConstant", {-10, -6, 0}), {}});
  parts.push_back({ws.Place("LowConstant", {-10, -9, 0}), {}});
  for (int i = 0; i < 120; ++i) {
    const Vec3 at{4.0f * static_cast<float>(i % 12), 4.0f * static_cast<float>(i / 12), 0};
    if (rng() % 3 == 0)
      parts.push_back({ws.Place(oneInput[rng() % 2], at), {"A"}});
    else
      parts.push_back({ws.Place(twoInput[rng() % 6], at), {"A", "B"}});
  }
  std::vector<Object*> wires;
  const auto outName = [&](Object* o) { return o->FindChild("Y") != nullptr ? "Y" : "Out"; };
  for (const Part& p : parts)
    for (const char* in : p.inputs) {
      Object* from = parts[rng() % parts.size()].object;  // earlier, later or itself: loops too
      if (Object* w = ws.Wire(from, outName(from), p.object, in)) wires.push_back(w);
    }

  std::string trace;
  for (int frame = 0; frame < 40; ++frame) {
    if (frame % 3 == 0) switches[static_cast<size_t>(frame) % switches.size()]->Get<ToggleButton>()->Press();
    if (frame == 20) {  // an edit: the records are made afresh, and split again
      ws.Wire(parts[7].object, "Out", parts[20].object, "A");
      wires.clear();
      for (const Part& p : parts)
        for (const ObjRef& w : Workspace::Pin(p.object, outName(p.object))->Get<LineGeneratorV2>()->Targets)
          if (Object* wire = w.get()) wires.push_back(wire);
    }
    if (uncompiled) WatchedEdits::Note();
    ws.Step();
    for (const Part& p : parts) {
      trace += Workspace::Level(p.object, outName(p.object)) ? '1' : '0';
      for (const char* in : p.inputs) trace += Workspace::Level(p.object, in) ? '1' : '0';
    }
    trace += '|';
    for (Object* w : wires) {
      const Polyline& line = *w->Get<Polyline>();
      const Color start = line.startColor, end = line.endColor;
      trace += start == colors::kGreen ? 'g' : start == colors::kWhite ? 'w' : '?';
      trace += end == colors::kGreen ? 'g' : end == colors::kWhite ? 'w' : '?';
    }
    trace += '\n';
  }
  return trace;
}

// (Each pass has a few hundred records, so the transport's blocks are more than one.)
TEST(PassThreads, SplitAndSerialPassesMatchBehaviourByBehaviourOnARandomCircuit) {
  const size_t threshold = PassThreads::threshold;
  const unsigned helpers = PassThreads::helpers;
  PassThreads::helpers = 3;  // also on a one-core machine

  const uint64_t before = PassThreads::splitPasses;
  const std::string serial = Trace(std::numeric_limits<size_t>::max());
  EXPECT_EQ(PassThreads::splitPasses, before);
  const std::string split = Trace(8);
  EXPECT_GT(PassThreads::splitPasses, before + 40) << "the gate and transport passes should have split";
  const std::string reference = Trace(std::numeric_limits<size_t>::max(), true);

  PassThreads::threshold = threshold;
  PassThreads::helpers = helpers;
  EXPECT_EQ(serial, reference);
  EXPECT_EQ(split, serial);
  EXPECT_NE(serial.find('g'), std::string::npos) << "the circuit never ran";
}

// Chunks cover every record once, for sizes around the number of threads.
TEST(PassThreads, ChunksCoverEveryRecordOnce) {
  const size_t threshold = PassThreads::threshold;
  const unsigned helpers = PassThreads::helpers;
  PassThreads::helpers = 3;
  PassThreads::threshold = 2;
  for (size_t n : {size_t{2}, size_t{3}, size_t{4}, size_t{5}, size_t{7}, size_t{1000}, size_t{100003}}) {
    std::vector<uint8_t> hits(n, 0);
    auto run = [&hits](size_t first, size_t end) {
      for (size_t i = first; i < end; ++i) ++hits[i];
    };
    PassThreads::ForChunks(n, run);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), static_cast<std::ptrdiff_t>(n)) << n;
  }
  PassThreads::threshold = threshold;
  PassThreads::helpers = helpers;
}

}  // namespace
}  // namespace tvx
