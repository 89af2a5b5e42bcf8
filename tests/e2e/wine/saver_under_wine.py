#!/usr/bin/python3
"""Runs one of the two Windows savers, 64 or 32-bit, under Wine on a private Xvfb screen and a fresh
Wine prefix (wine_runner.py says how): the animation against the headless renderer's frames, every way
the animation ends, the command lines it refuses, the second instance, and the about dialog.

usage: saver_under_wine.py SOURCE_DIR YOKAI_FRAMES OUT_DIR --bits 32|64 [--blt-probe EXE SOFT] [--launcher EXE]
The two probes are blt_probe.cpp built on the system's GDI (run under Wine) and on our software GDI;
the launcher (launch.cpp) starts the saver with an exact command line.
Exits 77 (skipped) when that Windows build is absent; fails when the machine cannot run it.
Screenshots go to OUT_DIR/win64/shots or OUT_DIR/win32/shots.
"""
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe_check  # noqa: E402
import wine_runner  # noqa: E402
from wine_runner import load_frames, wait_for  # noqa: E402


def parse_arguments():
    parser = wine_runner.argument_parser()
    parser.add_argument("--bits", type=int, choices=(32, 64), default=64)
    parser.add_argument("--blt-probe", nargs=2, metavar=("EXE", "SOFT"), default=(None, None))
    parser.add_argument("--launcher")
    return parser.parse_known_args()[0]


ARGS = parse_arguments()
SOURCE_DIR, FRAMES_TOOL, BITS = ARGS.source_dir, ARGS.frames_tool, ARGS.bits
OUT_DIR = os.path.join(ARGS.out_dir, f"win{BITS}")
PROBE_EXE, PROBE_SOFT = ARGS.blt_probe
LAUNCHER = ARGS.launcher


def saver_file(bits):
    return os.path.join(SOURCE_DIR or ".", f"build-win{bits}", "妖怪1.SCR")


SAVER = saver_file(BITS)
SCREEN_W, SCREEN_H = 1024, 768
STAGE_W, STAGE_H = 640, 480
STAGE_TITLE = "BackGround"
DIALOG_TITLE = "妖怪絵巻スクリーンセーバー"
PROMPT = 3.0  # seconds an ending may take, Wine's own teardown included
# Seconds from start to the end of a refused start: the whole of Wine's start-up, in QEMU for 32 bits.
START = {64: 3.0, 32: 15.0}[BITS]
# Seconds a started saver may take to show its window: in QEMU, beside the other end-to-end tests that
# make test runs at the same time, 20 s has been too short once.
APPEAR = {64: 20.0, 32: 60.0}[BITS]

SESSION = wine_runner.Session(SCREEN_W, SCREEN_H, BITS)
env = SESSION.env
shots = None


def run(*args, timeout=60, check=True):
    return subprocess.run(args, env=env, timeout=timeout, check=check, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)


def xdo(*args):
    return run("xdotool", *args, check=False).stdout


def windows_named(title):
    return xdo("search", "--name", "^" + title + "$").split()


def screenshot(name=None):
    return SESSION.screenshot(os.path.join(shots, (name or "last") + ".png"))


def still_screenshot(name, timeout=15):
    """A screenshot of a still window once it is drawn: the first that shows something and equals the
    one before. A window has its title a while before it is painted, a second or more in QEMU."""
    shot = [screenshot(name)]

    def steady():
        last, shot[0] = shot[0], screenshot(name)
        return shot[0].any() and (shot[0] == last).all()
    wait_for(steady, timeout)
    return shot[0]


def setUpModule():
    try:
        start_session()
    except BaseException:
        tearDownModule()
        raise


def start_session():
    global shots
    shots = os.path.join(OUT_DIR, "shots")
    os.makedirs(shots, exist_ok=True)
    t0 = time.monotonic()
    SESSION.start()
    print(f"Wine prefix for {BITS}-bit programs made in {time.monotonic() - t0:.1f} s", file=sys.stderr)
    # No window manager runs here: Wine frames and focuses its windows itself.
    SESSION.set_registry(r"HKCU\Software\Wine\X11 Driver", "Managed", "N")
    SESSION.set_registry(r"HKCU\Software\Wine\X11 Driver", "Decorated", "N")
    # Japanese text as a Japanese system shows it: the free Mincho for "ＭＳ 明朝" and for the caption.
    SESSION.set_registry(r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes", "ＭＳ 明朝",
                         "IPAMincho")
    SESSION.set_registry(r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink", "Tahoma",
                         "ipam.ttf,IPAMincho", "REG_MULTI_SZ")
    # A copy under a path with a blank, which the system quotes on the command line.
    spaced = os.path.join(env["WINEPREFIX"], "drive_c", "Screen Savers")
    os.makedirs(spaced)
    shutil.copy(SAVER, spaced)
    # The first start loads Wine's own DLLs from disk.
    subprocess.run(SESSION.command(SAVER, "warm-up"), env=env, timeout=120, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tearDownModule():
    SESSION.stop()


class Saver:
    """One run of the saver; killed at the end of the test if it is still there."""

    def __init__(self, test, *args, exe=None):
        self.test = test
        self.via_launcher = exe is not None and exe == LAUNCHER
        self.proc = subprocess.Popen(SESSION.command(exe or SAVER, *args), env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        test.addCleanup(self.kill)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait(10)
            if self.via_launcher:  # the saver it started is no child of ours: end this prefix's programs
                SESSION.end_programs()
                for window in windows_named(STAGE_TITLE) + windows_named(DIALOG_TITLE):  # and any they missed
                    pid = xdo("getwindowpid", window).strip()
                    if pid.isdigit():
                        os.kill(int(pid), signal.SIGKILL)

    def alive(self):
        return self.proc.poll() is None

    def wait_window(self, title, timeout=APPEAR):
        self.test.assertTrue(wait_for(lambda: windows_named(title), timeout), f"no window '{title}'")
        # Keys go where the focus is, and in QEMU the window takes it a while after it appears.
        wait_for(lambda: xdo("getwindowfocus").strip() in windows_named(title), 5)
        time.sleep(0.5)  # let it draw

    def assert_ends(self, what, within=PROMPT, since=None):
        t0 = since or time.monotonic()
        try:
            self.proc.wait(within)
        except subprocess.TimeoutExpired:
            self.test.fail(f"{what}: still running after {within} s")
        self.test.assertEqual(self.proc.returncode, 0, what)
        return time.monotonic() - t0


class Stage(unittest.TestCase):
    def candidates(self, screen, frames):
        """Every (tick, scene, alignment) whose frame stands, pixel for pixel, at its place with black
        around it (frames that repeat, say a still title, have several)."""
        y = SCREEN_H // 2 - STAGE_H // 2
        found = []
        for a in (0, 1, 2):
            x = a * (SCREEN_W - STAGE_W) // 2
            area = screen[y:y + STAGE_H, x:x + STAGE_W]
            matches = [f for f in frames.get(hashlib.sha256(area.tobytes()).digest(), []) if f[2] == a]
            if matches:
                rest = screen.copy()
                rest[y:y + STAGE_H, x:x + STAGE_W] = 0
                if not rest.any():
                    found += matches
        return found

    def test_screen_shows_rendered_frames_in_place(self):
        pictures = pe_check.picture_list()
        linux = pe_check.cache_value(os.path.dirname(os.path.abspath(FRAMES_TOOL)), "YOKAI_ASSETS_DIR")
        windows = pe_check.cache_value(os.path.dirname(SAVER), "YOKAI_ASSETS_DIR")
        for rel in pictures:
            with open(os.path.join(linux, rel), "rb") as a, open(os.path.join(windows, rel), "rb") as b:
                self.assertEqual(a.read(), b.read(), f"the two builds carry different pictures: {rel} "
                                 f"in {linux} and {windows}")
        frames = load_frames(FRAMES_TOOL, os.path.join(OUT_DIR, "frames"))
        saver = Saver(self, "/s")
        saver.wait_window(STAGE_TITLE)
        seen, retakes, shot = [], 0, 0
        end = time.monotonic() + 75
        # Until scene 21, whose neck is copied from a source rectangle reaching far below its bitmap.
        while time.monotonic() < end and not any(s == 21 for _, s, _ in seen):
            screen = screenshot(f"stage-{shot:02d}")
            found = self.candidates(screen, frames)
            if not found:  # caught between the clear and the copy: look once more
                retakes += 1
                screen = screenshot(f"stage-{shot:02d}-again")
                found = self.candidates(screen, frames)
            self.assertTrue(found, f"screenshot stage-{shot:02d} is no rendered frame in its place")
            last = seen[-1][0] if seen else 0
            later = [f for f in found if f[0] >= last]  # the animation only goes forward
            self.assertTrue(later, f"screenshot stage-{shot:02d} shows tick {found[0][0]} after tick {last}")
            seen.append(min(later))
            shot += 1
            time.sleep(0.6)
        print(f"\n  {shot} screenshots ({retakes} taken again): ticks {[t for t, _, _ in seen]}", file=sys.stderr)
        self.assertEqual({a for _, _, a in seen}, {0, 1, 2}, "all three alignments")
        self.assertIn(21, {s for _, s, _ in seen}, "scene 21 reached")
        self.assertTrue(saver.alive())
        xdo("key", "a")
        saver.assert_ends("key")


@unittest.skipUnless(PROBE_EXE and PROBE_SOFT, "no BitBlt probes built")
@unittest.skipUnless(BITS == 64, "Wine's GDI is the same for both files: the 64-bit run checks it")
class Clipping(unittest.TestCase):
    def test_system_bitblt_clips_as_our_software_gdi(self):
        """Source rectangles reaching outside the source on every side, target rectangles outside the
        target, with SRCCOPY, SRCAND and SRCINVERT: Wine's GDI writes exactly the pixels ours writes."""
        ours = subprocess.run([PROBE_SOFT], check=True, stdout=subprocess.PIPE, text=True).stdout
        theirs = subprocess.run(SESSION.command(PROBE_EXE), env=env, check=True, timeout=60, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL).stdout.decode().replace("\r\n", "\n")
        self.assertGreater(ours.count("\n"), 100)
        self.assertEqual(theirs, ours)


class Input(unittest.TestCase):
    def start(self):
        xdo("mousemove", "0", "0")  # the window appears under a pointer at (0, 0): that move counts nothing
        saver = Saver(self, "/s")
        saver.wait_window(STAGE_TITLE)
        self.assertTrue(saver.alive(), "ended before any input")
        return saver

    def test_any_key_or_button_ends_at_once(self):
        cases = [
            ("letter key", ["key", "a"]),
            ("Escape", ["key", "Escape"]),
            ("Alt (a system key)", ["key", "alt"]),
            ("F10 (a system key)", ["key", "F10"]),
            ("left click", ["click", "1"]),
            ("right button down", ["mousedown", "3"]),
            ("middle button down", ["mousedown", "2"]),
        ]
        for what, args in cases:
            with self.subTest(what):
                saver = self.start()
                t0 = time.monotonic()
                xdo(*args)
                took = saver.assert_ends(what, since=t0)
                print(f"\n  {what}: ended in {took:.2f} s", file=sys.stderr, end="")
            for button in ("1", "2", "3"):
                xdo("mouseup", button)

    def test_third_distinct_movement_ends(self):
        saver = self.start()
        for x in (10, 11, 11):  # the repeated position is no movement
            xdo("mousemove", str(x), "10")
            time.sleep(0.7)
            self.assertTrue(saver.alive(), f"ended at the move to ({x}, 10)")
        xdo("mousemove", "12", "10")
        saver.assert_ends("third movement")


class CommandLine(unittest.TestCase):
    def test_other_switches_end_at_once_without_a_window(self):
        cases = [[], ["/s", "x"], ["/c:1234"], ["/p", "1234"], ["/a", "1234"], ["s"], ["-s"], ["/ss"],
                 ["／ｓ"], ["/C", "1"], ["//s"]]
        for args in cases:
            with self.subTest(args=args):
                saver = Saver(self, *args)
                saver.assert_ends(f"arguments {args}", within=START)
                self.assertEqual(windows_named(STAGE_TITLE) + windows_named(DIALOG_TITLE), [])
        self.assertFalse(screenshot("after-refused").any(), "something was drawn")

    def test_second_instance_ends_and_first_runs_on(self):
        for first, title in (("/s", STAGE_TITLE), ("/c", DIALOG_TITLE)):
            with self.subTest(first=first):
                running = Saver(self, first)
                running.wait_window(title)
                for second in ("/s", "/S", "/c"):
                    Saver(self, second).assert_ends(f"second instance {second}", within=START)
                    self.assertTrue(running.alive(), f"the first instance ended with the second's {second}")
                    self.assertEqual(len(windows_named(title)), 1)
                xdo("key", "Return" if first == "/c" else "a")
                running.assert_ends("first instance")


@unittest.skipUnless(LAUNCHER, "no launcher built")
class ExactCommandLine(unittest.TestCase):
    def test_switch_is_what_follows_the_path_and_its_blanks(self):
        plain = "Z:" + os.path.abspath(SAVER).replace("/", "\\")
        spaced = r"C:\Screen Savers\妖怪1.SCR"
        self.assertNotIn(" ", plain)
        cases = [  # the whole command line, the window it leads to (None: it ends at once)
            (f'"{spaced}" /s', STAGE_TITLE),  # the way the system starts a screen saver
            (f'"{plain}" /S', STAGE_TITLE),
            (f"{plain} /s", STAGE_TITLE),
            (f"{plain}   \t /s", STAGE_TITLE),  # every blank after the path goes
            (f'"{spaced}" /c', DIALOG_TITLE),
            (f'"{spaced}"/C', DIALOG_TITLE),  # the quoted path ends at its quote
            (f"{plain} /s ", None),  # blanks after the switch stay, and the switch is refused
            (f'"{spaced}" /c\t', None),
            (f"{plain} /s\t", None),
            (f'"{spaced}" "/s"', None),
        ]
        for line, title in cases:
            with self.subTest(line=line):
                saver = Saver(self, line, exe=LAUNCHER)
                if title is None:
                    saver.assert_ends("refused", within=START)
                    self.assertEqual(windows_named(STAGE_TITLE) + windows_named(DIALOG_TITLE), [])
                    continue
                saver.wait_window(title)
                self.assertTrue(saver.alive())
                xdo("key", "Return" if title == DIALOG_TITLE else "a")
                saver.assert_ends("key", within=START)  # the launcher ends after the saver


class Dialog(unittest.TestCase):
    LEFT, TOP, WIDTH, HEIGHT = 76, 260, 303, 199  # the client area at 96 pixels an inch

    def test_look(self):
        saver = Saver(self, "/c")
        saver.wait_window(DIALOG_TITLE)
        screen = still_screenshot("dialog")
        client = screen[self.TOP:self.TOP + self.HEIGHT, self.LEFT:self.LEFT + self.WIDTH].astype(int)
        with self.subTest("client area: black, framed by the window's border"):
            self.assertGreater((client.sum(axis=2) == 0).mean(), 0.8)
            for edge in (client[0], client[-1], client[:, 0], client[:, -1]):
                self.assertFalse(edge.any(), "the client area's edge is not black")
            self.assertTrue(screen[self.TOP - 1, self.LEFT:self.LEFT + self.WIDTH].any(), "no frame above")
            self.assertTrue(screen[self.TOP:self.TOP + self.HEIGHT, self.LEFT - 1].any(), "no frame at left")
        with self.subTest("label colours"):
            colours = {tuple(c) for c in client.reshape(-1, 3)}
            for rgb in ((255, 255, 255), (128, 128, 255), (0, 0, 255)):
                self.assertIn(rgb, colours)
        with self.subTest("Label4 centred in its box"):
            band = client[96:96 + 17, 112:112 + 89]
            columns = np.nonzero((band == 255).all(axis=2).any(axis=0))[0]
            self.assertGreater(len(columns), 0, "no text in Label4's box")
            left_gap, right_gap = columns[0], 89 - 1 - columns[-1]
            # The ink is narrower than the advance the control centres, by a pixel or two a side.
            self.assertLessEqual(abs(left_gap - right_gap), 4, f"gaps {left_gap} and {right_gap}")
            self.assertGreater(min(left_gap, right_gap), 5, f"gaps {left_gap} and {right_gap}")
        with self.subTest("Label3 sized to its text, centred on its design box"):
            band = client[120:120 + 18]
            columns = np.nonzero((band == (0, 0, 255)).all(axis=2).any(axis=0))[0]
            self.assertGreater(len(columns), 0, "no text in Label3's place")
            self.assertLessEqual(abs((columns[0] + columns[-1]) / 2 - (40 + 226 / 2)), 3, f"ink {columns[0]}..{columns[-1]}")
        with self.subTest("Command1 on a black face with white text"):
            face = client[152 + 4:152 + 33 - 4, 120 + 4:120 + 65 - 4]
            self.assertGreater((face.sum(axis=2) == 0).mean(), 0.7, "the button's face is not black")
            self.assertTrue((face == 255).all(axis=2).any(), "no white text on the button")
        xdo("key", "Return")
        saver.assert_ends("Enter")

    @unittest.skipUnless(BITS == 32, "the 32-bit run compares its dialog with the 64-bit file's")
    def test_same_as_the_64_bit_files(self):
        screens = {}
        for bits in (64, 32):
            self.assertTrue(os.path.isfile(saver_file(bits)), f"no {bits}-bit file to compare")
            saver = Saver(self, "/c", exe=saver_file(bits))
            saver.wait_window(DIALOG_TITLE)
            screens[bits] = still_screenshot(f"dialog-win{bits}")
            xdo("key", "Return")
            saver.assert_ends(f"Enter, {bits}-bit file")
        differ = (screens[32] != screens[64]).any(axis=2)
        ys, xs = np.nonzero(differ)
        self.assertFalse(differ.any(), f"{differ.sum()} pixels differ, within x {xs.min() if xs.size else 0}.."
                         f"{xs.max() if xs.size else 0}, y {ys.min() if ys.size else 0}..{ys.max() if ys.size else 0}")

    def test_ok_enter_space_and_closing_end_it(self):
        ok_x, ok_y = self.LEFT + 120 + 32, self.TOP + 152 + 16
        cases = [
            ("Enter", [["key", "Return"]]),
            ("space", [["key", "space"]]),
            ("OK clicked", [["mousemove", str(ok_x), str(ok_y)], ["click", "1"]]),
            ("Alt+F4 closes", [["key", "alt+F4"]]),
        ]
        for what, steps in cases:
            with self.subTest(what):
                saver = Saver(self, "/c")
                saver.wait_window(DIALOG_TITLE)
                xdo("key", "Escape")  # no cancel button: Escape leaves it open
                time.sleep(0.5)
                self.assertTrue(saver.alive(), "Escape ended it")
                for step in steps:
                    xdo(*step)
                saver.assert_ends(what)
                time.sleep(0.3)
                self.assertEqual(windows_named(STAGE_TITLE), [], "a second window followed")


if __name__ == "__main__":
    if not os.path.isfile(SAVER):
        print(f"SKIPPED: no Windows build at {SAVER} (run 'make windows')")
        sys.exit(77)
    only = os.environ.get("YOKAI_WINE_ONLY")  # a -k pattern, to run a few cases while working on them
    result = unittest.main(argv=[sys.argv[0], "-v"] + (["-k", only] if only else []), exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
