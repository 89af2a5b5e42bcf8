"""Real brush marks: libmypaint's dab engine, driven through its C API.

A brush is read from one of the installed mypaint-brushes (.myb), dragged
along a path with pressure over a fixed-size tiled surface, and the ink it
left is read back as coverage (0..1), to be laid on a picture like any wash.
The engine's own jitter comes from a generator seeded when the brush is
made, so the same strokes in the same order give the same marks every run.
"""
import ctypes
import json
import math
import os

import numpy as np

import ink

LIB = "libmypaint-1.5.so.1"
LIB_PACKAGE = "libmypaint-1.5-1"
BRUSH_DIR = "/usr/share/mypaint-data/2.0/brushes"
BRUSH_PACKAGE = "mypaint-brushes"
TILE = 64          # the tiled surface's tiles are 64 x 64 RGBA, 16 bits a channel
ONE = 1 << 15      # ... in fix15: 1 << 15 is full


class BrushError(RuntimeError):
    pass


class _TileRequest(ctypes.Structure):
    _fields_ = [("tx", ctypes.c_int), ("ty", ctypes.c_int), ("readonly", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_uint16)), ("context", ctypes.c_void_p),
                ("thread_id", ctypes.c_int), ("mipmap_level", ctypes.c_int)]


class _Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int)]


class _Rects(ctypes.Structure):
    _fields_ = [("num_rectangles", ctypes.c_int), ("rectangles", ctypes.POINTER(_Rect))]


_lib = None


def lib():
    """The library, its functions typed; a clear error if it is not installed."""
    global _lib
    if _lib is not None:
        return _lib
    try:
        m = ctypes.CDLL(LIB)
    except OSError as e:
        raise BrushError("%s not found (Debian package %s): %s" % (LIB, LIB_PACKAGE, e)) from None
    P, I, F, D, S = ctypes.c_void_p, ctypes.c_int, ctypes.c_float, ctypes.c_double, ctypes.c_char_p
    for name, res, args in (
            ("mypaint_brush_new", P, []),
            ("mypaint_brush_unref", None, [P]),
            ("mypaint_brush_from_string", I, [P, S]),
            ("mypaint_brush_setting_from_cname", I, [S]),
            ("mypaint_brush_set_base_value", None, [P, I, F]),
            ("mypaint_brush_get_base_value", F, [P, I]),
            ("mypaint_brush_new_stroke", None, [P]),
            ("mypaint_brush_stroke_to", I, [P, P, F, F, F, F, F, D]),
            ("mypaint_fixed_tiled_surface_new", P, [I, I]),
            ("mypaint_fixed_tiled_surface_interface", P, [P]),
            ("mypaint_surface_begin_atomic", None, [P]),
            ("mypaint_surface_end_atomic", None, [P, ctypes.POINTER(_Rects)]),
            ("mypaint_surface_unref", None, [P]),
            ("mypaint_tile_request_init", None, [ctypes.POINTER(_TileRequest), I, I, I, I]),
            ("mypaint_tiled_surface_tile_request_start", None, [P, ctypes.POINTER(_TileRequest)]),
            ("mypaint_tiled_surface_tile_request_end", None, [P, ctypes.POINTER(_TileRequest)])):
        f = getattr(m, name)
        f.restype, f.argtypes = res, args
    _lib = m
    return m


def brush_file(name):
    """Path of an installed brush, e.g. "classic/textured_ink"."""
    path = os.path.join(BRUSH_DIR, name + ".myb")
    if not os.path.isfile(path):
        raise BrushError("brush %s not found (Debian package %s)" % (path, BRUSH_PACKAGE))
    return path


class Canvas:
    """A transparent w x h surface that brushes lay black ink on."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        m = lib()
        self._fixed = m.mypaint_fixed_tiled_surface_new(w, h)
        if not self._fixed:
            raise BrushError("could not make a %d x %d surface" % (w, h))
        self._surf = m.mypaint_fixed_tiled_surface_interface(self._fixed)
        # the library hands the surface over filled with 0xffff; make it bare
        for tile in self._tiles(readonly=False):
            tile[:] = 0

    def __del__(self):
        if getattr(self, "_fixed", None) and _lib is not None:
            _lib.mypaint_surface_unref(self._fixed)
            self._fixed = None

    def stroke(self, brush, pts, pressure, radius=None, opaque=None, speed=400.0):
        """Drag the brush through pts (surface pixels) with pressure (0..1) and,
        if given, radius (pixels) and opaque (0..1), each one value or one per
        point, at speed pixels a second.  Points are stepped densely, since the
        engine's own smoothing depends on the time between them."""
        m = lib()
        p = np.asarray(pts, dtype=np.float64)
        if len(p) < 2:
            return
        run = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(p, axis=0).T))])
        n = max(2, int(math.ceil(run[-1] / 2.0)) + 1)
        at = np.linspace(0, run[-1], n)

        def along(values):
            return np.interp(at, run, np.broadcast_to(np.asarray(values, dtype=np.float64), (len(p),)))
        xs, ys, ps = along(p[:, 0]), along(p[:, 1]), along(pressure)
        # settings changed point by point, and put back afterwards
        per_point = []
        if radius is not None:
            per_point.append(("radius_logarithmic", np.log(np.maximum(along(radius), 0.2))))
        if opaque is not None:
            per_point.append(("opaque", along(opaque)))
        keep = [(brush.sid(k), brush.get(k), v) for k, v in per_point]
        dt = (run[-1] / (n - 1)) / speed
        m.mypaint_surface_begin_atomic(self._surf)
        m.mypaint_brush_new_stroke(brush.ptr)
        for i, (x, y, q) in enumerate(zip(xs, ys, ps)):
            for sid, _, v in keep:
                m.mypaint_brush_set_base_value(brush.ptr, sid, v[i])
            if i == 0:
                # set down unpressed where the stroke starts, so that it does
                # not drag a line in from wherever the last stroke ended
                m.mypaint_brush_stroke_to(brush.ptr, self._surf, x, y, 0.0, 0.0, 0.0, 10.0)
            m.mypaint_brush_stroke_to(brush.ptr, self._surf, x, y, float(q), 0.0, 0.0, dt)
        m.mypaint_brush_stroke_to(brush.ptr, self._surf, xs[-1], ys[-1], 0.0, 0.0, 0.0, dt)
        for sid, base, _ in keep:
            m.mypaint_brush_set_base_value(brush.ptr, sid, base)
        rect = _Rect(0, 0, 0, 0)
        rois = _Rects(1, ctypes.pointer(rect))
        m.mypaint_surface_end_atomic(self._surf, ctypes.byref(rois))

    def coverage(self):
        """The ink laid so far: alpha 0..1 as a float (h, w) array."""
        out = np.zeros((self.h, self.w))
        for (y0, x0), tile in zip(self._origins(), self._tiles(readonly=True)):
            hh, ww = min(TILE, self.h - y0), min(TILE, self.w - x0)
            out[y0:y0 + hh, x0:x0 + ww] = tile[:hh, :ww, 3] / ONE
        return np.clip(out, 0, 1)

    def _origins(self):
        return [(ty * TILE, tx * TILE) for ty in range((self.h + TILE - 1) // TILE)
                for tx in range((self.w + TILE - 1) // TILE)]

    def _tiles(self, readonly):
        """Each tile's premultiplied RGBA as a (64, 64, 4) uint16 view, in the order of _origins."""
        m = lib()
        for y0, x0 in self._origins():
            req = _TileRequest()
            m.mypaint_tile_request_init(ctypes.byref(req), 0, x0 // TILE, y0 // TILE, int(readonly))
            m.mypaint_tiled_surface_tile_request_start(self._surf, ctypes.byref(req))
            if not req.buffer:
                raise BrushError("tile (%d, %d) not given" % (x0, y0))
            try:
                yield np.ctypeslib.as_array(req.buffer, shape=(TILE, TILE, 4))
            finally:
                m.mypaint_tiled_surface_tile_request_end(self._surf, ctypes.byref(req))


class Brush:
    """An installed brush loaded in black; settings (by their names in the
    .myb files, e.g. radius_logarithmic, opaque) override its base values."""

    def __init__(self, name, **settings):
        m = lib()
        with open(brush_file(name), encoding="utf-8") as f:
            text = f.read()
        try:
            json.loads(text)   # a broken file is named here, not inside the library
        except ValueError as e:
            raise BrushError("brush %s is not a brush file: %s" % (name, e)) from None
        self.ptr = m.mypaint_brush_new()
        if not m.mypaint_brush_from_string(self.ptr, text.encode("utf-8")):
            raise BrushError("libmypaint could not read brush %s" % name)
        self.set(color_h=0.0, color_s=0.0, color_v=0.0, **settings)

    def set(self, **settings):
        for k, v in settings.items():
            lib().mypaint_brush_set_base_value(self.ptr, self.sid(k), float(v))
        return self

    def radius(self):
        return math.exp(self.get("radius_logarithmic"))

    @staticmethod
    def sid(name):
        sid = lib().mypaint_brush_setting_from_cname(name.encode())
        if sid < 0:
            raise BrushError("no brush setting %r" % name)
        return sid

    def get(self, name):
        return lib().mypaint_brush_get_base_value(self.ptr, self.sid(name))

    def __del__(self):
        if getattr(self, "ptr", None) and _lib is not None:
            _lib.mypaint_brush_unref(self.ptr)
            self.ptr = None


def loaded(canvas, pts, width, rng, load=1.0, fade=0.3, hair="classic/pen", spacing=3.5):
    """One broad stroke of a brush loaded with ink, laid hair by hair: pts (a
    few points the stroke runs through, surface pixels), width across the
    pressed brush.  It is set down slanting and lands wet, its hairs pressed
    into one solid mark; further on the ink runs out, each hair leaving the
    cloth in broken runs so that pale streaks open along the stroke, and at
    its end the brush lifts, the outer hairs first.  load (0..1] is how far
    the ink lasts; fade how much paler the ink is by then."""
    c = ink.dense(ink.spline(pts), 2.0)   # the same curve through the points as every other stroke
    run = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(c, axis=0).T))])
    t = run / max(run[-1], 1e-9)
    nrm = ink.normals(c)
    head = min(0.2, 1.4 * width / max(run[-1], 1e-9))
    land = np.sqrt(np.clip(0.15 + t / head, 0, 1))
    lift = np.clip((1 - t) / 0.4, 0.35, 1) ** 0.5
    press = land * lift
    dry_at = np.clip(load * rng.uniform(0.5, 0.75), 0.1, 0.92)   # where the brush starts to run dry
    dryness = np.clip((t - dry_at) / (1 - dry_at), 0, 1)
    pulse = ink.smooth_noise((1, len(t)), rng, 12.0)[0]        # the whole brush pressing harder and less
    n = max(3, int(round(width / spacing)))
    # where the cloth shows through: runs a few hairs wide and a few pixels
    # long, so the pale streaks open between bundles of hairs, not every hair
    gap = ink.smooth_noise((n, len(t)), rng, 0.9, rng.uniform(14.0, 24.0)) + 0.35 * pulse
    b = Brush(hair)
    for i in range(n):
        o = (i + 0.5 + rng.uniform(-0.25, 0.25)) / n - 0.5
        # the hairs fan out as it is pressed down, and stay spread as it drags on dry
        p = c + nrm * (o * width * (0.2 + 0.8 * land) * (0.8 + 0.2 * lift))[:, None]
        r = spacing * (0.45 + 0.35 * (1 - dryness)) * press * (1 + 0.3 * np.clip(1 - t / head, 0, 1)) + 0.3
        bare = gap[i] > 2.2 - 1.9 * dryness ** 0.7                 # more of them as it dries
        # set down slanting, the head rounded
        start = head * (0.8 * (0.5 + o) + 0.2 * (1 - math.sqrt(1 - (2 * o) ** 2))) * rng.uniform(0.8, 1.2)
        end = 1 - 0.2 * (2 * o) ** 2 - rng.uniform(0, 0.06)             # lifted outer hairs first
        keep = (t >= start) & (t <= end) & ~bare
        idx = np.nonzero(keep)[0]
        for s in np.split(idx, np.nonzero(np.diff(idx) > 1)[0] + 1):
            if len(s) > 5:   # no specks: a hair that touches the cloth leaves a run
                canvas.stroke(b, p[s], 1.0, r[s], 1 - fade * t[s] ** 0.8)
