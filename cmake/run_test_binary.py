#!/usr/bin/env python3
"""Runs a GoogleTest binary for ctest and judges the run by what GoogleTest itself reports.

  run_test_binary.py run --log LOG --result RESULT [--case NAME] [--case-timeout S]
                         [--whole-timeout S] -- BINARY [ARGS...]
  run_test_binary.py discover --binary BINARY --out FILE --properties FILE --log-dir DIR
                              --case-timeout S --whole-timeout S
  run_test_binary.py summary --since STAMP --results DIR... --ctest-log LOG...

`run` runs BINARY (all its cases, or with --case only that one) as one process, its output in
LOG. The run passes only when the process ended with status 0, GoogleTest reached its own end
(its TEST_PREMATURE_EXIT_FILE is gone and it printed its closing count) and every case it lists
(`--gtest_list_tests`; with --case, that one) ran and passed or was skipped, and no process it
started was left running once it ended, in its session or in one of its own (run_entry.py, which
runs the entries that are no test binary, checks theirs alike). Anything else fails, naming the
case that was running, the failed cases, the first lines of any sanitizer report, the cases that
never ran and the processes left running (which the runner kills). A case GoogleTest lists as
disabled is counted as such: it is expected not to run. The binary runs with what its verdict
needs, whatever the caller exported (run_entry.verdict_environment): what would choose or repeat
cases, or report them otherwise (GTEST_FILTER, the shards, GTEST_BRIEF, ...), and the sanitizers'
settings that would weaken its checks are left out of every run and listing: the binary runs what
it lists, its leaks checked.

A case (or the time before the first case, between two, or after the last) that runs past
--case-timeout seconds, counted as run_entry.TimeLimit counts (its CPU time as well as the clock,
so that a loaded host slows it without failing it), is stopped: the binary is asked for its
threads' stacks (SIGUSR2, which tests/support/HangStacks.cpp answers), then every process of the
run is killed; the whole run has --whole-timeout seconds, counted alike. VELM_CASE_TIMEOUT in the
environment overrides --case-timeout (the plants of tests/plants use it to see a hang stopped
without waiting minutes).

The leak checker's own stop-the-world step has crashed at exit after every case passed
("LeakSanitizer has encountered a fatal error"); a run that failed by that alone, read from its
log, runs once more and the second run decides. The first log stays beside the second.

RESULT receives a one-line JSON summary (passed, what failed, skipped cases with their reasons,
whether it ran twice), which test.sh reads for its closing summary.

`discover` writes the ctest file of BINARY's cases (one entry each, running through `run`),
each with the properties given as CMake text in the properties file.

`summary` prints test.sh's closing lines from ctest's logs and the results written since STAMP.
"""

import argparse
import json
import os
import re
import resource
import select
import signal
import subprocess
import sys
import tempfile
import time

from run_entry import (TimeLimit, become_subreaper, kill_run, left_running, process_stat, reap_orphans,
                       reap_while_running, run_cpu, tell_left_out, verdict_environment)

LSAN_CRASH = "LeakSanitizer has encountered a fatal error"
STACKS_END = "[ STACKS   ] end"
# Seconds the binary has to print its threads' stacks once asked, before it is killed.
STACKS_GRACE = 60
POLL = 1.0
# A case's output shown on failure, at most; the log holds it whole.
CASE_OUTPUT_LINES = 300
REPORT_LINES = 60

# Searched anywhere in a line: a case's own output may leave a line unfinished before them.
RUN_RE = re.compile(r"\[ RUN      \] (\S+)$")
END_RE = re.compile(r"\[ +(OK|FAILED|SKIPPED) +\] ([^\s,]+)(,.*)? \(\d+ ms\)$")
RAN_RE = re.compile(r"^\[==========\] (\d+) tests? from \d+ test suites? ran\.")
SANITIZER_RE = re.compile(
    r"^==\d+==ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|ThreadSanitizer|MemorySanitizer)"
    r"(?:: (.*?))?(?: on (?:unknown )?address.*)?$")
UBSAN_RE = re.compile(r"^\S+:\d+:\d+: runtime error: (.*)$")
WARNING_TSAN_RE = re.compile(r"^WARNING: ThreadSanitizer: (.*?)(?: \(pid=\d+\))?$")


def is_disabled(suite, name):
    """GoogleTest's own rule: a case is disabled when its suite's or its own name, parameterised
    parts included, matches `DISABLED_*` or `*/DISABLED_*` (`DISABLED_Instance/Suite.Case`,
    `Instance/DISABLED_Suite.Case`, `Suite.Case/DISABLED_param`). It lists such a case and does not
    run it."""
    return any(part.startswith("DISABLED_") or "/DISABLED_" in part for part in (suite, name))


def parse_list(text):
    """(cases, disabled): the full names of the cases `--gtest_list_tests` prints, in order, those
    GoogleTest runs and those it leaves out as disabled."""
    cases = []
    disabled = []
    suite = None
    for line in text.splitlines():
        if not line.strip():
            continue
        if line.startswith("  "):
            if suite is None:
                continue
            name = line.strip().split("  #", 1)[0].strip()
            (disabled if is_disabled(suite[:-1], name) else cases).append(suite + name)
        else:
            head = line.split("  #", 1)[0].rstrip()
            suite = head if head.endswith(".") and " " not in head else None
    return cases, disabled


def list_cases(binary, env):
    """(cases, disabled) of the binary (parse_list), or raises RuntimeError with its output. The
    listing runs no case, so its exit is not checked for leaks (which would only cost time)."""
    env, _, _ = verdict_environment(env)
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    proc = subprocess.run([binary, "--gtest_list_tests"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=env, timeout=300)
    text = proc.stdout.decode("utf-8", "replace")
    if proc.returncode != 0:
        raise RuntimeError(f"`{binary} --gtest_list_tests` ended with status {proc.returncode}:\n{text}")
    return parse_list(text)


class Progress:
    """Follows the log as it grows: which case runs, since when, and which cases ran between two
    looks at the log (to tell which case started a process the binary left behind)."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.running = None       # the case started and not yet ended
        self.last = None          # the last case that ended
        self.since = time.monotonic()
        self.stacks_done = False
        # (boot-clock time of a look, what ran since the look before): each entry names the cases
        # that ran at some moment of that span, or where the binary was when none did.
        self.looked = time.clock_gettime(time.CLOCK_BOOTTIME)
        self.spans = []

    def poll(self):
        ran = [self.running] if self.running else []
        place = self.where()
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            data = b""
        self.offset += len(data)
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            m = RUN_RE.search(line)
            if m:
                self.running = m.group(1)
                self.since = time.monotonic()
                ran.append(self.running)
                continue
            m = END_RE.search(line)
            if m and m.group(2) == self.running:
                self.last = self.running
                self.running = None
                self.since = time.monotonic()
            elif line.startswith(STACKS_END):
                self.stacks_done = True
        now = time.clock_gettime(time.CLOCK_BOOTTIME)
        self.spans.append((self.looked, now, ran or [place]))
        self.looked = now

    def where(self):
        if self.running:
            return self.running
        if self.last:
            return f"the time after {self.last} (between cases, or at exit)"
        return "the time before its first case"

    def during(self, first, end):
        """What ran at some moment between the boot-clock times first and end, as read from the log
        (one look at it lags the binary by up to POLL seconds, so a span may name a few cases)."""
        named = []
        for begin, finish, ran in self.spans:
            if finish >= first and begin <= end:
                named += [r for r in ran if r not in named]
        if first > self.looked:
            named.append("the time after the binary's last line")
        return named


def session_setup():
    """What a started process does before its program: a session of its own (its pid the
    session's id), and its end should the runner be killed first (by ctest)."""
    try:
        import ctypes
        prctl = ctypes.CDLL(None, use_errno=True).prctl
    except (OSError, AttributeError):
        prctl = None

    def child_setup():
        os.setsid()
        if prctl:
            prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG

    return child_setup


def start(cmd, log_path, env):
    # Appending, so that the runner's own lines land after the binary's, never over them.
    open(log_path, "wb").close()
    log = open(log_path, "ab")
    try:
        return subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=env,
                                preexec_fn=session_setup())
    finally:
        log.close()


def children_cpu():
    """CPU seconds of the runner's children it has waited for (the binary of an earlier run)."""
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_once(cmd, log_path, env, case_timeout, whole):
    """Runs cmd with its output in log_path; returns (status, stopped, left) where stopped names why
    the runner ended it (None when it ended by itself) and left names the processes it started that
    were still running after it ended, which the runner has killed. Each case has case_timeout
    seconds, the whole run the TimeLimit whole, both counting CPU time (run_entry.TimeLimit)."""
    # Before the start, so that what the binary starts at once is never taken for older than it.
    progress = Progress(log_path)
    proc = start(cmd, log_path, env)
    reap_while_running({proc.pid})
    stopped = None
    earlier = children_cpu()

    def binary_cpu():
        # Only the binary's own (cheap to read): a case's start is looked at every time.
        stat = process_stat(proc.pid)
        return children_cpu() - earlier + (stat["cpu"] if stat else 0.0)

    def cpu():
        return children_cpu() - earlier + run_cpu(proc.pid)

    before = whole.before
    whole.cpu = lambda: before + cpu()
    case = TimeLimit(case_timeout, cpu, progress.since)
    since = progress.since

    def forward(signum, frame):
        kill_run(proc.pid)
        sys.exit(128 + signum)

    old = {s: signal.signal(s, forward) for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)}
    # Woken by the binary's end at once where the kernel gives a descriptor for it, else each POLL.
    try:
        ended = os.pidfd_open(proc.pid)
    except (AttributeError, OSError):
        ended = None
    try:
        while True:
            if ended is not None:
                select.select([ended], [], [], POLL)
            else:
                time.sleep(POLL / 4)
            status = proc.poll()
            if status is not None:
                break
            progress.poll()
            if progress.since != since:
                since = progress.since
                case.restart(since, binary_cpu())
            now = time.monotonic()
            why = case.overdue(now)
            if why:
                stopped = f"{progress.where()} ran past the time-out of {case_timeout:g} s for a case ({why})"
            else:
                why = whole.overdue(now)
                if why:
                    stopped = (f"the run passed its whole time-out of {whole.limit:g} s while in {progress.where()} "
                               f"({why})")
            if stopped:
                with open(log_path, "ab") as log:
                    log.write(f"\n[ TIMEOUT  ] {stopped}: asking for its threads' stacks, then ending it\n"
                              .encode())
                try:
                    os.kill(proc.pid, signal.SIGUSR2)
                except OSError:
                    pass
                give_up = time.monotonic() + STACKS_GRACE
                while time.monotonic() < give_up and proc.poll() is None and not progress.stacks_done:
                    time.sleep(POLL)
                    progress.poll()
                kill_run(proc.pid)
                status = proc.wait()
                break
        progress.poll()

        def when(started):
            during = progress.during(started, started + 1.0 / os.sysconf("SC_CLK_TCK"))
            return ("started during " + (during[0] if len(during) == 1 else "one of: " + ", ".join(during))
                    if during else "started before the binary's first line")

        left = left_running(proc.pid, when)
        whole.before = before + cpu()
    finally:
        signal.signal(signal.SIGCHLD, signal.SIG_DFL)
        reap_orphans(())
        for s, handler in old.items():
            signal.signal(s, handler)
        if ended is not None:
            os.close(ended)
    if left:
        with open(log_path, "ab") as log:
            log.write("\n[ LEFT     ] running after the binary ended, killed by the runner:\n".encode())
            log.write("".join(f"[ LEFT     ] {n}\n" for n in left).encode())
    return status, stopped, left


def read_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace").splitlines()
    except OSError:
        return []


class Log:
    """What GoogleTest's output in one log says."""

    def __init__(self, lines):
        self.lines = lines
        self.started = []             # cases in the order they started
        self.outcome = {}             # case -> OK | FAILED | SKIPPED
        self.span = {}                # case -> (first line, line after its end)
        self.ran = None               # GoogleTest's closing count
        self.end_line = None          # index of the closing count
        current = None
        for i, line in enumerate(lines):
            m = RUN_RE.search(line)
            if m:
                current = m.group(1)
                self.started.append(current)
                self.span[current] = (i, len(lines))
                continue
            m = END_RE.search(line)
            if m and m.group(2) == current:
                self.outcome[current] = m.group(1).strip()
                self.span[current] = (self.span[current][0], i + 1)
                current = None
                continue
            m = RAN_RE.match(line)
            if m:
                self.ran = int(m.group(1))
                self.end_line = i
        self.running = current

    def output(self, case):
        first, end = self.span[case]
        return self.lines[first:end]

    def skip_reason(self, case):
        out = self.output(case)
        for i, line in enumerate(out):
            if line.endswith(": Skipped"):
                reason = [l for l in out[i + 1:-1] if l.strip()]
                return " ".join(reason) or "(no reason given)"
        return "(no reason given)"


def sanitizer_reports(lines):
    """(first line index, kind) of each sanitizer report in the log."""
    found = []
    for i, line in enumerate(lines):
        m = SANITIZER_RE.match(line)
        if m:
            kind = m.group(1) + (": " + m.group(2) if m.group(2) else "")
            found.append((i, kind))
            continue
        m = UBSAN_RE.search(line)
        if m:
            found.append((i, "UndefinedBehaviorSanitizer: " + m.group(1)))
            continue
        m = WARNING_TSAN_RE.match(line)
        if m:
            found.append((i, "ThreadSanitizer: " + m.group(1)))
            continue
        if LSAN_CRASH in line:
            found.append((i, "LeakSanitizer: the leak checker's fatal error"))
    return found


def report_excerpt(lines, first):
    """The report from its first line: its header and stacks, without the shadow-byte legend."""
    if LSAN_CRASH in lines[first]:
        out = [lines[first]]
        for line in lines[first + 1:first + 10]:
            if re.match(r"^==\d+==|^Tracer caught", line):
                out.append(line)
        return out
    out = []
    for line in lines[first:]:
        if line.startswith("Shadow bytes around the buggy address") or line.startswith("SUMMARY: "):
            if line.startswith("SUMMARY: "):
                out.append(line)
            break
        if RUN_RE.search(line) or END_RE.search(line):
            break
        out.append(line)
        if len(out) >= REPORT_LINES:
            out.append("    ... (the rest in the log)")
            break
    while out and not out[-1].strip():
        out.pop()
    return out


def frame_cases(lines, cases):
    """Cases whose test body appears in the given stack lines (a leak's allocation stack)."""
    bodies = {}
    for case in cases:
        suite, _, name = case.partition(".")
        suite = suite.split("/")[-2] if suite.count("/") else suite  # Instance/Suite -> Suite
        name = name.split("/")[0]
        bodies[f"{suite}_{name}_Test::TestBody"] = case
    named = []
    for line in lines:
        for body, case in bodies.items():
            if body in line and case not in named:
                named.append(case)
    return named


def judge(log, listed, status, stopped, premature, left=()):
    """(passed, reasons, details): reasons are one-liners, details the lines shown under them."""
    reasons = []
    details = []
    lines = log.lines
    if left:
        reasons.append(f"left running after the binary ended ({len(left)}, killed by the runner): "
                       + "; ".join(f"pid {n.split()[1]}" for n in left))
        details.append("--- processes of its group left running after it ended (killed by the runner)")
        details.extend("  " + n for n in left)
    if stopped:
        reasons.append(f"stopped by the runner: {stopped}")
    elif status < 0:
        try:
            name = signal.Signals(-status).name
        except ValueError:
            name = str(-status)
        reasons.append(f"the process ended by signal {name}")
    elif status != 0:
        reasons.append(f"the process ended with status {status}")
    if premature:
        reasons.append("GoogleTest did not reach its end: a case or the program ended the process"
                       + (" (with status 0)" if status == 0 and not stopped else ""))
    elif log.ran is None:
        reasons.append("GoogleTest printed no closing count")
    elif log.ran != len(listed):
        reasons.append(f"GoogleTest ran {log.ran} cases of the {len(listed)} it lists")
    if log.running:
        reasons.append(f"running when the process ended: {log.running}")
    failed = [c for c in log.started if log.outcome.get(c) == "FAILED"]
    if failed:
        reasons.append(f"failed cases ({len(failed)}): " + ", ".join(failed))
    reports = sanitizer_reports(lines)
    for first, kind in reports:
        case = None
        for c in log.started:
            a, b = log.span[c]
            if a <= first < b:
                case = c
        excerpt = report_excerpt(lines, first)
        if case:
            where = f" in {case}"
        else:
            named = frame_cases(excerpt, listed)
            where = f" (its stack names {', '.join(named)})" if named else " (outside any case)"
        reasons.append(f"sanitizer report: {kind}{where}")
        details.append(f"--- sanitizer report: {kind}{where} (log line {first + 1})")
        details.extend(excerpt)
        if len(details) > 4 * REPORT_LINES:
            break
    started = set(log.started)
    not_run = [c for c in listed if c not in started]
    if not_run and (premature or stopped or status != 0 or log.ran != len(listed)):
        shown = ", ".join(not_run[:40]) + (f", ... ({len(not_run) - 40} more)" if len(not_run) > 40 else "")
        reasons.append(f"not run ({len(not_run)} of {len(listed)}): {shown}")
    unlisted = [c for c in log.started if c not in set(listed)]
    if unlisted:
        reasons.append("ran cases it does not list: " + ", ".join(unlisted[:10]))
    not_passed = [c for c in listed if log.outcome.get(c) not in ("OK", "SKIPPED")]
    passed = (status == 0 and not stopped and not premature and log.ran == len(listed) and not not_passed
              and not unlisted and not reports and not left)
    if passed:
        return True, [], []
    # The output of each failed case and of the one that was running, at most CASE_OUTPUT_LINES,
    # each up to a sanitizer report or the runner's time-out (shown on their own below).
    budget = CASE_OUTPUT_LINES
    for case in failed + ([log.running] if log.running else []):
        out = log.output(case)
        a, _ = log.span[case]
        cut = [first - a for first, kind in reports if a <= first < a + len(out) and LSAN_CRASH not in lines[first]]
        # with the rule of '=' the address sanitizer prints above its report
        cut = [i - 1 if i > 0 and re.fullmatch(r"=+", out[i - 1]) else i for i in cut]
        cut += [i for i, line in enumerate(out) if line.startswith("[ TIMEOUT  ]")]
        if cut:
            out = out[:min(cut)]
        if len(out) > budget:
            out = out[:10] + [f"    ... ({len(out) - budget + 10} lines, in the log)"] + out[-(budget - 11):]
        details.append(f"--- output of {case}" + (" (running when the process ended)" if case == log.running else ""))
        details.extend(out)
        budget -= len(out)
        if budget <= 20:
            break
    if stopped:
        stacks = [i for i, l in enumerate(lines) if l.startswith("[ STACKS   ]")]
        if stacks:
            details.append("--- the threads' stacks when it was stopped (the frames of the stack printer left out)")
            chunk = []
            handler = False
            for line in lines[stacks[0]:stacks[-1] + 1]:
                if line.startswith("[ STACKS   ]"):
                    handler = True
                elif handler:
                    # The printer's own frames, up to the signal's entry just after its handler.
                    if "onRequest(" in line:
                        handler = "entry"
                        continue
                    if handler == "entry":
                        handler = False
                    continue
                if line.strip():
                    chunk.append(line)
            details.extend(chunk[:150] + (["    ... (the rest in the log)"] if len(chunk) > 150 else []))
        else:
            details.append("--- the binary printed no stacks before it was killed")
    if not failed and not log.running and not reports:
        details.append("--- last lines of the log")
        details.extend(lines[-40:])
    return False, reasons, details


def lsan_crash_only(log, listed, status):
    """True when the run failed by the leak checker's crash at exit alone, after every case
    GoogleTest lists had passed or been skipped and it reached its end."""
    if status == 0 or log.end_line is None or log.ran != len(listed) or log.running:
        return False
    if any(log.outcome.get(c) not in ("OK", "SKIPPED") for c in listed):
        return False
    kinds = sanitizer_reports(log.lines)
    if not kinds or any(LSAN_CRASH not in log.lines[i] for i, _ in kinds):
        return False
    return all(i > log.end_line for i, _ in kinds)


def cmd_run(args):
    binary = args.command[0]
    env, left_out, notes = verdict_environment(os.environ)
    case_timeout = float(os.environ.get("VELM_CASE_TIMEOUT") or args.case_timeout)
    # Both runs, should it run twice, count against it.
    whole = TimeLimit(args.whole_timeout, None, time.monotonic())
    whole.before = 0.0
    name = os.path.basename(binary) + (f" {args.case}" if args.case else "")
    tell_left_out(name, left_out, notes)
    # Every orphan of the binary's processes comes to the runner, wherever it went (setsid).
    become_subreaper()
    log_path = args.log
    os.makedirs(os.path.dirname(os.path.abspath(log_path)), exist_ok=True)
    first_log = log_path[:-4] + ".first.log" if log_path.endswith(".log") else log_path + ".first"
    for stale in (first_log, args.result):
        try:
            os.remove(stale)
        except OSError:
            pass
    result = {"binary": os.path.basename(binary), "case": args.case, "log": log_path, "passed": False,
              "reasons": [], "skipped": [], "disabled": [], "left_running": [], "first_log": None}

    def finish(passed, reasons, details, skipped):
        result.update(passed=passed, reasons=reasons, skipped=skipped)
        with open(args.result, "w") as f:
            json.dump(result, f)
        if passed:
            print(f"passed: {name} (log: {log_path})")
            if result["first_log"]:
                print(f"  on its second run: the first failed by the leak checker's crash at exit alone "
                      f"(first log: {result['first_log']})")
            for case, reason in skipped:
                print(f"[  SKIPPED ] {case}: {reason}")
            if result["disabled"]:
                print(f"disabled ({len(result['disabled'])}, listed and not run by GoogleTest): "
                      + ", ".join(result["disabled"]))
            return 77 if args.case and skipped else 0
        print(f"FAILED: {name} (log: {log_path})")
        for reason in reasons:
            print(f"  {reason}")
        for line in details:
            print(line)
        return 1

    if args.case:
        listed = [args.case]
    else:
        try:
            listed, result["disabled"] = list_cases(binary, env)
        except (RuntimeError, subprocess.TimeoutExpired, OSError) as error:
            return finish(False, ["its cases could not be listed"], str(error).splitlines()[-60:], [])
    cmd = list(args.command)
    if args.case:
        cmd += [f"--gtest_filter={args.case}", "--gtest_also_run_disabled_tests"]

    for attempt in (1, 2):
        with tempfile.TemporaryDirectory(prefix="velm-run-") as tmp:
            marker = os.path.join(tmp, "premature-exit")
            env["TEST_PREMATURE_EXIT_FILE"] = marker
            status, stopped, left = run_once(cmd, log_path, env, case_timeout, whole)
            premature = os.path.exists(marker)
        result["left_running"] = left
        log = Log(read_lines(log_path))
        passed, reasons, details = judge(log, listed, status, stopped, premature, left)
        skipped = [(c, log.skip_reason(c)) for c in listed if log.outcome.get(c) == "SKIPPED"]
        if passed or attempt == 2 or stopped or left or not lsan_crash_only(log, listed, status):
            if attempt == 2 and not passed:
                reasons.insert(0, f"second run (the first failed by the leak checker's crash at exit alone; "
                                  f"its log: {first_log})")
            return finish(passed, reasons, details, skipped)
        os.replace(log_path, first_log)
        result["first_log"] = first_log
        print(f"{name}: every case passed, then the leak checker crashed at exit; running it once more "
              f"(first log: {first_log})")


def cmake_quote(text):
    eq = "="
    while f"]{eq}]" in text:
        eq += "="
    return f"[{eq}[{text}]{eq}]"


def cmd_discover(args):
    try:
        cases, _ = list_cases(args.binary, os.environ)
    except (RuntimeError, subprocess.TimeoutExpired, OSError) as error:
        print(f"run_test_binary.py: {error}", file=sys.stderr)
        return 1
    with open(args.properties) as f:
        properties = f.read().strip()
    base = os.path.basename(args.binary)
    out = [f"# The cases of {base}, one entry each (generated by {os.path.basename(__file__)})."]
    for case in cases:
        safe = re.sub(r"[^A-Za-z0-9_.-]", "_", case)
        log = os.path.join(args.log_dir, base, safe + ".log")
        command = [sys.executable, os.path.abspath(__file__), "run", "--log", log,
                   "--result", log[:-4] + ".result.json", "--case", case,
                   "--case-timeout", args.case_timeout, "--whole-timeout", args.whole_timeout, "--", args.binary]
        out.append(f"add_test({cmake_quote(case)} {' '.join(cmake_quote(c) for c in command)})")
        out.append(f"set_tests_properties({cmake_quote(case)} PROPERTIES {properties})")
    tmp = f"{args.out}.{os.getpid()}.tmp"
    with open(tmp, "w") as f:
        f.write("\n".join(out) + "\n")
    os.replace(tmp, args.out)
    return 0


def cmd_summary(args):
    """The closing summary of test.sh: failed entries with what failed, skipped cases with their
    reasons, entries that ran twice; the counts. Exit status 1 when any entry failed."""
    since = os.path.getmtime(args.since)
    results = {}
    for folder in args.results:
        for root, _, files in os.walk(folder):
            for leaf in files:
                if leaf.endswith(".result.json"):
                    path = os.path.join(root, leaf)
                    try:
                        if os.path.getmtime(path) < since:
                            continue
                        with open(path) as f:
                            result = json.load(f)
                    except (OSError, ValueError):
                        continue
                    entry = result.get("entry") or result["case"] or "whole." + result["binary"]
                    results[entry] = result
    total = failed_count = 0
    failed = []
    not_run = []
    for path in args.ctest_log:
        try:
            lines = read_lines(path)
        except OSError:
            continue
        section = None
        for line in lines:
            m = re.match(r"^\d+% tests passed, (\d+) tests? failed out of (\d+)", line)
            if m:
                failed_count += int(m.group(1))
                total += int(m.group(2))
                section = None
                continue
            if line.startswith("The following tests FAILED:"):
                section = failed
                continue
            if line.startswith("The following tests did not run:"):
                section = not_run
                continue
            m = re.match(r"^\s+\d+ - (.*) \(([^)]*)\)$", line)
            if m and section is not None:
                section.append((m.group(1), m.group(2)))
            elif section is not None and line.strip() and not m:
                section = None
    # A case skipped in its own entry and in its binary's whole run is one skipped case.
    skipped = sorted({(r["binary"], case, reason) for r in results.values() for case, reason in r["skipped"]})
    if skipped:
        print(f"test.sh: skipped cases ({len(skipped)}):")
        for binary, case, reason in skipped:
            print(f"  {binary} {case}: {reason}")
    disabled = sorted({(r["binary"], case) for r in results.values() for case in r.get("disabled", [])})
    if disabled:
        print(f"test.sh: disabled cases, listed and not run ({len(disabled)}): "
              + ", ".join(f"{binary} {case}" for binary, case in disabled))
    twice = [(entry, r["first_log"]) for entry, r in sorted(results.items()) if r.get("first_log")]
    if twice:
        print("test.sh: ran a second time, as the leak checker crashed at exit after every case passed "
              "(the first log kept):")
        for entry, first_log in twice:
            verdict = "passed" if results[entry]["passed"] else "FAILED"
            print(f"  {entry}: {verdict} the second time (first log: {first_log})")
    others = [(name, why) for name, why in not_run if why != "Skipped"]
    if failed:
        print(f"test.sh: failed ({len(failed)}):")
        for name, why in failed:
            reasons = results.get(name, {}).get("reasons") or []
            text = "; ".join(reasons)
            if len(text) > 400:
                text = text[:400] + " ..."
            print(f"  {name} ({why})" + (f": {text}" if text else ""))
    if others:
        print(f"test.sh: did not run ({len(others)}): " + ", ".join(f"{n} ({w})" for n, w in others))
    entries_skipped = sum(1 for _, why in not_run if why == "Skipped")
    print(f"test.sh: {total - failed_count} passed, {failed_count} failed"
          + (f" ({entries_skipped} {'entry' if entries_skipped == 1 else 'entries'} skipped)"
             if entries_skipped else ""))
    return 1 if failed_count or failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="mode", required=True)
    run = sub.add_parser("run")
    run.add_argument("--log", required=True)
    run.add_argument("--result", required=True)
    run.add_argument("--case")
    run.add_argument("--case-timeout", type=float, default=300)
    run.add_argument("--whole-timeout", type=float, default=1200)
    run.add_argument("command", nargs=argparse.REMAINDER)
    discover = sub.add_parser("discover")
    for option in ("--binary", "--out", "--properties", "--log-dir", "--case-timeout", "--whole-timeout"):
        discover.add_argument(option, required=True)
    summary = sub.add_parser("summary")
    summary.add_argument("--since", required=True)
    summary.add_argument("--results", action="append", default=[])
    summary.add_argument("--ctest-log", action="append", default=[])
    args = parser.parse_args()
    if args.mode == "summary":
        return cmd_summary(args)
    if args.mode == "run":
        if args.command and args.command[0] == "--":
            args.command = args.command[1:]
        if not args.command:
            parser.error("run: no binary given")
        return cmd_run(args)
    return cmd_discover(args)


if __name__ == "__main__":
    sys.exit(main())
