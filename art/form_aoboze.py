"""Form `aoboze`: the hooded monk with one eye, his straw hat, the hut."""
import math

import numpy as np

import ink

# ---------------------------------------------------------------- body

ROBE = [(64, 28), (80, 25), (96, 28), (116, 36), (130, 50), (140, 78), (144, 108), (141, 126),
        (126, 130), (120, 146), (118, 162), (98, 168), (76, 169), (54, 167), (32, 162), (28, 146),
        (22, 130), (6, 126), (3, 106), (8, 76), (18, 50), (34, 36)]


def draw_body(ctx, rng):
    ink.blob_clipped(ctx, ROBE, 58)
    # ink washes laid in long vertical strokes, lighter on the right shoulder
    for k in range(26):
        x = rng.uniform(4, 144)
        y0 = rng.uniform(24, 70)
        tone = rng.choice([30, 42, 70, 85])
        ink.brush(ctx, [(x, y0), (x + rng.uniform(-6, 6), y0 + 50), (x + rng.uniform(-8, 8), 170)],
                  rng.uniform(5, 12), tone, rng.uniform(0.25, 0.5), wobble=0.4, rng=rng)
    ink.brush(ctx, [(112, 40), (128, 60), (136, 95)], 12, 110, 0.45)
    # the sleeves: their inner edges and deep hanging folds
    for pts, wd in (([(30, 44), (24, 80), (26, 128)], 2.6), ([(118, 44), (124, 80), (124, 128)], 2.6),
                    ([(44, 52), (40, 96), (36, 140)], 3.0), ([(108, 56), (112, 100), (116, 140)], 3.0),
                    ([(6, 126), (16, 131), (26, 130)], 2.0), ([(122, 130), (132, 131), (142, 126)], 2.0)):
        ink.brush(ctx, pts, wd, 12, 0.95)
    for pts in ([(14, 70), (10, 100), (10, 122)], [(134, 72), (138, 100), (138, 120)],
                [(60, 118), (56, 140), (54, 166)], [(78, 122), (79, 166)], [(98, 124), (102, 166)]):
        ink.brush(ctx, pts, 2.0, 120, 0.8)
    # the kesa: a lighter stole over the left shoulder, in patchwork
    kesa = [(50, 36), (70, 29), (122, 120), (112, 142), (98, 150)]
    ink.poly(ctx, kesa, 118, 0.95)
    for t in np.linspace(0.12, 0.92, 6):
        ax, ay = 50 + (98 - 50) * t, 36 + (150 - 36) * t
        bx, by = 70 + (122 - 70) * t, 29 + (120 - 29) * t
        ink.line(ctx, [(ax, ay), (bx, by)], 1.1, 65, 0.95, smooth=False)
    for t in np.linspace(0.2, 0.85, 4):
        ink.ellipse(ctx, 60 + 50 * t, 33 + 100 * t, 4, 3, 150, 0.6)
    ink.line(ctx, [(50, 36), (98, 150)], 1.6, 30, 1.0, smooth=False)
    ink.line(ctx, [(70, 29), (122, 120)], 1.6, 30, 1.0, smooth=False)
    ink.ellipse(ctx, 72, 33, 3.5, 3.5, 190)   # ring of the kesa
    ink.ellipse(ctx, 72, 33, 3.5, 3.5, 20, stroke=1.0)
    # white under-collar crossing at the throat
    ink.poly(ctx, [(66, 26), (80, 50), (94, 26), (88, 25), (80, 40), (72, 25)], 228)
    ink.line(ctx, [(66, 26), (80, 50), (94, 26)], 1.0, 40, smooth=False)
    # hands held together in front, coming from the sleeves, a rosary hanging
    ink.blob(ctx, [(60, 98), (70, 91), (82, 90), (92, 96), (86, 106), (72, 108), (62, 106)], 196)
    ink.line(ctx, [(72, 92), (74, 106)], 0.8, 60, smooth=False)
    ink.line(ctx, [(78, 91), (79, 106)], 0.8, 60, smooth=False)
    ink.brush(ctx, [(60, 98), (70, 91), (82, 90), (92, 96), (86, 106), (72, 108), (62, 106), (60, 98)],
              1.2, 30, closed=True)
    for k in range(12):
        a = math.pi * (0.1 + 0.8 * k / 11)
        ink.ellipse(ctx, 76 + 9 * math.cos(a), 104 + 16 * math.sin(a), 1.4, 1.4, 215)
    ctx.restore()
    # straw sandals and toes below the hem
    for x in (62, 94):
        ink.ellipse(ctx, x, 166, 11, 4, 165)
        ink.ellipse(ctx, x, 164.5, 6, 3, 200)
        ink.ellipse(ctx, x, 166, 11, 4, 25, stroke=1.2)
    ink.brush(ctx, ROBE + [ROBE[0]], 2.4, 5, closed=True)


def body(rng):
    surf, ctx = ink.layer(147, 172)
    draw_body(ctx, rng)
    return ink.read(surf)


# ---------------------------------------------------------------- face

def draw_head(ctx, mouth_open, rng):
    """Shaven head with one great eye and a beard, centred at (0, 0), about 50 x 56."""
    head = [(-20, -10), (-14, -24), (0, -28), (14, -24), (20, -10), (21, 6), (18, 16), (10, 26),
            (0, 28), (-10, 26), (-18, 16), (-21, 6)]
    ink.blob_clipped(ctx, head, 196)
    ink.radial(ctx, -6, -18, 16, 240, 210, 0.9, 0.0)   # shine of the shaven crown
    ink.radial(ctx, 16, 4, 16, 110, 150, 0.6, 0.0)
    # the beard: dark strokes round the jaw
    ink.blob(ctx, [(-21, 4), (-12, 10), (0, 12), (12, 10), (21, 4), (18, 20), (8, 29), (0, 30),
                   (-8, 29), (-18, 20)], 45, 0.95)
    for k in range(14):
        x = -16 + k * 2.4
        ink.brush(ctx, [(x, 10 + abs(x) * 0.15), (x * 1.05, 22 + rng.uniform(-2, 3))], 1.2, 90, 0.8)
    # eyebrow and the single great eye in the middle of the brow
    ink.brush(ctx, [(-13, -9), (0, -13), (13, -9)], 3.2, 20)
    ink.ellipse(ctx, 0, -2, 10, 7, 248)
    ink.ellipse(ctx, 0, -2, 5.5, 5.5, 70)
    ink.ellipse(ctx, 0, -2, 3, 3, 0)
    ink.ellipse(ctx, -1.8, -4, 1.3, 1.3, 255)
    ink.ellipse(ctx, 0, -2, 10, 7, 10, stroke=1.4)
    # nose
    ink.line(ctx, [(-1, 4), (1, 7), (-2, 8)], 1.2, 40)
    if mouth_open:
        ink.ellipse(ctx, 0, 16, 7, 6, 10)
        ink.ellipse(ctx, 0, 18.5, 4, 2.5, 100)
        ink.line(ctx, [(-6, 12.5), (6, 12.5)], 1.0, 230, 0.9, smooth=False)
    else:
        ink.brush(ctx, [(-6, 14), (0, 15.5), (6, 14)], 1.8, 15)
    ctx.restore()
    # ears
    for side in (-1, 1):
        ink.ellipse(ctx, side * 21.5, 0, 3, 5.5, 180)
        ink.ellipse(ctx, side * 21.5, 0, 3, 5.5, 30, stroke=1.0)
    ink.brush(ctx, head + [head[0]], 1.8, 10, closed=True)
    return head


HEAD_OUTLINE = [(-24, -10), (-14, -24), (0, -28), (14, -24), (24, -10), (21, 6), (18, 16), (10, 30),
                (0, 30), (-10, 30), (-18, 16), (-21, 6)]


def face(k, rng):
    if k == 0:  # tilted to one side
        return ink.fit_rotated(58, 57, HEAD_OUTLINE, -0.3, lambda c: draw_head(c, False, rng), (0, 0),
                               max_scale=0.86, offset=(0, 3))
    return ink.fit_rotated(52, 60, HEAD_OUTLINE, 0.0, lambda c: draw_head(c, True, rng), (0, 0))


# ---------------------------------------------------------------- hat

HAT = [(-64, 5), (-30, -5), (0, -15), (30, -5), (64, 5), (40, 10.5), (0, 12.5), (-40, 10.5)]


def draw_hat(ctx, rng):
    """Wide conical straw hat, apex at (0, -15), brim at y 5..12."""
    ink.blob_clipped(ctx, HAT, 188)
    ink.radial(ctx, -18, -6, 40, 230, 200, 0.8, 0.0)
    ink.radial(ctx, 30, 10, 40, 110, 150, 0.6, 0.0)
    # underside of the brim
    ink.blob(ctx, [(-62, 6), (-30, 7), (0, 8), (30, 7), (62, 6), (40, 10.5), (0, 12.5), (-40, 10.5)], 90, 0.9)
    # straw weave: rays from the apex and rings
    for a in np.linspace(-64, 64, 23):
        ink.line(ctx, [(0, -15), (a, 7 - abs(a) * 0.02)], 0.8, 80, 0.7, smooth=False)
    for t in (0.3, 0.55, 0.8):
        ink.line(ctx, [(-64 * t, -15 + 20 * t), (0, -15 + 22 * t), (64 * t, -15 + 20 * t)], 0.8, 95, 0.6)
    ctx.restore()
    ink.brush(ctx, HAT + [HAT[0]], 1.8, 15, closed=True)
    ink.ellipse(ctx, 0, -14, 2.5, 2, 40)


def hat(k, rng):
    if k == 2:  # level
        surf, ctx = ink.layer(130, 50)
        ctx.translate(65, 17)
        draw_hat(ctx, rng)
        return ink.read(surf)
    if k == 0:  # tilted a little
        return ink.fit_rotated(124, 58, HAT, -0.2, lambda c: draw_hat(c, rng), (0, 0), margin=1, offset=(1, -6))
    # tipped steeply: the right side up
    return ink.fit_rotated(122, 57, HAT, -0.42, lambda c: draw_hat(c, rng), (0, 0), margin=1)


# ---------------------------------------------------------------- background

def background(rng):
    w, h = 450, 480
    v = ink.paper((h, w), rng)
    surf, ctx = ink.layer(w, h)
    # evening: a pale moon, far hills with pines in the mist
    ink.radial(ctx, 282, 48, 34, 200, 225, 0.45, 0.0)
    ink.ellipse(ctx, 282, 48, 19, 19, 250)
    ink.ellipse(ctx, 282, 48, 19, 19, 120, 0.8, stroke=1.0)
    ink.ellipse(ctx, 277, 52, 5, 4, 225, 0.8)
    ink.ellipse(ctx, 288, 41, 4, 3, 230, 0.8)
    ink.blob(ctx, [(0, 300), (80, 250), (170, 270), (260, 230), (450, 260), (450, 340), (0, 340)], 200, 0.45)
    for k in range(9):
        x = 250 + k * 22 + rng.uniform(-6, 6)
        yb = 262 - 10 * math.sin(k * 0.7) + rng.uniform(-4, 4)
        ink.line(ctx, [(x, yb + 22), (x, yb - 18)], 1.4, 150, 0.6, smooth=False)
        for j in range(4):
            ww = 10 - 2 * j
            ink.ellipse(ctx, x, yb - 6 * j, ww, 3, 160, 0.55)
    # the hut: thatched roof, walls, door, lantern under the eaves
    roof = [(-10, 205), (40, 95), (110, 60), (175, 95), (260, 200), (230, 214), (20, 214)]
    ink.poly(ctx, roof, 110, 0.95)
    ctx.save()
    ink.path(ctx, roof)
    ctx.close_path()
    ctx.clip()
    for k in range(60):
        x0 = rng.uniform(0, 250)
        y0 = rng.uniform(90, 205)
        ink.brush(ctx, [(x0, y0), (x0 + rng.uniform(-3, 3), y0 + rng.uniform(8, 18))], 1.6,
                  rng.uniform(20, 70), 0.8)
    ctx.restore()
    ctx.save()
    ink.path(ctx, roof)
    ctx.close_path()
    ctx.clip()
    for row in range(7):  # layered thatch, darker towards the eaves
        yb = 110 + row * 15
        for k in range(40):
            x0 = rng.uniform(0, 250)
            top = 95 + abs(x0 - 110) * 0.35 if x0 < 110 else 95 + (x0 - 110) * 0.75 * 0.95
            y0 = max(yb + rng.uniform(-4, 4), top)
            if y0 > 204:
                continue
            ink.line(ctx, [(x0, y0), (x0 + rng.uniform(-1.5, 1.5), min(y0 + rng.uniform(6, 12), 205))],
                     rng.uniform(0.6, 1.2), 40 + 6 * (6 - row), 0.7, smooth=False)
        ink.line(ctx, [(max(0, 110 - (yb - 95) / 0.35 * 0.9), yb + 3), (min(250, 110 + (yb - 95) / 0.75), yb + 3)],
                 1.0, 60, 0.35, smooth=False)
    ctx.restore()
    ink.poly(ctx, [(-10, 198), (262, 194), (262, 206), (-10, 210)], 35, 0.8)
    ink.brush(ctx, [(-10, 207), (120, 212), (262, 202)], 5, 15)
    ink.brush(ctx, [(40, 95), (110, 58), (175, 95)], 6, 20)
    ink.poly(ctx, [(18, 214), (230, 214), (228, 340), (20, 342)], 205)
    for x in (20, 120, 226):
        ink.brush(ctx, [(x, 214), (x, 342)], 5, 40, taper=(0.02, 0.02))
    ink.poly(ctx, [(140, 236), (205, 236), (205, 338), (140, 338)], 60)
    for y in range(240, 338, 12):
        ink.line(ctx, [(142, y), (203, y)], 0.8, 100, 0.8, smooth=False)
    ink.brush(ctx, [(18, 342), (228, 340)], 3, 30)
    # a lattice window, and bushes along the foot of the wall
    ink.poly(ctx, [(40, 246), (100, 246), (100, 292), (40, 292)], 70)
    for x in range(44, 100, 7):
        ink.line(ctx, [(x, 246), (x, 292)], 1.6, 200, 0.9, smooth=False)
    for y in (262, 278):
        ink.line(ctx, [(40, y), (100, y)], 1.4, 200, 0.9, smooth=False)
    ink.line(ctx, [(40, 246), (100, 246), (100, 292), (40, 292), (40, 246)], 1.6, 25, smooth=False)
    for cx in (12, 48, 250, 272):
        for k in range(14):
            x = cx + rng.uniform(-14, 14)
            y = 336 + rng.uniform(-12, 6)
            ink.brush(ctx, [(x, y + 8), (x + rng.uniform(-5, 5), y - 4)], 3.2, rng.uniform(30, 90), 0.85)
    # lantern
    ink.line(ctx, [(238, 208), (238, 222)], 1.2, 30, smooth=False)
    ink.blob(ctx, [(228, 226), (238, 220), (248, 226), (250, 240), (238, 250), (226, 240)], 240)
    ink.radial(ctx, 238, 236, 26, 252, 240, 0.5, 0.0)
    for y in (228, 234, 240, 246):
        ink.line(ctx, [(228, y), (248, y)], 0.7, 120, 0.8, smooth=False)
    ink.brush(ctx, [(228, 226), (238, 220), (248, 226), (250, 240), (238, 250), (226, 240), (228, 226)],
              1.4, 30, closed=True)
    # the flowering branch from the upper right
    branch = [(450, 150), (410, 140), (380, 150), (330, 140), (295, 160), (270, 150)]
    ink.brush(ctx, branch, 8, 35, taper=(0.05, 0.6))
    ink.brush(ctx, [(380, 150), (395, 175), (390, 200)], 4, 40)
    ink.brush(ctx, [(330, 140), (300, 130), (280, 110)], 3, 40)
    pts = ink.spline(branch)
    for k in range(28):
        p = pts[int(rng.uniform(0, len(pts) - 1))]
        cx, cy = p[0] + rng.uniform(-14, 14), p[1] + rng.uniform(-14, 16)
        if 315 < cx < 375 and cy < 138:
            cy = 140 + rng.uniform(0, 10)
        for i in range(5):
            a = 2 * math.pi * i / 5
            ink.ellipse(ctx, cx + 2.6 * math.cos(a), cy + 2.6 * math.sin(a), 2.4, 2.4, 250, 0.95)
            ink.ellipse(ctx, cx + 2.6 * math.cos(a), cy + 2.6 * math.sin(a), 2.4, 2.4, 80, 0.8, stroke=0.7)
        ink.ellipse(ctx, cx, cy, 1.0, 1.0, 30)
    # the sloping path and its low fence
    ink.poly(ctx, [(0, 420), (120, 410), (300, 372), (450, 350), (450, 380), (300, 400), (160, 450),
                   (0, 468), (0, 480), (450, 480)], 200, 0.0)
    ink.blob(ctx, [(0, 470), (0, 412), (150, 402), (300, 366), (450, 344), (450, 372), (300, 398),
                   (180, 438), (100, 476)], 215, 0.9)
    ink.brush(ctx, [(0, 412), (150, 402), (300, 366), (450, 344)], 2.4, 60)
    ink.brush(ctx, [(100, 476), (180, 438), (300, 398), (450, 372)], 2.4, 60)
    for k in range(40):
        x = rng.uniform(0, 440)
        y = rng.uniform(400, 470) if x < 200 else rng.uniform(365 - (x - 300) * 0.15, 420)
        ink.brush(ctx, [(x, y), (x + rng.uniform(-5, 5), y - rng.uniform(5, 12))], 1.3, 70, 0.7)
    for x in range(250, 450, 28):
        yb = 356 - (x - 250) * 0.12
        ink.brush(ctx, [(x, yb), (x, yb - 32)], 4, 40, taper=(0.02, 0.05))
    ink.brush(ctx, [(246, 334), (450, 310)], 3, 50, taper=(0.02, 0.02))
    ink.brush(ctx, [(246, 348), (450, 324)], 2.5, 60, taper=(0.02, 0.02))
    g, a = ink.read(surf)
    v = ink.over(v, g, a)
    # soft washes: mist among the far pines, shade under the eaves, the path's dip
    v = ink.wash(v, [[(230, 276), (330, 266), (450, 272), (450, 300), (330, 306), (230, 298)]], 7, 248, 0.6)
    v = ink.wash(v, [[(18, 212), (232, 212), (232, 236), (18, 240)]], 6, 70, 0.4)
    v = ink.wash(v, [[(0, 470), (0, 440), (120, 430), (260, 400), (300, 420), (150, 470)]], 12, 120, 0.25)
    v = ink.grain(v, rng)
    v = ink.light_zone(v, (320, 369, 0, 129))
    return ink.frame_and_fade(v, "right", 54)


def build():
    rng = np.random.default_rng(11)
    art = {}
    g, a = body(rng)
    art["aoboze.body(0)"] = {"values": g, "cov": a}
    for k in (0, 2):
        g, a = face(k, rng)
        art["aoboze.face(%d)" % k] = {"values": g, "cov": a}
    for k in (0, 2, 4):
        g, a = hat(k, rng)
        art["aoboze.hat(%d)" % k] = {"values": g, "cov": a}
    art["aoboze.back"] = {"values": background(rng)}
    art["aoboze.logo"] = {"values": ink.name_strip("青坊主", rng=rng)}
    return art
