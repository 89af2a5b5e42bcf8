"""The real Linux saver built with AddressSanitizer and UndefinedBehaviorSanitizer: started with /s on a
private X server, it shows some frames, ends on a key with status 0 and writes no sanitizer report.

    YOKAI1=build-asan/yokai1 /usr/bin/python3 tests/e2e/linux/test_sanitized.py -v
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402

YOKAI1 = os.environ.get("YOKAI1", "build-asan/yokai1")
# Any finding ends the program with a status of its own and says so on its error output.
os.environ["ASAN_OPTIONS"] = "halt_on_error=1:exitcode=66:detect_leaks=1:abort_on_error=0"
os.environ["UBSAN_OPTIONS"] = "halt_on_error=1:exitcode=67:print_stacktrace=1"
REPORTS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:")


class Sanitized(unittest.TestCase):
    def setUp(self):
        xsession.check_can_start()
        self.x = xsession.Xvfb(800, 600)
        self.addCleanup(self.x.close)
        self.x.xdotool("mousemove", 0, 0)

    def test_runs_some_frames_and_ends_on_a_key_without_a_report(self):
        p = xsession.Program(self.x, YOKAI1, "/s")
        self.addCleanup(p.kill)
        p.window(timeout=30)  # the sanitized start is slow on a busy machine

        # The picture on screen changes from tick to tick: count a few different ones.
        seen, deadline = set(), time.monotonic() + 30
        while len(seen) < 4 and time.monotonic() < deadline and p.running():
            seen.add(self.x.screenshot().tobytes())
            time.sleep(0.05)
        self.assertGreaterEqual(len(seen), 4, "frames shown before the key")

        self.x.xdotool("key", "space")
        status = p.wait(20)
        errors = p.errors() if status is not None else ""
        self.assertEqual(status, 0, "exit status after the key; error output:\n" + errors)
        self.assertFalse([r for r in REPORTS if r in errors], "sanitizer report:\n" + errors)


if __name__ == "__main__":
    unittest.main()
