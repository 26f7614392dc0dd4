// The scene runtime's timing and lookup rules, as tables of frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/templates.h"
#include "platform/ui.h"
#include "platform/ui_builder.h"
#include "platform/ui_column_tabs.h"
#include "platform/watched.h"

namespace tvx {
namespace {

constexpr double kDt = 1.0 / 60;

// Records which callback ran in which frame: "<frame>:<name>:<callback>".
struct Journal {
  std::vector<std::string> lines;
};

class Recorder : public Behaviour {
 public:
  Recorder(Journal* j, std::string name) : journal_(j), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("Fixed"); }
  void LateUpdate() override { Note("Late"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool OnMessage(std::string_view m) override {
    if (m != "Ping") return false;
    Note("Ping");
    return true;
  }

 private:
  void Note(const char* what) {
    journal_->lines.push_back(std::to_string(runtime().frameCount()) + ":" + name_ + ":" + what);
  }
  Journal* journal_;
  std::string name_;
};

// Counts Update calls only.
class UpdateCounter : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() : runtime(Platform{&log}) { log.SetCapture(true); }
  // Registers a scene built by `build` and loads it.
  void Boot(Runtime::SceneBuilder build) {
    runtime.RegisterScene("Test", std::move(build));
    runtime.LoadSceneNow(0);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(kDt);
  }
  std::vector<std::string> Filter(const std::string& needle) const {
    std::vector<std::string> out;
    for (const auto& l : journal.lines)
      if (l.find(needle) != std::string::npos) out.push_back(l);
    return out;
  }

  Journal journal;  // outlives the runtime: OnDestroy writes to it
  DebugLog log;
  Runtime runtime;
};

TEST_F(RuntimeTest, AwakeThenStartBeforeTheFirstUpdateAndLateAfterIt) {
  Boot([&](Scene& s) { s.CreateObject("a")->Add<Recorder>(&journal, "a"); });
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"0:a:Awake"}));
  Steps(1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"0:a:Awake", "1:a:Start", "1:a:Update", "1:a:Late"}));
}

TEST_F(RuntimeTest, ObjectsMadeDuringUpdateStartNextFrame) {
  struct Spawner : Behaviour {
    Journal* j = nullptr;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      scene().CreateObject("late")->Add<Recorder>(j, "late");
    }
  };
  Boot([&](Scene& s) { s.CreateObject("spawner")->Add<Spawner>()->j = &journal; });
  Steps(2);
  EXPECT_EQ(Filter("late"),
            (std::vector<std::string>{"1:late:Awake", "2:late:Start", "2:late:Fixed", "2:late:Update", "2:late:Late"}));
}

TEST_F(RuntimeTest, DestroyedObjectStaysAChildUntilTheFrameEnds) {
  Object* parent = nullptr;
  Object* child = nullptr;
  Boot([&](Scene& s) {
    parent = s.CreateObject("parent");
    child = s.CreateObject("child", parent);
    child->SetTag("Line");
    child->Add<Recorder>(&journal, "child");
  });
  ObjRef ref(child);
  struct Killer : Behaviour {
    ObjRef victim;
    std::vector<size_t> childCountsSeen;
    void Update() override {
      if (Object* v = victim.get()) v->Destroy();
    }
    void LateUpdate() override { childCountsSeen.push_back(scene().Find("parent")->childCount()); }
  };
  auto* killer = runtime.scene().CreateObject("killer")->Add<Killer>();
  killer->victim = child;
  Steps(1);
  EXPECT_EQ(killer->childCountsSeen, (std::vector<size_t>{1}));  // still there in LateUpdate
  EXPECT_FALSE(ref);
  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_EQ(runtime.scene().Find("child"), nullptr);
  EXPECT_EQ(runtime.scene().FindWithTag("Line"), nullptr);
  EXPECT_EQ(runtime.scene().FindPath("parent/child"), nullptr);
  EXPECT_EQ(Filter("OnDestroy"), (std::vector<std::string>{"1:child:OnDestroy"}));
}

TEST_F(RuntimeTest, DestroyTakesTheSubtree) {
  Boot([&](Scene& s) {
    Object* a = s.CreateObject("a");
    Object* b = s.CreateObject("b", a);
    s.CreateObject("c", b)->Add<Recorder>(&journal, "c");
  });
  ObjRef c(runtime.scene().FindPath("a/b/c"));
  runtime.scene().Find("a")->Destroy();
  EXPECT_TRUE(c);  // until the frame ends
  Steps(1);
  EXPECT_FALSE(c);
  EXPECT_EQ(runtime.scene().objectCount(), 0u);
  EXPECT_EQ(Filter("OnDestroy").size(), 1u);
}

TEST_F(RuntimeTest, TimeScaleZeroStopsFixedStepsInvocationsAndWaitsButNotUpdate) {
  struct Counters : Behaviour {
    int updates = 0, fixed = 0, invoked = 0, steps = 0;
    void Start() override {
      InvokeRepeating("Tick", 0, 0.05, [this] { ++invoked; });
      Sequence s;
      for (int i = 0; i < 100; ++i) s.Do([this] { ++steps; }).Wait(0.0000001);
      runtime().StartSequence(object(), std::move(s));
    }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
  };
  Counters* c = nullptr;
  Boot([&](Scene& s) { c = s.CreateObject("c")->Add<Counters>(); });
  Steps(10);
  const int fixed = c->fixed, invoked = c->invoked, steps = c->steps;
  EXPECT_GT(fixed, 0);
  EXPECT_GT(invoked, 0);
  EXPECT_EQ(steps, 10);  // one step at Start in frame 1, then one per frame
  runtime.SetTimeScale(0);
  Steps(30);
  EXPECT_EQ(c->updates, 40);
  EXPECT_EQ(c->fixed, fixed);
  EXPECT_EQ(c->invoked, invoked);
  EXPECT_EQ(c->steps, steps);
  runtime.SetTimeScale(1);
  Steps(1);
  EXPECT_EQ(c->steps, steps + 1);
}

TEST_F(RuntimeTest, RepeatingInvocationRunsAtEveryPeriodOfScaledTime) {
  struct Clock : Behaviour {
    std::vector<double> times;
    void Awake() override {
      InvokeRepeating("Run", 0, 0.5, [this] { times.push_back(runtime().time()); });
    }
  };
  Clock* clock = nullptr;
  Boot([&](Scene& s) { clock = s.CreateObject("clock")->Add<Clock>(); });
  const double start = runtime.time();
  Steps(60 * 2 + 1);  // a little over two seconds
  ASSERT_EQ(clock->times.size(), 5u);
  for (size_t k = 0; k < clock->times.size(); ++k) {
    // Each run happens in the first frame at or after start + k * 0.5.
    const double due = start + 0.5 * static_cast<double>(k);
    EXPECT_GE(clock->times[k] + 1e-9, due) << k;
    EXPECT_LE(clock->times[k], due + kDt + 1e-9) << k;
  }
}

TEST_F(RuntimeTest, DelayedInvocationRunsOnceAndEndsWithItsObject) {
  struct Delayed : Behaviour {
    int* runs = nullptr;
    void Awake() override {
      Invoke("Later", 0.1, [this] { ++*runs; });
    }
  };
  int first = 0, second = 0;
  Boot([&](Scene& s) {
    s.CreateObject("kept")->Add<Delayed>()->runs = &first;
    s.CreateObject("gone")->Add<Delayed>()->runs = &second;
  });
  runtime.scene().Find("gone")->Destroy();
  Steps(20);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(RuntimeTest, CancelInvokeByName) {
  struct Repeater : Behaviour {
    int runs = 0;
    void Awake() override { InvokeRepeating("R", 0, 0.1, [this] { ++runs; }); }
  };
  Repeater* r = nullptr;
  Boot([&](Scene& s) { r = s.CreateObject("r")->Add<Repeater>(); });
  Steps(1);
  EXPECT_TRUE(r->IsInvoking("R"));
  r->CancelInvoke("R");
  const int runs = r->runs;
  Steps(30);
  EXPECT_EQ(r->runs, runs);
  EXPECT_FALSE(r->IsInvoking("R"));
}

TEST_F(RuntimeTest, ElevenStepSequenceAdvancesOneStepPerFrameAndEndsWithItsOwner) {
  std::vector<std::pair<uint64_t, int>> seen;  // (frame, k)
  Boot([&](Scene& s) { s.CreateObject("panel"); });
  Object* panel = runtime.scene().Find("panel");
  Steps(1);
  Sequence seq;
  for (int k = 0; k <= 10; ++k) seq.Do([&, k] { seen.push_back({runtime.frameCount(), k}); }).Wait(0.0000001);
  seq.Do([&] { seen.push_back({runtime.frameCount(), 99}); });
  runtime.StartSequence(panel, std::move(seq));
  Steps(12);
  ASSERT_EQ(seen.size(), 12u);
  for (int k = 0; k <= 10; ++k) EXPECT_EQ(seen[k], (std::pair<uint64_t, int>{1 + k, k}));
  EXPECT_EQ(seen[11], (std::pair<uint64_t, int>{12, 99}));  // the final step on the 12th frame

  // A sequence whose owner is destroyed stops.
  int steps = 0;
  Sequence forever;
  for (int k = 0; k < 50; ++k) forever.Do([&] { ++steps; }).Wait(0.0000001);
  runtime.StartSequence(panel, std::move(forever));
  Steps(3);
  panel->Destroy();
  Steps(5);
  EXPECT_EQ(steps, 5);  // start + 3 frames + the frame of the destroy
  EXPECT_EQ(runtime.runningSequences(), 0u);
}

TEST_F(RuntimeTest, FixedStepsFollowScaledTime) {
  struct Fixed : Behaviour {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  Fixed* f = nullptr;
  Boot([&](Scene& s) { f = s.CreateObject("f")->Add<Fixed>(); });
  Steps(60);  // one second
  EXPECT_EQ(f->fixed, 50);
}

// What one frame runs: fixed steps, the runs of a 0.05 s repeating invocation (a
// 10 Hz clock's half period) and of a delayed one.
struct CatchUpCounters : Behaviour {
  int fixed = 0, repeats = 0, once = 0;
  void Awake() override {
    InvokeRepeating("Clock", 0, 0.05, [this] { ++repeats; });
    Invoke("Once", 0.2, [this] { ++once; });
  }
  void FixedUpdate() override { ++fixed; }
};

// A frame catches up at most kMaxFrameDelta of scaled time: up to it nothing changes,
// past it (or a frame time of infinity) the frame counts as kMaxFrameDelta; NaN as none.
TEST_F(RuntimeTest, FrameTimeIsCappedForFixedStepsAndInvocations) {
  const double cap = Runtime::kMaxFrameDelta;
  const struct {
    double dt;
    double scaled;  // scaled time after three frames
  } cases[] = {
      {kDt, 3 * kDt},
      {0.1, 0.3},
      {cap, 1},
      {0.5, 1},
      {1e20, 1},
      {std::numeric_limits<double>::infinity(), 1},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    Runtime rt(Platform{&log});
    CatchUpCounters* counters = nullptr;
    rt.RegisterScene("Test", [&](Scene& s) { counters = s.CreateObject("c")->Add<CatchUpCounters>(); });
    rt.LoadSceneNow(0);
    for (int i = 0; i < 3; ++i) rt.Step(c.dt);
    EXPECT_NEAR(rt.time(), c.scaled, 1e-12);
    if (!std::isnan(c.dt)) {
      EXPECT_DOUBLE_EQ(rt.unscaledTime(), 3 * c.dt);  // real time is as given
    }
    EXPECT_EQ(counters->fixed, static_cast<int>(std::floor(c.scaled / 0.02 + 1e-9)));
    EXPECT_EQ(counters->repeats, static_cast<int>(std::floor(c.scaled / 0.05 + 1e-9)) + 1);
    EXPECT_EQ(counters->once, c.scaled >= 0.2 ? 1 : 0);
  }
}

// A step or period too small to catch up (or to move the clock at all) still ends
// the frame after kMaxCatchUpRuns runs, and the next frame runs normally again.
TEST_F(RuntimeTest, TinyFixedStepsAndPeriodsStopAtTheCatchUpCap) {
  struct Tiny : Behaviour {
    int fixed = 0, repeats = 0;
    void Awake() override { InvokeRepeating("Fast", 0, 1e-300, [this] { ++repeats; }); }
    void FixedUpdate() override { ++fixed; }
  };
  Tiny* t = nullptr;
  Boot([&](Scene& s) { t = s.CreateObject("t")->Add<Tiny>(); });
  runtime.fixedDeltaTime = 1e-300;
  runtime.Step(kDt);
  EXPECT_EQ(t->fixed, Runtime::kMaxCatchUpRuns);
  EXPECT_EQ(t->repeats, Runtime::kMaxCatchUpRuns);
  runtime.Step(kDt);
  EXPECT_EQ(t->fixed, 2 * Runtime::kMaxCatchUpRuns);
  EXPECT_EQ(t->repeats, 2 * Runtime::kMaxCatchUpRuns);
  // Back to a normal step: the dropped backlog is not run later.
  runtime.fixedDeltaTime = 0.02;
  t->CancelInvoke("Fast");
  runtime.Step(0.05);
  EXPECT_EQ(t->fixed, 2 * Runtime::kMaxCatchUpRuns + 2);
}

// A process that is about to exit leaves its scene unfreed, but every OnDestroy
// still runs, in the order an ordinary end of the runtime runs them.
TEST_F(RuntimeTest, AnAbandonedSceneEndsAsAFreedOneDoes) {
  const auto build = [](Journal* j) {
    return [j](Scene& s) {
      Object* root = s.CreateObject("root");
      root->Add<Recorder>(j, "root");
      Object* mid = s.CreateObject("mid", root);
      mid->Add<Recorder>(j, "mid");
      s.CreateObject("leaf", mid)->Add<Recorder>(j, "leaf");
      s.CreateObject("second")->Add<Recorder>(j, "second");
    };
  };
  Journal freedJournal, abandonedJournal;
  {
    Runtime freed;
    freed.RegisterScene("Test", build(&freedJournal));
    freed.LoadSceneNow(0);
    freed.Step(kDt);
  }
  Runtime abandoned;
  abandoned.RegisterScene("Test", build(&abandonedJournal));
  abandoned.LoadSceneNow(0);
  abandoned.Step(kDt);
  abandoned.AbandonSceneAtExit();
  EXPECT_FALSE(abandoned.HasScene());
  EXPECT_EQ(abandonedJournal.lines, freedJournal.lines);
  std::vector<std::string> ends;
  for (const std::string& l : abandonedJournal.lines)
    if (l.ends_with(":OnDestroy")) ends.push_back(l);
  EXPECT_EQ(ends, (std::vector<std::string>{"1:root:OnDestroy", "1:mid:OnDestroy", "1:leaf:OnDestroy",
                                            "1:second:OnDestroy"}));
}

TEST_F(RuntimeTest, SceneLoadDestroysEveryOldObjectAndBuildsTheNew) {
  runtime.RegisterScene("First", [&](Scene& s) {
    s.CreateObject("old")->Add<Recorder>(&journal, "old");
    s.CreateObject("old2", s.CreateObject("oldparent"))->Add<Recorder>(&journal, "old2");
  });
  runtime.RegisterScene("Second", [&](Scene& s) { s.CreateObject("new")->Add<Recorder>(&journal, "new"); });
  runtime.LoadSceneNow(0);
  ObjRef old(runtime.scene().Find("old"));
  runtime.SetTimeScale(0);
  Steps(1);
  runtime.LoadScene("Second");
  EXPECT_TRUE(old);  // loads at the end of the frame
  Steps(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(runtime.sceneIndex(), 1);
  EXPECT_EQ(runtime.scene().Find("old"), nullptr);
  EXPECT_NE(runtime.scene().Find("new"), nullptr);
  EXPECT_EQ(runtime.timeScale(), 0);  // survives the load
  EXPECT_EQ(Filter("OnDestroy"), (std::vector<std::string>{"2:old:OnDestroy", "2:old2:OnDestroy"}));
  EXPECT_EQ(Filter(":new:"), (std::vector<std::string>{"2:new:Awake"}));
  Steps(1);
  EXPECT_EQ(Filter(":new:"), (std::vector<std::string>{"2:new:Awake", "3:new:Start", "3:new:Update", "3:new:Late"}));
}

TEST_F(RuntimeTest, AwakeRunsAfterTheWholeSceneIsBuilt) {
  struct Finder : Behaviour {
    bool sawLater = false;
    void Awake() override { sawLater = scene().Find("later") != nullptr; }
  };
  Finder* f = nullptr;
  Boot([&](Scene& s) {
    f = s.CreateObject("finder")->Add<Finder>();
    s.CreateObject("later");
  });
  EXPECT_TRUE(f->sawLater);
}

TEST_F(RuntimeTest, LookupsStayRightAfterRenameReparentAndDestroy) {
  Boot([](Scene&) {});
  Scene& s = runtime.scene();
  Object* a = s.CreateObject("A");
  Object* b = s.CreateObject("B");
  Object* pin = s.CreateObject("Y", a);
  Object* hole = s.CreateObject("PinHole", pin);
  for (Object* o : {a, b, hole}) o->SetTag("T");

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::pair<std::string, Object*>> finds;  // name → expected
    std::string path;
    Object* pathHit;
    std::vector<Object*> tagged;
  };
  std::vector<Case> cases = {
      {"initial", [] {}, {{"A", a}, {"B", b}}, "A/Y/PinHole", hole, {a, b, hole}},
      {"rename A to 3", [&] { a->SetName("3"); }, {{"A", nullptr}, {"3", a}}, "3/Y/PinHole", hole, {a, b, hole}},
      {"reparent pin under B", [&] { pin->SetParent(b, false); }, {{"Y", pin}}, "B/Y/PinHole", hole, {a, b, hole}},
      {"old path gone", [] {}, {}, "3/Y/PinHole", nullptr, {a, b, hole}},
      {"retag B", [&] { b->SetTag("Other"); }, {}, "B/Y/PinHole", hole, {a, hole}},
      {"second object named 3 is found after the first", [&] { s.CreateObject("3"); }, {{"3", a}}, "3", a, {a, hole}},
  };
  for (auto& c : cases) {
    c.act();
    for (auto& [name, expected] : c.finds) EXPECT_EQ(s.Find(name), expected) << c.what << " " << name;
    EXPECT_EQ(s.FindPath(c.path), c.pathHit) << c.what;
    EXPECT_EQ(s.FindAllWithTag("T"), c.tagged) << c.what;
  }
  a->Destroy();
  Steps(1);
  EXPECT_NE(s.Find("3"), nullptr);  // the other "3" remains
  EXPECT_EQ(s.FindAllWithTag("T"), (std::vector<Object*>{hole}));
}

// Names of digits hash to their value, so "7", "07" and "007" share a hash and
// must still be told apart; names that empty their bucket and come back after the
// index swept its empty buckets must land in a live bucket, not a remembered one.
TEST_F(RuntimeTest, NameIndexTellsNumberedNamesApartAndOutlivesItsSweep) {
  Boot([](Scene&) {});
  Scene& s = runtime.scene();
  // Enough other names to go at once for the index to sweep the emptied buckets.
  std::vector<Object*> others;
  for (int i = 0; i < 200; ++i) others.push_back(s.CreateObject("Gone" + std::to_string(i)));
  for (int i = 0; i < 200; ++i) others.push_back(s.CreateObject(std::to_string(1000 + i)));
  const std::vector<std::string> names = {"7", "07", "007", "70", "7a", "a7", "0", "00", "999999999999999999",
                                          "1000000000000000000000", "PinHole"};
  std::vector<Object*> made;
  for (const std::string& n : names) made.push_back(s.CreateObject(n));
  // Objects point at the index's copy of their name: those that stay keep it
  // through the sweeps, by destruction and by renaming.
  std::vector<Object*> kept;
  for (int i = 0; i < 100; ++i) kept.push_back(s.CreateObject("Kept" + std::to_string(i)));
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(s.Find(names[i]), made[i]) << names[i];
    EXPECT_EQ(s.FindAllByName(names[i]), (std::vector<Object*>{made[i]})) << names[i];
  }
  EXPECT_EQ(s.Find("0007"), nullptr);

  // The names just used go first, so their buckets are among the swept ones.
  for (Object* o : made) o->Destroy();
  for (Object* o : others) o->Destroy();
  Steps(1);
  for (const std::string& n : names) EXPECT_EQ(s.Find(n), nullptr) << n;
  for (const std::string& n : names) {
    Object* again = s.CreateObject(n);
    EXPECT_EQ(s.Find(n), again) << n;
    EXPECT_EQ(s.FindPath(n), again) << n;
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(kept[i]->name(), "Kept" + std::to_string(i));
  for (int i = 0; i < 100; ++i) kept[i]->SetName("Renamed" + std::to_string(i));
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(kept[i]->name(), "Renamed" + std::to_string(i));
    EXPECT_EQ(s.Find("Renamed" + std::to_string(i)), kept[i]);
    EXPECT_EQ(s.Find("Kept" + std::to_string(i)), nullptr);
  }
}

// The index keeps no list for a name several objects share until a lookup asks
// for it, then makes it from the scene and keeps it. Random scripts of creations,
// renames, reparentings and destructions, with lookups at random moments (so
// names go back and forth between kept and unkept), must find what a walk over
// the whole scene finds: the earliest created object of a name first.
TEST_F(RuntimeTest, NameLookupsMatchAWalkOverTheSceneWhateverTheOrderOfEditsAndLookups) {
  Boot([](Scene&) {});
  Scene& s = runtime.scene();
  const std::vector<std::string> names = {"PinHole", "A", "B", "Line0", "7", "Solo"};
  const auto walk = [&s](std::string_view name) {
    std::vector<Object*> found, stack(s.roots().begin(), s.roots().end());
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (o->name() == name) found.push_back(o);
      for (Object* c : o->children()) stack.push_back(c);
    }
    std::sort(found.begin(), found.end(), [](Object* a, Object* b) { return a->id() < b->id(); });
    return found;
  };
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int script = 0; script < 40; ++script) {
    std::vector<ObjRef> made;
    const auto pick = [&]() -> Object* {
      for (int tries = 0; tries < 4 && !made.empty(); ++tries)
        if (Object* o = made[next(static_cast<uint32_t>(made.size()))].get(); o != nullptr && !o->destroyPending())
          return o;
      return nullptr;
    };
    for (int step = 0; step < 300; ++step) {
      const std::string& name = names[next(static_cast<uint32_t>(names.size()))];
      switch (next(8)) {
        case 0: case 1: case 2:
          made.push_back(s.CreateObject(name, next(2) == 0 ? nullptr : pick()));
          break;
        case 3:
          if (Object* o = pick()) o->SetName(name);
          break;
        case 4:
          if (Object* o = pick(); o != nullptr && next(3) == 0) o->Destroy();
          if (next(4) == 0) Steps(1);
          break;
        case 5: {
          Object* o = pick();
          Object* under = pick();
          bool cycle = false;
          for (Object* p = under; p != nullptr; p = p->parent()) cycle |= p == o;
          if (o != nullptr && !cycle) o->SetParent(under, false);
          break;
        }
        default: {
          const std::vector<Object*> expected = walk(name);
          ASSERT_EQ(s.FindAllByName(name), expected) << "script " << script << " step " << step << " " << name;
          ASSERT_EQ(s.Find(name), expected.empty() ? nullptr : expected.front()) << name;
          // A path through a parent: the first object of the name with such a child.
          Object* viaPath = nullptr;
          for (Object* o : expected)
            if (Object* c = o->FindChild("A"); c != nullptr && viaPath == nullptr) viaPath = c;
          ASSERT_EQ(s.FindPath(name + "/A"), viaPath) << name;
        }
      }
    }
    for (const ObjRef& r : made)
      if (Object* o = r.get(); o != nullptr && o->parent() == nullptr) o->Destroy();
    Steps(1);
    for (const std::string& n : names) ASSERT_EQ(s.Find(n), nullptr) << n;
  }
}

TEST_F(RuntimeTest, NamedMessagesReachOnlyReceiversOfThatObject) {
  Boot([&](Scene& s) {
    Object* o = s.CreateObject("o");
    o->Add<Recorder>(&journal, "r1");
    o->Add<UpdateCounter>();
    o->Add<Recorder>(&journal, "r2");
    s.CreateObject("other")->Add<Recorder>(&journal, "other");
  });
  EXPECT_EQ(runtime.scene().Find("o")->SendMessage("Ping"), 2);
  EXPECT_EQ(runtime.scene().Find("o")->SendMessage("Nobody"), 0);
  EXPECT_EQ(Filter("Ping"), (std::vector<std::string>{"0:r1:Ping", "0:r2:Ping"}));
}

TEST_F(RuntimeTest, TemplatesKeepLocalOrWorldPlacement) {
  Boot([](Scene& s) { s.CreateObject("parent")->SetLocalPosition({10, 20, 0}); });
  Template t("thing", [](Scene& s) {
    Object* o = s.CreateObject("thing");
    o->SetLocalPosition({1, 2, 3});
    s.CreateObject("part", o);
    return o;
  });
  Object* parent = runtime.scene().Find("parent");
  Object* local = t.Instantiate(runtime.scene(), parent, false);
  Object* world = t.Instantiate(runtime.scene(), parent, true);
  EXPECT_EQ(local->WorldPosition(), (Vec3{11, 22, 3}));
  EXPECT_EQ(world->WorldPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(world->localPosition(), (Vec3{-9, -18, 3}));
  EXPECT_EQ(local->child(0)->name(), "part");
  EXPECT_NE(local->child(0), world->child(0));  // a fresh tree each time
}

TEST_F(RuntimeTest, InactiveObjectsGetNoUpdateAndStartWaitsForActivation) {
  UpdateCounter* counter = nullptr;
  Boot([&](Scene& s) {
    Object* panel = s.CreateObject("panel");
    Object* inner = s.CreateObject("inner", panel);
    counter = inner->Add<UpdateCounter>();
    inner->Add<Recorder>(&journal, "inner");
    panel->SetActive(false);
  });
  Steps(2);
  EXPECT_EQ(counter->updates, 0);
  EXPECT_TRUE(Filter("Start").empty());
  runtime.scene().Find("panel")->SetActive(true);
  Steps(1);
  EXPECT_EQ(counter->updates, 1);
  EXPECT_EQ(Filter("Start"), (std::vector<std::string>{"3:inner:Start"}));
}

// A behaviour keeps its enabled flag, its object's activity and its sleep in one
// byte: random runs of changes to each must leave the others as they were, and
// writing the flag counts as an activity edit only when it changes it.
TEST_F(RuntimeTest, EnabledFlagObjectActivityAndSleepStayApart) {
  struct Plain : Behaviour {};
  Plain *b = nullptr, *other = nullptr;
  Boot([&](Scene& s) {
    b = s.CreateObject("holder")->Add<Plain>();
    other = s.CreateObject("other")->Add<Plain>();
  });
  Object* holder = b->object();
  ASSERT_EQ(holder, runtime.scene().Find("holder"));
  bool enabled = true, active = true, asleep = false, otherEnabled = true;
  std::mt19937 random(7);
  for (int step = 0; step < 400; ++step) {
    const uint64_t edits = ActivityEdits::count;
    bool flagWritten = false, flagChanged = false;
    switch (random() % 6) {
      case 0:
      case 1: {
        const bool on = random() % 2 == 0;
        flagWritten = true;
        flagChanged = on != enabled;
        b->enabled = on;
        enabled = on;
        break;
      }
      case 2:
        active = random() % 2 == 0;
        holder->SetActive(active);
        break;
      case 3:
        b->SleepUntilChange(static_cast<uint8_t>(random() % 8));
        asleep = true;
        break;
      case 4:
        otherEnabled = random() % 2 == 0;
        other->enabled = otherEnabled;
        break;
      default:  // copied from another behaviour's flag: the flag alone goes over
        flagWritten = true;
        flagChanged = otherEnabled != enabled;
        b->enabled = other->enabled;
        enabled = otherEnabled;
        break;
    }
    ASSERT_EQ(static_cast<bool>(b->enabled), enabled) << step;
    ASSERT_EQ(b->activeAndEnabled(), enabled && active) << step;
    ASSERT_EQ(b->sleepy(), asleep) << step;
    ASSERT_EQ(b->object(), holder) << step;
    if (flagWritten) {
      ASSERT_EQ(ActivityEdits::count - edits, flagChanged ? 1u : 0u) << step;
    }
  }
}

// Update runs class by class. Whatever an Update adds, of a class already run this
// pass, of the one running, of one still to come or of a class never seen, waits
// for the next frame; a disabled behaviour is skipped, a destroyed one stops.
TEST_F(RuntimeTest, UpdatesAddedDuringThePassRunFromTheNextFrame) {
  struct Early : UpdateCounter {};
  struct Late : UpdateCounter {};
  struct Unseen : UpdateCounter {};
  struct Spawner : Behaviour {
    std::vector<UpdateCounter*> made;
    int frames = 0;
    void Update() override {
      if (frames++ != 1) return;
      Object* o = scene().CreateObject("made");
      made = {o->Add<Early>(), o->Add<Late>(), o->Add<Unseen>()};
      made.push_back(o->Add<UpdateCounter>());
      o->Add<Spawner>()->frames = 5;  // the running class itself
    }
  };
  Spawner* spawner = nullptr;
  Early* disabled = nullptr;
  Late* doomed = nullptr;
  Boot([&](Scene& s) {
    disabled = s.CreateObject("early")->Add<Early>();  // its class runs before the spawner's
    spawner = s.CreateObject("spawner")->Add<Spawner>();
    doomed = s.CreateObject("late")->Add<Late>();      // its class runs after it
    s.CreateObject("counter")->Add<UpdateCounter>();
  });
  disabled->enabled = false;
  Steps(2);  // the second frame spawns
  ASSERT_EQ(spawner->made.size(), 4u);
  for (UpdateCounter* c : spawner->made) EXPECT_EQ(c->updates, 0);
  EXPECT_EQ(disabled->updates, 0);
  EXPECT_EQ(doomed->updates, 2);
  runtime.scene().Find("late")->Destroy();
  Steps(1);
  for (UpdateCounter* c : spawner->made) EXPECT_EQ(c->updates, 1);
  const auto* made = runtime.scene().Find("made")->Get<UpdateCounter>();
  Steps(2);
  EXPECT_EQ(made->updates, 3);
  EXPECT_EQ(runtime.scene().Find("late"), nullptr);
}

// Destroying a few objects takes their behaviours out of the callback lists by
// address, many sweeps the lists: either way the survivors, awake or asleep or
// still waiting to start, keep running in creation order and the dead never run.
TEST_F(RuntimeTest, DestroyedBehavioursLeaveEveryListAndSurvivorsKeepTheirOrder) {
  struct Sleeper : UpdateCounter {
    void Update() override {
      UpdateCounter::Update();
      SleepUntilChange();
    }
  };
  constexpr int kObjects = 200;
  const struct {
    const char* name;
    int every;  // every `every`-th object is destroyed
  } cases[] = {{"a few", 50}, {"many", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Journal j;
    DebugLog quiet;
    Runtime rt(Platform{&quiet});
    std::vector<Sleeper*> sleepers(kObjects);
    rt.RegisterScene("Test", [&](Scene& s) {
      for (int i = 0; i < kObjects; ++i) {
        Object* o = s.CreateObject("o" + std::to_string(i));
        o->Add<Recorder>(&j, std::to_string(i));
        sleepers[i] = o->Add<Sleeper>();
      }
      s.CreateObject("waiting")->SetActive(false);  // its Start waits for activation
      s.Find("waiting")->Add<Recorder>(&j, "waiting");
    });
    rt.LoadSceneNow(0);
    rt.Step(kDt);  // every sleeper has run once and sleeps
    for (int i = 0; i < kObjects; i += c.every) rt.scene().Find("o" + std::to_string(i))->Destroy();
    rt.scene().Find("waiting")->Destroy();
    rt.Step(kDt);  // destroyed at its end
    j.lines.clear();
    rt.Step(kDt);  // the destructions woke the sleepers
    std::vector<std::string> want, got;
    for (int i = 0; i < kObjects; ++i)
      if (i % c.every != 0) want.push_back(std::to_string(i));
    for (const char* callback : {":Fixed", ":Update", ":Late"}) {
      got.clear();
      for (const std::string& l : j.lines)
        if (l.ends_with(callback)) got.push_back(l.substr(l.find(':') + 1, l.rfind(':') - l.find(':') - 1));
      EXPECT_EQ(got, want) << callback;
    }
    for (int i = 1; i < kObjects; ++i) {
      if (i % c.every != 0) {
        EXPECT_EQ(sleepers[i]->updates, 2) << i;
      }
    }
  }
}

// A behaviour that sleeps leaves the Update pass until something it may depend on
// changes: any watched write or destruction, and for those that read placements
// any move too. A change made during a pass wakes sleepers for the next frame.
TEST_F(RuntimeTest, SleepersWakeOnlyForWhatTheyDependOn) {
  struct Writer : Behaviour {
    Watched<int>* field = nullptr;
    bool write = false;
    void Update() override {
      if (write) *field = 7;
      write = false;
    }
  };
  struct EditSleeper : UpdateCounter {
    void Update() override {
      UpdateCounter::Update();
      SleepUntilChange();
    }
  };
  struct MoveSleeper : UpdateCounter {
    void Update() override {
      UpdateCounter::Update();
      SleepUntilChange(kOnPlacements);
    }
  };
  Watched<int> field = 0;
  Writer* writer = nullptr;
  EditSleeper* edits = nullptr;
  MoveSleeper* moves = nullptr;
  Boot([&](Scene& s) {
    writer = s.CreateObject("writer")->Add<Writer>();  // its list runs first
    writer->field = &field;
    edits = s.CreateObject("edits")->Add<EditSleeper>();
    moves = s.CreateObject("moves")->Add<MoveSleeper>();
    s.CreateObject("mover");
    s.CreateObject("doomed");
  });
  struct Change {
    const char* what;
    std::function<void()> apply;
    int frames;                 // stepped after the change
    int editRuns, moveRuns;     // Updates of each sleeper in those frames
  };
  Scene& s = runtime.scene();
  const std::vector<Change> changes = {
      {"nothing", [] {}, 3, 0, 0},
      {"a watched field written", [&] { field = 1; }, 1, 1, 1},
      {"the same value written again", [&] { field = 1; }, 1, 1, 1},
      {"an object moved", [&] { s.Find("mover")->SetLocalPosition({1, 0, 0}); }, 1, 0, 1},
      {"a watched list edited in place", [&] { field.Edit() += 1; }, 1, 1, 1},
      {"an object destroyed, gone at the frame's end", [&] { s.Find("doomed")->Destroy(); }, 2, 1, 1},
      {"a write during the pass, before them", [&] { writer->write = true; }, 1, 0, 0},
  };
  Steps(2);
  for (const Change& c : changes) {
    const int e = edits->updates, m = moves->updates;
    c.apply();
    Steps(c.frames);
    EXPECT_EQ(edits->updates - e, c.editRuns) << c.what;
    EXPECT_EQ(moves->updates - m, c.moveRuns) << c.what;
  }
  Steps(1);  // the write during the pass wakes them on the next frame
  EXPECT_EQ(edits->updates, 6);
  EXPECT_EQ(moves->updates, 7);
  Steps(3);  // and they sleep again
  EXPECT_EQ(edits->updates, 6);
}

// An object's world placement is unchanged since epoch E unless it or an ancestor
// was moved, scaled or reparented after E; writing the same placement again is no
// change, a different zero is.
TEST_F(RuntimeTest, PlacementStampsTellWhoMovedSinceAnEpoch) {
  Boot([](Scene& s) {
    Object* a = s.CreateObject("a");
    Object* b = s.CreateObject("b", a);
    s.CreateObject("c", b);
    s.CreateObject("other");
  });
  Scene& s = runtime.scene();
  Object *a = s.Find("a"), *b = s.Find("b"), *c = s.Find("c"), *other = s.Find("other");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool aMoved, bMoved, cMoved;
    bool epochMoves;
  };
  const std::vector<Case> cases = {
      {"the same position again", [&] { a->SetLocalPosition(a->localPosition()); }, false, false, false, false},
      {"an unrelated object", [&] { other->SetLocalPosition({5, 0, 0}); }, false, false, false, true},
      {"the root moves", [&] { a->SetLocalPosition({1, 2, 0}); }, true, true, true, true},
      {"the middle scales", [&] { b->SetLocalScale({2, 2, 1}); }, false, true, true, true},
      {"a world position set on the leaf", [&] { c->SetWorldPosition({9, 9, 0}); }, false, false, true, true},
      {"-0 over 0", [&] { b->SetLocalPosition({-0.0f, 0, 0}); }, false, true, true, true},
      {"the leaf reparented", [&] { c->SetParent(other, true); }, false, false, true, true},
  };
  for (const Case& k : cases) {
    const uint64_t epoch = s.placementEpoch();
    k.change();
    EXPECT_EQ(a->PlacedSince(epoch), k.aMoved) << k.what;
    EXPECT_EQ(b->PlacedSince(epoch), k.bMoved) << k.what;
    EXPECT_EQ(c->PlacedSince(epoch), k.cMoved) << k.what;
    EXPECT_EQ(s.placementEpoch() != epoch, k.epochMoves) << k.what;
  }
}

// ---- input ----

class PressRecorder : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  void OnPointerDown(const PointerEvent& e) override {
    out->push_back(object()->name() + ":down@" + std::to_string(static_cast<int>(e.world.x)) +
                   (e.modifiers & kModShift ? "+shift" : ""));
  }
  void OnDrag(const PointerEvent& e) override {
    out->push_back(object()->name() + ":drag@" + std::to_string(static_cast<int>(e.world.x)));
  }
  void OnPointerUp(const PointerEvent&) override { out->push_back(object()->name() + ":up"); }
};

TEST_F(RuntimeTest, PressesHitPinsBeforeBodiesAndUiBeforeTheWorld) {
  std::vector<std::string> events;
  int clicks = 0;
  Boot([&](Scene& s) {
    Object* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->Add<Camera>()->orthographicSize = 10;  // 1080 px = 20 units: 54 px per unit
    Object* body = s.CreateObject("body");
    body->SetHitBox(HitLayer::Body, {2, 2});
    body->Add<PressRecorder>()->out = &events;
    Object* pin = s.CreateObject("pin", body);
    pin->SetLocalPosition({1, 0, 0});
    pin->SetHitBox(HitLayer::Pin, {0.4f, 0.4f});
    pin->Add<PressRecorder>()->out = &events;
    Object* canvas = s.CreateObject("canvas");
    canvas->Add<UiCanvas>();
    Object* button = s.CreateObject("button", canvas);
    auto* r = button->Add<UiRect>();
    r->anchor = {0, 0};
    r->pivot = {0, 0};
    r->size = {100, 100};
    button->Add<UiButton>()->onClick = [&] { ++clicks; };
    Object* listener = s.CreateObject("canvas-listener");
    listener->Add<PressRecorder>()->out = &events;
    s.RegisterCanvasListener(listener);
  });
  const Vec2 centre{960, 540};
  auto px = [&](float wx, float wy) { return Vec2{centre.x + wx * 54, centre.y + wy * 54}; };

  runtime.PushTouchDown(0, px(1.1f, 0));  // on the pin, inside the body too
  Steps(1);
  runtime.PushTouchMove(0, px(3, 0));
  Steps(1);
  runtime.PushTouchUp(0, px(3, 0));
  Steps(1);
  // No drag before the pointer moved past the drag threshold.
  EXPECT_EQ(events, (std::vector<std::string>{"pin:down@1", "pin:drag@3", "pin:up"}));

  events.clear();
  runtime.PushTouchDown(0, px(-1.5f, 1));  // body only
  runtime.PushTouchUp(0, px(-1.5f, 1));
  Steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"body:down@-1", "body:up"}));

  events.clear();
  runtime.PushTouchDown(0, {50, 50});  // the button, over nothing of the world
  runtime.PushTouchUp(0, {50, 50});
  Steps(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events.empty());

  // A press that leaves the button before lifting is no click.
  runtime.PushTouchDown(0, {50, 50});
  Steps(1);
  runtime.PushTouchUp(0, {500, 500});
  Steps(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(events.empty());  // neither the button's press nor its slip reach the canvas

  // A press on the empty world goes to the canvas listeners, with its drags, its
  // release and the modifiers it began with.
  events.clear();
  runtime.PushTouchDown(0, px(6, 0), kModShift);
  Steps(1);
  runtime.PushTouchMove(0, px(8, 0));
  Steps(1);
  runtime.PushTouchUp(0, px(8, 0));
  Steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"canvas-listener:down@6+shift", "canvas-listener:drag@8",
                                              "canvas-listener:up"}));
  EXPECT_EQ(runtime.modifiers(), kModShift);
}

TEST_F(RuntimeTest, TouchesReportMovementSinceThePreviousFrame) {
  Boot([](Scene&) {});
  runtime.PushTouchDown(0, {100, 100});
  runtime.PushTouchDown(1, {200, 100});
  Steps(1);
  ASSERT_EQ(runtime.touches().size(), 2u);
  runtime.PushTouchMove(1, {210, 100});
  runtime.PushTouchMove(1, {240, 100});
  struct Probe : Behaviour {
    std::vector<Touch> seen;
    void Update() override { seen = runtime().touches(); }
  };
  auto* probe = runtime.scene().CreateObject("probe")->Add<Probe>();
  Steps(1);
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_EQ(probe->seen[1].position, (Vec2{240, 100}));
  EXPECT_EQ(probe->seen[1].deltaPosition, (Vec2{40, 0}));
  EXPECT_EQ(probe->seen[0].deltaPosition, (Vec2{0, 0}));
  runtime.PushTouchUp(0, {100, 100});
  runtime.PushTouchUp(1, {240, 100});
  Steps(2);
  EXPECT_TRUE(runtime.touches().empty());
}

TEST_F(RuntimeTest, KeyDownLastsOneFrameAndTextGoesToTheFocusedInput) {
  struct KeyWatcher : Behaviour {
    std::vector<uint64_t> frames;
    void Update() override {
      if (runtime().GetKeyDown(Key::Escape)) frames.push_back(runtime().frameCount());
    }
  };
  KeyWatcher* w = nullptr;
  Boot([&](Scene& s) {
    w = s.CreateObject("w")->Add<KeyWatcher>();
    Object* canvas = s.CreateObject("canvas");
    canvas->Add<UiCanvas>();
    Object* field = s.CreateObject("field", canvas);
    auto* r = field->Add<UiRect>();
    r->size = {400, 60};
    field->Add<UiText>();
    field->Add<UiTextInput>();
  });
  runtime.PushKeyDown(Key::Escape);
  Steps(3);
  EXPECT_EQ(w->frames, (std::vector<uint64_t>{1}));

  runtime.PushText("ignored");  // nothing focused yet
  runtime.PushTouchDown(0, {960, 540});
  runtime.PushTouchUp(0, {960, 540});
  runtime.PushText("Lamp\xC3\xA9");
  runtime.PushKeyDown(Key::Backspace);
  runtime.PushText("!");
  Steps(1);
  EXPECT_EQ(runtime.scene().Find("field")->Get<UiText>()->text, "Lamp!");
}

TEST_F(RuntimeTest, ScrollListStacksEntriesAndPanelScaleNarrowsTheRect) {
  Object* list = nullptr;
  Boot([&](Scene& s) {
    Object* canvas = s.CreateObject("canvas");
    canvas->Add<UiCanvas>();
    list = s.CreateObject("list", canvas);
    list->Add<UiRect>()->size = {300, 500};
    Object* content = s.CreateObject("content", list);
    content->Add<UiRect>()->size = {300, 500};
    list->Add<UiScrollList>()->content = content;
    for (int i = 0; i < 3; ++i) s.CreateObject("e" + std::to_string(i), content)->Add<UiRect>()->size = {280, 50};
  });
  Steps(1);
  Scene& s = runtime.scene();
  Rect r0 = ScreenRectOf(s.Find("e0"), runtime), r1 = ScreenRectOf(s.Find("e1"), runtime);
  Rect whole = ScreenRectOf(list, runtime);
  EXPECT_FLOAT_EQ(r0.y + r0.h, whole.y + whole.h);  // first entry at the top
  EXPECT_FLOAT_EQ(r1.y + r1.h, r0.y - 8);           // then one below the other
  list->SetLocalScale({0.5f, 1, 1});
  Rect half = ScreenRectOf(list, runtime);
  EXPECT_FLOAT_EQ(half.w, 150);
  EXPECT_FLOAT_EQ(half.x + half.w / 2, whole.x + whole.w / 2);  // scaled around its pivot
}

// Large windows keep the fitted reference layout; small windows and dense
// screens stop at the floor, where body text stays readable and the smallest
// buttons (52 units) take a finger.
TEST(UiScaleTest, FitsTheReferenceScreenButTextAndTargetsNeverGoBelowTheDensityFloor) {
  struct Case {
    int w, h;
    float pixelsPerDp, scale, minTextDp;
  };
  const Case cases[] = {
      {1920, 1080, 1, 1, 14},                 // the reference screen is left as it is
      {1600, 900, 1, 1600.0f / 1920, 14},     // a desktop window that still fits
      {3840, 2160, 1, 2, 14},                 // a big screen scales up
      {800, 600, 1, 14.0f / 22, 14},          // a small window: readable, not fitted
      {1170, 2532, 3, 3 * 44.0f / 52, 16},    // a phone in portrait (390 x 844 dp)
      {2532, 1170, 3, 3 * 44.0f / 52, 16},    // and in landscape
      {2048, 1536, 2, 2 * 44.0f / 52, 16},    // a tablet (1024 x 768 dp)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.pixelsPerDp));
    Runtime rt;
    rt.SetScreenSize(c.w, c.h);
    rt.SetPixelsPerDp(c.pixelsPerDp);
    const float k = UiScale(rt);
    EXPECT_NEAR(k, c.scale, 1e-4f);
    EXPECT_GE(kUiBodyTextUnits * k / c.pixelsPerDp, c.minTextDp - 1e-3f);
    if (c.pixelsPerDp >= 1.5f) {
      EXPECT_GE(52 * k / c.pixelsPerDp, 44 - 1e-3f);
    }
    // Captions drawn smaller than body text are raised to the floor; larger text scales.
    EXPECT_GE(UiTextPixels(rt, 18) / c.pixelsPerDp, c.minTextDp - 1e-3f);
    EXPECT_FLOAT_EQ(UiTextPixels(rt, 60), 60 * k);
  }
  Runtime empty;
  empty.SetScreenSize(0, 0);
  EXPECT_FLOAT_EQ(UiScale(empty), 1);  // no window yet: a neutral scale
}

// Columns stay where they were built while they fit; a narrow window shows one
// at a time under tabs, stretched to the window, and a wide one puts them back.
TEST_F(RuntimeTest, ColumnTabsShowOneColumnOnlyWhenTheRowDoesNotFit) {
  Object* columns[2] = {};
  Boot([&](Scene& s) {
    Object* canvas = s.CreateObject("canvas");
    canvas->Add<UiCanvas>();
    auto* tabs = canvas->Add<UiColumnTabs>();
    for (int i = 0; i < 2; ++i) {
      columns[i] = UiBox(s, "c" + std::to_string(i), canvas, {0, 1}, {0, 1}, {60.0f + 620 * i, -150}, {560, 800});
      Object* list = UiBox(s, "list" + std::to_string(i), columns[i], {0.5f, 0}, {0.5f, 0}, {0, 20}, {520, 690});
      UiBox(s, "Content", list, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {520, 690});
      tabs->AddColumn(columns[i], list, "T" + std::to_string(i), "Tab " + std::to_string(i));
    }
    tabs->Show(1);
  });
  Scene& s = runtime.scene();
  Steps(1);
  EXPECT_TRUE(columns[0]->activeSelf() && columns[1]->activeSelf());
  EXPECT_FALSE(s.Find("ColumnTabs")->activeSelf());
  EXPECT_FLOAT_EQ(ScreenRectOf(columns[1], runtime).x, 680);  // the 1920 x 1080 reference, untouched

  runtime.SetScreenSize(800, 600);  // 1257 units wide at the desktop floor: two columns do not fit
  Steps(1);
  EXPECT_TRUE(s.Find("ColumnTabs")->activeSelf());
  EXPECT_FALSE(columns[0]->activeSelf());
  ASSERT_TRUE(columns[1]->activeSelf());
  const Rect shown = ScreenRectOf(columns[1], runtime);
  EXPECT_NEAR(shown.x + shown.w / 2, 400, 0.5f);  // centred
  EXPECT_GT(shown.y, 0);                          // above the bottom edge
  const Rect list = ScreenRectOf(s.Find("list1"), runtime);
  EXPECT_LE(list.y + list.h, shown.y + shown.h);  // the list stays inside its column
  s.Find("T0Tab")->Get<UiButton>()->Click();
  Steps(1);
  EXPECT_TRUE(columns[0]->activeSelf());
  EXPECT_FALSE(columns[1]->activeSelf());

  runtime.SetScreenSize(1920, 1080);
  Steps(1);
  EXPECT_TRUE(columns[0]->activeSelf() && columns[1]->activeSelf());
  EXPECT_FALSE(s.Find("ColumnTabs")->activeSelf());
  EXPECT_FLOAT_EQ(ScreenRectOf(columns[1], runtime).h, 800);
}

TEST(ObjRefTest, HandlesReadNullOnceTheObjectIsGoneEvenIfTheSlotIsReused) {
  DebugLog log;
  Runtime rt(Platform{&log});
  rt.RegisterScene("S", [](Scene& s) { s.CreateObject("a"); });
  rt.LoadSceneNow(0);
  ObjRef a(rt.scene().Find("a"));
  ObjRef copy = a;
  rt.scene().Find("a")->Destroy();
  rt.Step(kDt);
  Object* b = rt.scene().CreateObject("b");  // may reuse a's slot
  EXPECT_FALSE(a);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(a == copy);
  EXPECT_FALSE(ObjRef(b) == a);
  EXPECT_EQ(ObjRef(b).get(), b);

  // A whole scene going and the next one coming: the slots are handed out again
  // from the first, and no handle into the old scene finds an object of the new.
  std::vector<ObjRef> old;
  for (int i = 0; i < 50; ++i) old.push_back(rt.scene().CreateObject("old"));
  old.push_back(b);
  rt.LoadSceneNow(0);
  std::vector<Object*> fresh;
  for (int i = 0; i < 60; ++i) fresh.push_back(rt.scene().CreateObject("new"));
  for (const ObjRef& h : old) EXPECT_EQ(h.get(), nullptr);
  for (Object* o : fresh) EXPECT_EQ(ObjRef(o).get(), o);
}

}  // namespace
}  // namespace tvx
