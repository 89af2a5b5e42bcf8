#!/usr/bin/python3
"""Composite a few stage frames from written pictures, to check the joins.

usage: /usr/bin/python3 art/preview.py ASSETDIR OUT.png
"""
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmp  # noqa: E402
from catalogue import BY_NAME  # noqa: E402

LV = np.array(bmp.LEVELS, dtype=np.uint8)


class Stage:
    def __init__(self, root):
        self.root = root
        self.px = np.zeros((480, 640), dtype=np.uint8)
        self.cache = {}

    def pic(self, name):
        if name not in self.cache:
            with open(os.path.join(self.root, BY_NAME[name].path), "rb") as f:
                self.cache[name] = LV[bmp.read_bmp(f.read())]
        return self.cache[name]

    def _blit(self, name, x, y, op, src_y=0, w=None, h=None):
        p = self.pic(name)[src_y:]
        if w is not None:
            p = p[:, :w]
        if h is not None:
            p = p[:h]
        ph, pw = p.shape
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + pw, 640), min(y + ph, 480)
        if x0 >= x1 or y0 >= y1:
            return
        src = p[y0 - y:y1 - y, x0 - x:x1 - x]
        dst = self.px[y0:y1, x0:x1]
        self.px[y0:y1, x0:x1] = op(dst, src)

    def opaque(self, name, x, y, **kw):
        self._blit(name, x, y, lambda d, s: s, **kw)

    def masked(self, fig, mask, x, y, **kw):
        self._blit(mask, x, y, lambda d, s: d & s, **kw)
        self._blit(fig, x, y, lambda d, s: d ^ s, **kw)

    def and_(self, name, x, y, **kw):
        self._blit(name, x, y, lambda d, s: d & s, **kw)


def frames(root):
    out = []
    s = Stage(root)  # scene 1: the skull on its heap, staring
    s.opaque("mekurabe.back", 218, 6)
    s.masked("mekurabe.king(0)", "mekurabe.king(1)", 288, 306)
    s.masked("mekurabe.eye1(0)", "mekurabe.eye1(1)", 332, 319)
    s.masked("mekurabe.eye2(0)", "mekurabe.eye2(1)", 286, 353)
    s.and_("mekurabe.logo", 287, 6)
    out.append(s.px)
    s = Stage(root)  # scene 12: the monk with his level hat
    s.opaque("aoboze.back", 0, 6, w=422, h=468)
    s.masked("aoboze.body(0)", "aoboze.body(1)", 38, 270)
    s.masked("aoboze.face(0)", "aoboze.face(1)", 91, 250)
    s.masked("aoboze.hat(2)", "aoboze.hat(3)", 51, 245)
    s.and_("aoboze.logo", 320, 16)
    out.append(s.px)
    s = Stage(root)  # scene 15: open mouth, hat tipped
    s.opaque("aoboze.back", 0, 6, w=422, h=468)
    s.masked("aoboze.body(0)", "aoboze.body(1)", 38, 270)
    s.masked("aoboze.face(2)", "aoboze.face(3)", 91, 250)
    s.masked("aoboze.hat(4)", "aoboze.hat(5)", 91, 217)
    s.masked("aoboze.hat(0)", "aoboze.hat(1)", 300, 100)
    s.masked("aoboze.hat(6)", "aoboze.hat(7)", 280, 170)
    out.append(s.px)
    for d, p, m, hx, logo in ((0, 0, 1, 112, False), (-177, 4, 5, 112, False), (-303, 2, 3, 12, False),
                              (-216, 8, 3, 82, False), (-324, 0, 1, 95, True), (-324, 10, 5, 15, True),
                              (-25, 2, 3, 27, False), (-111, 10, 5, 83, False)):
        s = Stage(root)  # scene 21: the stretching neck
        s.opaque("rokuroku.back", 0, 6)
        s.masked("rokuroku.neck(0)", "rokuroku.neck(1)", 122, 365 + d, src_y=370 + d)
        s.masked("rokuroku.head(%d)" % p, "rokuroku.head(%d)" % m, hx, 327 + d)
        if logo:
            s.and_("rokuroku.logo", 50, 26)
        out.append(s.px)
    s = Stage(root)  # scene 23
    s.opaque("rokuroku.neck(0)", 60, 330, h=170)
    s.masked("rokuroku.head(12)", "rokuroku.head(13)", 50, 320)
    for i, x in ((2, 10), (0, 170), (3, 330), (1, 490)):
        s.opaque("logo.logoa(%d)" % i, x, 160)
    s.opaque("logo.credit", 440, 433)
    out.append(s.px)
    s = Stage(root)  # scene 22, odd frame
    s.opaque("rokuroku.neck(0)", 60, 350)
    s.masked("rokuroku.head(14)", "rokuroku.head(15)", 50, 340)
    out.append(s.px)
    s = Stage(root)  # scene 20
    for i, x in enumerate((10, 170, 330, 490)):
        s.opaque("logo.logob(%d)" % i, x, 160)
    s.opaque("logo.brand", 139, 360)
    s.opaque("logo.url", 135, 389)
    s.masked("aoboze.hat(6)", "aoboze.hat(7)", 200, 40)
    out.append(s.px)
    return out


def main():
    root, dest = sys.argv[1], sys.argv[2]
    fr = frames(root)
    cols = 2
    rows = (len(fr) + cols - 1) // cols
    sheet = np.full((rows * 490, cols * 650), 90, dtype=np.uint8)
    for i, f in enumerate(fr):
        r, c = divmod(i, cols)
        sheet[r * 490:r * 490 + 480, c * 650:c * 650 + 640] = f
    Image.fromarray(sheet).save(dest)
    for i, f in enumerate(fr):
        Image.fromarray(f).save(dest.replace(".png", "-%d.png" % i))


if __name__ == "__main__":
    main()
