#!/usr/bin/python3
"""End-to-end checks of the preview tool: runs the real yokai-frames binary and reads what it writes.

usage: frames_e2e.py YOKAI_FRAMES CHECK WORKDIR   (CHECK: trace, png, screen, usage, gif)
Prints "N passed, N failed" and exits non-zero on any failure.
"""
import os
import re
import shutil
import subprocess
import sys

from PIL import Image

TOOL = ""
FAILED = []
PASSED = [0]


def check(condition, what):
    if condition:
        PASSED[0] += 1
    else:
        FAILED.append(what)
        print("FAIL:", what)


def run(*args):
    return subprocess.run([TOOL, *args], capture_output=True, text=True, timeout=300)


# ---- trace ----

LINE = {
    "tick": re.compile(r"^tick (\d+) scene (\d+) frame (\d+)$"),
    "clear": re.compile(r"^clear-window$"),
    "blit": re.compile(r"^blit (\S+) (-?\d+) (-?\d+) (\d+) (\d+) (-?\d+) (-?\d+) (SRCCOPY|SRCAND|SRCINVERT)$"),
    "present": re.compile(r"^present ([012])$"),
}
PICTURE = re.compile(r"^(mekurabe|aoboze|rokuroku|logo)\.[a-z0-9]+(\(\d+\))?$")


def parse_trace(text):
    """Splits a trace into tick blocks: (tick, scene, frame, [lines between], alignment)."""
    blocks = []
    current = None
    for line in text.splitlines():
        if m := LINE["tick"].match(line):
            check(current is None, "tick line inside a tick: " + line)
            current = [int(m[1]), int(m[2]), int(m[3]), [], None]
        elif m := LINE["present"].match(line):
            check(current is not None, "present outside a tick")
            current[4] = int(m[1])
            blocks.append(tuple(current))
            current = None
        elif LINE["clear"].match(line) or LINE["blit"].match(line):
            check(current is not None, "draw outside a tick: " + line)
            if m := LINE["blit"].match(line):
                check(PICTURE.match(m[1]) is not None, "unknown picture name: " + line)
            current[3].append(line)
        else:
            check(False, "line of no known form: %r" % line)
    check(current is None, "trace ends inside a tick")
    return blocks


def check_trace(_work):
    r = run("trace")
    check(r.returncode == 0 and r.stderr == "", "trace runs cleanly (status %d, %r)" % (r.returncode, r.stderr[:200]))
    blocks = parse_trace(r.stdout)
    check(len(blocks) == 416, "one loop by default: %d ticks" % len(blocks))
    check([b[0] for b in blocks] == list(range(1, 417)), "ticks numbered 1 to 416")
    cleared = [(b[0], b[1], b[2]) for b in blocks if "clear-window" in b[3]]
    check(cleared == [(1, 1, 1), (75, 3, 1), (156, 11, 1), (216, 20, 1), (276, 21, 1), (325, 22, 1)],
          "window cleared on the first frames of scenes 1, 3, 11, 20, 21, 22: %s" % cleared)
    for b in blocks:
        if "clear-window" in b[3]:
            check(b[3][0] == "clear-window", "tick %d clears before it draws" % b[0])
    alignment = {1: 2, 2: 2, 11: 0, 19: 0, 20: 1, 21: 0, 22: 1, 28: 1}
    for b in blocks:
        if b[1] in alignment:
            check(b[4] == alignment[b[1]], "tick %d (scene %d) presents at %d" % (b[0], b[1], b[4]))
    # The thirtieth tick: scene 1 at frame 30.
    tick30 = [b for b in blocks if b[0] == 30][0]
    check(tick30[1:3] == (1, 30), "tick 30 is scene 1 frame 30")
    check(list(tick30[3]) == [
        "blit mekurabe.back 218 6 422 468 0 0 SRCCOPY",
        "blit mekurabe.king(3) 241 300 71 63 0 0 SRCAND",
        "blit mekurabe.king(2) 241 300 71 63 0 0 SRCINVERT",
        "blit mekurabe.eye2(1) 286 352 164 87 0 0 SRCAND",
        "blit mekurabe.eye2(0) 286 352 164 87 0 0 SRCINVERT",
        "blit mekurabe.logo 287 6 50 120 0 0 SRCAND",
    ], "tick 30 draws: %s" % (tick30[3],))
    # A window into a later loop: tick 417 draws what tick 1 drew.
    r = run("trace", "--first", "417", "--count", "2")
    later = parse_trace(r.stdout)
    check([b[0] for b in later] == [417, 418], "--first 417 --count 2 prints ticks 417 and 418")
    check(later[0][1:] == blocks[0][1:] and later[1][1:] == blocks[1][1:], "ticks 417 and 418 repeat ticks 1 and 2")
    # The neck of scene 21 reads from row 370 + d: frame 24 (tick 299) has d = -324.
    tick299 = [b for b in blocks if b[0] == 299][0]
    check(tick299[1:3] == (21, 24), "tick 299 is scene 21 frame 24")
    check("blit rokuroku.neck(0) 122 41 104 380 0 46 SRCINVERT" in tick299[3], "neck with source offset in the trace")


# ---- png ----

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_of(work, tick, screen=None):
    out = os.path.join(work, "png-%d-%s" % (tick, screen or "640x480"))
    shutil.rmtree(out, ignore_errors=True)
    args = ["png", out, "--first", str(tick), "--count", "1"] + (["--screen", screen] if screen else [])
    r = run(*args)
    check(r.returncode == 0, "png %s exits 0 (%d: %s)" % (args, r.returncode, r.stderr[:200]))
    return os.path.join(out, "%05d.png" % tick)


def check_png(work):
    out = os.path.join(work, "png")
    shutil.rmtree(out, ignore_errors=True)
    r = run("png", out, "--first", "30", "--count", "2")
    check(r.returncode == 0, "png exits 0")
    check(sorted(os.listdir(out)) == ["00030.png", "00031.png"], "one file a tick: %s" % os.listdir(out))
    path = os.path.join(out, "00030.png")
    with open(path, "rb") as f:
        check(f.read(8) == SIGNATURE, "PNG signature")
    im = Image.open(path)
    im.load()
    check(im.format == "PNG" and im.size == (640, 480), "a 640x480 PNG: %s %s" % (im.format, im.size))
    rgb = im.convert("RGB")
    # Scene 1 draws nothing left of the background at x 218, and something on it.
    left = rgb.crop((0, 0, 218, 480))
    check(left.getbbox() is None, "columns 0-217 black on tick 30")
    check(rgb.crop((218, 6, 640, 474)).getbbox() is not None, "the background is drawn on tick 30")
    # Scene 3 frame 1 is all black.
    black = Image.open(png_of(work, 75)).convert("RGB")
    check(black.getbbox() is None, "tick 75 (scene 3 frame 1) is all black")


def check_screen(work):
    for tick, x in ((1, 384), (156, 0), (403, 192)):
        stage = Image.open(png_of(work, tick)).convert("RGB")
        big = Image.open(png_of(work, tick, "1024x768")).convert("RGB")
        check(big.size == (1024, 768), "tick %d: a 1024x768 screen" % tick)
        inside = big.crop((x, 144, x + 640, 624))
        check(list(inside.getdata()) == list(stage.getdata()),
              "tick %d: the stage stands at (%d, 144) on a 1024x768 screen" % (tick, x))
        rest = big.copy()
        rest.paste((0, 0, 0), (x, 144, x + 640, 624))
        check(rest.getbbox() is None, "tick %d: the screen outside the stage is black" % tick)
        check(stage.getbbox() is not None, "tick %d shows something" % tick)


# ---- bad arguments ----

BAD = [
    [],
    ["bogus"],
    ["trace", "--first", "0"],
    ["trace", "--first", "-3"],
    ["trace", "--count", "x"],
    ["trace", "--count", "12junk"],
    ["trace", "--first"],
    ["trace", "--screen", "800x600"],
    ["trace", "--speed", "2"],
    ["png"],
    ["png", "--first", "3"],
    ["png", "DIR", "--screen", "10"],
    ["png", "DIR", "--screen", "0x480"],
    ["png", "DIR", "--screen", "800x"],
    ["gif"],
    ["gif", "FILE", "--count", "3"],
]


def check_usage(work):
    for args in BAD:
        args = [a.replace("DIR", os.path.join(work, "never")).replace("FILE", os.path.join(work, "never.gif"))
                for a in args]
        r = run(*args)
        check(r.returncode == 2, "%s: status 2, got %d" % (args, r.returncode))
        check("usage: yokai-frames trace" in r.stderr, "%s: usage on stderr" % args)
        check(r.stdout == "", "%s: nothing on stdout" % args)
    check(not os.path.exists(os.path.join(work, "never")) and not os.path.exists(os.path.join(work, "never.gif")),
          "bad arguments write nothing")
    # Places that cannot be written: status 1 and a message, not a crash.
    blocker = os.path.join(work, "a-file")
    with open(blocker, "w") as f:
        f.write("x")
    for args in (["png", os.path.join(blocker, "sub"), "--count", "1"], ["gif", os.path.join(work)]):
        r = run(*args)
        check(r.returncode == 1, "%s: status 1, got %d" % (args, r.returncode))
        check(r.stderr.startswith("yokai-frames: cannot"), "%s: says why: %r" % (args, r.stderr))


# ---- gif ----

def check_gif(work):
    path = os.path.join(work, "loop.gif")
    r = run("gif", path)
    check(r.returncode == 0, "gif exits 0 (%s)" % r.stderr[:200])
    with open(path, "rb") as f:
        check(f.read(6) == b"GIF89a", "GIF89a signature")
    im = Image.open(path)
    check(im.format == "GIF" and im.size == (640, 480), "a 640x480 GIF")
    check(im.n_frames == 416, "one frame a tick of one loop: %d" % im.n_frames)
    check(im.info.get("loop") == 0, "loops for ever: %s" % im.info.get("loop"))
    durations = set()
    for i in range(im.n_frames):
        im.seek(i)
        durations.add(im.info.get("duration"))
    check(durations == {150}, "every frame lasts 150 ms: %s" % durations)
    # The frames are the ticks as the png command renders them.
    for tick in (1, 30, 75, 300, 416):
        im.seek(tick - 1)
        frame = im.convert("RGB")
        png = Image.open(png_of(work, tick)).convert("RGB")
        check(list(frame.getdata()) == list(png.getdata()), "GIF frame %d equals tick %d" % (tick - 1, tick))


CHECKS = {"trace": check_trace, "png": check_png, "screen": check_screen, "usage": check_usage, "gif": check_gif}


def main():
    global TOOL
    if len(sys.argv) != 4 or sys.argv[2] not in CHECKS:
        print(__doc__, file=sys.stderr)
        return 2
    TOOL, name, work = sys.argv[1], sys.argv[2], sys.argv[3]
    work = os.path.join(work, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    CHECKS[name](work)
    print("%d passed, %d failed" % (PASSED[0], len(FAILED)))
    return 1 if FAILED else 0


if __name__ == "__main__":
    sys.exit(main())
