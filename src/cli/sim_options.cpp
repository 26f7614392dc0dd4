/*
 * Turns the argument vector into one SimOptions in a single left-to-right pass, so that a run
 * starts only from values already checked for form. Lambdas inside the loop fetch an option's
 * value, split off its frame and append the action; when one fails it leaves the reason in `error`
 * and the loop stops there. Whether a named component or pin exists cannot be told here and is
 * settled once the project is loaded.
 */
#include "cli/sim_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tvx::cli {

// The defaults in this text repeat those of SimOptions (60 frames, 0.016666667 and 0.02 seconds),
// so change both together.
const char* const kSimUsage =
    "usage: tronivex-sim [options] PROJECT_FILE\n"
    "  --frames N        frames to run after loading (default 60)\n"
    "  --dt S            frame time in seconds (default 0.016666667)\n"
    "  --fixed-dt S      fixed step in seconds (default 0.02)\n"
    "  --data-dir DIR    app data directory (default: a fresh temporary directory)\n"
    "  --press C@F       press component C (its object name, e.g. 3) at frame F; repeatable\n"
    "  --tap C/PIN@F     press pin PIN of component C at frame F, in the current editor mode; repeatable\n"
    "  --mode M@F        set the editor mode to M at frame F (\"none\" for no mode); repeatable\n"
    "  --pause F         pause the simulation at frame F;  --resume F  resume it at frame F\n"
    "  --probe C/PIN     after the run print \"C/PIN=0\" or \"C/PIN=1\", one line each, in the order given\n"
    "  --trace           print the probes every frame: \"F C/PIN=.. C/PIN=..\"\n"
    "  --vcd FILE        write the probes' (or, with none, every pin's) level changes as a VCD file\n"
    "  --save            after the run save through the project writer into DIR/Projects/\n"
    "  --log             copy the debug log to stderr\n";

namespace {

// The whole text must be one decimal number: "12x" stops short of the end, and an empty or
// overflowing text sets an error code. A minus sign is accepted, so callers check the range
// themselves.
std::optional<long> ParseCount(const std::string& text) {
  long value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// strtod reads "inf" and "nan" and turns "1e999" into infinity, hence the finite check. The sign
// is left to the caller.
std::optional<double> ParseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A "C/PIN" with both parts non-empty.
bool IsPinPath(const std::string& text) {
  const size_t slash = text.find('/');
  return slash != std::string::npos && slash > 0 && slash + 1 < text.size() &&
         text.find('/', slash + 1) == std::string::npos;
}

}  // namespace

std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv, std::string& error) {
  SimOptions o;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Stepping `i` here makes the main loop skip the value. The next argument is taken whatever it
    // looks like, so "--dt -1" is reported as a bad number and not as an unknown option.
    const auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const auto frameNumber = [&](const std::string& text, long& out) {
      const std::optional<long> f = ParseCount(text);
      if (!f || *f < 1) {
        error = arg + ": \"" + text + "\" is not a frame number (frames start at 1)";
        return false;
      }
      out = *f;
      return true;
    };
    // "X@F": the part before the last "@" and the frame after it.
    const auto atFrame = [&](FrameAction::Kind kind) {
      std::string text;
      if (!value(text)) return false;
      // The last "@" is the separator, so a target may contain one itself: "a@b@5" is target "a@b"
      // at frame 5. An "@" in first place would leave the target empty and is refused.
      const size_t at = text.rfind('@');
      if (at == std::string::npos || at == 0) {
        error = arg + ": expected X@FRAME, got \"" + text + "\"";
        return false;
      }
      FrameAction a{kind, 0, text.substr(0, at), false};
      if (!frameNumber(text.substr(at + 1), a.frame)) return false;
      if (kind == FrameAction::Kind::Tap && !IsPinPath(a.target)) {
        error = arg + ": expected COMPONENT/PIN@FRAME, got \"" + text + "\"";
        return false;
      }
      // "none" becomes a flag with an empty target, which keeps "no mode" apart from a mode whose
      // text is used as given.
      if (kind == FrameAction::Kind::Mode && a.target == "none") {
        a.noneMode = true;
        a.target.clear();
      }
      o.actions.push_back(std::move(a));
      return true;
    };
    const auto frameOnly = [&](FrameAction::Kind kind) {
      std::string text;
      if (!value(text)) return false;
      FrameAction a{kind, 0, "", false};
      if (!frameNumber(text, a.frame)) return false;
      o.actions.push_back(std::move(a));
      return true;
    };

    bool ok = true;
    std::string text;
    if (arg == "--frames") {
      ok = value(text);
      if (ok) {
        const std::optional<long> n = ParseCount(text);
        // Zero is allowed, unlike for an action's frame: the project is loaded and the probes are
        // reported without a single step.
        ok = n && *n >= 0;
        if (ok) o.frames = *n;
        else error = "--frames: \"" + text + "\" is not a number of frames";
      }
    } else if (arg == "--dt" || arg == "--fixed-dt") {
      ok = value(text);
      if (ok) {
        const std::optional<double> s = ParseSeconds(text);
        ok = s && *s > 0;
        if (ok) (arg == "--dt" ? o.dt : o.fixedDt) = *s;
        else error = arg + ": \"" + text + "\" is not a positive number of seconds";
      }
    } else if (arg == "--data-dir") {
      ok = value(o.dataDir);
      // An empty directory means a temporary one to RunSim, so one given explicitly is refused
      // here.
      if (ok && o.dataDir.empty()) {
        error = "--data-dir needs a directory";
        ok = false;
      }
    } else if (arg == "--press") {
      ok = atFrame(FrameAction::Kind::Press);
    } else if (arg == "--tap") {
      ok = atFrame(FrameAction::Kind::Tap);
    } else if (arg == "--mode") {
      ok = atFrame(FrameAction::Kind::Mode);
    } else if (arg == "--pause") {
      ok = frameOnly(FrameAction::Kind::Pause);
    } else if (arg == "--resume") {
      ok = frameOnly(FrameAction::Kind::Resume);
    } else if (arg == "--probe") {
      ok = value(text);
      if (ok && !IsPinPath(text)) {
        error = "--probe: expected COMPONENT/PIN, got \"" + text + "\"";
        ok = false;
      }
      if (ok) o.probes.push_back(text);
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--vcd") {
      ok = value(o.vcdFile);
    } else if (arg == "--save") {
      o.save = true;
    } else if (arg == "--log") {
      o.log = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
      // Returning at once skips the check for a project file, so help works without one. A bad
      // argument further left has already ended the parse.
      return o;  // whatever else is given
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short to count as an option and is kept as the project file.
      error = "unknown option " + arg;
      ok = false;
    } else {
      positional.push_back(arg);
    }
    if (!ok) return std::nullopt;
  }
  if (positional.size() != 1) {
    error = positional.empty() ? "no PROJECT_FILE given" : "more than one PROJECT_FILE given";
    return std::nullopt;
  }
  o.projectFile = positional.front();
  return o;
}

}  // namespace tvx::cli
