"""Small ink-drawing toolkit on top of cairo and numpy.

Pictures are drawn as float grey images (0 black .. 255 white); figures are
drawn on a transparent surface so that their coverage gives the mask.
"""
import math

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from bmp import LEVELS

FONTS = {
    "brush_t": "/usr/share/fonts/truetype/aoyagi-kouzan-t/AoyagiKouzanT.ttf",
    "serif_bold": "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc",
    "serif": "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
    "sans": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "sans_bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "sans_bold_oblique": "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
}
FONT_PACKAGES = {
    "brush_t": "fonts-aoyagi-kouzan-t", "serif_bold": "fonts-noto-cjk", "serif": "fonts-noto-cjk",
    "sans": "fonts-dejavu-core", "sans_bold": "fonts-dejavu-core", "sans_bold_oblique": "fonts-dejavu-extra",
}


def missing_fonts():
    """(font file, Debian package) for every font that is not installed."""
    import os
    return [(f, FONT_PACKAGES[k]) for k, f in FONTS.items() if not os.path.exists(f)]


NOTO_JP = 0  # face index of Japanese in the Noto CJK collections


# ---------------------------------------------------------------- canvases

def layer(w, h, scale=1.0):
    """Transparent ARGB surface and its context, optionally drawn at a scale."""
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.scale(scale, scale)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def read(surf):
    """-> (grey 0..255 float, alpha 0..1 float) from an ARGB surface."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    a = np.ndarray((h, stride // 4, 4), dtype=np.uint8, buffer=surf.get_data())[:, :w].astype(np.float64)
    alpha = a[..., 3] / 255.0
    grey = (a[..., 0] + a[..., 1] + a[..., 2]) / 3.0
    with np.errstate(divide="ignore", invalid="ignore"):
        g = np.where(alpha > 0, grey / np.maximum(alpha, 1e-9), 0.0)
    return np.clip(g, 0, 255), alpha


def over(base, grey, alpha):
    """Composite a read() layer over a float grey image."""
    return base * (1 - alpha) + grey * alpha


def grey(ctx, v, a=1.0):
    ctx.set_source_rgba(v / 255.0, v / 255.0, v / 255.0, a)


# ---------------------------------------------------------------- paths

def spline(pts, closed=False, steps=12):
    """Catmull-Rom curve through pts, as a dense list of points."""
    p = [np.asarray(q, dtype=float) for q in pts]
    if closed:
        p = [p[-1]] + p + [p[0], p[1]]
    else:
        p = [2 * p[0] - p[1]] + p + [2 * p[-1] - p[-2]]
    out = []
    for i in range(1, len(p) - 2):
        p0, p1, p2, p3 = p[i - 1], p[i], p[i + 1], p[i + 2]
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2
                              + (-p0 + 3 * p1 - 3 * p2 + p3) * t3))
    out.append(p[-2])
    return np.array(out)


def path(ctx, pts):
    ctx.move_to(*pts[0])
    for q in pts[1:]:
        ctx.line_to(*q)


def blob(ctx, pts, v, a=1.0):
    """Fill a smooth closed shape through pts."""
    path(ctx, spline(pts, closed=True))
    ctx.close_path()
    grey(ctx, v, a)
    ctx.fill()


def blob_clipped(ctx, pts, v, a=1.0):
    """Fill a smooth closed shape, then clip later drawing to it (the caller restores the context)."""
    blob(ctx, pts, v, a)
    ctx.save()
    path(ctx, spline(pts, closed=True))
    ctx.close_path()
    ctx.clip()


def poly(ctx, pts, v, a=1.0):
    path(ctx, pts)
    ctx.close_path()
    grey(ctx, v, a)
    ctx.fill()


def brush(ctx, pts, width, v=0, a=1.0, taper=(0.2, 0.35), closed=False, wobble=0.0, rng=None):
    """A brush stroke through pts: width swells in the middle, tapers at the ends."""
    c = spline(pts, closed=closed)
    t = np.linspace(0, 1, len(c))
    if closed:
        # an outline swells and thins a few times round the shape, like a brush line
        prof = 1 + 0.38 * np.sin(2 * math.pi * (3 * t + 0.13 * len(pts)))
    else:
        a0, a1 = taper
        prof = np.minimum(1.0, np.minimum((t + 0.02) / max(a0, 1e-3), (1.02 - t) / max(a1, 1e-3)))
        prof = np.clip(prof, 0.15, 1.0) ** 0.7
    wv = width * prof
    if wobble and rng is not None:
        wv = wv * (1 + wobble * np.interp(t, np.linspace(0, 1, 7), rng.uniform(-1, 1, 7)))
    ribbon(ctx, c, wv, v, a)


def line(ctx, pts, width, v=0, a=1.0, smooth=True):
    """A line laid with the brush, not a pen: it lands, swells and thins a
    little along its run and lifts off at its end, over a few pixels whatever
    its length, so long lines keep their weight and short ones still taper."""
    c = spline(pts) if smooth and len(pts) > 2 else dense(pts, 0.5)
    run = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(c, axis=0).T))])
    total = max(run[-1], 1e-9)
    ends = np.minimum(np.clip(run / min(3.0 + width, total / 3), 0, 1),
                      np.clip((total - run) / min(6.0 + 2 * width, total / 2), 0, 1))
    swell = 1 + 0.18 * np.sin(run / 17.0 + 0.7 * len(pts) + width)
    ribbon(ctx, c, width * swell * (0.3 + 0.7 * ends ** 0.6), v, a)


def ellipse(ctx, cx, cy, rx, ry, v, a=1.0, angle=0.0, stroke=None):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    if stroke:
        ctx.set_line_width(stroke)
        grey(ctx, v, a)
        ctx.stroke()
    else:
        grey(ctx, v, a)
        ctx.fill()


def radial(ctx, cx, cy, r, v_in, v_out, a_in=1.0, a_out=0.0):
    """Soft round wash."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, v_in / 255, v_in / 255, v_in / 255, a_in)
    g.add_color_stop_rgba(1, v_out / 255, v_out / 255, v_out / 255, a_out)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


# ---------------------------------------------------------------- numpy helpers

def _blur1(a, sigma, axis):
    if sigma <= 0:
        return a
    r = int(3 * sigma) + 1
    x = np.arange(-r, r + 1)
    k = np.exp(-x * x / (2 * sigma * sigma))
    k /= k.sum()
    if axis == 0:
        p = np.pad(a, ((r, r), (0, 0)), mode="edge")
        return sum(k[i] * p[i:i + a.shape[0]] for i in range(2 * r + 1))
    p = np.pad(a, ((0, 0), (r, r)), mode="edge")
    return sum(k[i] * p[:, i:i + a.shape[1]] for i in range(2 * r + 1))


def blur(a, sigma, sigma_x=None):
    """Gaussian blur; a second sigma makes it longer across than down."""
    return _blur1(_blur1(a, sigma, 0), sigma if sigma_x is None else sigma_x, 1)


def smooth_noise(shape, rng, sigma, sigma_x=None):
    n = blur(rng.standard_normal(shape), sigma, sigma_x)
    return n / (n.std() + 1e-9)


def text_layer(w, h, text, font, size, xy=(0, 0), vertical=False, spacing=0, index=NOTO_JP, anchor="la",
               aa=True, tracking=0):
    """Text coverage 0..1 set with a real font (PIL/FreeType)."""
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    if not aa:
        d.fontmode = "1"
    f = ImageFont.truetype(FONTS.get(font, font), size, index=index)
    if vertical:
        x, y = xy
        for ch in text:
            d.text((x, y), ch, fill=255, font=f, anchor="ma")
            y += size + spacing
    elif tracking:
        # letter-spaced line, centred on xy
        widths = [f.getlength(ch) for ch in text]
        total = sum(widths) + tracking * (len(text) - 1)
        x = xy[0] - total / 2
        for ch, cw in zip(text, widths):
            d.text((round(x), xy[1]), ch, fill=255, font=f, anchor="lm")
            x += cw + tracking
    else:
        d.text(xy, text, fill=255, font=f, anchor=anchor)
    return np.asarray(img, dtype=np.float64) / 255.0


def glyph(size_box, ch, font, size, index=NOTO_JP, offset=(0, 0)):
    """One character centred in a box, coverage 0..1."""
    w, h = size_box
    img = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(img)
    f = ImageFont.truetype(FONTS.get(font, font), size, index=index)
    d.text((w / 2 + offset[0], h / 2 + offset[1]), ch, fill=255, font=f, anchor="mm")
    return np.asarray(img, dtype=np.float64) / 255.0


# ---------------------------------------------------------------- levels

LEVEL_ARR = np.array(LEVELS, dtype=np.float64)
RAMP = list(range(16))          # indexes of the 16-step ramp
ALL = list(range(18))           # ramp plus the two mid greys


def quantize(values, allowed, dither=None):
    """Nearest allowed palette index per pixel; dither adds a fixed offset field."""
    v = np.asarray(values, dtype=np.float64)
    if dither is not None:
        v = v + dither
    allowed = sorted(allowed, key=lambda i: LEVELS[i])
    lv = LEVEL_ARR[allowed]
    pos = np.abs(v[..., None] - lv[None, None, :]).argmin(axis=2)
    return np.array(allowed, dtype=np.uint8)[pos]


BAYER4 = np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]) / 16.0 - 0.47


def bayer(shape, amp):
    h, w = shape
    return np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w] * amp


def _neighbour_gap(idx, level):
    """Per pixel, how far the nearest of its 8 neighbours' greys is from level."""
    h, w = idx.shape
    p = np.pad(LEVEL_ARR[idx].astype(np.float64), 1, constant_values=np.inf)
    return np.min([np.abs(p[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] - level)
                   for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dy or dx], axis=0)


def ensure_levels(idx, allowed, where, values=None):
    """Make every allowed index occur: plant missing ones in `where`, beside the
    drawn grey nearest them and, of those pixels, at the one whose intended
    value is closest, so the change is invisible (the closest value alone can
    be a lone white dot in a shaded face)."""
    drawn = idx
    idx = idx.copy()
    present = set(np.unique(idx).tolist())
    ys, xs = np.nonzero(where)
    vals = values[ys, xs] if values is not None else LEVEL_ARR[idx[ys, xs]]
    used = set()
    for i in allowed:
        if i in present:
            continue
        # next to the drawn greys, not to an earlier planted one, or plants gather in a bright clump
        near = _neighbour_gap(drawn, LEVELS[i])[ys, xs]
        off = np.abs(vals - LEVELS[i])
        order = np.lexsort((off, near))
        for k in order:
            y, x = ys[k], xs[k]
            # never steal the last pixel of another level
            if (y, x) in used or np.count_nonzero(idx == idx[y, x]) <= 1:
                continue
            idx[y, x] = i
            used.add((y, x))
            break
        else:
            raise ValueError("no room to place grey level %d" % i)
    return idx


# ---------------------------------------------------------------- shared pieces

def name_strip(text, font="brush_t", size=None, rng=None):
    """50x120 strip: the name top to bottom in black and dark greys on white."""
    w, h = 50, 120
    n = len(text)
    size = size or (48 if n <= 2 else 38)
    step = (h - 8) / n
    cov = np.zeros((h, w))
    for i, ch in enumerate(text):
        g = glyph((w, int(step) + 8), ch, font, size, index=0)
        y0 = int(4 + i * step - 4)
        hh = min(g.shape[0], h - y0)
        cov[y0:y0 + hh] = np.maximum(cov[y0:y0 + hh], g[:hh])
    cov = np.maximum(cov, _grow(cov) * 0.9)
    cov = blur(cov, 0.35)
    tone = np.zeros((h, w))
    if rng is not None:
        tone = 18 + 28 * smooth_noise((h, w), rng, 3)
    v = 255 - (255 - np.clip(tone, 0, 90)) * np.clip(cov * 1.25, 0, 1)
    v[:2, :], v[-2:, :], v[:, :2], v[:, -2:] = 255, 255, 255, 255
    return v


def _grow(cov):
    """Thicken strokes by one pixel."""
    out = cov.copy()
    out[1:] = np.maximum(out[1:], cov[:-1])
    out[:-1] = np.maximum(out[:-1], cov[1:])
    out[:, 1:] = np.maximum(out[:, 1:], cov[:, :-1])
    out[:, :-1] = np.maximum(out[:, :-1], cov[:, 1:])
    return out


def paper(shape, rng, base=236):
    """Light paper with soft blotches."""
    return base + 6 * smooth_noise(shape, rng, 25)


GRAIN = 5.5


def grain(v, rng, amp=None):
    """Tooth of the paper showing through paper and ink alike: a fine, even
    speckle with only a hint of fibre running across, calm at arm's length."""
    amp = GRAIN if amp is None else amp
    n = 0.3 * smooth_noise(v.shape, rng, 0.5, 1.4) + 0.8 * smooth_noise(v.shape, rng, 0.45)
    return v + amp * n * (0.35 + 0.65 * np.clip(v / 255.0, 0, 1))


def frame_and_fade(v, side, cols, frame=4):
    """Black frame a few pixels wide, and a fade into black along one edge."""
    h, w = v.shape
    x = np.arange(w, dtype=float)
    d = x - frame if side == "left" else (w - 1 - frame) - x
    ramp = np.clip(d / (cols - frame), 0, 1) ** 1.3
    v = v * ramp[None, :]
    v[:frame], v[-frame:], v[:, :frame], v[:, -frame:] = 0, 0, 0, 0
    return v


def light_zone(v, box, floor=232, feather=10):
    """Keep the ground under a name strip light: a soft patch of mist."""
    x0, x1, y0, y1 = box
    h, w = v.shape
    yy, xx = np.mgrid[0:h, 0:w]
    dx = np.maximum(np.maximum(x0 - xx, xx - x1), 0)
    dy = np.maximum(np.maximum(y0 - yy, yy - y1), 0)
    wgt = np.clip(1 - np.hypot(dx, dy) / feather, 0, 1)
    # the same paper fibre as around it, only paler, so the patch does not show
    fibre = floor + 4.0 * np.clip(smooth_noise(v.shape, np.random.default_rng(0), 0.5, 2.2), -3, 3)
    return np.maximum(v, fibre * wgt + v * (1 - wgt))


def normals(c):
    """Unit normals of the dense line c, a quarter turn from its direction."""
    d = np.gradient(c, axis=0)
    ln = np.maximum(np.hypot(d[:, 0], d[:, 1]), 1e-9)
    return np.stack([-d[:, 1] / ln, d[:, 0] / ln], axis=1)


def ribbon(ctx, c, wv, v, a=1.0):
    """Fill a band of widths wv along the dense centre line c."""
    nrm = normals(c)
    left = c + nrm * (wv[:, None] / 2)
    right = c - nrm * (wv[:, None] / 2)
    path(ctx, np.concatenate([left, right[::-1]]))
    ctx.close_path()
    grey(ctx, v, a)
    ctx.fill()


def wash(v, shapes, sigma, tone, strength):
    """Soft-edged ink wash (or light, with a light tone): shapes are closed point
    lists filled on a layer whose coverage is blurred before it is laid on v."""
    h, w = v.shape
    surf, ctx = layer(w, h)
    for pts in shapes:
        path(ctx, spline(pts, closed=True))
        ctx.close_path()
        grey(ctx, 0)
        ctx.fill()
    _, a = read(surf)
    a = blur(a, sigma) * strength
    return v * (1 - a) + tone * a


# ---------------------------------------------------------------- the brush

SS = 4  # figures are painted this many times larger, then reduced by area


def reduce(a, ss=SS):
    """Area filter: mean of each ss x ss block."""
    h, w = a.shape[0] // ss, a.shape[1] // ss
    return a[:h * ss, :w * ss].reshape(h, ss, w, ss).mean(axis=(1, 3))


def reduce_layer(grey_, alpha, ss=SS):
    """Reduce a read() layer: premultiplied, so edges keep their true tone."""
    a = reduce(alpha, ss)
    with np.errstate(divide="ignore", invalid="ignore"):
        g = np.where(a > 0, reduce(grey_ * alpha, ss) / np.maximum(a, 1e-9), 0.0)
    return g, a


def pressure(n, lift=(0.18, 0.3), swell=0.25, rng=None):
    """Width profile of one stroke: the brush lands, presses, and lifts to a hair."""
    t = np.linspace(0, 1, n)
    a0, a1 = lift
    p = np.minimum(1.0, np.minimum((t + 0.03) / max(a0, 1e-3), (1.01 - t) / max(a1, 1e-3)))
    p = np.clip(p, 0.08, 1.0) ** 0.6
    if rng is not None and swell:
        p = p * (1 + swell * np.interp(t, np.linspace(0, 1, 6), rng.uniform(-1, 1, 6)))
    return p


def stroke(ctx, pts, width, v=0, a=1.0, lift=(0.18, 0.3), swell=0.25, dry=0.0, rng=None, smooth=True,
           bristles=5):
    """One brush stroke through pts: width follows the pressure, and with dry > 0
    the bristles run out one by one towards the end, leaving broken streaks."""
    c = spline(pts) if smooth and len(pts) > 2 else dense(pts)
    n = len(c)
    wv = width * pressure(n, lift, swell, rng)
    if not dry or rng is None:
        ribbon(ctx, c, wv, v, a)
        return
    nrm = normals(c)
    # the core is laid whole; the outer bristles break where the brush runs dry
    ribbon(ctx, c, wv * 0.55, v, a)
    for b in range(bristles):
        o = (b + 0.5) / bristles - 0.5
        cb = c + nrm * (o * wv * 0.8)[:, None]
        end = int(n * (1 - dry * rng.uniform(0.2, 1.0)))
        gap0 = int(n * rng.uniform(0.3, 0.9))
        gap1 = gap0 + int(n * dry * rng.uniform(0.05, 0.25))
        for s0, s1 in ((0, min(gap0, end)), (gap1, end)):
            if s1 - s0 > 2:
                ribbon(ctx, cb[s0:s1], wv[s0:s1] * (1.6 / bristles), v, a)


def pine_clump(ctx, cx, cy, r, rng):
    """A tuft of pine needles laid by hand, no two alike: a pale wash of
    uneven shape, a fan of needles pressed out from the twig, their count,
    spread, length and weight all varying, the fan tipped a little, now and
    then a second smaller fan beside it; darkest along the twig."""
    tilt = rng.uniform(-0.35, 0.35)
    c, s = math.cos(tilt), math.sin(tilt)

    def at(px, py):
        return (cx + px * c - py * s, cy + px * s + py * c)

    wash = [(-1.0, 0.1), (-0.5, -0.45), (0.4, -0.5), (1.0, 0.0), (0.5, 0.3), (-0.6, 0.3)]
    blob(ctx, [at(r * (x + rng.uniform(-0.15, 0.15)), r * (y + rng.uniform(-0.12, 0.12))) for x, y in wash],
         int(rng.uniform(135, 165)), rng.uniform(0.65, 0.85))
    fans = [(0.0, 0.0, 1.0)]
    if rng.random() < 0.3:
        fans.append((rng.choice([-1, 1]) * r * rng.uniform(0.4, 0.7), r * rng.uniform(-0.1, 0.15),
                     rng.uniform(0.45, 0.7)))
    for ox, oy, k in fans:
        n = max(4, int(r * k * rng.uniform(0.9, 1.8)))
        spread = rng.uniform(0.75, 0.98)
        for i in range(n):
            a = math.pi * (1.5 - spread / 2 + spread * (i + rng.uniform(0.2, 0.8)) / n)
            ln = r * k * rng.uniform(0.6, 1.05)
            bx, by = ox + rng.uniform(-0.15, 0.15) * r * k, oy + r * k * 0.3
            stroke(ctx, [at(bx, by), at(bx + ln * math.cos(a), by + ln * 0.62 * math.sin(a))],
                   rng.uniform(0.7, 1.4), int(rng.choice([20, 35, 50, 70])), 0.9, lift=(0.05, 0.7), rng=rng)
        stroke(ctx, [at(ox - r * k * 0.9, oy + r * k * 0.28), at(ox, oy + r * k * rng.uniform(0.3, 0.5)),
                     at(ox + r * k * 0.85, oy + r * k * 0.2)], rng.uniform(1.4, 2.6), 15, lift=(0.2, 0.4), rng=rng)


def dense(pts, step=1.0):
    p = np.asarray(pts, dtype=float)
    out = [p[0]]
    for q0, q1 in zip(p[:-1], p[1:]):
        k = max(2, int(np.hypot(*(q1 - q0)) / step))
        out.extend(q0 + (q1 - q0) * (i / k) for i in range(1, k + 1))
    return np.array(out)


def contour(ctx, pts, width, v, light, a=1.0, dark_gain=0.9, rng=None, gaps=0):
    """Outline of a closed shape: a hair on the lit side, full and wet on the
    shadow side (light: unit vector towards the light, in the drawing's
    coordinates); gaps leaves that many short dry breaks."""
    c = spline(pts, closed=True)
    c = np.concatenate([c, c[:1]])
    nrm = -normals(c)
    area = np.sum(c[:-1, 0] * c[1:, 1] - c[1:, 0] * c[:-1, 1])
    if area < 0:
        nrm = -nrm
    shade = np.clip(-(nrm @ np.asarray(light)), 0, 1)
    wv = width * (0.35 + dark_gain * shade)
    wv = _blur1(wv[None, :], 3.0, 1)[0]   # the pressure changes smoothly round the shape
    keep = np.ones(len(c), dtype=bool)
    if gaps and rng is not None:
        for _ in range(gaps):
            i = int(rng.uniform(0, len(c)))
            # the dry breaks fall on the lit side, where the brush is lightest
            if shade[i] < 0.3:
                keep[i:i + max(2, len(c) // 40)] = False
    idx = np.nonzero(keep)[0]
    runs = np.split(idx, np.nonzero(np.diff(idx) > 1)[0] + 1)
    for r in runs:
        if len(r) > 2:
            ribbon(ctx, c[r], wv[r], v, a)


def edge(ctx, pts, width=2.4, v=12, light=(-0.45, -0.89)):
    """The figures' pressed outline on a background's shape drawn with
    straight sides (pts, a closed polygon): the same weights, a hair towards
    the light and full away from it."""
    contour(ctx, dense(list(pts) + [pts[0]], 3.0)[:-1], width, v, light, dark_gain=1.1)


def crescent(cov, light, d, soft=1.0):
    """The part of a shape turned from the light: cov minus itself moved d pixels
    towards the light.  Laid as a flat wash with a soft edge."""
    dx, dy = int(round(light[0] * d)), int(round(light[1] * d))
    moved = np.zeros_like(cov)
    h, w = cov.shape
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    moved[yd, xd] = cov[ys, xs]
    return np.clip(blur(cov * (1 - moved), soft), 0, 1) * cov


# ---------------------------------------------------------------- the finishing pass

WASH_TONES = (0, 17, 64, 112, 170, 218, 240, 255)   # black, ink, dark, mid and pale washes, bone, paper, glint


def _upsample(a, ss):
    img = Image.fromarray(np.asarray(a, dtype=np.float32), "F")
    return np.asarray(img.resize((a.shape[1] * ss, a.shape[0] * ss), Image.BILINEAR), dtype=np.float64)


def inward(inside, limit):
    """Distance of each inside pixel from the outside, up to limit: erosion by
    a cross and a square in turn, which grows nearly round."""
    d = np.full(inside.shape, float(limit))
    cur = inside.copy()
    for k in range(int(limit)):
        p = np.pad(cur, 1, constant_values=False)
        nxt = p[1:-1, 1:-1] & p[:-2, 1:-1] & p[2:, 1:-1] & p[1:-1, :-2] & p[1:-1, 2:]
        if k % 2:
            nxt &= p[:-2, :-2] & p[:-2, 2:] & p[2:, :-2] & p[2:, 2:]
        d[cur & ~nxt] = k + 0.5
        cur = nxt
    d[~inside] = 0.0
    return d


def _posterise(v, rng, tones):
    """Smooth ramps snapped to flat washes whose edges wander a little; flat
    fills and sharp edges (the brush's own lines) are left as they were."""
    lv = np.asarray(tones, dtype=np.float64)
    wob = v + 3.0 * smooth_noise(v.shape, rng, 2.0)
    snap = lv[np.abs(wob[..., None] - lv).argmin(axis=-1)]
    gy, gx = np.gradient(v)
    gm = np.hypot(gx, gy)
    ramp = np.clip((blur(gm, 1.0) - 0.5) / 1.0, 0, 1) * (1 - np.clip((gm - 22.0) / 30.0, 0, 1))
    return snap * ramp + v * (1 - ramp)


def worked(v, a, seed, press=0.8, streak=0.0):
    """A finished figure gone over once more by hand, clear of its outline:
    lines and the dark side of every edge pressed darker, as ink pools where a
    wash stops, and with streak > 0 the mid washes dragged into long upright
    streaks, as a loaded brush leaves them on cloth or straw.  Pale paper,
    bone and the ink blacks stay as they were."""
    rng = np.random.default_rng(seed)
    v = np.asarray(v, dtype=np.float64)
    inside = np.asarray(a) >= 0.5
    clear = np.clip(inward(inside, 3) - 1.5, 0, 1)   # the outline's two pixels are finish's own
    fill = inside.astype(np.float64)
    around = blur(v * fill, 1.0) / np.maximum(blur(fill, 1.0), 1e-9)
    out = v - press * np.clip(around - v, 0, 60) * clear
    if streak:
        mid = np.clip(1 - np.abs(v - 120) / 90, 0, 1)   # nothing at bone or ink
        out = out + streak * smooth_noise(v.shape, rng, 5.0, 2.0) * mid * clear
    return np.where(inside, np.clip(out, 0, 255), v)


def finish(g, a, seed, light=(-0.45, -0.89), weight=1.0, tones=WASH_TONES, ss=SS, bare=None, firm=False):
    """Every figure's finishing pass: washes laid flat (tones=None keeps the
    washes as painted), then one ink outline round the silhouette, a hair on
    the lit side, pressed to 2-3 px on the shadow side and at the corners,
    swelling and thinning along its run and broken where the brush went dry.
    The outline lies inside the coverage, so the figure's mask does not
    change.  Where bare (a coverage like a) is set, as on a shadow cast on the
    ground, no outline is laid.  A firm outline presses harder away from the
    light and breaks cleanly: on black a pale figure with no dark robe or hair
    to hold it, like bone, has nothing but its outline to keep its shape."""
    rng = np.random.default_rng(seed)
    v = np.asarray(g, dtype=np.float64)
    if tones:   # None keeps graded washes as painted
        v = _posterise(v, rng, tones)
    if weight <= 0:
        return v
    A = _upsample(a, ss)
    inside = A >= 0.5
    lim = 4.0 * weight * ss + 2
    d = inward(inside, lim)
    # the outline's side: normals from the softened silhouette
    B = blur(inside.astype(np.float64), 1.5 * ss)
    gy, gx = np.gradient(B)
    ln = np.maximum(np.hypot(gx, gy), 1e-9)
    shade = np.clip((gx * light[0] + gy * light[1]) / ln, 0, 1)   # facing away from the light
    # corners: where little of the neighbourhood is figure, the brush turns and presses
    corner = np.clip((0.5 - blur(inside.astype(np.float64), 2.5 * ss)) * 3, 0, 1)
    swell = smooth_noise(A.shape, rng, 3.0 * ss)
    dry = smooth_noise(A.shape, rng, 2.0 * ss)
    if firm:
        wv = weight * (0.75 + 1.7 * shade + 0.8 * corner) * (1 + 0.35 * swell)
        wv = np.where((dry > 1.0) & (shade < 0.35), wv * 0.15, wv)   # dry breaks on the lit side
    else:
        # a light hand: a hair towards the light, about two pixels away from it,
        # swelling and thinning along the run
        wv = weight * (0.75 + 1.4 * shade + 0.6 * corner) * (1 + 0.35 * swell)
        # dry breaks on the lit side, the line thinning into them rather than stopping short
        wv = wv * (1 - 0.85 * np.clip((dry - 0.9) / 0.4, 0, 1) * (shade < 0.35))
    band = inside & (d < wv * ss)
    if bare is not None:
        band &= _upsample(bare, ss) < 0.5
    tone = 44 - 30 * shade
    V = _upsample(v, ss)
    V = np.where(band, tone, V)
    return reduce(V * A, ss) / np.maximum(a, 1e-9) * (a > 0)
