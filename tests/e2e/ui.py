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

    def settled(self, section="ui", quiet=0.6, timeout=10.0, **query):
        """Finds an entry and waits until its rectangle has stopped changing for
        `quiet` seconds (a panel that is still opening, a list still moving): the
        dump is refreshed only every few frames, so a single read can be stale, and
        on a busy machine a frame can stall long enough to look still mid-way."""
        end = time.time() + timeout
        e = self.find(section, timeout=timeout, **query)
        since = time.time()
        while time.time() < end:
            time.sleep(0.05)
            now = self.find(section, timeout=max(0.1, end - time.time()), **query)
            if now["rect"] != e["rect"] or now.get("visible") != e.get("visible"):
                e, since = now, time.time()
            elif time.time() - since >= quiet:
                return now
        raise TimeoutError("%s %r kept moving" % (section, query))

    def click(self, section="ui", settle=False, **query):
        e = self.settled(section, **query) if settle else self.find(section, **query)
        lst = self._list_around(e) if section == "ui" else None
        if lst and self._overhang(e, lst):  # partly scrolled out of its list
            e = self.scroll_into_view(e, query)
        self.click_at(*self.centre(e))
        return e

    def _list_around(self, entry):
        lists = [l for l in self.dump()["ui"]
                 if l["kind"] == "list" and entry["path"].startswith(l["path"] + "/")]
        return lists[-1] if lists else None

    @staticmethod
    def _overhang(entry, lst):
        """How far `entry` reaches out of the list: < 0 above it, > 0 below it, 0 inside."""
        top, bottom = entry["rect"][1], entry["rect"][1] + entry["rect"][3]
        ltop, lbottom = lst["rect"][1], lst["rect"][1] + lst["rect"][3]
        if top < ltop - 1:
            return top - ltop
        if bottom > lbottom + 1:
            return bottom - lbottom
        return 0

    def scroll_into_view(self, entry, query, notches=40):
        """Wheels the scroll list around `entry` one notch at a time, each time
        waiting for the dump to show the move, until all of it shows (a press near
        the list's edge could land on what borders the list)."""
        lst = self._list_around(entry)
        if not lst:
            raise RuntimeError("%s is hidden but in no list" % entry["path"])
        self.xdotool("mousemove", *self.centre(lst))
        e = entry
        for _ in range(notches):
            over = self._overhang(e, lst)
            if over == 0:
                return self.settled("ui", quiet=0.3, **query)
            before = e["rect"]
            self.xdotool("click", 5 if over > 0 else 4)
            try:
                e = self.wait_for(lambda d: next((x for x in d["ui"] if self._matches(x, **query)
                                                  and x["rect"] != before), None), 3.0, "the list to scroll")
            except TimeoutError:
                break  # at the end of the list
        raise RuntimeError("could not scroll %s into view" % entry["path"])

    def drag(self, x0, y0, x1, y1, steps=10):
        self.xdotool("mousemove", x0, y0)
        self.xdotool("mousedown", 1)
        time.sleep(0.1)  # the press lands on its own frame, before the first move
        for i in range(1, steps + 1):
            self.xdotool("mousemove", int(x0 + (x1 - x0) * i / steps), int(y0 + (y1 - y0) * i / steps))
            time.sleep(0.02)
        time.sleep(0.1)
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
