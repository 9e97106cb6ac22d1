#!/usr/bin/env python3
"""velm_standin's command line: --help is the usage on standard output, and every argument it
cannot use is named before the usage, with exit status 2 and nothing started.

usage: standin_cli_test.py VELM_STANDIN
"""
import subprocess
import sys
import unittest

STANDIN = sys.argv[1]
USAGE = "usage: velm_standin"


def run(*args):
    # Port 0 everywhere: a command line that wrongly started would not take a fixed port.
    ports = ["--login-port", "0", "--game-port", "0", "--http-port", "0"]
    return subprocess.run([STANDIN, *ports, *args], capture_output=True, text=True, timeout=60)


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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
