"""Form `logo`: the four title tiles in two styles and the three captions."""
import numpy as np
from PIL import Image, ImageFilter

import ink

TITLE = "妖怪絵巻"
TW, TH = 140, 160


def _dilate(cov, r):
    img = Image.fromarray(np.uint8(np.clip(cov, 0, 1) * 255))
    return np.asarray(img.filter(ImageFilter.MaxFilter(2 * r + 1)), dtype=np.float64) / 255


def _drips(cov, rng, count):
    """Runs of wet ink from the lower edges of the strokes: each leaves the
    stroke full, thins to a hair as it runs and gathers a small bead at the end.
    A few short ones read as a loaded brush; a long fringe reads as blood."""
    h, w = cov.shape
    solid = cov > 0.5
    # free run below each pixel: rows until the next stroke or the tile's margin
    free = np.zeros((h, w), dtype=int)
    for y in range(h - 2, -1, -1):
        free[y] = np.where(solid[y + 1], 0, free[y + 1] + 1)
    edge = solid.copy()
    edge[:-1] &= ~solid[1:]
    ys, xs = np.nonzero(edge & (free >= 14))
    out = np.zeros_like(cov)
    if len(ys) == 0:
        return out
    order = rng.permutation(len(ys))
    taken = []
    yy, xx = np.mgrid[0:h, 0:w]
    for k in order:
        if len(taken) >= count:
            break
        y0, x0 = int(ys[k]), int(xs[k])
        if any(abs(x0 - tx) < 9 for tx in taken):
            continue
        taken.append(x0)
        room = min(free[y0, x0] - 4, h - 10 - y0)
        length = rng.uniform(0.35, 1.0) * min(room, 22)
        if length < 8:
            continue
        y1 = y0 + length
        width = rng.uniform(1.2, 1.8)
        t = np.clip((yy - y0) / length, 0, 1)
        wob = x0 + 0.5 * np.sin((yy - y0) / 7.0 + k)
        # a wet bulge where it leaves the stroke, a thread in the run, a bead at the end
        # (never thinner than a pixel, so the bead stays on its thread)
        half = np.maximum(width * (1.0 - 0.75 * t ** 0.7) / 2, 0.6) + 1.6 * np.exp(-(yy - y0) / 2.0)
        run = (yy >= y0 - 1) & (yy <= y1) & (np.abs(xx - wob) <= half)
        bead = width * rng.uniform(0.45, 0.7)
        drop = (xx - wob) ** 2 + ((yy - y1) * 0.9) ** 2 <= bead ** 2
        # the run is thinner ink than the stroke: paler the further it goes
        out = np.maximum(out, np.where(run | drop, 1.0 - 0.35 * t, 0.0))
    return ink.blur(out, 0.45)


def glyph_a(i):
    """The brushed title character of tile i, before its drips."""
    return ink.glyph((TW, TH), TITLE[i], "brush_t", 134, index=0, offset=(0, -12))


def _along_strokes(cov, noise, reach=9):
    """noise dragged along each stroke's own way, as a dry brush drags its
    hairs (the way is read off the stroke's edges: across their gradient)."""
    gy, gx = np.gradient(ink.blur(cov, 2.0))
    jxx, jxy, jyy = (ink.blur(a, 5.0) for a in (gx * gx, gx * gy, gy * gy))
    way = 0.5 * np.arctan2(2 * jxy, jxx - jyy) + np.pi / 2
    dx, dy = np.cos(way), np.sin(way)
    h, w = cov.shape
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float64)
    acc = np.zeros((h, w))
    for t in range(-reach, reach + 1):
        sx = np.clip(np.rint(xx + t * dx), 0, w - 1).astype(int)
        sy = np.clip(np.rint(yy + t * dy), 0, h - 1).astype(int)
        acc += noise[sy, sx]
    return acc / (acc.std() + 1e-9)


def tile_a(i, rng):
    glyph = glyph_a(i)
    cov = np.maximum(glyph, _dilate(glyph, 2) * 0.97)
    # dry-brush edge: the stroke breaks up a little where the brush ran out
    rough = ink.smooth_noise((TH, TW), rng, 0.7, 2.5)
    cov = np.clip(cov * 1.15 - 0.12 * np.clip(rough, 0, None) * (cov < 0.98), 0, 1)
    cov = ink.blur(cov, 0.4)
    drip = _drips(cov, rng, 2)
    cov = np.clip(np.maximum(cov, drip), 0, 1)
    # light grey, streaked along the brush's way, darker as the ink runs down
    streak = _along_strokes(glyph, ink.blur(rng.standard_normal((TH, TW)), 0.6))
    tone = 220 + 10 * streak - 14 * ink.smooth_noise((TH, TW), rng, 8)
    tone = tone - 60 * np.clip(drip - cov, 0, 1)   # runs of thinner, greyer ink
    v = np.clip(tone, 130, 252) * cov
    return _framed(v)


def glyph_b(i):
    """The clean title character of tile i."""
    return ink.glyph((TW, TH), TITLE[i], "serif_bold", 122, offset=(-2, -4))


def tile_b(i, rng):
    cov = glyph_b(i)
    shadow = np.zeros_like(cov)
    shadow[4:, 4:] = cov[:-4, :-4]
    shadow = ink.blur(shadow, 1.4)
    # face: one calm pale grey with a thin lit edge on the upper left (a strong
    # ramp with a bevel reads as chrome; a gentle one falls between two of the
    # palette's greys and shows as a seam across every letter)
    face = np.full((TH, TW), 221.0)
    edge = cov - np.roll(np.roll(cov, 1, axis=0), 1, axis=1)
    face = face + 15 * np.clip(edge, 0, 1) - 25 * np.clip(-edge, 0, 1)
    v = 95 * shadow * (1 - cov) + np.clip(face, 40, 255) * cov
    return _framed(v)


def _framed(v):
    v = np.clip(v, 0, 255)
    v[:2, :], v[-2:, :], v[:, :2], v[:, -2:] = 0, 0, 0, 0
    return v


def url():
    cov = ink.text_layer(372, 18, "https://www.yokai1.example/", "sans_bold", 14, xy=(186, 9),
                         aa=False, tracking=1)
    return _framed(cov * 255)


def brand():
    cov = ink.text_layer(362, 29, "YOKAI1 PROJECT", "sans_bold_oblique", 24, xy=(181, 15),
                         aa=False, tracking=6)
    return _framed(cov * 255)


def credit():
    cov = ink.text_layer(169, 29, "画  yokai1 絵師", "serif", 17, xy=(84, 15), anchor="mm")
    return _framed(cov * 205)


def build():
    rng = np.random.default_rng(1101)
    art = {}
    for i in range(4):
        art["logo.logoa(%d)" % i] = {"values": tile_a(i, rng)}
        art["logo.logob(%d)" % i] = {"values": tile_b(i, rng)}
    art["logo.url"] = {"values": url()}
    art["logo.brand"] = {"values": brand()}
    art["logo.credit"] = {"values": credit()}
    return art
