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

    def stroke(self, brush, pts, pressure, radius=None, speed=400.0):
        """Drag the brush through pts (surface pixels) with pressure (0..1) and,
        if given, radius (pixels), each one value or one per point, at speed
        pixels a second.  Points are stepped densely, since the engine's own
        smoothing depends on the time between them."""
        m = lib()
        p = np.asarray(pts, dtype=np.float64)
        if len(p) < 2:
            return
        pr = np.broadcast_to(np.asarray(pressure, dtype=np.float64), (len(p),))
        base = brush.radius()
        rad = np.broadcast_to(np.asarray(base if radius is None else radius, dtype=np.float64), (len(p),))
        seg = np.hypot(*np.diff(p, axis=0).T)
        run = np.concatenate([[0.0], np.cumsum(seg)])
        n = max(2, int(math.ceil(run[-1] / 2.0)) + 1)
        at = np.linspace(0, run[-1], n)
        xs, ys = np.interp(at, run, p[:, 0]), np.interp(at, run, p[:, 1])
        ps, rs = np.interp(at, run, pr), np.log(np.maximum(np.interp(at, run, rad), 0.2))
        dt = (run[-1] / (n - 1)) / speed
        sid = m.mypaint_brush_setting_from_cname(b"radius_logarithmic")
        m.mypaint_surface_begin_atomic(self._surf)
        m.mypaint_brush_new_stroke(brush.ptr)
        # the brush is set down unpressed where the stroke starts, so that it
        # does not drag a line in from wherever the last stroke ended
        m.mypaint_brush_set_base_value(brush.ptr, sid, rs[0])
        m.mypaint_brush_stroke_to(brush.ptr, self._surf, xs[0], ys[0], 0.0, 0.0, 0.0, 10.0)
        for x, y, q, r in zip(xs, ys, ps, rs):
            m.mypaint_brush_set_base_value(brush.ptr, sid, r)
            m.mypaint_brush_stroke_to(brush.ptr, self._surf, x, y, float(q), 0.0, 0.0, dt)
        m.mypaint_brush_stroke_to(brush.ptr, self._surf, xs[-1], ys[-1], 0.0, 0.0, 0.0, dt)
        m.mypaint_brush_set_base_value(brush.ptr, sid, math.log(base))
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
        json.loads(text)   # a broken file is named here, not inside the library
        self.ptr = m.mypaint_brush_new()
        if not m.mypaint_brush_from_string(self.ptr, text.encode("utf-8")):
            raise BrushError("libmypaint could not read brush %s" % name)
        self.set(color_h=0.0, color_s=0.0, color_v=0.0, **settings)

    def set(self, **settings):
        m = lib()
        for k, v in settings.items():
            sid = m.mypaint_brush_setting_from_cname(k.encode())
            if sid < 0:
                raise BrushError("no brush setting %r" % k)
            m.mypaint_brush_set_base_value(self.ptr, sid, float(v))
        return self

    def radius(self):
        return math.exp(self.get("radius_logarithmic"))

    def get(self, name):
        m = lib()
        sid = m.mypaint_brush_setting_from_cname(name.encode())
        if sid < 0:
            raise BrushError("no brush setting %r" % name)
        return m.mypaint_brush_get_base_value(self.ptr, sid)

    def __del__(self):
        if getattr(self, "ptr", None) and _lib is not None:
            _lib.mypaint_brush_unref(self.ptr)
            self.ptr = None
