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
    """Runs of ink that drip from the lower edges of the strokes."""
    h, w = cov.shape
    solid = cov > 0.6
    below_free = np.zeros_like(solid)
    below_free[:-3] = solid[:-3] & ~solid[1:-2] & ~solid[2:-1] & ~solid[3:]
    ys, xs = np.nonzero(below_free[:h - 30])
    out = np.zeros_like(cov)
    if len(ys) == 0:
        return out
    picks = rng.choice(len(ys), size=min(count, len(ys)), replace=False)
    yy, xx = np.mgrid[0:h, 0:w]
    for k in sorted(picks.tolist()):
        y0, x0 = ys[k], xs[k]
        length = rng.uniform(8, 34)
        y1 = min(y0 + length, h - 8)
        width = rng.uniform(1.2, 2.4)
        # a thin run that narrows, with a round drop at its end
        t = np.clip((yy - y0) / max(y1 - y0, 1), 0, 1)
        wob = x0 + 0.8 * np.sin((yy - y0) / 5.0 + k)
        run = (yy >= y0) & (yy <= y1) & (np.abs(xx - wob) <= width * (1 - 0.45 * t) / 2 + 0.3)
        drop = (xx - wob) ** 2 + (yy - y1) ** 2 <= (width * 0.9) ** 2
        out = np.maximum(out, (run | drop).astype(float))
    return ink.blur(out, 0.5)


def tile_a(i, rng):
    ch = TITLE[i]
    cov = ink.glyph((TW, TH), ch, "brush_t", 138, index=0, offset=(0, -8))
    cov = np.maximum(cov, _dilate(cov, 2) * 0.97)
    cov = ink.blur(cov, 0.6)
    drip = _drips(cov, rng, 9)
    cov = np.clip(np.maximum(cov, drip), 0, 1)
    # dry-brush streaks: light grey, varying along the stroke
    streak = ink.blur(rng.standard_normal((TH, TW)), 0.0)
    streak = np.cumsum(streak * 0.25, axis=1)
    streak = ink.blur(streak - ink.blur(streak, 6), 1.0)
    streak = streak / (np.abs(streak).max() + 1e-9)
    tone = 215 + 30 * streak - 25 * ink.smooth_noise((TH, TW), rng, 9)
    ys = np.arange(TH)[:, None] / TH
    tone = tone - 40 * ys * (drip > 0.3)
    v = np.clip(tone, 120, 250) * cov
    return _framed(v)


def tile_b(i, rng):
    ch = TITLE[i]
    cov = ink.glyph((TW, TH), ch, "serif_bold", 122, offset=(-2, -4))
    shadow = np.zeros_like(cov)
    shadow[4:, 4:] = cov[:-4, :-4]
    shadow = ink.blur(shadow, 1.4)
    ys = np.arange(TH)[:, None] / TH
    # face: bright top, deeper grey below, with a lit bevel on the upper-left edges
    face = 245 - 95 * ys + np.zeros((1, TW))
    edge = cov - np.roll(np.roll(cov, 2, axis=0), 2, axis=1)
    face = face + 40 * np.clip(edge, 0, 1) - 50 * np.clip(-edge, 0, 1)
    v = 95 * shadow * (1 - cov) + np.clip(face, 40, 255) * cov
    return _framed(v)


def _framed(v):
    v = np.clip(v, 0, 255)
    v[:2, :], v[-2:, :], v[:, :2], v[:, -2:] = 0, 0, 0, 0
    return v


def url():
    cov = ink.text_layer(372, 18, "https://www.yokai1.example/", "sans_bold", 13, xy=(186, 9),
                         anchor="mm", aa=False)
    return _framed(cov * 255)


def brand():
    cov = ink.text_layer(362, 29, "YOKAI1 PROJECT", "sans_bold_oblique", 22, xy=(181, 15),
                         anchor="mm", aa=False)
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
