"""A private X server (Xvfb) for one test, and what the tests need to see of it through Xlib and XFixes.

Xlib is reached through ctypes so that nothing beyond the X libraries the saver itself uses is needed.
"""
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from PIL import ImageGrab

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xfixes = ctypes.CDLL(ctypes.util.find_library("Xfixes") or "libXfixes.so.3")
_xss = ctypes.CDLL(ctypes.util.find_library("Xss") or "libXss.so.1")

_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = _Window
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XSelectInput.argtypes = [ctypes.c_void_p, _Window, ctypes.c_long]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x11.XQueryTree.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window), ctypes.POINTER(_Window),
                            ctypes.POINTER(ctypes.POINTER(_Window)), ctypes.POINTER(ctypes.c_uint)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.restype = _Atom
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
    ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", _Window), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", _Atom), ("name", ctypes.c_char_p)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", _Window), ("message_type", _Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


_x11.XCreateSimpleWindow.restype = _Window
_x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
_x11.XChangeWindowAttributes.argtypes = [ctypes.c_void_p, _Window, ctypes.c_ulong, ctypes.c_void_p]
_x11.XMapRaised.argtypes = [ctypes.c_void_p, _Window]
_x11.XDestroyWindow.argtypes = [ctypes.c_void_p, _Window]
_x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_WindowAttributes)]


class _ScreenSaverInfo(ctypes.Structure):
    _fields_ = [("window", _Window), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong), ("eventMask", ctypes.c_ulong)]


_xss.XScreenSaverAllocInfo.restype = ctypes.POINTER(_ScreenSaverInfo)
_xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_ScreenSaverInfo)]
_xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
_xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(_CursorImage)
_xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

# Xlib's own handler ends the process on any error, and a window may go between listing and looking at it.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_errors = _ERROR_HANDLER(lambda dpy, event: 0)
_x11.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_x11.XSetErrorHandler(_ignore_errors)

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """Children go when the test process goes, however it ends."""
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


_CREATE_NOTIFY, _MAP_NOTIFY, _CLIENT_MESSAGE = 16, 19, 33
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_IS_VIEWABLE = 2


class Xvfb:
    """An X server of its own on a display number it picks itself, gone when the test ends."""

    def __init__(self, width, height, *options):
        """`options`: more of Xvfb's command line."""
        self.width, self.height = width, height
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
             "-noreset", *options],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                self.proc.kill()
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        # A runtime directory of its own: the saver's instance lock lives there, apart from every other run.
        self.runtime = tempfile.mkdtemp(prefix="yokai-rt-")
        self.env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.dpy = _x11.XOpenDisplay(self.display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open " + self.display)
        self.root = _x11.XDefaultRootWindow(self.dpy)
        major, minor = ctypes.c_int(6), ctypes.c_int(0)
        _xfixes.XFixesQueryVersion(self.dpy, ctypes.byref(major), ctypes.byref(minor))

    def close(self):
        if self.dpy:
            _x11.XCloseDisplay(self.dpy)
            self.dpy = None
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, timeout=10)

    def run(self, *args, **kwargs):
        """A tool on this display (xrandr, xprop, ...); its output as text."""
        return subprocess.run(list(map(str, args)), env=self.env, check=True, timeout=20, capture_output=True,
                              text=True, **kwargs).stdout

    def idle_ms(self):
        """The server's idle time: milliseconds since the last user input, as screen savers and lockers read it."""
        info = _xss.XScreenSaverAllocInfo()
        _xss.XScreenSaverQueryInfo(self.dpy, self.root, info)
        idle = info.contents.idle
        _x11.XFree(info)
        return idle

    def make_window(self, x, y, width, height, colour=0x808080):
        """A plain mapped top-level window of another program, e.g. a settings dialog's preview pane."""
        w = _x11.XCreateSimpleWindow(self.dpy, self.root, x, y, width, height, 0, 0, colour)
        _x11.XMapRaised(self.dpy, w)
        _x11.XSync(self.dpy, 0)
        return w

    def destroy_window(self, window):
        _x11.XDestroyWindow(self.dpy, window)
        _x11.XSync(self.dpy, 0)

    def geometry(self, window):
        """(x, y, width, height) of a window."""
        attrs = _WindowAttributes()
        _x11.XGetWindowAttributes(self.dpy, window, ctypes.byref(attrs))
        return attrs.x, attrs.y, attrs.width, attrs.height

    def screenshot(self):
        return ImageGrab.grab(xdisplay=self.display).convert("RGB")

    def watch_new_windows(self):
        """From now on, windows made or mapped at the top level are recorded; new_windows() reads them."""
        _x11.XSelectInput(self.dpy, self.root, _SUBSTRUCTURE_NOTIFY_MASK)
        _x11.XSync(self.dpy, 0)
        self._drain()

    def _drain(self):
        events = []
        buffer = (ctypes.c_long * 24)()
        while _x11.XPending(self.dpy):
            _x11.XNextEvent(self.dpy, buffer)
            events.append(ctypes.cast(buffer, ctypes.POINTER(ctypes.c_int))[0])
        return events

    def new_windows(self):
        """Counts of top-level windows created and mapped since watch_new_windows (or the last call)."""
        _x11.XSync(self.dpy, 0)
        events = self._drain()
        return events.count(_CREATE_NOTIFY), events.count(_MAP_NOTIFY)

    def mapped_windows(self):
        """(window, x, y, width, height, name) of every viewable top-level window."""
        root, parent = _Window(), _Window()
        children = ctypes.POINTER(_Window)()
        count = ctypes.c_uint()
        _x11.XQueryTree(self.dpy, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                        ctypes.byref(count))
        found = []
        for i in range(count.value):
            w = children[i]
            attrs = _WindowAttributes()
            if _x11.XGetWindowAttributes(self.dpy, w, ctypes.byref(attrs)) and attrs.map_state == _IS_VIEWABLE:
                found.append((w, attrs.x, attrs.y, attrs.width, attrs.height, self._name(w)))
        if children:
            _x11.XFree(children)
        return found

    def _property(self, window, name, unit):
        """The raw items of a window property (`unit` bytes each as Xlib hands them over), or None."""
        prop = _x11.XInternAtom(self.dpy, name.encode(), 0)
        kind = _Atom()
        fmt = ctypes.c_int()
        n, after = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if _x11.XGetWindowProperty(self.dpy, window, prop, 0, 1 << 20, 0, 0, ctypes.byref(kind),
                                   ctypes.byref(fmt), ctypes.byref(n), ctypes.byref(after),
                                   ctypes.byref(data)) != 0 or not data:
            return None
        raw = ctypes.string_at(data, n.value * unit)
        _x11.XFree(data)
        return raw

    def _name(self, window):
        raw = self._property(window, "_NET_WM_NAME", 1)
        return raw.decode("utf-8", "replace") if raw is not None else ""

    def cardinals(self, window, name):
        """A 32-bit property as a list of numbers (Xlib passes each in a C long), or None."""
        raw = self._property(window, name, ctypes.sizeof(ctypes.c_long))
        if raw is None:
            return None
        items = (ctypes.c_ulong * (len(raw) // ctypes.sizeof(ctypes.c_long))).from_buffer_copy(raw)
        return [v & 0xFFFFFFFF for v in items]  # Xlib widens each item with its sign

    def xprop(self, window, *names):
        """{name: (type, value)} as xprop prints them in a UTF-8 locale, text values unquoted."""
        env = dict(self.env, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        out = subprocess.run(["xprop", "-id", str(window), *names], env=env, capture_output=True, text=True,
                             check=True, timeout=10).stdout
        found = {}
        for line in out.splitlines():
            head, sep, value = line.partition(" = ")
            if sep and "(" in head:
                name, kind = head[:-1].split("(", 1)
                found[name] = (kind, value[1:-1] if value.startswith('"') else value)
        return found

    def pointer_visible(self):
        """Whether the pointer image the server shows now has any pixel that is not fully transparent."""
        _x11.XSync(self.dpy, 0)
        image = _xfixes.XFixesGetCursorImage(self.dpy)
        if not image:
            raise RuntimeError("XFixes gave no cursor image")
        c = image.contents
        visible = any((c.pixels[i] >> 24) & 0xFF for i in range(c.width * c.height))
        _x11.XFree(image)
        return visible

    def bare_window_seconds(self):
        """How long the server takes to show a black window over the whole screen and say so: the least any
        full-screen program waits for its black."""
        started = time.monotonic()
        w = _x11.XCreateSimpleWindow(self.dpy, self.root, 0, 0, self.width, self.height, 0, 0, 0)
        _x11.XMapRaised(self.dpy, w)
        _x11.XSync(self.dpy, 0)
        took = time.monotonic() - started
        _x11.XDestroyWindow(self.dpy, w)
        _x11.XSync(self.dpy, 0)
        return took

    def cover(self, x, y, width, height, seconds=0.3):
        """Lays a white window over an area for a while and takes it away, as another program's window
        would: what was under it must be painted again by its owner."""
        class SetAttributes(ctypes.Structure):  # XSetWindowAttributes, only override_redirect is set
            _fields_ = [("background_pixmap", ctypes.c_ulong), ("background_pixel", ctypes.c_ulong),
                        ("border_pixmap", ctypes.c_ulong), ("border_pixel", ctypes.c_ulong),
                        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                        ("event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                        ("override_redirect", ctypes.c_int), ("colormap", ctypes.c_ulong),
                        ("cursor", ctypes.c_ulong)]
        w = _x11.XCreateSimpleWindow(self.dpy, self.root, x, y, width, height, 0, 0, 0xFFFFFF)
        attrs = SetAttributes(override_redirect=1)
        _x11.XChangeWindowAttributes(self.dpy, w, 1 << 9, ctypes.byref(attrs))  # CWOverrideRedirect
        _x11.XMapRaised(self.dpy, w)
        _x11.XSync(self.dpy, 0)
        time.sleep(seconds)
        _x11.XDestroyWindow(self.dpy, w)
        _x11.XSync(self.dpy, 0)

    def close_window(self, window):
        """What a window manager's close box does: WM_DELETE_WINDOW through WM_PROTOCOLS."""
        event = _ClientMessage()
        event.type = _CLIENT_MESSAGE
        event.window = window
        event.message_type = _x11.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = _x11.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        padded = (ctypes.c_long * 24)()
        ctypes.memmove(padded, ctypes.byref(event), ctypes.sizeof(event))
        _x11.XSendEvent(self.dpy, window, 0, 0, padded)
        _x11.XFlush(self.dpy)


class Program:
    """One run of the saver on a given X server; killed at the end of the test if it is still there."""

    def __init__(self, xvfb, exe, *args, env=None):
        """`env` adds to the server's environment; a value of None takes that variable away."""
        self.xvfb = xvfb
        self.started = time.monotonic()
        self._errors = None
        environment = dict(xvfb.env)
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.proc = subprocess.Popen([exe, *args], env=environment, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, preexec_fn=_die_with_parent)

    def running(self):
        return self.proc.poll() is None

    def wait(self, timeout):
        """Exit status, or None if it still runs after `timeout` seconds."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def window(self, timeout=10):
        """The program's first viewable top-level window, once it is there."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                raise AssertionError(f"ended with status {self.proc.returncode} before showing a window")
            shown = self.xvfb.mapped_windows()
            if shown:
                return shown[0]
            time.sleep(0.01)
        raise AssertionError("no window within %s s" % timeout)

    def signal(self, sig=signal.SIGTERM):
        self.proc.send_signal(sig)

    def errors(self):
        """What it wrote to its error output (read once it has ended; kept for later calls)."""
        if self._errors is None and self.proc.poll() is not None:
            self._errors = self.proc.stderr.read().decode(errors="replace")
        return self._errors or ""

    def stop(self):
        """Ends it with SIGTERM, as a session or xscreensaver does; its error output."""
        if self.running():
            self.proc.terminate()
            self.wait(5)
        return self.errors()

    def kill(self):
        if self.running():
            self.proc.kill()
            self.proc.wait()
        self.proc.stderr.close()


def tools_missing():
    return [t for t in ("Xvfb", "xdotool", "xprop") if shutil.which(t) is None]


def check_can_start():
    """Skips without the X tools."""
    missing = tools_missing()
    if missing:
        raise unittest.SkipTest("not installed: " + ", ".join(missing))
