#!/usr/bin/python3
"""Runs the 64-bit Windows saver under Wine against its desktop: another window taking the foreground,
display changes while it runs, creation calls that fail, and the GDI objects it holds over thousands of
ticks. Wine runs a virtual desktop here (its size can be changed from inside, as on a real system) on a
private Xvfb screen and a fresh Wine prefix (wine_runner.py says how).

usage: desktop_under_wine.py SOURCE_DIR YOKAI_FRAMES OUT_DIR --probe EXE
The probe (desktop_probe.cpp) reads the screen metrics, changes the display and takes the foreground.
The test build of the saver (yokai1-test.SCR) fails a creation call on request and logs its GDI objects.
Exits 77 (skipped) when the 64-bit Windows build or the probe is absent. Screenshots go to OUT_DIR/shots.
"""
import ctypes
import hashlib
import os
import re
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_runner  # noqa: E402
from wine_runner import load_frames, wait_for  # noqa: E402


def parse_arguments():
    parser = wine_runner.argument_parser()
    parser.add_argument("--probe")
    return parser.parse_known_args()[0]


ARGS = parse_arguments()
BUILD = os.path.join(ARGS.source_dir or ".", "build-win64")
SAVER = os.path.join(BUILD, "妖怪1.SCR")
TEST_SAVER = os.path.join(BUILD, "yokai1-test.SCR")  # the same program with the test hooks
PROBE = ARGS.probe
X_SCREEN = (1280, 1024)  # room for every desktop size used here
DESKTOP = (1024, 768)  # the virtual desktop at the start of every case
STAGE_W, STAGE_H = 640, 480
PROMPT = 3.0  # seconds an ending may take, Wine's own teardown included
TICKS = 2000

SESSION = wine_runner.Session(*X_SCREEN, bits=64)
env = SESSION.env
holder = None
shots = None


def run(*args, timeout=60, check=True, extra=None):
    return subprocess.run(args, env=dict(env, **(extra or {})), timeout=timeout, check=check,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)


def probe(*args):
    out = run(*SESSION.command(PROBE, *args), check=False).stdout
    return [line.split() for line in out.splitlines() if line.strip()]


def metrics():
    """The probe's view: 'virtual', 'screen', 'saver' rectangles and the foreground window's class."""
    found = {}
    for words in probe("metrics"):
        found[words[0]] = words[1:] if words[0] == "foreground" else [int(w) for w in words[1:5]]
    return found


def screenshot(name, size):
    return SESSION.screenshot(os.path.join(shots, name + ".png"))[:size[1], :size[0]]


class XCursor:
    """The pointer as the X server shows it (XFixes): how many of its pixels are not transparent."""

    class Image(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                    ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                    ("serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                    ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xfixes = ctypes.CDLL("libXfixes.so.3")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(self.Image)
        self.xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")

    def opaque_pixels(self):
        image = self.xfixes.XFixesGetCursorImage(self.display)
        if not image:
            raise RuntimeError("no cursor image")
        c = image.contents
        count = sum(1 for i in range(c.width * c.height) if (c.pixels[i] >> 24) & 0xFF)
        self.x11.XFree(image)
        return count

    def close(self):
        self.x11.XCloseDisplay(self.display)


cursor = None


def setUpModule():
    try:
        start_session()
    except BaseException:
        tearDownModule()
        raise


def start_session():
    global holder, shots, cursor
    shots = os.path.join(ARGS.out_dir, "shots")
    os.makedirs(shots, exist_ok=True)
    SESSION.start()
    SESSION.set_registry(r"HKCU\Software\Wine\X11 Driver", "Managed", "N")
    SESSION.set_registry(r"HKCU\Software\Wine\X11 Driver", "Decorated", "N")
    # Every program in one virtual desktop, whose size ChangeDisplaySettings changes as a real display's.
    SESSION.set_registry(r"HKCU\Software\Wine\Explorer", "Desktop", "Default")
    SESSION.set_registry(r"HKCU\Software\Wine\Explorer\Desktops", "Default", "%dx%d" % DESKTOP)
    # The desktop that the first start made is the X screen itself; a new server makes the next desktop
    # by the settings above.
    SESSION.restart_server()
    # Wine closes an empty desktop and a new one opens behind the next program's window, taking the
    # foreground from it; an unseen window that never takes the foreground keeps this one open.
    holder = subprocess.Popen(SESSION.command(PROBE, "hold", "100000"), env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    if not wait_for(lambda: metrics().get("screen") == list(DESKTOP), 30):
        raise RuntimeError(f"no virtual desktop of {DESKTOP}: {metrics()}")
    SESSION.wine(SAVER, "warm-up")
    cursor = XCursor(env["DISPLAY"])


def tearDownModule():
    if cursor:
        cursor.close()
    SESSION.stop()  # ends the holder too, with every program of the prefix
    if holder:
        holder.wait(30)


class Saver:
    """One run of a saver file; killed at the end of the test, or of its `with` block, if still there."""

    def __init__(self, test, exe=SAVER, extra=None, switch="/s"):
        self.test = test
        self.proc = subprocess.Popen(SESSION.command(exe, switch), env=dict(env, **(extra or {})),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(self.kill)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.kill()

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(10)

    def alive(self):
        return self.proc.poll() is None

    def wait_foreground(self):
        """Until the saver's window is shown and holds the foreground, with the pointer hidden."""
        held = wait_for(lambda: metrics().get("foreground") == ["yokai1.bgform"], 20)
        self.test.assertTrue(held, "the saver's window never took the foreground")
        time.sleep(0.5)  # a tick or two
        self.test.assertTrue(self.alive(), "ended before any input")
        self.test.assertEqual(cursor.opaque_pixels(), 0, "the pointer shows while the saver runs")

    def assert_ends(self, what, status=0, within=PROMPT):
        try:
            self.proc.wait(within)
        except subprocess.TimeoutExpired:
            self.test.fail(f"{what}: still running after {within} s")
        self.test.assertEqual(self.proc.returncode, status, what)


def read_log(path):
    """The test build's log: (event, number, live GDI objects, pointer display count) per line."""
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [(w[0], int(w[1]), int(w[3]), int(w[5])) for w in (line.split() for line in f) if len(w) == 6]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Foreground(unittest.TestCase):
    def test_another_window_taking_the_foreground_ends_it_with_the_pointer_shown(self):
        for exe in (SAVER, TEST_SAVER):
            with self.subTest(os.path.basename(exe)):
                log = os.path.join(ARGS.out_dir, "foreground.log")
                if os.path.exists(log):
                    os.remove(log)
                run("xdotool", "mousemove", "600", "500")
                with Saver(self, exe, {"YOKAI1_LOG": windows_path(log)}) as saver:
                    saver.wait_foreground()
                    other = subprocess.Popen(SESSION.command(PROBE, "foreground", "3"), env=env,
                                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                    saver.assert_ends("another window took the foreground")
                self.assertGreater(cursor.opaque_pixels(), 0, "no pointer after the end")
                self.assertEqual(other.communicate(timeout=30)[0].split(), ["foreground", "1"])
                if exe == TEST_SAVER:
                    end = read_log(log)[-1]
                    print(f"\n  at the end: {end[2]} GDI objects, pointer display count {end[3]}",
                          file=sys.stderr, end="")
                    self.assertEqual(end[0], "end", "the exit sequence did not run")
                    self.assertEqual(end[3], 0, "the exit sequence did not show the pointer again")


class DisplayChange(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.frames = load_frames(ARGS.frames_tool, os.path.join(ARGS.out_dir, "frames"))

    def tearDown(self):
        probe("display", *map(str, DESKTOP))

    def placed(self, screen, size):
        """The (tick, scene, alignment) of every rendered frame that stands, pixel for pixel, where the
        rule puts it on a screen of `size`, with black all around it."""
        width, height = size
        y = height // 2 - STAGE_H // 2
        found = []
        for a in (0, 1, 2):
            x = a * (width - STAGE_W) // 2
            area = screen[max(y, 0):y + STAGE_H, max(x, 0):x + STAGE_W]
            if area.shape[:2] != (STAGE_H, STAGE_W):
                continue
            matches = [f for f in self.frames.get(hashlib.sha256(area.tobytes()).digest(), []) if f[2] == a]
            rest = screen.copy()
            rest[y:y + STAGE_H, x:x + STAGE_W] = 0
            if matches and not rest.any():
                found += matches
        return found

    def assert_stage_placed(self, size, name):
        for attempt in range(3):  # a shot may fall between a tick's clear and its copy
            screen = screenshot(f"{name}-{attempt}", size)
            found = self.placed(screen, size)
            if found:
                return found
        self.fail(f"{name}: no rendered frame where the rule puts it on a {size[0]}x{size[1]} screen")

    def test_stage_follows_the_display_to_its_new_place(self):
        sizes = [DESKTOP, (800, 600), (1280, 1024), (640, 480), DESKTOP]
        # The pointer stands at the origin, inside every size: a desktop that shrinks away from under it
        # would move it, and three movements end the saver.
        run("xdotool", "mousemove", "0", "0")
        saver = Saver(self)
        saver.wait_foreground()
        for i, size in enumerate(sizes):
            with self.subTest(size=size):
                if i > 0:
                    self.assertEqual(probe("display", *map(str, size)), [["display", "0"]])
                    time.sleep(0.6)  # the next tick presents at the new place
                self.assertTrue(saver.alive(), "the display change ended the saver")
                seen = metrics()
                self.assertEqual(seen["screen"][:2], list(size), "the display did not change")
                self.assertEqual(seen["saver"], seen["virtual"], "the window does not cover the virtual screen")
                found = self.assert_stage_placed(size, f"display-{size[0]}x{size[1]}")
                print(f"\n  {size[0]}x{size[1]}: ticks {sorted({t for t, _, _ in found})[:3]}, alignments "
                      f"{sorted({a for _, _, a in found})}", file=sys.stderr, end="")
        run("xdotool", "key", "a")
        saver.assert_ends("key after the display changes")


class FailedStart(unittest.TestCase):
    def test_failed_creation_call_ends_at_once_and_the_next_start_runs(self):
        for call in ("RegisterClassExW", "CreateWindowExW", "GetDC", "SetTimer"):
            with self.subTest(call):
                with Saver(self, TEST_SAVER, {"YOKAI1_FAIL": call}) as failed:
                    failed.assert_ends(f"{call} failed", status=1)
                self.assertNotIn("saver", metrics(), "a window was left behind")
                self.assertGreater(cursor.opaque_pixels(), 0, "the pointer stays hidden")
                with Saver(self) as after:  # the instance mark went with the failed process
                    after.wait_foreground()
                    run("xdotool", "key", "a")
                    after.assert_ends("key")


class GdiObjects(unittest.TestCase):
    def test_no_growth_over_two_thousand_ticks_and_none_left_at_the_end(self):
        log = os.path.join(ARGS.out_dir, "gdi.log")
        if os.path.exists(log):
            os.remove(log)
        saver = Saver(self, TEST_SAVER, {"YOKAI1_LOG": windows_path(log), "YOKAI1_TICK_MS": "10"})
        saver.wait_foreground()
        reached = wait_for(lambda: any(e == "tick" and n >= TICKS for e, n, _, _ in read_log(log)), 240)
        self.assertTrue(reached, f"{TICKS} ticks not reached: {read_log(log)[-1:]}")
        run("xdotool", "key", "a")
        saver.assert_ends("key")
        lines = read_log(log)
        load = lines[0]
        ticks = [line for line in lines if line[0] == "tick"]
        print(f"\n  GDI objects: {load[2]} after the load, {sorted({t[2] for t in ticks})} at every 100th of "
              f"{ticks[-1][1]} ticks, {lines[-1][2]} at the end", file=sys.stderr, end="")
        self.assertEqual(load[0], "load")
        self.assertGreaterEqual(load[2], 143, "the stage, the display context and 70 pictures with a context each")
        for event, number, objects, _ in ticks:
            self.assertEqual(objects, load[2], f"{event} {number}")
        self.assertEqual(lines[-1][0], "end", "the exit sequence did not run")
        self.assertEqual(lines[-1][2], 0, "objects left at the end")

    def test_about_dialog_frees_its_fonts_and_brush_before_the_end(self):
        """Two labels share the default font's handle with the button: freed once, none left."""
        log = os.path.join(ARGS.out_dir, "dialog.log")
        if os.path.exists(log):
            os.remove(log)
        with Saver(self, TEST_SAVER, {"YOKAI1_LOG": windows_path(log)}, switch="/c") as dialog:
            shown = wait_for(lambda: metrics().get("foreground") == ["#32770"], 20)
            self.assertTrue(shown, "the dialog did not take the foreground")
            run("xdotool", "key", "Return")
            dialog.assert_ends("Enter")
        self.assertEqual([line[:3] for line in read_log(log)], [("end", 0, 0)], "objects left at the end")


class ShippedFiles(unittest.TestCase):
    def test_carry_no_test_hooks(self):
        for build in ("build-win32", "build-win64"):
            path = os.path.join(ARGS.source_dir, build, "妖怪1.SCR")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    self.assertIsNone(re.search(rb"YOKAI1_[A-Z]", f.read()), path)


if __name__ == "__main__":
    missing = [p for p in (SAVER, TEST_SAVER, PROBE) if not p or not os.path.isfile(p)]
    if missing:
        print(f"SKIPPED: missing {missing} (run 'make windows' with the mingw-w64 compilers)")
        sys.exit(77)
    only = os.environ.get("YOKAI_WINE_ONLY")
    result = unittest.main(argv=[sys.argv[0], "-v"] + (["-k", only] if only else []), exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
