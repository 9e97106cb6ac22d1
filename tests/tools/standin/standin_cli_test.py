#!/usr/bin/env python3
"""velm_standin's command line: --help is the usage on standard output, and every argument it
cannot use is named before the usage, with exit status 2 and nothing started. Run as the
overflow user (in a user namespace that maps no user to it), it refuses to start.

usage: standin_cli_test.py VELM_STANDIN
"""
import shutil
import subprocess
import sys
import unittest

STANDIN = sys.argv[1]
USAGE = "usage: velm_standin"
PORTS = ["--login-port", "0", "--game-port", "0", "--http-port", "0"]


def run(*args):
    # Port 0 everywhere: a command line that wrongly started would not take a fixed port.
    return subprocess.run([STANDIN, *PORTS, *args], capture_output=True, text=True, timeout=60)


def user_namespace_of_its_own():
    """How to run a program as the overflow user in a user namespace of its own, or None."""
    unshare = shutil.which("unshare")
    if not unshare:
        return None
    done = subprocess.run([unshare, "--user", "id", "-u"], capture_output=True, text=True, timeout=60)
    with open("/proc/sys/kernel/overflowuid") as overflow:
        overflow_uid = overflow.read().strip()
    return [unshare, "--user"] if done.returncode == 0 and done.stdout.strip() == overflow_uid else None


class StandinCommandLineTest(unittest.TestCase):
    def test_help_is_the_usage_on_standard_output(self):
        for flag in ("--help", "-h"):
            with self.subTest(flag=flag):
                done = run(flag)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertTrue(done.stdout.startswith(USAGE), done.stdout)
                self.assertEqual(done.stderr, "")

    def test_a_bad_argument_is_named(self):
        cases = [
            (["--login-port", "99999"], "--login-port 99999: not a port"),
            (["--game-port", "-1"], "--game-port -1: not a port"),
            (["--http-port", "80x"], "--http-port 80x: not a port"),
            (["--login-port"], "--login-port needs a value"),
            (["--account", "nocolon"], "--account takes NAME:PW"),
            (["--state", ""], "--state needs a file name"),
            (["--frobnicate"], "unknown argument --frobnicate"),
            (["--full-sync", "--returning"], "--full-sync and --returning exclude each other"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                done = run(*args)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertEqual(done.stdout, "")
                first, _, rest = done.stderr.partition("\n")
                self.assertTrue(first.startswith("velm_standin: " + named), done.stderr)
                self.assertTrue(rest.startswith(USAGE), done.stderr)

    def test_the_account_refusal_does_not_echo_the_password(self):
        done = run("--account", "secretpw")
        self.assertEqual(done.returncode, 2)
        self.assertNotIn("secretpw", done.stderr)

    def test_the_overflow_user_refuses_to_start(self):
        # There sock_diag reports every user outside as the overflow user too: it could not tell
        # another user's connection from its own user's, so it serves none, saying why once.
        before = user_namespace_of_its_own()
        if before is None:
            self.skipTest("no user namespace of its own can be made here (unshare --user)")
        try:
            done = subprocess.run([*before, STANDIN, *PORTS], capture_output=True, text=True, timeout=30)
        except subprocess.TimeoutExpired as started:
            self.fail("it started and served as the overflow user: %s" % (started.stdout,))
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertEqual(done.stdout, "")
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertTrue(lines[0].startswith("velm_standin: this process runs as the overflow user ("), done.stderr)
        self.assertIn("cannot be told", lines[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
