"""Form `mekurabe`: the staring skull, its eyes, the skull heap and the veranda."""
import math

import numpy as np

import ink
from catalogue import BY_NAME

# The heap's skulls: centre (x, y) on the background, scale.  Their two sockets
# hold the eyeballs of eye2, which is drawn with its top-left at local (68, 347).
EYE2_AT = (68, 347)
HEAP = [
    (101, 366, 1.0), (139, 362, 1.0), (176, 370, 0.95),
    (84, 392, 1.05), (122, 392, 1.05), (160, 396, 1.0), (198, 394, 1.0),
    (70, 420, 1.1), (108, 420, 1.1), (147, 422, 1.1), (186, 421, 1.05), (222, 418, 1.0),
]
SOCKET_DX, SOCKET_DY = 8.0, -2.0
EYE_R = 4.2


def eyeball_spots():
    """Eyeballs of eye2 in its own coordinates: (x, y, radius)."""
    out = []
    for cx, cy, s in HEAP:
        for side in (-1, 1):
            out.append((cx + side * SOCKET_DX * s - EYE2_AT[0], cy + SOCKET_DY * s - EYE2_AT[1], EYE_R * s))
    return out


# ---------------------------------------------------------------- the great skull

# Outline of the upright pose, facing right, in king(0) coordinates (75x49).
SKULL = [(2, 27), (4, 15), (13, 5), (27, 1), (42, 1), (55, 3), (66, 7), (73, 15), (74, 25),
         (71, 32), (73, 38), (70, 45), (60, 48), (48, 47), (40, 44), (31, 46), (19, 45), (8, 39)]


def draw_skull(ctx, rng):
    """The one-eyed skull, upright and facing right, in king(0) coordinates."""
    ink.blob(ctx, SKULL, 214)
    ctx.save()
    ink.path(ctx, ink.spline(SKULL, closed=True))
    ctx.close_path()
    ctx.clip()
    # washes: shadow under the dome and along the back, light on the crown
    ink.radial(ctx, 26, 10, 26, 250, 230, 0.9, 0.0)
    ink.radial(ctx, 20, 44, 30, 120, 150, 0.75, 0.0)
    ink.radial(ctx, 68, 44, 18, 110, 150, 0.7, 0.0)
    ink.brush(ctx, [(6, 30), (18, 38), (34, 40)], 5, 150, 0.6)
    # sutures and cracks
    ink.line(ctx, [(10, 14), (20, 12), (26, 17), (33, 12), (38, 15)], 0.9, 60, 0.9)
    ink.line(ctx, [(24, 4), (27, 9), (25, 14)], 0.8, 70, 0.8)
    ink.line(ctx, [(8, 24), (14, 27), (12, 33)], 0.8, 80, 0.7)
    # cheekbone and jaw line
    ink.brush(ctx, [(38, 33), (48, 35), (58, 34), (66, 32)], 2.2, 60, 0.9)
    ink.brush(ctx, [(36, 29), (38, 36), (40, 44)], 1.8, 70, 0.8)
    # the great socket: deep black with a grey rim
    ink.ellipse(ctx, 55, 21, 17, 12, 90, 0.8)
    ink.ellipse(ctx, 55, 21, 15.5, 10.5, 0, 1.0)
    # nose cavity
    ink.poly(ctx, [(64, 33), (69, 33), (67, 39)], 20)
    # teeth
    for k, x in enumerate(range(45, 72, 4)):
        ink.poly(ctx, [(x, 40), (x + 3.4, 40), (x + 3.0, 46), (x + 0.4, 46)], 236 - 8 * (k % 2))
        ink.line(ctx, [(x, 40), (x + 0.3, 46)], 0.8, 40, 1.0, smooth=False)
    ink.line(ctx, [(44, 40), (72, 39.5)], 1.0, 30, 1.0, smooth=False)
    ctx.restore()
    # ink outline
    ink.brush(ctx, SKULL + [SKULL[0]], 2.0, 10, 1.0, closed=True)


def skull_pose(k, rng):
    """Pose k of the counter-clockwise turn, fitted into its catalogue box."""
    e = BY_NAME["mekurabe.king(%d)" % (2 * k)]
    w, h = e.w, e.h
    if k == 0:
        surf, ctx = ink.layer(w, h)
        draw_skull(ctx, rng)
        return ink.read(surf)
    angle = -2 * math.pi * k / 7  # negative: counter-clockwise on screen
    pts = np.array(SKULL, dtype=float) - (38, 25)
    c, s = math.cos(angle), math.sin(angle)
    rot = pts @ np.array([[c, s], [-s, c]])
    bw, bh = np.ptp(rot[:, 0]) + 3, np.ptp(rot[:, 1]) + 3
    sc = min(1.0, w / bw, h / bh)
    mid = (rot.max(axis=0) + rot.min(axis=0)) / 2 * sc
    surf, ctx = ink.layer(w, h)
    ctx.translate(w / 2 - mid[0], h / 2 - mid[1])
    ctx.scale(sc, sc)
    ctx.rotate(angle)
    ctx.translate(-38, -25)
    draw_skull(ctx, rng)
    return ink.read(surf)


def eyeball(ctx, x, y, r, look=(0.0, 0.0), iris=60, sclera=238):
    ink.ellipse(ctx, x, y, r, r, sclera)
    ink.radial(ctx, x - r * 0.3, y - r * 0.35, r * 1.2, 252, 150, 0.0, 0.85)
    ink.ellipse(ctx, x + look[0] * r * 0.35, y + look[1] * r * 0.3, r * 0.52, r * 0.52, iris)
    ink.ellipse(ctx, x + look[0] * r * 0.4, y + look[1] * r * 0.33, r * 0.27, r * 0.27, 0)
    ink.ellipse(ctx, x + look[0] * r * 0.35 - r * 0.2, y - r * 0.25, r * 0.14, r * 0.14, 255)
    ink.ellipse(ctx, x, y, r - 0.4, r - 0.4, 20, 1.0, stroke=0.8)


def eye1():
    surf, ctx = ink.layer(24, 15)
    eyeball(ctx, 6.2, 7.5, 5.7, look=(0.6, 0.1))
    eyeball(ctx, 17.8, 7.5, 5.7, look=(0.6, 0.1))
    return ink.read(surf)


def eye2(rng):
    surf, ctx = ink.layer(164, 87)
    for x, y, r in eyeball_spots():
        lx, ly = rng.uniform(-0.8, 0.8), rng.uniform(-0.6, 0.6)
        eyeball(ctx, x, y, r, look=(lx, ly), iris=int(rng.uniform(30, 80)))
    return ink.read(surf)


# ---------------------------------------------------------------- background

def heap_skull(ctx, cx, cy, s, rng):
    """A front-facing skull of the heap, sockets at (cx -+ 8s, cy - 2s)."""
    w = 17 * s
    outline = [(cx - w, cy - 4 * s), (cx - w * 0.8, cy - 15 * s), (cx, cy - 20 * s),
               (cx + w * 0.8, cy - 15 * s), (cx + w, cy - 4 * s), (cx + w * 0.7, cy + 8 * s),
               (cx + w * 0.45, cy + 16 * s), (cx, cy + 18 * s), (cx - w * 0.45, cy + 16 * s),
               (cx - w * 0.7, cy + 8 * s)]
    tone = 200 + rng.uniform(-15, 15)
    ink.blob(ctx, outline, tone)
    ink.radial(ctx, cx - 4 * s, cy - 12 * s, 12 * s, 245, 230, 0.7, 0.0)
    ink.radial(ctx, cx, cy + 14 * s, 14 * s, 110, 140, 0.6, 0.0)
    for side in (-1, 1):
        sx, sy = cx + side * SOCKET_DX * s, cy + SOCKET_DY * s
        ink.ellipse(ctx, sx, sy, 6.6 * s, 6.0 * s, 70, 0.7)
        ink.ellipse(ctx, sx, sy, 5.6 * s, 5.2 * s, 8)
    ink.poly(ctx, [(cx - 2 * s, cy + 5 * s), (cx + 2 * s, cy + 5 * s), (cx, cy + 9 * s)], 25)
    for k in range(-3, 4):
        x = cx + k * 2.6 * s
        ink.line(ctx, [(x, cy + 11 * s), (x, cy + 15 * s)], 0.8, 50, 0.9, smooth=False)
    ink.brush(ctx, outline + [outline[0]], 1.6, 25, 1.0, closed=True)


def background(rng):
    w, h = 422, 468
    v = ink.paper((h, w), rng)
    surf, ctx = ink.layer(w, h)
    # distant hills in pale wash
    ink.blob(ctx, [(0, 250), (60, 215), (120, 230), (200, 205), (260, 225), (260, 300), (0, 300)], 205, 0.5)
    # the house: roof eaves, posts, shoji screens and the veranda
    ink.poly(ctx, [(215, 150), (422, 120), (422, 160), (225, 178)], 70, 0.9)
    ink.brush(ctx, [(205, 152), (310, 136), (422, 118)], 4, 20)
    ink.brush(ctx, [(220, 178), (320, 166), (422, 156)], 3, 30)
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
    ink.poly(ctx, [(200, 300), (422, 294), (422, 320), (196, 326)], 168)
    for k in range(6):
        y = 302 + 4 * k
        ink.line(ctx, [(200 - k, y), (422, y - 6 + k)], 0.8, 90, 0.8, smooth=False)
    ink.brush(ctx, [(196, 326), (422, 320)], 3, 25, taper=(0.02, 0.02))
    for x in (214, 300, 395):
        ink.brush(ctx, [(x, 326), (x, 352)], 5, 40, taper=(0.02, 0.2))
    # the tree: trunk from the lower middle, leafy crown over the roof
    ink.brush(ctx, [(178, 330), (172, 260), (180, 190), (168, 120), (190, 70)], 16, 45, taper=(0.05, 0.5))
    ink.brush(ctx, [(176, 200), (220, 160), (262, 130)], 7, 50)
    ink.brush(ctx, [(172, 150), (140, 120), (128, 100)], 6, 55)
    ink.brush(ctx, [(182, 110), (240, 70), (300, 52)], 6, 55)
    for _ in range(70):
        cx, cy = rng.uniform(130, 400), rng.uniform(10, 140)
        if cx < 150 and cy < 125:
            continue
        r = rng.uniform(9, 20)
        ink.ellipse(ctx, cx, cy, r, r * 0.7, rng.uniform(40, 130), rng.uniform(0.25, 0.5),
                    angle=rng.uniform(0, 3))
    for _ in range(160):
        cx, cy = rng.uniform(135, 410), rng.uniform(5, 150)
        if cx < 150 and cy < 125:
            continue
        a = rng.uniform(0, math.pi)
        ink.brush(ctx, [(cx, cy), (cx + 6 * math.cos(a), cy + 6 * math.sin(a))], 3.2, rng.uniform(10, 60))
    # ground and grass
    ink.blob(ctx, [(0, 420), (60, 410), (130, 440), (260, 430), (422, 400), (422, 468), (0, 468)], 190, 0.6)
    for _ in range(60):
        x, y = rng.uniform(0, 422), rng.uniform(415, 468)
        ink.brush(ctx, [(x, y), (x + rng.uniform(-4, 4), y - rng.uniform(6, 14))], 1.6, 60, 0.8)
    # the heap of skulls, back rows first
    ink.blob(ctx, [(40, 468), (48, 420), (80, 360), (140, 345), (200, 362), (246, 410), (255, 468)], 60, 0.8)
    for cx, cy, s in sorted(HEAP, key=lambda t: t[1]):
        heap_skull(ctx, cx, cy, s, rng)
    for x in np.arange(50, 250, 30):
        heap_skull(ctx, x + rng.uniform(-4, 4), 452 + rng.uniform(-3, 3), 1.1, rng)
    g, a = ink.read(surf)
    v = ink.over(v, g, a)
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
