#!/usr/bin/env python3
"""The runners of the suite's entries on a small GoogleTest binary of their own (RunnerFixture.cpp)
and on small commands.

cmake/run_test_binary.py runs the binary a few of its cases at a time: a case disabled in any form
GoogleTest knows (its name, its suite's, its instance's or its parameter's) is counted as
disabled, neither failed nor "not run", and gets no entry of its own; a run judged by its exit
status alone would pass a case that ends the process with status 0 before the later cases ran, or
a sanitizer report from a child, so each such run must fail naming what happened, as must a crash
and a report that ends the process; the caller's GTEST_* settings change neither which cases run
nor how; a child process a case leaves running after the binary ends, in a session of its own
too, fails the run (whole or one case), is named and is ended.

cmake/run_entry.py runs an entry that is no test binary: its command's status stands (77, a skip,
and a signal included), unless a process it started outlives it (in its session or not), which
fails the entry, is named and is ended; test.sh's summary names such an entry with what it left.

Both keep the leak checker on whatever the caller exported, and both stop a run that hangs past
its time-out, naming it, while one that goes on working past it, as on a loaded host, passes.

The entry runner.verdicts passes on this script's closing line alone (PASS_REGULAR_EXPRESSION),
not on the exit status that cmake/run_entry.py, which it checks, hands on to ctest.

usage: runner_test.py RUNNER ENTRY_RUNNER FIXTURE
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

RUNNER, ENTRY_RUNNER, FIXTURE = sys.argv[1], sys.argv[2], sys.argv[3]

ENABLED = ["Runs.Passes", "Named/Scaled.Holds/one", "Children.WaitsForItsChild",
           "Children.LeavesItsEndedChildUnreaped"]
DISABLED = ["Runs.DISABLED_ByItsName", "Named/Scaled.Holds/DISABLED_two", "Named/Scaled.DISABLED_Never/one",
            "Named/Scaled.DISABLED_Never/DISABLED_two", "DISABLED_Off/Scaled.Holds/0",
            "DISABLED_Off/Scaled.DISABLED_Never/0", "On/DISABLED_Unscaled.Holds/0"]
# The fixture's cases that pass or are disabled: ENABLED and DISABLED.
PASSING = "Runs.*:*caled*:Children.WaitsForItsChild:Children.LeavesItsEndedChildUnreaped"

# What a caller may export to steer GoogleTest: each alone shrinks, stops, repeats or reshapes the
# run, or writes a report of its own (GTEST_OUTPUT's file is looked for below).
STEERING = {"GTEST_FILTER": "Runs.Passes", "GTEST_TOTAL_SHARDS": "3", "GTEST_SHARD_INDEX": "2",
            "GTEST_ALSO_RUN_DISABLED_TESTS": "1", "GTEST_REPEAT": "2", "GTEST_SHUFFLE": "1",
            "GTEST_BREAK_ON_FAILURE": "1", "GTEST_FAIL_FAST": "1", "GTEST_BRIEF": "1", "GTEST_PRINT_TIME": "0",
            "GTEST_LIST_TESTS": "1", "TESTBRIDGE_TEST_ONLY": "Runs.Passes"}
# Google Benchmark's alike: a listing runs no row, and JSON hides a row's error from the line its
# entry fails on.
BENCHMARK_STEERING = {"BENCHMARK_LIST_TESTS": "true", "BENCHMARK_FORMAT": "json"}
CLOSING_LINE = "runner_test.py: every verdict as it should be"


def run(tmp, cases, *extra, env=None):
    """Runs the runner on the fixture's cases matching cases (its own filter; --case names one on
    the command line); (status, output, result, log lines)."""
    env = dict(os.environ, VELM_RUNNER_FIXTURE_CASES=cases, **(env or {}))
    log = os.path.join(tmp, "run.log")
    result = os.path.join(tmp, "run.result.json")
    done = subprocess.run([sys.executable, RUNNER, "run", "--log", log, "--result", result, "--case-timeout", "120",
                           *extra, "--", FIXTURE], env=env, capture_output=True, text=True, timeout=600)
    with open(result) as f, open(log, errors="replace") as lines:
        return done.returncode, done.stdout + done.stderr, json.load(f), lines.read().splitlines()


def ran(lines):
    """The cases the log shows started, in order, each as often as it started."""
    return [m.group(1) for m in (re.search(r"\[ RUN      \] (\S+)$", line) for line in lines) if m]


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in "ZX"
    except OSError:
        return False


def gone_soon(pid):
    """Killed by the runner: gone, or at most a zombie about to be reaped by its new parent."""
    give_up = time.monotonic() + 60
    while alive(pid) and time.monotonic() < give_up:
        time.sleep(0.1)
    return not alive(pid)


class RunnerTest(unittest.TestCase):
    def test_disabled_cases_are_counted_as_disabled(self):
        with tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
            status, output, result, _ = run(tmp, PASSING)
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
                                  env=dict(os.environ, VELM_RUNNER_FIXTURE_CASES=PASSING, **STEERING),
                                  capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(out) as f:
                entries = re.findall(r"^add_test\(\[=*\[(.*?)\]=*\]", f.read(), re.M)
            self.assertEqual(sorted(entries), sorted(ENABLED), "the caller's GTEST_* changed the listing")

    def test_the_callers_gtest_settings_change_nothing(self):
        for mode, extra, expected in (("whole", (), ENABLED),
                                      ("one case", ("--case", "Named/Scaled.Holds/one"), ["Named/Scaled.Holds/one"])):
            with self.subTest(mode=mode), tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
                report = os.path.join(tmp, "report.xml")
                steering = dict(STEERING, GTEST_OUTPUT=f"xml:{report}", XML_OUTPUT_FILE=report)
                status, output, result, lines = run(tmp, PASSING, *extra, env=steering)
                self.assertEqual(status, 0, output)
                self.assertTrue(result["passed"], output)
                # Every case listed ran, once, and the run wrote no report of GoogleTest's own.
                self.assertEqual(sorted(ran(lines)), sorted(expected), output)
                self.assertFalse(os.path.exists(report), "GTEST_OUTPUT reached the binary")
                self.assertIn("GTEST_FILTER=Runs.Passes", output)

    def test_a_run_that_ends_early_or_reports_fails_naming_what_happened(self):
        # (cases, --case, the reasons the verdict must give); the first and the last end with
        # status 0, which a runner judging by the exit status alone would pass.
        runs = (
            ("Early.*", None, ["GoogleTest did not reach its end: a case or the program ended the process "
                               "(with status 0)", "running when the process ended: Early.EndsTheProcess",
                               "not run (2 of 4): Early.NeverRuns, Early.NeverRunsEither"]),
            ("Early.*", "Early.EndsTheProcess",
             ["GoogleTest did not reach its end: a case or the program ended the process (with status 0)",
              "running when the process ended: Early.EndsTheProcess"]),
            ("Crash.*", None, ["the process ended by signal SIGABRT", "running when the process ended: Crash.Aborts",
                               "not run (1 of 2): Crash.NeverRuns"]),
            ("Report.*", None, ["sanitizer report: AddressSanitizer: heap-use-after-free in Report.ReadsFreedMemory",
                                "running when the process ended: Report.ReadsFreedMemory",
                                "not run (1 of 2): Report.NeverRuns"]),
            ("ChildReport.*", None, ["sanitizer report: AddressSanitizer: heap-use-after-free in "
                                     "ChildReport.ReadsFreedMemoryInAChild"]),
        )
        for cases, case, reasons in runs:
            with self.subTest(cases=cases, case=case), tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
                status, output, result, lines = run(tmp, cases, *(("--case", case) if case else ()))
                if any("built without the address sanitizer" in line for line in lines):
                    self.skipTest("the fixture is built without the address sanitizer")
                self.assertEqual(status, 1, output)
                self.assertFalse(result["passed"], output)
                for reason in reasons:
                    self.assertIn(reason, result["reasons"], output)
                    self.assertIn(f"  {reason}\n", output)

    def test_the_callers_sanitizer_settings_keep_the_leak_checker_on(self):
        # Each alone passed a run that loses memory (or hid the report that names it), as it
        # turned the checker off, gave the report's exit status 0, sent it to a file or suppressed it.
        with tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
            everything = os.path.join(tmp, "everything.supp")
            with open(everything, "w") as f:
                f.write("leak:*\n")
            settings = (("ASAN_OPTIONS", "detect_leaks=0"), ("LSAN_OPTIONS", "detect_leaks=0"),
                        ("LSAN_OPTIONS", "detect_leaks=false"), ("LSAN_OPTIONS", "leak_check_at_exit=0"),
                        ("ASAN_OPTIONS", "abort_on_error=0:exitcode=0"),
                        ("ASAN_OPTIONS", f"log_path={tmp}/report"), ("LSAN_OPTIONS", f"suppressions={everything}"),
                        ("ASAN_OPTIONS", f"include={tmp}/options"))
            with open(os.path.join(tmp, "options"), "w") as f:
                f.write("detect_leaks=0\n")
            for variable, value in settings:
                callers = {variable: os.environ.get(variable, "") + ":" + value}
                with self.subTest(runner="run_test_binary.py", setting=f"{variable}={value}"):
                    status, output, result, lines = run(tmp, "Leaks.*", env=callers)
                    if any("built without the address sanitizer" in line for line in lines):
                        self.skipTest("the fixture is built without the address sanitizer")
                    self.assertEqual(status, 1, output)
                    self.assertTrue(any(r.startswith("sanitizer report: LeakSanitizer: detected memory leaks")
                                        for r in result["reasons"]), output)
                    self.assertIn(f"{value.split(':')[-1]} (of {variable})", output)
                with self.subTest(runner="run_entry.py", setting=f"{variable}={value}"):
                    done = subprocess.run([sys.executable, ENTRY_RUNNER, "--name", "leaks",
                                           "--result", os.path.join(tmp, "leaks.result.json"), "--",
                                           FIXTURE, "--gtest_filter=Leaks.LosesABuffer"],
                                          env=dict(os.environ, **callers), capture_output=True, text=True,
                                          timeout=300)
                    self.assertNotEqual(done.returncode, 0, done.stdout + done.stderr)
                    self.assertIn("LeakSanitizer: detected memory leaks", done.stderr)
            # An entry may turn the checker off itself (bench_smoke's bare EGL programs), and says so.
            done = subprocess.run([sys.executable, ENTRY_RUNNER, "--name", "leaks",
                                   "--result", os.path.join(tmp, "leaks.result.json"), "--no-leak-check", "--",
                                   FIXTURE, "--gtest_filter=Leaks.LosesABuffer"],
                                  capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertIn("leaks: the leak checker is off, as the entry asks", done.stdout)

    def test_a_run_that_hangs_past_its_time_out_fails_and_one_that_works_on_passes(self):
        # A time-out of 3 s: the hang is stopped and named; the slow run, past 3 s on the clock
        # while it works, as on a loaded host, passes.
        slowly = ("import time\nfor i in range(40):\n    t = time.process_time()\n"
                  "    while time.process_time() - t < 0.02: pass\n    time.sleep(0.1)\nprint('worked')")
        with tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
            for cases, passes in (("Hangs.Sleeps", False), ("Hangs.GoesOnSlowly", True)):
                with self.subTest(runner="run_test_binary.py", cases=cases):
                    status, output, result, _ = run(tmp, cases, env={"VELM_CASE_TIMEOUT": "3"})
                    self.assertEqual(status, 0 if passes else 1, output)
                    if not passes:
                        self.assertTrue(any(r.startswith(f"stopped by the runner: {cases} ran past the time-out of "
                                                         "3 s for a case (no CPU time used for ")
                                            for r in result["reasons"]), output)
            for name, command, passes in (("hangs", ["sleep", "600"], False),
                                          ("works_slowly", [sys.executable, "-c", slowly], True)):
                with self.subTest(runner="run_entry.py", entry=name):
                    done = subprocess.run([sys.executable, ENTRY_RUNNER, "--name", name, "--result",
                                           os.path.join(tmp, f"{name}.result.json"), "--", *command],
                                          env=dict(os.environ, VELM_ENTRY_TIMEOUT="3"), capture_output=True,
                                          text=True, timeout=300)
                    output = done.stdout + done.stderr
                    self.assertEqual(done.returncode, 0 if passes else 1, output)
                    if passes:
                        self.assertIn("worked\n", done.stdout)
                        continue
                    self.assertIn(f"FAILED: {name}: stopped by the runner past its time-out of 3 s (no CPU time used "
                                  "for ", output)
                    named = re.findall(r"^\[ TIMEOUT  \] pid (\d+) \(sleep\): sleep 600; started .*$", done.stdout,
                                       re.M)
                    self.assertEqual(len(named), 1, output)
                    self.assertTrue(gone_soon(int(named[0])), f"pid {named[0]} outlived the runner")

    def test_a_child_left_running_fails_the_run_and_is_ended(self):
        for mode, case, extra in (("whole", "Children.LeavesOneRunning", ()),
                                  ("one case", "Children.LeavesOneRunning", ("--case", "Children.LeavesOneRunning")),
                                  ("whole", "Children.LeavesOneRunningInAGroupOfItsOwn", ()),
                                  ("whole", "Children.LeavesOneRunningInASessionOfItsOwn", ())):
            with self.subTest(mode=mode, case=case), tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
                status, output, result, _ = run(tmp, case, *extra)
                self.assertEqual(status, 1, output)
                self.assertFalse(result["passed"])
                self.assertIn("left running after the binary ended (1, killed by the runner)", output)
                self.assertEqual(len(result["left_running"]), 1, output)
                named = result["left_running"][0]
                m = re.match(r"pid (\d+) \(([^)]*)\): (.*); started during (.*)$", named)
                self.assertTrue(m, named)
                self.assertTrue(os.path.basename(FIXTURE).startswith(m.group(2)), named)
                self.assertIn(FIXTURE, m.group(3))
                self.assertEqual(m.group(4), case)
                self.assertIn(named, output)
                self.assertTrue(gone_soon(int(m.group(1))), f"pid {m.group(1)} outlived the runner")

    def test_an_entry_that_is_no_binary_fails_when_it_leaves_a_process(self):
        # (entry, shell command, the runner's status, whether it leaves a child): a command that
        # leaves a child prints its pid; the child holds none of the runner's output open, so that
        # a runner that misses it still ends.
        grouped = (f"{sys.executable} -c 'import subprocess as s; print(\"left\", s.Popen([\"sleep\", \"600\"], "
                   f"process_group=0, stdout=s.DEVNULL, stderr=s.DEVNULL).pid)'")
        runs = (
            ("passes", "test -z \"${GTEST_FILTER+set}${BENCHMARK_LIST_TESTS+set}${BENCHMARK_FORMAT+set}\" && echo said",
             0, False),
            ("skips", "echo said; exit 77", 77, False),
            ("fails", "echo said; exit 3", 3, False),
            ("aborts", "echo said; kill -ABRT $$", -6, False),
            ("leaves", "sleep 600 >/dev/null 2>&1 & echo left $!; echo said", 1, True),
            ("skips_leaving", "sleep 600 >/dev/null 2>&1 & echo left $!; echo said; exit 77", 1, True),
            ("leaves_in_a_group", f"{grouped}; echo said", 1, True),
            ("leaves_in_a_session", "setsid sleep 600 >/dev/null 2>&1 & echo left $!; echo said", 1, True),
            # A daemon's double fork: the process in a session of its own, its parent gone.
            ("leaves_a_daemon", "(setsid sleep 600 >/dev/null 2>&1 & echo left $!); echo said", 1, True),
        )
        with tempfile.TemporaryDirectory(prefix="velm-runner-test-") as tmp:
            stamp = os.path.join(tmp, "stamp")
            open(stamp, "w").close()
            for name, command, expected, leaves in runs:
                with self.subTest(entry=name):
                    result_path = os.path.join(tmp, "entries", f"{name}.result.json")
                    done = subprocess.run([sys.executable, ENTRY_RUNNER, "--name", name, "--result", result_path,
                                           "--", "sh", "-c", command],
                                          env=dict(os.environ, GTEST_FILTER="None.*", **BENCHMARK_STEERING),
                                          capture_output=True, text=True, timeout=300)
                    output = done.stdout + done.stderr
                    self.assertEqual(done.returncode, expected, output)
                    self.assertIn("said\n", done.stdout, "the command's output does not pass through")
                    with open(result_path) as f:
                        result = json.load(f)
                    self.assertEqual(result["passed"], expected in (0, 77), output)
                    named = [re.match(r"pid (\d+) \(([^)]*)\): (.*); started .* into the entry$", n)
                             for n in result["left_running"]]
                    self.assertTrue(all(named), result["left_running"])
                    self.assertEqual([m.group(1) for m in named], re.findall(r"^left (\d+)$", done.stdout, re.M),
                                     output)
                    self.assertEqual(len(named), 1 if leaves else 0, output)
                    for variable, value in dict(GTEST_FILTER="None.*", **BENCHMARK_STEERING).items():
                        self.assertIn(f"{variable}={value}", done.stdout)
                    for m in named:
                        self.assertIn(f"[ LEFT     ] {m.group(0)}\n", done.stdout)
                        self.assertTrue(gone_soon(int(m.group(1))), f"pid {m.group(1)} outlived the runner")
            # test.sh's summary names the failed entries with what they left.
            ctest_log = os.path.join(tmp, "ctest.log")
            with open(ctest_log, "w") as f:
                f.write("57% tests passed, 3 tests failed out of 7\n\nThe following tests FAILED:\n"
                        "\t  5 - leaves (Failed)\n\t  6 - skips_leaving (Failed)\n\t  7 - leaves_in_a_group (Failed)\n")
            done = subprocess.run([sys.executable, RUNNER, "summary", "--since", stamp, "--results", tmp,
                                   "--ctest-log", ctest_log], capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
            for name in ("leaves", "skips_leaving", "leaves_in_a_group"):
                self.assertRegex(done.stdout, rf"\n  {name} \(Failed\): left running after its command ended "
                                              r"\(1, killed by the runner\): pid \d+\n")


if __name__ == "__main__":
    outcome = unittest.main(argv=sys.argv[:1], exit=False).result
    if outcome.wasSuccessful():
        print(CLOSING_LINE, flush=True)
    sys.exit(0 if outcome.wasSuccessful() else 1)
