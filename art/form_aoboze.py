"""Form `aoboze`: the hooded monk with one eye, his straw hat, the hut."""
import copy
import math

import numpy as np

import ink
from catalogue import BY_NAME

# ---------------------------------------------------------------- body

# The robe: sloping shoulders, two great sleeves widening as they hang to the
# knees, where their rounded ends stand free of the skirt falling to the feet.  The face sits on the collar at (80, 26).
ROBE = [(62, 26), (80, 23), (98, 26), (113, 31), (126, 40), (134, 52), (139, 70), (143, 100),
        (144, 114), (139, 124), (128, 128), (117, 126), (117, 142), (123, 161), (100, 164), (80, 165),
        (58, 164), (31, 161), (37, 142), (37, 126), (24, 128), (11, 124), (4, 114), (6, 100), (10, 70),
        (18, 52), (27, 40), (45, 31)]
LIGHT = (-0.45, -0.89)   # the moon, upper left
STAFF = [(19, 8), (17.5, 90), (16, 168)]


def draw_shadow(ctx):
    """His shadow on the path: grey washes, palest at the rim where they meet
    the ground's own grey, darkest right under his feet."""
    for rx, ry, tone in ((72, 6.8, 184), (58, 5.2, 160), (42, 3.8, 128)):
        ink.ellipse(ctx, 78, 165.5, rx, ry, tone)


def draw_body(ctx, rng):
    """The monk's robed body with his sleeves, hands, rosary and staff."""
    ink.blob_clipped(ctx, ROBE, 52)
    ctx.restore()
    # sandals and feet below the hem
    for x in (64, 94):
        ink.blob(ctx, [(x - 10, 166), (x - 8, 161), (x + 8, 161), (x + 10, 166), (x, 168)], 150)
        ink.blob(ctx, [(x - 5, 163), (x - 4, 158.5), (x + 4, 158.5), (x + 5, 163)], 215)
        ink.stroke(ctx, [(x - 9, 166.5), (x, 168), (x + 9, 166.5)], 1.2, 20)
    ctx.save()
    ink.path(ctx, ink.spline(ROBE, closed=True))
    ctx.close_path()
    ctx.clip()
    # the lit shoulder and sleeve: a paler wash, laid flat
    ink.blob(ctx, [(18, 44), (40, 32), (64, 27), (70, 40), (46, 60), (26, 100), (12, 118), (8, 80)], 82, 0.9)
    ink.blob(ctx, [(96, 28), (116, 34), (126, 44), (104, 44)], 78, 0.8)
    # the skirt under the sleeves, a shade darker, and the sleeves' hanging edges
    ink.blob(ctx, [(34, 128), (120, 128), (122, 164), (30, 164)], 34, 0.85)
    for pts, wd, tone in (([(19, 50), (9, 88), (8, 118), (18, 126), (35, 125)], 2.6, 10),
                          ([(133, 50), (141, 88), (142, 118), (132, 126), (119, 125)], 3.2, 5),
                          ([(42, 46), (37, 92), (37, 124)], 2.4, 12),
                          ([(106, 46), (113, 92), (116, 124)], 2.8, 8),
                          ([(56, 134), (54, 162)], 1.8, 12), ([(80, 132), (80, 163)], 1.6, 15),
                          ([(101, 134), (104, 162)], 1.8, 10)):
        ink.stroke(ctx, pts, wd, tone, lift=(0.2, 0.35), rng=rng, dry=0.35)
    # folds catching the moonlight
    for pts in ([(24, 56), (18, 90), (20, 120)], [(120, 60), (126, 95), (127, 120)],
                [(10, 116), (19, 122.5), (34, 121.5)], [(140, 116), (132, 122.5), (119, 121.5)],
                [(66, 136), (64, 160)], [(92, 136), (94, 160)]):
        ink.stroke(ctx, pts, 1.6, 118, 0.8, lift=(0.3, 0.4), rng=rng)
    # the kesa: a patched stole from the left shoulder across the chest
    kesa = [(52, 32), (70, 26), (124, 110), (116, 128), (104, 134)]
    ink.poly(ctx, kesa, 112, 0.95)
    for t in np.linspace(0.15, 0.9, 5):
        ax, ay = 52 + (104 - 52) * t, 32 + (134 - 32) * t
        bx, by = 70 + (124 - 70) * t, 26 + (110 - 26) * t
        ink.stroke(ctx, [(ax, ay), (bx, by)], 1.2, 60, 0.95, lift=(0.1, 0.1))
    ink.stroke(ctx, [(52, 32), (104, 134)], 1.8, 20, lift=(0.05, 0.1))
    ink.stroke(ctx, [(70, 26), (124, 110)], 1.6, 25, lift=(0.05, 0.1))
    ink.ellipse(ctx, 66, 38, 3.2, 3.2, 200)
    ink.ellipse(ctx, 66, 38, 3.2, 3.2, 20, stroke=1.0)
    # white under-collar crossing at the throat
    ink.poly(ctx, [(66, 24), (80, 46), (94, 24), (88, 23), (80, 37), (72, 23)], 232)
    ink.stroke(ctx, [(66, 24), (80, 46), (94, 24)], 1.0, 30, lift=(0.1, 0.1))
    ctx.restore()
    # the right forearm across the chest in its sleeve, the hand raised in
    # prayer, the rosary hanging from it in a long loop of beads with a tassel
    arm = [(124, 60), (132, 78), (120, 100), (96, 106), (84, 100), (92, 90), (110, 80)]
    ink.blob(ctx, arm, 66)
    ink.stroke(ctx, [(132, 78), (120, 100), (96, 106), (84, 100)], 2.4, 8, lift=(0.1, 0.3), rng=rng)
    ink.stroke(ctx, [(124, 62), (110, 80), (92, 90)], 1.4, 130, 0.9, lift=(0.2, 0.3), rng=rng)
    ink.blob(ctx, [(84, 100), (90, 92), (96, 98), (92, 104)], 20)   # the sleeve's mouth
    # the hand raised in prayer, seen edge on: four fingertips stepped and
    # parted at the top, the thumb standing off the palm's side
    hand = [(77.6, 98), (77.0, 86), (77.4, 76.5), (78.6, 74.2), (79.9, 75.6), (80.2, 73.0), (81.4, 71.0),
            (82.6, 72.6), (83.0, 72.0), (84.2, 71.8), (85.2, 73.8), (85.8, 75.0), (86.9, 75.6), (87.4, 78),
            (87.6, 86), (87.4, 98)]
    ink.blob(ctx, hand, 204)
    ink.blob(ctx, [(85.0, 76), (87.2, 77), (87.6, 86), (87.2, 97), (84.8, 96), (84.6, 86)], 160, 0.85)
    for x0, y0 in ((79.9, 76.0), (82.6, 73.0), (85.2, 74.6)):
        ink.stroke(ctx, [(x0, y0), (x0 + 0.1, y0 + 5), (x0 + 0.2, y0 + 9)], 0.6, 50, lift=(0.05, 0.5))
    thumb = [(86.6, 96.0), (87.2, 90.0), (89.6, 86.0), (91.6, 84.6), (92.6, 86.0), (91.0, 90.5), (89.0, 97.0)]
    ink.blob(ctx, thumb, 214)
    ink.stroke(ctx, thumb, 0.8, 20, lift=(0.02, 0.02))
    ink.stroke(ctx, hand + [hand[0]], 1.1, 20, lift=(0.02, 0.02))
    beads = []
    for k in range(17):
        a = math.pi * (k / 16)
        beads.append((82 + 10 * math.cos(a), 97 + 25 * math.sin(a)))
    for x, y in beads:
        ink.ellipse(ctx, x, y, 1.9, 1.9, 20)
        ink.ellipse(ctx, x - 0.3, y - 0.3, 1.3, 1.3, 205)
    ink.ellipse(ctx, 82, 123.5, 2.8, 2.8, 225)
    ink.blob(ctx, [(80.5, 125.5), (83.5, 125.5), (85.5, 135), (78.5, 135)], 190)
    ink.stroke(ctx, [(82, 127), (82, 135)], 0.6, 80)
    # the staff, held out in front of the sleeve by the left fist
    ink.stroke(ctx, STAFF, 5.0, 20, lift=(0.02, 0.02), swell=0.08, rng=rng)
    ink.stroke(ctx, STAFF, 3.0, 120, lift=(0.02, 0.02))
    ink.stroke(ctx, [(x - 0.8, y) for x, y in STAFF[:2]], 1.0, 175, 0.9, lift=(0.05, 0.3))
    fist = [(12.5, 81), (17, 79.5), (22, 81), (22.5, 88), (17.5, 89.5), (12.5, 88)]
    ink.blob(ctx, fist, 205)
    for y in (83.2, 85.6):
        ink.stroke(ctx, [(13.5, y), (21.5, y + 0.3)], 0.6, 80, lift=(0.2, 0.2))
    ink.stroke(ctx, [(20, 80.5), (23.5, 84), (21.5, 87)], 1.0, 235, 0.9, lift=(0.3, 0.3))   # the thumb
    ink.stroke(ctx, fist + [fist[0]], 0.9, 25, lift=(0.02, 0.02))
    # the robe's outline: a hair towards the light, wet and pressed away from it
    ink.contour(ctx, ROBE, 1.8, 8, LIGHT, dark_gain=1.1, rng=rng, gaps=4)


def body(rng):
    """The body standing on its shadow, and where the bare shadow lies."""
    def paint(shadow, body_rng):
        ss = ink.SS
        surf, ctx = ink.layer(147 * ss, 172 * ss)
        ctx.scale(ss, ss)
        if shadow:
            draw_shadow(ctx)
        if body_rng is not None:
            draw_body(ctx, body_rng)
        return ink.reduce_layer(*ink.read(surf), ss)
    _, robe = paint(False, copy.deepcopy(rng))
    _, shade = paint(True, None)
    g, a = paint(True, rng)
    return g, a, shade * (1 - robe)


# ---------------------------------------------------------------- face

def draw_head(ctx, mouth_open, rng):
    """Shaven head with one great eye and a beard, centred at (0, 0), about 50 x 56."""
    head = [(-20, -10), (-14, -24), (0, -28), (14, -24), (20, -10), (21, 6), (18, 16), (10, 26),
            (0, 28), (-10, 26), (-18, 16), (-21, 6)]
    ink.blob_clipped(ctx, head, 196)
    # the side away from the moon in one flat wash
    ink.blob(ctx, [(8, -27), (20, -14), (22, 6), (14, 24), (4, 30), (12, 12), (13, -8)], 140, 0.7)
    # the stubble: a light wash round the jaw, a few short strokes in it, so
    # the mouth still reads through it
    ink.blob(ctx, [(-21, 4), (-12, 10), (0, 12), (12, 10), (21, 4), (18, 20), (8, 29), (0, 30),
                   (-8, 29), (-18, 20)], 150, 0.6)
    for k in range(8):
        x = -15 + k * 4.2 + rng.uniform(-1, 1)
        ink.stroke(ctx, [(x, 18 + abs(x) * 0.1), (x * 1.05, 23 + rng.uniform(-2, 3))], 0.9, 110, 0.7,
                   lift=(0.3, 0.4))
    # the single great eye in the middle of the face, deep set under a
    # frowning brow, in the hand of the women's faces: a dark hollow round a
    # long almond of white under a heavy lid, the glaring iris just under it;
    # thin pressed brows and fine lines for the rest
    ink.ellipse(ctx, 0, -2.5, 14.5, 10.5, 96, 0.85)
    ink.blob(ctx, [(-12.5, -1.2), (-6, -7.6), (0.5, -8.6), (7, -7.2), (12.5, -1.8), (6, 2.8), (0, 3.6),
                   (-6, 2.6)], 236)
    ink.ellipse(ctx, 0.4, -2.4, 4.8, 4.8, 40)
    ink.ellipse(ctx, 0.4, -2.4, 2.4, 2.4, 0)
    ink.ellipse(ctx, -0.9, -3.6, 1.0, 1.0, 255)
    ink.stroke(ctx, [(-13, -0.8), (-6, -8.8), (0.5, -9.8), (7, -8.4), (13, -1.6)], 2.4, 5, lift=(0.12, 0.35))
    ink.stroke(ctx, [(-10.5, 2.0), (0, 4.2), (10.5, 1.6)], 0.6, 80, lift=(0.3, 0.3))
    for side in (-1, 1):   # the brow knotted down towards the middle
        ink.stroke(ctx, [(side * 17, -16.5), (side * 9, -15.8), (side * 2, -12.0)], 1.8, 25,
                   lift=(0.15, 0.5), rng=rng)
    ink.stroke(ctx, [(-2.5, -20), (-1, -15.5)], 0.6, 90, 0.8, lift=(0.3, 0.3))
    ink.stroke(ctx, [(2.5, -20), (1, -15.5)], 0.6, 90, 0.8, lift=(0.3, 0.3))
    # nose: one hooked line
    ink.stroke(ctx, [(-0.6, 5.4), (1.2, 9.0), (-1.8, 10.2)], 0.8, 70, lift=(0.2, 0.3))
    if mouth_open:
        ink.ellipse(ctx, 0, 16, 6, 5.2, 10)
        ink.ellipse(ctx, 0, 18.2, 3.4, 2.2, 100)
        ink.stroke(ctx, [(-5.5, 12.8), (0, 12.2), (5.5, 12.8)], 0.8, 220, 0.9, lift=(0.3, 0.3))
    else:
        # a grim mouth turned down at the corners, its lower lip in light
        ink.stroke(ctx, [(-6.5, 16), (-3, 14.6), (3, 14.6), (6.5, 16)], 1.3, 15, lift=(0.25, 0.25))
        ink.stroke(ctx, [(-3.5, 17.2), (0, 17.8), (3.5, 17.2)], 0.9, 215, 0.9, lift=(0.3, 0.3))
    ctx.restore()
    # ears
    for side in (-1, 1):
        ink.ellipse(ctx, side * 21.5, 0, 3, 5.5, 180)
        ink.ellipse(ctx, side * 21.5, 0, 3, 5.5, 40, stroke=0.7)
    # the head's outline: a hair towards the moon, pressed on the far side
    ink.contour(ctx, head, 1.1, 25, (-0.7, -0.7), dark_gain=1.0)
    return head


HEAD_OUTLINE = [(-24, -10), (-14, -24), (0, -28), (14, -24), (24, -10), (21, 6), (18, 16), (10, 30),
                (0, 30), (-10, 30), (-18, 16), (-21, 6)]


def face(k, rng):
    if k == 0:  # tilted to one side
        return ink.fit_rotated(58, 57, HEAD_OUTLINE, -0.3, lambda c: draw_head(c, False, rng), (0, 0),
                               max_scale=0.86, offset=(0, 3), ss=ink.SS)
    return ink.fit_rotated(52, 60, HEAD_OUTLINE, 0.0, lambda c: draw_head(c, True, rng), (0, 0), ss=ink.SS)


# ---------------------------------------------------------------- hat

HAT_H = 0.30          # height of the cone over its brim radius: a wide, shallow hat
HAT_LIGHT = np.array([-0.45, -0.7, 0.55]) / np.linalg.norm([-0.45, -0.7, 0.55])
STRAW = (228, 178, 122)   # lit, half-lit and shaded facets, each a flat wash
N_FACETS = 48


def hat_view(pitch, roll):
    """The hat's cone seen from pitch above its brim's plane and rolled in the
    picture: -> apex, brim points, facet normals (x right, y down, z out)."""
    t = np.linspace(0, 2 * math.pi, N_FACETS, endpoint=False) + math.pi / N_FACETS
    cp, sp, cr, sr = math.cos(pitch), math.sin(pitch), math.cos(roll), math.sin(roll)

    def project(x, y, z):   # y up in the hat's own frame
        yd, zd = -(y * cp - z * sp), y * sp + z * cp
        return np.stack([x * cr - yd * sr, x * sr + yd * cr, zd], axis=-1)
    brim = project(np.cos(t), np.zeros_like(t), np.sin(t))
    apex = project(np.array(0.0), np.array(HAT_H), np.array(0.0))
    tm = t + math.pi / N_FACETS
    nrm = project(HAT_H * np.cos(tm), np.ones_like(tm), HAT_H * np.sin(tm))
    nrm /= np.linalg.norm(nrm, axis=1)[:, None]
    return apex, brim, nrm


def cord_low(brim, drop):
    """Lowest point of the chin cord: it hangs straight down whatever the tilt."""
    return brim[:, :2].mean(axis=0) + np.array([0.0, drop])


def draw_hat(ctx, pitch, roll, cord_drop):
    """The straw hat in unit brim radius: facets of woven sedge in three flat
    washes, the crown's knot, the rolled rim, and the chin cord hanging below."""
    apex, brim, nrm = hat_view(pitch, roll)
    a2 = apex[:2]
    n = len(brim)
    # the chin cord, tied inside the brim and hanging in a loop under it
    side = np.array([math.cos(roll), math.sin(roll)])
    ends = [cord_low(brim, 0.02) + side * s * 0.34 for s in (-1, 1)]
    low = cord_low(brim, cord_drop)
    cord = [ends[0], (ends[0] + low) / 2 - side * 0.06, low, (ends[1] + low) / 2 + side * 0.06, ends[1]]
    ink.stroke(ctx, cord, 0.05, 20, lift=(0.02, 0.02))
    ink.stroke(ctx, cord, 0.022, 200, lift=(0.05, 0.05))
    # the underside where the brim turns from us, the dark inside of the hat
    ink.poly(ctx, brim[:, :2], 70)
    # the brim's thickness and its underside, a wider dark band the more it tips
    ink.poly(ctx, brim[:, :2] + np.array([0.0, 0.055 + 0.09 * abs(roll)]), 92)
    for i in range(n):
        j = (i + 1) % n
        if nrm[i, 2] <= 0:
            continue
        e = float(nrm[i] @ HAT_LIGHT)
        tone = STRAW[0] if e > 0.8 else STRAW[1] if e > 0.55 else STRAW[2]
        ink.poly(ctx, [a2, brim[i, :2], brim[j, :2]], tone)
        ink.stroke(ctx, [a2, brim[i, :2], brim[j, :2], a2], 0.004, tone, lift=(0.01, 0.01), smooth=False)
    # the sedge runs in strips from the apex down to the rim: a dark seam
    # between strips, a paler split down the middle of every other one
    weave = np.random.default_rng(31)
    for i in range(n):
        j = (i + 1) % n
        if nrm[i, 2] <= 0 and nrm[i - 1, 2] <= 0:
            continue
        r0 = 0.06 + weave.uniform(0, 0.1)
        ink.stroke(ctx, [a2 + (brim[i, :2] - a2) * r0, brim[i, :2]], 0.016, 45, 0.85,
                   lift=(0.15, 0.05), smooth=False)
        if i % 2 and nrm[i, 2] > 0:
            mid = (brim[i, :2] + brim[j, :2]) / 2
            ink.stroke(ctx, [a2 + (mid - a2) * 0.35, mid], 0.008, 95, 0.6, lift=(0.3, 0.1), smooth=False)
    # the rolled rim, and the outline, wet on the side away from the light
    ring = list(brim[:, :2]) + [brim[0, :2]]
    ink.stroke(ctx, ring, 0.045, 165, lift=(0.01, 0.01), smooth=False)
    hull = [a2] + [brim[i, :2] for i in range(n)]
    outline = _hull(np.array(hull))
    ink.contour(ctx, outline, 0.035, 12, (-0.45, -0.89), dark_gain=1.2)
    ctr = brim[:, :2].mean(axis=0)
    for i in range(0, n, 1):
        q = brim[i, :2] + (brim[(i + 1) % n, :2] - brim[i, :2]) * weave.uniform(0, 1)
        out = (q - ctr) / max(np.hypot(*(q - ctr)), 1e-9)
        ink.stroke(ctx, [q - out * 0.02, q + out * weave.uniform(0.01, 0.05)], 0.012, 25, 0.9,
                   lift=(0.1, 0.4), smooth=False)
    # the small flat cap of the apex, where the strips are bound
    ink.line(ctx, [a2 - np.array([0.045, 0.0]), a2 + np.array([0.045, 0.0])], 0.03, 30)


def _hull(p):
    """Convex hull of points, counter-clockwise (monotone chain)."""
    p = p[np.lexsort((p[:, 1], p[:, 0]))]

    def half(pts):
        out = []
        for q in pts:
            while len(out) >= 2 and np.cross(out[-1] - out[-2], q - out[-2]) <= 0:
                out.pop()
            out.append(q)
        return out
    lo, hi = half(p), half(p[::-1])
    return [tuple(q) for q in lo[:-1] + hi[:-1]]


# pitch (how far we see onto its top), roll (radians, negative: right side up),
# how far the cord hangs, for the level, tilted and tipped hat
HAT_POSES = {2: (0.10, 0.0, 0.40), 0: (0.10, -0.2, 0.36), 4: (0.12, -0.42, 0.36)}


def hat(k):
    e = BY_NAME["aoboze.hat(%d)" % k]
    w, h = e.w, e.h
    pitch, roll, drop = HAT_POSES[k]
    apex, brim, _ = hat_view(pitch, roll)
    pts = np.vstack([apex[None, :2], brim[:, :2], cord_low(brim, drop)[None]])
    lo, hi = pts.min(axis=0), pts.max(axis=0)
    if k == 2:   # level, on the monk's head: its brim spans the picture, low on the brow
        sc = (w - 4) / (hi[0] - lo[0])
    else:
        sc = min((w - 4) / (hi[0] - lo[0]), (h - 3) / (hi[1] - lo[1]))
    ss = ink.SS
    surf, ctx = ink.layer(w * ss, h * ss)
    ctx.scale(ss, ss)
    # the level hat's crown at the top edge, the others centred
    top = 2 - lo[1] * sc if k == 2 else h / 2 - (lo[1] + hi[1]) / 2 * sc
    ctx.translate(w / 2 - (lo[0] + hi[0]) / 2 * sc, top)
    ctx.scale(sc, sc)
    draw_hat(ctx, pitch, roll, drop)
    return ink.reduce_layer(*ink.read(surf), ss)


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
    ink.poly(ctx, roof, 170, 0.95)
    ctx.save()
    ink.path(ctx, roof)
    ctx.close_path()
    ctx.clip()
    # thatch laid in courses: each a pale band of straw whose cut ends make a
    # dark ragged fringe along its foot, the courses darker towards the eaves
    for row in range(8):
        yb = 92 + row * 15 + rng.uniform(-2.5, 2.5)
        ink.poly(ctx, [(-10, yb + 7), (270, yb + 7), (270, yb + 15), (-10, yb + 15)], 150 - 7 * row, 0.7)
        for x0 in np.arange(-8, 262, 3.1):
            x = x0 + rng.uniform(-0.8, 0.8)
            ln = rng.uniform(4, 9)
            lean = (x - 110) * 0.02
            ink.stroke(ctx, [(x - lean * ln, yb + 15 - ln), (x, yb + 15.5)], rng.uniform(0.7, 1.3),
                       rng.choice([40, 70, 100]), rng.uniform(0.5, 0.8), lift=(0.7, 0.05))
        for k in range(14):   # a few long straws catching the light
            x = rng.uniform(0, 250)
            ink.stroke(ctx, [(x, yb + 2), (x + (x - 110) * 0.03, yb + 10)], 0.8, 215, 0.7, lift=(0.3, 0.3))
    # the slope turned from the moon in one wash, so the roof has a body
    ink.poly(ctx, [(110, 60), (175, 95), (262, 200), (150, 206), (128, 120)], 40, 0.35)
    ctx.restore()
    ink.edge(ctx, roof, 2.6)
    ink.poly(ctx, [(-10, 198), (262, 194), (262, 206), (-10, 210)], 8, 0.95)
    ink.brush(ctx, [(-10, 207), (120, 212), (262, 202)], 5, 15)
    ink.brush(ctx, [(40, 95), (110, 58), (175, 95)], 6, 20)
    ink.poly(ctx, [(18, 214), (230, 214), (228, 340), (20, 342)], 205)
    ink.edge(ctx, [(18, 214), (230, 214), (228, 340), (20, 342)])
    for x in (20, 120, 226):
        ink.brush(ctx, [(x, 214), (x, 342)], 5, 40, taper=(0.02, 0.02))
    # the doorway: a wooden sliding door drawn half across the black inside,
    # under a lintel and between two lit posts
    ink.poly(ctx, [(140, 236), (205, 236), (205, 338), (140, 338)], 6)
    ink.poly(ctx, [(176, 240), (205, 240), (205, 338), (176, 338)], 16, 0.8)
    ink.poly(ctx, [(140, 238), (178, 238), (178, 338), (140, 338)], 118)
    ink.poly(ctx, [(140, 238), (147, 238), (147, 338), (140, 338)], 150)
    for x in (151, 157.5, 164, 170.5):
        ink.stroke(ctx, [(x, 240), (x + 0.4, 290), (x, 336)], 0.9, 70, 0.8, lift=(0.05, 0.05), rng=rng)
    for y in (262, 312):
        ink.stroke(ctx, [(141, y), (178, y - 0.5)], 2.0, 55, 0.9, lift=(0.05, 0.05))
    ink.stroke(ctx, [(178, 238), (178.5, 338)], 2.2, 10, lift=(0.03, 0.03))
    ink.brush(ctx, [(134, 234), (211, 233)], 5, 30, taper=(0.03, 0.03))
    for x in (138, 207):
        ink.brush(ctx, [(x, 234), (x, 339)], 4, 95, taper=(0.02, 0.02))
    ink.brush(ctx, [(136, 339), (209, 339)], 3, 60, taper=(0.03, 0.03))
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
    ink.contour(ctx, [(228, 226), (238, 220), (248, 226), (250, 240), (238, 250), (226, 240)], 2.2, 12,
                LIGHT, dark_gain=1.1)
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
    g, a, shadow = body(rng)
    art["aoboze.body(0)"] = {"values": ink.finish(g, a, 110, bare=shadow), "cov": a}
    for k in (0, 2):
        g, a = face(k, rng)
        art["aoboze.face(%d)" % k] = {"values": ink.finish(g, a, 111 + k), "cov": a}
    for k in (0, 2, 4):
        g, a = hat(k)
        art["aoboze.hat(%d)" % k] = {"values": ink.finish(g, a, 115 + k), "cov": a}
    art["aoboze.back"] = {"values": background(rng)}
    art["aoboze.logo"] = {"values": ink.name_strip("青坊主", rng=rng)}
    return art
