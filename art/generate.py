#!/usr/bin/python3
"""Regenerate the 70 pictures and the program icon.

usage: /usr/bin/python3 art/generate.py OUTDIR [--sheet SHEET.png]

Every picture is drawn by the form modules beside this file, reduced to the
shared grey palette, checked against the catalogue's rules, written as RLE8
and read back.  Any broken rule stops the run with the picture's name.
"""
import argparse
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import bmp  # noqa: E402
import ink  # noqa: E402
from catalogue import CATALOGUE, BY_NAME, MASK_OF, MIRRORS, SHADED, FADES, LIGHT  # noqa: E402
import form_mekurabe, form_aoboze, form_rokuroku, form_logo, icon  # noqa: E402

FRAME = 4          # black frame of the backgrounds
MIN_TOTAL, MAX_TOTAL = 550 * 1024, 650 * 1024


class RuleError(Exception):
    pass


def fail(name, msg):
    raise RuleError("%s: %s" % (name, msg))


# Which grey levels a picture with n greys uses (palette indexes).
def allowed_levels(e):
    n = e.greys
    if n == 2:
        return [bmp.BLACK, bmp.WHITE]
    if n == 8:
        return [0, 2, 4, 6, 8, 10, 17, 12]
    if n == 13:
        return [0, 1, 2, 3, 4, 6, 8, 10, 11, 12, 13, 14, 15]
    if n == 15:
        return [i for i in range(16) if i != 9]
    if n == 16:
        return ink.RAMP
    if n == 17:
        return ink.ALL[:17]   # all but grey 192
    if n == 18:
        return ink.ALL
    raise AssertionError(n)


def build_all():
    art = {}
    for mod in (form_mekurabe, form_aoboze, form_rokuroku, form_logo):
        art.update(mod.build())
    return art


def render(art):
    """Quantize every drawing into palette indexes and apply the pixel rules."""
    out = {}
    names = {e.name for e in CATALOGUE}
    extra = set(art) - names
    if extra:
        fail(sorted(extra)[0], "not in the catalogue")
    # masks first: built from the coverage of their figures
    for fig, mask in MASK_OF.items():
        if fig in SHADED or fig in MIRRORS:
            continue
        cov = art[fig].get("cov")
        if cov is None:
            fail(fig, "figure drawn without coverage")
        if mask in MIRRORS:
            continue
        out[mask] = np.where(cov >= 0.5, bmp.BLACK, bmp.WHITE).astype(np.uint8)
    for m, src in MIRRORS.items():
        if m in out or BY_NAME[m].role == "mask":
            out[m] = np.fliplr(out[src]).copy()
    for e in CATALOGUE:
        if e.role == "mask":
            continue
        if e.name in MIRRORS:
            out[e.name] = np.fliplr(out[MIRRORS[e.name]]).copy()
            continue
        if e.name not in art:
            fail(e.name, "not drawn")
        a = art[e.name]
        v = np.asarray(a["values"], dtype=np.float64)
        if v.shape != (e.h, e.w):
            fail(e.name, "drawn %dx%d, catalogue says %dx%d" % (v.shape[1], v.shape[0], e.w, e.h))
        allowed = allowed_levels(e)
        idx = ink.quantize(v, allowed, a.get("dither"))
        if e.role == "figure":
            inside = out[MASK_OF[e.name]] == bmp.BLACK
            if e.name in SHADED:
                # a shaded head must keep the outline its shared mask was made from
                cov = a.get("cov")
                if cov is None or not np.array_equal(cov >= 0.5, inside):
                    fail(e.name, "outline differs from %s" % MASK_OF[e.name])
            idx[~inside] = bmp.BLACK
            idx = ink.ensure_levels(idx, allowed, inside, v)
        else:
            where = a.get("plant")
            if where is None:
                where = np.ones(v.shape, dtype=bool)
            idx = ink.ensure_levels(idx, allowed, where, v)
        out[e.name] = idx
    return out


def ring(idx, width=1):
    h, w = idx.shape
    m = np.zeros((h, w), dtype=bool)
    m[:width], m[-width:], m[:, :width], m[:, -width:] = True, True, True, True
    return m


def check(pics):
    """Every rule of the catalogue, on the final index images."""
    for e in CATALOGUE:
        p = pics.get(e.name)
        if p is None:
            fail(e.name, "missing")
        if p.shape != (e.h, e.w):
            fail(e.name, "size %dx%d, want %dx%d" % (p.shape[1], p.shape[0], e.w, e.h))
        levels = np.unique(p)
        if len(levels) != e.greys:
            fail(e.name, "%d grey levels, want %d" % (len(levels), e.greys))
        if e.role == "mask" and set(levels.tolist()) != {bmp.BLACK, bmp.WHITE}:
            fail(e.name, "mask is not pure black and white")
        if e.role == "background":
            if np.any(p[ring(p, FRAME)] != bmp.BLACK):
                fail(e.name, "frame is not pure black")
            cols, side = FADES[e.name]
            band = p[FRAME:-FRAME, FRAME:cols] if side == "left" else p[FRAME:-FRAME, -cols:-FRAME][:, ::-1]
            means = np.array(bmp.LEVELS)[band].mean(axis=0)
            # darkening towards the edge, step by step
            steps = means[::6]
            if np.any(np.diff(steps) < -1.0) or steps[0] > 20:
                fail(e.name, "does not fade into black along its %s edge" % side)
            rest = p[:, cols:] if side == "left" else p[:, :-cols]
            if np.array(bmp.LEVELS)[rest].mean() < 100:
                fail(e.name, "scene too dark")
            x0, x1, y0, y1 = LIGHT[e.name]
            area = p[max(y0, FRAME):y1 + 1, x0:x1 + 1]
            if np.array(bmp.LEVELS)[area].min() < 0xCC:
                fail(e.name, "ground under the name strip is not light")
        if e.role == "strip":
            if np.any(p[ring(p)] != bmp.WHITE):
                fail(e.name, "border is not pure white")
            if np.mean(p == bmp.WHITE) < 0.5:
                fail(e.name, "ground is not white")
            if np.count_nonzero(p == bmp.BLACK) < 50:
                fail(e.name, "caption has no black strokes")
        if e.role in ("tile", "caption"):
            if np.any(p[ring(p)] != bmp.BLACK):
                fail(e.name, "border is not pure black")
            if np.mean(p == bmp.BLACK) < 0.3:
                fail(e.name, "ground is not black")
    for fig, mask in MASK_OF.items():
        if np.any(pics[fig][pics[mask] == bmp.WHITE] != bmp.BLACK):
            fail(fig, "not pure black outside its mask %s" % mask)
        if np.count_nonzero(pics[mask] == bmp.BLACK) < 20:
            fail(mask, "mask nearly empty")
    for m, src in MIRRORS.items():
        if not np.array_equal(pics[m], np.fliplr(pics[src])):
            fail(m, "is not the mirror image of %s" % src)
    for sh, src in SHADED.items():
        a, b = pics[sh], pics[src]
        if not np.array_equal(pics[MASK_OF[sh]], pics[MASK_OF[src]]):
            fail(sh, "does not share the mask of %s" % src)
        inside = pics[MASK_OF[src]] == bmp.BLACK
        if np.array(bmp.LEVELS)[a[inside]].mean() >= np.array(bmp.LEVELS)[b[inside]].mean():
            fail(sh, "face is not darker than %s" % src)


def write_all(pics, outdir):
    total = 0
    for e in CATALOGUE:
        blob = bmp.write_bmp(pics[e.name])
        back = bmp.read_bmp(blob)
        if not np.array_equal(back, pics[e.name]):
            fail(e.name, "RLE8 data does not decode to the intended pixels")
        path = os.path.join(outdir, e.path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(blob)
        total += len(blob)
    return total


def write_icon(outdir):
    idx, colours, mask = icon.build()
    blob = bmp.write_ico(idx, colours, mask)
    r_idx, r_col, r_mask = bmp.read_ico(blob)
    if not (np.array_equal(r_idx, idx) and list(r_col) == list(colours) and np.array_equal(r_mask, mask)):
        fail("icon.ico", "does not read back")
    with open(os.path.join(outdir, "icon.ico"), "wb") as f:
        f.write(blob)


def contact_sheet(pics, path):
    from PIL import Image, ImageDraw, ImageFont
    lv = np.array(bmp.LEVELS, dtype=np.uint8)
    font = ImageFont.truetype(ink.FONTS["sans"], 11)
    cells = []
    for e in CATALOGUE:
        im = Image.fromarray(lv[pics[e.name]], "L").convert("RGB")
        cells.append((e.name, im))
    width = 1400
    x = y = 8
    row_h = 0
    places = []
    for name, im in cells:
        w, h = im.size
        if x + w + 8 > width:
            x, y, row_h = 8, y + row_h + 22, 0
        places.append((x, y, name, im))
        x += max(w, 110) + 10
        row_h = max(row_h, h)
    sheet = Image.new("RGB", (width, y + row_h + 30), (40, 60, 90))
    d = ImageDraw.Draw(sheet)
    for x, y, name, im in places:
        sheet.paste(im, (x, y + 14))
        d.text((x, y), name, fill=(255, 255, 160), font=font)
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)  # build/ may not exist yet
    sheet.save(path)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("outdir")
    ap.add_argument("--sheet")
    args = ap.parse_args(argv)
    missing = ink.missing_fonts()
    if missing:
        for f, pkg in missing:
            print("generate.py: font %s is missing (apt-get install %s)" % (f, pkg), file=sys.stderr)
        return 1
    try:
        pics = render(build_all())
        check(pics)
        os.makedirs(args.outdir, exist_ok=True)
        total = write_all(pics, args.outdir)
        if args.sheet:
            contact_sheet(pics, args.sheet)
        if not MIN_TOTAL <= total <= MAX_TOTAL:
            raise RuleError("total stored size %d bytes is outside %d..%d" % (total, MIN_TOTAL, MAX_TOTAL))
        write_icon(args.outdir)
    except RuleError as err:
        print("generate.py: %s" % err, file=sys.stderr)
        return 1
    print("wrote 70 pictures, %d bytes (%.1f KB), and icon.ico to %s" % (total, total / 1024, args.outdir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
