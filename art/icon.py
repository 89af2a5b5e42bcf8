"""The program icon: the one-eyed skull, 32x32 in the 16 standard colours."""
import numpy as np

import ink

COLOURS = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def build():
    surf, ctx = ink.layer(32, 32)
    outline = [(3, 14), (6, 6), (14, 2), (24, 3), (29, 9), (30, 17), (27, 22), (27, 28), (20, 30),
               (12, 30), (6, 25)]
    ink.blob(ctx, outline, 230)
    ink.radial(ctx, 10, 22, 12, 128, 160, 0.8, 0.0)
    ink.ellipse(ctx, 18, 13, 8, 6.5, 0)
    for x in range(12, 27, 3):
        ink.line(ctx, [(x, 24), (x, 28)], 1.0, 0, smooth=False)
    ink.brush(ctx, outline + [outline[0]], 1.5, 0, closed=True)
    g, a = ink.read(surf)
    idx = np.zeros((32, 32), dtype=np.uint8)
    idx[g > 60] = 8
    idx[g > 150] = 7
    idx[g > 215] = 15
    # the great eye: a red iris with a black pupil and a glint
    yy, xx = np.mgrid[0:32, 0:32]
    r = np.hypot(xx - 18.5, yy - 13)
    idx[r < 4.3] = 15
    idx[r < 3.0] = 9
    idx[r < 1.6] = 0
    idx[12, 17] = 15
    inside = a >= 0.5
    idx[~inside] = 0
    return idx, COLOURS, ~inside
