"""The Linux saver as a person meets it: the real program on a private X server (Xvfb), driven with
xdotool and signals, its screen read back and compared with what the headless build renders.

Run one class per X server:  YOKAI1=build/yokai1 YOKAI_FRAMES=build/yokai-frames \
    /usr/bin/python3 tests/e2e/linux/test_saver.py -v StageScreen
Screenshots go to $YOKAI_E2E_OUT (default: a temporary folder) for a look.
"""
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402

YOKAI1 = os.environ.get("YOKAI1", "build/yokai1")
YOKAI_FRAMES = os.environ.get("YOKAI_FRAMES", "build/yokai-frames")
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
OUT = os.environ.get("YOKAI_E2E_OUT") or tempfile.mkdtemp(prefix="yokai-e2e-")
os.makedirs(OUT, exist_ok=True)

TICK = 0.15
CAPTION = "妖怪絵巻スクリーンセーバー"
ENDS_WITHIN = 3.0  # seconds for a handled event to end the program on a loaded machine


def save(image, name):
    path = os.path.join(OUT, name)
    image.save(path)
    return path


class SaverCase(unittest.TestCase):
    """One X server per test class; any program still running at the end of a test is killed."""

    size = (800, 600)
    server_options = ()

    @classmethod
    def setUpClass(cls):
        xsession.check_can_start()
        cls.x = xsession.Xvfb(*cls.size, *cls.server_options)

    @classmethod
    def tearDownClass(cls):
        cls.x.close()

    def setUp(self):
        self.programs = []
        self.park()

    def park(self):
        # A pointer parked at (0, 0) is where the saver's movement watch starts, so a movement event that the
        # window system sends when the window appears under it counts nothing.
        self.x.xdotool("mouseup", 1, "mouseup", 2, "mouseup", 3)
        self.x.xdotool("mousemove", 0, 0)

    def tearDown(self):
        self.end_all()

    def end_all(self):
        """Kills what is left: one case's program must not turn the next case's away as a second instance."""
        for p in self.programs:
            p.kill()
        self.programs = []

    def start(self, *args, env=None):
        p = xsession.Program(self.x, YOKAI1, *args, env=env)
        self.programs.append(p)
        return p

    def assertEnds(self, p, within=ENDS_WITHIN, what=""):
        status = p.wait(within)
        self.assertIsNotNone(status, f"{what}: still running after {within} s")
        self.assertEqual(status, 0, f"{what}: exit status; stderr: {p.errors()!r}")

    def assertRunsOn(self, p, seconds=0.6, what=""):
        self.assertIsNone(p.wait(seconds), f"{what}: ended (status {p.proc.returncode}) but should run on")

    def start_saver(self):
        p = self.start("/s")
        self.window = p.window()
        # Checked the moment the window is seen: the pointer must never show over the saver.
        self.assertFalse(self.x.pointer_visible(), "pointer hidden as soon as the saver's window is there")
        return p


class HeadlessFrames:
    """The screens that the headless build shows after each tick, looked up by their pixels."""

    def __init__(self, width, height, count, transform=None):
        """`transform` turns each frame into what the screen shows of it (a scaled one, for example)."""
        folder = tempfile.mkdtemp(prefix="yokai-frames-", dir=OUT)
        subprocess.run([YOKAI_FRAMES, "png", folder, "--screen", f"{width}x{height}", "--count", str(count)],
                       check=True, timeout=120)
        self.ticks_of = {}
        for name in sorted(os.listdir(folder)):
            tick = int(name.split(".")[0])
            with Image.open(os.path.join(folder, name)) as im:
                shown = transform(im.convert("RGB")) if transform else im
                self.ticks_of.setdefault(self.key(shown), []).append(tick)
        shutil.rmtree(folder)

    @staticmethod
    def key(image):
        return hashlib.sha1(np.asarray(image.convert("RGB")).tobytes()).hexdigest()

    def ticks(self, image):
        return self.ticks_of.get(self.key(image), [])


class StageScreen(SaverCase):
    # Odd margins: the centred stage stands at x = 81.5 -> 82 and y = 61.5 -> 62 (halves to even), the
    # right-aligned one at x = 163.
    size = (803, 603)
    CENTRED_FROM = 75  # the first tick of the first centred scene

    def test_black_full_screen_without_pointer_that_shows_the_headless_frames(self):
        frames = HeadlessFrames(*self.size, count=self.CENTRED_FROM + 100)
        self.assertTrue(self.x.pointer_visible(), "the server shows a pointer before the saver starts")

        started = time.monotonic()
        p = self.start_saver()
        _, x, y, w, h, name = self.window
        self.assertEqual((x, y, w, h), (0, 0) + self.size, "the window covers the screen")
        self.assertEqual(name, "BackGround")
        self.assertEqual(len(self.x.mapped_windows()), 1)
        self.assertFalse(self.x.pointer_visible(), "pointer hidden over the saver")

        # Every screen read back is one that the headless build shows after some tick no later than the
        # time elapsed allows; go on until the first centred scene has been seen too.
        seen = []
        first_right = first_centred = None
        deadline = started + 60
        while first_centred is None and time.monotonic() < deadline:
            time.sleep(0.4)
            shot = self.x.screenshot()
            latest = int((time.monotonic() - started) / TICK) + 2
            ticks = [t for t in frames.ticks(shot) if t <= latest]
            if not ticks:
                path = save(shot, "stage-unmatched.png")
                self.fail(f"the screen ({path}) is no headless frame up to tick {latest}")
            seen.append(ticks)
            if first_right is None and max(ticks) < self.CENTRED_FROM:
                first_right = shot
                save(shot, "stage-right.png")
                # Another window over the black margin and part of the stage, then gone: the saver paints
                # it all again (the next screens must still be headless frames).
                self.x.cover(10, 100, 300, 300)
            # Wait for a centred frame with something on it; the scene starts off the stage.
            if min(ticks) >= self.CENTRED_FROM and np.asarray(shot).any():
                first_centred = shot
                save(shot, "stage-centred.png")
        self.assertIsNotNone(first_right, "a right-aligned frame of the first scene was seen")
        self.assertIsNotNone(first_centred, f"no centred frame within 60 s; matched ticks {seen}")
        self.assertTrue(np.asarray(first_right).any(), "the first scene shows something")
        self.assertFalse(self.x.pointer_visible(), "pointer still hidden")
        self.assertTrue(p.running())


class StageScreenOverTheConnection(StageScreen):
    """A server that shares no memory with its clients (a remote one): the images go over the connection."""
    server_options = ("-extension", "MIT-SHM")


class StageInput(SaverCase):
    SIGNS = [
        ("a key", [("key", "a")]),
        ("the Escape key", [("key", "Escape")]),
        ("a click", [("click", 1)]),
        ("the right button down", [("mousedown", 3)]),
        ("the middle button down", [("mousedown", 2)]),
        ("the third distinct movement", [("mousemove", 10, 10), ("mousemove", 11, 10), ("mousemove", 12, 10)]),
    ]

    def test_each_sign_of_the_user_ends_it_and_brings_the_pointer_back(self):
        for what, actions in self.SIGNS:
            with self.subTest(what):
                self.park()
                p = self.start_saver()
                self.assertFalse(self.x.pointer_visible(), "hidden while it runs")
                self.assertRunsOn(p, 0.3, what + " (before)")
                for action in actions:
                    self.x.xdotool(*action)
                self.assertEnds(p, what=what)
                self.assertTrue(self.x.pointer_visible(), "pointer back")
                self.assertEqual(self.x.mapped_windows(), [], "no window left behind")
            self.end_all()

    def test_fewer_than_three_distinct_movements_do_not_end_it(self):
        p = self.start_saver()
        # Two distinct places, one repeated: two movements counted.
        for x, y in ((10, 10), (10, 10), (11, 10), (11, 10)):
            self.x.xdotool("mousemove", x, y)
            time.sleep(0.1)
        self.assertRunsOn(p, 1.0, "after two distinct movements")
        self.assertFalse(self.x.pointer_visible())
        self.x.xdotool("mousemove", 12, 10)
        self.assertEnds(p, what="the third distinct movement")

    def test_termination_signals_end_it(self):
        for sig in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(sig.name):
                p = self.start_saver()
                self.assertRunsOn(p, 0.3)
                p.signal(sig)
                self.assertEnds(p, what=sig.name)
                self.assertEqual(self.x.mapped_windows(), [])
            self.end_all()


class Dialog(SaverCase):
    CLIENT = (76, 260, 303, 199)
    OK_CENTRE = (76 + 120 + 32, 260 + 152 + 16)

    def start_dialog(self, switch="/c", env=None):
        p = self.start(switch, env=env)
        self.window = p.window()
        return p

    def text_box(self, px, rgb, area):
        """Bounding box (left, top, right, bottom) of the text drawn in `rgb` inside `area` of the dialog's
        pixels: every pixel there is `rgb` blended on black, and some are `rgb` itself."""
        l, t, r, b = area
        part = px[t:b, l:r]
        self.assertTrue((part == rgb).all(axis=2).any(), f"no {rgb} in {area}")
        lit = part.any(axis=2)
        scale = part.max(axis=2, keepdims=True) / max(rgb)
        self.assertLessEqual(np.abs(part - scale * np.array(rgb))[lit].max(), 2, f"only {rgb} in {area}")
        ys, xs = np.nonzero(lit)
        return l + xs.min(), t + ys.min(), l + xs.max() + 1, t + ys.max() + 1

    def assertButtonDrawn(self, px):
        """The button's outline on 65 x 33 pixels at (120, 152) and the dotted focus cue inside it."""
        button = px[152:185, 120:185]
        self.assertTrue((button[0, :] == 255).all() and (button[-1, :] == 255).all(), "button outline")
        self.assertTrue((button[:, 0] == 255).all() and (button[:, -1] == 255).all(), "button outline")
        cue = button[4, 4:-4]
        self.assertTrue(cue[::2].any(axis=1).all() and not cue[1::2].any(), "a dotted focus cue")
        return button

    def test_looks(self):
        p = self.start_dialog()
        wid, x, y, w, h, name = self.window
        self.assertEqual((x, y, w, h), self.CLIENT)
        self.assertEqual(name, CAPTION)
        self.x.xdotool("mousemove", 100, 300)
        time.sleep(0.2)
        self.assertTrue(self.x.pointer_visible(), "the pointer shows over the dialog")

        # Another window over most of the dialog, then gone: the dialog paints itself again.
        self.x.cover(x + 20, y + 20, w, h)
        time.sleep(0.3)
        screen = self.x.screenshot()
        dialog = screen.crop((x, y, x + w, y + h))
        save(dialog, "dialog.png")
        save(dialog.resize((w * 3, h * 3), Image.NEAREST), "dialog-x3.png")
        px = np.asarray(dialog).astype(int)

        def box_of(rgb, area):
            return self.text_box(px, rgb, area)

        # The rest of the client area is black.
        others = np.ones(px.shape[:2], bool)
        for l, t, r, b in ((60, 16, 250, 62), (60, 66, 260, 94), (100, 94, 215, 116), (30, 116, 280, 140),
                           (118, 150, 187, 187)):
            others[t:b, l:r] = False
        self.assertFalse(px[others].any(), "black outside the labels and the button")

        # Each label in its colour, in its place: Label1 and Label2 from their left edges, Label4 centred in
        # its box, Label3 centred on its design box; all texts between x 40 and 270.
        l1 = box_of((255, 255, 255), (60, 16, 250, 62))
        l2 = box_of((128, 128, 255), (60, 66, 260, 94))
        l4 = box_of((255, 255, 255), (100, 94, 215, 116))
        l3 = box_of((0, 0, 255), (30, 116, 280, 140))
        self.assertTrue(86 <= l1[0] <= 94 and 24 <= l1[1] <= 32 and l1[2] - l1[0] >= 110, f"Label1 at {l1}")
        self.assertTrue(70 <= l2[0] <= 78 and 72 <= l2[1] <= 80 and l2[2] - l2[0] >= 140, f"Label2 at {l2}")
        self.assertLessEqual(abs((l4[0] + l4[2]) / 2 - (112 + 89 / 2)), 2, f"Label4 centred in its box: {l4}")
        self.assertTrue(96 <= l4[1] <= 104, f"Label4 at {l4}")
        self.assertLessEqual(abs((l3[0] + l3[2]) / 2 - (40 + 226 / 2)), 2, f"Label3 centred: {l3}")
        self.assertTrue(120 <= l3[1] <= 128, f"Label3 at {l3}")

        # The button: its outline, the dotted focus cue and "OK" inside.
        button = self.assertButtonDrawn(px)
        self.assertTrue(button[8:-8, 8:-8].any(), "the button's text")
        self.assertTrue(p.running())

    def test_ok_and_closing_end_it(self):
        wm_close = lambda p: self.x.close_window(self.window[0])  # noqa: E731
        cases = [
            ("Enter", lambda p: self.x.xdotool("key", "Return")),
            ("keypad Enter", lambda p: self.x.xdotool("key", "KP_Enter")),
            ("space", lambda p: self.x.xdotool("key", "space")),
            ("a click on OK", lambda p: self.x.xdotool("mousemove", *self.OK_CENTRE, "click", 1)),
            ("the window manager's close", wm_close),
            ("SIGTERM", lambda p: p.signal(signal.SIGTERM)),
            ("SIGINT", lambda p: p.signal(signal.SIGINT)),
        ]
        for what, act in cases:
            with self.subTest(what):
                p = self.start_dialog()
                self.assertRunsOn(p, 0.3, what + " (before)")
                act(p)
                self.assertEnds(p, what=what)
                self.assertEqual(self.x.mapped_windows(), [], "no second window follows")
            self.end_all()

    def test_other_input_leaves_it_open(self):
        p = self.start_dialog("/C")
        ok_x, ok_y = self.OK_CENTRE
        # A click beside the button, a press on OK released away from it, other keys: nothing ends.
        self.x.xdotool("mousemove", 100, 300, "click", 1)
        self.x.xdotool("mousemove", ok_x, ok_y, "mousedown", 1, "mousemove", 100, 300, "mouseup", 1)
        self.x.xdotool("key", "a", "Escape", "Tab")
        self.x.xdotool("mousemove", ok_x, ok_y, "click", 3)
        self.assertRunsOn(p, 1.0, "after input that is not OK")
        self.x.xdotool("click", 1)
        self.assertEnds(p, what="OK after all that")

    def test_names_and_icon_whatever_the_locale(self):
        # WM_NAME is COMPOUND_TEXT, which a reader converts to its own locale (xprop runs in a UTF-8 one);
        # _NET_WM_NAME is UTF-8 as it is. The program's own locale must not change either.
        with Image.open(os.path.join(ASSETS, "icon.ico")) as ico:
            icon = [(a << 24 | r << 16 | g << 8 | b) if a else 0
                    for r, g, b, a in ico.convert("RGBA").getdata()]
        locales = [("C", {"LANG": "C", "LC_ALL": "C"}), ("UTF-8", {"LANG": "C.UTF-8", "LC_ALL": None}),
                   ("none set", {"LANG": None, "LC_ALL": None, "LC_CTYPE": None})]
        for what, env in locales:
            with self.subTest(what):
                p = self.start_dialog(env=env)
                wid = self.window[0]
                props = self.x.xprop(wid, "WM_NAME", "WM_ICON_NAME", "_NET_WM_NAME", "_NET_WM_ICON_NAME")
                self.assertEqual(props["WM_NAME"], ("COMPOUND_TEXT", CAPTION))
                self.assertEqual(props["WM_ICON_NAME"], ("COMPOUND_TEXT", CAPTION))
                self.assertEqual(props["_NET_WM_NAME"], ("UTF8_STRING", CAPTION))
                self.assertEqual(props["_NET_WM_ICON_NAME"], ("UTF8_STRING", CAPTION))
                # Tools that search windows by name find it.
                found = subprocess.run(["xdotool", "search", "--name", CAPTION], env=self.x.env,
                                       capture_output=True, text=True, timeout=10).stdout.split()
                self.assertIn(str(wid), found)
                # The program icon, pixel for pixel the one the Windows build carries.
                self.assertEqual(self.x.cardinals(wid, "_NET_WM_ICON"), [32, 32] + icon)
                self.assertTrue(p.running())
            self.end_all()

    def test_missing_fonts_fall_back_with_one_warning(self):
        # A fontconfig of its own that knows one folder: the designed faces are not in it.
        folder = tempfile.mkdtemp(prefix="fonts-", dir=OUT)

        def face(family):
            return subprocess.run(["fc-list", family, "file"], capture_output=True, text=True,
                                  check=True).stdout.split(":")[0].strip()
        other, latin = face("IPAPMincho"), face("DejaVu Sans:style=Book")
        self.assertTrue(other and latin, "IPAPMincho (Japanese) and DejaVu Sans (no kana) are installed")

        def config(name, *fonts):
            os.makedirs(os.path.join(folder, name))
            for font in fonts:
                os.symlink(font, os.path.join(folder, name, os.path.basename(font)))
            path = os.path.join(folder, name + ".conf")
            with open(path, "w") as f:
                f.write(f'<?xml version="1.0"?>\n<fontconfig><dir>{folder}/{name}</dir>'
                        f'<cachedir>{folder}/cache</cachedir></fontconfig>\n')
            return path

        label_areas = {(255, 255, 255): (60, 16, 250, 62), (128, 128, 255): (60, 66, 260, 94),
                       (0, 0, 255): (30, 116, 280, 140)}
        cases = [
            ("the designed faces", None, None),
            # DejaVu Sans comes first in the folder, but it lacks kana and kanji.
            ("only another Japanese face", config("other", latin, other), "(showing IPAPMincho)"),
            ("no face at all", config("none"), "(no face found)"),
        ]
        for what, fonts_conf, shown in cases:
            with self.subTest(what):
                p = self.start_dialog(env={"FONTCONFIG_FILE": fonts_conf})
                wid, x, y, w, h, _ = self.window
                time.sleep(0.3)
                dialog = self.x.screenshot().crop((x, y, x + w, y + h))
                save(dialog, f"dialog-fonts-{what.replace(' ', '-')}.png")
                px = np.asarray(dialog).astype(int)
                self.assertButtonDrawn(px)
                if shown != "(no face found)":
                    for rgb, area in label_areas.items():
                        left, _, right, _ = self.text_box(px, rgb, area)
                        self.assertGreater(right - left, 60, f"text in {rgb}")
                self.x.xdotool("key", "Return")
                self.assertEnds(p, what=what)
                lines = p.errors().splitlines()
                if shown is None:
                    self.assertEqual(lines, [])
                else:
                    self.assertEqual(len(lines), 1, lines)
                    for part in ("IPAMincho", "Noto Sans CJK JP", shown):
                        self.assertIn(part, lines[0])
                    self.assertNotIn("characters missing", lines[0])
            self.end_all()


class RejectedSwitches(SaverCase):
    REJECTED = [
        [], [""], ["/p", "1234"], ["/a", "1234"], ["/c:1234"], ["/s "], ["s"], ["-s"], ["/ss"], ["／ｓ"],
        ["/S", "/S"], ["/s", ""], ["/C", "/c"], ["/P"],
        # Near misses of the two preview command lines.
        ["/s", "--window-id"], ["/s", "--window-id", "0x"], ["/S", "--window-id", "5"], ["/s", "", "--window-id", "5"],
        ["/s", "--window-id", "5", ""], ["/s", "--window-id", "abc"], ["/s", "--window-id", "4294967296"],
        ["/s", "--window-id", "0"], ["/c", "--window-id", "5"], ["/s", "--window-id=5"],
    ]

    def test_each_ends_at_once_without_a_window(self):
        self.x.watch_new_windows()
        for args in self.REJECTED:
            with self.subTest(args):
                p = self.start(*args)
                self.assertEnds(p, within=1.0, what=repr(args))
                self.assertEqual(self.x.new_windows(), (0, 0), "no window made or mapped")
            self.end_all()

    def test_the_watch_sees_an_accepted_switch_make_its_window(self):
        # Without this the test above would pass with a watch that sees nothing.
        self.x.watch_new_windows()
        for switch in ("/S", "/c"):
            with self.subTest(switch):
                p = self.start(switch)
                p.window()
                created, mapped = self.x.new_windows()
                self.assertGreaterEqual(created, 1)
                self.assertEqual(mapped, 1)
            self.end_all()
            self.x.new_windows()


class SecondInstance(SaverCase):
    def assertTurnedAway(self, *args):
        self.x.watch_new_windows()
        for switch in ("/s", "/c", "/S"):
            with self.subTest(first=args, second=switch):
                second = self.start(switch)
                self.assertEnds(second, within=1.0, what="second instance " + switch)
                self.assertEqual(self.x.new_windows(), (0, 0), "the second made no window")

    def test_a_second_saver_or_dialog_ends_while_the_running_saver_goes_on(self):
        frames = HeadlessFrames(*self.size, count=80)
        first = self.start_saver()
        started = time.monotonic()
        self.assertTurnedAway("/s")
        self.assertEqual([w[0] for w in self.x.mapped_windows()], [self.window[0]], "only the first's window")
        self.assertFalse(self.x.pointer_visible())
        shot = self.x.screenshot()
        self.assertTrue(frames.ticks(shot), "the first still shows the animation")
        self.assertTrue(first.running())
        self.x.xdotool("key", "a")
        self.assertEnds(first, what="the first, by a key")
        self.assertLess(time.monotonic() - started, 10)

    def test_a_second_start_leaves_the_open_dialog_as_it_was(self):
        first = self.start("/c")
        wid, x, y, w, h, _ = first.window()
        time.sleep(0.3)
        before = self.x.screenshot().crop((x, y, x + w, y + h))
        self.assertTurnedAway("/c")
        after = self.x.screenshot().crop((x, y, x + w, y + h))
        self.assertEqual(HeadlessFrames.key(before), HeadlessFrames.key(after), "the dialog unchanged")
        self.assertEqual([win[0] for win in self.x.mapped_windows()], [wid])
        self.x.xdotool("key", "Return")
        self.assertEnds(first, what="the first dialog, by Enter")


def matches_some_tick(test, frames, shot, started, name):
    """Asserts that a screen read back is a headless frame no later than the time elapsed allows."""
    latest = int((time.monotonic() - started) / TICK) + 2
    ticks = [t for t in frames.ticks(shot) if t <= latest]
    if not ticks:
        test.fail(f"the screen ({save(shot, name)}) is no headless frame up to tick {latest}")
    return ticks


def scaled(image, num, den):
    """The image as a screen at num/den of its size shows it: each screen pixel takes the pixel under its
    top-left corner."""
    px = np.asarray(image)
    h, w = px.shape[:2]
    ys = (np.arange(-(-h * num // den)) * den) // num
    xs = (np.arange(-(-w * num // den)) * den) // num
    return Image.fromarray(px[ys][:, xs])


class DisplaySleeps(SaverCase):
    def test_idle_time_keeps_growing_and_nothing_asks_the_session_bus_to_inhibit(self):
        if shutil.which("dbus-daemon") is None or shutil.which("dbus-monitor") is None:
            self.skipTest("no dbus-daemon")
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True, timeout=10).stdout.split()
        address, bus_pid = bus[0], int(bus[1])
        self.addCleanup(os.kill, bus_pid, signal.SIGTERM)
        log = open(os.path.join(OUT, "session-bus.txt"), "w+")
        self.addCleanup(log.close)
        monitor = subprocess.Popen(["dbus-monitor", "--address", address], stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(monitor.kill)
        time.sleep(0.5)

        p = self.start("/s", env={"DBUS_SESSION_BUS_ADDRESS": address})
        p.window()
        samples = []
        for _ in range(21):
            samples.append(self.x.idle_ms())
            time.sleep(2)
        self.assertTrue(p.running())
        self.assertTrue(all(b > a for a, b in zip(samples, samples[1:])), f"idle time sampled: {samples}")
        self.assertGreater(samples[-1], 38000, f"idle time sampled: {samples}")
        self.x.xdotool("key", "a")
        self.assertEnds(p, what="a key")
        self.assertLess(self.x.idle_ms(), 5000, "the key counted as input: the probe sees input")

        # The monitor sees such a call when one is made.
        log.flush()
        log.seek(0)
        seen_while_running = log.read()
        subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=org.freedesktop.ScreenSaver",
                        "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver.Inhibit", "string:probe",
                        "string:probe"], env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address), timeout=10)
        time.sleep(0.5)
        log.seek(0)
        self.assertIn("Inhibit", log.read(), "the monitor saw the probe's call")
        self.assertNotIn("Inhibit", seen_while_running)
        self.assertNotIn("ScreenSaver", seen_while_running)


class Monitors(SaverCase):
    # A 1024x768 monitor on the left, the primary 800x600 one on its right.
    size = (1824, 768)
    PRIMARY = (1024, 0, 800, 600)

    def test_every_monitor_black_and_the_stage_on_the_primary(self):
        self.x.run("xrandr", "--setmonitor", "left", "1024/271x768/203+0+0", "none")
        self.x.run("xrandr", "--setmonitor", "*right", "800/212x600/159+1024+0", "screen")  # * : primary
        listed = self.x.run("xrandr", "--listmonitors")
        self.assertIn("*right", listed)
        frames = HeadlessFrames(800, 600, count=120)

        started = time.monotonic()
        p = self.start_saver()
        self.assertEqual(self.window[1:5], (0, 0) + self.size, "one window over both monitors")
        self.x.xdotool("mousemove", 300, 300)
        self.assertFalse(self.x.pointer_visible(), "pointer hidden over the other monitor too")
        lit = 0
        for i in range(12):
            time.sleep(0.5)
            shot = self.x.screenshot()
            px = np.asarray(shot)
            x, y, w, h = self.PRIMARY
            outside = np.ones(px.shape[:2], bool)
            outside[y:y + h, x:x + w] = False
            self.assertFalse(px[outside].any(), f"black outside the primary ({save(shot, 'monitors-unmatched.png')})")
            matches_some_tick(self, frames, shot.crop((x, y, x + w, y + h)), started, "monitors-primary.png")
            lit += bool(px.any())
        save(shot, "monitors.png")
        self.assertGreater(lit, 6, "the stage shows something")
        self.assertTrue(p.running())


class ScreenChanges(SaverCase):
    size = (1024, 768)

    def resize(self, w, h):
        if (w, h) != self.size:
            mode = f"{w}x{h}_test"
            if mode not in self.x.run("xrandr"):
                self.x.run("xrandr", "--newmode", mode, 40, w, w + 40, w + 168, w + 256, h, h + 1, h + 5, h + 28)
                self.x.run("xrandr", "--addmode", "screen", mode)
        else:
            mode = f"{w}x{h}"
        self.x.run("xrandr", "--output", "screen", "--mode", mode, "--fb", f"{w}x{h}")

    def test_the_cover_and_the_stage_follow_a_smaller_then_larger_screen(self):
        frames = {size: HeadlessFrames(*size, count=120) for size in ((1024, 768), (800, 600))}
        started = time.monotonic()
        p = self.start_saver()
        for size in ((1024, 768), (800, 600), (1024, 768)):
            with self.subTest(size):
                self.resize(*size)
                time.sleep(0.6)
                self.assertEqual(self.x.geometry(self.window[0]), (0, 0) + size, "the window follows")
                for i in range(4):
                    shot = self.x.screenshot()
                    self.assertEqual(shot.size, size)
                    matches_some_tick(self, frames[size], shot, started, f"resized-{size[0]}-unmatched.png")
                    time.sleep(0.4)
                save(shot, f"resized-{size[0]}x{size[1]}.png")
        self.assertTrue(p.running())
        self.assertFalse(self.x.pointer_visible())


class InstanceLock(SaverCase):
    def test_another_display_of_the_same_user_does_not_block_it(self):
        with xsession.Xvfb(640, 480) as other:
            # The same runtime directory: only the display tells the two apart.
            other.env["XDG_RUNTIME_DIR"] = self.x.env["XDG_RUNTIME_DIR"]
            elsewhere = xsession.Program(other, YOKAI1, "/s")
            self.programs.append(elsewhere)
            elsewhere.window()
            here = self.start_saver()
            self.assertRunsOn(here, 1.0, "beside a saver on another display")
            self.assertTrue(elsewhere.running())
            self.assertTurnedAwayOnce()

    def assertTurnedAwayOnce(self):
        second = self.start("/s")
        self.assertEnds(second, within=2.0, what="a second saver on the same display")

    def test_another_user_cannot_stop_it(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to act as another user")
        nobody = 65534
        theirs = tempfile.mkdtemp(prefix="yokai-other-")
        os.chown(theirs, nobody, nobody)
        os.chmod(theirs, 0o700)
        self.addCleanup(shutil.rmtree, theirs, True)
        # The other user holds a lock of the same name in its own directory and the name of the old
        # per-user socket.
        holder_code = ("import fcntl, os, socket, sys, time\n"
                       "f = open(sys.argv[1], 'w'); fcntl.flock(f, fcntl.LOCK_EX)\n"
                       "s = socket.socket(socket.AF_UNIX); s.bind('\\0' + sys.argv[2])\n"
                       "print('held', flush=True); time.sleep(60)\n")
        lock_name = "yokai1-_" + self.x.display[1:] + ".lock"
        holder = subprocess.Popen(
            [sys.executable, "-c", holder_code, os.path.join(theirs, lock_name), "yokai1-screensaver-0"],
            user=nobody, group=nobody, extra_groups=[], stdout=subprocess.PIPE, text=True)
        self.addCleanup(holder.kill)
        self.assertEqual(holder.stdout.readline().strip(), "held")

        # And it has made the folder under the temporary directory that a start without
        # XDG_RUNTIME_DIR would use.
        tmp = tempfile.mkdtemp(prefix="yokai-tmp-")
        os.chmod(tmp, 0o1777)
        self.addCleanup(shutil.rmtree, tmp, True)
        squatted = os.path.join(tmp, f"yokai1-{os.getuid()}")
        os.mkdir(squatted, 0o700)
        os.chown(squatted, nobody, nobody)

        for what, env in (("runtime directory", {}), ("no runtime directory", {"XDG_RUNTIME_DIR": None, "TMPDIR": tmp})):
            with self.subTest(what):
                p = xsession.Program(self.x, YOKAI1, "/s", env=env)
                self.programs.append(p)
                p.window()
                self.assertRunsOn(p, 0.5, what)
                errors = p.stop()
                if env:
                    self.assertIn(squatted, errors, "says why it runs without the lock")
                    self.assertEqual(len(errors.strip().splitlines()), 1, errors)
                else:
                    self.assertEqual(errors, "")
            self.end_all()


class Failures(SaverCase):
    def test_no_display_or_a_dead_one_says_so_and_a_real_start_follows(self):
        for what, env, message in (
                ("DISPLAY unset", {"DISPLAY": None}, "no display (DISPLAY is not set)"),
                ("DISPLAY empty", {"DISPLAY": ""}, "no display (DISPLAY is not set)"),
                ("no such display", {"DISPLAY": ":9999"}, "cannot open display :9999")):
            for switch in ("/s", "/c"):
                with self.subTest(what, switch=switch):
                    p = xsession.Program(self.x, YOKAI1, switch, env=env)
                    self.programs.append(p)
                    self.assertEqual(p.wait(5), 1, what)
                    self.assertEqual(p.errors(), f"yokai1: {message}\n")
                self.end_all()
        p = self.start_saver()
        self.assertRunsOn(p, 0.5, "a real start right after")

    def assertRefused(self, p, start):
        """Ended with status 1 and one line on stderr beginning with `start`, having shown nothing."""
        self.assertEqual(p.wait(5), 1)
        errors = p.errors()
        self.assertTrue(errors.startswith(start), errors)
        self.assertEqual(len(errors.splitlines()), 1, errors)
        self.assertEqual(self.x.mapped_windows(), [])

    def test_a_broken_text_library_stops_the_dialog_with_a_message_but_not_the_saver(self):
        # The saver never loads it; the dialog loads it first thing and shows nothing without it.
        with tempfile.TemporaryDirectory(prefix="yokai-e2e-lib-") as broken:
            with open(os.path.join(broken, "libXft.so.2"), "w") as f:
                f.write("not a library\n")
            env = {"LD_LIBRARY_PATH": broken}
            self.assertRefused(self.start("/c", env=env), "yokai1: cannot load the about dialog's text library: ")
            self.end_all()
            p = self.start("/s", env=env)
            p.window()
            self.assertRunsOn(p, 0.5, "the saver without the dialog's library")
            self.end_all()

    def test_a_window_number_that_names_no_window(self):
        for args, env in ((["/s", "--window-id", "0x7ffffff"], {}), (["/s"], {"XSCREENSAVER_WINDOW": "0x7ffffff"}),
                          (["/s"], {"XSCREENSAVER_WINDOW": "window"})):
            with self.subTest(args, env=env):
                self.assertRefused(self.start(*args, env=env), "yokai1: ")
            self.end_all()


class GivenWindow(SaverCase):
    size = (800, 600)

    def watch(self, p, frames, area, seconds, name):
        """Reads the screen for a while: outside `area` as it was, a headless frame inside it, something lit."""
        left, top, right, bottom = area
        outside = np.ones((self.size[1], self.size[0]), bool)
        outside[top:bottom, left:right] = False
        before = np.asarray(self.x.screenshot())[outside]
        lit = False
        for i in range(int(seconds / 0.5)):
            time.sleep(0.5)
            shot = self.x.screenshot()
            same = np.array_equal(np.asarray(shot)[outside], before)
            self.assertTrue(same, f"nothing drawn outside {area} ({save(shot, name + '-unmatched.png')})")
            inside = shot.crop(area)
            matches_some_tick(self, frames, inside, p.started, name + "-unmatched.png")
            lit |= bool(np.asarray(inside).any())
        save(inside, name + ".png")
        self.assertTrue(lit, "the animation showed")

    def test_the_preview_forms_draw_the_whole_stage_scaled_into_the_pane(self):
        frames = HeadlessFrames(640, 480, count=120, transform=lambda im: scaled(im, 1, 2))
        pane = self.x.make_window(50, 60, 320, 240)
        self.addCleanup(self.x.destroy_window, pane)
        for form, number in (("--window-id", hex(pane)), ("-window-id", str(pane))):
            with self.subTest(form):
                p = self.start("/s", form, number)
                self.watch(p, frames, (50, 60, 370, 300), 5, "preview" + form)
                self.assertEqual([w[0] for w in self.x.mapped_windows()], [pane], "no window of its own")
                p.signal(signal.SIGTERM)
                self.assertEnds(p, what="SIGTERM")
            self.end_all()

    def test_a_pane_that_changes_size_is_measured_again(self):
        frames = HeadlessFrames(800, 600, count=120)
        pane = self.x.make_window(0, 0, 320, 240)
        self.addCleanup(self.x.destroy_window, pane)
        p = self.start("/s", "--window-id", hex(pane))
        time.sleep(0.5)
        self.x.run("xdotool", "windowsize", pane, 800, 600)
        self.watch(p, frames, (0, 0, 800, 600), 3, "pane-grown")

    def test_xscreensaver_window_is_the_screen(self):
        frames = HeadlessFrames(800, 600, count=120)
        full = self.x.make_window(0, 0, 800, 600)
        p = self.start("/s", env={"XSCREENSAVER_WINDOW": hex(full)})
        self.watch(p, frames, (0, 0, 800, 600), 4, "xscreensaver-window")
        self.x.destroy_window(full)
        self.assertEnds(p, what="its window destroyed")


class DesktopScale(SaverCase):
    size = (1280, 960)

    def test_a_desktop_at_twice_the_size_shows_the_stage_twice_as_large(self):
        frames = HeadlessFrames(640, 480, count=120, transform=lambda im: scaled(im, 2, 1))
        for what, env, resources in (("GDK_SCALE", {"GDK_SCALE": "2"}, None),
                                     ("Xft.dpi", {}, "Xft.antialias:\t1\nXft.dpi:\t192\n")):
            with self.subTest(what):
                if resources:
                    self.x.run("xrdb", "-load", input=resources)
                p = self.start("/s", env=env)
                p.window()
                lit = False
                for i in range(8):
                    time.sleep(0.5)
                    shot = self.x.screenshot()
                    matches_some_tick(self, frames, shot, p.started, "scaled-unmatched.png")
                    lit |= bool(np.asarray(shot).any())
                save(shot, f"scaled-{what}.png")
                self.assertTrue(lit)
                self.x.xdotool("key", "a")
                self.assertEnds(p, what="a key")
            self.end_all()


def processes_on(display):
    """(pid, program path) of every process whose environment names this display (or a screen of it)."""
    found = []
    names = (f"DISPLAY={display}".encode(), f"DISPLAY={display}.0".encode())
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = f.read().split(b"\0")
            if any(name in env for name in names):
                found.append((int(pid), os.readlink(f"/proc/{pid}/exe")))
        except OSError:
            pass
    return found


class XScreenSaverModule(SaverCase):
    """xscreensaver (Debian's) runs the saver as one of its modules, full screen with a window manager and
    a session bus around it. xscreensaver runs no module as root, so as root it runs as nobody."""

    size = (1024, 768)
    MINUTES = 2.2

    def setUp(self):
        super().setUp()
        if shutil.which("xscreensaver") is None or shutil.which("xscreensaver-command") is None:
            self.skipTest("xscreensaver is not installed")
        self.user = {}
        if os.geteuid() == 0:
            self.user = {"user": 65534, "group": 65534, "extra_groups": []}
        self.home = tempfile.mkdtemp(prefix="yokai-xss-")
        self.addCleanup(shutil.rmtree, self.home, True)
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.saver = os.path.join(self.home, "yokai1")
        shutil.copy(YOKAI1, self.saver)
        with open(os.path.join(self.home, ".xscreensaver"), "w") as f:
            f.write("mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                    f"timeout: 0:30:00\ncycle: 0:30:00\nprograms: {self.saver} /s \\n\n")
        if self.user:
            for path in (self.home, runtime, self.saver, os.path.join(self.home, ".xscreensaver")):
                os.chown(path, 65534, 65534)
        self.env = dict(self.x.env, HOME=self.home, XDG_RUNTIME_DIR=runtime)
        self.env.pop("XSCREENSAVER_WINDOW", None)
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True, check=True, timeout=10, env=self.env,
                             **self.user).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.addCleanup(self.kill_quietly, int(bus[1]))
        if shutil.which("evilwm"):
            wm = subprocess.Popen(["evilwm"], env=self.x.env, stderr=subprocess.DEVNULL)
            self.addCleanup(wm.kill)

    @staticmethod
    def kill_quietly(pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def command(self, *args):
        return subprocess.run(["xscreensaver-command", *args], env=self.env, capture_output=True, text=True,
                              timeout=10, **self.user)

    def saver_pids(self):
        return [pid for pid, exe in processes_on(self.x.display) if exe == self.saver]

    def test_activated_it_runs_full_screen_for_minutes_and_a_key_ends_it(self):
        frames = HeadlessFrames(*self.size, count=420)  # one whole loop: every screen it can show
        log = open(os.path.join(OUT, "xscreensaver.txt"), "w")
        self.addCleanup(log.close)
        daemon = subprocess.Popen(["xscreensaver", "-no-splash", "-verbose"], env=self.env, stdout=log, stderr=log,
                                  preexec_fn=xsession._die_with_parent, **self.user)
        self.addCleanup(daemon.kill)
        deadline = time.monotonic() + 10
        while self.command("-time").returncode != 0:
            self.assertLess(time.monotonic(), deadline, "xscreensaver did not come up")
            time.sleep(0.2)
        self.assertEqual(self.command("-activate").returncode, 0)

        deadline = time.monotonic() + 10
        while not self.saver_pids():
            self.assertLess(time.monotonic(), deadline, "xscreensaver did not start the module")
            time.sleep(0.1)
        pids = self.saver_pids()
        started = time.monotonic()
        seen = set()
        while time.monotonic() - started < self.MINUTES * 60:
            time.sleep(4)
            shot = self.x.screenshot()
            if not frames.ticks(shot):
                self.fail(f"the screen ({save(shot, 'xscreensaver-unmatched.png')}) is no frame of the loop "
                          f"after {time.monotonic() - started:.0f} s")
            seen.add(HeadlessFrames.key(shot))
            self.assertEqual(self.saver_pids(), pids, "the same module still runs")
        save(shot, "xscreensaver.png")
        self.assertGreater(len(seen), 10, "the animation moved on")

        self.x.xdotool("key", "a")
        deadline = time.monotonic() + 5
        while self.saver_pids():
            self.assertLess(time.monotonic(), deadline, "the module still runs after a key")
            time.sleep(0.1)
        self.command("-exit")
        daemon.wait(10)  # xscreensaver ended (a timeout here fails the test)
        time.sleep(0.5)
        lingering = [(pid, exe) for pid, exe in processes_on(self.x.display)
                     if exe.endswith(("/yokai1", "xscreensaver", "xscreensaver-gfx", "xscreensaver-systemd"))]
        self.assertEqual(lingering, [], "nothing lingers")


if __name__ == "__main__":
    unittest.main()
