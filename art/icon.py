"""The program icon: the one-eyed skull, 32x32 in the 16 standard colours."""
import numpy as np

import ink
import form_mekurabe

COLOURS = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_RED, SILVER, GREY, RED, YELLOW, WHITE = 0, 1, 7, 8, 9, 11, 15


def build():
    # the skull as large as the icon allows, whatever room its picture leaves behind it
    xs = [x for x, _ in form_mekurabe.SKULL]
    sc = 31.0 / (max(xs) - min(xs) + 1)
    left, top = 0.5 - min(xs) * sc, 16 - 25 * sc + 1
    surf, ctx = ink.layer(32, 32)
    ctx.translate(left, top)
    ctx.scale(sc, sc)
    form_mekurabe.draw_skull(ctx, np.random.default_rng(0))
    g, a = ink.read(surf)
    inside = a >= 0.5
    idx = np.full((32, 32), BLACK, dtype=np.uint8)
    idx[inside & (g > 70)] = GREY
    idx[inside & (g > 150)] = SILVER
    idx[inside & (g > 215)] = WHITE
    # the great eye in its socket: a red iris, black pupil, a glint
    cx, cy = form_mekurabe.SOCKET[:2]
    ex, ey = left + cx * sc, top + cy * sc
    yy, xx = np.mgrid[0:32, 0:32]
    r = np.hypot(xx + 0.5 - ex, yy + 0.5 - ey)
    idx[r < 3.9] = YELLOW
    idx[r < 3.0] = RED
    idx[r < 1.5] = BLACK
    idx[int(ey) - 2, int(ex) - 1] = WHITE
    idx[~inside] = BLACK
    return idx, COLOURS, ~inside
