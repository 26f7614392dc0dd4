#!/usr/bin/env python3
"""End-to-end suite: the real tronivex binary under Xvfb, driven with real input
events (xdotool), checked through its rectangle dump, its pixels and the files
it writes.

  tests/e2e/run_e2e.py [--app PATH] [--artefacts DIR] [--keep]

--app defaults to build/tronivex; screenshots go to --artefacts (default
build/e2e-artefacts). Ends with the line "e2e: N passed, M failed"; exits 1 on
any failure."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui import App  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WIDTH, HEIGHT = 1600, 900


class Check(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Check(message)


# ---------------------------------------------------------------- environment

class Display:
    """A private Xvfb server."""

    def __init__(self):
        self.proc = None
        self.name = None

    def start(self):
        for n in range(120, 200):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            self.name = ":%d" % n
            self.proc = subprocess.Popen(
                ["Xvfb", self.name, "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):
                if self.proc.poll() is not None:
                    break
                ok = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=self.name),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
                if ok:
                    return self.name
                time.sleep(0.1)
            self.stop()
        raise RuntimeError("could not start Xvfb")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.proc = None


class Session:
    """One run of the app with a fresh data directory."""

    def __init__(self, app_path, display, artefacts):
        self.app_path = app_path
        self.display = display
        self.artefacts = artefacts
        self.dir = tempfile.mkdtemp(prefix="tronivex-e2e-")
        self.data = os.path.join(self.dir, "data")
        os.makedirs(self.data)
        self.dump = os.path.join(self.dir, "ui.json")
        self.log = open(os.path.join(self.dir, "app.log"), "w")
        self.proc = None
        self.ui = App(display, self.dump)

    def start(self):
        env = dict(os.environ, DISPLAY=self.display, TRONIVEX_DATA_DIR=self.data, TRONIVEX_UI_DUMP=self.dump)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")  # the GL and X libraries keep what they allocate
        self.proc = subprocess.Popen([self.app_path, "--size", "%dx%d" % (WIDTH, HEIGHT)], env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        return self

    def stop(self):
        """Closes the window the way a user does and waits for the app to end."""
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()  # SDL turns this into a quit request
            try:
                self.proc.wait(15)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        return self.proc.returncode if self.proc else None

    def cleanup(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def shot(self, name):
        path = os.path.join(self.artefacts, name)
        self.ui.screenshot(path)
        return path


# ---------------------------------------------------------------- helpers

def mean_colour(png, rect):
    """Average RGB (0..255) of a window rectangle of a screenshot."""
    x, y, w, h = [int(round(v)) for v in rect]
    out = subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-resize", "1x1!",
                          "-depth", "8", "txt:-"], check=True, capture_output=True, text=True).stdout
    # "0,0: (255,214,64)  #FFD640  srgb(255,214,64)"
    line = out.strip().splitlines()[-1]
    values = line.split("(")[1].split(")")[0].split(",")
    return tuple(float(v) for v in values[:3])


def bodies(ui, type_name):
    """World entries of the components of one kind, in the order they were made."""
    return [e for e in ui.dump()["world"] if e["kind"] == "body" and e.get("sprite", "").split(".")[0] == type_name]


def dismiss_rating_prompt(ui):
    d = ui.dump()
    if any(e["path"].endswith("LaterButton") and e.get("visible", True) for e in d["ui"]):
        ui.click(path="LaterButton")
        time.sleep(0.3)


def place(ui, type_name, at):
    """Adds a component from the list and drags it to window point `at`."""
    before = len(bodies(ui, type_name))
    ui.click(path="Dock/Edit")
    ui.click(path="AddButton")
    ui.find(path="ComponentList/" + type_name, kind="button")
    time.sleep(0.4)  # the panel widens over a few frames
    ui.click(path="ComponentList/" + type_name, kind="button")
    placed = ui.wait_for(lambda d: len(bodies(ui, type_name)) > before and bodies(ui, type_name)[-1], 5,
                         "a new " + type_name)
    time.sleep(0.3)
    x, y, w, h = placed["rect"]
    # Grab it near its top edge, clear of the pins at its sides.
    ui.drag(int(x + w / 2), int(y + h * 0.3), at[0], at[1] - int(h * 0.2))
    time.sleep(0.3)
    return nearest(bodies(ui, type_name), at)


def nearest(entries, point):
    def d2(e):
        cx, cy = App.centre(e)
        return (cx - point[0]) ** 2 + (cy - point[1]) ** 2
    return min(entries, key=d2)


def pin_of(ui, component, pin_name):
    """The pin hole `pin_name` of the component whose body entry is `component`."""
    pins = [e for e in ui.dump()["world"] if e["kind"] == "pin" and
            e["path"] == component["path"] + "/" + pin_name + "/PinHole"]
    expect(pins, "no pin %s on %s" % (pin_name, component["path"]))
    return nearest(pins, App.centre(component))


def read_project(data_dir, name):
    with open(os.path.join(data_dir, "Projects", name + ".tronivexprj"), encoding="utf-8") as f:
        text = f.read()

    def tag(t):
        start = text.index("<%s>" % t) + len(t) + 2
        return text[start:text.index("</%s>" % t, start)].strip()
    return text, tag


# ---------------------------------------------------------------- scenarios

def scenario_build_and_save_a_circuit(s):
    ui = s.ui
    ui.wait_scene(1, timeout=30)
    time.sleep(0.5)
    dismiss_rating_prompt(ui)
    s.shot("main-menu.png")

    ui.click(path="NewProjectButton")
    ui.click(path="CreateProjectName", kind="input")
    ui.type_text("E2E Circuit")
    ui.click(path="CreateButton")
    ui.wait_scene(2, timeout=20)
    time.sleep(0.8)

    t1 = place(ui, "ToggleButton", (450, 330))
    t2 = place(ui, "ToggleButton", (450, 570))
    gate = place(ui, "AND", (800, 450))
    lamp = place(ui, "OneBitMonitor", (1150, 450))

    ui.click(path="Dock/GenerateLine")
    for (src, sp), (dst, dp) in [((t1, "Out"), (gate, "A")), ((t2, "Out"), (gate, "B")), ((gate, "Y"), (lamp, "In"))]:
        ui.click_at(*App.centre(pin_of(ui, src, sp)))
        ui.click_at(*App.centre(pin_of(ui, dst, dp)))
        time.sleep(0.2)
    ui.click(path="Dock/GenerateLine")  # no mode: presses reach the switches only
    time.sleep(0.5)

    # Both switches off, the lamp dark.
    for t in (t1, t2):
        current = nearest(bodies(ui, "ToggleButton"), App.centre(t))
        if current["sprite"] == "ToggleButton.On":
            ui.click_at(*App.centre(current))
    time.sleep(0.5)
    lamp = nearest(bodies(ui, "OneBitMonitor"), App.centre(lamp))
    expect(lamp["sprite"] == "OneBitMonitor.Off", "lamp lit with both switches off")
    dark = mean_colour(s.shot("workspace-off.png"), lamp["rect"])

    for t in (t1, t2):
        ui.click_at(*App.centre(nearest(bodies(ui, "ToggleButton"), App.centre(t))))
    ui.wait_for(lambda d: nearest(bodies(ui, "OneBitMonitor"), App.centre(lamp))["sprite"] == "OneBitMonitor.On",
                5, "the lamp to light")
    time.sleep(0.3)
    lit = mean_colour(s.shot("workspace.png"), lamp["rect"])
    # A lit lamp is bright and yellow: much more red and green than blue.
    expect(lit[0] > 150 and lit[1] > 120 and lit[0] - lit[2] > 50, "lamp pixels not lit: %r" % (lit,))
    expect(lit[0] > dark[0] + 60, "lamp pixels barely changed: %r -> %r" % (dark, lit))

    ui.key("Escape")
    ui.wait_scene(1, timeout=20)
    time.sleep(0.5)
    dismiss_rating_prompt(ui)
    s.shot("main-menu-with-project.png")
    text, tag = read_project(s.data, "E2E Circuit")
    expect(tag("PROJECTNAME") == "E2E Circuit", "saved under another name")
    expect(tag("COMPONENTCOUNT") == "4", "saved %s components" % tag("COMPONENTCOUNT"))
    types = sorted(text.split("<TYPE>")[i].split("</TYPE>")[0].strip() for i in range(1, 5))
    expect(types == ["AND", "OneBitMonitor", "ToggleButton", "ToggleButton"], "saved kinds %r" % types)
    expect(tag("NODECOUNT") == "3", "saved %s wires" % tag("NODECOUNT"))


def scenario_window_close_saves_the_workspace(s):
    ui = s.ui
    ui.wait_scene(1, timeout=30)
    time.sleep(0.5)
    dismiss_rating_prompt(ui)
    ui.click(path="NewProjectButton")
    ui.click(path="CreateProjectName", kind="input")
    ui.type_text("Closed")
    ui.click(path="CreateButton")
    ui.wait_scene(2, timeout=20)
    time.sleep(0.8)
    place(ui, "XOR", (800, 450))
    rc = s.stop()
    expect(rc == 0, "app ended with status %r" % rc)
    _, tag = read_project(s.data, "Closed")
    expect(tag("COMPONENTCOUNT") == "1", "closing the window lost the placed component")


def scenario_wheel_zooms_about_the_cursor_and_right_drag_pans(s):
    ui = s.ui
    ui.wait_scene(1, timeout=30)
    time.sleep(0.5)
    dismiss_rating_prompt(ui)
    ui.click(path="NewProjectButton")
    ui.click(path="CreateProjectName", kind="input")
    ui.type_text("Zooming")
    ui.click(path="CreateButton")
    ui.wait_scene(2, timeout=20)
    time.sleep(0.8)
    gate = place(ui, "NAND", (600, 380))

    # Zooming in over the gate keeps it under the cursor and makes it larger.
    cx, cy = App.centre(gate)
    ui.xdotool("mousemove", cx, cy)
    for _ in range(4):
        ui.xdotool("click", 4)
        time.sleep(0.05)
    time.sleep(0.5)
    closer = nearest(bodies(ui, "NAND"), (cx, cy))
    ncx, ncy = App.centre(closer)
    expect(abs(ncx - cx) <= 3 and abs(ncy - cy) <= 3, "zoom moved the gate from %r to %r" % ((cx, cy), (ncx, ncy)))
    expect(closer["rect"][2] > gate["rect"][2] * 1.3, "zooming in did not enlarge the gate")

    # Zooming far out stops at the widest view: the gate shrinks no further.
    for _ in range(40):
        ui.xdotool("click", 5)
    time.sleep(0.5)
    wide = nearest(bodies(ui, "NAND"), (WIDTH / 2, HEIGHT / 2))
    for _ in range(5):
        ui.xdotool("click", 5)
    time.sleep(0.5)
    wider = nearest(bodies(ui, "NAND"), (WIDTH / 2, HEIGHT / 2))
    expect(abs(wider["rect"][2] - wide["rect"][2]) < 0.5, "zoomed out past the widest view")
    expect(wide["rect"][2] < gate["rect"][2], "zooming out did not shrink the gate")

    # The right button drags the view; the gate follows the pointer.
    ui.xdotool("click", "--repeat", 10, 4)
    time.sleep(0.5)
    before = nearest(bodies(ui, "NAND"), (WIDTH / 2, HEIGHT / 2))
    bx, by = App.centre(before)
    ui.xdotool("mousemove", 800, 600)
    ui.xdotool("mousedown", 3)
    for i in range(1, 11):
        ui.xdotool("mousemove", 800 - 12 * i, 600 - 8 * i)
        time.sleep(0.02)
    ui.xdotool("mouseup", 3)
    time.sleep(0.5)
    after = nearest(bodies(ui, "NAND"), (bx - 120, by - 80))
    ax, ay = App.centre(after)
    expect(abs(ax - (bx - 120)) <= 3 and abs(ay - (by - 80)) <= 3,
           "dragging the view by (-120, -80) moved the gate from %r to %r" % ((bx, by), (ax, ay)))
    s.shot("workspace-zoomed.png")


KINDS = ["AND", "OR", "NAND", "NOR", "XOR", "XNOR", "NOT", "Buffer", "ToggleButton", "OneBitMonitor",
         "LowConstant", "HighConstant", "PulseGen0p2Hz", "PulseGen0p5Hz", "PulseGen1Hz", "PulseGen2Hz",
         "PulseGen5Hz", "PulseGen10Hz", "Dff", "JKff", "SRff", "Tff", "OneBitFullAdder", "4X1MUX", "4X1DEMUX",
         "BCDto7segmentDecoder", "RedSevenSegmentDisplay", "Red8x8LedMatrixDisplay"]


def scenario_every_kind_can_be_placed(s):
    ui = s.ui
    ui.wait_scene(1, timeout=30)
    time.sleep(0.5)
    dismiss_rating_prompt(ui)
    ui.click(path="NewProjectButton")
    ui.click(path="CreateProjectName", kind="input")
    ui.type_text("Every kind")
    ui.click(path="CreateButton")
    ui.wait_scene(2, timeout=20)
    time.sleep(0.8)
    ui.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
    ui.xdotool("click", "--repeat", 8, 5)  # the widest view
    time.sleep(0.3)
    columns, x0, y0, dx, dy = 7, 280, 150, 180, 200
    for i, kind in enumerate(KINDS):
        at = (x0 + (i % columns) * dx, y0 + (i // columns) * dy)
        placed = place(ui, kind, at)
        expect(placed, "no %s placed" % kind)
    time.sleep(0.5)
    s.shot("workspace-every-kind.png")
    count = len([e for e in ui.dump()["world"] if e["kind"] == "body"])
    expect(count == len(KINDS), "%d of %d components on screen" % (count, len(KINDS)))


SCENARIOS = [scenario_build_and_save_a_circuit, scenario_window_close_saves_the_workspace,
             scenario_wheel_zooms_about_the_cursor_and_right_drag_pans, scenario_every_kind_can_be_placed]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(ROOT, "build", "tronivex"))
    parser.add_argument("--artefacts", default=os.path.join(ROOT, "build", "e2e-artefacts"))
    parser.add_argument("--keep", action="store_true", help="keep each run's data directory and log")
    parser.add_argument("only", nargs="*", help="scenario names to run")
    args = parser.parse_args()
    os.makedirs(args.artefacts, exist_ok=True)

    display = Display()
    display.start()
    passed = failed = 0
    try:
        for scenario in SCENARIOS:
            name = scenario.__name__[len("scenario_"):]
            if args.only and name not in args.only:
                continue
            session = Session(args.app, display.name, args.artefacts).start()
            try:
                scenario(session)
                print("PASS", name)
                passed += 1
            except Exception:  # one scenario's failure must not stop the others
                print("FAIL", name)
                traceback.print_exc()
                try:
                    session.shot("failure-%s.png" % name)
                except Exception:
                    pass
                failed += 1
            finally:
                session.stop()
                if args.keep or failed:
                    print("  data and log kept in", session.dir)
                else:
                    session.cleanup()
    finally:
        display.stop()
    print("e2e: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
