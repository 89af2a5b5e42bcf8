"""Form `aoboze`: the hooded monk with one eye, his straw hat, the hut."""
import copy
import math

import numpy as np

import brush
import ink
from catalogue import BY_NAME

# ---------------------------------------------------------------- painting in layers

class Sheet:
    """A figure painted ss times larger in passes: cairo layers laid over one
    another, and soft washes that darken (or light) what is already there, their
    edges fading out over a few pixels, kept inside the paint below them."""

    def __init__(self, w, h, ss=ink.SS, place=None):
        self.w, self.h, self.ss, self.place = w, h, ss, place
        self.g = np.zeros((h * ss, w * ss))
        self.a = np.zeros((h * ss, w * ss))

    def _layer(self, draw):
        surf, ctx = ink.layer(self.w * self.ss, self.h * self.ss)
        ctx.scale(self.ss, self.ss)
        if self.place:
            self.place(ctx)
        draw(ctx)
        return ink.read(surf)

    def coverage(self, draw):
        return self._layer(draw)[1]

    def wash_cov(self, cov, tone, strength=1.0, soft=1.2):
        cov = np.clip(ink.blur(cov, soft * self.ss), 0, 1) * strength * (self.a > 0.5)
        self.g = self.g * (1 - cov) + tone * cov

    def paint(self, draw):
        lg, la = self._layer(draw)
        a = self.a * (1 - la) + la
        with np.errstate(divide="ignore", invalid="ignore"):
            self.g = np.where(a > 0, (self.g * self.a * (1 - la) + lg * la) / np.maximum(a, 1e-9), 0.0)
        self.a = a

    def lay(self, cov, tone, where):
        """Lay ink of coverage cov (a brush layer at this sheet's size) inside where."""
        cov = cov * where
        self.g = self.g * (1 - cov) + tone * cov

    def wash(self, shapes, tone, strength=1.0, soft=1.2):
        """shapes: closed point lists, filled and blurred by soft pixels."""
        def draw(ctx):
            for pts in shapes:
                ink.blob(ctx, pts, 0)
        self.wash_cov(self._layer(draw)[1], tone, strength, soft)

    def soften(self, soft):
        """Blur the tones already laid (not the coverage): flat washes get soft edges."""
        ga = ink.blur(self.g * self.a, soft * self.ss)
        aa = ink.blur(self.a, soft * self.ss)
        with np.errstate(divide="ignore", invalid="ignore"):
            self.g = np.where(aa > 1e-6, ga / np.maximum(aa, 1e-9), self.g)

    def reduce(self):
        return ink.reduce_layer(self.g, self.a, self.ss)


# ---------------------------------------------------------------- body

# The robe, round the body and both sleeves: sloping shoulders, the left arm
# hanging to the fist on the staff with its great sleeve falling below it, the
# right forearm raised across the chest with its sleeve hanging to the hip,
# the skirt falling straight to a flared hem over the feet.  The face sits on
# the collar at (80, 26).
ROBE = [(66, 25), (80, 23.5), (95, 25), (105, 28), (115, 32.5), (124, 38), (130.5, 45.5), (133.5, 58),
        (134.5, 76), (135.5, 96), (136.5, 118), (135.5, 134), (130, 140.5), (120, 140), (114, 132),
        (110.5, 112), (111, 126), (116, 146), (123, 160.5), (100, 164), (80, 165), (60, 164), (37, 160.5),
        (44, 146), (49, 126), (49.5, 112), (46, 132), (40, 140), (28, 141), (17, 136), (12.5, 120),
        (12.5, 98), (14, 78), (17, 60), (21, 47), (29, 39), (40, 33), (53, 28.2)]
LIGHT = (-0.45, -0.89)   # the moon, upper left
STAFF = [(21.5, 14), (20, 90), (18.5, 167)]


def draw_shadow(ctx):
    """His shadow on the path: grey washes, palest at the rim where they meet
    the ground's own grey, darkest right under his feet."""
    for rx, ry, tone in ((72, 6.8, 204), (62, 5.8, 186), (50, 4.6, 164), (36, 3.4, 134)):
        ink.ellipse(ctx, 82, 165.5, rx, ry, tone)


def robe_base(ctx):
    """The robe's ground: a dark grey that shows only where the brush runs dry."""
    ink.blob(ctx, ROBE, 62)


# The robe laid with a loaded brush, each stroke along the cloth it paints:
# round the shoulders and down the sleeves' curve, down the chest beside the
# stole, and up the skirt from the hem, so that the brush lands wet and solid
# on the hem and runs dry only under the arm and the stole.  tone: strokes,
# each (points, width, load, fade).  The sleeve the moon finds in a grey
# brush, the body in ink, the side turned from the moon in the blackest.
ROBE_BRUSH = {
    66: (   # the lit sleeve, its folds hanging from the shoulder
        ([(62, 29), (46, 33), (32, 42), (23, 60)], 8, 1.6, 0.15),
        ([(50, 31), (36, 38), (24, 54), (17, 84), (15, 112), (19, 134)], 9, 1.3, 0.2),
        ([(54, 36), (40, 50), (31, 80), (29, 110), (29, 137)], 9, 1.2, 0.2),
        ([(58, 46), (48, 70), (44, 100), (43, 137)], 9, 1.4, 0.2),
        ([(13, 116), (19, 131), (31, 138), (44, 136)], 6, 1.6, 0.15),
    ),
    26: (   # the chest beside the stole, and the skirt up from the hem
        ([(64, 30), (58, 50), (54, 84), (52, 114)], 10, 1.3, 0.2),
        ([(74, 40), (68, 62), (64, 96), (62, 120)], 10, 1.3, 0.2),
        ([(39, 161), (45, 140), (50, 118), (52, 100)], 10, 1.5, 0.15),
        ([(52, 164), (55, 140), (58, 118), (60, 96)], 10, 1.5, 0.15),
        ([(64, 165), (65, 140), (64, 118), (66, 96)], 10, 1.4, 0.15),
        ([(75, 165), (74, 140), (75, 108)], 10, 1.5, 0.15),
    ),
    12: (   # round the far shoulder, down the sleeve under the arm, the skirt's far side
        ([(92, 26), (110, 30), (124, 40), (131, 56), (134, 80), (135, 110), (134, 134)], 12, 1.4, 0.15),
        ([(86, 33), (104, 40), (118, 52), (126, 68)], 10, 1.3, 0.2),
        ([(112, 98), (114, 118), (118, 138)], 9, 1.4, 0.2),
        ([(123, 96), (127, 118), (128, 138)], 9, 1.4, 0.2),
        ([(100, 104), (110, 110), (122, 111), (133, 104)], 6, 1.5, 0.15),
        ([(132, 98), (134.5, 116), (133, 136)], 7, 1.6, 0.1),
        ([(113, 132), (123, 138), (135, 131)], 6, 1.6, 0.1),
        ([(87, 165), (88, 140), (86, 108)], 10, 1.5, 0.15),
        ([(99, 165), (98, 140), (96, 110)], 10, 1.5, 0.15),
        ([(111, 163), (108, 140), (104, 112)], 10, 1.5, 0.15),
        ([(122, 161), (116, 140), (112, 114)], 9, 1.5, 0.15),
    ),
}


# the stole in one broad stroke along it, the raised sleeve in one along the arm
KESA_BRUSH = (([(54, 26), (84, 64), (124, 102)], 18, 1.1, 0.3),)
ARM_BRUSH = (([(124, 60), (130, 80), (112, 94), (90, 95)], 20, 1.0, 0.3),)


def brushwork(sheet, strokes, rng):
    """Coverage of strokes laid with a loaded brush at the sheet's size."""
    ss = sheet.ss
    canvas = brush.Canvas(sheet.w * ss, sheet.h * ss)
    for pts, wd, load, fade in strokes:
        pts = [(ss * (x + rng.uniform(-0.5, 0.5)), ss * y) for x, y in pts]
        brush.loaded(canvas, pts, ss * wd * rng.uniform(0.9, 1.1), rng, load, fade)
    return canvas.coverage()


def feet(ctx, rng):
    """The toes of both feet peeping from under the hem, turned a little out,
    on straw sandals, a dark thong between the great toe and the rest."""
    for x, turn in ((67, -1), (95, 1)):
        x += rng.uniform(-0.5, 0.5)
        sole = [(x - 7.5, 167.6), (x - 6.5, 165.2), (x + 6.5, 165.2), (x + 7.5, 167.6), (x + 1, 169.6),
                (x - 1, 169.6)]
        ink.blob(ctx, sole, 150)
        ink.stroke(ctx, [(x - 7.2, 168), (x, 169.7), (x + 7.2, 168)], 1.1, 22, lift=(0.2, 0.2), rng=rng)
        toes = [(x - 5.0, 164.0), (x + 5.0, 164.0), (x + 5.4 + turn, 166.0), (x + 4 + turn, 167.6),
                (x - 4 + turn, 167.6), (x - 5.4 + turn, 166.0)]
        ink.blob(ctx, toes, 200)
        ink.stroke(ctx, toes[2:] + [toes[0]], 0.8, 40, 0.9, lift=(0.3, 0.3), rng=rng)
        g = x - 2.0 * turn   # where the great toe parts from the rest, inward
        ink.stroke(ctx, [(g, 163.8), (g + 0.4 * turn, 167.4)], 0.8, 30, lift=(0.1, 0.3), rng=rng)   # the thong
        for k in (1, 2):   # the small toes, a touch of ink apiece
            t = g + turn * (k * 2.2 + rng.uniform(-0.3, 0.3))
            ink.stroke(ctx, [(t, 165.8), (t + 0.3 * turn, 167.3)], 0.5, 96, 0.8, lift=(0.3, 0.3))


def robe_folds(ctx, rng):
    """The folds over the brushwork in long pressed strokes of ink, each with
    a pale edge on the side the moon finds."""
    folds = (
        # the left sleeve falling from the forearm, and its inner edge
        ([(24, 60), (17, 88), (15, 114), (19, 134)], 2.4, 1),
        ([(34, 62), (29, 96), (28, 136)], 2.0, 1),
        ([(45, 80), (44, 108), (42, 136)], 2.4, 1),
        ([(29, 44), (23, 58), (21, 76)], 1.4, 1),
        ([(38, 106), (35, 120), (36, 134)], 1.2, 1),
        # the right sleeve hanging from the raised forearm, sagging between
        # the elbow and the wrist
        ([(110, 100), (113, 118), (117, 137)], 2.4, -1),
        ([(122, 98), (126, 118), (127, 139)], 2.0, -1),
        ([(126, 52), (132, 78), (134, 104)], 1.8, -1),
        ([(100, 103), (108, 110), (120, 111), (130, 104)], 1.3, -1),
        ([(112, 48), (118, 60), (121, 72)], 1.2, -1),
        # the body under the kesa, and the skirt to the hem
        ([(55, 44), (52, 84), (51, 120)], 1.8, 1),
        ([(58, 132), (55, 150), (51, 161)], 2.0, 1),
        ([(74, 124), (73, 146), (72, 163)], 2.2, 1),
        ([(64, 100), (62, 118), (65, 140), (63, 158)], 1.3, 1),
        ([(90, 126), (91, 146), (92, 163)], 2.0, -1),
        ([(104, 132), (107, 150), (110, 161)], 1.8, -1),
    )
    for pts, wd, side in folds:
        wd *= rng.uniform(0.7, 1.3)
        ln = rng.uniform(0.75, 1.0)
        pts = [(x + rng.uniform(-0.6, 0.6), y) for x, y in pts]
        cut = pts[:-1] + [(pts[-2][0] + (pts[-1][0] - pts[-2][0]) * ln, pts[-2][1] + (pts[-1][1] - pts[-2][1]) * ln)]
        dx, dy = cut[-1][0] - cut[0][0], cut[-1][1] - cut[0][1]
        nx, ny = -dy / math.hypot(dx, dy), dx / math.hypot(dx, dy)   # across the fold, to its left
        ink.stroke(ctx, [(x + 0.78 * side * wd * nx, y + 0.78 * side * wd * ny) for x, y in cut],
                   wd * rng.uniform(0.35, 0.6),
                   rng.uniform(96, 136), 0.9,
                   lift=(0.25, 0.45), rng=rng)
        ink.stroke(ctx, cut, wd, 8, lift=(0.15, 0.4), rng=rng, dry=0.3)


def robe_seams(ctx, rng):
    """What the brush does not say: where the front panels overlap, the hem,
    the sleeves' lower edges curling back."""
    # where the robe's front panels overlap, from the collar down to the hem
    ink.stroke(ctx, [(79.2, 44), (78.6, 90), (80.6, 130), (82.2, 163)], 1.0, 120, 0.85, lift=(0.2, 0.4), rng=rng)
    ink.stroke(ctx, [(80.8, 44), (80.2, 90), (82.2, 130), (83.8, 163)], 1.8, 8, lift=(0.1, 0.4), rng=rng)
    # the hem: the moon on its turned edge, and under it the edge itself in
    # one pressed stroke of ink, so that it stands firm on the grey shadow
    ink.stroke(ctx, [(39, 158), (60, 161.5), (80, 162.5), (101, 161.5), (119, 158)], 1.2, 104, 0.85,
               lift=(0.2, 0.2), rng=rng)
    ink.stroke(ctx, [(37.5, 160), (60, 163.4), (80, 164.3), (100, 163.4), (122.5, 160)], 2.2, 6,
               lift=(0.05, 0.05), swell=0.2, rng=rng)
    # the sleeves' lower edges, lit where they curl back
    ink.stroke(ctx, [(13, 120), (19, 129), (30, 132), (40, 130)], 1.4, 110, 0.85, lift=(0.3, 0.4))
    ink.stroke(ctx, [(116, 129), (126, 131), (135, 125)], 1.1, 84, 0.8, lift=(0.3, 0.4))


def kesa_wash(ctx):
    """The stole over the left shoulder, down across the chest under the right
    arm, a pale ground for the brush; the moon on its fold over the shoulder."""
    ink.poly(ctx, [(52, 32), (64, 27), (94, 66), (121, 96), (108, 104), (80, 82)], 172, 0.95)
    ink.poly(ctx, [(52, 32), (64, 27), (76, 46), (62, 50)], 190, 0.8)


def kesa(ctx, rng):
    """The stole's patches stitched with uneven lines, its edges in ink."""
    for t in np.sort(rng.uniform(0.12, 0.92, 6)):
        ax, ay = 52 + (108 - 52) * t, 32 + (104 - 32) * t
        bx, by = 64 + (121 - 64) * t, 27 + (96 - 27) * t
        ink.stroke(ctx, [(ax, ay), ((ax + bx) / 2 + rng.uniform(-1, 1), (ay + by) / 2), (bx, by)],
                   rng.uniform(0.8, 1.4), 58, 0.9, lift=(0.2, 0.3))
    ink.stroke(ctx, [(52, 32), (80, 72), (108, 104)], 1.9, 14, lift=(0.05, 0.2), rng=rng)
    ink.stroke(ctx, [(64, 27), (94, 64), (121, 96)], 1.3, 40, lift=(0.05, 0.3), rng=rng)
    ink.ellipse(ctx, 61, 36, 3.0, 3.0, 206)   # the ring that fastens it
    ink.ellipse(ctx, 61, 36, 3.0, 3.0, 22, stroke=1.0)
    # the white under-collar crossing at the throat
    ink.poly(ctx, [(68, 24.5), (80, 44), (93, 24.5), (87, 23.5), (80, 35), (74, 23.5)], 226)
    ink.stroke(ctx, [(68, 24.5), (80, 44), (93, 24.5)], 1.1, 20, lift=(0.1, 0.1))


ARM = [(121, 62), (130, 80), (124, 96), (104, 100), (90, 96), (94, 86), (110, 78)]


def right_arm(ctx, rng):
    """The right forearm raised across the chest in its sleeve, the hand up in
    prayer, seen edge on, the rosary hanging from it."""
    ink.stroke(ctx, [(130, 80), (124, 96), (104, 100), (90, 97)], 2.6, 6, lift=(0.1, 0.3), rng=rng)
    ink.stroke(ctx, [(121, 63), (110, 78), (95, 86)], 1.4, 118, 0.9, lift=(0.2, 0.3), rng=rng)
    ink.blob(ctx, [(89, 97), (93, 88), (99, 93), (95, 100)], 12)   # the sleeve's mouth
    # the hand held upright in prayer, its back half towards us: the fingers
    # as one flat shape rising to their tips, a brushed line where each meets
    # the next, the thumb standing apart from them
    hand = [(87.0, 95), (86.4, 86), (86.3, 77), (86.5, 72.4), (87.4, 70.8), (88.5, 71.0), (88.9, 68.4),
            (89.9, 67.0), (90.9, 67.6), (91.4, 66.0), (92.5, 65.4), (93.4, 66.6), (94.0, 67.8), (94.8, 69.4),
            (95.0, 74), (95.4, 81), (96.4, 88), (97.0, 95)]
    ink.blob(ctx, hand, 204)
    ink.blob(ctx, [(92.6, 68.4), (94.2, 70), (95.0, 74), (95.4, 81), (96.4, 88), (97.0, 95), (93.6, 95),
                   (93.2, 84), (92.8, 74)], 164, 0.9)                          # the far side, turned from the moon
    ink.stroke(ctx, hand[:12], 0.9, 34, lift=(0.3, 0.3), rng=rng)           # the near edge and the tips
    ink.stroke(ctx, hand[11:], 1.5, 18, lift=(0.1, 0.3), rng=rng)           # the far edge, in shadow
    for x0, y0, y1 in ((88.6, 71.2, 78.5 + rng.uniform(-1, 1)), (91.0, 67.8, 80 + rng.uniform(-1, 1)),
                       (93.6, 67.4, 77 + rng.uniform(-1, 1))):               # between the fingers
        ink.stroke(ctx, [(x0, y0), (x0 + 0.1, (y0 + y1) / 2), (x0 + 0.3, y1)], rng.uniform(0.6, 0.8), 48, 0.95,
                   lift=(0.1, 0.6), rng=rng)
    ink.stroke(ctx, [(86.8, 82.5), (89.5, 81.6 + rng.uniform(-0.3, 0.3)), (92.5, 82.2)], 0.5, 96, 0.8,
               lift=(0.3, 0.6))                                              # the knuckles
    thumb = [(95.6, 93), (96.6, 88.6), (98.4, 85.0), (100.4, 83.4), (102.0, 83.8), (101.8, 85.6), (100.0, 88.6),
             (98.8, 92.4), (97.6, 95)]
    ink.blob(ctx, thumb, 186)
    ink.stroke(ctx, thumb[1:5], 0.8, 40, lift=(0.2, 0.3), rng=rng)
    ink.stroke(ctx, thumb[4:], 1.2, 20, lift=(0.2, 0.3), rng=rng)
    ink.stroke(ctx, [(95.8, 91.5), (96.4, 88.2), (97.4, 86.2)], 0.7, 26, 0.9, lift=(0.3, 0.3))   # the cleft
    for k in range(19):
        a = math.pi * (k / 18)
        x, y = 88 + 10.5 * math.cos(a), 95 + 24 * math.sin(a) ** 1.1
        r = 1.85 + 0.25 * rng.uniform(-1, 1)
        ink.ellipse(ctx, x, y, r, r, 16)
        ink.ellipse(ctx, x - 0.4, y - 0.4, r * 0.55, r * 0.55, 196)
    ink.ellipse(ctx, 88, 121, 2.6, 2.6, 214)
    ink.blob(ctx, [(86.5, 123), (89.5, 123), (91.5, 133), (84.5, 133)], 186)
    ink.stroke(ctx, [(88, 124.5), (88.3, 133)], 0.6, 70)


def shakujo(ctx, rng):
    """The pilgrim's ringed staff: a dark pole, a loop of iron at its head with
    rings hung on it, held by the left fist."""
    ink.stroke(ctx, STAFF, 4.4, 16, lift=(0.02, 0.02), swell=0.1, rng=rng)
    ink.stroke(ctx, [(x - 0.9, y) for x, y in STAFF], 1.3, 120, 0.9, lift=(0.1, 0.4), rng=rng)
    top = STAFF[0]
    # the loop: a pointed arch on the pole's head, a spike through its middle
    lx, ly = top[0], top[1] + 1
    loop = [(lx, ly - 12), (lx + 6.5, ly - 8), (lx + 8.6, ly - 1), (lx + 6.2, ly + 5), (lx, ly + 3.5),
            (lx - 6.2, ly + 5), (lx - 8.6, ly - 1), (lx - 6.5, ly - 8)]
    # iron, so a dark core with the moon along it: it reads on the paper and
    # on the black of the window behind it alike
    ink.stroke(ctx, loop + [loop[0]], 2.4, 18, lift=(0.02, 0.02), smooth=True)
    ink.stroke(ctx, loop + [loop[0]], 0.8, 150, 0.9, lift=(0.02, 0.02), smooth=True)
    ink.stroke(ctx, loop[6:] + loop[:2], 0.7, 215, 0.9, lift=(0.2, 0.2))
    ink.stroke(ctx, [(lx, ly + 4), (lx, ly - 14)], 1.6, 16, lift=(0.05, 0.5))
    ink.stroke(ctx, [(lx - 0.3, ly + 3), (lx - 0.3, ly - 12)], 0.5, 170, 0.9, lift=(0.1, 0.5))
    ink.ellipse(ctx, lx, ly + 5.5, 2.3, 1.6, 26)
    # rings threaded on the loop, two a side, hanging free of it
    for side in (-1, 1):
        for px, py in ((8.4, -4.0), (8.4, 3.4)):
            r = 2.6 + 0.25 * rng.uniform(-1, 1)
            cx, cy = lx + side * (px + 1.0), ly + py + 1.5
            ink.ellipse(ctx, cx, cy, r, r * 1.1, 20, stroke=1.5)
            ink.ellipse(ctx, cx, cy, r, r * 1.1, 175, 0.9, stroke=0.5)
    # the left fist round the pole, under its sleeve: the fingers wrapped
    # round it from the far side, the thumb over them
    fist = [(16.5, 81.6), (20.5, 80.2), (25.6, 81.8), (26.4, 86), (25.4, 90.4), (20.5, 91), (16.4, 90.2),
            (15.0, 88.6), (15.6, 87.0), (14.8, 85.4), (15.6, 84.0), (15.0, 82.6)]
    ink.blob(ctx, fist, 196)
    ink.blob(ctx, [(22, 85), (26.2, 84.4), (25.4, 90.4), (21, 90.8)], 156, 0.9)
    for y in (83.2 + rng.uniform(-0.3, 0.3), 85.7 + rng.uniform(-0.3, 0.3), 88.2 + rng.uniform(-0.3, 0.3)):
        ink.stroke(ctx, [(15.4, y - 0.6), (18.5, y + 0.6), (22.5, y + 0.4)],
                   rng.uniform(0.6, 0.9), 34, 0.9, lift=(0.15, 0.5))
    ink.stroke(ctx, [(17, 81.4), (20.5, 79.8), (24.5, 80.6), (26.6, 82.4)], 1.0, 40, lift=(0.2, 0.2))   # the thumb
    ink.stroke(ctx, fist[2:7], 1.5, 18, lift=(0.2, 0.3), rng=rng)
    ink.stroke(ctx, fist[6:] + fist[:2], 1.0, 30, lift=(0.3, 0.3), rng=rng)


def body(rng):
    """The body standing on its shadow, and where the bare shadow lies."""
    def paint(shadow, with_body, body_rng):
        s = Sheet(147, 172)
        if shadow:
            s.paint(draw_shadow)
        if with_body:
            s.paint(robe_base)
            # the moon on the left shoulder and sleeve, under the brush
            s.wash([[(40, 33), (64, 28), (60, 46), (46, 70), (30, 104), (18, 118), (14, 96), (20, 60)]],
                   114, 0.9, 1.5)
            brush_rng = np.random.default_rng(31)
            robe = s.coverage(robe_base)
            for tone, strokes in ROBE_BRUSH.items():
                s.lay(brushwork(s, strokes, brush_rng), tone, robe)
            # the hollows where the sleeves hang free, the skirt deepening to the hem
            s.wash([[(46, 128), (110, 128), (118, 160), (40, 160)]], 10, 0.5, 2.0)
            s.wash([[(100, 100), (132, 96), (136, 124), (114, 128)]], 8, 0.6, 1.8)
            s.wash([[(42, 100), (50, 100), (50, 134), (42, 136)], [(108, 102), (114, 102), (118, 136), (110, 134)]],
                   4, 0.8, 1.2)
            s.paint(kesa_wash)
            s.lay(brushwork(s, KESA_BRUSH, brush_rng), 108, s.coverage(kesa_wash))
            s.paint(lambda c: ink.blob(c, ARM, 84))
            s.lay(brushwork(s, ARM_BRUSH, brush_rng), 30, s.coverage(lambda c: ink.blob(c, ARM, 0)))
            s.paint(lambda c: robe_folds(c, body_rng))
            s.paint(lambda c: robe_seams(c, body_rng))
            s.paint(lambda c: feet(c, body_rng))
            s.paint(lambda c: kesa(c, body_rng))
            s.paint(lambda c: right_arm(c, body_rng))
            s.paint(lambda c: shakujo(c, body_rng))
        return s.reduce()
    _, robe = paint(False, True, copy.deepcopy(rng))
    _, shade = paint(True, False, None)
    g, a = paint(True, True, rng)
    return g, a, shade * (1 - robe)


# ---------------------------------------------------------------- face

# The shaven head seen from the front, centred at (0, 0), about 42 x 57: a high
# dome, the temples drawn in over a heavy brow, broad cheekbones, a strong jaw.
SKULL = [(0, -28.5), (11, -26), (18, -19), (20.5, -9), (20, 0), (20.5, 6), (18.5, 15), (13.5, 23),
         (6, 28), (0, 29), (-6, 28), (-13.5, 23), (-18.5, 15), (-20.5, 6), (-20, 0), (-20.5, -9),
         (-18, -19), (-11, -26)]
# what the fit keeps inside its box: the skull and both ears
HEAD_OUTLINE = [(-24, -10), (-14, -24), (0, -28), (14, -24), (24, -10), (21, 6), (18, 16), (10, 30),
                (0, 30), (-10, 30), (-18, 16), (-21, 6)]
SKIN, STUBBLE, SHADE, DEEP = 228, 204, 152, 100   # skin, the shaven crown, the shadow wash, its accent


def ears(ctx, full):
    """The ears at the eye's height: on the sides in full, a whole shell with
    its lobe standing out from the shaven skull, so the head reads as a head
    and not a mask; elsewhere a small bump close to the skull.  The head seen
    from the front has both in full; the tilted, turning head only the one
    on the far side (a full one on the near side reads as a lump)."""
    for side in (-1, 1):
        if side in full:
            ear = [(side * 19.6, -7), (side * 22.4, -8.6), (side * 24.5, -6), (side * 25.0, -0.5),
                   (side * 24.0, 5.0), (side * 22.3, 9.4), (side * 20.2, 10.6), (side * 19.4, 6)]
        else:
            ear = [(side * 19.4, -5), (side * 21.6, -6), (side * 22.4, -1.5), (side * 21.8, 5), (side * 20.4, 9.5),
                   (side * 19, 9)]
        ink.blob(ctx, ear, SKIN)


def skull_base(ctx, full):
    ears(ctx, full)
    ink.blob(ctx, SKULL, SKIN)


def scalp(ctx):
    """The shaven crown: everything above a hairline that dips at the temples
    and runs down behind the ears."""
    ink.blob(ctx, [(0, -30), (14, -28), (22, -16), (22, -2), (19.5, -1), (16.5, -10), (10, -14.5),
                   (0, -15.5), (-10, -14.5), (-16.5, -10), (-19.5, -1), (-22, -2), (-22, -16), (-14, -28)], 0)


def beard(ctx):
    """A shaven beard: the jaw and chin round the mouth, clear of the cheeks."""
    ink.blob(ctx, [(-19, 10), (-13, 14), (-7, 14.5), (0, 13.5), (7, 14.5), (13, 14), (19, 10),
                   (18, 17), (12, 25), (0, 30), (-12, 25), (-18, 17)], 0)


def head_lines(ctx, rng, full):
    """The head's own drawing inside its outline, so it shows on black too:
    the ears as brushed Cs, the line of the jaw and cheek on the far side, the
    temples, and the bone over the eye."""
    for side in (-1, 1):
        if side in full:
            # the shell's hollow in shadow, its rim a C pressed on the side away from the moon
            ink.blob(ctx, [(side * 20.8, -5), (side * 22.8, -5.6), (side * 23.4, -1), (side * 22.6, 4),
                           (side * 21.2, 4.6), (side * 21.6, 0)], SHADE if side < 0 else DEEP, 0.9)
            ink.stroke(ctx, [(side * 20.0, -7.6), (side * 23.2, -8.0), (side * 24.8, -3.5), (side * 24.6, 2.5),
                             (side * 22.8, 8.0), (side * 20.4, 10.2)],
                       0.9 + 0.5 * (side > 0), 24, lift=(0.15, 0.4), rng=rng)
            ink.stroke(ctx, [(side * 21.6, -6.0), (side * 23.0, -2.5), (side * 22.2, 2.0)], 0.6, 70, 0.9,
                       lift=(0.3, 0.4))
        else:
            ink.stroke(ctx, [(side * 19.6, -4.2), (side * 21.4, -3), (side * 21.2, 3), (side * 19.4, 8)],
                       1.2 + 0.4 * (side > 0), 24, lift=(0.15, 0.5), rng=rng)
            ink.stroke(ctx, [(side * 19.8, -1), (side * 20.4, 2.5), (side * 19.6, 4.5)], 0.6, 80, 0.9,
                       lift=(0.3, 0.4))
    # the jaw from under the far ear to the chin, pressed as it turns
    ink.stroke(ctx, [(18.6, 10.5), (16.4, 16.4), (12, 22.2), (6.4, 26.2), (1, 27.4)], 1.7, 22,
               lift=(0.2, 0.6), rng=rng)
    ink.stroke(ctx, [(-17.4, 13), (-13.4, 20.4), (-8, 25)], 0.6, 96, 0.9, lift=(0.4, 0.5))
    # the cheekbones under the eye, and the temples drawn in over the brow
    ink.stroke(ctx, [(11.6, 5.4), (15.2, 7.4), (17.2, 11)], 0.9, 60, lift=(0.3, 0.5), rng=rng)
    ink.stroke(ctx, [(-11.4, 5.8), (-15, 7.6)], 0.5, 110, 0.9, lift=(0.4, 0.4))
    ink.stroke(ctx, [(17.4, -20), (18.6, -13), (17, -9)], 0.8, 70, 0.9, lift=(0.3, 0.4), rng=rng)
    ink.stroke(ctx, [(-15.8, -21), (-17.6, -14)], 0.5, 120, 0.85, lift=(0.4, 0.4))
    # the ridge of bone over the socket, and the knot of the frown between the brows
    ink.stroke(ctx, [(-16, -17.6), (-8, -19), (0, -18.4), (8, -19.2), (16.6, -17)], 0.7, 120, 0.85,
               lift=(0.3, 0.3), rng=rng)
    for x0, ln in ((-1.6, 3.8), (1.4, 4.4)):
        ink.stroke(ctx, [(x0, -13), (x0 + 0.3 * rng.uniform(-1, 1), -13 - ln)], 0.6, 70, 0.9, lift=(0.3, 0.5))


def face_features(ctx, mouth_open, rng):
    """The one great eye under a heavy lid and a knotted brow, the nose and
    mouth in fine lines, as the women's faces are drawn, only larger."""
    # the brow ridge's shadow falling into the socket, and the lid's crease
    ink.stroke(ctx, [(-12.5, -6.2), (-6, -10.6), (0.5, -11.6), (7, -10.4), (12.8, -6.0)], 0.7, 96, 0.9,
               lift=(0.3, 0.3))
    # the eye: a long almond of white, the iris half under the lid
    ink.blob(ctx, [(-12.8, -1.2), (-6, -6.6), (0.5, -7.6), (7, -6.4), (12.8, -1.6), (6, 2.6), (0, 3.4),
                   (-6, 2.4)], 236)
    ink.ellipse(ctx, 0.6, -2.0, 4.6, 4.6, 36)
    ink.ellipse(ctx, 0.6, -2.0, 2.3, 2.3, 0)
    ink.ellipse(ctx, -0.8, -3.4, 1.0, 1.0, 252)
    # the heavy upper lid, pressed at the outer corners, and the fine lower one
    ink.stroke(ctx, [(-13.6, -0.6), (-6.5, -7.4), (0.5, -8.5), (7, -7.2), (13.6, -0.8)], 2.3, 4,
               lift=(0.1, 0.3), swell=0.2, rng=rng)
    ink.stroke(ctx, [(-11, 1.6), (-5, 3.2), (1, 3.8), (7, 3.0), (11.5, 1.0)], 0.6, 86, lift=(0.3, 0.3))
    # the brows: thick and pressed, knotted down over the nose
    for side in (-1, 1):
        ink.stroke(ctx, [(side * 18, -14.5), (side * 12, -15.5), (side * 6, -14.2), (side * 1.6, -11.2)],
                   1.9 + 0.2 * side, 16, lift=(0.35, 0.2), rng=rng)
    # the folds from the nostrils round the mouth, lighter than the features
    ink.stroke(ctx, [(-5.2, 10.6), (-8.6, 15.4), (-9.4, 20.4)], 0.6, 118, 0.85, lift=(0.3, 0.5))
    ink.stroke(ctx, [(5.8, 10.6), (9.0, 15.2), (9.8, 20.6)], 0.8, 96, 0.9, lift=(0.3, 0.5))
    # the nose: its bridge down from the eye, the tip and one nostril's wing
    ink.stroke(ctx, [(2.6, 4.0), (3.3, 7.6), (3.0, 10.0)], 0.7, 110, 0.9, lift=(0.3, 0.2))
    ink.stroke(ctx, [(-4.4, 9.4), (-3.6, 11.6), (-1.4, 11.4)], 0.9, 40, lift=(0.3, 0.3))
    ink.stroke(ctx, [(1.2, 11.4), (3.6, 11.8), (4.8, 9.4)], 1.0, 26, lift=(0.3, 0.3))
    ink.ellipse(ctx, -1.6, 11.2, 1.1, 0.6, 40)
    ink.ellipse(ctx, 2.0, 11.2, 1.1, 0.6, 30)
    if mouth_open:
        # a shriek: the mouth torn wide and square, the upper teeth a pale
        # sliver under the lip, the corners dragged down
        ink.blob(ctx, [(-6.4, 17.8), (0, 15.8), (6.4, 17.8), (5.4, 22.8), (0, 24.4), (-5.4, 22.8)], 10)
        ink.blob(ctx, [(-4.4, 17.6), (0, 16.6), (4.6, 17.6), (4.2, 18.8), (0, 18.2), (-4.0, 18.8)], 206)
        ink.blob(ctx, [(-3.2, 22), (0, 20.8), (3.2, 22), (0, 23.6)], 80)
        ink.stroke(ctx, [(-7.2, 18.6), (-3, 15.6), (3, 15.6), (7.4, 18.6)], 1.3, 20, lift=(0.3, 0.3), rng=rng)
        ink.stroke(ctx, [(-6.4, 19.6), (-5.6, 22.6)], 0.7, 40, lift=(0.2, 0.4))
        ink.stroke(ctx, [(-4.4, 25.0), (0, 26.0), (4.4, 25.0)], 0.8, 100, 0.9, lift=(0.3, 0.3))
    else:
        # one brush stroke, pressed in the middle and turned down at the corners
        ink.stroke(ctx, [(-7, 19.4), (-3.5, 17.9), (0.5, 17.6), (4, 18.0), (7.4, 19.6)], 1.3, 12,
                   lift=(0.3, 0.35), rng=rng)
        ink.stroke(ctx, [(-3, 21.0), (0.5, 21.6), (3.6, 21.0)], 0.6, 130, 0.9, lift=(0.3, 0.3))


def face(k, rng):
    """The head placed in its picture as before (so hat and body still meet
    it), painted in washes that fade into one another."""
    w, h, angle, max_scale, offset = (58, 57, -0.3, 0.86, (0, 3)) if k == 0 else (52, 60, 0.0, 1.0, (0, 0))
    pts = np.array(HEAD_OUTLINE, dtype=float)
    c, s = math.cos(angle), math.sin(angle)
    rot = pts @ np.array([[c, s], [-s, c]])
    sc = min(max_scale, w / (np.ptp(rot[:, 0]) + 4), h / (np.ptp(rot[:, 1]) + 4))
    mid = (rot.max(axis=0) + rot.min(axis=0)) / 2 * sc

    def place(ctx):
        ctx.translate(w / 2 - mid[0] + offset[0], h / 2 - mid[1] + offset[1])
        ctx.scale(sc, sc)
        ctx.rotate(angle)
    sheet = Sheet(w, h, place=place)
    full = (1,) if k == 0 else (-1, 1)
    sheet.paint(lambda c: skull_base(c, full))
    head_cov = sheet.coverage(lambda c: ink.blob(c, SKULL, 0))
    # three flat washes with soft edges over the skin: the shaven crown, the
    # shadow on the side turned from the moon (the light fixed whatever the
    # tilt) and in the hollows, and a darker accent in the deepest of them
    sheet.wash_cov(sheet.coverage(scalp) * head_cov, STUBBLE, 0.9, 0.6)
    sheet.wash_cov(sheet.coverage(beard) * head_cov, STUBBLE - 16, 0.9, 0.6)   # the shaven beard
    sheet.wash_cov(ink.crescent(head_cov, LIGHT, 9 * sheet.ss, 0.5 * sheet.ss), SHADE, 1.0, 0.6)
    sheet.wash([[(-14, -4), (-8, -12.5), (0, -13.5), (8, -12.5), (14, -4), (8, 3), (0, 4), (-8, 3)],
                [(13, 6), (17, 5), (15.5, 15), (11, 13)],                      # under the far cheekbone
                [(-3.6, 12), (4.2, 11.6), (3, 14.6), (-2.6, 14.6)],           # under the nose
                [(-4.2, 22), (4.2, 22), (2, 25.4), (-2, 25.4)],               # under the lip
                [(3.4, 2), (5.6, 3), (6, 10), (4, 10)]], SHADE, 0.9, 0.6)      # the nose's far side
    sheet.wash([[(6, -10), (12.5, -7), (14.5, -2), (10, -3)], [(-1, -12), (6, -12.4), (2, -9)],
                [(14, 16), (17, 12), (12, 24), (7, 27)]], DEEP, 0.6, 0.6)
    sheet.wash([[(-13, -26), (-5, -27.5), (-8, -22), (-14, -20)]], 240, 0.7, 0.6)   # the moon on the dome
    sheet.paint(lambda c: head_lines(c, rng, full))
    sheet.paint(lambda c: face_features(c, k == 2, rng))
    return sheet.reduce()


# ---------------------------------------------------------------- hat

HAT_H = 0.30          # height of the cone over its brim radius: a wide, shallow hat
HAT_LIGHT = np.array([-0.45, -0.7, 0.55]) / np.linalg.norm([-0.45, -0.7, 0.55])
STRAW = (188, 160, 132)   # matte sedge: lit, half-lit and shaded, each a flat wash
UNDER = 70           # the brim's underside: dark, yet holding on black
N_FACETS = 144
STEPS = (0.82, 0.6)  # how much light a facet takes to be lit, half-lit


def straw_shade(e, steps=STEPS):
    """Which of the three washes a facet taking light e lies in."""
    return 0 if e > steps[0] else 1 if e > steps[1] else 2


def hat_view(pitch, roll, n=N_FACETS):
    """The hat's cone seen from pitch above its brim's plane and rolled in the
    picture: -> apex, brim points, facet normals (x right, y down, z out)."""
    t = np.linspace(0, 2 * math.pi, n, endpoint=False) + math.pi / n
    cp, sp, cr, sr = math.cos(pitch), math.sin(pitch), math.cos(roll), math.sin(roll)

    def project(x, y, z):   # y up in the hat's own frame
        yd, zd = -(y * cp - z * sp), y * sp + z * cp
        return np.stack([x * cr - yd * sr, x * sr + yd * cr, zd], axis=-1)
    brim = project(np.cos(t), np.zeros_like(t), np.sin(t))
    apex = project(np.array(0.0), np.array(HAT_H), np.array(0.0))
    tm = t + math.pi / n
    nrm = project(HAT_H * np.cos(tm), np.ones_like(tm), HAT_H * np.sin(tm))
    nrm /= np.linalg.norm(nrm, axis=1)[:, None]
    return apex, brim, nrm


def cord_low(brim, drop):
    """Lowest point of the chin cord: it hangs straight down whatever the tilt."""
    return brim[:, :2].mean(axis=0) + np.array([0.0, drop])


def thickness(roll):
    """How far the thin brim's edge shows below its rim."""
    return np.array([0.0, 0.04 + 0.05 * abs(roll)])


def underside(brim, pitch, roll, band=None):
    """The brim's edge and underside below its rim: a thin even strip, or, for
    a hat tipped nearly edge on, a crescent of depth band under the near rim,
    running out to points at the brim's ends."""
    if not band:
        return brim[:, :2] + thickness(roll)
    down = np.array([-math.sin(roll), math.cos(roll)]) * math.cos(pitch)   # the hat's axis, downwards
    near = np.clip(brim[:, 2:] / max(brim[:, 2].max(), 1e-9), 0, 1) ** 0.3
    return brim[:, :2] + down * band * near


def hat_cord(ctx, pitch, roll, drop, rng, weight=None):
    """The chin cord, a soft string tied inside the brim: each half falls
    steeply from its knot and rounds into the low point, so the level hat's
    cord hangs in a U and a tilted one in a loose curve."""
    _, brim, _ = hat_view(pitch, roll)
    side = np.array([math.cos(roll), math.sin(roll)])
    low = cord_low(brim, drop)
    halves = []
    for s in (-1, 1):
        end = cord_low(brim, 0.03) + side * s * rng.uniform(0.3, 0.34)
        d = low - end
        # across slowly at first, down quickly: the string hangs from its knot
        ts = np.linspace(0, 1, 9)
        halves.append([end + np.array([d[0] * t ** 1.7, d[1] * (1 - (1 - t) ** 1.8)])
                       + side * rng.uniform(-0.006, 0.006) for t in ts])
    cord = halves[0] + halves[1][::-1][1:]
    weight = weight or (0.032, 0.016)
    ink.stroke(ctx, cord, weight[0], 50, lift=(0.04, 0.04), swell=0.2, rng=rng)
    ink.stroke(ctx, cord, weight[1], 180, 0.95, lift=(0.1, 0.1), swell=0.2, rng=rng)


def hat_body(ctx, pitch, roll, band=None, steps=STEPS, under=UNDER):
    """The brim's thin edge and underside as one dark shape, and the cone in
    three flat washes by the light."""
    apex, brim, nrm = hat_view(pitch, roll)
    a2 = apex[:2]
    ink.poly(ctx, underside(brim, pitch, roll, band), under)
    ink.poly(ctx, brim[:, :2], under)
    for i in range(len(brim)):
        if nrm[i, 2] <= 0:
            continue
        j = (i + 1) % len(brim)
        e = float(nrm[i] @ HAT_LIGHT)
        tone = STRAW[straw_shade(e, steps)]
        ink.poly(ctx, [a2, brim[i, :2], brim[j, :2]], tone)
        ink.stroke(ctx, [a2, brim[i, :2], brim[j, :2], a2], 0.006, tone, lift=(0.01, 0.01), smooth=False)


def on_cone(apex, p, r):
    """The point r of the way from the crown down to the brim point p."""
    return apex + (p - apex) * r


def front_rim(front):
    """Indices of the brim points facing us, in one run from end to end."""
    idx = np.nonzero(front)[0]
    runs = np.split(idx, np.nonzero(np.diff(idx) != 1)[0] + 1)
    return np.concatenate(sorted(runs, key=lambda r: -r[0])) if len(runs) > 1 else idx


def hat_weave(ctx, pitch, roll, rng, steps=STEPS):
    """Sedge laid by hand: straight ribs from the crown to the rim, never
    evenly spaced nor alike, the strips between them plaited across in fine
    short strokes, a thin ragged rim and a small flat cap at the crown."""
    apex, brim, nrm = hat_view(pitch, roll, 720)
    a2 = apex[:2]
    b2 = brim[:, :2]
    n = len(brim)
    front = nrm[:, 2] > 0.0
    lit = nrm @ HAT_LIGHT
    order = front_rim(front)
    # the ribs: where each falls round the cone
    ribs, k = [], float(rng.uniform(0, 8))
    while k < len(order):
        ribs.append(int(order[int(k)]))
        k += rng.uniform(13.0, 24.0)
    ribs.append(int(order[-1]))

    def shade_of(i):   # the wash under brim point i
        return straw_shade(lit[i], steps)
    for i in ribs[:-1]:
        r0, r1 = rng.uniform(0.03, 0.14), rng.uniform(0.95, 1.0)
        sh = shade_of(i)
        tone = (rng.uniform(80, 120), rng.uniform(56, 92), rng.uniform(34, 64))[sh]
        ink.stroke(ctx, [on_cone(a2, b2[i], r0), on_cone(a2, b2[i], r1)], rng.uniform(0.012, 0.026), tone,
                   rng.uniform(0.75, 0.95), lift=(rng.uniform(0.3, 0.6), rng.uniform(0.03, 0.15)), swell=0.3,
                   rng=rng, smooth=False)
    # the plait between each pair of ribs: short strokes across the strip,
    # rows staggered from one strip to the next, a little darker than the wash
    for s, (i, j) in enumerate(zip(ribs[:-1], ribs[1:])):
        sh = shade_of((i + j) // 2 % n)
        base = STRAW[sh] - rng.uniform(38, 54)
        r = rng.uniform(0.22, 0.3) + (0.03 if s % 2 else 0.0)
        while r < 0.96:
            if rng.uniform() < 0.85:
                f0, f1 = rng.uniform(0.0, 0.2), rng.uniform(0.8, 1.0)
                idx = np.linspace(i + (j - i) * f0, i + (j - i) * f1, 4).astype(int) % n
                pts = [on_cone(a2, b2[q], r + rng.uniform(-0.004, 0.004)) for q in idx]
                ink.stroke(ctx, pts, rng.uniform(0.007, 0.013), base + rng.uniform(-10, 10), 0.8,
                           lift=(0.25, 0.25), swell=0.2, rng=rng)
            r += rng.uniform(0.055, 0.085)
    # the rim: a thin dark edge over the underside, sedge ends sticking out of
    # it here and there
    rim = [b2[j] for j in order[::4]]
    if len(rim) > 2:
        ink.stroke(ctx, rim, 0.014, 78, 0.9, lift=(0.05, 0.05), swell=0.4, rng=rng, smooth=False)
    ctr = b2.mean(axis=0)
    k = float(rng.uniform(0, 10))
    while k < len(order):
        q = b2[order[int(k)]]
        out = (q - ctr) / max(np.hypot(*(q - ctr)), 1e-9)
        # cut ends catch the moon on the lit side, and stay straw-dark away from it
        pale = lit[order[int(k)]] > steps[0]
        ln = rng.uniform(0.015, 0.045)
        tone = rng.uniform(225, 255) if pale else rng.uniform(100, 160)
        ink.stroke(ctx, [q - out * (0.03 if pale else 0.01), q + out * ln], rng.uniform(0.014, 0.024), tone, 0.95,
                   lift=(0.1, 0.5), rng=rng, smooth=False)
        k += rng.uniform(8.0, 30.0)
    # the small flat cap at the crown, where the ribs are bound
    across = np.array([math.cos(roll), math.sin(roll)]) * 0.04
    ink.stroke(ctx, [a2 - across, a2 + across], 0.026, 60, lift=(0.2, 0.2), swell=0.2, rng=rng, smooth=False)


# pitch (how far we see onto its top), roll (radians, negative: right side up),
# how far the cord hangs, for the level, tilted and tipped hat
HAT_POSES = {2: (0.10, 0.0, 0.36), 0: (0.12, -0.2, 0.36), 4: (0.12, -0.42, 0.42)}
# The tipped hat, seen nearly edge on, is a hat only with stronger masses:
# the brim's thickness as a grey crescent under a pressed dark rim, the
# washes split where this tilt turns the cone from the moon (nearly all of it
# faces the light), and a heavier cord.
HAT_LOOK = {4: {"band": 0.13, "under": 108, "rim": 22, "cord": (0.05, 0.026), "steps": (0.95, 0.87)}}


def hat_rim(ctx, pitch, roll, tone, rng):
    """A pressed dark line along the near rim, where the brim turns under."""
    _, brim, nrm = hat_view(pitch, roll, 720)
    order = front_rim(nrm[:, 2] > 0.0)
    rim = [brim[j, :2] + np.array([0.0, 0.018]) for j in order[::6]]
    ink.stroke(ctx, rim, 0.032, tone, 0.95, lift=(0.08, 0.08), swell=0.3, rng=rng)


def hat(k):
    e = BY_NAME["aoboze.hat(%d)" % k]
    w, h = e.w, e.h
    pitch, roll, drop = HAT_POSES[k]
    look = HAT_LOOK.get(k, {})
    band = look.get("band")
    steps = look.get("steps", STEPS)
    apex, brim, _ = hat_view(pitch, roll)
    pts = np.vstack([apex[None, :2] - 0.08, brim[:, :2], underside(brim, pitch, roll, band),
                     cord_low(brim, drop)[None]])
    lo, hi = pts.min(axis=0), pts.max(axis=0)
    if k == 2:   # level, on the monk's head: its brim spans the picture, low on the brow
        sc = (w - 4) / (hi[0] - lo[0])
    else:
        sc = min((w - 4) / (hi[0] - lo[0]), (h - 3) / (hi[1] - lo[1]))
    # the level hat's crown at the top edge, the others centred; the tipped
    # hat low in its box, so that its brim rests on the head
    top = 2 - lo[1] * sc if k == 2 else h / 2 - (lo[1] + hi[1]) / 2 * sc + (2 if k == 4 else 0)

    def place(ctx):
        ctx.translate(w / 2 - (lo[0] + hi[0]) / 2 * sc, top)
        ctx.scale(sc, sc)
    rng = np.random.default_rng(31 + k)
    sheet = Sheet(w, h, place=place)

    def cord(c):
        hat_cord(c, pitch, roll, drop, np.random.default_rng(41 + k), look.get("cord"))

    def body(c):
        hat_body(c, pitch, roll, band, steps, look.get("under", UNDER))
    sheet.paint(cord)
    sheet.paint(body)
    sheet.soften(0.9)
    sheet.paint(lambda c: hat_weave(c, pitch, roll, rng, steps))
    if "rim" in look:
        sheet.paint(lambda c: hat_rim(c, pitch, roll, look["rim"], np.random.default_rng(51 + k)))
    # the cord is a line of its own: no outline pressed round it below the brim
    bare = ink.reduce(sheet.coverage(cord) * (1 - sheet.coverage(body)))
    return sheet.reduce() + (bare,)


# ---------------------------------------------------------------- background

def thatch(ctx, roof, rng):
    """The thatch: a flat wash, the slope turned from the moon in a darker one,
    then straws laid down the slope one stroke at a time, each its own length,
    weight and ink, thickest and darkest towards the eaves."""
    ink.poly(ctx, roof, 168)
    ctx.save()
    ink.path(ctx, roof)
    ctx.close_path()
    ctx.clip()
    ink.poly(ctx, [(110, 60), (176, 96), (262, 200), (150, 208), (126, 118)], 108, 0.8)
    ink.poly(ctx, [(40, 95), (110, 60), (100, 110), (30, 190), (0, 200)], 205, 0.45)
    for _ in range(1500):
        t = rng.uniform(0, 1) ** 0.7            # more straws low on the roof
        y = 70 + t * 132
        half = 20 + (y - 60) * 1.05             # the roof widens towards the eaves
        x = 112 + rng.uniform(-1, 1) * half
        lean = (x - 112) / max(half, 1) * 0.55  # straws fan out from the ridge
        ln = rng.uniform(6, 22) * (0.7 + 0.6 * t)
        shade = x > 112 + (y - 60) * 0.35
        tone = rng.choice([30, 55, 80, 110, 150]) if shade else rng.choice([60, 90, 120, 160, 215])
        wd = rng.uniform(0.5, 1.6) * (0.8 + 0.5 * t)
        ink.stroke(ctx, [(x, y), (x + lean * ln, y + ln)], wd, tone, rng.uniform(0.35, 0.85),
                   lift=(rng.uniform(0.1, 0.5), rng.uniform(0.2, 0.6)), rng=rng)
    # the courses: where one layer of straw overlaps the next, its cut ends
    # hang in a ragged dark fringe
    for yb in (118, 150, 178):
        yb += rng.uniform(-3, 3)
        x = -6.0
        while x < 262:
            y = yb + 3 * math.sin(x / 23.0) + rng.uniform(-1, 1)
            ink.stroke(ctx, [(x, y), (x + rng.uniform(-0.5, 0.5), y + rng.uniform(2, 7))], rng.uniform(0.8, 1.8),
                       rng.choice([16, 34, 52, 80]), rng.uniform(0.5, 0.9), lift=(0.05, 0.6))
            x += rng.uniform(0.8, 3.5)
    ctx.restore()
    # the eaves: the cut ends of the thatch in ink, ragged along their foot,
    # the corner turned back under the roof's slope
    ink.poly(ctx, [(-10, 194), (250, 190.5), (246, 203.5), (-10, 208)], 6)
    for x in np.arange(-8, 244, 2.2):
        x += rng.uniform(-1, 1)
        y0 = 194 - x * 0.015
        ink.stroke(ctx, [(x, y0), (x + rng.uniform(-1, 1), y0 + 10 + rng.uniform(0, 7))], rng.uniform(1.2, 2.6),
                   rng.choice([2, 6, 8]), 0.9, lift=(0.05, 0.6))
    ink.stroke(ctx, [(40, 95), (110, 59), (176, 95)], 6, 14, lift=(0.1, 0.15), rng=rng, dry=0.3, smooth=False)
    ink.contour(ctx, ink.dense(list(roof) + [roof[0]], 3.0)[:-1], 2.4, 14, LIGHT, dark_gain=1.1, rng=rng,
                gaps=3)


def hut(ctx, rng):
    """Walls of pale plaster between dark posts, the doorway and window in ink."""
    wall = [(18, 206), (230, 206), (228, 340), (20, 342)]
    ink.poly(ctx, wall, 214)
    # the doorway: a sliding door drawn half across the black inside
    ink.poly(ctx, [(140, 236), (205, 236), (205, 338), (140, 338)], 4)
    ink.poly(ctx, [(140, 238), (178, 238), (178, 338), (140, 338)], 116)
    ink.poly(ctx, [(140, 238), (147, 238), (147, 338), (140, 338)], 150)
    for x in (151, 157.5, 164, 170.5):
        x += rng.uniform(-0.8, 0.8)
        ink.stroke(ctx, [(x, 240), (x + rng.uniform(-0.6, 0.6), 290), (x, 336)], rng.uniform(0.7, 1.2), 70,
                   0.8, lift=(0.1, 0.2), rng=rng)
    for y in (262, 312):
        ink.stroke(ctx, [(141, y), (178, y - 0.5)], 2.0, 55, 0.9, lift=(0.1, 0.1), rng=rng)
    ink.stroke(ctx, [(178, 238), (178.5, 338)], 2.4, 6, lift=(0.03, 0.1), rng=rng)
    # the window: a lattice of pale bars over the dark room, clear of where
    # the head of the monk's staff stands against the wall
    ink.poly(ctx, [(62, 246), (110, 246), (110, 292), (62, 292)], 10)
    for x in range(67, 110, 7):
        x += rng.uniform(-0.5, 0.5)
        ink.stroke(ctx, [(x, 247), (x + rng.uniform(-0.4, 0.4), 291)], rng.uniform(1.3, 1.8), 196, 0.95,
                   lift=(0.05, 0.1), rng=rng)
    for y in (262, 277):
        ink.stroke(ctx, [(63, y), (109, y + rng.uniform(-0.5, 0.5))], 1.4, 186, 0.9, lift=(0.05, 0.1), rng=rng)
    # posts, lintel and sill in pressed strokes
    for pts, wd, tone in (([(20, 206), (20, 342)], 5, 22), ([(120, 206), (120, 342)], 4.4, 30),
                          ([(226, 206), (226, 342)], 5, 16), ([(134, 234), (211, 233)], 4.6, 24),
                          ([(138, 234), (138, 339)], 3.6, 60), ([(207, 234), (207, 339)], 3.6, 40),
                          ([(60, 244), (112, 244)], 3.2, 20), ([(60, 294), (112, 294)], 3.0, 26),
                          ([(60, 244), (60, 294)], 2.6, 24), ([(112, 244), (112, 294)], 2.8, 18),
                          ([(16, 342), (120, 341), (230, 340)], 3.4, 20)):
        ink.stroke(ctx, pts, wd, tone, lift=(0.04, 0.08), rng=rng, dry=0.2)
    # bushes along the foot of the wall: clumps of leaves, no two strokes alike
    for cx in (12, 50, 248, 270):
        for _ in range(16):
            x = cx + rng.uniform(-14, 14)
            y = 338 + rng.uniform(-12, 6)
            a = rng.uniform(-0.9, 0.9)
            ln = rng.uniform(6, 14)
            ink.stroke(ctx, [(x, y + 8), (x + math.sin(a) * ln, y + 8 - math.cos(a) * ln)], rng.uniform(1.6, 3.4),
                       rng.choice([16, 40, 70, 100]), 0.85, lift=(0.1, 0.6), rng=rng)
    # the paper lantern under the eaves: black caps, the paper bowed out
    # over its ribs, lit from within
    cx, cy, rx, ry = 238, 235.5, 10.5, 13.5
    ink.stroke(ctx, [(238, 204), (238, 221)], 1.2, 24, lift=(0.05, 0.05))
    ink.ellipse(ctx, cx, cy, rx, ry, 240)
    ink.radial(ctx, cx, cy + 1, 12, 252, 240, 0.6, 0.0)
    for y in np.linspace(cy - ry + 4, cy + ry - 4, 6) + rng.uniform(-0.6, 0.6, 6):
        half = rx * math.sqrt(max(0.0, 1 - ((y - cy) / ry) ** 2)) - 0.6
        ink.stroke(ctx, [(cx - half, y), (cx, y + 1.2), (cx + half, y)], rng.uniform(0.6, 1.0),
                   rng.choice([80, 100, 130]), 0.85, lift=(0.3, 0.3))
    ink.ellipse(ctx, cx + 3.5, cy + 1, rx - 4.5, ry - 2.5, 150, 0.35)   # the far side, turned from the moon
    ink.poly(ctx, [(232.5, 220), (243.5, 220), (243, 224), (233, 224)], 14)
    ink.poly(ctx, [(233.5, 247), (242.5, 247), (242, 250.5), (234, 250.5)], 14)
    ink.stroke(ctx, [(cx - 1.6, cy - 6), (cx - 1, cy - 1), (cx - 1.8, cy + 5)], 1.3, 30, 0.9,
               lift=(0.2, 0.5), rng=rng)   # a brushed mark on the paper
    ink.stroke(ctx, [(cx + 1.8, cy - 3), (cx + 2.6, cy + 2)], 1.0, 40, 0.9, lift=(0.3, 0.4))
    lamp = [(cx + rx * math.cos(t), cy + ry * math.sin(t)) for t in np.linspace(0, 2 * math.pi, 24, False)]
    ink.contour(ctx, lamp, 2.0, 14, LIGHT, dark_gain=1.1)


def branch(ctx, rng):
    """The flowering branch from the upper right: the bough pressed black with a
    dry edge, twigs lifted off quickly, blossoms as pale dabs round dark hearts."""
    bough = [(450, 150), (410, 140), (380, 150), (330, 140), (295, 160), (270, 150)]
    ink.stroke(ctx, bough, 10, 8, lift=(0.02, 0.7), swell=0.3, rng=rng, dry=0.25)
    for pts, wd in (([(380, 150), (395, 175), (390, 200)], 4.5), ([(330, 140), (300, 130), (280, 110)], 3.5),
                    ([(410, 141), (425, 120), (440, 112)], 3.0), ([(300, 156), (292, 176)], 2.2)):
        ink.stroke(ctx, pts, wd, 12, lift=(0.05, 0.6), rng=rng, dry=0.2)
    ink.stroke(ctx, [(446, 146), (410, 137), (380, 146)], 1.6, 120, 0.6, lift=(0.3, 0.5))   # moonlight on the bark
    pts = np.vstack([ink.spline(bough), ink.spline([(380, 150), (395, 175), (390, 200)])])
    for _ in range(26):
        p = pts[int(rng.uniform(0, len(pts) - 1))]
        cx, cy = p[0] + rng.uniform(-12, 12), p[1] + rng.uniform(-12, 14)
        if 315 < cx < 375 and cy < 138:   # clear of the name strip's light ground
            cy = 140 + rng.uniform(0, 10)
        r = rng.uniform(2.0, 3.2)
        for i in range(5):
            a = 2 * math.pi * i / 5 + rng.uniform(0, 1.2)
            ink.ellipse(ctx, cx + r * math.cos(a), cy + r * math.sin(a), r * 0.9, r * 0.8, 250, 0.95, angle=a)
        # the petals drawn round with a fine grey line, broken here and there
        ring = [(cx + (r * 1.75 + rng.uniform(-0.4, 0.4)) * math.cos(a), cy + (r * 1.6 + rng.uniform(-0.4, 0.4))
                 * math.sin(a)) for a in np.linspace(0, 2 * math.pi, 11)]
        s0 = int(rng.uniform(0, 4))
        ink.stroke(ctx, ring[s0:s0 + 8], 0.7, 110, 0.85, lift=(0.2, 0.3), smooth=True)
        ink.ellipse(ctx, cx, cy, 1.0, 1.0, 20)
    for _ in range(10):   # buds
        p = pts[int(rng.uniform(0, len(pts) - 1))]
        ink.ellipse(ctx, p[0] + rng.uniform(-6, 6), p[1] + rng.uniform(-4, 6), 1.4, 1.8, 30)


def path_and_fence(ctx, rng):
    """The sloping path between two brush lines, the low fence beside it."""
    ink.blob(ctx, [(0, 470), (0, 412), (150, 402), (300, 366), (450, 344), (450, 372), (300, 398),
                   (180, 438), (100, 476)], 222, 0.9)
    for pts in ([(0, 412), (150, 402), (300, 366), (450, 344)], [(100, 476), (180, 438), (300, 398), (450, 372)]):
        ink.stroke(ctx, pts, 2.6, 44, 0.95, lift=(0.05, 0.3), rng=rng, dry=0.35)
    for _ in range(34):   # tufts of grass by the path, leaning each their own way
        x = rng.uniform(0, 440)
        y = rng.uniform(400, 470) if x < 200 else rng.uniform(365 - (x - 300) * 0.15, 420)
        for _ in range(int(rng.uniform(1, 4))):
            a = rng.uniform(-0.6, 0.6)
            ln = rng.uniform(4, 11)
            ink.stroke(ctx, [(x, y), (x + math.sin(a) * ln, y - math.cos(a) * ln)], rng.uniform(0.8, 1.6),
                       rng.choice([40, 70, 100]), 0.75, lift=(0.05, 0.7))
    for x in np.arange(250, 450, 28):
        x += rng.uniform(-3, 3)
        yb = 356 - (x - 250) * 0.12
        ink.stroke(ctx, [(x, yb + rng.uniform(-1, 2)), (x + rng.uniform(-1.5, 1.5), yb - rng.uniform(28, 36))],
                   rng.uniform(3.2, 4.6), rng.choice([12, 24, 40]), lift=(0.03, 0.08), rng=rng, dry=0.2)
    ink.stroke(ctx, [(246, 334), (350, 322), (450, 310)], 3, 36, lift=(0.03, 0.2), rng=rng, dry=0.3)
    ink.stroke(ctx, [(246, 348), (350, 336), (450, 324)], 2.5, 50, lift=(0.03, 0.2), rng=rng, dry=0.3)


FIR_SEED = 19


def background(rng):
    w, h = 450, 480
    v = ink.paper((h, w), rng)
    # evening: the moon left as bare paper in a soft ring of wash
    ring = [(282 + 36 * math.cos(a), 48 + 33 * math.sin(a)) for a in np.linspace(0, 2 * math.pi, 16, False)]
    v = ink.wash(v, [ring], 9, 196, 0.55)
    moon = [(282 + 19 * math.cos(a), 48 + 19 * math.sin(a)) for a in np.linspace(0, 2 * math.pi, 16, False)]
    v = ink.wash(v, [moon], 0.8, 250, 1.0)
    v = ink.wash(v, [[(272, 50), (280, 47), (282, 55), (274, 57)], [(286, 38), (293, 40), (290, 45)]], 1.5, 226, 0.5)
    # far hills and pines in the mist, soft washes only
    v = ink.wash(v, [[(0, 300), (80, 250), (170, 270), (260, 230), (450, 260), (450, 340), (0, 340)]], 4, 196, 0.45)
    # each far pine a trunk and a few tiers of needles, soft in the mist
    # (from their own seed, so the pines can be redrawn without moving the hut's strokes)
    frng = np.random.default_rng(FIR_SEED)
    # in two rows, standing in clumps and gaps as a wood does, of many heights;
    # the far row smaller and paler in the mist
    for far, count, x0, x1, base, size in ((True, 7, 236, 446, 264, (20, 30)), (False, 7, 244, 440, 274, (30, 48))):
        xs = np.sort(frng.uniform(x0, x1, count))
        tiers, trunks = [], []
        for x in xs:
            yb = base - 8 * math.sin(x * 0.03) + frng.uniform(-3, 3)
            hh = frng.uniform(*size)
            trunks.append([(x - 1, yb), (x - 0.6, yb - hh), (x + 0.6, yb - hh), (x + 1, yb)])
            n = max(3, int(hh / 10 + frng.uniform(0, 1.5)))
            for j in range(n):
                ty = yb - 5 - (hh - 6) * j / n + frng.uniform(-1.5, 1.5)
                tw = frng.uniform(7, 11) * (0.55 + 0.45 * hh / 40) * (1 - 0.55 * j / n)
                lean = frng.uniform(-2, 2)
                tiers.append([(x - tw, ty + 1.5), (x + lean - tw * 0.3, ty - 3.5), (x + lean + tw * 0.4, ty - 3),
                              (x + tw, ty + 1), (x, ty + 2.6)])
        v = ink.wash(v, trunks, 0.8, 150, 0.45 if far else 0.65)
        v = ink.wash(v, tiers, 1.3, 158 if far else 136, 0.5 if far else 0.65)
    surf, ctx = ink.layer(w, h)
    roof = [(-10, 205), (40, 95), (110, 60), (175, 95), (252, 194), (240, 212), (20, 214)]
    hut(ctx, rng)
    thatch(ctx, roof, rng)
    branch(ctx, rng)
    path_and_fence(ctx, rng)
    g, a = ink.read(surf)
    v = ink.over(v, g, a)
    # soft washes: shade under the eaves, damp at the foot of the wall, mist
    # among the far pines, the path's dip
    # (the eaves' shade stops short of the corner, or its soft edge lies on the sky as a blot)
    v = ink.wash(v, [[(18, 204), (222, 204), (222, 228), (18, 234)]], 5, 20, 0.75)
    v = ink.wash(v, [[(22, 318), (60, 312), (118, 322), (118, 340), (22, 340)],
                     [(210, 300), (226, 296), (226, 338), (210, 338)]], 6, 150, 0.3)
    v = ink.wash(v, [[(230, 276), (330, 266), (450, 272), (450, 300), (330, 306), (230, 298)]], 7, 246, 0.5)
    v = ink.wash(v, [[(0, 470), (0, 440), (120, 430), (260, 400), (300, 420), (150, 470)]], 12, 150, 0.25)
    v = ink.grain(v, rng)
    v = ink.light_zone(v, (320, 369, 0, 129))
    return ink.frame_and_fade(v, "right", 54)


def build():
    # each picture draws from its own seed, so redrawing one leaves the others as they were
    art = {}
    g, a, shadow = body(np.random.default_rng(11))
    v = ink.worked(ink.finish(g, a, 110, tones=None, bare=shadow), a, 120)   # the brush laid its own streaks
    # the shadow is a wash on the ground: its rim keeps the wash's own tone, so
    # it fades into the path instead of ringing it with a dark edge
    v = np.where(shadow > 0, g, v)
    art["aoboze.body(0)"] = {"values": v, "cov": a}
    for k in (0, 2):
        g, a = face(k, np.random.default_rng(12 + k))
        v = ink.finish(g, a, 111 + k, tones=None)
        art["aoboze.face(%d)" % k] = {"values": ink.worked(v, a, 121 + k), "cov": a}
    for k in (0, 2, 4):
        g, a, cord = hat(k)
        v = ink.finish(g, a, 115 + k, tones=None, bare=cord)
        art["aoboze.hat(%d)" % k] = {"values": ink.worked(v, a, 125 + k, streak=8), "cov": a}
    art["aoboze.back"] = {"values": background(np.random.default_rng(17))}
    art["aoboze.logo"] = {"values": ink.name_strip("青坊主", rng=np.random.default_rng(18))}
    return art
