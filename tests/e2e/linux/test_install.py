"""`make install` as a packager runs it (DESTDIR), and what it installs: the saver, its man page and its
description for xscreensaver's settings.

Run:  YOKAI1=build/yokai1 /usr/bin/python3 tests/e2e/linux/test_install.py -v
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
BUILT = os.path.join(REPO, "build", "yokai1")


def make_install(destdir, *settings):
    # The saver is built already; "-o saver" keeps make from running the build again from inside a test.
    return subprocess.run(["make", "-s", "-C", REPO, "-o", "saver", "install", f"DESTDIR={destdir}", *settings],
                          capture_output=True, text=True, timeout=60)


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, names in os.walk(folder) for f in names)


class MakeInstall(unittest.TestCase):
    CASES = [
        ("default prefix", [], "usr/local", "usr/local/share/xscreensaver/config"),
        ("PREFIX=/usr", ["PREFIX=/usr"], "usr", "usr/share/xscreensaver/config"),
        # /usr/local with the description where xscreensaver reads it
        ("description to /usr/share", ["XSCREENSAVER_CONFIG=/usr/share/xscreensaver/config"], "usr/local",
         "usr/share/xscreensaver/config"),
    ]

    def setUp(self):
        if not os.path.exists(BUILT):
            self.fail(f"{BUILT} is not built")

    def test_puts_the_three_files_under_destdir_only(self):
        for what, settings, prefix, config in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as dest:
                done = make_install(dest, *settings)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(files_under(dest), sorted([f"{prefix}/bin/yokai1",
                                                            f"{prefix}/share/man/man6/yokai1.6",
                                                            f"{config}/yokai1.xml"]))
                binary = os.path.join(dest, prefix, "bin", "yokai1")
                self.assertEqual(os.stat(binary).st_mode & 0o777, 0o755)
                with open(binary, "rb") as a, open(BUILT, "rb") as b:
                    self.assertTrue(a.read() == b.read(), "the built saver, as it is")
                for doc in (f"{prefix}/share/man/man6/yokai1.6", f"{config}/yokai1.xml"):
                    self.assertEqual(os.stat(os.path.join(dest, doc)).st_mode & 0o777, 0o644, doc)


class Description(unittest.TestCase):
    """The module description as xscreensaver's settings read it: <screensaver name=...> names the program
    (and the file must be that name plus .xml), <command arg=...> what follows it on the command line."""

    @classmethod
    def setUpClass(cls):
        cls.dest = tempfile.mkdtemp(prefix="yokai-install-")
        done = make_install(cls.dest, "PREFIX=/usr")
        if done.returncode != 0:
            raise AssertionError(done.stderr)
        cls.xml = os.path.join(cls.dest, "usr/share/xscreensaver/config/yokai1.xml")
        cls.binary = os.path.join(cls.dest, "usr/bin/yokai1")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dest)

    def test_parses_and_names_the_installed_binary(self):
        root = ET.parse(self.xml).getroot()
        self.assertEqual(root.tag, "screensaver")
        self.assertEqual(root.get("name"), "yokai1")
        self.assertEqual(os.path.basename(self.xml), root.get("name") + ".xml")
        self.assertTrue(os.path.exists(os.path.join(os.path.dirname(self.binary), root.get("name"))))
        self.assertTrue(root.get("_label"))
        self.assertEqual([c.get("arg") for c in root.findall("command")], ["/s"])
        self.assertTrue(root.findtext("_description", "").strip())

    def test_its_command_line_starts_the_installed_saver(self):
        missing = xsession.tools_missing()
        if missing:
            self.skipTest("not installed: " + ", ".join(missing))
        arg = ET.parse(self.xml).getroot().find("command").get("arg")
        with xsession.Xvfb(640, 480) as x:
            p = xsession.Program(x, self.binary, *arg.split())
            try:
                p.window()
                self.assertTrue(p.running())
            finally:
                p.kill()

    def test_man_page_renders_without_warnings(self):
        page = os.path.join(self.dest, "usr/share/man/man6/yokai1.6")
        done = subprocess.run(["groff", "-man", "-Tutf8", "-ww", page], capture_output=True, text=True,
                              env=dict(os.environ, LC_ALL="C.UTF-8"), timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stderr, "")
        self.assertIn("yokai1 - a looping sprite animation", done.stdout.replace("\u2010", "-"))


if __name__ == "__main__":
    unittest.main()
