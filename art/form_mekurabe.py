"""Form `mekurabe`: the staring skull, its eyes, the skull heap and the veranda."""
import math

import numpy as np

import ink
from catalogue import BY_NAME

# The heap's skulls: centre (x, y) on the background, scale.  Their two sockets
# hold the eyeballs of eye2, which is drawn with its top-left at local (68, 347).
EYE2_AT = (68, 347)
HEAP = [
    (106, 366, 0.95, -0.18), (143, 359, 1.05, 0.08), (180, 372, 0.9, 0.28),
    (92, 396, 1.0, 0.12), (127, 387, 1.1, -0.1), (165, 399, 0.95, 0.22), (207, 391, 1.0, -0.22),
    (88, 424, 1.05, -0.06), (121, 416, 0.95, 0.24), (150, 428, 1.12, -0.02), (186, 420, 1.0, 0.14),
    (218, 410, 0.88, -0.3),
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

BACK = 0.62   # features of the vault behind the face, drawn in to the round vault


def bx(x):
    """x of a point of the vault, drawn in a little towards the face."""
    return x if x >= 40 else 40 - (40 - x) * BACK


def back(pts):
    return [(bx(x), y) for x, y in pts]


# Outline of the upright pose in king(0) coordinates (75x49): the vault seen
# from the side, round, so the skull is about as long as it is high, the face
# turned three-quarters towards us on the right, so the one socket sits in the
# middle of the face with a cheekbone standing out on either side of it.  The
# jaw hangs a little open: the bite notches the outline, the jaw's angles make
# corners, and a notch behind the jaw marks where the cheekbone's arch meets
# the skull's base, behind it the mastoid.
SKULL = [(24.4, 34.0), (21.0, 28.0), (19.6, 20.5), (21.4, 12.6), (26.2, 6.2), (33.4, 1.9), (42.0, 0.2),
         (50.6, 0.7), (58.4, 3.2), (64.8, 7.0), (69.4, 11.0), (72.4, 14.5), (73.0, 19.5), (74.4, 25),
         (74.6, 29.5), (72.8, 33.2), (71.0, 36.6), (71.4, 40.8), (67.4, 42.4), (69.6, 44.2), (67.0, 47.6),
         (60, 48.9), (54, 49.0), (48.5, 48.5), (45.2, 47.4), (43.2, 43.8), (41.2, 38.8), (38.4, 35.6),
         (35.6, 34.0), (32.4, 37.0), (30.2, 38.4), (28.0, 36.6)]
SOCKET = (55.6, 21.0, 14.0, 7.9)   # centre and half axes of the great socket
SOCKET_TOP = 0.86   # its upper half drawn in by this much, flatter where the brow overhangs it
NOTCH = (3.8, 3.0, 56.0, 3.6)   # how far the brow dips and the nose's root rises into it, where, how wide

LIGHT = np.array([-0.45, -0.89])  # towards the light, on the stage: from the upper left


def superellipse(cx, cy, rx, ry, p=2.6, n=48):
    t = np.linspace(0, 2 * math.pi, n, endpoint=False)
    c, s = np.cos(t), np.sin(t)
    return [(cx + rx * np.sign(a) * abs(a) ** (2 / p), cy + ry * np.sign(b) * abs(b) ** (2 / p))
            for a, b in zip(c, s)]


NOSE = [(55.8, 29.6), (58.2, 31.4), (60.2, 34.0), (60.4, 36.0), (58.4, 36.9), (55.8, 36.4),
        (53.2, 36.9), (51.2, 36.0), (51.4, 34.0), (53.4, 31.4)]   # a pear under the socket, clear of the teeth


def notch(x):
    """How far, 0..1, the bone between the eyes reaches into the socket at x."""
    return np.exp(-((np.asarray(x, dtype=float) - NOTCH[2]) / NOTCH[3]) ** 2)


def socket_outline(n=96):
    """The great socket in king(0) coordinates: flatter along the top, where
    the brow overhangs it, and with the bone between the eyes reaching into its
    middle, the brow dipping and the nose's root rising, so that it reads as the
    two orbits of a skull run into one and not as a mask's slot."""
    cx, cy, rx, ry = SOCKET
    out = []
    for x, y in superellipse(cx, cy, rx, ry, p=2.2, n=n):
        y = y if y > cy else cy - (cy - y) * SOCKET_TOP
        out.append((x, y + (NOTCH[0] if y < cy else -NOTCH[1]) * float(notch(x))))
    return out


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


def skull_features(ctx, rng):
    """Bone, socket, nose, cheek, teeth and jaw, in king(0) coordinates."""
    # the vault is left clean bone, so it reads as bone and not as a glazed
    # pot or a cap; one fine wandering seam runs down from the crown
    for seam in ([(47.5, 0.2), (45.2, 4.0), (43.6, 7.6), (42.6, 10.4)],):
        line = ink.spline(seam, steps=10)
        nrm = ink.normals(line)
        wig = line + nrm * (0.55 * np.sin(np.arange(len(line)) * 1.9))[:, None]
        ink.stroke(ctx, wig, 0.55, 95, 0.85, lift=(0.2, 0.3), smooth=False)
    # the skull's base behind the jaw, and the ear's opening
    ink.stroke(ctx, back([(12, 31.4), (20, 33.4), (26, 34.6)]), 1.0, 80, 0.8, rng=rng)
    ink.ellipse(ctx, bx(28.5), 32.8, 1.6, 1.9, 20)
    # the dark hollow under the near cheekbone's arch, in front of the jaw's branch
    ink.blob(ctx, back([(31, 33.0), (42, 32.6), (47, 35.0), (46.5, 40.0), (43, 41.4), (38, 38.0), (33, 36.0)]), 8)
    # the socket: the black hollow, then a lit lower rim
    cx, cy, rx, ry = SOCKET
    sock = socket_outline()
    # plain ink: any wall drawn inside it reads as the rim of a goggle
    ink.blob(ctx, sock, 0)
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
    ink.stroke(ctx, [(44, 10.4), (52, 8.6), (62, 9.2), (69, 12.0)], 1.6, 236, 0.9, rng=rng, swell=0.1)
    # (dipping with the socket's top between the eyes)
    brow = [(42.6, 18.0), (46, 15.0), (55.5, 14.0), (65, 15.0), (68.4, 18.0)]
    xs = np.array([42.6, 46, 49, 52, 54, 56, 58, 60, 63, 65, 68.4])
    ys = np.interp(xs, *zip(*brow)) + NOTCH[0] * notch(xs)
    ink.stroke(ctx, list(zip(xs, ys)), 1.8, 0, 1.0, lift=(0.25, 0.3), rng=rng)
    # nose opening: a black pear, lit bone down its near side
    ink.blob(ctx, NOSE, 0)
    ink.stroke(ctx, [(51.0, 31.4), (49.6, 34.4), (49.6, 36.8)], 0.9, 240, 0.9, lift=(0.3, 0.3))
    # upper jaw: its teeth, the dark bite, and the lower jaw with its own teeth
    ink.blob(ctx, [(44.5, 37.8), (71.2, 37.8), (71.2, 41.4), (45, 41.6)], 20)
    teeth(ctx, 45.5, 71.0, 38.0, 41.2, 5, 234, rng, True)
    ink.blob(ctx, [(42.5, 41.4), (72, 41.3), (72, 43.6), (43.5, 43.5)], 0)
    ink.blob(ctx, [(47, 43.4), (69.4, 43.4), (69.2, 46.4), (47.5, 46.4)], 20)
    teeth(ctx, 47.8, 68.8, 43.6, 46.2, 5, 224, rng, False)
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
BONE, WASH, SHADE, LIT = 218, 176, 112, 238   # ivory bone, pale wash, shadow wash, lit bone


CENTRE = (38, 25)   # what each pose turns about, in king(0) coordinates


def _turn(pts, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (np.asarray(pts, dtype=float) - CENTRE) @ np.array([[c, s], [-s, c]])


def pose_place(k):
    """Turn (radians, negative: counter-clockwise on screen), scale and shift of
    pose k, which take king(0) coordinates to its own picture's."""
    if k == 0:
        return 0.0, 1.0, (0.0, 0.0)
    e = BY_NAME["mekurabe.king(%d)" % (2 * k)]
    angle = -math.radians(POSE_DEGREES[k])
    rot = _turn(SKULL, angle)
    sc = min(POSE_SCALE, (e.w - 3) / np.ptp(rot[:, 0]), (e.h - 3) / np.ptp(rot[:, 1]))
    mid = (rot.max(axis=0) + rot.min(axis=0)) / 2 * sc
    return angle, sc, (e.w / 2 - mid[0], e.h / 2 - mid[1])


def to_pose(k, pts):
    """Points in king(0) coordinates, where pose k's picture has them."""
    if k == 0:
        return np.asarray(pts, dtype=float)
    angle, sc, shift = pose_place(k)
    return _turn(pts, angle) * sc + shift


def skull_pose(k, rng):
    """Pose k of the counter-clockwise turn, painted at its own angle, with the
    light from the stage's upper left whatever the turn, centred in its box."""
    e = BY_NAME["mekurabe.king(%d)" % (2 * k)]
    w, h = e.w, e.h
    ss = ink.SS
    angle, sc, shift = pose_place(k)

    def place(ctx):
        ctx.scale(ss, ss)
        if k:
            ctx.translate(*shift)
            ctx.scale(sc, sc)
            ctx.rotate(angle)
            ctx.translate(-CENTRE[0], -CENTRE[1])

    surf, ctx = ink.layer(w * ss, h * ss)
    place(ctx)
    ink.blob(ctx, SKULL, 0)
    _, cov = ink.read(surf)
    # flat washes: the dome's side towards the light paler, the side turned
    # from it in two tones
    v = np.full(cov.shape, float(BONE))
    lit = ink.crescent(cov, -LIGHT, 7.0 * ss * max(sc, 0.8), soft=ss * 0.8)
    v = v * (1 - lit) + LIT * lit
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
    skull_features(ctx, rng)
    ctx.restore()
    ink.contour(ctx, SKULL, 1.8, 4, light, dark_gain=1.1, rng=rng, gaps=3)
    g, a = ink.read(surf)
    v = ink.over(v * cov, g, a)
    alpha = np.maximum(cov, a)
    with np.errstate(divide="ignore", invalid="ignore"):
        v = np.where(alpha > 0, v / np.maximum(alpha, 1e-9), 0)
    g, a = ink.reduce_layer(v, alpha, ss)
    return ink.worked(ink.finish(g, a, 70 + k, firm=True), a, 90 + k), a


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


def lidded_eye(ctx, x, y, rx, ry, look, iris, rng, tilt=0.0, lid=0.3):
    """A living eye narrowed in a stare: a pointed almond of pale white, the
    upper lid pressed down over it (lid: the part of the opening it hides)
    and edged with one pressed stroke of ink, the iris half under it with a
    black pupil and a wet glint, a lighter stroke for the lower lid; the
    socket's own black round it."""
    c, s = math.cos(tilt), math.sin(tilt)

    def at(px, py):
        return (x + px * c - py * s, y + px * s + py * c)

    ink.ellipse(ctx, x, y, rx * 1.12, ry * 1.55, 0, angle=tilt)
    shape = [at(px, py) for px, py in almond(0, 0, rx, ry)]
    ink.blob(ctx, shape, 208)
    ctx.save()
    ink.path(ctx, ink.spline(shape, closed=True))
    ctx.close_path()
    ctx.clip()
    for side in (-1, 1):   # grey corners where the ball turns away
        ink.ellipse(ctx, *at(side * rx * 0.92, 0), rx * 0.24, ry * 0.8, 160, 0.7)
    ix, iy = at(look[0] * rx * 0.4, look[1] * ry * 0.25 + ry * 0.05)
    ri = ry * 0.9
    ink.ellipse(ctx, ix, iy, ri, ri, iris)
    ink.ellipse(ctx, ix, iy, ri * 0.5, ri * 0.5, 0)
    # the lid's shadow on the ball, then the lid pressed down over it
    edge_y = -ry * (1 - 2 * lid)
    ink.blob(ctx, [at(-rx * 1.2, -ry * 0.1), at(0, edge_y + ry * 0.45), at(rx * 1.2, -ry * 0.1),
                   at(rx * 1.2, -ry * 1.4), at(-rx * 1.2, -ry * 1.4)], 120, 0.6)
    ink.blob(ctx, [at(-rx * 1.2, -ry * 0.2), at(0, edge_y), at(rx * 1.2, -ry * 0.2),
                   at(rx * 1.2, -ry * 1.4), at(-rx * 1.2, -ry * 1.4)], 22)
    gx, gy = at(look[0] * rx * 0.4 - ri * 0.4, edge_y + ri * 0.5)
    ink.ellipse(ctx, gx, gy, max(ri * 0.3, 0.55), max(ri * 0.26, 0.5), 250)
    ctx.restore()
    # the lid's edge: one pressed stroke from corner to corner, past the outer one
    ink.stroke(ctx, [at(-rx * 1.08, ry * 0.05), at(-rx * 0.55, edge_y * 0.75 - ry * 0.08),
                     at(rx * 0.1, edge_y - ry * 0.05), at(rx * 0.7, edge_y * 0.7 - ry * 0.06),
                     at(rx * 1.18, -ry * 0.02)],
               max(ry * 0.5, 1.1), 5, lift=(0.25, 0.2), swell=0.3, rng=rng)
    ink.stroke(ctx, [at(-rx * 0.95, ry * 0.25), at(0, ry * 0.98), at(rx * 0.95, ry * 0.3)], max(ry * 0.22, 0.6), 60,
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
    spots = eyeball_spots()
    for k, (_, _, _, ang) in enumerate(HEAP):
        # both eyes of a pair look one way, tilted with their skull; the
        # pairs differ: some stare wide, some are heavy-lidded, some squint
        look = (rng.uniform(-1.0, 1.0), rng.uniform(-0.6, 0.6))
        lid = rng.uniform(0.12, 0.42)
        size = rng.uniform(0.85, 1.2)
        iris = int(rng.uniform(30, 90))
        for x, y, r in spots[2 * k:2 * k + 2]:
            lidded_eye(ctx, x, y, r * 1.45 * size, r * 0.95 * size, look, iris, rng, tilt=ang, lid=lid)
    return ink.reduce_layer(*ink.read(surf), ss)


# ---------------------------------------------------------------- background

# A skull of the heap, face on, in its own units: sockets at (-+8, -2) under
# a heavy brow, a big nose, the cheekbones jutting at the sides over a notch,
# the upper teeth, the bite, the lower jaw with its own teeth and the chin.
HEAP_SKULL = [(-16.5, -6), (-14, -15.5), (-6, -20.2), (6, -20.2), (14, -15.5), (16.5, -6), (16.8, 1.5),
              (14.6, 6.0), (12.4, 8.6), (12.6, 14.2), (9.4, 18.6), (3.5, 20.4), (-3.5, 20.4), (-9.4, 18.6),
              (-12.6, 14.2), (-12.4, 8.6), (-14.6, 6.0), (-16.8, 1.5)]
HEAP_NOSE = [(0, 2.2), (1.9, 4.2), (3.0, 7.0), (2.5, 8.8), (1.0, 8.9), (0, 8.0), (-1.0, 8.9), (-2.5, 8.8),
             (-3.0, 7.0), (-1.9, 4.2)]
HEAP_BONE, PALE, MID = 230, 184, 140   # the heap's bone, its shadow side's pale wash, the hollows' mid wash


def turned(pts, u):
    """A heap skull's points turned a little to one side (u > 0: to the
    right): the middle of the face moves towards the turn, the far side of
    the head narrows and the near side widens."""
    out = []
    for x, y in pts:
        x = x + 2.8 * u * max(0.0, 1 - (x / 12.0) ** 2)
        if abs(x) > 9:
            far = x * u > 0
            x = math.copysign(9 + (abs(x) - 9) * ((1 - 1.3 * abs(u)) if far else (1 + 0.4 * abs(u))), x)
        out.append((x, y))
    return out


def tooth_row(ctx, x0, x1, y0, y1, widths, rng, down, gap=(0.3, 0.5)):
    """A row of teeth: a few pale blocks of uneven width and length, rounded
    at the biting edge, with ink in the gaps between them (the black behind
    is laid by the caller); a negative width leaves a tooth out."""
    ws = np.abs(widths)
    xs = x0 + (x1 - x0) * np.concatenate([[0], np.cumsum(ws)]) / sum(ws)
    for a, b, wd in zip(xs[:-1], xs[1:], widths):
        if wd < 0:   # a lost tooth: the black behind shows
            continue
        g = rng.uniform(*gap)
        root, tip = (y0, y1 - rng.uniform(0, 0.7)) if down else (y1, y0 + rng.uniform(0, 0.7))
        mid = root + (tip - root) * 0.7
        ink.blob(ctx, [(a + g, root), (b - g, root), (b - g - 0.1, mid), ((a + b) / 2 + 0.3, tip),
                       (a + g + 0.1, mid)], 232 + rng.uniform(-6, 4))


def glaze(v, s, tone):
    """Lay a wash of tone with strength s over v: it darkens, never lightens,
    so the inked blacks stay black."""
    return np.minimum(v, v * (1 - s) + tone * s)


def paint_bone(placed, u, seed, angle, sc, ss=ink.SS):
    """A heap skull's bone, turned by u: pale bone with its features inked
    over it, then soft washes glazed over all, on the side turned from the
    light (fixed on the stage, so found on the turned outline) and in the
    hollows.  placed() gives a fresh layer drawing in the skull's own
    coordinates; angle is its turn on the stage, sc its scale."""
    outline = turned(HEAP_SKULL, u)
    surf, ctx = placed()
    ink.blob(ctx, outline, 0)
    _, cov = ink.read(surf)
    c, s = math.cos(-angle), math.sin(-angle)
    light = (LIGHT[0] * c - LIGHT[1] * s, LIGHT[0] * s + LIGHT[1] * c)
    surf, ctx = placed()
    ink.blob(ctx, outline, HEAP_BONE)
    ctx.save()
    ink.path(ctx, ink.spline(outline, closed=True))
    ctx.close_path()
    ctx.clip()
    heap_features(ctx, light, np.random.default_rng(seed), u)
    ctx.restore()
    v, _ = ink.read(surf)
    soft = ss * 1.3
    # one pale wash on the side away from the light, flat with a soft edge,
    # and one mid wash in the hollows
    v = glaze(v, ink.crescent(cov, LIGHT, 20.0 * ss * sc, soft=0.6 * soft), PALE)
    surf, ctx = placed()
    heap_hollows(ctx, u)
    _, hol = ink.read(surf)
    # the light reaches into the hollows on its own side, less on the far
    # one: so the hollows, which turn with the skull, do not turn the light
    h, w = cov.shape
    yy, xx = np.mgrid[0:h, 0:w]
    t = -(xx * LIGHT[0] + yy * LIGHT[1])
    ins = cov > 0.5
    t = np.clip((t - t[ins].min()) / max(np.ptp(t[ins]), 1e-9), 0, 1)
    v = glaze(v, ink.blur(hol, soft) * cov * (0.15 + 0.85 * t), MID)
    return ink.reduce_layer(v, cov, ss)


def heap_features(ctx, light, rng, u):
    # the brow's lit band over both sockets
    ink.stroke(ctx, turned([(-14.5, -7.6), (-7, -9.6), (0, -8.4), (7, -9.6), (14.5, -7.6)], u), 2.6, 240,
               lift=(0.2, 0.2), swell=0.1)
    for side in (-1, 1):
        sx, sy = side * SOCKET_DX, SOCKET_DY
        narrow = 1 - 0.45 * abs(u) if side * u > 0 else 1.0
        sock = superellipse(sx, sy, 6.2 * narrow, 5.0, p=3.0, n=24)
        ink.blob_clipped(ctx, sock, 62)
        ink.blob(ctx, [(x + light[0] * 1.5, y + light[1] * 1.5) for x, y in sock], 0)
        ctx.restore()
        ink.stroke(ctx, [(sx - 6.2 * narrow, sy + 0.4), (sx - side * 2.0, sy - 5.2), (sx + side * 2.4, sy - 4.8),
                         (sx + 6.2 * narrow, sy + 0.4)], 2.4, 0, lift=(0.3, 0.3), rng=rng)
        # the cheekbone, lit, with the notch's ink under it
        cx = turned([(side * 12.4, 3.4)], u)[0][0]
        ink.blob(ctx, [(cx - 3.0, 3.6), (cx, 1.6), (cx + 3.0, 3.6), (cx + side * 1.6, 5.6), (cx - side * 1.6, 5.8)],
                 242)
        ink.stroke(ctx, [(cx - side * 3.0, 6.2), (cx + side * 2.4, 6.0)], 1.0, 40, lift=(0.2, 0.4), rng=rng)
    ink.blob(ctx, turned(HEAP_NOSE, u), 0)
    # teeth: black behind, a few big uneven blocks above and below the bite
    ink.blob(ctx, turned([(-9.0, 10.6), (9.0, 10.6), (8.6, 17.2), (-8.6, 17.2)], u), 0)
    l, r = turned([(-8.6, 0), (8.6, 0)], u)
    tooth_row(ctx, l[0], r[0], 9.8, 13.5, rng.uniform(3.0, 5.0, 4), rng, True, gap=(0.35, 0.6))
    tooth_row(ctx, l[0] + 0.8, r[0] - 0.8, 14.2, 17.4, rng.uniform(3.0, 5.0, 4), rng, False, gap=(0.35, 0.6))
    if rng.random() < 0.4:   # now and then a crack in the dome
        x = rng.uniform(-8, 8)
        ink.stroke(ctx, [(x, -20.5), (x + 1.5, -16), (x - 0.5, -12)], 0.8, 40, lift=(0.1, 0.6), rng=rng,
                   smooth=False)


def heap_hollows(ctx, u):
    """The heap skull's temples, the hollows under its cheekbones, beside the
    jaw, its sockets' rims."""
    for side in (-1, 1):
        ink.blob(ctx, turned([(side * 16.6, -9), (side * 12.8, -10), (side * 12, -3), (side * 15.6, 0)], u), 0, 0.6)
        ink.blob(ctx, turned([(side * 14.6, 6.0), (side * 10, 7.0), (side * 9.6, 10.4), (side * 12.6, 13)], u), 0)
        ink.blob(ctx, turned([(side * 12.6, 14), (side * 9.6, 17.4), (side * 8.4, 19), (side * 11.4, 18)], u), 0,
                 0.7)
        ink.blob(ctx, superellipse(side * SOCKET_DX, SOCKET_DY, 7.8, 7.0, p=2.4, n=24), 0, 0.4)


def heap_skull(cx, cy, s, rng, ang=0.0, ss=ink.SS):
    """One skull of the heap, small, face on or a little turned, painted in
    soft washes: -> (grey, coverage, left, top) of its own little picture."""
    r = int(math.ceil(23 * s)) + 2
    x0, y0 = int(cx) - r, int(cy) - r

    def placed():
        surf, ctx = ink.layer(2 * r * ss, 2 * r * ss)
        ctx.scale(ss, ss)
        ctx.translate(cx - x0, cy - y0)
        ctx.rotate(ang)
        ctx.scale(s, s)
        return surf, ctx

    seed = int(rng.integers(1 << 30))
    u = rng.uniform(-0.35, 0.35)
    g, a = paint_bone(placed, u, seed, ang, s * 0.6)
    return ink.finish(g, a, seed, firm=True, tones=None, weight=0.8), a, x0, y0


def lay(v, pic):
    """Composite a small picture (grey, coverage, left, top) onto v."""
    g, a, x0, y0 = pic
    h, w = g.shape
    ys, xs = slice(max(y0, 0), min(y0 + h, v.shape[0])), slice(max(x0, 0), min(x0 + w, v.shape[1]))
    gs = g[ys.start - y0:ys.stop - y0, xs.start - x0:xs.stop - x0]
    as_ = a[ys.start - y0:ys.stop - y0, xs.start - x0:xs.stop - x0]
    v[ys, xs] = ink.over(v[ys, xs], gs, as_)
    return v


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
    x = 222.0
    while x < 420:   # the tiles' ridges, laid by hand: uneven spacing and weight
        yt = 150 - (x - 215) * 30 / 207
        ink.line(ctx, [(x, yt + 2), (x + 2, yt + rng.uniform(22, 27))], rng.uniform(1.1, 1.9), 110, 0.5,
                 smooth=False)
        x += rng.uniform(5.5, 8.5)
    ink.brush(ctx, [(205, 152), (310, 136), (422, 118)], 5, 15)
    ink.brush(ctx, [(220, 178), (320, 166), (422, 156)], 3, 25)
    ink.poly(ctx, [(226, 177), (422, 158), (422, 171), (230, 187)], 10)  # ink under the eaves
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
    for k in range(6):   # the boards' joints, each laid by hand
        y = 302 + 4 * k + rng.uniform(-0.6, 0.6)
        ink.line(ctx, [(200 - k, y), (422, y - 6 + k + rng.uniform(-0.8, 0.8))], rng.uniform(0.6, 1.1),
                 int(rng.uniform(60, 110)), 0.8, smooth=False)
    ink.brush(ctx, [(196, 326), (422, 320)], 3, 25, taper=(0.02, 0.02))
    for x in (214, 300, 395):
        ink.brush(ctx, [(x, 326), (x, 352)], 5, 40, taper=(0.02, 0.2))
    ink.poly(ctx, [(198, 326), (422, 320), (422, 331), (202, 338)], 8)  # ink under the boards
    # a stepping stone before the veranda, and a stone lantern
    stone = [(262 + 26 * math.cos(t), 352 + 8 * math.sin(t)) for t in np.linspace(0, 2 * math.pi, 24, endpoint=False)]
    ink.blob(ctx, stone, 150)
    ink.ellipse(ctx, 258, 349.5, 21, 5, 196, 0.8)
    ink.contour(ctx, stone, 2.0, 20, (-0.45, -0.89), dark_gain=1.1)
    lx = 352
    ink.poly(ctx, [(lx - 8, 410), (lx + 8, 410), (lx + 6, 372), (lx - 6, 372)], 150)
    ink.poly(ctx, [(lx - 14, 372), (lx + 14, 372), (lx + 12, 352), (lx - 12, 352)], 175)
    ink.poly(ctx, [(lx - 6, 368), (lx + 6, 368), (lx + 6, 356), (lx - 6, 356)], 30)
    ink.poly(ctx, [(lx - 22, 352), (lx, 336), (lx + 22, 352)], 120)
    ink.ellipse(ctx, lx, 334, 3, 3, 90)
    ink.poly(ctx, [(lx - 16, 416), (lx + 16, 416), (lx + 12, 408), (lx - 12, 408)], 130)
    # each stone's side away from the light in a darker wash, the roof's underside in ink
    ink.poly(ctx, [(lx + 1, 410), (lx + 8, 410), (lx + 6, 372), (lx + 1, 372)], 90, 0.8)
    ink.poly(ctx, [(lx + 6, 372), (lx + 14, 372), (lx + 12, 352), (lx + 6, 352)], 110, 0.8)
    ink.poly(ctx, [(lx, 336), (lx + 22, 352), (lx + 4, 352)], 60, 0.8)
    ink.stroke(ctx, [(lx - 23, 353), (lx, 355), (lx + 23, 353)], 2.4, 10, lift=(0.1, 0.2), rng=rng)
    ink.stroke(ctx, [(lx - 17, 416), (lx + 17, 416)], 2.0, 20, lift=(0.1, 0.2), rng=rng)
    for part in ([(lx - 8, 410), (lx + 8, 410), (lx + 6, 372), (lx - 6, 372)],
                 [(lx - 14, 372), (lx + 14, 372), (lx + 12, 352), (lx - 12, 352)],
                 [(lx - 22, 352), (lx, 336), (lx + 22, 352)]):
        ink.edge(ctx, part, 2.2)
    # the tree: trunk from behind the heap (where it stood on nothing, it floated), leafy crown over the roof
    trunk = [(181, 372), (178, 330), (172, 260), (180, 190), (168, 120), (190, 70)]
    ink.brush(ctx, trunk, 17, 14, taper=(0.05, 0.5))
    ink.brush(ctx, [(x - 4, y) for x, y in trunk[:4]], 4, 120, 0.7, taper=(0.1, 0.4))
    y = 140.0
    while y < 325:   # bark: knots and cracks at uneven steps
        x = 176 + 4 * math.sin(y / 30)
        ln = rng.uniform(6, 12)
        ink.stroke(ctx, [(x - ln * 0.5, y), (x - 1, y + rng.uniform(1.5, 4)), (x + ln * 0.5, y + rng.uniform(-1, 2))],
                   rng.uniform(0.8, 1.6), 10, lift=(0.2, 0.4), rng=rng)
        y += rng.uniform(8, 20)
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
                           r * rng.uniform(0.24, 0.7)))
    for cx, cy, r in sorted(clumps, key=lambda c: c[1]):
        ink.pine_clump(ctx, cx, cy, r, rng)
    # ground and grass
    ink.blob(ctx, [(0, 420), (60, 410), (130, 440), (260, 430), (422, 400), (422, 468), (0, 468)], 190, 0.6)
    for _ in range(60):
        x, y = rng.uniform(0, 422), rng.uniform(415, 468)
        ink.brush(ctx, [(x, y), (x + rng.uniform(-4, 4), y - rng.uniform(6, 14))], 1.6, 60, 0.8)
    g, a = ink.read(surf)
    v = ink.over(v, g, a)
    # the heap: a mound of ink; its skulls are laid on it below
    v = ink.wash(v, [[(40, 468), (46, 424), (74, 372), (108, 350), (150, 344), (200, 360), (240, 404),
                      (256, 468)]], 2.5, 10, 1.0)
    # soft washes: mist across the middle, shade under the veranda, the heap's shadow
    v = ink.wash(v, [[(0, 232), (140, 220), (300, 236), (422, 226), (422, 262), (200, 270), (0, 262)]],
                 9, 250, 0.55)
    v = ink.wash(v, [[(200, 330), (422, 324), (422, 360), (210, 366)]], 6, 60, 0.35)
    v = ink.wash(v, [[(150, 340), (230, 336), (250, 350), (160, 356)]], 5, 70, 0.35)
    v = ink.grain(v, rng)
    # the heap's skulls, back rows first, the lowest half sunk in the dark: laid
    # after the paper's grain, clean as the great skull
    lowest = [(x + rng.uniform(-4, 4), 452 + rng.uniform(-3, 3), rng.uniform(0.95, 1.15), rng.uniform(-0.3, 0.3))
              for x in np.arange(58, 250, 30)]
    for cx, cy, s, ang in sorted(HEAP, key=lambda t: t[1]) + lowest:
        g, a, x0, y0 = heap_skull(cx, cy, s, rng, ang)
        # deeper in the heap, deeper in its shade
        v = lay(v, (glaze(g, 0.4 * np.clip((cy - 362) / 90, 0, 1), 150), a, x0, y0))
    v = ink.wash(v, [[(40, 470), (44, 456), (150, 446), (256, 456), (258, 470)]], 4, 12, 0.8)
    v = ink.light_zone(v, (69, 118, 0, 119))
    return ink.frame_and_fade(v, "left", 44)


def build():
    # the great skull draws on its own stream, so redrawing it moves nothing
    # else; the eyes and the background start 615 draws into theirs, the
    # draws that settled the heap's and the pile's eyes as they are
    skull_rng = np.random.default_rng(7)
    rng = np.random.default_rng(7)
    rng.bit_generator.advance(615)
    art = {}
    for k in range(7):
        g, a = skull_pose(k, skull_rng)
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
