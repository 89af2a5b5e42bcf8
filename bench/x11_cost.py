"""What the Linux saver costs on a desktop, beside the xscreensaver hack slidescreen when it is installed:
each runs full screen on its own Xvfb for a minute at 1024x768 and at 3840x2160, one after the other.

    YOKAI1=build/yokai1 /usr/bin/python3 bench/x11_cost.py [seconds]

Own CPU and the X server's CPU over the run, wakeups a second (the times the program went to sleep and
was woken), resident memory at the end and at its peak, the time from exec to its black window, and
beside it the least that takes: the server showing a bare black window of the screen's size.

Each Xvfb keeps its framebuffer in a file in memory (-fbdir on /dev/shm), as a display keeps its memory:
with its default memory, Xvfb's first paint of any full-screen window costs it page faults for the whole
framebuffer (about 150 ms at 3840x2160 on a virtual machine), whoever asks for it; on a disk, writing
the file back costs it more.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e", "linux"))
import xsession  # noqa: E402

YOKAI1 = os.environ.get("YOKAI1", "build/yokai1")
SLIDESCREEN = "/usr/libexec/xscreensaver/slidescreen"
SECONDS = float(sys.argv[1]) if len(sys.argv) > 1 else 60.0


def cpu_seconds(pid):
    # The scheduler's count of time on a CPU, in nanoseconds, of every thread: finer than the clock ticks
    # of /proc/PID/stat.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def status(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            name, _, value = line.partition(":")
            values[name] = value.split()[0] if value.split() else ""
    return values


def measure(name, command, width, height, results):
    framebuffer = tempfile.mkdtemp(prefix="yokai-bench-fb-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    with xsession.Xvfb(width, height, "-fbdir", framebuffer) as x:
        floor = x.bare_window_seconds()
        runtime = tempfile.mkdtemp(prefix="yokai-bench-")
        env = dict(x.env, XDG_RUNTIME_DIR=runtime)
        started = time.monotonic()
        proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        black = None
        while black is None and time.monotonic() - started < 5:
            if x.mapped_windows() or name == "slidescreen":
                black = time.monotonic() - started
            else:
                time.sleep(0.002)
        # From the black screen on: the watch above costs the server too.
        server_before = cpu_seconds(x.proc.pid)
        switches_before = int(status(proc.pid)["voluntary_ctxt_switches"])
        switches_from = time.monotonic()
        time.sleep(max(0.0, SECONDS - (time.monotonic() - started)))
        s = status(proc.pid)
        wakeups = (int(s["voluntary_ctxt_switches"]) - switches_before) / (time.monotonic() - switches_from)
        results[(name, width)] = {
            "cpu": cpu_seconds(proc.pid), "server": cpu_seconds(x.proc.pid) - server_before,
            "wakeups": wakeups, "rss": int(s["VmRSS"]) / 1024, "peak": int(s["VmHWM"]) / 1024,
            "black": black if name != "slidescreen" else None, "floor": floor}
        proc.terminate()
        proc.wait(5)
        shutil.rmtree(runtime, ignore_errors=True)
    shutil.rmtree(framebuffer, ignore_errors=True)


def main():
    rows = []
    for width, height in ((1024, 768), (3840, 2160)):
        results = {}
        runs = [("yokai1", [YOKAI1, "/s"])]
        if os.access(SLIDESCREEN, os.X_OK):
            runs.append(("slidescreen", [SLIDESCREEN, "-root"]))
        # One after the other: side by side on a small machine, each would pay for the other's wakeups.
        for name, cmd in runs:
            measure(name, cmd, width, height, results)
        for name, _ in runs:
            rows.append((name, f"{width}x{height}", results[(name, width)]))
    print(f"\n{SECONDS:.0f} s full screen on Xvfb (CPU in seconds over the run, memory in MiB)")
    print(f"{'program':<12} {'screen':<10} {'own CPU':>8} {'X server':>9} {'wakeups/s':>10} {'RSS':>6} "
          f"{'peak RSS':>9} {'black after':>12} {'bare window':>12}")
    for name, screen, r in rows:
        black = f"{r['black'] * 1000:.0f} ms" if r["black"] is not None else "-"
        print(f"{name:<12} {screen:<10} {r['cpu']:>8.2f} {r['server']:>9.2f} {r['wakeups']:>10.1f} "
              f"{r['rss']:>6.1f} {r['peak']:>9.1f} {black:>12} {r['floor'] * 1000:>9.0f} ms")


if __name__ == "__main__":
    main()
