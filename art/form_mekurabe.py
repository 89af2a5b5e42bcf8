"""Form `mekurabe`: the staring skull, its eyes, the skull heap and the veranda."""
import math

import numpy as np

import ink
from catalogue import BY_NAME

# The heap's skulls: centre (x, y) on the background, scale.  Their two sockets
# hold the eyeballs of eye2, which is drawn with its top-left at local (68, 347).
EYE2_AT = (68, 347)
HEAP = [
    (101, 366, 1.0, -0.12), (139, 362, 1.0, 0.10), (176, 371, 0.95, 0.2),
    (86, 393, 1.05, 0.08), (122, 391, 1.05, -0.05), (158, 396, 1.0, 0.12), (195, 394, 1.0, -0.15),
    (84, 421, 1.05, -0.1), (117, 420, 1.1, 0.06), (150, 423, 1.1, -0.04), (183, 421, 1.05, 0.1),
    (214, 418, 1.0, -0.18),
]
SOCKET_DX, SOCKET_DY = 8.0, -2.0
EYE_R = 4.2


def sockets(cx, cy, s, ang):
    """Both socket centres of a heap skull, turned with it."""
    c, n = math.cos(ang), math.sin(ang)
    out = []
    for side in (-1, 1):
        dx, dy = side * SOCKET_DX * s, SOCKET_DY * s
        out.append((cx + dx * c - dy * n, cy + dx * n + dy * c))
    return out


def eyeball_spots():
    """Eyeballs of eye2 in its own coordinates: (x, y, radius)."""
    out = []
    for cx, cy, s, ang in HEAP:
        for x, y in sockets(cx, cy, s, ang):
            out.append((x - EYE2_AT[0], y - EYE2_AT[1], EYE_R * s))
    return out


# ---------------------------------------------------------------- the great skull

BACK = 0.82   # the vault behind the face, shortened so the skull is not a long shoe


def bx(x):
    """x of a point of the vault, drawn in a little towards the face."""
    return x if x >= 40 else 40 - (40 - x) * BACK


def back(pts):
    return [(bx(x), y) for x, y in pts]


# Outline of the upright pose in king(0) coordinates (75x49): the vault seen
# from the side (drawn in by BACK, so it sits as a ball on the face), the face
# turned three-quarters towards us on the right, so the one socket sits in the
# middle of the face with a cheekbone standing out on either side of it.  The
# jaw hangs a little open: the bite notches the outline, the jaw's angles make
# corners, and a notch behind the jaw marks where the cheekbone's arch meets
# the skull's base, behind it the mastoid.
SKULL = back([(10, 31.5), (4.0, 25.5), (3.0, 19), (6.5, 10), (14, 3.6), (26, 0.4), (40, 0.3), (52, 1.8),
              (62, 5.4), (68.8, 10.2), (72.4, 14.5), (73.0, 19.5), (74.4, 25), (74.6, 29.5), (72.8, 33.2),
              (71.0, 36.6), (71.4, 40.8), (67.4, 42.4), (69.6, 44.2), (67.0, 47.6), (60, 48.9), (54, 49.0),
              (48.5, 48.5), (45.2, 47.4), (43.2, 43.8), (41.2, 38.8), (38.4, 35.6), (35.6, 34.0),
              (31.6, 37.2), (29.0, 38.6), (26.6, 36.0), (21, 35.0), (15, 33.6)])
SOCKET = (55.5, 20.8, 13.4, 7.4)   # centre and half axes of the great socket

LIGHT = np.array([-0.45, -0.89])  # towards the light, on the stage: from the upper left


def superellipse(cx, cy, rx, ry, p=2.6, n=48):
    t = np.linspace(0, 2 * math.pi, n, endpoint=False)
    c, s = np.cos(t), np.sin(t)
    return [(cx + rx * np.sign(a) * abs(a) ** (2 / p), cy + ry * np.sign(b) * abs(b) ** (2 / p))
            for a, b in zip(c, s)]


NOSE = [(56.0, 29.8), (59.6, 32.0), (61.6, 35.6), (59.8, 37.8), (57.4, 37.6), (56.0, 36.0),
        (54.6, 37.6), (52.2, 37.8), (50.4, 35.6), (52.4, 32.0)]   # an upturned heart under the socket


def teeth(ctx, x0, x1, y0, y1, n, tone, rng, down):
    """A row of teeth, each its own rounded block with a dark gap between;
    the ones at the front of the turned face are wider."""
    xs = x0 + (x1 - x0) * np.linspace(0, 1, n + 1) ** 0.8
    for k, (a, b) in enumerate(zip(xs[:-1], xs[1:])):
        tip = y1 + 0.5 if down else y0 - 0.5
        root = y0 if down else y1
        t = tone + rng.uniform(-8, 6)
        ink.blob(ctx, [(a + 0.45, root), (b - 0.45, root), (b - 0.5, (y0 + y1) / 2), ((a + b) / 2, tip),
                       (a + 0.5, (y0 + y1) / 2)], t)


def skull_features(ctx, rng, light=LIGHT):
    """Bone, socket, nose, cheek, teeth and jaw, in king(0) coordinates."""
    # the temple line arching back from the brow; the vault itself is left
    # clean bone, so it reads as bone and not as a glazed pot
    ink.stroke(ctx, back([(42, 12.5), (37, 6.8), (28, 5.2), (19, 8.5)]), 0.8, 95, 0.8, lift=(0.2, 0.6), rng=rng)
    # the vault's sutures, fine wandering seams across the crown and the back
    for seam in ([(31, 0.4), (29.5, 6), (30.5, 11), (29, 15)],):
        line = ink.spline(back(seam), steps=10)
        d = np.gradient(line, axis=0)
        nrm = np.stack([-d[:, 1], d[:, 0]], axis=1) / np.maximum(np.hypot(d[:, 0], d[:, 1]), 1e-9)[:, None]
        wig = line + nrm * (0.55 * np.sin(np.arange(len(line)) * 1.9))[:, None]
        ink.stroke(ctx, wig, 0.55, 95, 0.85, lift=(0.2, 0.3), smooth=False)
    # the skull's base behind the jaw, and the ear's opening
    ink.stroke(ctx, back([(12, 31.4), (20, 33.4), (26, 34.6)]), 1.0, 80, 0.8, rng=rng)
    ink.ellipse(ctx, bx(28.5), 32.8, 1.6, 1.9, 20)
    # the dark hollow under the near cheekbone's arch, in front of the jaw's branch
    ink.blob(ctx, back([(31, 33.0), (42, 32.6), (47, 35.0), (46.5, 40.0), (43, 41.4), (38, 38.0), (33, 36.0)]), 8)
    # the socket: the black hollow, then a lit lower rim
    cx, cy, rx, ry = SOCKET
    sock = superellipse(cx, cy, rx, ry, p=2.4)
    # a hollow, not a hole: its inner wall turned from the light catches a
    # little of it, and a heavy rim of ink presses hardest under the brow
    ink.blob_clipped(ctx, sock, 92)
    ink.blob(ctx, [(x + light[0] * 2.4, y + light[1] * 2.4) for x, y in sock], 0)
    ctx.restore()
    ink.contour(ctx, sock, 2.2, 0, (-light[0], -light[1]), dark_gain=1.0)
    # both cheekbones: the near one lit, its arch a thin curved bar running
    # back to the ear over the hollow; the far one on the turned-away side
    ink.blob(ctx, back([(39.5, 27.6), (44, 28.8), (48, 31.0), (47.4, 34.2), (44, 35.4), (41.5, 32.6)]), 246)
    ink.stroke(ctx, back([(43, 31.4), (38, 31.0), (33, 31.6), (29, 32.4)]), 1.9, 240, 1.0, lift=(0.1, 0.4), swell=0.1)
    ink.stroke(ctx, back([(47.5, 34.4), (43, 33.8), (38, 33.0), (30, 33.6)]), 0.8, 30, 0.95, rng=rng)
    ink.blob(ctx, [(67.5, 29.2), (72, 27.0), (74, 29.5), (72.4, 33.0), (68.5, 33.4)], 150)
    ink.blob(ctx, [(64.5, 33.0), (70.5, 33.2), (70.4, 37.2), (66.2, 37.4)], 20)
    # the lit lower rim stays clear of the eyeballs, however they glance
    ink.stroke(ctx, [(cx - rx + 2.5, cy + ry * 0.9 + 0.8), (cx, cy + ry + 1.3), (cx + rx - 2.5, cy + ry * 0.85 + 0.8)],
               1.0, 236, 0.9, lift=(0.3, 0.3))
    # brow ridge: lit bone above, a wet stroke where it overhangs the socket
    ink.stroke(ctx, [(42, 9.0), (52, 6.6), (62, 7.2), (70, 10.6)], 2.2, 236, 0.9, rng=rng, swell=0.1)
    ink.stroke(ctx, [(41.5, 14.0), (46, 12.2), (56, 11.6), (65, 12.2), (69.5, 14.2)], 1.6, 10, 1.0,
               lift=(0.25, 0.3), rng=rng)
    # nose opening: a black upturned heart, lit bone down its near side
    ink.blob(ctx, NOSE, 0)
    ink.stroke(ctx, [(49.6, 31), (49.4, 34.5), (50.2, 37.6)], 0.9, 240, 0.9, lift=(0.3, 0.3))
    # upper jaw: its teeth, the dark bite, and the lower jaw with its own teeth
    ink.blob(ctx, [(44.5, 37.8), (71.2, 37.8), (71.2, 41.4), (45, 41.6)], 20)
    teeth(ctx, 45.5, 71.0, 38.0, 41.2, 7, 234, rng, True)
    ink.blob(ctx, [(42.5, 41.4), (72, 41.3), (72, 43.6), (43.5, 43.5)], 0)
    ink.blob(ctx, [(47, 43.4), (69.4, 43.4), (69.2, 46.4), (47.5, 46.4)], 20)
    teeth(ctx, 47.8, 68.8, 43.6, 46.2, 6, 224, rng, False)
    # the far side of the face, turned from the light: a shadowed strip
    ink.blob(ctx, [(70.5, 15), (73.4, 19.5), (73.0, 26), (70.5, 26), (70.2, 20)], 120, 0.8)
    # the mandible: its branch rising behind the hollow to the angle, the chin
    ink.stroke(ctx, back([(38.6, 35.6), (41.2, 39.6), (43.4, 44.6), (46.0, 47.6)]), 1.1, 238, 0.9, lift=(0.2, 0.3))
    ink.stroke(ctx, [(41.5, 34.6), (44.2, 40.6), (46.0, 44.8)], 0.9, 20, 0.95, rng=rng)
    ink.stroke(ctx, [(47, 47.8), (56, 48.4), (66, 47.2)], 1.2, 90, 0.8, rng=rng)


def draw_skull(ctx, rng):
    """The upright skull in king(0) coordinates, lit from the upper left,
    without the washes of the turn (for small copies such as the icon)."""
    ink.blob(ctx, SKULL, BONE)
    ctx.save()
    ink.path(ctx, ink.spline(SKULL, closed=True))
    ctx.close_path()
    ctx.clip()
    skull_features(ctx, rng)
    ctx.restore()
    ink.contour(ctx, SKULL, 2.0, 8, tuple(LIGHT), dark_gain=1.1)


# Turn of each pose, degrees counter-clockwise: chosen so the skull fills each
# catalogue box at one size, the last pose nearly upright again.
POSE_DEGREES = [0, 45, 88, 157, 225, 257, 338]
POSE_SCALE = 0.97
BONE, WASH, SHADE = 218, 176, 112   # ivory bone, pale wash, shadow wash


def skull_pose(k, rng):
    """Pose k of the counter-clockwise turn, painted at its own angle, with the
    light from the stage's upper left whatever the turn, centred in its box."""
    e = BY_NAME["mekurabe.king(%d)" % (2 * k)]
    w, h = e.w, e.h
    ss = ink.SS
    angle = -math.radians(POSE_DEGREES[k])  # negative: counter-clockwise on screen
    centre = (38, 25)
    if k == 0:
        sc, shift = 1.0, (0.0, 0.0)
    else:
        pts = np.array(SKULL, dtype=float) - centre
        c, s = math.cos(angle), math.sin(angle)
        rot = pts @ np.array([[c, s], [-s, c]])
        sc = min(POSE_SCALE, (w - 3) / np.ptp(rot[:, 0]), (h - 3) / np.ptp(rot[:, 1]))
        mid = (rot.max(axis=0) + rot.min(axis=0)) / 2 * sc
        shift = (w / 2 - mid[0], h / 2 - mid[1])

    def place(ctx):
        ctx.scale(ss, ss)
        if k:
            ctx.translate(*shift)
            ctx.scale(sc, sc)
            ctx.rotate(angle)
            ctx.translate(-centre[0], -centre[1])

    surf, ctx = ink.layer(w * ss, h * ss)
    place(ctx)
    ink.blob(ctx, SKULL, 0)
    _, cov = ink.read(surf)
    # flat washes: the side turned from the light in two tones
    v = np.full(cov.shape, float(BONE))
    for tone, d in ((WASH, 8.0), (SHADE, 2.5)):
        s = ink.crescent(cov, LIGHT, d * ss * max(sc, 0.8), soft=ss * 0.5)
        v = v * (1 - s) + tone * s
    c, s_ = math.cos(-angle), math.sin(-angle)
    light = (LIGHT[0] * c - LIGHT[1] * s_, LIGHT[0] * s_ + LIGHT[1] * c)
    surf, ctx = ink.layer(w * ss, h * ss)
    place(ctx)
    ctx.save()
    ink.path(ctx, ink.spline(SKULL, closed=True))
    ctx.close_path()
    ctx.clip()
    skull_features(ctx, rng, light)
    ctx.restore()
    ink.contour(ctx, SKULL, 1.8, 4, light, dark_gain=1.1, rng=rng, gaps=3)
    g, a = ink.read(surf)
    v = ink.over(v * cov, g, a)
    alpha = np.maximum(cov, a)
    with np.errstate(divide="ignore", invalid="ignore"):
        v = np.where(alpha > 0, v / np.maximum(alpha, 1e-9), 0)
    g, a = ink.reduce_layer(v, alpha, ss)
    return ink.finish(g, a, 70 + k, firm=True), a


def almond(x, y, rx, ry, n=24, tilt=0.0):
    """An eye's opening: pointed at the corners, fuller on the upper lid."""
    t = np.linspace(0, 2 * math.pi, n, endpoint=False)
    c, s = math.cos(tilt), math.sin(tilt)
    out = []
    for a in t:
        px = rx * math.cos(a)
        py = ry * math.sin(a) * (1.15 if math.sin(a) < 0 else 0.85) * abs(math.sin(a)) ** 0.25
        out.append((x + px * c - py * s, y + px * s + py * c))
    return out


def eyeball(ctx, x, y, r, look=(0.0, 0.0), iris=60, sclera=240):
    """A living eye: the wet white under a heavy, uneven lid of ink, a dark
    iris turned where it looks, black pupil and a glint."""
    rng = np.random.default_rng(int(x * 37 + y * 11))
    ink.ellipse(ctx, x, y, r, r, sclera)
    ctx.save()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.clip()  # the shading stays on the white, so the mask is its circle
    # wet, bloodshot white: veins creeping in from the corners, grey corners
    for _ in range(6):
        a = rng.choice([0.0, math.pi]) + rng.uniform(-0.6, 0.6)
        wig = rng.uniform(-0.4, 0.4)
        ink.stroke(ctx, [(x + r * math.cos(a), y + r * math.sin(a)),
                         (x + r * 0.72 * math.cos(a + wig), y + r * 0.72 * math.sin(a + wig)),
                         (x + r * 0.5 * math.cos(a - wig), y + r * 0.5 * math.sin(a - wig))],
                   r * 0.08, 96, 0.85, lift=(0.05, 0.6), smooth=False)
    for side in (-1, 1):
        ink.ellipse(ctx, x + side * r * 0.95, y + r * 0.1, r * 0.35, r * 0.55, 150, 0.7)
    ix, iy = x + look[0] * r * 0.4, y + look[1] * r * 0.22
    ri = r * 0.48
    ink.ellipse(ctx, ix, iy, ri, ri, iris)
    for k in range(10):   # the iris's fibres
        a = k * math.pi / 5 + 0.3
        ink.line(ctx, [(ix + ri * 0.5 * math.cos(a), iy + ri * 0.5 * math.sin(a)),
                       (ix + ri * 0.95 * math.cos(a), iy + ri * 0.95 * math.sin(a))], ri * 0.1, iris + 60, 0.8)
    ink.ellipse(ctx, ix, iy, ri, ri, 5, 1.0, stroke=ri * 0.22)
    ink.ellipse(ctx, ix, iy, ri * 0.55, ri * 0.55, 0)
    # the upper lid: one pressed stroke of ink whose lower edge wanders, its
    # shadow lying on the top of the ball
    lid = 0.28
    edge = [(x - r * 1.1, y + r * 0.1), (x - r * 0.5, y - r * (0.3 + lid) + rng.uniform(-0.1, 0.1) * r),
            (x + r * 0.1, y - r * (0.4 + lid)), (x + r * 0.6, y - r * (0.3 + lid) + rng.uniform(-0.1, 0.1) * r),
            (x + r * 1.1, y)]
    ink.blob(ctx, edge + [(x + r * 1.2, y - r * 1.3), (x - r * 1.2, y - r * 1.3)], 110, 0.9)
    ink.stroke(ctx, edge, r * 0.42, 8, lift=(0.25, 0.35), swell=0.4, rng=rng)
    # the wet glint, and the lower lid's thin line
    ink.ellipse(ctx, ix - ri * 0.4, iy - ri * 0.45, ri * 0.3, ri * 0.26, 255)
    ink.stroke(ctx, [(x - r * 0.95, y + r * 0.35), (x, y + r * 0.95), (x + r * 0.95, y + r * 0.3)],
               r * 0.14, 70, 0.9, lift=(0.4, 0.3))
    ctx.restore()
    ink.contour(ctx, [(x + (r - 0.45) * math.cos(a), y + (r - 0.45) * math.sin(a))
                      for a in np.linspace(0, 2 * math.pi, 12, endpoint=False)],
                1.1, 10, tuple(LIGHT), dark_gain=1.0)


def heap_eye(ctx, x, y, rx, ry, look, iris, rng, tilt=0.0):
    """One of the heap's eyes, filling its socket: a pointed almond of wet
    white between a fold of eyelid and a heavy line of lashes, the iris
    half hidden under the upper lid, a black pupil and a glint."""
    c, s = math.cos(tilt), math.sin(tilt)

    def at(px, py):
        return (x + px * c - py * s, y + px * s + py * c)

    ink.ellipse(ctx, x, y, rx * 1.12, ry * 1.55, 0, angle=tilt)   # the socket's own black
    # the lid's fold: a grey crescent of skin above the opening
    fold = [at(-rx * 1.05, -ry * 0.05), at(-rx * 0.55, -ry * 1.35), at(rx * 0.1, -ry * 1.6),
            at(rx * 0.7, -ry * 1.3), at(rx * 1.08, -ry * 0.1), at(rx * 0.5, -ry * 0.9), at(-rx * 0.5, -ry * 0.85)]
    ink.blob(ctx, fold, 120)
    ink.stroke(ctx, [at(-rx * 0.7, -ry * 1.15), at(0, -ry * 1.45), at(rx * 0.75, -ry * 1.1)], ry * 0.22, 200,
               lift=(0.3, 0.3))
    shape = almond(0, 0, rx, ry)
    shape = [at(px, py) for px, py in shape]
    ink.blob(ctx, shape, 244)
    ctx.save()
    ink.path(ctx, ink.spline(shape, closed=True))
    ctx.close_path()
    ctx.clip()
    for side in (-1, 1):   # grey corners where the ball turns away
        ink.ellipse(ctx, *at(side * rx * 0.92, 0), rx * 0.22, ry * 0.7, 170, 0.7)
    ix, iy = at(look[0] * rx * 0.35, look[1] * ry * 0.2 - ry * 0.1)
    ri = ry * 0.82
    ink.ellipse(ctx, ix, iy, ri, ri, iris)
    ink.ellipse(ctx, ix, iy, ri, ri, 5, stroke=ri * 0.25)
    ink.ellipse(ctx, ix, iy, ri * 0.5, ri * 0.5, 0)
    ink.ellipse(ctx, ix - ri * 0.35, iy - ri * 0.4, ri * 0.28, ri * 0.26, 255)
    ctx.restore()
    # the lashes: a pressed stroke along the upper lid, past the outer corner;
    # a thinner one below
    top = [at(-rx * 1.08, ry * 0.05), at(-rx * 0.5, -ry * 0.95), at(rx * 0.2, -ry * 1.05),
           at(rx * 0.8, -ry * 0.6), at(rx * 1.15, -ry * 0.05)]
    ink.stroke(ctx, top, ry * 0.55, 5, lift=(0.25, 0.2), swell=0.3, rng=rng)
    ink.stroke(ctx, [at(-rx * 0.95, ry * 0.2), at(0, ry * 0.95), at(rx * 0.95, ry * 0.25)], ry * 0.22, 40,
               lift=(0.4, 0.3))


def eye1():
    ss = ink.SS
    surf, ctx = ink.layer(24 * ss, 15 * ss, ss)
    eyeball(ctx, 6.0, 7.5, 5.3, look=(0.7, 0.15))
    eyeball(ctx, 18.0, 7.5, 5.3, look=(0.7, 0.15))
    return ink.reduce_layer(*ink.read(surf), ss)


def eye2(rng):
    ss = ink.SS
    surf, ctx = ink.layer(164 * ss, 87 * ss, ss)
    for x, y, r in eyeball_spots():
        # every dead skull looks its own way, some wide, some half shut
        lx, ly = rng.uniform(-1.0, 1.0), rng.uniform(-0.8, 0.8)
        heap_eye(ctx, x, y, r * rng.uniform(1.45, 1.55), r * rng.uniform(0.8, 0.92), (lx, ly),
                 int(rng.uniform(40, 110)), rng, tilt=rng.uniform(-0.15, 0.15))
    return ink.reduce_layer(*ink.read(surf), ss)


# ---------------------------------------------------------------- background

def heap_skull(ctx, cx, cy, s, rng, ang=0.0):
    """A front-facing skull of the heap, sockets at (cx -+ 8s, cy - 2s), turned by ang."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    ctx.scale(s, s)
    w = 17
    # dome, cheekbones standing out at the sides, the jaw narrower below them
    outline = [(-w, -5), (-w * 0.86, -15), (0, -20.5), (w * 0.86, -15), (w, -5), (w * 0.98, 3),
               (w * 0.6, 8.5), (w * 0.5, 16), (0, 18.2), (-w * 0.5, 16), (-w * 0.6, 8.5), (-w * 0.98, 3)]
    tone = 196 + rng.uniform(-18, 14)
    ink.blob_clipped(ctx, outline, tone)
    # flat washes: the lit crown, the shaded side and jaw, the hollow cheeks
    ink.blob(ctx, [(-w * 0.8, -8), (-w * 0.6, -16), (0, -19), (w * 0.4, -16), (w * 0.1, -10), (-w * 0.5, -4)],
             238, 0.9)
    ink.blob(ctx, [(w * 1.05, -8), (w * 0.9, 8), (w * 0.5, 17), (-w * 0.2, 19), (-w * 0.3, 13), (w * 0.35, 10),
                   (w * 0.7, 0)], 140, 0.85)
    for side in (-1, 1):
        ink.blob(ctx, [(side * w * 0.95, 2), (side * w * 0.7, 10), (side * w * 0.55, 6)], 120, 0.7)
    if rng.random() < 0.5:
        ink.line(ctx, [(-6, -19), (-3, -13), (-6, -8)], 0.7, 70, 0.8)
    ctx.restore()
    for side in (-1, 1):
        sx, sy = side * SOCKET_DX, SOCKET_DY
        ink.ellipse(ctx, sx, sy, 6.8, 6.2, 80, 0.65)
        ink.blob(ctx, superellipse(sx, sy, 5.9, 5.3, p=2.8, n=24), 8)
        ink.brush(ctx, [(sx - 6.5, sy - 4.6), (sx - side * 1, sy - 7.4), (sx + 6.5, sy - 4.6)], 2.0, 25, 0.95)
    ink.blob(ctx, [(0, 3.6), (2.2, 6.6), (1.6, 9), (0, 8.2), (-1.6, 9), (-2.2, 6.6)], 15)
    ink.brush(ctx, [(-7, 10.5), (0, 11.5), (7, 10.5)], 1.1, 40)
    for k in range(-3, 4):
        ink.line(ctx, [(k * 2.5, 11), (k * 2.4, 15)], 0.7, 50, 0.9, smooth=False)
    ink.brush(ctx, outline + [outline[0]], 1.5, 20, 1.0, closed=True)
    ctx.restore()


def background(rng):
    w, h = 422, 468
    v = ink.paper((h, w), rng)
    surf, ctx = ink.layer(w, h)
    # distant hills in pale wash
    ink.blob(ctx, [(0, 250), (60, 215), (120, 230), (200, 205), (260, 225), (260, 300), (0, 300)], 205, 0.5)
    # the house: roof eaves, posts, shoji screens and the veranda
    ink.poly(ctx, [(215, 150), (422, 120), (422, 160), (225, 178)], 80, 0.95)
    ink.edge(ctx, [(215, 150), (422, 120), (422, 160), (225, 178)], 2.6)
    for k in range(1, 5):  # rows of roof tiles
        t = k / 5
        ink.line(ctx, [(215 + 10 * t, 150 + 28 * t), (422, 120 + 40 * t)], 1.0, 30, 0.8, smooth=False)
    for x in np.arange(222, 422, 7):
        yt = 150 - (x - 215) * 30 / 207
        ink.line(ctx, [(x, yt + 2), (x + 2, yt + 26)], 1.6, 125, 0.5, smooth=False)
    ink.brush(ctx, [(205, 152), (310, 136), (422, 118)], 5, 15)
    ink.brush(ctx, [(220, 178), (320, 166), (422, 156)], 3, 25)
    ink.poly(ctx, [(228, 178), (422, 160), (422, 170), (230, 186)], 60, 0.6)  # shadow under the eaves
    for x in (236, 330, 410):
        ink.brush(ctx, [(x, 172), (x + 1, 240), (x, 312)], 6, 35, taper=(0.02, 0.05))
    for x0, x1 in ((240, 326), (334, 406)):
        ink.poly(ctx, [(x0, 180), (x1, 176), (x1, 290), (x0, 292)], 228)
        for k in range(1, 4):
            x = x0 + (x1 - x0) * k / 4
            ink.line(ctx, [(x, 178), (x, 291)], 1.0, 120, 0.9, smooth=False)
        for y in range(192, 290, 16):
            ink.line(ctx, [(x0, y), (x1, y - 2)], 0.9, 130, 0.9, smooth=False)
        ink.poly(ctx, [(x0, 266), (x1, 264), (x1, 291), (x0, 292)], 150, 0.8)
        ink.edge(ctx, [(x0, 180), (x1, 176), (x1, 290), (x0, 292)], 2.0)
    # a bamboo blind let half down over the left bay
    ink.poly(ctx, [(240, 180), (326, 176), (326, 232), (240, 236)], 168, 0.9)
    for y in np.arange(182, 235, 2.5):
        ink.line(ctx, [(240, y), (326, y - 4)], 0.6, 110, 0.6, smooth=False)
    ink.brush(ctx, [(240, 236), (326, 232)], 2.4, 40, taper=(0.02, 0.02))
    for x in (262, 304):
        ink.line(ctx, [(x, 180), (x, 238)], 0.9, 50, 0.9, smooth=False)
    ink.poly(ctx, [(200, 300), (422, 294), (422, 320), (196, 326)], 168)
    ink.edge(ctx, [(200, 300), (422, 294), (422, 320), (196, 326)], 2.4)
    for k in range(6):
        y = 302 + 4 * k
        ink.line(ctx, [(200 - k, y), (422, y - 6 + k)], 0.8, 90, 0.8, smooth=False)
    ink.brush(ctx, [(196, 326), (422, 320)], 3, 25, taper=(0.02, 0.02))
    for x in (214, 300, 395):
        ink.brush(ctx, [(x, 326), (x, 352)], 5, 40, taper=(0.02, 0.2))
    ink.poly(ctx, [(196, 326), (422, 320), (422, 336), (200, 344)], 60, 0.35)  # dark under the boards
    # a stepping stone before the veranda, and a stone lantern
    ink.ellipse(ctx, 262, 352, 26, 8, 150)
    ink.ellipse(ctx, 262, 350, 24, 6, 190, 0.8)
    ink.ellipse(ctx, 262, 352, 26, 8, 30, stroke=1.4)
    lx = 352
    ink.poly(ctx, [(lx - 8, 410), (lx + 8, 410), (lx + 6, 372), (lx - 6, 372)], 150)
    ink.poly(ctx, [(lx - 14, 372), (lx + 14, 372), (lx + 12, 352), (lx - 12, 352)], 175)
    ink.poly(ctx, [(lx - 6, 368), (lx + 6, 368), (lx + 6, 356), (lx - 6, 356)], 30)
    ink.poly(ctx, [(lx - 22, 352), (lx, 336), (lx + 22, 352)], 120)
    ink.ellipse(ctx, lx, 334, 3, 3, 90)
    ink.poly(ctx, [(lx - 16, 416), (lx + 16, 416), (lx + 12, 408), (lx - 12, 408)], 130)
    for pts in ([(lx - 8, 410), (lx - 6, 372)], [(lx + 8, 410), (lx + 6, 372)], [(lx - 22, 352), (lx, 336), (lx + 22, 352), (lx - 22, 352)],
                [(lx - 14, 372), (lx - 12, 352)], [(lx + 14, 372), (lx + 12, 352)], [(lx - 14, 372), (lx + 14, 372)],
                [(lx - 16, 416), (lx + 16, 416)]):
        ink.line(ctx, pts, 1.3, 25, smooth=False)
    for part in ([(lx - 8, 410), (lx + 8, 410), (lx + 6, 372), (lx - 6, 372)],
                 [(lx - 14, 372), (lx + 14, 372), (lx + 12, 352), (lx - 12, 352)],
                 [(lx - 22, 352), (lx, 336), (lx + 22, 352)]):
        ink.edge(ctx, part, 2.2)
    # the tree: trunk from the lower middle, leafy crown over the roof
    trunk = [(178, 330), (172, 260), (180, 190), (168, 120), (190, 70)]
    ink.brush(ctx, trunk, 17, 14, taper=(0.05, 0.5))
    ink.brush(ctx, [(x + 3, y) for x, y in trunk[:4]], 6, 110, 0.7, taper=(0.1, 0.4))
    for y in range(140, 325, 13):
        x = 176 + 4 * math.sin(y / 30)
        ink.line(ctx, [(x - 6, y), (x - 1, y + 3), (x + 5, y + 1)], 1.0, 15, 0.8)
    for pts, wd in (([(176, 200), (220, 160), (262, 130), (300, 118)], 8),
                    ([(172, 150), (150, 124), (136, 112)], 6),
                    ([(182, 110), (240, 70), (300, 52), (350, 46)], 7),
                    ([(225, 155), (250, 100), (262, 60)], 4), ([(190, 72), (205, 30), (210, 8)], 5)):
        ink.brush(ctx, pts, wd, 45)
    g0, a0 = ink.read(surf)
    v = ink.over(v, g0, a0)
    # the crown: soft washes first, then clusters of leaf dabs
    surf, ctx = ink.layer(w, h)
    clusters = [(160, 115, 26), (205, 90, 34), (250, 60, 36), (300, 40, 34), (350, 70, 36),
                (395, 40, 30), (230, 125, 28), (280, 110, 30), (330, 120, 26), (175, 40, 22),
                (215, 20, 26), (390, 120, 24)]
    for cx, cy, r in clusters:
        ink.ellipse(ctx, cx, cy, r * 1.1, r * 0.75, 120, 0.9)
    g1, a1 = ink.read(surf)
    a1 = ink.blur(a1, 5.0) * 0.75
    v = ink.over(v, 140 + 0 * g1, a1)
    surf, ctx = ink.layer(w, h)
    clumps = []
    for cx, cy, r in clusters:   # each mass of the crown is a few clumps of needles
        for _ in range(3 + int(r / 12)):
            ang, rr = rng.uniform(0, 2 * math.pi), r * math.sqrt(rng.uniform(0, 0.8))
            clumps.append((cx + rr * math.cos(ang) * 1.1, cy + rr * math.sin(ang) * 0.7,
                           r * rng.uniform(0.32, 0.6)))
    for cx, cy, r in sorted(clumps, key=lambda c: c[1]):
        ink.pine_clump(ctx, cx, cy, r, rng)
    # ground and grass
    ink.blob(ctx, [(0, 420), (60, 410), (130, 440), (260, 430), (422, 400), (422, 468), (0, 468)], 190, 0.6)
    for _ in range(60):
        x, y = rng.uniform(0, 422), rng.uniform(415, 468)
        ink.brush(ctx, [(x, y), (x + rng.uniform(-4, 4), y - rng.uniform(6, 14))], 1.6, 60, 0.8)
    # the heap of skulls, back rows first
    ink.blob(ctx, [(40, 468), (48, 420), (80, 360), (140, 345), (200, 362), (246, 410), (255, 468)], 28, 0.85)
    for cx, cy, s, ang in sorted(HEAP, key=lambda t: t[1]):
        heap_skull(ctx, cx, cy, s, rng, ang)
    for x in np.arange(52, 250, 31):
        heap_skull(ctx, x + rng.uniform(-4, 4), 452 + rng.uniform(-3, 3), 1.1, rng, rng.uniform(-0.25, 0.25))
    # shadow gathering between the lowest skulls
    ink.brush(ctx, [(44, 466), (150, 470), (252, 466)], 10, 20, 0.7)
    g, a = ink.read(surf)
    v = ink.over(v, g, a)
    # soft washes: mist across the middle, shade under the veranda, the heap's shadow
    v = ink.wash(v, [[(0, 232), (140, 220), (300, 236), (422, 226), (422, 262), (200, 270), (0, 262)]],
                 9, 250, 0.55)
    v = ink.wash(v, [[(200, 330), (422, 324), (422, 360), (210, 366)]], 6, 60, 0.35)
    v = ink.wash(v, [[(30, 468), (40, 440), (150, 430), (270, 444), (300, 468)]], 8, 30, 0.5)
    v = ink.wash(v, [[(150, 340), (230, 336), (250, 350), (160, 356)]], 5, 70, 0.35)
    v = ink.grain(v, rng)
    v = ink.light_zone(v, (69, 118, 0, 119))
    return ink.frame_and_fade(v, "left", 44)


def build():
    rng = np.random.default_rng(7)
    art = {}
    for k in range(7):
        g, a = skull_pose(k, rng)
        art["mekurabe.king(%d)" % (2 * k)] = {"values": g, "cov": a}
    for k, src in ((7, 0), (8, 1), (9, 2)):
        s = art["mekurabe.king(%d)" % (2 * src)]
        art["mekurabe.king(%d)" % (2 * k)] = {"values": np.fliplr(s["values"]), "cov": np.fliplr(s["cov"])}
    g, a = eye1()
    art["mekurabe.eye1(0)"] = {"values": g, "cov": a}
    g, a = eye2(rng)
    art["mekurabe.eye2(0)"] = {"values": g, "cov": a}
    art["mekurabe.back"] = {"values": background(rng)}
    art["mekurabe.logo"] = {"values": ink.name_strip("目競", rng=rng)}
    return art
