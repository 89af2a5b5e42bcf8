"""Form `rokuroku`: the woman whose head flies on a stretching neck."""
import math

import cairo
import numpy as np

import brush
import ink

# Centre line of the neck, c(r) at picture row r, through points chosen so the
# head's joints meet the neck's top end on every frame of the stretching act.
# The turn at the right side is spread over some 80 rows so it bends as flesh
# does, not as an elbow; the joints' rows still sit within their reach.
NECK_PTS = [(0, 13), (22, 8.5), (46, 2.5), (67, 12), (116, 48), (154, 82), (185, 97), (207, 99.5), (228, 98),
            (246, 88), (266, 68), (298, 37), (345, 27), (370, 20), (379, 20)]
NECK_H, NECK_PIC_W = 380, 104


def neck_centre():
    dense = ink.spline(NECK_PTS, steps=40)
    order = np.argsort(dense[:, 0], kind="stable")
    return np.interp(np.arange(NECK_H), dense[order, 0], dense[order, 1])


def neck_width(r):
    """A woman's neck, slimmest under the chin and fuller towards the
    shoulders, into which it flares; flesh swells and slims a little along it."""
    r = np.asarray(r, dtype=float)
    t = np.clip(r, 0, NECK_H) / NECK_H
    wobble = 0.6 * np.sin(r / 23.0 + 0.7) + 0.3 * np.sin(r / 9.5)
    return 11.0 + 8.5 * t + wobble * np.clip(r / 30, 0, 1) + 12.0 * np.clip((r - 295) / 85, 0, 1) ** 2


def drawn_centre(c):
    """Where the neck is drawn: on the centre line, but pulled in where its
    full width would leave the picture (by at most a few pixels; where it
    still touches the side, up to two pixels are cut, which lets the bends
    reach the places the heads' joints ask for)."""
    rows = np.arange(NECK_H)
    half = neck_width(rows) / 2
    d = np.clip(c, half - 1.5, NECK_PIC_W + 1.5 - half) - c
    # smoothed twice, so the S bends round instead of kinking where it is pulled in
    c = c + ink.blur(d[:, None], 10.0, 0.0)[:, 0]
    return ink.blur(c[:, None], 5.0, 0.0)[:, 0]


C = drawn_centre(neck_centre())
# Joints (head-local x at y 38) from the rows where each head meets the neck.
J0 = round(np.mean([10 + C[370], 27 + C[46]]))
J2 = round(np.mean([95 + C[345], 85 + C[298], 40 + C[154], 110 + C[67]]))
J4 = round(np.mean([39 + C[261], 10 + C[230], 10 + C[193], 61 + C[116], 107 + C[46]]))
J12 = (10 + C[0], 10)
STUB_W = neck_width(0) + 0.5
FACE_WIDEN = 1.12


# the faces' tones: the lit edge no brighter than a face, the washes a face's modelling
SKIN_LIT, SKIN, SKIN_MID, SKIN_SHADOW = 232, 222, 182, 140


def soft(ctx, sigma, tone, draw, a=1.0, scale=ink.SS):
    """A wash with a soft edge: the shapes draw(c) fills, under ctx's own
    transform, blurred by sigma picture pixels and laid in tone only over what
    is already painted (and inside ctx's clip), so the coverage never grows."""
    lay(ctx, np.clip(ink.blur(coverage(ctx, draw), sigma * scale) * a, 0, 1), tone)


def coverage(ctx, draw):
    """What draw(c) fills under ctx's own transform, at the target's pixels."""
    tgt = ctx.get_target()
    surf, c2 = ink.layer(tgt.get_width(), tgt.get_height())
    c2.set_matrix(ctx.get_matrix())
    draw(c2)
    return ink.read(surf)[1]


def lay(ctx, al, tone):
    """Ink of coverage al (at the target's pixels) in tone, only over what is
    already painted (and inside ctx's clip)."""
    h, w = al.shape
    m = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    buf = np.ndarray((h, m.get_stride()), dtype=np.uint8, buffer=m.get_data())
    buf[:, :w] = (al * 255 + 0.5).astype(np.uint8)
    m.mark_dirty()
    ctx.save()
    ctx.identity_matrix()
    ctx.set_operator(cairo.OPERATOR_ATOP)
    ink.grey(ctx, tone)
    ctx.mask_surface(m, 0, 0)
    ctx.restore()


def brushed(ctx, shape, strokes, tone, rng):
    """The shapes shape(c) fills gone over with a brush in tone: each stroke
    (dense centre line, widths along it, where it runs dry) is one lock laid
    from the crown to its tip (see lock_stroke); none of it leaves the shapes,
    so the outline stays the one the ribbons drew."""
    inside = coverage(ctx, shape)
    scale = math.hypot(*ctx.user_to_device_distance(1.0, 0.0))
    canvas = brush.Canvas(inside.shape[1], inside.shape[0])
    for c, wv, dry_at in strokes:
        dev = np.array([ctx.user_to_device(*q) for q in c])
        lock_stroke(canvas, dev, np.asarray(wv) * scale, rng, dry_at, HAIR_SPACING * scale)
    lay(ctx, canvas.coverage() * inside, tone)


def lock_stroke(canvas, c, wv, rng, dry_at, spacing):
    """One lock laid by a brush as wide as the lock, along its dense centre
    line c with widths wv (surface pixels): its hairs pressed together into one
    solid black from the crown, and past dry_at (0..1 along it) each hair thins
    as the ink runs out, so that long unbroken lines of the ground open between
    them (strands, not specks), until the lock's taper gathers them into its tip."""
    t = np.linspace(0, 1, len(c))
    nrm = ink.normals(c)
    dryness = np.clip((t - dry_at) / (1 - dry_at), 0, 1)
    n = max(2, int(round(wv.max() / spacing)))
    b = brush.Brush("classic/pen")
    for i in range(n):
        o = (i + 0.5 + rng.uniform(-0.2, 0.2)) / n - 0.5
        p = c + nrm * (o * wv)[:, None]
        # the hairs run on into the tip, the lock's taper gathering them; now and
        # then one runs dry and lifts a little before it
        end = 1.0 if rng.uniform() < 0.7 else rng.uniform(0.75, 0.95)
        keep = t <= end
        # (wet, each hair's mark overlaps its neighbours'; dry, it covers a third of the way to them)
        thin = 0.7 - 0.45 * dryness * rng.uniform(0.85, 1.15)
        lift = np.clip((end - t) / 0.12, 0.3, 1)
        r = spacing * thin * lift * (1 + 0.08 * ink.smooth_noise((1, len(t)), rng, 20.0)[0])
        canvas.stroke(b, p[keep], 1.0, np.maximum(r[keep], 0.3), 1.0 - 0.15 * t[keep])


def _frame(c):
    """Unit normals of a dense line, turned to point right (away from the lamp),
    and the distance run along it."""
    d = np.gradient(c, axis=0)
    ln = np.maximum(np.hypot(d[:, 0], d[:, 1]), 1e-9)
    nrm = np.stack([-d[:, 1] / ln, d[:, 0] / ln], axis=1)
    return nrm * np.sign(nrm[:, 0:1] + 1e-9), np.cumsum(ln)


def flesh(ctx, c, wv, rng, throat=True, dim=0.0):
    """A length of neck along the dense centre line c with widths wv, in the
    faces' hand: pale skin, a soft mid wash down the side away from the lamp
    that follows the neck round its bends, a darker wash in its hollow, a pale
    light along the lit side; with throat, the long tendon in a few pale
    broken strokes (no rings of creases: they make a neck a pipe).  dim
    darkens all its tones (a shaded head's stub)."""
    side, along = _frame(c)
    n = len(c)
    lo = ink.smooth_noise((n, 1), rng, 10.0)[:, 0]
    # the throat's contour swells and slims with the muscle under it; the nape's runs smooth
    bump = 1.2 * (0.5 + 0.5 * np.sin(along / 29.0 + 1.0)) * (0.6 + 0.4 * np.sin(along / 11.0))
    c = c - side * (bump / 2)[:, None]
    wv = wv + bump
    ink.ribbon(ctx, c, wv, SKIN - dim)

    def band(frac, inset, shift=1.0):
        fw = wv * frac
        return lambda c2: ink.ribbon(c2, c + shift * side * ((wv - fw) / 2 - inset)[:, None], fw, 0)

    soft(ctx, 2.2, SKIN_MID - dim, band(0.55 + 0.08 * lo, -1.0))
    soft(ctx, 1.6, SKIN_SHADOW - dim, band(0.26 + 0.05 * np.roll(lo, n // 3), 0.2))
    soft(ctx, 1.2, SKIN_LIT - dim, band(0.22 + 0.05 * np.roll(lo, n // 2), 1.0, -1.0))
    if not throat:
        return
    # the throat's line: one thin stroke a third in from the lit edge, in two lengths that
    # break where the neck turns, lifting off at both ends
    cut = int(rng.integers(n // 3, 2 * n // 3))
    for s0, s1 in ((int(rng.integers(14, 26)), cut - 6), (cut + 4, n - int(rng.integers(30, 44)))):
        tc = c[s0:s1] - side[s0:s1] * (wv[s0:s1] * rng.uniform(0.14, 0.2))[:, None]
        ink.stroke(ctx, tc[::3], rng.uniform(0.55, 0.7), rng.uniform(168, 180), 0.85, lift=(0.25, 0.35),
                   smooth=False, rng=rng)


def neck_line(r0, r1, step=2):
    rows = list(range(r0, r1, step))
    return np.array([(C[min(max(r, 0), NECK_H - 1)], r) for r in rows], dtype=float)


# The face at the neck's top: where it sits, and what of it may show (inside both
# covering heads' outlines, and clear of the throat below head(14)'s chin).
NECK_FACE = (14.0, 13.0)
NECK_FACE_CLIP = [(1, -10), (25.5, -10), (25.5, 4), (31, 8), (40, 14), (40, 26), (27, 26), (27, 40), (1, 40)]


def draw_neck(ctx, rng):
    hair_behind(ctx, np.random.default_rng(NECK_SEED + 3))
    c = neck_line(-6, NECK_H + 6, 1)
    wv = neck_width(c[:, 1])
    flesh(ctx, c, wv, rng)
    side, _ = _frame(c)
    # just under the jaw, the two soft folds of a woman's throat
    for r, k, tone in ((25, 0.75, 150), (32, 0.55, 168)):
        i = r + 6
        p0 = c[i] - side[i] * (wv[i] * 0.4)
        p1 = c[i] + side[i] * (wv[i] * 0.12)
        ink.stroke(ctx, [p0, (p0 + p1) / 2 + (0, 1.0), p1], k, tone, 0.8, lift=(0.35, 0.5))
    x, y = C[NECK_H - 1], NECK_H
    nape_hair(ctx, c, wv, side, rng)
    marks = neck_face(ctx)
    kimono_collar(ctx, x, y)
    return marks


HAIR_ROWS = 40   # the hair under the head reaches no lower
# The heads' hair: a grey ground under the brush, which shows through as strands
# of light where the brush runs dry, the brush's ink, and how many pixels apart
# its hairs are (more than one, or the dry strands blur into one grey).
HAIR_GROUND, HAIR_INK, HAIR_SPACING = 100, 6, 3.0
HAIR_SEED = 400


def hair_behind(ctx, rng):
    """Her hair behind the nape, under the head: one black mass from behind the
    ear, falling behind the neck and swept back as she rises, parting low down
    into three locks of their own lengths that end in brush tips, with light
    along its strands and a pale rim on its outer edge, so black hair reads on
    black.  It stays where either head covers it on the stage."""
    ink.blob(ctx, [(14, -3), (23.5, -3), (27.8, 4), (32, 12), (33.5, 20), (27, 22), (20, 18), (15, 10)], 12)
    for x0, x1, end, w, tone in ((16, 25, 30.5, 9.0, 16), (19, 30.5, 34.5, 8.0, 8), (22, 35, 37.5, 6.5, 20)):
        t = np.linspace(0, 1, 40)[:, None]
        x = x0 + (x1 - x0) * t ** 1.2
        c = np.hstack([x, -3 + (end + 3) * t])
        ink.ribbon(ctx, c, w * (1 - t[:, 0]) ** 0.6 + 0.3, tone)
    # light along the strands, following the fall, each its own length
    for k, (a, b) in enumerate(((0.25, 0.8), (0.45, 0.95))):
        t = np.linspace(a, b, 12)[:, None] * rng.uniform(0.9, 1.0)
        x = 17.5 + 5 * k + (11 + 4 * k) * t ** 1.2 + 1.5 * t
        pts = np.hstack([x, -3 + (30 + 3 * k) * t])
        ink.stroke(ctx, pts, rng.uniform(0.9, 1.1), rng.uniform(130, 160), 0.9, lift=(0.2, 0.6), smooth=False,
                   rng=rng, dry=0.3)
    # the rim of lamplight down the outer edge, lifting before the tip
    ink.stroke(ctx, [(24.5, -1), (28, 5), (31.5, 13), (33.8, 22), (35, 31)], 1.4, 205, 0.9,
               lift=(0.1, 0.45), rng=rng)


def neck_face(ctx):
    """The neck's top end as it is under the head: her whole face, as the heads
    draw it, cut by the picture's top edge at the crown.  On the stage a head
    always covers these rows, so what is drawn stays inside where both heads
    that cover it reach (NECK_FACE_CLIP); seen alone, they make the neck a
    woman's neck.  Returns draw_face's pixels."""
    ctx.save()
    ink.path(ctx, NECK_FACE_CLIP)
    ctx.clip()
    marks = draw_face(ctx, NECK_FACE[0], NECK_FACE[1], 0.0, 1)
    crown_rim(ctx, NECK_FACE[0], NECK_FACE[1], 1)
    ctx.restore()
    return marks


def nape_hair(ctx, c, wv, side, rng):
    """Her hair gathered at the nape: one black lock lying down the back of the
    neck from under the head, tapering to a point, with the pale rim on its lit
    edge that lets black hair read on a black night."""
    i0, i1 = 4, 70
    n = i1 - i0
    t = np.linspace(0, 1, n)
    width = 7.0 * (1 - t) ** 0.9 + 0.4
    # it lies over the nape's edge, half on the skin, half standing off it
    off = wv[i0:i1] / 2 - width * 0.15 + 1.0 * t + 0.5 * np.sin(t * 3.0)
    sc = c[i0:i1] + side[i0:i1] * off[:, None]
    ink.ribbon(ctx, sc, width, 14)
    # the rim of lamplight along its outer edge, lifting off before the tip
    # (inside the contour the finishing pass lays round it)
    rim = sc + side[i0:i1] * np.maximum(width / 2 - 2.0, 0)[:, None]
    ink.stroke(ctx, rim[1:-12:2], 1.2, 168, 0.9, lift=(0.15, 0.5), smooth=False, rng=rng)


def kimono_collar(ctx, x, y, scale=ink.SS, clip=False):
    """The neck rises out of a kimono: at the picture's foot the crossed collar
    opens onto the slope of her shoulder.  She lies on her side, so the robe
    stands out beyond the neck only on the right, where her shoulder rises; on
    the left there is only bedding, so there it keeps to the neck's own width.
    The room paints the same collar where the neck's foot lands, so the two
    meet wherever the neck's picture ends (clip keeps its shading on the robe
    where the ground round it is painted too)."""
    # (its far edge follows the sleeper's own shoulder to the quilt's turned-back edge)
    robe = [(x + 1, y + 2), (x + 10, y - 13), (x + 17, y - 26), (x + 24, y - 28.5), (x + 31.5, y - 27),
            (x + 37, y - 22), (x + 30.5, y - 12), (x + 23, y + 2)]
    ink.blob(ctx, robe, 78)
    # and her robe's near front below the crossed collar, on the neck's own width (a pale
    # lapel there stood off the bedding as a white shard)
    front = [(x - 11, y - 12), (x + 1, y + 1.5), (x + 1, y + 3), (x - 13, y + 3), (x - 16, y - 0.5), (x - 16, y - 7)]
    ink.poly(ctx, front, 78)
    # the robe turns from the lamp down the shoulder's far slope
    ctx.save()
    if clip:
        ink.path(ctx, ink.spline(robe, closed=True))
        ctx.close_path()
        ctx.clip()
    soft(ctx, 1.6, 56, lambda c2: ink.blob(c2, [(x + 26, y - 32), (x + 42, y - 28), (x + 30, y + 4),
                                               (x + 18, y + 4), (x + 24, y - 14)], 0), scale=scale)
    ctx.restore()
    # the white under-collar, a band round the throat crossing into the V
    for pts, tone in (([(x - 9, y - 14), (x - 4, y - 8), (x + 3, y + 1)], 226),
                      ([(x + 17, y - 27), (x + 10, y - 13), (x + 1, y + 1)], 232)):
        ink.brush(ctx, pts, 4.0, tone, taper=(0.1, 0.05))
    # the outer collar edges, the wearer's left (on the right here) crossing over
    ink.stroke(ctx, [(x - 11, y - 12), (x - 5, y - 6), (x + 1, y + 1.5)], 1.6, 25, lift=(0.3, 0.1))
    ink.stroke(ctx, [(x + 21, y - 28), (x + 14, y - 13), (x + 4, y + 1.5)], 2.0, 20, lift=(0.2, 0.1))
    # the fold of the sleeve at the shoulder
    ink.stroke(ctx, [(x + 27, y - 22), (x + 25, y - 12), (x + 21, y - 1)], 0.9, 44, 0.8, lift=(0.3, 0.4))


def neck_bare(a):
    """Where the neck's finishing pass lays no outline: across the cut at its
    top, which a head always covers, and round the hair under the head, whose
    dark outline would swallow the rim of light that shows it on black."""
    bare = np.zeros_like(a)
    bare[:3] = 1
    rows = np.arange(HAIR_ROWS)[:, None]
    beside = np.arange(a.shape[1])[None, :] > C[rows] + neck_width(rows) / 2 + 1
    bare[:HAIR_ROWS] = np.maximum(bare[:HAIR_ROWS], beside)
    return bare


NECK_SEED = 210
COLLAR_TOP = NECK_H - 30   # the robe's shoulder rises no higher than this row


def neck():
    ss = ink.SS
    surf, ctx = ink.layer(NECK_PIC_W * ss, NECK_H * ss)
    ctx.scale(ss, ss)
    marks = draw_neck(ctx, np.random.default_rng(NECK_SEED))
    return ink.reduce_layer(*ink.read(surf), ss) + (marks,)


def eye_x(side, ft, look):
    """Where the eye on side (-1, 1) sits across the face: the features moved
    by ft, the far eye drawn in a little when the face turns (look)."""
    return side * 5.2 * (1 - 0.06 * abs(look - 1) * side * np.sign(ft)) + ft


def draw_face(ctx, fx, fy, shade, turn, tilt=0.0, size=1.0, look=1.0):
    """A woman's face as the picture scrolls paint it: a full egg of pale skin,
    hair parted in the middle and drawn down over the temples, long narrow eyes
    under heavy lids, thin high brows, a small hooked nose line and a small
    mouth.  look moves the features across the face (a flying head's face
    turned towards where it flies).  Returns the features' pixels to set again
    after the reduction (see feature_marks) and the eyes' whites."""
    ft = turn * look
    glints = []
    ctx.save()
    ctx.translate(fx, fy)
    ctx.rotate(tilt)
    ctx.scale(FACE_WIDEN * size, size)   # a full, round face, as the old painters drew women
    # an egg-shaped face, full at the cheeks and narrowing to a small chin
    oval = [(12.5 * math.cos(a) * (1 - 0.2 * max(0.0, math.sin(a)) ** 2), 16 * math.sin(a))
            for a in np.linspace(0, 2 * math.pi, 20, endpoint=False)]
    skin = 234 - 100 * shade
    ctx.save()
    ink.blob_clipped(ctx, oval, skin)   # washes stay on the face, so the shaded twin keeps the outline
    # the modelling in soft washes: the cheek and temple away from the lamp, the sockets
    # of the eyes, the shadow under the nose and lip, and under the jaw where the face turns under
    t = turn
    soft(ctx, 1.0, skin - 34, lambda c: ink.blob(c, [(5 * t, -17), (14 * t, -8), (14 * t, 8), (7 * t, 16),
                                                     (3 * t, 16), (7.5 * t, 6), (8 * t, -5)], 0))
    # (the sockets, the nose's shadow and the lip's move with the features, or
    # on a turned face they lie on the cheek as a smudge)
    soft(ctx, 0.8, skin - 26, lambda c: [ink.ellipse(c, eye_x(s_, ft, look), -2.6, 3.8, 2.4, 0) for s_ in (-1, 1)])
    nx = 1.1 * (ft - t)
    soft(ctx, 0.7, skin - 30, lambda c: ink.blob(c, [(nx + 1.4 * t, -2), (nx + 3.2 * t, 4), (nx + 1.4 * t, 6.2),
                                                     (nx - 0.6 * t, 5.4), (nx + 0.8 * t, 3)], 0))
    soft(ctx, 0.6, skin - 24, lambda c: ink.ellipse(c, 0.9 * ft, 11.4, 2.2, 0.9, 0))
    soft(ctx, 1.1, skin - 44, lambda c: ink.blob(c, [(-13, 10), (-5, 15.5), (3 * t, 17.5), (13, 10),
                                                     (13, 22), (-13, 22)], 0))
    # and the light on the brow and the near cheek
    soft(ctx, 1.2, min(skin + 10, 246), lambda c: ink.blob(c, [(-6 * t, -13), (1 * t, -12.5), (-2 * t, -6),
                                                               (-8.5 * t, 1), (-10 * t, -6)], 0))
    ctx.restore()
    ctx.restore()
    # the face's outline: a thin pale line, a hair towards the lamp, fuller at the far cheek and chin
    ink.contour(ctx, oval, 0.8, 60, (-0.7 * turn, -0.7), dark_gain=1.0)
    # hair parted in the middle, drawn down over the temples in two wings,
    # and falling in a lock down each side of the face past the chin
    for side in (-1, 1):
        ink.blob(ctx, [(side * 0.7, -18.5), (side * 0.7, -13.2), (side * 5, -12.6), (side * 10, -9.5),
                       (side * 13.2, -3), (side * 15.5, -8), (side * 13, -15.5), (side * 6, -19.5)], 12)
        ink.blob(ctx, [(side * 11.5, -9), (side * 15, -2), (side * 15.6, 9), (side * 14.2, 18),
                       (side * 12.4, 22.5), (side * 12.2, 12), (side * 12.6, 1)], 16)
        # strands of light along the wing and the lock
        ink.stroke(ctx, [(side * 1.6, -16.5), (side * 7, -14.2), (side * 12.2, -9.4)], 0.5, 170, 0.9,
                   lift=(0.2, 0.4))
        ink.stroke(ctx, [(side * 13.2, -6), (side * 14.3, 4), (side * 13.5, 17)], 0.5, 150, 0.9,
                   lift=(0.2, 0.4))
    # the parting: a line of pale scalp from the brow to the crown
    ink.stroke(ctx, [(0, -13.6), (0.2 * ft, -16.5), (0.5 * ft, -19.5)], 0.7, 200, 0.9, lift=(0.1, 0.5))
    for side in (-1, 1):
        ex = eye_x(side, ft, look)
        outer = side   # the outer corner of each eye lifts a little
        far = side == turn
        # the eye half closed under a heavy lid, looking down: a slim almond, the pupil half hidden
        ink.blob(ctx, [(ex - 3.1, -1.0 + 0.3 * outer), (ex, -1.9), (ex + 3.1, -1.0 - 0.3 * outer),
                       (ex, -0.4)], 226 - 60 * shade)
        ink.ellipse(ctx, ex + 0.6 * turn, -0.9, 1.15, 0.95, 10)
        # the white of the eye, on the side the pupil looks away from, laid on after the washes (see glint)
        dx, dy = ctx.user_to_device(ex - 1.7 * turn, -1.1)
        glints.append((int(dy // ink.SS), int(dx // ink.SS)))
        # the upper lid: one stroke pressed in the middle, lifting off past the outer corner
        ink.stroke(ctx, [(ex - 3.6 * outer, -0.7), (ex - 0.8 * outer, -2.2), (ex + 2.2 * outer, -2.0),
                         (ex + 4.0 * outer, -1.1)], 1.1 if far else 1.25, 10, lift=(0.2, 0.45))
        # the lower lid a mere touch
        ink.stroke(ctx, [(ex - 1.6, 0.3), (ex + 1.8, 0.2)], 0.35, 150 - 60 * shade, 0.7, lift=(0.4, 0.4))
        # thin brows, high on the forehead, fading towards the temple
        bx = ex * 0.95
        ink.stroke(ctx, [(bx - 2.6 * outer, -8.0), (bx - 0.2 * outer, -8.7), (bx + 2.9 * outer, -8.2)],
                   0.65 if far else 0.75, 70 - 30 * shade, 0.95, lift=(0.15, 0.65))
    # the nose: one pale line down its shadow side, and the nostril's touch
    ink.stroke(ctx, [(1.1 * ft, 0.8), (1.1 * ft + 0.7 * turn, 3.9), (0.9 * ft, 5.1)], 0.5, 120 - 40 * shade,
               lift=(0.4, 0.3))
    ink.stroke(ctx, [(0.9 * ft - 1.2 * turn, 5.3), (0.9 * ft - 0.4 * turn, 5.5)], 0.5, 95 - 40 * shade, lift=(0.3, 0.3))
    # a small closed mouth, its corners lifted a little: the calm that is the eerie part
    mx = 0.9 * ft
    ink.blob(ctx, [(mx - 1.3, 9.2), (mx, 9.0), (mx + 1.3, 9.2), (mx, 10.0)], 130 - 50 * shade)
    ink.stroke(ctx, [(mx - 2.7, 7.9), (mx - 1.3, 8.9), (mx, 9.05), (mx + 1.3, 8.9), (mx + 2.7, 7.9)], 0.55, 20,
               lift=(0.3, 0.3))
    marks = feature_marks(ctx, ft, turn, look, shade)
    ctx.restore()
    return marks + [(y, x, 255) for y, x in glints]


def feature_marks(ctx, ft, turn, look, shade):
    """The features again as a few sure pixels, laid over the reduced picture
    (where the reduction blurs a stroke of a pixel's width into a smudge): each
    eye's lid a dark line lifting at its outer corner with the iris under it,
    the brows, the nostril and the mouth with its lifted corners, the lower lip.
    Returns (row, column, tone), the darkest tone wherever two meet."""
    best = {}

    def put(x, y, tone):
        dx, dy = ctx.user_to_device(x, y)
        key = (int(dy // ink.SS), int(dx // ink.SS))
        best[key] = min(best.get(key, 255), int(tone))

    for side in (-1, 1):
        ex = eye_x(side, ft, look)
        far = side == turn
        for s_ in np.linspace(-3.0, 3.3, 9):   # s_ runs from the inner corner to the outer
            put(ex + s_ * side, -1.7 + 0.5 * (s_ / 3.2) ** 2 - (0.5 if s_ > 2.4 else 0.0), 40 if far else 24)
        put(ex + 0.6 * turn, -0.5, 8)
        bx = ex * 0.95
        for s_ in np.linspace(-2.0, 2.2, 8):
            put(bx + s_ * side, -8.2 - 0.6 * (1 - (s_ / 2.6) ** 2), (110 if s_ > 1.4 else 84) - 30 * shade)
    put(0.9 * ft - 0.8 * turn, 5.4, 110 - 40 * shade)
    mx = 0.9 * ft
    for s_ in np.linspace(-2.4, 2.4, 5):
        put(mx + s_, 9.0 - 0.9 * (abs(s_) / 2.4) ** 2, 50 if abs(s_) < 1 else 95 - 30 * shade)
    put(mx, 10.4, 190 - 100 * shade)
    return [(y, x, t) for (y, x), t in best.items()]


def crown_rim(ctx, fx, fy, turn, tilt=0.0, size=1.0):
    """A pale rim round the crown of the head on the lamp's side (upper left,
    whichever way the face turns), the lamp's light on the black mass."""
    ctx.save()
    ctx.translate(fx - 1.5 * turn * size, fy - size)
    ctx.rotate(tilt)
    ctx.scale(size, size)
    a0 = math.pi * 0.92
    for j, (rr, tone, sweep) in enumerate(((15.6, 140, 1.5), (14.6, 196, 1.15))):
        pts = [(rr * math.cos(a0 + sweep * s), rr * 19 / 16 * math.sin(a0 + sweep * s))
               for s in np.linspace(0, 1, 9)]
        ink.stroke(ctx, pts, 1.1 - 0.3 * j, tone, 0.95, lift=(0.3, 0.5))
    ctx.restore()


def streaming_hair(ctx, hair, rng, brng):
    """Hair streaming out behind a flying head along the path hair: one black
    mass swept back from the crown and hairline that parts into near-black
    locks of their own width and length, each drawn out to a fine single
    strand, with a pale rim on the lamp's side and a few strands of light,
    so the black hair reads on a black night as the hanging heads' does."""
    path = ink.spline(hair, steps=14)
    n = len(path)
    nrm = ink.normals(path)
    nrm = nrm * -np.sign(nrm[:, 1:2] + 1e-9)   # pointing up, towards the lamp
    t = np.linspace(0, 1, n)
    spread = 30 * (1 - t) + 16 * t
    # the mass, full behind the head, gathering as it streams
    m = int(n * 0.55)
    # (it leaves the crown narrow, so no corner of it stands up off the head)
    wmass = (27 * (1 - t[:m] / 0.55) ** 0.8 + 6) * np.clip(0.45 + t[:m] / 0.12, 0, 1)
    ink.ribbon(ctx, path[:m], wmass, HAIR_GROUND)
    # the locks it parts into: each its own width, length and wave, thinning to
    # a point and on into a single hair; the ground under the brush is grey
    locks = []
    for i, o in enumerate(sorted(rng.uniform(-0.85, 0.85, 7))):
        phase = rng.uniform(0, 6.3)
        wave = (1.0 + 2.0 * t) * np.sin(t * rng.uniform(4, 7) + phase) * t
        # the locks part behind the head and stay parted, drawing a little
        # together towards their tips, which end at lengths of their own
        part = np.clip(t / 0.25, 0, 1) ** 0.6 * (1 - 0.45 * np.clip((t - 0.55) / 0.45, 0, 1))
        c = path + nrm * (o * spread * 0.45 * part + wave)[:, None]
        end = int(n * rng.uniform(0.72, 1.0))
        tt = np.linspace(0, 1, end)
        wv = rng.uniform(7, 11) * (1 - tt) ** 1.1 + 0.3
        tone = [8, 16, 12, 20, 6, 14, 10][i]
        ink.ribbon(ctx, c[:end], wv, HAIR_GROUND + tone)
        locks.append((o, c, end, wv, tone))

    def shape(c2):
        ink.ribbon(c2, path[:m], wmass, 0)
        for _, c, end, wv, _ in locks:
            ink.ribbon(c2, c[:end], wv, 0)
    # the brush: once broad over the mass, wet, then down each lock from the crown to its tip
    strokes = [(path[:m], wmass, 0.9)]
    strokes += [(c[:end], wv * 1.15, brng.uniform(0.35, 0.5)) for _, c, end, wv, _ in locks]
    brushed(ctx, shape, strokes, HAIR_INK, brng)
    for _, c, end, wv, tone in locks:
        # the strand each lock ends in: a hair drawn on past its tip
        k0 = int(end * 0.8)
        ink.stroke(ctx, c[k0:min(end + int(n * 0.06), n):2], 0.45, tone + 10, 0.9, lift=(0.05, 0.9),
                   smooth=False)
    locks = [(o, c[:end], wv) for o, c, end, wv, _ in locks]
    # the rim of lamplight along the mass's upper edge and on into its top lock
    o, c, wv = locks[-1]
    top = np.concatenate([path[2:m // 2] + nrm[2:m // 2] * (wmass[2:m // 2] / 2 - 1.8)[:, None],
                          (c + nrm[:len(c)] * np.maximum(wv / 2 - 1.3, 0)[:, None])[m // 2:int(len(c) * 0.7)]])
    ink.stroke(ctx, top[::2], 1.1, 196, 0.95, lift=(0.1, 0.6), smooth=False, rng=rng)
    # and a dimmer one under it, where the night takes the hair's edge
    low = path[4:m] - nrm[4:m] * (wmass[4:m] / 2 - 1.6)[:, None]
    ink.stroke(ctx, low[::2], 0.7, 96, 0.9, lift=(0.2, 0.6), smooth=False, rng=rng)
    # and a few strands of light on the lamp's side, none alike
    for k in range(6):
        o, c, wv = locks[int(rng.integers(1, len(locks)))]
        e = len(c)
        s0, s1 = int(e * rng.uniform(0.05, 0.3)), int(e * rng.uniform(0.5, 0.8))
        off = rng.uniform(0.0, 0.3)
        sc = c[s0:s1] + nrm[s0:s1] * (off * wv[s0:s1])[:, None]
        ink.stroke(ctx, sc[::2], rng.uniform(0.4, 0.6), rng.uniform(120, 170), 0.9, lift=(0.15, 0.7),
                   smooth=False, rng=rng, dry=0.3)
    # every lock catches the lamp along its upper edge, so the trail keeps its
    # shape on a black night and not only its top lock
    for o, c, wv in locks[:-1]:
        e = len(c)
        s0, s1 = int(e * rng.uniform(0.12, 0.25)), int(e * rng.uniform(0.6, 0.85))
        sc = c[s0:s1] + nrm[s0:s1] * np.maximum(wv[s0:s1] / 2 - 0.9, 0)[:, None]
        ink.stroke(ctx, sc[::2], 0.8, rng.uniform(140, 175), 0.9, lift=(0.2, 0.6), smooth=False, rng=rng,
                   dry=0.2)


def hanging_locks(ctx, fx, fy, bottom, rng, turn, which):
    """Long loose hair hanging below a head: seven locks that fan out a little
    as they fall, each its own shade of black with light along its strands,
    parting from one another lower down and ending in brush tips with a few
    wisps peeling away.  which picks the locks to draw (by their place across the
    hair, -1 left to 1 right), so the neck can pass in front of some and behind others."""
    y0 = fy + 4
    ys = np.arange(y0, bottom, 1.0)
    t = (ys - y0) / (bottom - y0)
    sway = 3.5 * np.sin(t * 4.2 + 0.8) * t   # the hair sways as the head flies
    for i in range(7):
        o = (i - 3) / 3.0
        if not which(o):
            continue
        seed = int(1000 * rng.uniform()) + i
        lr = np.random.default_rng(seed)
        spread = 12.5 + 13.5 * t ** 0.9
        wave = lr.uniform(1.0, 2.8) * np.sin(t * lr.uniform(5, 8) + lr.uniform(0, 6.3)) * t
        xs = fx - 0.5 * turn + sway + o * spread + wave
        c = np.stack([xs, ys], axis=1)
        end = int(len(c) * (1 - lr.uniform(0.0, 0.18) - 0.08 * abs(o)))
        c = c[:end]
        m = len(c)
        tt = np.linspace(0, 1, m)
        # each lock narrows as it falls and comes to a point like a brush's tip
        w = (lr.uniform(7.0, 11.5) - 5.0 * tt ** 0.8) * np.clip((1 - tt) / 0.3, 0.08, 1) ** 0.7
        tone = [10, 24, 16, 6, 18, 28, 12][i]
        split = int(m * 0.68)
        ink.ribbon(ctx, c, w, HAIR_GROUND + tone)
        # the brush down the lock from the crown: wet black under the head, running dry to its tip
        brng = np.random.default_rng([HAIR_SEED, seed])
        brushed(ctx, lambda c2: ink.ribbon(c2, c, w, 0), [(c, w * 1.15, brng.uniform(0.3, 0.45))], HAIR_INK, brng)
        # and a few wisps peel away from its lower part, each lifting to a hair
        for k, fan in enumerate((-1.0, 1.0, -0.3)):
            stop = m - int((m - split) * lr.uniform(0.0, 0.3))
            u = np.linspace(0, 1, stop - split)
            fc = c[split:stop] + np.array([1.0, 0.0]) * (fan * 2.0 * u ** 1.5 + 0.5 * np.sin(u * 5 + k))[:, None]
            ink.stroke(ctx, fc, 1.2, tone + 5 * k, lift=(0.05, 0.8), rng=lr, smooth=False)
        # light along the strands: palest on the side towards the lamp, and at the outer edge
        # (a few, of their own lengths, more on the lamp's side, so they never run as even stripes),
        # and one more down the lower hair, which on a black stage sinks into the night; under
        # the head the hair stays heavy
        strands = int(lr.integers(0, 2)) + (1 if o < 0 else 0)
        for k in range(strands + 1):
            off = lr.uniform(-0.42, 0.42)
            s0 = int(m * (lr.uniform(0.45, 0.6) if k == strands else lr.uniform(0.02, 0.35)))
            s1 = min(s0 + int(m * lr.uniform(0.2, 0.55)), m - 2)
            sc = c[s0:s1] + np.array([1.0, 0.0]) * (off * w[s0:s1])[:, None]
            tone_k = 150 + 60 * (0.4 - off * turn) + lr.uniform(-15, 15)
            ink.stroke(ctx, sc[::2], lr.uniform(0.45, 0.85), min(tone_k, 225), 0.9, lift=(0.1, 0.5),
                       smooth=False, rng=lr, dry=0.4)
        if abs(o) == 1.0:   # a rim of light down the hair's outer edge
            lit = o == -turn
            rim = int(m * 0.85)
            sc = c[:rim] + np.array([o, 0.0]) * (w[:rim] * 0.38)[:, None]
            ink.stroke(ctx, sc[::2], 0.8 if lit else 0.6, 215 if lit else 150, 0.95, lift=(0.1, 0.4),
                       smooth=False, rng=lr, dry=0.3)


def jaw_shadow(ctx, p, size, dim=0.0):
    """The jaw's soft shadow on the top of the neck, at p just under the chin."""
    soft(ctx, 1.5, SKIN_SHADOW - dim, lambda c2: ink.ellipse(c2, p[0], p[1] - 1.5 * size, 8 * size, 4 * size, 0))


def draw_head(ctx, k, face, joint, hair, rng, shade=0.0, turn=1, tilt=0.0):
    """A woman's head: face centre, neck joint, and the path of her streaming hair
    (none for a hanging head, whose hair falls in locks below it).  Head 12
    carries her rising neck on out of the picture; head 14's passes behind its
    hair; the others have a short stub of neck under the chin.  Returns draw_face's pixels."""
    nrng = np.random.default_rng(7)   # the neck's own strokes, apart from the hair's
    fx, fy = face
    jx, jy = joint
    size = 1.0 if hair else HANG_FACE
    if k == 12:   # the rising head's neck runs on from under the chin, under the hair, as the neck draws it
        c = neck_line(-6, NECK_H + 6, 1) + (jx - C[0], jy)
        # (with the neck's own seed, so its tendon and the lock at the nape are the neck picture's, stroke for stroke)
        wv, krng = neck_width(c[:, 1] - jy), np.random.default_rng(NECK_SEED)
        flesh(ctx, c, wv, krng)
        nape_hair(ctx, c, wv, _frame(c)[0], krng)
        r = int(fy + 16 - jy)
        jaw_shadow(ctx, c[r + 6], 1.0)
    ink.ellipse(ctx, fx - 1.5 * turn * size, fy - size, 17.5 * size, 19 * size, 14, angle=tilt)
    if hair:   # (the brush's own rng: the same strokes for a head and its shaded twin)
        streaming_hair(ctx, hair, rng, np.random.default_rng(HAIR_SEED + k))
    else:
        # the middle locks fall behind the neck, the outer ones in front of it
        hanging_locks(ctx, fx, fy, HEADS[k][0][1] - 1, rng, turn, lambda o: abs(o) < 0.5)
    # neck stub from under the chin, as the neck picture draws it
    if jy >= 30:
        if hair:
            stub = [(fx - 1 * turn, fy + 11), ((fx + jx) / 2, jy - 3), (jx, jy + 3)]
        else:   # the hanging head's larger face: the neck starts under its chin and runs on a little
            stub = [(fx - 1 * turn, fy + 8), ((fx + jx) / 2, jy), (jx, jy + 6)]
        c = ink.spline(stub)
        # (the throat lies in the shadow of the chin, the hanging head's larger one the deeper)
        dim = 60 * shade + (20 if hair else 40)
        flesh(ctx, c, np.full(len(c), STUB_W), nrng, throat=False, dim=dim)
        jaw_shadow(ctx, c[len(c) // 4], size, dim)
        # and the neck turns away into the night below it
        soft(ctx, 1.2, 120 - 60 * shade, lambda c2: ink.ellipse(c2, c[-1][0], c[-1][1] + 1, 7, 3.0, 0))
    # (head 14 draws no neck of its own: under its hair the neck picture passes behind the locks)
    if not hair:
        hanging_locks(ctx, fx, fy, HEADS[k][0][1] - 1, rng, turn, lambda o: abs(o) >= 0.5)
    glints = draw_face(ctx, fx, fy, shade, turn, tilt, size, look=-2.0 if hair else 1.0)
    crown_rim(ctx, fx, fy, turn, tilt, size)
    return glints


HANG_FACE = 1.13   # the hanging heads have room for a larger face
HEADS = {
    # picture: (size, face centre, joint, hair path or None for hair hanging in locks, turn)
    0: ((68, 158), (33, 24), (J0, 38), None, 1),
    2: ((163, 63), (129, 22), (J2, 38), [(134, 17), (100, 24), (64, 38), (32, 30), (5, 42)], -1),
    4: ((138, 100), (114, 21), (J4, 38), [(118, 12), (86, 36), (50, 58), (26, 80), (5, 95)], -1),
    # head(12)'s neck leaves the picture just below its chin, so it runs on out;
    # head(14)'s would leave it far from the chin, across the hair, so the neck picture shows it
    12: ((138, 100), (20, 24), J12, [(19, 13), (50, 40), (84, 58), (108, 80), (133, 95)], 1),
    14: ((68, 158), (29, 25), J12, None, -1),
}


def head(k, rng_seed, shade=0.0):
    (w, h), face, joint, hair, turn = HEADS[k]
    rng = np.random.default_rng(rng_seed)  # same strands for a head and its shaded twin
    ss = ink.SS
    surf, ctx = ink.layer(w * ss, h * ss)
    ctx.scale(ss, ss)
    glints = draw_head(ctx, k, face, joint, hair, rng, shade=shade, turn=turn)
    return ink.reduce_layer(*ink.read(surf), ss) + (glints,)


def glint(v, marks):
    """The features' pixels and the white of each eye, the picture's white, laid
    on after the finishing pass (which would soften a single pixel), so a shaded
    twin has its white in the eyes and none need be planted on its cheek."""
    v = v.copy()
    for y, x, tone in marks:
        v[y, x] = tone
    return v


# ---------------------------------------------------------------- background

def background(rng):
    w, h = 440, 480
    v = ink.paper((h, w), rng, base=232)
    surf, ctx = ink.layer(w, h)
    # back wall: an earthen wall in a calm wash between wooden pillars
    ink.poly(ctx, [(0, 0), (440, 0), (440, 300), (0, 300)], 205, 0.55)
    g0, a0 = ink.read(surf)
    v = ink.over(v, g0, a0)
    v = v - 4 * ink.smooth_noise(v.shape, rng, 16.0) * (np.arange(h)[:, None] < 300)
    surf, ctx = ink.layer(w, h)
    # the pillars and the lintel: a hair of ink on the lamp's side, pressed on the side away from it,
    # the far face in a darker wash, and a few strokes of grain, each its own
    for x in (150, 330):
        ink.poly(ctx, [(x - 5, 0), (x + 5, 0), (x + 5, 300), (x - 5, 300)], 126)
        ink.poly(ctx, [(x + 1.5, 0), (x + 5, 0), (x + 5, 300), (x + 1.5, 300)], 88, 0.8)
        for k in range(int(rng.integers(2, 4))):
            gx = x - 3 + rng.uniform(0, 4)
            y0_ = rng.uniform(-10, 120)
            ink.stroke(ctx, [(gx, y0_), (gx + rng.uniform(-0.8, 0.8), y0_ + rng.uniform(100, 200))],
                       rng.uniform(0.4, 0.8), rng.uniform(60, 95), 0.7, lift=(0.2, 0.4), rng=rng)
        ink.line(ctx, [(x - 5, 0), (x - 5, 300)], 0.8, 30, smooth=False)
        ink.line(ctx, [(x + 5, 0), (x + 5, 300)], 2.2, 14, smooth=False)
    ink.poly(ctx, [(0, 34), (440, 32), (440, 42), (0, 44)], 126)   # the lintel
    ink.poly(ctx, [(0, 40), (440, 38), (440, 42), (0, 44)], 88, 0.8)
    ink.line(ctx, [(0, 34), (440, 32)], 0.8, 30, smooth=False)
    ink.line(ctx, [(0, 44), (440, 42)], 2.2, 14, smooth=False)
    # tatami floor with its dark cloth borders
    ink.poly(ctx, [(0, 300), (440, 296), (440, 480), (0, 480)], 196, 0.85)
    # the rush weave: lines closer towards the back, each laid by hand, its own weight and tone
    for k in range(44):
        y = 300 + (max(k + rng.uniform(-0.3, 0.3), 0) / 44) ** 1.3 * 180
        x0_, x1_ = rng.uniform(-20, 60), rng.uniform(380, 460)
        ink.line(ctx, [(x0_, y), (x1_, y - 2 * (x1_ - x0_) / 440)], rng.uniform(0.4, 0.8), rng.uniform(150, 178),
                 rng.uniform(0.4, 0.7), smooth=False)
    # the mats' borders run to the same point as the bedding's sides
    for pts in ([(0, 300), (440, 296)], [(0, 372), (440, 366)], [(-14, 480), (60, 299)], [(410, 480), (250, 298)],
                [(600, 480), (380, 297)]):
        ink.line(ctx, pts, 3.2, 45, 0.9, smooth=False)
    # a paper window, bright, where the name strip comes down
    ink.poly(ctx, [(34, -10), (116, -10), (116, 158), (34, 158)], 28)
    ink.poly(ctx, [(40, -10), (110, -10), (110, 152), (40, 152)], 250)
    for x in (57.5, 75, 92.5):
        ink.line(ctx, [(x, 0), (x, 152)], 0.9, 170, 0.5, smooth=False)
    for y in (48, 83, 118):
        ink.line(ctx, [(40, y), (110, y)], 0.9, 170, 0.5, smooth=False)
    # the alcove beyond the far pillar, deep in shadow, its floor board catching a little light
    ink.poly(ctx, [(336, 44), (440, 42), (440, 238), (336, 240)], 40)
    ink.poly(ctx, [(336, 240), (440, 238), (440, 248), (336, 250)], 96)
    ink.line(ctx, [(336, 240), (440, 238)], 1.6, 15, smooth=False)
    # folding screen: six panels with pine and waves
    x0, x1, y0, y1 = 160, 360, 120, 312
    for i in range(6):
        a = x0 + (x1 - x0) * i / 6
        b = x0 + (x1 - x0) * (i + 1) / 6
        off = 6 if i % 2 else 0
        ink.poly(ctx, [(a, y0 + off), (b, y0 + 6 - off), (b, y1 + 6 - off), (a, y1 + off)], 214 - 10 * (i % 2))
        ink.line(ctx, [(a, y0 + off), (a, y1 + off)], 2.2, 15, smooth=False)
    ink.line(ctx, [(x1, y0), (x1, y1)], 1.6, 40, smooth=False)
    # on the screen: an old pine over waves
    ink.brush(ctx, [(172, 300), (186, 262), (206, 232), (236, 204), (282, 186), (330, 180)], 8, 40,
              taper=(0.05, 0.5))
    ink.brush(ctx, [(206, 232), (196, 200), (204, 170)], 4, 45)
    ink.brush(ctx, [(256, 194), (276, 160), (300, 150)], 4, 45)
    for cx, cy, r in ((204, 166, 16), (236, 196, 18), (298, 148, 18), (330, 176, 16), (272, 182, 14),
                      (186, 230, 12)):
        needles(ctx, cx, cy, r, rng)
    for k in range(5):
        yb = 262 + 9 * k + rng.uniform(-2, 2)
        ph = rng.uniform(0, 6.3)
        pts = [(163 + 12 * j, yb + rng.uniform(3, 5) * math.sin(j * 1.3 + ph)) for j in range(17)]
        ink.stroke(ctx, pts, rng.uniform(0.8, 1.4), 70 + 10 * k, 0.85, lift=(0.1, 0.2), rng=rng)
        for j in sorted(rng.choice(np.arange(1, 15), 3, replace=False)):
            cx, cy = pts[j][0] + 6, pts[j][1] - 2
            r = rng.uniform(2.5, 4.5)
            ink.stroke(ctx, [(cx - r, cy + 2), (cx, cy - r / 2 - 0.5), (cx + r, cy), (cx + r / 2, cy + 2)],
                       rng.uniform(0.6, 1.0), rng.uniform(55, 85), 0.8, lift=(0.1, 0.5), rng=rng)
    ink.brush(ctx, [(x0, y0), (x1, y0 + 2)], 5, 5, taper=(0.01, 0.01))
    ink.brush(ctx, [(x0, y1), (x1, y1 + 2)], 5, 5, taper=(0.01, 0.01))
    # lamp stand with its paper shade, glowing
    ink.radial(ctx, 61, 215, 80, 255, 245, 0.75, 0.0)
    ink.poly(ctx, [(36, 176), (86, 176), (86, 182), (36, 182)], 20)
    ink.poly(ctx, [(40, 180), (82, 180), (82, 250), (40, 250)], 250)
    ink.radial(ctx, 61, 222, 24, 255, 235, 1.0, 0.0)
    ink.line(ctx, [(61, 180), (61, 250)], 1.6, 28, smooth=False)
    ink.line(ctx, [(40, 215), (82, 215)], 1.6, 28, smooth=False)
    ink.edge(ctx, [(40, 180), (82, 180), (82, 250), (40, 250)], 2.6)
    for x in (44, 78):
        ink.brush(ctx, [(x, 250), (x - 4, 330)], 3, 40, taper=(0.02, 0.02))
    ink.brush(ctx, [(30, 330), (92, 330)], 4, 40, taper=(0.05, 0.05))
    # small chest of drawers
    ink.poly(ctx, [(300, 250), (358, 250), (358, 330), (300, 330)], 120)
    ink.poly(ctx, [(340, 250), (358, 250), (358, 330), (344, 330)], 92, 0.8)   # its side, turned from the lamp
    for y in (270, 290, 310):
        ink.line(ctx, [(300, y), (358, y)], 1.2, 30, smooth=False)
        ink.ellipse(ctx, 329, y - 10, 3, 2, 220)
        ink.ellipse(ctx, 329, y - 10, 3, 2, 20, stroke=0.8)
    ink.edge(ctx, [(300, 250), (358, 250), (358, 330), (300, 330)])
    ink.poly(ctx, [(298, 330), (360, 330), (364, 337), (300, 337)], 12)   # the black under it
    # the bedding she lies on, and the empty pillow
    futon = [(62, 346), (300, 342), (421, 474), (23, 474)]
    ink.poly(ctx, futon, 232)
    ink.edge(ctx, futon)
    ink.line(ctx, [(70, 352), (294, 348), (408, 474)], 4, 170, 0.7, smooth=False)
    ink.poly(ctx, [(86, 344), (118, 341), (120, 352), (88, 356)], 70)
    ink.poly(ctx, [(88, 338), (116, 335), (118, 341), (86, 344)], 180)
    ink.line(ctx, [(86, 344), (118, 341), (120, 352), (88, 356), (86, 344)], 1.2, 20, smooth=False)
    ink.line(ctx, [(88, 338), (116, 335), (118, 341)], 1.0, 40, smooth=False)
    sleeper(ctx, np.random.default_rng(SLEEPER_SEED))   # its own strokes, so redrawing her moves nothing else
    g, a = ink.read(surf)
    v = ink.over(v, g, a)
    # soft washes: the lamp's light on wall and floor, shade behind screen and chest,
    # dusk gathering in the far corner
    v = ink.wash(v, [[(10, 150), (110, 150), (130, 300), (100, 360), (20, 360), (0, 300)]], 18, 252, 0.5)
    v = ink.wash(v, [[(160, 312), (362, 314), (372, 330), (170, 334)], [(300, 330), (362, 330), (372, 344), (304, 346)]],
                 5, 50, 0.45)
    v = ink.wash(v, [[(330, 0), (440, 0), (440, 300), (380, 300)]], 25, 90, 0.45)
    # the lamp stands on the floor: a soft shadow at the foot of its stand,
    # falling away from the window on the left
    v = ink.wash(v, [[(30, 329), (100, 329), (110, 336), (30, 337)]], 2.5, 40, 0.45)
    v = ink.grain(v, rng)
    v = ink.light_zone(v, (50, 99, 0, 139), feather=3)
    return ink.frame_and_fade(v, "right", 65)


def needles(ctx, cx, cy, r, rng):
    """A pine's bough at (cx, cy) as the screen painter brushes it: a few twigs
    from the branch, each ending in its own small fan of needles laid with
    quick lifted strokes, the fans overlapping in a flat, ragged layer."""
    ink.blob(ctx, [(cx - r, cy + r * 0.05), (cx - r * 0.4, cy - r * 0.3), (cx + r * 0.5, cy - r * 0.34),
                   (cx + r * 1.05, cy - r * 0.02), (cx + r * 0.3, cy + r * 0.22), (cx - r * 0.5, cy + r * 0.2)],
             160, 0.7)
    for k in range(int(rng.integers(6, 9))):
        tx = cx + rng.uniform(-0.75, 0.8) * r
        ty = cy + rng.uniform(-0.3, 0.1) * r
        ink.stroke(ctx, [(cx + rng.uniform(-0.2, 0.2) * r, cy + 0.25 * r), (tx, ty)], rng.uniform(0.6, 1.0), 40,
                   0.9, lift=(0.2, 0.4), rng=rng)
        fan = rng.uniform(0.45, 0.75) * r
        tone = rng.choice([18, 34, 50])
        for j in range(int(rng.integers(8, 14))):
            a = -math.pi * rng.uniform(-0.08, 1.08)
            ln = fan * rng.uniform(0.6, 1.1)
            ink.stroke(ctx, [(tx, ty), (tx + ln * math.cos(a), ty + 0.7 * ln * math.sin(a))], rng.uniform(0.5, 0.9),
                       tone, 0.9, lift=(0.05, 0.75), rng=rng)


SLEEPER_SEED = 230
# The neck picture's (x, row) in the room's own pixels: the neck is drawn at stage (122, 365 + d)
# from its row 370 + d, the room at (0, 6).
NECK_IN_ROOM = (122, -11)
STUMP_TOP = NECK_H - 22   # how far her stump rises out of the collar
STUMP_INSET = 2.5         # how much narrower than the neck, so its rows always cover it


def sleeper(ctx, rng):
    """The woman asleep on her side, the quilt drawn up to her shoulder, her
    head end at the cut of the neck (142, 368): of her body only the round of
    the shoulder shows in the dark kimono, with the crossed collar where the
    neck grows from; the quilt over the rest shows the line of her body, the
    waist, the high hip and the knees drawn up a little."""
    base = np.array([142.0, 368.0])
    u = np.array([0.84, 0.54])    # along her body, towards her feet
    n = np.array([-0.54, 0.84])   # across it, + towards the near (lower left) side

    def at(pts):
        return [tuple(base + a_ * u + c_ * n) for a_, c_ in pts]

    # her shoulder in the dark kimono, rounding up from the collar into the quilt
    body = at([(-4, -13), (0, -25), (8, -34), (20, -40), (34, -41), (40, -36), (40, 22), (16, 21), (2, 17),
               (-4, 10)])
    ink.blob(ctx, body, 78)
    soft(ctx, 2.0, 54, lambda c2: ink.blob(c2, at([(0, 9), (20, 8), (40, 8), (40, 24), (10, 24)]), 0), scale=1)
    # the lamp on the round of her shoulder
    soft(ctx, 2.0, 112, lambda c2: ink.blob(c2, at([(0, -22), (8, -33), (20, -39), (32, -39), (22, -31),
                                                    (8, -24)]), 0), scale=1)
    # the quilt, drawn up to her shoulder: its far edge rides over the shoulder, dips at the
    # waist, rises over the high hip and the knees drawn up; its near side drapes down to the
    # bedding in soft swags
    ridge = [(36, -36), (60, -30), (90, -22), (112, -12), (150, -30), (200, -20), (250, -12)]
    top = [(28, -46), (50, -42), (76, -34), (104, -28), (128, -42), (152, -50), (182, -44), (214, -36),
           (246, -30), (272, -22)]
    near = [(282, 14), (262, 42), (228, 56), (190, 64), (160, 56), (124, 44), (90, 40), (56, 34), (36, 28),
            (26, 24)]
    # her shadow on the bedding, thrown away from the lamp
    soft(ctx, 3.0, 150, lambda c2: ink.blob(c2, at([(20, -48), (150, -58), (280, -30), (290, 10), (150, -20)]), 0),
         a=0.8, scale=1)
    quilt = at(top + near)
    ink.blob(ctx, quilt, 186)
    ctx.save()
    ink.path(ctx, ink.spline(quilt, closed=True))
    ctx.close_path()
    ctx.clip()
    # the far slope, turned from the lamp, in a mid wash; a paler one in the hollows of the drape
    soft(ctx, 2.2, 132, lambda c2: ink.blob(c2, at([(a_, c_ - 12) for a_, c_ in top] + ridge[::-1]), 0), scale=1)
    soft(ctx, 2.2, 160, lambda c2: ink.blob(c2, at([(196, -6), (214, 8), (212, 44), (192, 44)]), 0), scale=1)
    # its pattern: scattered plum blossoms, no two alike
    for _ in range(28):
        p = base + rng.uniform(40, 268) * u + rng.uniform(-28, 42) * n
        r = rng.uniform(2.5, 6.0)
        rot = rng.uniform(0, 2 * math.pi)
        tone = rng.uniform(200, 228)
        for i in range(5):
            ang = 2 * math.pi * i / 5 + rot
            ink.ellipse(ctx, p[0] + r * 0.7 * math.cos(ang), p[1] + r * 0.7 * math.sin(ang), r * 0.48, r * 0.48,
                        tone, 0.75)
        ink.ellipse(ctx, p[0], p[1], r * 0.28, r * 0.28, 70, 0.8)
    # the line of her body along the top of the cover, and the folds it pulls from the hip and knees
    ink.stroke(ctx, at(ridge[:5]), 1.5, 70, 0.8, lift=(0.3, 0.4), rng=rng)
    ink.stroke(ctx, at(ridge[4:]), 1.8, 60, 0.8, lift=(0.2, 0.5), rng=rng)
    for pts, w in (([(146, -26), (134, 0), (120, 22), (116, 44)], 1.8), ([(164, -26), (180, 4), (186, 34), (172, 56)], 1.5),
                   ([(226, -16), (232, 14), (226, 46)], 1.2), ([(96, -20), (104, 8), (100, 38)], 1.1),
                   ([(200, -14), (208, 20), (214, 50)], 0.8), ([(60, -26), (66, 4), (62, 32)], 0.9)):
        ink.stroke(ctx, at(pts), w * rng.uniform(0.8, 1.2), rng.uniform(40, 90), 0.9, lift=(0.25, 0.5), rng=rng)
    ctx.restore()
    # the quilt's edge turned back under her chin: a pale band of its lining
    ink.brush(ctx, at([(31, -43), (30, -14), (28, 8), (27, 24)]), 5.5, 216, taper=(0.08, 0.08))
    ink.stroke(ctx, at([(34, -41), (33, -12), (31, 10), (30, 24)]), 1.1, 110, 0.9, lift=(0.2, 0.3), rng=rng)
    # the figures' own pressed outline round body and quilt
    for shape in (body, quilt):
        ink.contour(ctx, shape, 2.6, 10, (-0.45, -0.89), dark_gain=1.1, rng=rng, gaps=3)
    # the stump of her neck in the collar, its cut turned up to the lamp: only the room seen
    # alone shows it; on the stage the neck's own rows (it lies a pixel inside them) or, at
    # rest, the head on her shoulders always cover it
    rows = np.arange(STUMP_TOP, NECK_H)
    c = np.stack([C[rows] + NECK_IN_ROOM[0], rows + float(NECK_IN_ROOM[1])], axis=1)
    wv = neck_width(rows) - STUMP_INSET
    ink.ribbon(ctx, c, wv, SKIN)
    ink.ribbon(ctx, c + (2.0, 0), wv * 0.4, SKIN_MID)
    half = wv / 2 - 0.6
    for side in (-1, 1):
        ink.stroke(ctx, c + np.stack([side * half, np.zeros_like(half)], axis=1), 0.9, 40, lift=(0.0, 0.0),
                   smooth=False)
    top = c[0] + (0, 1.4)
    r = wv[0] / 2
    ink.ellipse(ctx, *top, r, 2.2, 120)
    ink.ellipse(ctx, top[0] + 0.8, top[1] + 0.3, r * 0.55, 1.1, 70)
    ink.ellipse(ctx, *top, r, 2.2, 30, stroke=0.9)
    # her collar where the neck grows from it, as the neck's own foot draws it, so the two
    # join wherever the neck's picture ends
    kimono_collar(ctx, C[NECK_H - 1] + NECK_IN_ROOM[0], NECK_H + NECK_IN_ROOM[1], scale=1, clip=True)


def build():
    rng = np.random.default_rng(21)
    art = {}
    g, a, marks = neck()
    # the neck keeps its soft washes as painted, as the faces do
    v = ink.finish(g, a, NECK_SEED, weight=0.7, bare=neck_bare(a), tones=None)
    art["rokuroku.neck(0)"] = {"values": glint(ink.worked(v, a, NECK_SEED + 1), marks), "cov": a}
    for k, seed in ((0, 100), (2, 102), (4, 104), (12, 112), (14, 114)):
        g, a, eyes = head(k, seed)
        # head(12)'s neck runs on out of the picture: no ink across the cut
        edge = np.zeros_like(a)
        if k == 12:
            edge[-3:], edge[:, -3:] = 1, 1
        v = ink.worked(ink.finish(g, a, seed, bare=edge, tones=None), a, seed + 50)
        art["rokuroku.head(%d)" % k] = {"values": glint(v, eyes), "cov": a}
    for k, src in ((6, 0), (8, 2), (10, 4)):
        g, a, eyes = head(src, 100 + src, shade=0.5)
        v = ink.worked(ink.finish(g, a, 100 + src, tones=None), a, 150 + src)
        art["rokuroku.head(%d)" % k] = {"values": glint(v, eyes), "cov": a}
    art["rokuroku.back"] = {"values": background(rng)}
    art["rokuroku.logo"] = {"values": ink.name_strip("飛頭蛮", rng=rng)}
    return art
