#!/usr/bin/env python3
"""The runner of the test binaries (cmake/run_test_binary.py) on a small GoogleTest binary of its
own (RunnerFixture.cpp), a few of its cases at a time: a case disabled in any form GoogleTest
knows (its name, its suite's, its instance's or its parameter's) is counted as disabled, neither
failed nor "not run", and gets no entry of its own; a child process a case leaves running after
the binary ends fails the run (whole or one case), is named and is ended.

usage: runner_test.py RUNNER FIXTURE
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

RUNNER, FIXTURE = sys.argv[1], sys.argv[2]

ENABLED = ["Runs.Passes", "Named/Scaled.Holds/one", "Children.WaitsForItsChild",
           "Children.LeavesItsEndedChildUnreaped"]
DISABLED = ["Runs.DISABLED_ByItsName", "Named/Scaled.Holds/DISABLED_two", "Named/Scaled.DISABLED_Never/one",
            "Named/Scaled.DISABLED_Never/DISABLED_two", "DISABLED_Off/Scaled.Holds/0",
            "DISABLED_Off/Scaled.DISABLED_Never/0", "On/DISABLED_Unscaled.Holds/0"]


def run(tmp, cases_filter, *extra):
    """Runs the runner on the fixture's cases matching cases_filter; (status, output, result)."""
    env = dict(os.environ, GTEST_FILTER=cases_filter)
    log = os.path.join(tmp, "run.log")
    result = os.path.join(tmp, "run.result.json")
    done = subprocess.run([sys.executable, RUNNER, "run", "--log", log, "--result", result, "--case-timeout", "120",
                           *extra, "--", FIXTURE], env=env, capture_output=True, text=True, timeout=600)
    with open(result) as f:
        return done.returncode, done.stdout + done.stderr, json.load(f)


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in "ZX"
    except OSError:
        return False


class RunnerTest(unittest.TestCase):
    def test_disabled_cases_are_counted_as_disabled(self):
        with tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
            status, output, result = run(tmp, "Runs.*:*caled*:Children.WaitsForItsChild:"
                                              "Children.LeavesItsEndedChildUnreaped")
            self.assertEqual(status, 0, output)
            self.assertTrue(result["passed"], output)
            self.assertEqual(sorted(result["disabled"]), sorted(DISABLED))
            self.assertIn(f"disabled ({len(DISABLED)}, listed and not run by GoogleTest)", output)
            self.assertEqual(result["left_running"], [])

            # Their binary's case entries: the enabled cases, none of the disabled ones.
            properties = os.path.join(tmp, "properties.txt")
            with open(properties, "w") as f:
                f.write("LABELS case\n")
            out = os.path.join(tmp, "cases.cmake")
            done = subprocess.run([sys.executable, RUNNER, "discover", "--binary", FIXTURE, "--out", out,
                                   "--properties", properties, "--log-dir", tmp, "--case-timeout", "120",
                                   "--whole-timeout", "240"],
                                  env=dict(os.environ, GTEST_FILTER="Runs.*:*caled*:Children.Waits*:"
                                                                    "Children.LeavesItsEnded*"),
                                  capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(out) as f:
                entries = re.findall(r"^add_test\(\[=*\[(.*?)\]=*\]", f.read(), re.M)
            self.assertEqual(sorted(entries), sorted(ENABLED))

    def test_a_child_left_running_fails_the_run_and_is_ended(self):
        for mode, extra in (("whole", ()), ("one case", ("--case", "Children.LeavesOneRunning"))):
            with self.subTest(mode=mode), tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
                status, output, result = run(tmp, "Children.LeavesOneRunning", *extra)
                self.assertEqual(status, 1, output)
                self.assertFalse(result["passed"])
                self.assertIn("left running after the binary ended (1, killed by the runner)", output)
                self.assertEqual(len(result["left_running"]), 1, output)
                named = result["left_running"][0]
                m = re.match(r"pid (\d+) \(([^)]*)\): (.*); started during (.*)$", named)
                self.assertTrue(m, named)
                self.assertTrue(os.path.basename(FIXTURE).startswith(m.group(2)), named)
                self.assertIn(FIXTURE, m.group(3))
                self.assertEqual(m.group(4), "Children.LeavesOneRunning")
                self.assertIn(named, output)
                # Killed by the runner: gone, or at most a zombie about to be reaped by its new parent.
                pid = int(m.group(1))
                give_up = time.monotonic() + 60
                while alive(pid) and time.monotonic() < give_up:
                    time.sleep(0.1)
                self.assertFalse(alive(pid), f"pid {pid} outlived the runner")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
