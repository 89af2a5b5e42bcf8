"""How the end-to-end tests start Windows programs under Wine on Linux.

The 64-bit build runs under Wine's 64-bit loader. The 32-bit build runs under Wine's i386 loader inside
QEMU's user mode, since this kernel runs no i386 code: WINELOADERNOEXEC=1 keeps that loader from
re-executing itself, which the kernel would refuse. Wine's own helper processes (wineserver, services,
explorer) are 64-bit and start natively either way.

    session = Session(1024, 768, bits=32)   # a private Xvfb screen, one Wine server, a prefix for it
    session.start()
    subprocess.Popen(session.command(exe, "/s"), env=session.env)   # any .exe or .SCR, 32 or 64-bit
    session.wine("reg", "add", ...)          # Wine's own 64-bit tools, waited for
    session.restart_server()                 # a new server, for settings Wine reads once (a virtual desktop)
    session.stop()                           # ends the prefix's programs, removes it, ends Xvfb

A prefix made with bits=32 also carries Wine's 32-bit system folder, and a 64-bit program started in it
(a launcher) can start a 32-bit one: that child goes through QEMU too.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import tempfile
import time

import numpy as np
from PIL import Image

WINE_LIB = "/usr/lib/wine"
WINE64 = os.path.join(WINE_LIB, "wine64")
WINESERVER = os.path.join(WINE_LIB, "wineserver")
WINE32 = os.path.join(WINE_LIB, "wine")  # the i386 loader and its preloader, from the wine32 packages
PRELOADER32 = os.path.join(WINE_LIB, "wine-preloader")
WINE_INF = "/usr/share/wine/wine.inf"
QEMU = "qemu-i386-static"
PACKAGES32 = "qemu-user-static wine32:i386 wine32-preloader:i386"


def pe_bits(path):
    """32 or 64: the machine a Windows program file is built for."""
    with open(path, "rb") as f:
        head = f.read(4096)
    pe = int.from_bytes(head[0x3C:0x40], "little")
    if head[:2] != b"MZ" or head[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path} is no Windows program")
    machine = int.from_bytes(head[pe + 4:pe + 6], "little")
    return {0x14C: 32, 0x8664: 64}[machine]


def missing_for_32bit():
    """What this machine lacks to run 32-bit programs (empty when nothing)."""
    missing = [path for path in (WINE32, PRELOADER32, WINE_INF) if not os.path.isfile(path)]
    if not shutil.which(QEMU):
        missing.append(QEMU)
    return missing


def wait_for(predicate, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def load_frames(frames_tool, out):
    """The headless renderer's 416 frames, each by its pixels' digest, with the tick and the alignment."""
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([frames_tool, "png", out], check=True)
    trace = subprocess.run([frames_tool, "trace"], check=True, stdout=subprocess.PIPE, text=True).stdout
    alignment, scene, tick = {}, {}, 0
    for line in trace.splitlines():
        words = line.split()
        if words[0] == "tick":
            tick, scene[int(words[1])] = int(words[1]), int(words[3])
        elif words[0] == "present":
            alignment[tick] = int(words[1])
    frames = {}
    for name in sorted(os.listdir(out)):
        tick = int(name.split(".")[0])
        pixels = np.asarray(Image.open(os.path.join(out, name)).convert("RGB"))
        frames.setdefault(hashlib.sha256(pixels.tobytes()).digest(), []).append(
            (tick, scene[tick], alignment[tick]))
    return frames


def argument_parser():
    """The command line every Wine test script starts with: SOURCE_DIR YOKAI_FRAMES OUT_DIR."""
    parser = argparse.ArgumentParser()
    parser.add_argument("source_dir")
    parser.add_argument("frames_tool")
    parser.add_argument("out_dir")
    return parser


class Session:
    """One screen and one Wine prefix for a test run; its files live in a temporary folder of its own."""

    def __init__(self, width, height, bits):
        self.size, self.bits = (width, height), bits
        self.env = dict(os.environ)
        self.xvfb = self.server = self.workdir = self.loaders = None

    def start(self):
        if self.bits == 32 and missing_for_32bit():
            raise RuntimeError(f"cannot run 32-bit programs: no {', '.join(missing_for_32bit())} "
                               f"(packages {PACKAGES32}; tools/install-deps.sh installs them)")
        # Xvfb picks a free display number itself and writes it to the pipe once it listens.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                      "{}x{}x24".format(*self.size), "-nolisten", "tcp"],
                                     pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        self.workdir = tempfile.mkdtemp(prefix=f"yokai1-wine{self.bits}.")
        self.env.update(DISPLAY=f":{display}", WINEPREFIX=os.path.join(self.workdir, "wine"), WINEARCH="win64",
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        self._start_server()
        self.wine("wineboot", "-i", timeout=300)
        if self.bits == 32:
            self._add_32bit()

    def _start_server(self):
        # One Wine server for the whole session: each start then takes a fraction of a second, not two.
        self.server = subprocess.Popen([WINESERVER, "-p"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)

    def restart_server(self):
        """Ends the prefix's programs and its server, and starts a new server: some settings (the virtual
        desktop) take effect only with the next server."""
        self._end_server()
        self._start_server()

    def _end_server(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, check=False, timeout=60)
        if self.server:
            self.server.wait(30)

    def _add_32bit(self):
        # Fill the 32-bit system folder once. Bootstrap mode lets the 32-bit setup load Wine's built-in
        # libraries before they are copied in.
        inf = "\\\\?\\unix" + WINE_INF
        self._run([*self._qemu(), r"C:\windows\syswow64\rundll32.exe", "setupapi,InstallHinfSection",
                   "Wow64Install", "128", inf], timeout=600, WINELOADERNOEXEC="1", WINEBOOTSTRAPMODE="1")
        self._run([WINESERVER, "-w"], timeout=120)
        if not os.path.isfile(os.path.join(self.env["WINEPREFIX"], "drive_c", "windows", "syswow64",
                                           "kernel32.dll")):
            raise RuntimeError("the 32-bit system folder was not filled")
        # A 64-bit Wine process starts a 32-bit child by executing the i386 loader found beside its own
        # (or, with no preloader, the loader itself). A copy of the 64-bit loader in a tree of our own,
        # with the libraries linked in, finds our scripts there instead: they start that child in QEMU.
        lib = os.path.join(self.workdir, "loaders", "lib")
        os.makedirs(os.path.join(lib, "wine"))
        for arch in ("x86_64-linux-gnu", "i386-linux-gnu"):
            os.symlink(os.path.join("/usr/lib", arch), os.path.join(lib, arch))
        os.makedirs(os.path.join(self.workdir, "loaders", "share"))
        os.symlink("/usr/share/wine", os.path.join(self.workdir, "loaders", "share", "wine"))
        shutil.copy(WINE64, os.path.join(lib, "wine"))
        scripts = {
            "wine": 'WINELOADERNOEXEC=1 exec {} "$@"\n'.format(" ".join(self._qemu())),
            "wine-preloader": 'shift\nexec "$(dirname "$0")/wine" "$@"\n',  # its first argument is the loader
        }
        for name, body in scripts.items():
            path = os.path.join(lib, "wine", name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\n" + body)
            os.chmod(path, 0o755)
        self.loaders = os.path.join(lib, "wine")

    def _qemu(self):
        return [shutil.which(QEMU), PRELOADER32, WINE32]

    def _run(self, args, timeout, **extra):
        # Wine's own services outlive the command and would hold a pipe open: no pipes here.
        subprocess.run(args, env={**self.env, **extra}, timeout=timeout, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def command(self, exe, *args):
        """The command line that runs a Windows program, 32 or 64-bit, in this session's prefix."""
        if pe_bits(exe) == 32:
            if self.bits != 32:
                raise RuntimeError(f"{exe} is a 32-bit program: this session was made for 64-bit ones")
            return ["env", "WINELOADERNOEXEC=1", *self._qemu(), exe, *args]
        return [os.path.join(self.loaders, "wine64") if self.loaders else WINE64, exe, *args]

    def wine(self, *args, timeout=60):
        """Runs one of Wine's own programs (reg, wineboot) and waits for it."""
        self._run([WINE64, *args], timeout=timeout)

    def set_registry(self, key, value, data, kind="REG_SZ"):
        self.wine("reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f")

    def screenshot(self, path):
        """The whole screen, saved to `path` and returned as RGB rows."""
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=60, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return np.asarray(Image.open(path).convert("RGB"))

    def end_programs(self):
        """Ends every program of the prefix, a saver that a launcher started included."""
        for flag in ("-k", "-w"):
            subprocess.run([WINESERVER, flag], env=self.env, check=False, timeout=60)

    def stop(self):
        if self.workdir:
            self._end_server()
            shutil.rmtree(self.workdir, ignore_errors=True)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)
