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

# Outline of the upright pose, facing right, in king(0) coordinates (75x49):
# round vault at the back, brow over the great socket, teeth at the front.
SKULL = [(3, 27), (4, 15), (12, 5), (25, 1), (40, 0.5), (52, 3), (61, 7), (67, 10), (72, 14),
         (73.5, 21), (72.5, 28), (73.5, 34), (74, 40), (72, 45), (64, 47.5), (54, 48), (46, 46.5),
         (41, 42), (35, 43), (28, 46), (20, 45), (10, 40)]


LIGHT = np.array([-0.45, -0.89])  # towards the light, on the stage: from the upper left


def draw_skull(ctx, rng, angle=0.0):
    """The one-eyed skull, upright and facing right, in king(0) coordinates.
    angle is the turn the skull will be drawn with, so that light and shadow
    stay where they are on the stage while the skull rolls."""
    c, s_ = math.cos(-angle), math.sin(-angle)
    lx, ly = LIGHT[0] * c - LIGHT[1] * s_, LIGHT[0] * s_ + LIGHT[1] * c
    cx, cy = 34.0, 24.0
    ink.blob_clipped(ctx, SKULL, 206)
    # washes: light on the side towards the light, shadow on the far side
    ink.radial(ctx, cx + 15 * lx, cy + 15 * ly, 26, 248, 226, 0.95, 0.0)
    ink.radial(ctx, cx - 20 * lx, cy - 20 * ly, 28, 95, 140, 0.8, 0.0)
    ink.radial(ctx, cx - 30 * lx - 8, cy - 30 * ly + 3, 14, 110, 150, 0.5, 0.0)
    ink.radial(ctx, 37, 31, 10, 120, 160, 0.7, 0.0)      # hollow of the temple
    ink.brush(ctx, [(8, 34), (20, 39), (34, 37)], 4.5, 135, 0.45)
    # hatching in the shadow
    ctx.save()
    ctx.save()
    ctx.translate(cx - 16 * lx, cy - 16 * ly)
    ctx.rotate(math.atan2(ly, lx) + math.pi / 2)
    ctx.scale(27, 11)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.clip()
    for k in range(-20, 40):
        x = k * 2.6
        ink.line(ctx, [(x, 60), (x + 30, 0)], 0.6, 50, 0.55, smooth=False)
    ctx.restore()
    # sutures, wandering over the vault
    ink.line(ctx, [(9, 17), (15, 15), (18, 19), (24, 16), (28, 20), (33, 16), (36, 19)], 0.8, 55, 0.9)
    ink.line(ctx, [(27, 2), (29, 7), (26, 11), (29, 16)], 0.8, 60, 0.85)
    ink.line(ctx, [(6, 26), (11, 28), (9, 33)], 0.8, 75, 0.7)
    # cheekbone arch under the socket, and the jaw's edge
    ink.brush(ctx, [(34, 33), (44, 32.5), (54, 34), (64, 33)], 2.6, 45, 0.95)
    ink.brush(ctx, [(39, 36), (42, 41), (46, 46)], 1.8, 55, 0.9)
    ink.radial(ctx, 46, 38, 7, 150, 180, 0.6, 0.0)
    # the great socket: a deep hollow, darkest under the brow
    ink.ellipse(ctx, 55, 21, 18, 12.8, 120, 0.75)
    ink.ellipse(ctx, 55, 21, 16.6, 11.4, 45, 1.0)
    ink.ellipse(ctx, 55.5, 20, 15.2, 10.2, 0, 1.0)
    ink.brush(ctx, [(40, 25), (47, 31), (57, 32.5), (68, 28)], 1.6, 165, 0.9)   # lit lower rim
    ink.brush(ctx, [(39, 14), (48, 8), (60, 7.5), (70, 13)], 3.2, 25, 0.95)    # brow shadow
    # nose opening below the socket
    ink.poly(ctx, [(66, 33), (71.5, 32.5), (70.5, 37.5), (68, 38)], 10)
    # upper teeth and lower teeth with the dark line of the bite
    for k, x in enumerate(np.arange(50, 73, 3.3)):
        ink.poly(ctx, [(x, 38.6), (x + 2.8, 38.6), (x + 2.6, 42), (x + 0.3, 42)], 232 - 10 * (k % 2))
        ink.poly(ctx, [(x - 1, 43), (x + 1.9, 43), (x + 1.5, 46.5), (x - 0.6, 46.5)], 205 - 10 * (k % 2))
        ink.line(ctx, [(x, 38.6), (x + 0.2, 46.5)], 0.7, 45, 1.0, smooth=False)
    ink.line(ctx, [(49, 38.3), (73, 38)], 0.9, 35, 1.0, smooth=False)
    ink.line(ctx, [(48, 42.6), (73, 42.4)], 1.1, 20, 1.0, smooth=False)
    ctx.restore()
    # ink outline, heavier along the shadowed base
    ink.brush(ctx, SKULL + [SKULL[0]], 1.6, 10, 1.0, closed=True)
    ink.brush(ctx, [(72, 45), (64, 47.5), (54, 48), (46, 46.5), (41, 42), (35, 43), (28, 46), (20, 45),
                    (10, 40), (3, 27)], 2.4, 5, 1.0)


# Turn of each pose, degrees counter-clockwise: chosen so the skull fills each
# catalogue box at one size, the last pose nearly upright again.
POSE_DEGREES = [0, 45, 88, 157, 225, 257, 338]
POSE_SCALE = 0.955


def skull_pose(k, rng):
    """Pose k of the counter-clockwise turn, centred in its catalogue box."""
    e = BY_NAME["mekurabe.king(%d)" % (2 * k)]
    w, h = e.w, e.h
    if k == 0:
        # a little inside the box so the outline is not cut off at the edges
        surf, ctx = ink.layer(w, h)
        ctx.translate(37.5, 24.5)
        ctx.scale(0.965, 0.95)
        ctx.translate(-37.5, -24.5)
        draw_skull(ctx, rng)
        return ink.read(surf)
    angle = -math.radians(POSE_DEGREES[k])  # negative: counter-clockwise on screen
    return ink.fit_rotated(w, h, SKULL, angle, lambda c: draw_skull(c, rng, angle), (38, 25),
                           max_scale=POSE_SCALE, margin=1.5)


def eyeball(ctx, x, y, r, look=(0.0, 0.0), iris=60, sclera=232):
    ink.ellipse(ctx, x, y, r, r, sclera)
    ctx.save()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.clip()  # the shading stays on the ball, so the mask is its circle
    ink.radial(ctx, x - r * 0.3, y - r * 0.35, r * 1.2, 252, 140, 0.0, 0.9)
    if r > 5:  # a few veins on the larger eyeballs
        for a in (0.3, 2.6, 3.6, 5.6):
            ink.line(ctx, [(x + r * 0.95 * math.cos(a), y + r * 0.95 * math.sin(a)),
                           (x + r * 0.6 * math.cos(a + 0.3), y + r * 0.6 * math.sin(a + 0.3))], 0.5, 110, 0.8)
    ink.ellipse(ctx, x + look[0] * r * 0.35, y + look[1] * r * 0.3, r * 0.52, r * 0.52, iris)
    ink.ellipse(ctx, x + look[0] * r * 0.4, y + look[1] * r * 0.33, r * 0.27, r * 0.27, 0)
    ink.ellipse(ctx, x + look[0] * r * 0.35 - r * 0.2, y - r * 0.25, r * 0.14, r * 0.14, 255)
    ctx.restore()
    ink.ellipse(ctx, x, y, r - 0.4, r - 0.4, 20, 1.0, stroke=0.8)


def eye1():
    surf, ctx = ink.layer(24, 15)
    eyeball(ctx, 6.0, 7.5, 5.3, look=(0.7, 0.15))
    eyeball(ctx, 18.0, 7.5, 5.3, look=(0.7, 0.15))
    return ink.read(surf)


def eye2(rng):
    surf, ctx = ink.layer(164, 87)
    for x, y, r in eyeball_spots():
        lx, ly = rng.uniform(-0.8, 0.8), rng.uniform(-0.6, 0.6)
        eyeball(ctx, x, y, r, look=(lx, ly), iris=int(rng.uniform(30, 80)))
    return ink.read(surf)


# ---------------------------------------------------------------- background

def heap_skull(ctx, cx, cy, s, rng, ang=0.0):
    """A front-facing skull of the heap, sockets at (cx -+ 8s, cy - 2s), turned by ang."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    ctx.scale(s, s)
    w = 17
    outline = [(-w, -4), (-w * 0.85, -15), (0, -20.5), (w * 0.85, -15), (w, -4), (w * 0.72, 7),
               (w * 0.45, 16), (0, 18), (-w * 0.45, 16), (-w * 0.72, 7)]
    tone = 196 + rng.uniform(-18, 14)
    ink.blob_clipped(ctx, outline, tone)
    ink.radial(ctx, -5, -13, 12, 245, 230, 0.75, 0.0)
    ink.radial(ctx, 0, 16, 15, 90, 130, 0.7, 0.0)
    ink.radial(ctx, -w, 4, 9, 110, 140, 0.5, 0.0)
    ink.radial(ctx, w, 4, 9, 110, 140, 0.5, 0.0)
    if rng.random() < 0.5:
        ink.line(ctx, [(-6, -19), (-3, -13), (-6, -8)], 0.7, 70, 0.8)
    ctx.restore()
    for side in (-1, 1):
        sx, sy = side * SOCKET_DX, SOCKET_DY
        ink.ellipse(ctx, sx, sy, 6.8, 6.2, 80, 0.65)
        ink.ellipse(ctx, sx, sy, 5.7, 5.3, 8)
        ink.brush(ctx, [(sx - 6, sy - 5), (sx, sy - 7.2), (sx + 6, sy - 5)], 1.6, 35, 0.9)
    ink.poly(ctx, [(-2, 5), (2, 5), (0, 9)], 25)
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
    # a bamboo blind let half down over the left bay
    ink.poly(ctx, [(240, 180), (326, 176), (326, 232), (240, 236)], 168, 0.9)
    for y in np.arange(182, 235, 2.5):
        ink.line(ctx, [(240, y), (326, y - 4)], 0.6, 110, 0.6, smooth=False)
    ink.brush(ctx, [(240, 236), (326, 232)], 2.4, 40, taper=(0.02, 0.02))
    for x in (262, 304):
        ink.line(ctx, [(x, 180), (x, 238)], 0.9, 50, 0.9, smooth=False)
    ink.poly(ctx, [(200, 300), (422, 294), (422, 320), (196, 326)], 168)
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
    # the tree: trunk from the lower middle, leafy crown over the roof
    trunk = [(178, 330), (172, 260), (180, 190), (168, 120), (190, 70)]
    ink.brush(ctx, trunk, 17, 40, taper=(0.05, 0.5))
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
    for cx, cy, r in clusters:
        for _ in range(int(r * 2.4)):
            ang = rng.uniform(0, 2 * math.pi)
            rr = r * math.sqrt(rng.uniform(0, 1))
            x, y = cx + rr * math.cos(ang) * 1.1, cy + rr * math.sin(ang) * 0.75
            a = rng.uniform(-0.6, 0.6) + (0.5 if y > cy else -0.3)
            tone = 20 + 70 * (y - cy + r) / (2 * r) + rng.uniform(-15, 15)
            ln = rng.uniform(4, 7)
            ink.brush(ctx, [(x, y), (x + ln * math.cos(a), y + ln * math.sin(a))], rng.uniform(2.2, 3.6),
                      max(0, tone), rng.uniform(0.7, 0.95))
    # ground and grass
    ink.blob(ctx, [(0, 420), (60, 410), (130, 440), (260, 430), (422, 400), (422, 468), (0, 468)], 190, 0.6)
    for _ in range(60):
        x, y = rng.uniform(0, 422), rng.uniform(415, 468)
        ink.brush(ctx, [(x, y), (x + rng.uniform(-4, 4), y - rng.uniform(6, 14))], 1.6, 60, 0.8)
    # the heap of skulls, back rows first
    ink.blob(ctx, [(40, 468), (48, 420), (80, 360), (140, 345), (200, 362), (246, 410), (255, 468)], 60, 0.8)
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
