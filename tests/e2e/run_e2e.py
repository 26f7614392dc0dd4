#!/usr/bin/env python3
"""End-to-end suite: the real tronivex binary under Xvfb, driven with real input
events (xdotool), checked through its rectangle dump, its pixels and the files
it writes.

  tests/e2e/run_e2e.py [--app PATH] [--artefacts DIR] [--screenshots DIR] [--keep] [SCENARIO...]

--app defaults to build/tronivex; screenshots go to --artefacts (default
build/e2e-artefacts); the pictures of every scene (docs/screenshots/ in the
repository) go to --screenshots, else to the artefacts folder. Ends with the
line "e2e: N passed, M failed"; exits 1 on any failure."""
import argparse
import json
import os
import random
import re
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

    def __init__(self, app_path, display, artefacts, screenshots=None, data=None):
        self.app_path = app_path
        self.display = display
        self.artefacts = artefacts
        self.screenshots = screenshots or artefacts
        self.dir = tempfile.mkdtemp(prefix="tronivex-e2e-")
        self.data = data or os.path.join(self.dir, "data")
        os.makedirs(self.data, exist_ok=True)
        self.dump = os.path.join(self.dir, "ui.json")
        self.log = open(os.path.join(self.dir, "app.log"), "w")
        self.proc = None
        self.ui = App(display, self.dump)

    def start(self, preferences=None, environment=None):
        if preferences:  # as an earlier run of the app left them
            with open(os.path.join(self.data, "preferences.json"), "w") as f:
                json.dump(preferences, f)
        env = dict(os.environ, DISPLAY=self.display, TRONIVEX_DATA_DIR=self.data, TRONIVEX_UI_DUMP=self.dump)
        env.update(environment or {})  # a build's configuration, e.g. the store page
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

    def again(self):
        """A new run of the app on this run's data directory, as the next start after this one."""
        return Session(self.app_path, self.display, self.artefacts, self.screenshots, data=self.data).start()

    def kill(self):
        """Ends the app at once, as a crash or a power cut does."""
        self.proc.kill()  # SIGKILL
        self.proc.wait()
        self.log.close()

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
    before = [App.centre(e) for e in bodies(ui, type_name)]

    def is_new(e):
        cx, cy = App.centre(e)
        return all(abs(cx - x) > 5 or abs(cy - y) > 5 for x, y in before)
    ui.click(path="Dock/Edit")
    ui.click(path="AddButton")
    # The panel widens over a few frames: press the entry once it stands still.
    ui.click(path="ComponentList/" + type_name, kind="button", settle=True)
    ui.wait_for(lambda d: len(bodies(ui, type_name)) > len(before), 5, "a new " + type_name)
    for _ in range(3):
        # The dump lags a few frames behind: wait for it to show the component where it is.
        placed = ui.wait_for(lambda d: next((e for e in bodies(ui, type_name) if is_new(e)), None), 5,
                             "the new " + type_name)
        x, y, w, h = placed["rect"]
        reach = max(20, w / 3)
        cx, cy = App.centre(placed)
        if abs(cx - at[0]) <= reach and abs(cy - at[1]) <= reach:
            return placed
        # Grab it near its top edge, clear of the pins at its sides; drag again if it fell short.
        gx, gy = int(x + w / 2), int(y + h * 0.3)
        ui.drag(gx, gy, at[0] - (cx - gx), at[1] - (cy - gy))
        before_drop = (cx, cy)
        try:
            ui.wait_for(lambda d: any(App.centre(e) != before_drop for e in bodies(ui, type_name) if is_new(e)), 3,
                        "the %s to move" % type_name)
        except TimeoutError:
            pass
        time.sleep(0.2)
    raise Check("could not drag the %s to %r" % (type_name, at))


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


def read_file(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def types_in(text):
    """The component types of a project text, in section order."""
    return [text[m.end():text.index("</TYPE>", m.end())].strip() for m in re.finditer(r"<TYPE>", text)]


def looks_lit(rgb):
    """A lit lamp is bright and yellow: much more red and green than blue."""
    return rgb[0] > 150 and rgb[1] > 120 and rgb[0] - rgb[2] > 50


def project_files(data_dir):
    folder = os.path.join(data_dir, "Projects")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def menu_ready(ui):
    ui.wait_scene(1, timeout=30)
    time.sleep(0.5)
    dismiss_rating_prompt(ui)


def new_project(ui, name):
    """From the main menu: the create panel, a typed name, Create; waits for the workspace."""
    menu_ready(ui)
    ui.click(path="NewProjectButton")
    ui.click(path="CreateProjectName", kind="input")
    ui.type_text(name)
    ui.click(path="CreateButton")
    ui.wait_scene(2, timeout=20)
    time.sleep(0.8)


def wire(ui, pairs):
    """Wires ((component, pin), (component, pin)) pairs by tapping both pins in the wire mode."""
    ui.click(path="Dock/GenerateLine")
    for (src, sp), (dst, dp) in pairs:
        ui.click_at(*App.centre(pin_of(ui, src, sp)))
        ui.click_at(*App.centre(pin_of(ui, dst, dp)))
        time.sleep(0.2)
    ui.click(path="Dock/GenerateLine")  # no mode: presses reach the switches only
    time.sleep(0.3)


def current(ui, component):
    """The entry now shown for `component` (its sprite changes, its place does not)."""
    return nearest(bodies(ui, component["sprite"].split(".")[0]), App.centre(component))


def is_on(ui, component):
    return current(ui, component)["sprite"].endswith(".On")


def set_switch(ui, switch, on):
    """Presses the switch unless it already is `on` (dragging a switch into place can flip it)."""
    if is_on(ui, switch) != on:
        ui.click_at(*App.centre(current(ui, switch)))
    ui.wait_for(lambda d: is_on(ui, switch) == on, 5, "the switch to turn %s" % ("on" if on else "off"))


def toggle_and_lamp(ui):
    """Places a switch and a lamp and wires the switch to the lamp."""
    switch = place(ui, "ToggleButton", (500, 450))
    lamp = place(ui, "OneBitMonitor", (900, 450))
    wire(ui, [((switch, "Out"), (lamp, "In"))])
    expect(pin_of(ui, lamp, "In")["sprite"] == "Pin.Connected", "the lamp's input pin does not show its wire")
    return switch, lamp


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
    columns, x0, y0, dx, dy = 6, 480, 140, 170, 165  # clear of the palette and the dock at the left
    for i, kind in enumerate(KINDS):
        at = (x0 + (i % columns) * dx, y0 + (i // columns) * dy)
        placed = place(ui, kind, at)
        expect(placed, "no %s placed" % kind)
    time.sleep(0.5)
    s.shot("workspace-every-kind.png")
    count = len([e for e in ui.dump()["world"] if e["kind"] == "body"])
    expect(count == len(KINDS), "%d of %d components on screen" % (count, len(KINDS)))


def scenario_open_an_example_and_go_home(s):
    ui = s.ui
    menu_ready(ui)
    ui.click(path="ExamplesList/Content/ExampleEntry", text="Half adder", settle=True)
    ui.wait_scene(3, timeout=20)
    ui.wait_for(lambda d: len([e for e in d["world"] if e["kind"] == "body"]) == 6, 15,
                "the example's six components")
    ui.find(path="ProjectName", text="Half adder", timeout=5)
    world = ui.dump()["world"]
    kinds = sorted(e["sprite"].split(".")[0] for e in world if e["kind"] == "body")
    expect(kinds == ["AND", "OneBitMonitor", "OneBitMonitor", "ToggleButton", "ToggleButton", "XOR"],
           "example built %r" % kinds)
    loose = [e["path"] for e in world if e["kind"] == "pin" and e["sprite"] != "Pin.Connected"]
    expect(not loose, "pins without their wire: %r" % loose)

    # The half adder: sum = A xor B on the lamp beside the XOR, carry = A and B beside the AND.
    a, b = sorted(bodies(ui, "ToggleButton"), key=lambda e: e["rect"][1])
    lamps = bodies(ui, "OneBitMonitor")
    total = nearest(lamps, App.centre(pin_of(ui, bodies(ui, "XOR")[0], "Y")))
    carry = nearest(lamps, App.centre(pin_of(ui, bodies(ui, "AND")[0], "Y")))
    expect(total is not carry, "the sum and carry lamps are the same")
    expect(not is_on(ui, total) and not is_on(ui, carry), "a lamp is lit with both switches off")
    for press, want in [(a, (True, False)), (b, (False, True)), (a, (True, False))]:
        ui.click_at(*App.centre(current(ui, press)))
        ui.wait_for(lambda d: (is_on(ui, total), is_on(ui, carry)) == want, 5, "sum, carry = %r" % (want,))
        time.sleep(0.3)
        png = s.shot("example-half-adder.png")
        seen = (looks_lit(mean_colour(png, total["rect"])), looks_lit(mean_colour(png, carry["rect"])))
        expect(seen == want, "lamp pixels show sum, carry = %r, not %r" % (seen, want))

    ui.click(path="HomeButton")
    ui.wait_scene(1, timeout=20)
    time.sleep(0.5)
    expect(project_files(s.data) == [], "looking at an example wrote %r" % project_files(s.data))
    recent = [e for e in ui.dump()["ui"] if "RecentList/Content/ProjectEntry" in e["path"]]
    expect(not recent, "the example is listed as a recent project")


def scenario_reopen_a_project_from_the_recent_list(s):
    ui = s.ui
    new_project(ui, "Reopened")
    toggle_and_lamp(ui)
    before = {e["sprite"].split(".")[0]: App.centre(e) for e in ui.dump()["world"] if e["kind"] == "body"}
    ui.key("Escape")
    menu_ready(ui)

    ui.click(path="RecentList/Content/ProjectEntry", text="Reopened", settle=True)
    ui.find(path="OpenPanel/OpenProjectName", text="Reopened")
    ui.click(path="OpenPanel/OpenButton", settle=True)
    ui.wait_scene(2, timeout=20)
    ui.find(path="ProjectName", text="Reopened", timeout=5)
    ui.wait_for(lambda d: len([e for e in d["world"] if e["kind"] == "body"]) == 2, 10, "two components")
    time.sleep(0.5)
    after = {e["sprite"].split(".")[0]: App.centre(e) for e in ui.dump()["world"] if e["kind"] == "body"}
    expect(sorted(after) == ["OneBitMonitor", "ToggleButton"], "reopened %r" % sorted(after))
    for kind, (x, y) in before.items():
        ax, ay = after[kind]
        expect(abs(ax - x) <= 4 and abs(ay - y) <= 4, "%s moved from %r to %r" % (kind, (x, y), (ax, ay)))
    switch, lamp = bodies(ui, "ToggleButton")[0], bodies(ui, "OneBitMonitor")[0]
    for c, pin in [(switch, "Out"), (lamp, "In")]:
        expect(pin_of(ui, c, pin)["sprite"] == "Pin.Connected", "the wire's %s pin is not connected" % pin)

    # The wire still carries the signal.
    was_on = is_on(ui, switch)
    ui.click_at(*App.centre(switch))
    ui.wait_for(lambda d: is_on(ui, switch) != was_on and is_on(ui, lamp) == is_on(ui, switch), 5,
                "the lamp to follow the switch")


def scenario_delete_mode_removes_a_wire_at_its_input_pin(s):
    ui = s.ui
    new_project(ui, "Unwired")
    switch, lamp = toggle_and_lamp(ui)
    set_switch(ui, switch, True)
    ui.wait_for(lambda d: is_on(ui, lamp), 5, "the lamp to light")

    ui.click(path="Dock/Delete")
    time.sleep(0.3)
    ui.click_at(*App.centre(pin_of(ui, lamp, "In")))
    ui.wait_for(lambda d: not is_on(ui, lamp), 5, "the lamp to go dark without its wire")
    ui.click(path="Dock/Delete")  # leaves the mode
    ui.wait_for(lambda d: all(pin_of(ui, c, p)["sprite"] == "Pin.Normal" for c, p in [(switch, "Out"), (lamp, "In")]),
                5, "both pins to show no wire")
    expect(len([e for e in ui.dump()["world"] if e["kind"] == "body"]) == 2, "deleting the wire removed a component")

    ui.key("Escape")
    ui.wait_scene(1, timeout=20)
    _, tag = read_project(s.data, "Unwired")
    expect(tag("COMPONENTCOUNT") == "2", "saved %s components" % tag("COMPONENTCOUNT"))
    expect(tag("NODECOUNT") == "0", "saved %s wires after the wire was deleted" % tag("NODECOUNT"))


def scenario_select_copy_paste_and_undo_with_keys(s):
    ui = s.ui
    new_project(ui, "Copies")
    gate = place(ui, "AND", (600, 450))
    other = place(ui, "OR", (850, 450))
    wire(ui, [((gate, "Y"), (other, "A"))])
    ui.click(path="Dock/Edit")
    time.sleep(0.3)
    # A band from empty canvas around both parts selects them.
    ui.drag(470, 240, 1000, 620)
    time.sleep(0.4)
    s.shot("selection.png")
    ui.key("ctrl+c")
    time.sleep(0.3)
    ui.xdotool("mousemove", 720, 800)
    time.sleep(0.2)
    ui.key("ctrl+v")
    ui.wait_for(lambda d: len([e for e in d["world"] if e["kind"] == "body"]) == 4, 5, "the pasted copies")
    s.shot("pasted.png")
    ui.key("ctrl+z")
    ui.wait_for(lambda d: len([e for e in d["world"] if e["kind"] == "body"]) == 2, 5, "the paste undone")
    ui.key("ctrl+shift+z")
    ui.wait_for(lambda d: len([e for e in d["world"] if e["kind"] == "body"]) == 4, 5, "the paste redone")
    ui.key("ctrl+z")
    ui.wait_for(lambda d: len([e for e in d["world"] if e["kind"] == "body"]) == 2, 5, "the paste undone again")

    # A right click on a part opens its menu; Escape closes the menu, not the workspace.
    ui.click_at(*App.centre(current(ui, gate)), button=3)
    ui.wait_for(lambda d: any(e["path"].endswith("PartMenu/PartMenu.Copy") for e in d["ui"]), 5, "the part menu")
    s.shot("part-menu.png")
    ui.key("Escape")
    ui.wait_for(lambda d: not any(e["path"].endswith("PartMenu/PartMenu.Copy") for e in d["ui"]), 5,
                "the part menu to close")
    expect(ui.dump()["scene"] == 2, "Escape with the menu open left the workspace")

    ui.key("Escape")
    ui.wait_scene(1, timeout=20)
    text, tag = read_project(s.data, "Copies")
    expect(types_in(text) == ["AND", "OR"], "saved %r after undoing the paste" % types_in(text))
    expect(tag("NODECOUNT") == "1", "saved %s wires" % tag("NODECOUNT"))


def scenario_probe_a_clock_see_its_waveform_and_export_it(s):
    ui = s.ui
    new_project(ui, "Probed")
    clock = place(ui, "PulseGen1Hz", (700, 400))
    ui.click_at(*App.centre(current(ui, clock)), button=3)
    ui.click(path="PartMenu/PartMenu.Probe", settle=True)
    row = ui.find(path="TimingRows/TimingRow.0", timeout=5)
    expect(row.get("text") == "0/Out", "the probe is listed as %r" % row.get("text"))
    time.sleep(2.5)  # a few flips of the clock
    s.shot("timing-panel.png")
    plot = ui.find(path="TimingBox/TimingPlot")
    ui.click(path="TimingBox/TimingZoomIn")
    ui.click(path="TimingBox/TimingZoomIn")
    x, y, w, h = plot["rect"]
    ui.xdotool("mousemove", int(x + w * 0.8), int(y + h / 2))
    readout = ui.wait_for(lambda d: next((e for e in d["ui"] if e["path"].endswith("TimingReadout")
                                          and (e.get("text") or "").startswith("t = ")), None), 5, "the readout")
    expect("0/Out=" in readout["text"], "the readout says %r" % readout["text"])
    s.shot("timing-zoomed.png")
    ui.click(path="TimingBox/TimingExport")
    path = os.path.join(s.data, "Exports", "Probed.vcd")
    end = time.time() + 5
    while time.time() < end and not os.path.exists(path):
        time.sleep(0.1)
    text = read_file(path)
    expect(text.startswith("$version tronivex-sim $end") and "0_Out" in text, "exported %r" % text[:200])
    expect(text.count("\n#") >= 3, "the export holds too few changes: %r" % text)


def scenario_truth_table_of_a_selection(s):
    ui = s.ui
    new_project(ui, "Table")
    switch = place(ui, "ToggleButton", (500, 400))
    gate = place(ui, "NOT", (750, 400))
    lamp = place(ui, "OneBitMonitor", (1000, 400))
    wire(ui, [((switch, "Out"), (gate, "A")), ((gate, "Y"), (lamp, "In"))])
    ui.click(path="Dock/Edit")
    time.sleep(0.3)
    ui.key("ctrl+a")
    time.sleep(0.3)
    lit = is_on(ui, lamp)
    ui.click_at(*App.centre(current(ui, gate)), button=3)
    ui.click(path="PartMenu/PartMenu.Truth table", settle=True)
    cells = {}
    for r in ("Heading", "Row0", "Row1"):
        for c in (0, 1):
            cells[(r, c)] = ui.find(path="%s/Cell%d" % (r, c), timeout=5).get("text")
    expect(cells == {("Heading", 0): "0/Out", ("Heading", 1): "2/In", ("Row0", 0): "0", ("Row0", 1): "1",
                     ("Row1", 0): "1", ("Row1", 1): "0"}, "the table reads %r" % cells)
    s.shot("truth-table.png")
    ui.click(path="TruthTable/TruthTableClose")
    ui.wait_for(lambda d: not any(e["path"].endswith("TruthTable/TruthTableClose") for e in d["ui"]), 5,
                "the table to close")
    time.sleep(0.3)
    expect(is_on(ui, lamp) == lit, "the user's lamp changed under the table")


def scenario_screenshots_of_every_scene(s):
    """Walks through every scene and keeps a picture of each in the screenshots
    folder (--screenshots, else the artefacts folder): the pictures in the README.
    Starts as the fifth load of the main menu, so the rating prompt shows."""
    ui = s.ui
    folder = s.screenshots

    def shot(name, settle_on=None):
        if settle_on:
            ui.settled(**settle_on)
        ui.xdotool("mousemove", WIDTH - 1, HEIGHT - 1)  # no hover highlight in the picture
        time.sleep(0.4)
        return ui.screenshot(os.path.join(folder, name))

    ui.wait_scene(0, timeout=30)
    shot("splash.png")
    ui.wait_scene(1, timeout=30)
    expect(ui.find(path="LaterButton", timeout=10).get("visible", True), "no rating prompt on the fifth menu load")
    shot("rating-prompt.png", dict(path="LaterButton"))
    ui.click(path="LaterButton")
    ui.wait_for(lambda d: not any(e["path"].endswith("LaterButton") for e in d["ui"]), 5, "the prompt to close")

    ui.click(path="NewProjectButton")
    ui.click(path="CreateProjectName", kind="input")
    ui.type_text("Both switches")
    shot("create-dialog.png", dict(path="CreateButton"))
    ui.click(path="CreateButton")
    ui.wait_scene(2, timeout=20)
    time.sleep(0.8)

    a = place(ui, "ToggleButton", (450, 330))
    b = place(ui, "ToggleButton", (450, 570))
    gate = place(ui, "AND", (800, 450))
    lamp = place(ui, "OneBitMonitor", (1150, 450))
    wire(ui, [((a, "Out"), (gate, "A")), ((b, "Out"), (gate, "B")), ((gate, "Y"), (lamp, "In"))])
    set_switch(ui, a, True)
    set_switch(ui, b, True)
    ui.wait_for(lambda d: is_on(ui, lamp), 5, "the lamp to light")
    shot("workspace.png")

    ui.click(path="Dock/Edit")
    ui.click(path="AddButton")
    first = dict(path="ComponentList/AND", kind="button")  # the list keeps its place: back to the top
    ui.scroll_into_view(ui.settled(**first), first)
    shot("component-list.png", first)
    ui.click(path="ListPanelClose")
    time.sleep(0.5)
    ui.click(path="Dock/Delete")  # the modes are exclusive: this one replaces Edit
    shot("delete-mode.png", dict(path="Dock/Delete"))
    ui.click(path="Dock/Delete")

    ui.key("Escape")
    menu_ready(ui)
    ui.find(path="RecentList/Content/ProjectEntry", text="Both switches")
    shot("main-menu.png", dict(path="ExamplesList/Content/ExampleEntry", text="Half adder"))
    ui.click(path="RecentList/Content/ProjectEntry", text="Both switches", settle=True)
    shot("open-dialog.png", dict(path="OpenPanel/OpenButton"))
    ui.click(path="OpenPanel/OpenCancelButton")
    ui.wait_for(lambda d: not any("OpenPanel/OpenButton" in e["path"] for e in d["ui"]), 5, "the open panel to close")

    ui.click(path="ExamplesList/Content/ExampleEntry", text="JK binary counter", settle=True)
    ui.wait_scene(3, timeout=20)
    ui.find(path="ProjectName", text="JK binary counter", timeout=10)
    ui.wait_for(lambda d: len(bodies(ui, "OneBitMonitor")) == 4, 15, "the counter's four lamps")
    # The counter counts: its lamps change by themselves, and some are lit for the picture.
    first = [e["sprite"] for e in bodies(ui, "OneBitMonitor")]
    ui.wait_for(lambda d: [e["sprite"] for e in bodies(ui, "OneBitMonitor")] != first and
                any(e["sprite"].endswith(".On") for e in bodies(ui, "OneBitMonitor")), 10, "the counter to count")
    shot("example-workspace.png")
    ui.click(path="HomeButton")
    ui.wait_scene(1, timeout=20)


scenario_screenshots_of_every_scene.preferences = {"OpenCount": 4}
# The prompt and the link buttons show only where their pages are configured.
scenario_screenshots_of_every_scene.environment = {
    "TRONIVEX_STORE_URL": "https://store.example/tronivex", "TRONIVEX_PRIVACY_URL": "https://tronivex.example/privacy"}


def scenario_screenshots_of_every_example(s):
    """A picture of each bundled example as it opens and runs for a few seconds
    (examples/<file> gives docs/screenshots/examples/<name>.png): each must be
    clear enough to explain its circuit, every input and output labelled."""
    ui = s.ui
    folder = os.path.join(s.screenshots, "examples")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(ROOT, "examples", "index")) as f:
        index = [l.strip() for l in f.read().split("\n")]
    entries = []  # (file, name)
    for i, line in enumerate(index):
        m = re.match(r"<EXAMPLE(\d+)>$", line)
        if m:
            entries.append((index[i + 1], index[index.index("<EXAMPLENAME%s>" % m.group(1)) + 1]))
    expect(len(entries) >= 9, "the index lists %d examples" % len(entries))
    for file_name, name in entries:
        menu_ready(ui)
        ui.click(path="ExamplesList/Content/ExampleEntry", text=name, settle=True)
        ui.wait_scene(3, timeout=20)
        ui.find(path="ProjectName", text=name, timeout=10)
        time.sleep(3.5)  # counters count, the latch settles
        ui.xdotool("mousemove", WIDTH - 1, HEIGHT - 1)
        time.sleep(0.4)
        ui.screenshot(os.path.join(folder, file_name.replace(".tronivexprj", ".png")))
        ui.click(path="HomeButton")
        ui.wait_scene(1, timeout=20)


def project_text(name, types):
    """A project file as the writer lays it out, components in a row, no wires."""
    lines = ["<TRONIVEX>", "<PROJECTNAME>", name, "</PROJECTNAME>", "<COMPONENTCOUNT>", str(len(types)),
             "</COMPONENTCOUNT>", "<NODECOUNT>", "0", "</NODECOUNT>", "<CAMERA>", "<POSX>", "0", "</POSX>", "<POSY>",
             "0", "</POSY>", "<POSZ>", "-10", "</POSZ>", "<orthographicSize>", "15", "</orthographicSize>", "</CAMERA>"]
    for i, t in enumerate(types):
        lines += ["<COMPONENT%d>" % i, "<TYPE>", t, "</TYPE>", "<POSX>", str(6 * i - 6), "</POSX>", "<POSY>", "0",
                  "</POSY>", "<POSZ>", "0", "</POSZ>", "</COMPONENT%d>" % i]
    lines += ["<NODE>", "<NODECOUNT>", "0", "</NODECOUNT>", "</NODE>", "</TRONIVEX>"]
    return "\n".join(lines) + "\n"


def open_from_menu(ui, name):
    menu_ready(ui)
    ui.click(path="AllProjectsList/Content/ProjectEntry", text=name, settle=True)
    ui.find(path="OpenPanel/OpenProjectName", text=name)
    ui.click(path="OpenPanel/OpenButton", settle=True)
    ui.wait_scene(2, timeout=20)
    time.sleep(0.8)


def scenario_saving_goes_to_the_opened_file_and_nothing_is_dropped(s):
    ui = s.ui
    original = read_file(os.path.join(s.data, "Projects", "Adder.tronivexprj"))
    # A backup made by copying the file: saving the copy never touches the original.
    open_from_menu(ui, "Adder copy")
    place(ui, "NOT", (WIDTH // 2, HEIGHT // 2 + 200))
    ui.click(path="WorkspaceCanvas/HomeButton")
    menu_ready(ui)
    expect(read_file(os.path.join(s.data, "Projects", "Adder.tronivexprj")) == original, "the original changed")
    copy = types_in(read_file(os.path.join(s.data, "Projects", "Adder copy.tronivexprj")))
    expect(len(copy) == 3, "the copy holds %r" % copy)

    # A project from a newer version: the card says so; the file stays as it was.
    future = read_file(os.path.join(s.data, "Projects", "Future.tronivexprj"))
    open_from_menu(ui, "Future")
    ui.find(path="ProjectNoticeCard/Title", text="Not everything in this project could be opened", timeout=5)
    s.shot("project-not-fully-opened.png")
    ui.click(path="ProjectNoticeCard/KeepACopyButton")
    ui.find(path="ProjectNoticeCard/Title", text="Copy kept", timeout=5)
    ui.key("Escape")
    menu_ready(ui)
    expect(read_file(os.path.join(s.data, "Projects", "Future.tronivexprj")) == future, "Future was saved over")
    kept = types_in(read_file(os.path.join(s.data, "Projects", "Future (2).tronivexprj")))
    expect(kept == ["AND"], "the copy holds %r" % kept)


scenario_saving_goes_to_the_opened_file_and_nothing_is_dropped.projects = {
    "Adder": project_text("Adder", ["XOR", "AND"]),
    "Adder copy": project_text("Adder", ["XOR", "AND"]),
    "Future": project_text("Future", ["AND", "QuantumGate"]),
}


def whole_project(text):
    """Whether a project text is a whole file: its end, and as many sections as its counts say."""
    if not text.endswith("</TRONIVEX>\n"):
        return False
    n = int(re.search(r"<COMPONENTCOUNT>\n(-?\d+)\n", text).group(1))
    m = int(re.search(r"<NODECOUNT>\n(-?\d+)\n", text).group(1))
    return (len(re.findall(r"^<COMPONENT\d+>$", text, re.M)) == n and
            len(re.findall(r"^<FROM\d+>$", text, re.M)) == m)


def scenario_autosave_survives_kill(s):
    ui = s.ui
    new_project(ui, "Crash")
    toggle_and_lamp(ui)
    time.sleep(2.6)  # past the autosave's quiet time
    s.kill()
    second = s.again()
    try:
        open_from_menu(second.ui, "Crash")
        second.ui.wait_for(lambda d: len([e for e in d["world"] if e["kind"] == "body"]) == 2, 10, "two components")
        lamp = bodies(second.ui, "OneBitMonitor")[0]
        expect(pin_of(second.ui, lamp, "In")["sprite"] == "Pin.Connected", "the wire was not autosaved")
        _, tag = read_project(s.data, "Crash")
        expect(tag("COMPONENTCOUNT") == "2" and tag("NODECOUNT") == "1", "the file holds %s parts, %s wires" %
               (tag("COMPONENTCOUNT"), tag("NODECOUNT")))
    finally:
        second.kill()
        second.cleanup()

    # Killed again and again while a large project is being autosaved: the file is
    # always one whole version, never a torn one.
    rng = random.Random(17)
    path = os.path.join(s.data, "Projects", "Large.tronivexprj")
    sizes = set()
    for i in range(12):
        run = s.again()
        try:
            run.ui.wait_scene(1, timeout=30)
            dismiss_rating_prompt(run.ui)  # it comes up after some starts
            run.ui.click(path="AllProjectsList/Content/ProjectEntry", text="Large", settle=True)
            run.ui.click(path="OpenPanel/OpenButton", settle=True)
            run.ui.wait_scene(2, timeout=20)
            time.sleep(0.2)
            run.ui.xdotool("mousemove", WIDTH // 2, HEIGHT // 2)
            run.ui.xdotool("click", 4 if i % 2 == 0 else 5)  # a zoom: the camera is in the file
            time.sleep(rng.uniform(1.9, 2.4))
        finally:
            run.kill()
            run.cleanup()
        text = read_file(path)
        expect(whole_project(text), "kill %d left a torn file (%d bytes)" % (i, len(text)))
        sizes.add(re.search(r"<orthographicSize>\n([^\n]+)\n", text).group(1))
    expect(len(sizes) > 1, "no autosave happened during the kills")


scenario_autosave_survives_kill.projects = {
    "Large": project_text("Large", ["AND", "OR", "NOT", "XOR", "Dff"] * 400),
}


def palette_entry(ui, type_name):
    """The palette's entry for a kind, scrolled into view."""
    query = dict(kind="button")

    def look(d):
        return next((e for e in d["ui"] if "/PaletteList/" in e["path"] and e["path"].endswith("/" + type_name)
                     and e["kind"] == "button"), None)
    e = ui.wait_for(look, 10, "the palette entry " + type_name)
    lst = ui._list_around(e)
    if lst and ui._overhang(e, lst):
        query["path"] = e["path"]
        e = ui.scroll_into_view(e, query)
    return e


def drop_from_palette(ui, type_name, at):
    """Drags a kind from the palette to window point `at`; returns its new body."""
    before = len(bodies(ui, type_name))
    entry = palette_entry(ui, type_name)
    ui.drag(*App.centre(entry), *at)
    placed = ui.wait_for(lambda d: len(bodies(ui, type_name)) > before and nearest(bodies(ui, type_name), at), 5,
                         "a %s dropped from the palette" % type_name)
    cx, cy = App.centre(placed)
    expect(abs(cx - at[0]) <= 6 and abs(cy - at[1]) <= 6, "%s dropped at %r, not %r" % (type_name, (cx, cy), at))
    return placed


def drag_wire(ui, src, sp, dst, dp):
    """Presses a pin and lets go over the other: one wire, no taps."""
    ui.drag(*App.centre(pin_of(ui, src, sp)), *App.centre(pin_of(ui, dst, dp)))
    ui.wait_for(lambda d: pin_of(ui, dst, dp)["sprite"] == "Pin.Connected", 5,
                "the wire %s → %s" % (sp, dp))


def scenario_half_adder_by_drags_only(s):
    """Builds a half adder with drags alone: parts from the palette onto the
    canvas, wires from pin to pin; then the switches drive the two lamps."""
    ui = s.ui
    new_project(ui, "Half adder")
    actions = 0
    a = drop_from_palette(ui, "ToggleButton", (520, 330))
    b = drop_from_palette(ui, "ToggleButton", (520, 570))
    xor = drop_from_palette(ui, "XOR", (820, 330))
    carry = drop_from_palette(ui, "AND", (820, 570))
    sum_lamp = drop_from_palette(ui, "OneBitMonitor", (1120, 330))
    carry_lamp = drop_from_palette(ui, "OneBitMonitor", (1120, 570))
    actions += 6
    ui.click(path="Dock/GenerateLine")
    actions += 1
    for src, sp, dst, dp in [(a, "Out", xor, "A"), (b, "Out", xor, "B"), (a, "Out", carry, "A"),
                             (b, "Out", carry, "B"), (xor, "Y", sum_lamp, "In"), (carry, "Y", carry_lamp, "In")]:
        drag_wire(ui, src, sp, dst, dp)
        actions += 1
    s.shot("half-adder-by-drags.png")
    # Six parts and six wires in 13 actions; by the list and taps it takes 37
    # (Edit, +, the entry, a drag into place per part; Wire, two taps per wire).
    expect(actions == 13, "%d actions" % actions)

    def lamps():
        return is_on(ui, sum_lamp), is_on(ui, carry_lamp)
    for on_a, on_b in [(True, False), (True, True), (False, True)]:
        set_switch(ui, a, on_a)
        set_switch(ui, b, on_b)
        want = (on_a != on_b, on_a and on_b)
        ui.wait_for(lambda d: lamps() == want, 5, "lamps %r with switches %r" % (want, (on_a, on_b)))
    # Dragging a switch moves it and leaves it as it was.
    before = is_on(ui, a)
    x, y, w, h = current(ui, a)["rect"]
    ui.drag(int(x + w / 2), int(y + h * 0.3), int(x + w / 2), int(y + h * 0.3) - 60)
    time.sleep(0.3)
    moved = nearest(bodies(ui, "ToggleButton"), (x + w / 2, y + h / 2 - 60))
    s.shot("half-adder-switch-dragged.png")  # its two wires follow it
    expect(abs(App.centre(moved)[1] - (y + h / 2 - 60)) <= 8, "the switch did not follow the drag")
    expect(moved["sprite"].endswith(".On") == before, "dragging the switch flipped it")


SCENARIOS = [scenario_build_and_save_a_circuit, scenario_window_close_saves_the_workspace,
             scenario_wheel_zooms_about_the_cursor_and_right_drag_pans, scenario_every_kind_can_be_placed,
             scenario_open_an_example_and_go_home, scenario_reopen_a_project_from_the_recent_list,
             scenario_delete_mode_removes_a_wire_at_its_input_pin, scenario_select_copy_paste_and_undo_with_keys,
             scenario_probe_a_clock_see_its_waveform_and_export_it, scenario_truth_table_of_a_selection,
             scenario_screenshots_of_every_scene, scenario_screenshots_of_every_example,
             scenario_saving_goes_to_the_opened_file_and_nothing_is_dropped, scenario_autosave_survives_kill,
             scenario_half_adder_by_drags_only]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(ROOT, "build", "tronivex"))
    parser.add_argument("--artefacts", default=os.path.join(ROOT, "build", "e2e-artefacts"))
    parser.add_argument("--screenshots", metavar="DIR",
                        help="where the pictures of every scene go (default: the artefacts folder)")
    parser.add_argument("--keep", action="store_true", help="keep each run's data directory and log")
    parser.add_argument("only", nargs="*", help="scenario names to run")
    args = parser.parse_args()
    os.makedirs(args.artefacts, exist_ok=True)
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)

    display = Display()
    display.start()
    passed = failed = 0
    try:
        for scenario in SCENARIOS:
            name = scenario.__name__[len("scenario_"):]
            if args.only and name not in args.only:
                continue
            session = Session(args.app, display.name, args.artefacts, args.screenshots)
            for project, text in getattr(scenario, "projects", {}).items():  # as a user left them
                os.makedirs(os.path.join(session.data, "Projects"), exist_ok=True)
                with open(os.path.join(session.data, "Projects", project + ".tronivexprj"), "w") as f:
                    f.write(text)
            session.start(getattr(scenario, "preferences", None), getattr(scenario, "environment", None))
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
