"""Drives the real tronivex window under Xvfb: finds things through the app's
rectangle dump (TRONIVEX_UI_DUMP) and presses them with xdotool."""
import json
import os
import subprocess
import time


class App:
    def __init__(self, display, dump_path):
        self.display = display
        self.dump_path = dump_path

    def _env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def xdotool(self, *args):
        subprocess.run(["xdotool", *[str(a) for a in args]], check=True, env=self._env())

    def dump(self):
        for _ in range(50):
            try:
                with open(self.dump_path) as f:
                    return json.load(f)
            except (OSError, ValueError):
                time.sleep(0.1)
        raise RuntimeError("no rectangle dump at " + self.dump_path)

    def wait_for(self, predicate, timeout=10.0, what="condition"):
        end = time.time() + timeout
        while time.time() < end:
            d = self.dump()
            found = predicate(d)
            if found:
                return found
            time.sleep(0.1)
        raise TimeoutError("timed out waiting for " + what)

    def wait_scene(self, index, timeout=10.0):
        return self.wait_for(lambda d: d if d["scene"] == index else None, timeout, "scene %d" % index)

    @staticmethod
    def _matches(entry, path=None, name=None, text=None, kind=None):
        if path is not None and not (entry["path"] == path or entry["path"].endswith("/" + path)):
            return False
        if name is not None and entry["name"] != name:
            return False
        if text is not None and entry.get("text") != text:
            return False
        if kind is not None and entry["kind"] != kind:
            return False
        return True

    def find(self, section="ui", timeout=10.0, **query):
        def look(d):
            for e in d[section]:
                if self._matches(e, **query):
                    return e
            return None
        return self.wait_for(look, timeout, "%s %r" % (section, query))

    @staticmethod
    def centre(entry):
        x, y, w, h = entry["rect"]
        return int(x + w / 2), int(y + h / 2)

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", x, y)
        time.sleep(0.05)
        self.xdotool("click", button)
        time.sleep(0.15)

    def click(self, section="ui", **query):
        e = self.find(section, **query)
        if section == "ui" and not e.get("visible", True):
            e = self.scroll_into_view(e, query)
        self.click_at(*self.centre(e))
        return e

    def scroll_into_view(self, entry, query, notches=40):
        """Wheels the scroll list around `entry` until its centre shows."""
        lists = [l for l in self.dump()["ui"]
                 if l["kind"] == "list" and entry["path"].startswith(l["path"] + "/")]
        if not lists:
            raise RuntimeError("%s is hidden but in no list" % entry["path"])
        lst = lists[-1]
        self.xdotool("mousemove", *self.centre(lst))
        down = entry["rect"][1] > lst["rect"][1]
        for _ in range(notches):
            self.xdotool("click", 5 if down else 4)
            time.sleep(0.05)
            e = self.find("ui", **query)
            if e.get("visible", True):
                time.sleep(0.1)
                return self.find("ui", **query)
        raise RuntimeError("could not scroll %s into view" % entry["path"])

    def drag(self, x0, y0, x1, y1, steps=10):
        self.xdotool("mousemove", x0, y0)
        self.xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", int(x0 + (x1 - x0) * i / steps), int(y0 + (y1 - y0) * i / steps))
            time.sleep(0.02)
        self.xdotool("mouseup", 1)
        time.sleep(0.15)

    def type_text(self, text):
        self.xdotool("type", "--delay", 30, text)
        time.sleep(0.1)

    def key(self, name):
        self.xdotool("key", name)
        time.sleep(0.15)

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True)
        return path
