"""Form `rokuroku`: the woman whose head flies on a stretching neck."""
import math

import numpy as np

import ink

# Centre line of the neck, c(r) at picture row r, through points chosen so the
# head's joints meet the neck's top end on every frame of the stretching act.
NECK_PTS = [(0, 20), (20, 10), (46, 4), (67, 12), (116, 49), (154, 82), (193, 100), (230, 100),
            (261, 71), (298, 37), (345, 27), (370, 20), (379, 20)]
NECK_H = 380


def neck_centre():
    dense = ink.spline(NECK_PTS, steps=40)
    order = np.argsort(dense[:, 0], kind="stable")
    return np.interp(np.arange(NECK_H), dense[order, 0], dense[order, 1])


C = neck_centre()
# Joints (head-local x at y 38) from the rows where each head meets the neck.
J0 = round(np.mean([10 + C[370], 27 + C[46]]))
J2 = round(np.mean([95 + C[345], 85 + C[298], 40 + C[154], 110 + C[67]]))
J4 = round(np.mean([39 + C[261], 10 + C[230], 10 + C[193], 61 + C[116], 107 + C[46]]))
J12 = (10 + C[0], 10)
NECK_W = 7.0


def draw_neck(ctx):
    pts = [(C[r], r) for r in range(-6, NECK_H + 6, 4) if 0 <= r < NECK_H] + [(C[-1], NECK_H + 4)]
    pts = [(C[0], -4)] + pts
    ink.line(ctx, pts, NECK_W + 1.6, 35)
    ink.line(ctx, pts, NECK_W - 1.4, 190)
    ink.line(ctx, [(x - 1.2, y) for x, y in pts], 2.4, 228)


def neck():
    surf, ctx = ink.layer(104, NECK_H)
    draw_neck(ctx)
    return ink.read(surf)


def draw_head(ctx, face, joint, hair, rng, shade=0.0, turn=1, tilt=0.0):
    """A woman's head: face centre, neck joint, and the path of her streaming hair."""
    fx, fy = face
    jx, jy = joint
    # hair streaming behind the head
    path = ink.spline(hair, steps=10)
    n = len(path)
    d = np.gradient(path, axis=0)
    ln = np.maximum(np.hypot(d[:, 0], d[:, 1]), 1e-9)
    nrm = np.stack([-d[:, 1] / ln, d[:, 0] / ln], axis=1)
    t = np.linspace(0, 1, n)
    wid = 30 * (1 - t) + 9 * t + 3 * np.sin(t * 11)
    left = path + nrm * (wid[:, None] / 2)
    right = path - nrm * (wid[:, None] / 2)
    outline = np.concatenate([left, right[::-1]])
    ink.path(ctx, outline)
    ctx.close_path()
    ink.grey(ctx, 18)
    ctx.fill()
    # strands: grey sheen along the flow
    for k in range(9):
        off = (k - 4) / 4.5
        sp = path + nrm * (wid[:, None] / 2 * off * 0.85)
        sp = sp[: max(4, int(n * rng.uniform(0.6, 1.0)))]
        ink.line(ctx, sp[::2], 0.9, rng.choice([70, 100, 128, 150]), 0.8)
    # neck stub from the chin down to the joint, as the neck picture draws it
    ink.line(ctx, [(fx - 2 * turn, fy + 10), (jx, jy - 4), (jx, jy + 3)], NECK_W + 1.6, 35)
    ink.line(ctx, [(fx - 2 * turn, fy + 10), (jx, jy - 4), (jx, jy + 3)], NECK_W - 1.4, 190)
    # the face
    ctx.save()
    ctx.translate(fx, fy)
    ctx.rotate(tilt)
    tone = 232 - 105 * shade
    ink.ellipse(ctx, 0, 0, 12.5, 16, tone)
    ink.radial(ctx, 6 * turn, 6, 16, 130 - 60 * shade, 150, 0.5 + 0.3 * shade, 0.0)
    if shade:
        ink.radial(ctx, 0, -2, 14, 40, 90, 0.5 * shade, 0.0)
    # hair over the brow, parted
    ink.blob(ctx, [(-14, -4), (-12, -14), (-2, -19), (10, -16), (15, -6), (8, -11), (0, -12), (-8, -9)], 12)
    # eyes: long narrow lids, looking the way the face turns
    for side in (-1, 1):
        ex = side * 5.2 + 1.5 * turn
        ink.brush(ctx, [(ex - 3.2, -2), (ex, -3.3), (ex + 3.2, -2)], 1.5, 15)
        ink.ellipse(ctx, ex + 0.8 * turn, -1.4, 1.3, 1.1, 10)
        ink.line(ctx, [(ex - 3, -6.5), (ex + 3, -7)], 0.8, 40, 0.9, smooth=False)
    ink.line(ctx, [(1.5 * turn, 1), (2.2 * turn, 5.5), (0.5 * turn, 6.5)], 0.8, 80)
    ink.ellipse(ctx, 1.0 * turn, 10, 2.6, 1.3, 60 - 40 * shade)
    ink.ellipse(ctx, 0, 0, 12.5, 16, 25, stroke=1.3)
    ctx.restore()


HEADS = {
    # picture: (size, face centre, joint, hair path, turn)
    0: ((68, 158), (32, 21), (J0, 38), [(33, 12), (40, 48), (28, 90), (40, 122), (30, 152)], 1),
    2: ((163, 63), (143, 23), (J2, 38), [(145, 14), (110, 22), (70, 38), (35, 30), (6, 42)], -1),
    4: ((138, 100), (116, 21), (J4, 38), [(118, 12), (86, 36), (50, 58), (26, 80), (5, 95)], -1),
    12: ((138, 100), (26, 24), J12, [(24, 13), (52, 40), (84, 58), (108, 80), (133, 95)], 1),
    14: ((68, 158), (28, 24), J12, [(27, 13), (22, 50), (36, 92), (26, 124), (36, 153)], -1),
}


def head(k, rng_seed, shade=0.0):
    (w, h), face, joint, hair, turn = HEADS[k]
    rng = np.random.default_rng(rng_seed)  # same strands for a head and its shaded twin
    surf, ctx = ink.layer(w, h)
    draw_head(ctx, face, joint, hair, rng, shade=shade, turn=turn)
    return ink.read(surf)


# ---------------------------------------------------------------- background

def background(rng):
    w, h = 440, 480
    v = ink.paper((h, w), rng, base=232)
    surf, ctx = ink.layer(w, h)
    # back wall and the line of the floor
    ink.poly(ctx, [(0, 0), (440, 0), (440, 300), (0, 300)], 222, 0.6)
    ink.brush(ctx, [(0, 300), (440, 296)], 3, 40, taper=(0.02, 0.02))
    for x in (150, 330):
        ink.brush(ctx, [(x, 0), (x, 300)], 5, 60, taper=(0.01, 0.01))
    ink.brush(ctx, [(0, 40), (440, 38)], 3, 70, taper=(0.01, 0.01))
    # tatami floor
    ink.poly(ctx, [(0, 300), (440, 296), (440, 480), (0, 480)], 200, 0.8)
    for k in range(9):
        ink.line(ctx, [(-40 + k * 70, 480), (40 + k * 50, 300)], 0.9, 130, 0.7, smooth=False)
    ink.brush(ctx, [(0, 372), (440, 366)], 2.2, 90, taper=(0.02, 0.02))
    # folding screen: six panels with pine and waves
    x0, x1, y0, y1 = 160, 360, 120, 312
    for i in range(6):
        a = x0 + (x1 - x0) * i / 6
        b = x0 + (x1 - x0) * (i + 1) / 6
        off = 6 if i % 2 else 0
        ink.poly(ctx, [(a, y0 + off), (b, y0 + 6 - off), (b, y1 + 6 - off), (a, y1 + off)], 214 - 10 * (i % 2))
        ink.line(ctx, [(a, y0 + off), (a, y1 + off)], 1.6, 40, smooth=False)
    ink.line(ctx, [(x1, y0), (x1, y1)], 1.6, 40, smooth=False)
    ink.brush(ctx, [(180, 260), (210, 220), (230, 190), (270, 175)], 5, 60)
    for cx, cy in ((230, 175), (262, 168), (205, 205), (290, 180)):
        ink.ellipse(ctx, cx, cy, 16, 6, 70, 0.7)
    for k in range(4):
        yb = 270 + 10 * k
        ink.line(ctx, [(165, yb), (200, yb - 8), (240, yb), (280, yb - 8), (320, yb), (355, yb - 8)], 1.2, 90, 0.8)
    ink.brush(ctx, [(x0, y0), (x1, y0 + 2)], 3, 20, taper=(0.01, 0.01))
    ink.brush(ctx, [(x0, y1), (x1, y1 + 2)], 3, 20, taper=(0.01, 0.01))
    # lamp stand with its paper shade, glowing
    ink.radial(ctx, 60, 210, 70, 255, 240, 0.6, 0.0)
    ink.poly(ctx, [(40, 180), (82, 180), (82, 250), (40, 250)], 246)
    for x in (40, 61, 82):
        ink.line(ctx, [(x, 180), (x, 250)], 1.4, 50, smooth=False)
    for y in (180, 215, 250):
        ink.line(ctx, [(40, y), (82, y)], 1.4, 50, smooth=False)
    for x in (44, 78):
        ink.brush(ctx, [(x, 250), (x - 4, 330)], 3, 40, taper=(0.02, 0.02))
    ink.brush(ctx, [(30, 330), (92, 330)], 4, 40, taper=(0.05, 0.05))
    # small chest of drawers
    ink.poly(ctx, [(372, 250), (430, 250), (430, 330), (372, 330)], 120)
    for y in (270, 290, 310):
        ink.line(ctx, [(372, y), (430, y)], 1.2, 30, smooth=False)
        ink.ellipse(ctx, 401, y - 10, 3, 2, 220)
    ink.poly(ctx, [(372, 250), (430, 250), (430, 330), (372, 330)], 20, 0.0)
    ink.brush(ctx, [(372, 250), (430, 250), (430, 330), (372, 330), (372, 250)], 2, 25, closed=True)
    # the woman lying on the floor, her kimono fanning out towards the viewer
    body = [(118, 372), (130, 362), (160, 360), (200, 363), (228, 372), (262, 400), (330, 430),
            (380, 470), (300, 486), (180, 486), (120, 470), (104, 420)]
    ink.blob(ctx, body, 80)
    ctx.save()
    ink.path(ctx, ink.spline(body, closed=True))
    ctx.close_path()
    ctx.clip()
    for _ in range(40):  # the kimono's pattern: pale flowers
        cx, cy = rng.uniform(100, 380), rng.uniform(370, 480)
        r = rng.uniform(4, 7)
        for i in range(5):
            a = 2 * math.pi * i / 5 + cx
            ink.ellipse(ctx, cx + r * 0.7 * math.cos(a), cy + r * 0.7 * math.sin(a), r * 0.5, r * 0.5, 200, 0.85)
        ink.ellipse(ctx, cx, cy, r * 0.3, r * 0.3, 40)
    ink.brush(ctx, [(120, 420), (200, 410), (300, 440), (360, 470)], 14, 190, 0.9)  # obi sash
    ink.brush(ctx, [(150, 364), (170, 400), (200, 470)], 2, 30)
    ink.brush(ctx, [(130, 364), (155, 380), (170, 400)], 5, 235)  # white under-collar
    ctx.restore()
    ink.brush(ctx, body + [body[0]], 2, 20, closed=True)
    # the cut of her neck, where the flying neck grows from
    ink.ellipse(ctx, 142, 370, 6, 3, 60)
    g, a = ink.read(surf)
    v = ink.over(v, g, a)
    v = ink.grain(v, rng)
    v = ink.light_zone(v, (50, 99, 0, 139))
    return ink.frame_and_fade(v, "right", 65)


def build():
    rng = np.random.default_rng(21)
    art = {}
    g, a = neck()
    art["rokuroku.neck(0)"] = {"values": g * (a > 0), "cov": a}
    for k, seed in ((0, 100), (2, 102), (4, 104), (12, 112), (14, 114)):
        g, a = head(k, seed)
        art["rokuroku.head(%d)" % k] = {"values": g, "cov": a}
    for k, src in ((6, 0), (8, 2), (10, 4)):
        g, a = head(src, 100 + src, shade=1.0)
        art["rokuroku.head(%d)" % k] = {"values": g, "cov": a}
    art["rokuroku.back"] = {"values": background(rng)}
    art["rokuroku.logo"] = {"values": ink.name_strip("飛頭蛮", rng=rng)}
    return art
