/*
 * Turns parsed options into one finished simulation and an exit status. RunSim settles the data
 * directory, calls Run, then checks the output stream and clears up. Run builds the platform and
 * runtime, passes the project path to the workspace scene through the preferences, and resolves
 * probes before the first frame. Each frame then applies its actions, steps the runtime and reads
 * pin levels for the trace and the VCD file. A name that matches nothing throws NamesNothing out
 * of Run, and RunSim turns it into status 2.
 */
#include "cli/sim_run.h"

#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "names/app_names.h"
#include "app/app_setup.h"
#include "platform/debug_log.h"
#include "platform/drawing.h"
#include "platform/object.h"
#include "platform/platform_services.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "probing/vcd_writer.h"
#include "simulation/pin_records.h"
#include "storage/open_project.h"
#include "storage/save_project.h"
#include "wiring/editor_mode.h"

namespace tvx::cli {

namespace {

constexpr const char* kName = "tronivex-sim";

// A usage error found only once the project is there: an action or probe naming
// a component or pin that does not exist.
struct NamesNothing {
  std::string why;
};

// Looks only at direct children of the tagged project object; if two share a name, the first wins.
Object* FindComponent(Scene& scene, const std::string& name) {
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) return nullptr;
  for (Object* c : project->children())
    if (c->name() == name) return c;
  return nullptr;
}

// "C/PIN" → the pin hole of pin PIN of component C, or null.
Object* FindPinHole(Scene& scene, const std::string& path) {
  // Splits at the first slash, so "U1/A" gives component "U1" and pin "A". Without a slash, npos +
  // 1 wraps to 0 and both halves are the whole text.
  const size_t slash = path.find('/');
  Object* component = FindComponent(scene, path.substr(0, slash));
  Object* pin = component != nullptr ? component->FindChild(path.substr(slash + 1)) : nullptr;
  return pin != nullptr ? pin->FindChild(kPinHoleName) : nullptr;
}

// A press as the runtime delivers a tap: down, then up, to every behaviour of the object.
void PressObject(Scene& scene, Object& target) {
  PointerEvent e;
  e.world = target.WorldPosition();
  if (const Camera* camera = MainCamera(scene)) e.screen = camera->WorldToScreen(e.world);
  // Indexing with a fresh size on each turn keeps the loop usable if a handler changes the
  // object's behaviour list, where an iterator could dangle.
  for (size_t i = 0; i < target.behaviours().size(); ++i) target.behaviours()[i]->OnPointerDown(e);
  e.tap = true;
  for (size_t i = 0; i < target.behaviours().size(); ++i) target.behaviours()[i]->OnPointerUp(e);
}

void Apply(Runtime& runtime, const FrameAction& a) {
  Scene& scene = runtime.scene();
  const std::string at = " at frame " + std::to_string(a.frame);
  switch (a.kind) {
    case FrameAction::Kind::Mode: {
      Object* controller = scene.Find(kControllerName);
      ModeV2* mode = controller != nullptr ? controller->Get<ModeV2>() : nullptr;
      if (mode == nullptr) throw NamesNothing{"--mode" + at + ": the workspace has no editor mode"};
      // The separate flag keeps having no mode distinct from a mode given by its text.
      mode->SelectedMode = a.noneMode ? EditorModeValue::None() : EditorModeValue(a.target);
      break;
    }
    case FrameAction::Kind::Pause:
      // Only the time scale changes: the frame loop goes on stepping and counting, so a later
      // Resume still finds its frame.
      runtime.SetTimeScale(0);
      break;
    case FrameAction::Kind::Resume:
      runtime.SetTimeScale(1);
      break;
    case FrameAction::Kind::Press: {
      Object* component = FindComponent(scene, a.target);
      if (component == nullptr) throw NamesNothing{"--press " + a.target + at + ": there is no such component"};
      PressObject(scene, *component);
      break;
    }
    case FrameAction::Kind::Tap: {
      Object* hole = FindPinHole(scene, a.target);
      if (hole == nullptr) throw NamesNothing{"--tap " + a.target + at + ": there is no such pin"};
      PressObject(scene, *hole);
      break;
    }
  }
}

// The signals watched: the probes, or for a VCD without probes every pin.
struct Signal {
  std::string path;  // "C/PIN"
  ObjRef hole;
  // Looks the hole up on every read, so a pin that goes away during the run reads 'x' instead of
  // leaving a stale pointer.
  char Level() const {
    const Object* h = hole.get();
    const PinState* s = h != nullptr ? h->Get<PinState>() : nullptr;
    if (s == nullptr) return 'x';
    return s->pinState ? '1' : '0';
  }
};

std::vector<Signal> EveryPin(Scene& scene) {
  std::vector<Signal> signals;
  Object* project = scene.FindWithTag(kProjectTag);
  if (project == nullptr) return signals;
  for (Object* c : project->children())
    for (Object* pin : c->children())
      if (Object* hole = pin->FindChild(kPinHoleName); hole != nullptr && hole->Get<PinState>() != nullptr)
        signals.push_back({c->name() + "/" + pin->name(), hole});
  return signals;
}

std::string MakeTempDir() {
  // mkdtemp overwrites the X characters in place, so this must be a writable array, not a literal
  // pointer.
  char pattern[] = "/tmp/tronivex-sim-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  return made != nullptr ? made : "";
}

int Run(const SimOptions& o, std::ostream& out, std::ostream& err, const std::string& dataDir) {
  std::unique_ptr<PlatformServices> services = MakeDesktopPlatform(dataDir);
  if (o.log) services->log->SetEchoToStderr(true);
  Runtime runtime(services->view());
  // Declared after the runtime, so it is destroyed first and the scene is abandoned before the
  // runtime's destructor runs, on early returns and exceptions too.
  struct AbandonAtExit {
    Runtime& runtime;
    bool on;
    ~AbandonAtExit() {
      if (on) runtime.AbandonSceneAtExit();
    }
  } const abandon{runtime, o.abandonSceneAtExit};
  runtime.fixedDeltaTime = o.fixedDt;
  // The app's own scenes: the workspace is exactly the one the app opens.
  AppConfig config = LoadAppConfig(dataDir);
  config.autosave = false;  // the run saves only with --save
  RegisterAppScenes(runtime, config);
  const int workspace = kWorkspaceScene;

  // The same hand-over as the main menu's: the file's full path under "OpeningPath".
  std::error_code ec;
  const std::string path = std::filesystem::absolute(o.projectFile, ec).lexically_normal().string();
  // Must be set before the workspace loads. If the absolute path cannot be formed, the path is
  // handed over as given.
  services->prefs->SetString(kOpeningPathKey, ec ? o.projectFile : path);
  runtime.LoadSceneNow(workspace);
  Scene& scene = runtime.scene();
  const OpenProject* loader = scene.Find("OpenProject")->Get<OpenProject>();
  if (loader->loadFailed) {
    err << kName << ": cannot load " << o.projectFile << ": " << loader->loadFailure << '\n';
    return 1;
  }

  std::vector<Signal> probes;
  for (const std::string& p : o.probes) {
    Object* hole = FindPinHole(scene, p);
    if (hole == nullptr) throw NamesNothing{"--probe " + p + ": there is no such pin"};
    probes.push_back({p, hole});
  }
  const std::vector<Signal> watched = !probes.empty() || o.vcdFile.empty() ? probes : EveryPin(scene);

  VcdWriter vcd;
  std::vector<char> levels;
  // levels[i] holds the last level seen for watched[i], starting from the state before frame 1;
  // the same index names the signal to the VCD writer.
  for (const Signal& s : watched) levels.push_back(s.Level());
  if (!o.vcdFile.empty()) {
    std::vector<std::string> names;
    for (const Signal& s : watched) names.push_back(VcdWriter::Name(s.path));
    if (!vcd.Open(o.vcdFile, "tronivex", names)) {
      err << kName << ": cannot write " << o.vcdFile << '\n';
      return 1;
    }
    vcd.Initial(levels);
  }

  // Actions in the order of the command line, mode changes first within a frame so
  // that taps given with them select in the new mode.
  for (long frame = 1; frame <= o.frames; ++frame) {
    // Pass 0 takes the mode changes and pass 1 the rest: a tap and then a mode given for frame 3
    // run as mode, then tap, both before that frame's step.
    for (int pass = 0; pass < 2; ++pass)
      for (const FrameAction& a : o.actions)
        if (a.frame == frame && ((a.kind == FrameAction::Kind::Mode) == (pass == 0))) Apply(runtime, a);
    runtime.Step(o.dt);
    if (o.trace) {
      out << frame;
      for (const Signal& s : probes) out << ' ' << s.path << '=' << s.Level();
      out << '\n';
    }
    if (!o.vcdFile.empty()) {
      // Runtime seconds become whole microseconds, 0.05 giving 50000. Rounding avoids losing one
      // when the product falls just short, and the clamp keeps a negative time out of the unsigned
      // cast.
      const uint64_t us = static_cast<uint64_t>(std::llround(std::max(0.0, runtime.time()) * 1e6));
      for (size_t i = 0; i < watched.size(); ++i) {
        const char now = watched[i].Level();
        if (now != levels[i]) vcd.Change(us, i, now);
        levels[i] = now;
      }
    }
  }
  // Closed before saving, so a failed VCD file ends the run with the project unsaved.
  if (!o.vcdFile.empty() && !vcd.Close()) {
    err << kName << ": cannot write " << o.vcdFile << '\n';
    return 1;
  }

  if (o.save) {
    SaveProject* saver = scene.Find(kSaveProjectObjectName)->Get<SaveProject>();
    if (!saver->Save()) {
      err << kName << ": cannot save the project: " << saver->saveFailure << '\n';
      return 1;
    }
  }
  for (const Signal& s : probes) out << s.path << '=' << s.Level() << '\n';
  return 0;
}

}  // namespace

int RunSim(const SimOptions& o, std::ostream& out, std::ostream& err) {
  std::string dataDir = o.dataDir;
  const bool temporary = dataDir.empty();
  if (temporary) {
    dataDir = MakeTempDir();
    if (dataDir.empty()) {
      err << kName << ": cannot make a temporary data directory\n";
      return 1;
    }
  }
  int status;
  try {
    status = Run(o, out, err, dataDir);
  } catch (const NamesNothing& e) {
    err << kName << ": " << e.why << '\n';
    status = 2;
  }
  // Probes and traces that never reached their file make the run a failure.
  const bool writtenSoFar = static_cast<bool>(out);
  // Cleared so that a reason is printed only if this flush set it; a stream that had failed
  // earlier gets no reason.
  errno = 0;
  out.flush();
  // Only a successful status is replaced, so an earlier failure keeps its own code.
  if (status == 0 && !out) {
    err << kName << ": cannot write the output";
    if (writtenSoFar && errno != 0) err << ": " << std::strerror(errno);
    err << '\n';
    status = 1;
  }
  if (temporary) {
    // A temporary directory survives only when it holds a successful save; a directory the caller
    // named is never removed.
    if (o.save && status == 0) {
      err << kName << ": saved into " << dataDir << "/Projects\n";
    } else {
      std::error_code ec;
      std::filesystem::remove_all(dataDir, ec);
    }
  }
  return status;
}

}  // namespace tvx::cli
