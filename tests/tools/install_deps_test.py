"""tools/install-deps.sh against stand-ins for dpkg, apt-get, sudo and id: what it installs, asks for or
lists, for which groups, as root and as a user, with and without apt. Nothing real is installed.

usage: install_deps_test.py SOURCE_DIR
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = sys.argv.pop(1) if len(sys.argv) > 1 else os.getcwd()

PACKAGES = """\
# a comment
[run] the saver
cc-compiler        # compiles
libwin-dev         # the window

[test] the tests
tester             # runs them
cc-compiler        # compiles
libmulti-dev       # multi-arch, shown as name:amd64

[test] the 32-bit ones
wine32:i386        # 32-bit Wine
"""

# Each stand-in logs its command line; dpkg-query reports what $INSTALLED names.
STANDINS = {
    "dpkg-query": 'for p in $INSTALLED; do echo "$p ii"; done',
    "dpkg": 'case "$1" in --print-architecture) echo amd64;; --print-foreign-architectures) echo $FOREIGN | tr " " "\\n";;'
            ' *) echo "dpkg $*" >> "$LOG";; esac',
    "apt-get": 'echo "apt-get $*" >> "$LOG"',
    "sudo": '[ "$1" = -n ] && [ -n "$SUDO_OK" ] || exit 1; shift; [ "$1" = true ] && exit 0; "$@"',
    "id": 'echo "$FAKE_UID"',
    "env": 'while [ "${1#*=}" != "$1" ]; do export "$1"; shift; done; "$@"',
}


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="install-deps-")
        self.addCleanup(shutil.rmtree, self.dir)
        tools = os.path.join(self.dir, "tools")
        os.mkdir(tools)
        shutil.copy(os.path.join(SOURCE_DIR, "tools", "install-deps.sh"), tools)
        with open(os.path.join(tools, "debian-packages.txt"), "w") as f:
            f.write(PACKAGES)
        self.bin = os.path.join(self.dir, "bin")
        os.mkdir(self.bin)
        self.log = os.path.join(self.dir, "log")
        open(self.log, "w").close()

    def standins(self, names):
        for name in names:
            path = os.path.join(self.bin, name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\n" + STANDINS[name] + "\n")
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)

    def run_it(self, *groups, installed="", foreign="i386", uid=0, sudo_ok=False, apt=True):
        self.standins(["id", "sudo", "env"] + (["dpkg-query", "dpkg", "apt-get"] if apt else []))
        # Only the stand-ins and a few plain tools: no real dpkg or apt is reachable.
        for tool in ("bash", "sed", "tr", "dirname", "flock", "cat"):
            if shutil.which(tool) and not os.path.exists(os.path.join(self.bin, tool)):
                os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        env = {"PATH": self.bin, "LOG": self.log, "INSTALLED": installed, "FOREIGN": foreign,
               "FAKE_UID": str(uid), "SUDO_OK": "1" if sudo_ok else "", "TMPDIR": self.dir}
        r = subprocess.run(["bash", os.path.join(self.dir, "tools", "install-deps.sh"), *groups], env=env,
                           capture_output=True, text=True, timeout=30)
        with open(self.log) as f:
            return r.returncode, r.stdout + r.stderr, f.read().splitlines()

    def test_nothing_missing_installs_nothing_and_says_nothing(self):
        status, out, calls = self.run_it(installed="cc-compiler libwin-dev tester libmulti-dev:amd64 wine32:i386")
        self.assertEqual((status, out, calls), (0, "", []))

    def test_only_the_asked_groups_count(self):
        status, out, calls = self.run_it("run", installed="cc-compiler libwin-dev")
        self.assertEqual((status, calls), (0, []))
        status, out, calls = self.run_it("run", installed="cc-compiler")
        self.assertEqual(status, 0, out)
        self.assertEqual(calls[-1].split()[-1:], ["libwin-dev"])

    def test_as_root_missing_packages_are_installed_once_each(self):
        status, out, calls = self.run_it(installed="libmulti-dev:amd64")
        self.assertEqual(status, 0, out)
        self.assertEqual(len(calls), 2, calls)
        self.assertIn(" update", calls[0])
        install = calls[1].split()
        self.assertIn("install", install)
        self.assertEqual(install[install.index("--no-install-recommends") + 1:],
                         ["cc-compiler", "libwin-dev", "tester", "wine32:i386"])

    def test_a_foreign_architecture_is_enabled_before_the_update_only_when_needed(self):
        status, out, calls = self.run_it("test", installed="cc-compiler tester libmulti-dev:amd64", foreign="")
        self.assertEqual(status, 0, out)
        self.assertEqual(calls[0], "dpkg --add-architecture i386")
        self.assertIn(" update", calls[1])
        status, out, calls = self.run_it("test", installed="cc-compiler tester libmulti-dev:amd64", foreign="i386")
        self.assertNotIn("dpkg --add-architecture i386", calls[2:])

    def test_a_user_with_sudo_installs_through_it(self):
        status, out, calls = self.run_it("run", installed="cc-compiler", uid=1000, sudo_ok=True)
        self.assertEqual(status, 0, out)
        self.assertEqual(calls[-1].split()[-1], "libwin-dev")

    def test_a_user_without_sudo_gets_the_commands_and_a_failure(self):
        status, out, calls = self.run_it("test", installed="cc-compiler", foreign="", uid=1000)
        self.assertEqual((status, calls), (1, []))
        self.assertIn("dpkg --add-architecture i386", out)
        self.assertRegex(out, r"apt-get .*install .*tester libmulti-dev wine32:i386")

    def test_without_apt_it_lists_what_is_needed_and_what_for(self):
        status, out, calls = self.run_it("run", apt=False)
        self.assertEqual(status, 1)
        self.assertRegex(out, r"cc-compiler +compiles")
        self.assertRegex(out, r"libwin-dev +the window")
        self.assertNotIn("tester", out)

    def test_an_unknown_group_is_an_error(self):
        status, out, _ = self.run_it("nosuch", installed="")
        self.assertEqual(status, 2)
        self.assertIn("nosuch", out)


if __name__ == "__main__":
    unittest.main()
