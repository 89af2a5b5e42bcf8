"""Tests of the bitmap writer/reader and of the rule checks.

run: /usr/bin/python3 -m unittest discover -s art -p 'test_*.py'
"""
import os
import struct
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bmp  # noqa: E402
import generate  # noqa: E402


_BUILT = []


def built():
    """The rendered pictures, drawn once for all the tests that read them."""
    if not _BUILT:
        _BUILT.append(generate.render(generate.build_all()))
    return _BUILT[0]


def rows(*rs):
    return np.array(rs, dtype=np.uint8)


class RoundTrip(unittest.TestCase):
    CASES = {
        "one pixel": rows([5]),
        "two equal": rows([3, 3]),
        "two different": rows([3, 4]),
        "odd literal (padding)": rows([1, 2, 3, 4, 5]),
        "run longer than 255": np.full((2, 600), 7, dtype=np.uint8),
        "literal longer than 255": (np.arange(700) % 18).astype(np.uint8)[None, :].repeat(3, 0),
        "runs of two between literals": rows([1, 2, 2, 3, 4, 4, 5, 6, 6, 6, 6, 0, 1]),
        "mixed random": np.random.default_rng(3).integers(0, 18, (17, 31)).astype(np.uint8),
        "mostly flat": np.where(np.random.default_rng(4).random((20, 50)) < 0.05, 9, 15).astype(np.uint8),
    }

    def test_decodes_to_same_pixels(self):
        for name, px in self.CASES.items():
            with self.subTest(name):
                blob = bmp.write_bmp(px)
                np.testing.assert_array_equal(bmp.read_bmp(blob), px)
                size, off = struct.unpack_from("<II", blob, 2)[0], struct.unpack_from("<I", blob, 10)[0]
                self.assertEqual((size, off), (len(blob), 1078))
                w, h = struct.unpack_from("<ii", blob, 18)
                self.assertEqual((w, h), (px.shape[1], px.shape[0]))
                self.assertEqual(blob[-4:], b"\x00\x00\x00\x01")

    def test_absolute_runs_are_legal(self):
        # walk the data: every absolute run has 3..255 bytes and even padding
        px = self.CASES["literal longer than 255"]
        data = bmp.write_bmp(px)[1078:]
        pos = 0
        while pos < len(data):
            a, b = data[pos], data[pos + 1]
            pos += 2
            if a == 0 and b >= 3:
                self.assertLessEqual(b, 255)
                pos += b + (b & 1)
            elif a == 0:
                self.assertIn(b, (0, 1))
        self.assertEqual(pos, len(data))


def with_data(blob, data):
    """The same file with other RLE8 data, its two size fields made to fit,
    so only the data itself can be at fault."""
    head = bytearray(blob[:1078])
    head[2:6] = struct.pack("<I", 1078 + len(data))
    head[34:38] = struct.pack("<I", len(data))
    return bytes(head) + bytes(data)


class Rejects(unittest.TestCase):
    def test_malformed_files(self):
        g = bmp.write_bmp(rows([1, 2, 3, 4], [5, 5, 5, 5]))
        d = g[1078:]   # bottom row: (4, 5) (0, 0); top row: (0, 4, 1, 2, 3, 4) (0, 0); (0, 1)
        self.assertEqual(d, bytes([4, 5, 0, 0, 0, 4, 1, 2, 3, 4, 0, 0, 0, 1]))
        cases = {
            "headers only": g[:1078],
            "wrong magic": b"BX" + g[2:],
            "size field off": g[:2] + struct.pack("<I", len(g) + 1) + g[6:],
            "palette entry changed": g[:54 + 4 * 20] + b"\x01" + g[54 + 4 * 20 + 1:],
            "not RLE8": g[:30] + struct.pack("<I", 0) + g[34:],
            "truncated inside a run": with_data(g, d[:7]),
            "delta escape": with_data(g, bytes([0, 2, 1, 1]) + d),
            "row too short": with_data(g, bytes([3, 5]) + d[2:]),
            "run past the row's end": with_data(g, bytes([6, 5]) + d[2:]),
            "index past 17": with_data(g, bytes([4, 18]) + d[2:]),
            "more rows than the height": with_data(g, d[:-2] + bytes([4, 1, 0, 0, 0, 1])),
            "no end of line before end of bitmap": with_data(g, d[:-4] + bytes([0, 1])),
            "end of bitmap missing": with_data(g, d[:-2]),
            "trailing bytes": with_data(g, d + bytes([0, 0])),
        }
        np.testing.assert_array_equal(bmp.read_bmp(with_data(g, d)), rows([1, 2, 3, 4], [5, 5, 5, 5]))
        for name, blob in cases.items():
            with self.subTest(name):
                with self.assertRaises(bmp.BitmapError):
                    bmp.read_bmp(bytes(blob))


class Icon(unittest.TestCase):
    def test_round_trip(self):
        rng = np.random.default_rng(5)
        idx = rng.integers(0, 16, (32, 32)).astype(np.uint8)
        mask = rng.random((32, 32)) < 0.3
        cols = [(i * 16, 255 - i * 16, i) for i in range(16)]
        blob = bmp.write_ico(idx, cols, mask)
        self.assertEqual(len(blob), 6 + 16 + 40 + 64 + 512 + 128)
        r_idx, r_cols, r_mask = bmp.read_ico(blob)
        np.testing.assert_array_equal(r_idx, idx)
        np.testing.assert_array_equal(r_mask, mask)
        self.assertEqual(r_cols, cols)


class Rules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pics = built()

    def test_built_pictures_pass(self):
        generate.check(self.pics)

    def broken(self, name, change):
        pics = dict(self.pics)
        pics[name] = self.pics[name].copy()
        change(pics[name])
        with self.assertRaises(generate.RuleError) as ctx:
            generate.check(pics)
        return str(ctx.exception)

    def test_each_fault_is_named(self):
        def grey_outside(p):
            p[0, 0] = 5

        def grey_in_mask(p):
            p[0, 0] = 8

        def one_level_less(p):
            p[p == 16] = 7

        def unframed(p):
            p[1, 200] = 12

        def dark_under_strip(p):
            p[60, 90] = 3

        def white_border(p):
            p[0, 10] = 15

        cases = [
            ("mekurabe.king(2)", grey_outside, "mekurabe.king(2)"),
            ("rokuroku.head(10)", grey_outside, "rokuroku.head(10)"),
            ("aoboze.hat(3)", grey_in_mask, "aoboze.hat(3)"),
            ("rokuroku.head(0)", one_level_less, "rokuroku.head(0)"),
            ("aoboze.back", unframed, "frame"),
            ("mekurabe.back", dark_under_strip, "name strip"),
            ("logo.logoa(1)", white_border, "border"),
            ("mekurabe.logo", lambda p: p.__setitem__((0, 0), 0), "border"),
        ]
        for name, change, words in cases:
            with self.subTest(name):
                self.assertIn(words, self.broken(name, change))

    def test_mirror_and_shared_outline(self):
        msg = self.broken("mekurabe.king(18)", lambda p: p.__setitem__((30, 30), (p[30, 30] + 1) % 16))
        self.assertIn("mekurabe.king(18)", msg)
        msg = self.broken("aoboze.hat(6)", lambda p: p.__setitem__((28, 60), (p[28, 60] + 1) % 16))
        self.assertIn("aoboze.hat(6)", msg)


class Finish(unittest.TestCase):
    """The figures' finishing pass: an outline inside the silhouette, pressed on
    the side away from the light, and flat fills left alone."""

    def setUp(self):
        import ink
        self.ink = ink
        yy, xx = np.mgrid[0:40, 0:40]
        self.cov = np.clip(14.5 - np.hypot(yy - 19.5, xx - 19.5), 0, 1)   # a disc, anti-aliased edge
        self.g = np.where(self.cov > 0, 218.0, 0.0)

    def dark_run(self, v):
        """Outline pixels on the diagonal: lit upper left, shadowed lower right."""
        diag = np.arange(40)
        dark = (v[diag, diag] < 120) & (self.cov[diag, diag] >= 0.5)
        return np.count_nonzero(dark[:20]), np.count_nonzero(dark[20:])

    def test_outline_heavier_away_from_the_light(self):
        for firm in (False, True):
            with self.subTest(firm=firm):
                v = self.ink.finish(self.g, self.cov, seed=1, light=(-0.7, -0.7), firm=firm)
                lit, shadow = self.dark_run(v)
                self.assertGreaterEqual(lit, 1)
                self.assertGreater(shadow, lit)
                self.assertLessEqual(shadow, 5)          # 1-3 px, a little more where it swells
                self.assertEqual(v[19, 19], 218.0)       # the flat fill is untouched
                self.assertTrue(np.all(v[self.cov == 0] == 0))

    def test_firm_outline_holds_a_pale_shape_harder(self):
        # bone on black has only its outline: the firm hand inks more of the rim
        rim = (self.cov >= 0.5) & (self.cov < 1)
        inked = {}
        for firm in (False, True):
            v = self.ink.finish(self.g, self.cov, seed=3, light=(-0.7, -0.7), firm=firm)
            inked[firm] = np.count_nonzero((v < 120) & (self.cov >= 0.5))
            self.assertTrue(np.any(v[rim] < 120))
        self.assertGreater(inked[True], inked[False])

    def test_no_outline_where_bare(self):
        # a shadow on the ground: the lower half of the disc keeps its fill at the rim
        bare = self.cov.copy()
        bare[:24] = 0
        v = self.ink.finish(self.g, self.cov, seed=1, light=(-0.7, -0.7), bare=bare)
        rim = (self.cov >= 0.5) & (self.cov < 1)
        self.assertTrue(np.all(v[26:][rim[26:]] > 150))   # no ink, only the softened edge
        self.assertTrue(np.any(v[:18][rim[:18]] < 100))   # still outlined above

    def test_ramps_become_flat_washes(self):
        ramp = np.where(self.cov > 0, np.linspace(120, 230, 40)[None, :], 0.0)
        v = self.ink.finish(ramp, self.cov, seed=2, weight=0)
        core = v[10:30, 10:30]
        self.assertTrue(set(np.unique(core).tolist()) <= set(self.ink.WASH_TONES))

    def test_seeded(self):
        a = self.ink.finish(self.g, self.cov, seed=5)
        np.testing.assert_array_equal(a, self.ink.finish(self.g, self.cov, seed=5))

    def test_worked_presses_lines_but_leaves_the_outline(self):
        # a finished disc crossed by a grey line: going over it again darkens
        # the line, but pressing the outline would break it into specks on black
        v = self.ink.finish(self.g, self.cov, seed=1, light=(-0.7, -0.7))
        v[:, 18:21] = np.where(self.cov[:, 18:21] > 0, 120.0, 0.0)
        for streak in (0.0, 8.0):
            with self.subTest(streak=streak):
                w = self.ink.worked(v, self.cov, seed=4, streak=streak)
                edge = (self.cov > 0) & (self.ink.inward(self.cov >= 0.5, 3) < 2)
                np.testing.assert_array_equal(w[edge], v[edge])
                self.assertTrue(np.all(w[self.cov == 0] == 0))
                self.assertLess(w[19, 18], v[19, 18] - 10)
                self.assertEqual(w[19, 10], v[19, 10])   # bare flat fill: no edge, no mid wash


class PlantedLevels(unittest.TestCase):
    def test_missing_grey_planted_beside_a_near_grey_not_alone(self):
        import ink
        lv = list(ink.LEVELS)
        allowed = [lv.index(170), lv.index(238), lv.index(255)]
        values = np.full((6, 9), 170.0)
        values[1, 1] = 200.0      # a faint highlight: closest to 238, but alone in a 170 face
        values[4, 7] = 255.0      # the eye's glint
        idx = ink.quantize(values, allowed)
        self.assertNotIn(lv.index(238), idx)
        out = ink.ensure_levels(idx, allowed, np.ones(idx.shape, bool), values)
        ys, xs = np.nonzero(out == lv.index(238))
        self.assertEqual(len(ys), 1)
        self.assertLessEqual(max(abs(ys[0] - 4), abs(xs[0] - 7)), 1)   # beside the glint
        self.assertEqual(out[1, 1], lv.index(170))


class BrushLine(unittest.TestCase):
    """ink.line lands and lifts over a few pixels whatever the line's length:
    a long line keeps its full weight along its run, a short one still shows."""

    def test_weight_along_lines_of_any_length(self):
        import ink
        for length in (6, 40, 300):
            with self.subTest(length=length):
                surf, ctx = ink.layer(length + 20, 20)
                ink.line(ctx, [(10, 10), (10 + length, 10)], 3.0, 0)
                _, a = ink.read(surf)
                cols = a.sum(axis=0)   # the line's width, column by column
                self.assertTrue(2.1 <= cols[10 + length // 2] <= 3.9)   # 3 px, swelling a little
                if length >= 40:
                    # full weight from a few pixels in, not a long taper
                    self.assertGreater(cols[10 + 12], 2.1)
                    self.assertGreater(cols[10 + length - 16], 2.1)
                    # and a point at each end
                    self.assertLess(cols[11], 1.8)
                    self.assertLess(cols[10 + length - 1], 1.8)


class BrushMarks(unittest.TestCase):
    """libmypaint's dabs read back through brush.Canvas: ink where the brush
    passed and nowhere else (a new surface is bare, the last tiles are cut to
    the canvas), the same marks every time, the width following the radius
    given along the stroke, and a clear error for what is not installed."""
    W, H = 150, 90   # not a whole number of 64-pixel tiles either way

    def draw(self, name, radius=4.0, **settings):
        import brush
        c = brush.Canvas(self.W, self.H)
        c.stroke(brush.Brush(name, **settings), [(12, 70), (75, 40), (138, 70)], 1.0, radius)
        return c.coverage()

    def test_ink_only_along_the_path(self):
        import ink
        yy, xx = np.mgrid[0:self.H, 0:self.W]
        path = ink.dense([(12, 70), (75, 40), (138, 70)], 0.5)
        dist = np.min([np.hypot(xx - x, yy - y) for x, y in path], axis=0)
        # (brush, how far its dabs may stray from the path at radius 4): the
        # textured brush swells with speed and scatters its dabs
        for name, reach in (("classic/pen", 8), ("classic/textured_ink", 26)):
            with self.subTest(brush=name):
                a = self.draw(name)
                self.assertEqual(a.shape, (self.H, self.W))
                self.assertGreater(a[(dist < 1.5) & (xx > 20) & (xx < 130)].mean(), 0.9)
                self.assertEqual(np.count_nonzero(a[dist > reach]), 0)   # the surface starts bare

    def test_same_marks_every_time(self):
        for name in ("classic/textured_ink", "classic/dry_brush"):   # both jitter their dabs
            with self.subTest(brush=name):
                self.assertTrue(np.array_equal(self.draw(name), self.draw(name)))

    def test_width_follows_the_radius_along_the_stroke(self):
        import brush
        c = brush.Canvas(self.W, self.H)
        b = brush.Brush("classic/pen")
        before = b.radius()
        c.stroke(b, [(10, 45), (140, 45)], 1.0, np.linspace(1.5, 9.0, 2))
        cols = c.coverage().sum(axis=0)
        self.assertLess(cols[30], 7)
        self.assertGreater(cols[120], 2 * cols[30])
        self.assertAlmostEqual(b.radius(), before, places=4)   # the brush is left as it was

    def test_loaded_stroke_lands_solid_and_lifts_in_streaks(self):
        # an upright stroke 48 px wide: set down slanting over its first
        # few dozen pixels, then solid, open further down, the paper showing
        # in streaks along the stroke (a brush, not grain), and no ink strayed
        # beside it or past its ends
        import brush
        for seed in range(4):
            with self.subTest(seed=seed):
                c = brush.Canvas(120, 400)
                brush.loaded(c, [(60, 20), (60, 200), (60, 380)], 48, np.random.default_rng(seed))
                a = c.coverage()
                band = a[:, 44:77]
                self.assertGreater((band[90:190] > 0.5).mean(), 0.97)
                self.assertLess((band[20:40] > 0.5).mean(), 0.5)
                self.assertTrue(0.1 < (band[300:360] > 0.5).mean() < 0.9)
                dry = band[250:370]
                self.assertGreater(np.abs(np.diff(dry, axis=1)).mean(), 3 * np.abs(np.diff(dry, axis=0)).mean())
                self.assertFalse(a[:, :20].any() or a[:, 100:].any() or a[:12].any() or a[388:].any())

    def test_missing_library_brush_or_setting_is_named(self):
        import brush
        saved = brush.LIB, brush._lib
        brush.LIB, brush._lib = "libmypaint-no-such.so.9", None
        try:
            with self.assertRaisesRegex(brush.BrushError, "Debian package libmypaint-1.5-1"):
                brush.Canvas(8, 8)
        finally:
            brush.LIB, brush._lib = saved
        with self.assertRaisesRegex(brush.BrushError, "mypaint-brushes"):
            brush.Brush("classic/no_such_brush")
        with self.assertRaisesRegex(brush.BrushError, "no brush setting 'radius'"):
            brush.Brush("classic/pen", radius=3)


class NeckJoins(unittest.TestCase):
    """The flying head meets the top of the drawn neck on every frame of the
    stretching act: the neck's top row r shows under the head's joint row, at
    head-local x = offset + (the neck's x at row r)."""
    # head, (offset, neck row r) for each place the head takes
    PLACES = {
        0: [(10, 370), (27, 46)],
        2: [(95, 345), (85, 298), (40, 154), (110, 67)],
        4: [(39, 261), (10, 230), (10, 193), (61, 116), (107, 46)],
    }

    @classmethod
    def setUpClass(cls):
        cls.pics = built()

    def test_joint_sits_on_the_drawn_neck(self):
        import form_rokuroku
        joints = {0: form_rokuroku.J0, 2: form_rokuroku.J2, 4: form_rokuroku.J4}
        neck = self.pics["rokuroku.neck(1)"] == bmp.BLACK
        for head, places in self.PLACES.items():
            outline = self.pics["rokuroku.head(%d)" % (head + 1)] == bmp.BLACK
            self.assertTrue(outline[38, joints[head]], "head(%d) joint outside its outline" % head)
            for offset, r in places:
                with self.subTest(head=head, row=r):
                    xs = np.nonzero(neck[r])[0]
                    self.assertGreaterEqual(len(xs), 10, "neck too thin at row %d" % r)
                    mid = (xs.min() + xs.max()) / 2
                    if r >= form_rokuroku.COLLAR_TOP:
                        # the robe's shoulder widens the foot to the right: read its centre from the left edge
                        mid = xs.min() + form_rokuroku.neck_width(r) / 2
                    self.assertLessEqual(abs(offset + mid - joints[head]), 3.5)

    def test_neck_foot_stays_on_the_sleeper(self):
        # the neck's last rows always lie on the sleeper's shoulder, which slopes up to the
        # right from where the neck leaves her; left of the neck there is only bedding, so
        # nothing drawn at the foot (a collar, a robe) may stand out on that side
        import form_rokuroku
        neck = self.pics["rokuroku.neck(1)"] == bmp.BLACK
        for r in range(neck.shape[0] - 30, neck.shape[0]):
            xs = np.nonzero(neck[r])[0]
            left = form_rokuroku.C[r] - form_rokuroku.neck_width(r) / 2
            # (the throat's contour swells a pixel or two past the nominal width)
            self.assertGreaterEqual(xs.min(), left - 2.5, "row %d" % r)

    def test_what_the_neck_shows_of_her_head_stays_under_both_heads(self):
        # on black the neck's top rows are drawn opaque at (10, 10) under head(12) or head(14);
        # beyond its own ribbon its top shows the underside of her head (face, ear, hair), which
        # only the neck seen alone may show: on the stage both heads' outlines must cover it
        import form_rokuroku
        neck = self.pics["rokuroku.neck(1)"] == bmp.BLACK
        rows = 46   # the rows the room never shows: only there may her head's underside be painted
        under = np.ones((rows, neck.shape[1]), dtype=bool)
        for mask in ("rokuroku.head(13)", "rokuroku.head(15)"):
            head = self.pics[mask] == bmp.BLACK
            cover = np.zeros_like(under)
            part = head[10:10 + rows, 10:10 + neck.shape[1]]
            cover[:part.shape[0], :part.shape[1]] = part
            under &= cover
        r = np.arange(rows)[:, None]
        ribbon = (np.abs(np.arange(neck.shape[1])[None, :] - form_rokuroku.C[r])
                  <= form_rokuroku.neck_width(r) / 2 + 2.5)
        beyond = neck[:rows] & ~ribbon
        self.assertGreater(beyond.sum(), 200, "the neck's top shows nothing of her head")
        stray = beyond & ~under
        self.assertFalse(stray.any(), "shows on the stage at (row, x) %s" % list(zip(*np.nonzero(stray)))[:5])

    def test_her_stump_in_the_room_stays_under_the_neck_and_the_resting_head(self):
        # the room paints the stump of her neck in its collar for the room seen alone; on the
        # stage the neck's own rows lie over it once they show, and before that (at rest: the
        # neck's last 10 rows only) the head sitting on her shoulders does
        import form_rokuroku as f
        neck = self.pics["rokuroku.neck(1)"] == bmp.BLACK
        head = self.pics["rokuroku.head(1)"] == bmp.BLACK
        dx, dy = f.NECK_IN_ROOM
        rows = np.arange(f.STUMP_TOP - 2, f.NECK_H)   # (its cut rounds a pixel or two above)
        stump = np.zeros((480, 440), dtype=bool)
        for r in rows:
            half = (f.neck_width(max(r, f.STUMP_TOP)) - f.STUMP_INSET) / 2 + 1
            cx = dx + f.C[r]
            stump[r + dy, int(cx - half):int(np.ceil(cx + half)) + 1] = True
        stretched = np.zeros_like(stump)
        stretched[rows[0] + dy:f.NECK_H + dy, dx:dx + neck.shape[1]] = neck[rows[0]:]
        at_rest = np.zeros_like(stump)   # only the neck's last 10 rows show
        at_rest[f.NECK_H - 10 + dy:f.NECK_H + dy, dx:dx + neck.shape[1]] = neck[f.NECK_H - 10:]
        h, w = head.shape
        at_rest[321:321 + h, 112:112 + w] |= head[:480 - 321]
        for name, cover in (("stretched", stretched), ("at rest", at_rest)):
            with self.subTest(name):
                stray = stump & ~cover
                self.assertFalse(stray.any(), "shows at room (row, x) %s" % list(zip(*np.nonzero(stray)))[:5])

    def test_neck_is_drawn_whole_inside_its_picture(self):
        # a neck that runs off the picture's side shows a straight cut on the stage; where
        # the S bends close to a side it may lose a pixel or two of its width, no more
        # (left on its centre line, the bend near the right side would lose over 5)
        import form_rokuroku
        neck = self.pics["rokuroku.neck(1)"] == bmp.BLACK
        for r in range(neck.shape[0]):
            xs = np.nonzero(neck[r])[0]
            self.assertGreater(len(xs), 0, "row %d" % r)
            self.assertGreaterEqual(xs.max() - xs.min() + 1, form_rokuroku.neck_width(r) - 2.5, "row %d" % r)


class HairBrush(unittest.TestCase):
    """The heads' black hair is laid with a brush down each lock: solid black
    where it lands under the head, running dry into long unbroken strands of
    the grey ground towards the tips, never beyond the lock's own outline, and
    stroke for stroke the same on a head and its shaded twin."""

    @classmethod
    def setUpClass(cls):
        cls.pics = built()

    @staticmethod
    def lock(seed):
        # an upright lock 48 px wide, its hairs 8 px apart, running dry from 40% of its length
        import brush
        import form_rokuroku
        c = brush.Canvas(100, 400)
        line = np.stack([np.full(380, 50.0), np.arange(10, 390, dtype=float)], axis=1)
        form_rokuroku.lock_stroke(c, line, np.full(380, 48.0), np.random.default_rng(seed), 0.4, 8.0)
        return c.coverage()

    def test_lock_lands_solid_and_runs_dry_in_long_strands(self):
        for seed in range(4):
            with self.subTest(seed=seed):
                a = self.lock(seed)
                band = a[:, 30:71]
                self.assertGreater((band[40:150] > 0.5).mean(), 0.95)   # wet: one solid black
                dry = band[230:370] <= 0.5
                self.assertTrue(0.15 < dry.mean() < 0.7)               # the ground opens, the ink holds
                # and opens in strands along the lock: most of it in runs 40 px and longer, not specks
                runs = []
                for col in dry.T:
                    edges = np.diff(np.concatenate([[0], col.astype(int), [0]]))
                    runs += list(np.nonzero(edges == -1)[0] - np.nonzero(edges == 1)[0])
                runs = np.array(runs)
                self.assertGreater(runs[runs >= 40].sum() / runs.sum(), 0.7)
                self.assertFalse(a[:, :18].any() or a[:, 83:].any())   # no hair strays off the lock
                self.assertTrue(np.array_equal(a, self.lock(seed)))     # the same marks every time

    def test_brush_keeps_the_outline_it_is_laid_in(self):
        import ink
        import form_rokuroku
        c = np.stack([np.linspace(20, 140, 60), np.linspace(20, 60, 60)], axis=1)
        wv = np.linspace(14, 1, 60)
        surf, ctx = ink.layer(160 * ink.SS, 80 * ink.SS)
        ctx.scale(ink.SS, ink.SS)
        ink.ribbon(ctx, c, wv, form_rokuroku.HAIR_GROUND)
        g0, a0 = ink.read(surf)
        # a brush wider than the lock, running dry half way along it
        form_rokuroku.brushed(ctx, lambda c2: ink.ribbon(c2, c, wv, 0), [(c, wv * 1.6, 0.5)],
                              form_rokuroku.HAIR_INK, np.random.default_rng(3))
        g1, a1 = ink.read(surf)
        self.assertTrue(np.array_equal(a0, a1))
        inside = a0 > 0.99
        self.assertLess(g1[inside].mean(), g0[inside].mean() - 40)

    def test_hanging_hair_heavy_under_the_head_opening_towards_the_tips(self):
        for k in (0, 6, 14):
            with self.subTest(head=k):
                v = self.pics["rokuroku.head(%d)" % k].astype(int) * 17   # palette index to grey
                hair = self.pics["rokuroku.head(%d)" % (15 if k == 14 else 1)] == bmp.BLACK
                black = [(v[r0:r1][hair[r0:r1]] < 30).mean() for r0, r1 in ((48, 80), (115, 150))]
                self.assertGreater(black[0], 0.75)
                self.assertLess(black[1], black[0] - 0.12)

    def test_streaming_hair_keeps_its_shape_on_black(self):
        # on black only its light shows: every lock catches the lamp along its
        # top, so across a fifth of the trail at least two strands of light are
        # seen apart (a rim on the top lock alone leaves the trail to the night)
        for k, cols in ((2, np.s_[:104]), (4, np.s_[:89]), (12, np.s_[45:])):
            with self.subTest(head=k):
                v = self.pics["rokuroku.head(%d)" % k].astype(int)[:, cols] * 17   # palette index to grey
                lit = (v >= 85) & (self.pics["rokuroku.head(%d)" % (k + 1)][:, cols] == bmp.BLACK)
                strands = (np.diff(lit.astype(int), axis=0) == 1).sum(axis=0) + lit[0]
                trail = self.pics["rokuroku.head(%d)" % (k + 1)][:, cols].min(axis=0) == bmp.BLACK
                self.assertGreater((strands[trail] >= 2).mean(), 0.2)

    def test_shaded_twin_has_the_same_hair(self):
        # the twins differ in the face and the throat; the hair beyond them is stroke for stroke the same
        for twin, src, cut in ((6, 0, np.s_[70:, :]), (8, 2, np.s_[:, :85]), (10, 4, np.s_[:, :70])):
            with self.subTest(head=twin):
                a, b = (self.pics["rokuroku.head(%d)" % k][cut] for k in (twin, src))
                self.assertTrue(np.array_equal(a, b))


class FlyingFaces(unittest.TestCase):
    def test_no_smudge_beside_the_nose(self):
        # a flying head's features are turned towards where it flies; the
        # nose's shadow must go with them, or it lies on the cheek, a few
        # pixels off the nose, as a grey smudge
        import form_rokuroku
        pics, lv = built(), np.array(bmp.LEVELS)
        for k, src in ((2, 2), (4, 4), (8, 2), (10, 4), (12, 12)):
            with self.subTest(head=k):
                _, (fx, fy), _, _, turn = form_rokuroku.HEADS[src]
                v = lv[pics["rokuroku.head(%d)" % k]].astype(int)
                nose = fx + 1.1 * (turn * -2.0) * form_rokuroku.FACE_WIDEN
                cheek = v[fy:fy + 6, [int(round(nose + turn * d)) for d in (4, 5, 6)]]
                brow = np.median(v[fy - 12:fy - 9, int(fx) - 3:int(fx) + 4])
                self.assertGreater(cheek.mean(), brow - 10)


class SkullJoins(unittest.TestCase):
    """The staring skull's eyes land in black sockets wherever the scene moves
    them: eye1 in king(0)'s great socket as it glances, eye2's eyeballs in
    the sockets of the heap painted on the background as the pile's eyes shift."""

    @classmethod
    def setUpClass(cls):
        cls.pics = built()
        cls.lv = np.array(bmp.LEVELS)

    def test_glancing_eye_stays_in_the_great_socket(self):
        # at rest the eye lies wholly on the socket (its ink or its shaded
        # inner wall); as it glances it stays on the skull, and all but the
        # odd pixel at the lit lower rim stay on the socket
        king, mask = self.pics["mekurabe.king(0)"], self.pics["mekurabe.king(1)"]
        ys, xs = np.nonzero(self.pics["mekurabe.eye1(1)"] == bmp.BLACK)
        for dx in range(-3, 2):
            for dy in range(0, 3):
                with self.subTest(dx=dx, dy=dy):
                    y, x = ys + 13 + dy, xs + 44 + dx
                    self.assertTrue(np.all(mask[y, x] == bmp.BLACK))
                    on_bone = self.lv[king[y, x]] > 102
                    if dx == dy == 0:
                        self.assertFalse(on_bone.any())
                    self.assertLessEqual(on_bone.mean(), 0.05)

    def test_pile_eyes_sit_in_the_heap_sockets(self):
        import form_mekurabe
        back = self.pics["mekurabe.back"]
        for v in (0, -1, -2):
            for x, y, _ in form_mekurabe.eyeball_spots():
                with self.subTest(v=v, at=(round(x), round(y))):
                    bx, by = int(round(69 + v + x)), int(round(345 - v + y))
                    self.assertLessEqual(self.lv[back[by - 1:by + 2, bx - 1:bx + 2]].max(), 85)


class TitleDrips(unittest.TestCase):
    """The brushed title's ink runs: a few short runs from where the brush
    stopped loaded, never a fringe of long ones."""

    @staticmethod
    def runs(lit):
        """Heights of the 8-connected pieces of lit."""
        seen, out = np.zeros_like(lit), []
        for y, x in zip(*np.nonzero(lit)):
            if seen[y, x]:
                continue
            seen[y, x], todo, ys = True, [(y, x)], []
            while todo:
                a, b = todo.pop()
                ys.append(a)
                for c in range(max(a - 1, 0), min(a + 2, lit.shape[0])):
                    for d in range(max(b - 1, 0), min(b + 2, lit.shape[1])):
                        if lit[c, d] and not seen[c, d]:
                            seen[c, d] = True
                            todo.append((c, d))
            out.append(max(ys) - min(ys) + 1)
        return out

    def test_each_run_keeps_its_bead_on_its_thread(self):
        # a run that thins below a pixel leaves its bead as a loose dot
        import form_logo
        cov = np.zeros((100, 120))
        cov[20:40, 10:110] = 1.0
        for seed in range(4):
            with self.subTest(seed=seed):
                below = form_logo._drips(cov, np.random.default_rng(seed), 3) > 0.5
                below[:41] = False
                runs = self.runs(below)
                self.assertTrue(1 <= len(runs) <= 3, runs)
                self.assertGreaterEqual(min(runs), 5)

    def test_a_few_short_runs_per_tile(self):
        import form_logo
        pics, lv = built(), np.array(bmp.LEVELS)
        for i in range(4):
            with self.subTest(tile=i):
                # what hangs clear of the character's strokes
                clear = form_logo._dilate(form_logo.glyph_a(i), 3) <= 0.3
                runs = [h for h in self.runs((lv[pics["logo.logoa(%d)" % i]] >= 40) & clear) if h >= 5]
                self.assertTrue(1 <= len(runs) <= 3, runs)
                self.assertLessEqual(max(runs), 24)


class TitleStreaks(unittest.TestCase):
    def test_streaks_run_along_each_stroke(self):
        # a dry brush drags its hairs along the stroke: grain laid one way
        # over every stroke reads as scanlines across the upright ones
        import form_logo
        cov = np.zeros((80, 80))
        cov[10:70, 20:32] = 1.0   # an upright stroke
        cov[40:52, 40:76] = 1.0   # a level one
        s = form_logo._along_strokes(cov, np.random.default_rng(0).standard_normal(cov.shape))
        for name, part, along in (("upright", s[20:60, 23:29], 0), ("level", s[43:49, 48:70], 1)):
            with self.subTest(name):
                self.assertLess(np.abs(np.diff(part, axis=along)).mean(),
                                0.5 * np.abs(np.diff(part, axis=1 - along)).mean())


class TitleClean(unittest.TestCase):
    def test_the_clean_face_is_calm(self):
        # a steep ramp down the letters with a bevel round them reads as chrome
        import form_logo
        pics, lv = built(), np.array(bmp.LEVELS)
        for i in range(4):
            with self.subTest(tile=i):
                face = lv[pics["logo.logob(%d)" % i]][form_logo.glyph_b(i) > 0.99]
                lo, hi = np.percentile(face, [5, 95])
                self.assertLessEqual(hi - lo, 50)

    def test_no_seam_across_the_clean_letters(self):
        # a gentle ramp down the face falls between two of the palette's greys
        # and shows as a hard band across every letter: top and foot keep one grey
        import form_logo
        pics, lv = built(), np.array(bmp.LEVELS)
        for i in range(4):
            with self.subTest(tile=i):
                v = lv[pics["logo.logob(%d)" % i]]
                face = form_logo.glyph_b(i) > 0.99
                rows = np.nonzero(face.any(axis=1))[0]
                third = (rows[-1] - rows[0]) // 3
                top, foot = (np.bincount(v[r0:r1][face[r0:r1]]).argmax()
                             for r0, r1 in ((rows[0], rows[0] + third), (rows[-1] - third, rows[-1] + 1)))
                self.assertEqual(top, foot)


class GreatSkull(unittest.TestCase):
    """The great skull reads as a skull in every pose of its turn."""

    @classmethod
    def setUpClass(cls):
        cls.pics = built()
        cls.lv = np.array(bmp.LEVELS)

    def test_about_as_long_as_it_is_high(self):
        # a vault drawn out behind the face turns the skull into a shoe or a loaf
        ys, xs = np.nonzero(self.pics["mekurabe.king(1)"] == bmp.BLACK)
        self.assertLessEqual(np.ptp(xs) + 1, 1.25 * (np.ptp(ys) + 1))

    def test_socket_is_plain_ink_in_every_pose(self):
        # a paler ring or wall inside it reads as the rim of a goggle's lens;
        # its inside, kept 2 px from its edge, is all black in every pose
        import form_mekurabe
        edge = np.array(form_mekurabe.socket_outline(400))
        x0, y0 = edge.min(axis=0)
        x1, y1 = edge.max(axis=0)
        grid = np.stack(np.meshgrid(np.arange(x0, x1, 0.5), np.arange(y0, y1, 0.5)), axis=-1).reshape(-1, 2)
        # inside the outline (even-odd crossings of a ray to the right) ...
        a, b = edge, np.roll(edge, -1, axis=0)
        px, py = grid[:, :1], grid[:, 1:]
        spans = (a[:, 1] > py) != (b[:, 1] > py)
        cross = a[:, 0] + (py - a[:, 1]) * (b[:, 0] - a[:, 0]) / np.where(b[:, 1] == a[:, 1], 1e-9, b[:, 1] - a[:, 1])
        inside = (spans & (px < cross)).sum(axis=1) % 2 == 1
        # ... and more than 2.2 px from it
        far = np.hypot(*(grid[:, None, :] - edge[None, :, :]).transpose(2, 0, 1)).min(axis=1) > 2.2
        pts = grid[inside & far]
        self.assertGreater(len(pts), 200)
        for k in range(7):
            with self.subTest(pose=k):
                pic = self.pics["mekurabe.king(%d)" % (2 * k)]
                x, y = np.floor(form_mekurabe.to_pose(k, pts)).astype(int).T
                # (where the brow's wet stroke lifts off, its ink may be a step short of black)
                self.assertLessEqual(self.lv[pic[y, x]].max(), self.lv[1])


class MonkJoins(unittest.TestCase):
    """Body, face and hat of the monk are drawn as three pictures at fixed
    places; they must meet as one figure: the head on the collar, the level
    and tilted hat low on the head, the tipped hat resting on it (not floating
    above it) before it flies."""
    # (lower picture's mask, its place), (upper picture's mask, its place), least overlap in pixels
    CASES = [
        (("body(1)", 38, 270), ("face(1)", 91, 250), 120),
        (("body(1)", 38, 270), ("face(3)", 91, 250), 120),
        (("face(1)", 91, 250), ("hat(3)", 51, 245), 500),
        (("face(1)", 91, 250), ("hat(1)", 51, 245), 500),
        (("face(3)", 91, 250), ("hat(5)", 91, 217), 300),
    ]

    @classmethod
    def setUpClass(cls):
        cls.pics = built()

    def placed(self, name, x, y):
        m = self.pics["aoboze." + name] == bmp.BLACK
        stage = np.zeros((480, 640), dtype=bool)
        stage[y:y + m.shape[0], x:x + m.shape[1]] = m
        return stage

    def test_pictures_meet(self):
        for low, high, least in self.CASES:
            with self.subTest(low=low[0], high=high[0]):
                overlap = np.count_nonzero(self.placed(*low) & self.placed(*high))
                self.assertGreaterEqual(overlap, least)

    def test_shadow_fades_into_the_path(self):
        # his shadow is a wash on the ground: its rim keeps a pale grey near
        # the path's own, where a dark rim would ring it like a disc
        import ink
        body = np.array(bmp.LEVELS)[self.pics["aoboze.body(0)"]]
        inside = self.pics["aoboze.body(1)"] == bmp.BLACK
        rim = inside & (ink.inward(inside, 1) < 1)
        rim[:158] = False
        rim[:166, 34:127] = False   # where the hem stands on it
        wash = rim & (body > 100)   # not the staff's foot
        self.assertGreater(np.count_nonzero(wash), 40)
        self.assertGreaterEqual(body[wash].min(), 187)

    def robe(self):
        return np.array(bmp.LEVELS)[self.pics["aoboze.body(0)"]].astype(np.float64)

    def test_robe_keeps_its_weight(self):
        # a dark mass with the moon on one sleeve: a grey there, never the
        # paper, and no pale patch where the sleeves end or above the hem
        # (region rows, columns; the brightest 4 x 4 patch allowed)
        body = self.robe()
        self.assertLess(body[40:160, 15:135].mean(), 50)
        lit, shade = body[95:135, 26:40], body[60:130, 122:133]
        self.assertLess(shade.mean(), 30)
        self.assertGreater(lit.mean(), shade.mean() + 25)
        self.assertLessEqual(lit.max(), 119)
        for name, rows, cols, most in (("lit sleeve's end", (118, 141), (12, 44), 96),
                                       ("far sleeve's end", (118, 141), (110, 137), 72),
                                       ("skirt above the hem", (136, 158), (46, 116), 64)):
            with self.subTest(region=name):
                r = body[rows[0]:rows[1], cols[0]:cols[1]]
                patches = np.lib.stride_tricks.sliding_window_view(r, (4, 4)).mean(axis=(2, 3))
                self.assertLessEqual(patches.max(), most)

    def test_robe_hem_stands_firm_on_its_shadow(self):
        # every column of the hem, between the feet and beside them, ends in
        # ink right above the pale shadow: the hem never fades into it
        body = self.robe()
        for cols in ((42, 60), (76, 86), (104, 119)):
            for x in range(*cols):
                col = body[150:170, x]
                with self.subTest(x=x):
                    self.assertTrue(any(col[i] <= 17 and col[i + 1:i + 4].max() >= 119 for i in range(8, 16)))

    def test_robe_strokes_follow_the_cloth(self):
        # the brush runs along the cloth: the tone changes less along the
        # stroke than across it, round the shoulders as down the sleeves and
        # skirt, where a brush dragged straight down would cut across the
        # shoulders' slope.  (region rows, columns; the cloth's run (dy, dx))
        body = self.robe()

        def change(r, dy, dx):
            h, w = r.shape
            a = r[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)]
            b = r[max(-dy, 0):h + min(-dy, 0), max(-dx, 0):w + min(-dx, 0)]
            return np.abs(a - b).mean()
        for name, rows, cols, (dy, dx) in (("near shoulder", (38, 58), (22, 44), (1, -1)),
                                           ("far shoulder", (30, 50), (108, 128), (1, 1)),
                                           ("lit sleeve", (95, 135), (20, 42), (1, 0)),
                                           ("far sleeve", (100, 136), (111, 133), (1, 0)),
                                           ("skirt", (136, 158), (46, 116), (1, 0))):
            with self.subTest(region=name):
                r = body[rows[0]:rows[1], cols[0]:cols[1]]
                across = (dx, -dy) if dx else (0, 1)
                self.assertLess(change(r, dy, dx), 0.55 * change(r, *across))

    def test_staff_head_inside_the_picture(self):
        # the ringed head of the staff stands above the shoulders, whole: nothing cut at the top edge
        m = self.pics["aoboze.body(1)"] == bmp.BLACK
        self.assertFalse(m[0].any())
        self.assertTrue(m[2:30, 5:40].any())


if __name__ == "__main__":
    unittest.main()
