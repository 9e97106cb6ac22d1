#!/usr/bin/env python3
"""Runs the command of a ctest entry that is no test binary (a scripted run, a window test, a
Python test, a program's own run) and fails it when it leaves a process running or hangs.

  run_entry.py --name NAME --result RESULT [--no-leak-check] -- COMMAND [ARGS...]

The command runs in a session of its own, its output going where the runner's goes (ctest reads
it, PASS_ and FAIL_REGULAR_EXPRESSION included). A process it started, in its session or not (the
runner adopts every orphan of the command's tree, so one that took a session of its own is found
too), still running once the command has ended (a child started and never waited for: what it
does later would come after the verdict, and it would outlive the suite) fails the entry: it is
named (pid, command line, when it started) and killed, and the runner exits 1. So does a command
that runs past its time-out (VELM_ENTRY_TIMEOUT seconds, which the entry's declaration sets; see
TimeLimit for how a loaded host is told from a hang): what was running is named and killed.
Otherwise the command's own verdict stands: its exit status (a skip's 77 included), or its end by
a signal, which the runner takes too. RESULT receives a one-line JSON summary, as
run_test_binary.py's runs leave, which test.sh's summary reads.

The command runs with what its verdict needs, whatever the caller exported (verdict_environment):
what would steer GoogleTest or Google Benchmark is left out, and so are the sanitizers' settings
that would turn a check off or hide a report; the leak checker stays on unless the entry itself
turns it off (--no-leak-check). The runner names in its output what it left out.

The same environment rule, process checks and time-out serve run_test_binary.py, which imports
them. This file imports little, as it starts once for every such entry: most of the suite's
entries.
"""

import os
import select
import signal
import sys
import time

# What GoogleTest reads from the environment besides its own flags (GTEST_*: the filter, the
# shards and their status file, repeat, shuffle, fail-fast, break-on-failure, brief, print-time,
# colour, list-tests, output, stream-result-to, flagfile, ...): Bazel's test bridge gives it a
# filter and fail-fast, and an XML report's path; the premature-exit file is the runner's own.
# Each either changes which cases run, stops or repeats the run, changes the lines the verdict is
# read from, or writes a file beside the entry's own. Google Benchmark takes every flag from a
# BENCHMARK_* variable alike: a listing of the rows runs none of them, and another format hides
# a row's error from the line its entry fails on.
GTEST_BRIDGE = ("TESTBRIDGE_TEST_ONLY", "TESTBRIDGE_TEST_RUNNER_FAIL_FAST", "XML_OUTPUT_FILE",
                "TEST_PREMATURE_EXIT_FILE")
STEERING_PREFIXES = ("GTEST_", "BENCHMARK_")
# The entry's time-out in seconds, from its declaration (cmake/Velm.cmake); the runner's own.
TIMEOUT_VARIABLE = "VELM_ENTRY_TIMEOUT"

# The sanitizers' settings, read by the programs the entry runs (the test build's AddressSanitizer,
# its leak checker and UBSan), and those of their settings that decide whether a fault is found,
# whether its report reaches the entry's output and what the report does to the program's exit:
# a check turned off, another exit status (a skip's 77, or 0), a report sent to a file or
# suppressed by a file of the caller's, options read from a file.
SANITIZER_VARIABLES = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
SWITCHES = ("detect_leaks", "leak_check_at_exit", "halt_on_error")
NEVER_THE_CALLERS = ("exitcode", "log_path", "include", "include_if_exists")
FALSE = ("0", "no", "false")
SEPARATORS = " ,:\t\n\r"
# The suppression files an entry may use are the project's own (tests/lsan.supp, fuzz/lsan.supp).
SOURCE_ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))


def sanitizer_settings(text):
    """The settings in a sanitizer's options text as its own parser reads them: (name, value, the
    setting's text) each, the value None where the name has no '=' (the sanitizer refuses such a
    text)."""
    settings = []
    i, n = 0, len(text)
    while i < n:
        if text[i] in SEPARATORS:
            i += 1
            continue
        start = i
        while i < n and text[i] != "=" and text[i] not in SEPARATORS:
            i += 1
        name = text[start:i]
        if i >= n or text[i] != "=":
            settings.append((name, None, text[start:i]))
            continue
        i += 1
        if i < n and text[i] in "'\"":
            close = text.find(text[i], i + 1)
            close = n if close < 0 else close
            value, i = text[i + 1:close], close + 1
        else:
            begin = i
            while i < n and text[i] not in SEPARATORS:
                i += 1
            value = text[begin:i]
        settings.append((name, value, text[start:i]))
    return settings


def weakens(name, value, leak_check):
    """Whether a sanitizer setting would pass a run that its checks would fail, or hide the report
    that names the fault."""
    if name == "detect_leaks" and not leak_check:
        return True
    if name in SWITCHES:
        return (value or "").strip().lower() in FALSE
    if name in NEVER_THE_CALLERS:
        return True
    if name == "suppressions":
        path = os.path.realpath(value or "")
        return os.path.commonpath([path, SOURCE_ROOT]) != SOURCE_ROOT
    return False


def traced():
    """Whether the runner runs under a tracer (strace, a debugger): the leak checker, which stops
    the world through ptrace itself, cannot run there."""
    try:
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith("TracerPid:"):
                    return line.split()[1] != "0"
    except OSError:
        pass
    return False


def verdict_environment(environ, leak_check=True):
    """(env, left_out, notes): the environment for a run or a listing with what its verdict needs,
    whatever the caller exported: without what would steer GoogleTest or Google Benchmark (above)
    and without the sanitizers' settings that weaken a verdict (weakens), each named in left_out.
    The leak checker is on unless leak_check is false (the entry's own choice) or the runner runs
    under a tracer; notes says why it is off."""
    env = dict(environ)
    left_out = []
    notes = []
    for key in sorted(env):
        if key.startswith(STEERING_PREFIXES) or key in GTEST_BRIDGE or key == TIMEOUT_VARIABLE:
            if key != TIMEOUT_VARIABLE:
                left_out.append(f"{key}={env[key]}")
            del env[key]
    if leak_check and traced():
        leak_check = False
        notes.append("the leak checker is off: the runner runs under a tracer (strace, a debugger), "
                      "where it cannot run")
    for key in SANITIZER_VARIABLES:
        if key not in env:
            continue
        kept = []
        for name, value, text in sanitizer_settings(env[key]):
            if weakens(name, value, leak_check):
                if name != "detect_leaks" or leak_check:
                    left_out.append(f"{text} (of {key})")
            else:
                kept.append(text)
        env[key] = ":".join(kept)
    if not leak_check:
        env["ASAN_OPTIONS"] = ":".join(o for o in (env.get("ASAN_OPTIONS", ""), "detect_leaks=0") if o)
    return env, left_out, notes


def tell_left_out(name, left_out, notes=()):
    if left_out:
        print(f"{name}: left out of its environment, as they would change its verdict or which cases "
              "run: " + ", ".join(left_out), flush=True)
    for note in notes:
        print(f"{name}: {note}", flush=True)


# /proc/PID/stat's flag of a process past its exit call, being torn down.
PF_EXITING = 0x4
# Seconds a process of the run already on its way out (killed, or exiting) has to be gone
# before it is named as left running too.
DYING_GRACE = 10
TICKS = os.sysconf("SC_CLK_TCK")


def process_stat(pid):
    """{pid, comm, state, ppid, pgrp, session, flags, cpu (seconds, its own and its waited-for
    children's), start (clock ticks after boot)} of a process, or None."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            text = f.read().decode("utf-8", "replace")
    except OSError:
        return None
    close = text.rfind(")")
    fields = text[close + 2:].split()
    if len(fields) < 20:
        return None
    return {"pid": pid, "comm": text[text.find("(") + 1:close], "state": fields[0], "ppid": int(fields[1]),
            "pgrp": int(fields[2]), "session": int(fields[3]), "flags": int(fields[6]),
            "cpu": sum(int(f) for f in fields[11:15]) / TICKS, "start": int(fields[19])}


def become_subreaper():
    """Makes the runner the parent of every orphan among its descendants (PR_SET_CHILD_SUBREAPER),
    so that a process that left its session and its parent (setsid, a daemon's double fork) is
    still found as the runner's. False where the kernel or the C library does not offer it."""
    try:
        import ctypes
        prctl = ctypes.CDLL(None, use_errno=True).prctl
        return prctl(36, 1, 0, 0, 0) == 0
    except (OSError, AttributeError):
        return False


def reap_orphans(keep):
    """Waits for the ended processes the runner adopted (become_subreaper), which would otherwise
    stand as zombies where init would have taken them at once (a test that counts what is left
    of a session of its own sees them); keep, the runner's own child whose status it reads, and
    what ended after it are left alone until it has been waited for."""
    while True:
        try:
            ended = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOHANG | os.WNOWAIT)
        except ChildProcessError:
            return
        if ended is None or ended.si_pid in keep:
            return
        try:
            os.waitpid(ended.si_pid, os.WNOHANG)
        except ChildProcessError:
            pass


def reap_while_running(keep):
    """reap_orphans at every SIGCHLD from now on, and once now."""
    signal.signal(signal.SIGCHLD, lambda signum, frame: reap_orphans(keep))
    reap_orphans(keep)


def run_members(sid):
    """The processes of a run: those of session sid and every descendant of the runner (its own
    process left out), zombies included."""
    table = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = process_stat(int(entry))
            if stat:
                table[stat["pid"]] = stat
    children = {}
    for stat in table.values():
        children.setdefault(stat["ppid"], []).append(stat["pid"])
    me = os.getpid()
    found = {pid for pid, stat in table.items() if stat["session"] == sid and pid != me}
    todo = list(children.get(me, []))
    seen = set()
    while todo:
        pid = todo.pop()
        if pid not in seen:
            seen.add(pid)
            todo.extend(children.get(pid, []))
    return [table[pid] for pid in found | seen]


def live_members(sid):
    """The run's processes that have not ended (zombies, which have, left out)."""
    return [m for m in run_members(sid) if m["state"] not in "ZXx"]


def run_cpu(sid):
    """CPU seconds the run's processes have spent: each one's own and that of its children it has
    waited for, ended ones not yet waited for included."""
    return sum(m["cpu"] for m in run_members(sid))


def on_its_way_out(stat):
    """True when the process has passed its exit or has a SIGKILL waiting."""
    if stat["flags"] & PF_EXITING:
        return True
    try:
        with open(f"/proc/{stat['pid']}/status") as f:
            status = f.read()
    except OSError:
        return True
    kill_bit = 1 << (signal.SIGKILL - 1)
    for line in status.splitlines():
        key, _, value = line.partition(":")
        if key in ("SigPnd", "ShdPnd") and int(value.strip() or "0", 16) & kill_bit:
            return True
    return False


def kill_member(stat):
    """SIGKILL to the process stat describes: through a descriptor of the process taken before its
    start time is read again, so that a pid reused meanwhile is never signalled."""
    pid = stat["pid"]
    try:
        fd = os.pidfd_open(pid)
    except (AttributeError, OSError):
        now = process_stat(pid)
        if now and now["start"] == stat["start"]:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        return
    try:
        now = process_stat(pid)
        if now and now["start"] == stat["start"]:
            signal.pidfd_send_signal(fd, signal.SIGKILL)
    except OSError:
        pass
    finally:
        os.close(fd)


def kill_run(sid):
    """Kills every process of the run, again while one is left that has no kill waiting (it may
    have forked between two looks), for at most DYING_GRACE seconds."""
    give_up = time.monotonic() + DYING_GRACE
    while time.monotonic() < give_up:
        lasting = [m for m in live_members(sid) if not on_its_way_out(m)]
        if not lasting:
            return
        for m in lasting:
            kill_member(m)
        time.sleep(0.02)


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            words = f.read().decode("utf-8", "replace").split("\0")
    except OSError:
        return "?"
    text = " ".join(w for w in words if w)
    return text if len(text) <= 300 else text[:300] + " ..."


def describe(members, when, cpu=False):
    """One line for each process: pid, name, command line, when(start in seconds of the boot
    clock) and, with cpu, the CPU time it has spent; oldest first."""
    return [f"pid {m['pid']} ({m['comm']}): {command_line(m['pid'])}; {when(m['start'] / TICKS)}"
            + (f"; {m['cpu']:.1f} s of CPU time" if cpu else "")
            for m in sorted(members, key=lambda m: m["start"])]


def left_running(sid, when):
    """Processes of the run still running once its first process (the binary, or an entry's
    command) has ended: children nobody waited for, in its session or in one of their own. What
    they do later, a sanitizer report included, would come after the verdict, and they would
    outlive the suite. Each is named (describe), then every process of the run is killed.
    Processes already on their way out get DYING_GRACE seconds to be gone and are named only if
    they are not."""
    give_up = time.monotonic() + DYING_GRACE
    while True:
        members = live_members(sid)
        lasting = [m for m in members if not on_its_way_out(m)]
        if lasting or not members or time.monotonic() > give_up:
            break
        time.sleep(0.05)
    if not members:
        return []
    named = describe(lasting or members, when)
    kill_run(sid)
    return named


# A run's time-out counts the CPU time of its processes, not the clock alone: a loaded host
# slows a run without failing it, and a hang still fails. Past its time-out on the clock, a run
# is stopped once it has spent the time-out in CPU time too (busy far longer than it should be),
# once its processes together have used less than STILL_SHARE of a core for STILL seconds (a
# hang: blocked on what never comes), or once SLOWEST times its time-out has passed on the clock.
# cmake/Velm.cmake reads SLOWEST from here for ctest's own time-outs, which stay above it.
SLOWEST = 5
STILL = 60
STILL_SHARE = 0.01
# Seconds between two looks at a run's CPU time, once it is near its time-out.
LOOK = 1.0


class TimeLimit:
    """A run's (or one case's) time-out of `limit` seconds, as above; cpu() gives the run's CPU
    seconds so far."""

    def __init__(self, limit, cpu, now, base=0.0):
        self.limit = limit
        self.cpu = cpu
        self.still = min(STILL, limit)
        self.restart(now, base)

    def restart(self, now, base):
        """Counts from now, the run having spent base CPU seconds before."""
        self.began = now
        self.base = base
        self.looks = []

    def next_look(self, now):
        """Seconds until the run's CPU time should be looked at."""
        until = self.began + self.limit - self.still - now
        return until if until > 0 else LOOK

    def overdue(self, now):
        """Why the run has gone on too long, or None."""
        wall = now - self.began
        if wall < self.limit - self.still:
            return None
        cpu = self.cpu()
        self.looks.append((now, cpu))
        while len(self.looks) > 1 and self.looks[1][0] <= now - self.still:
            self.looks.pop(0)
        if wall < self.limit:
            return None
        if cpu - self.base >= self.limit:
            return f"{cpu - self.base:.0f} s of CPU time spent"
        first, first_cpu = self.looks[0]
        if now - first >= self.still and cpu - first_cpu < self.still * STILL_SHARE:
            return f"no CPU time used for {now - first:.0f} s ({cpu - first_cpu:.2f} s), {wall:.0f} s in"
        if wall >= self.limit * SLOWEST:
            return f"{wall:.0f} s passed, {SLOWEST} times the time-out, with {cpu - self.base:.0f} s of CPU time"
        return None


def wait_for(pid, limit, sid, when):
    """Waits for the command pid to end; (status, stopped, running): stopped says why the runner
    ended it at its time-out (limit seconds, None for none), running names what was running then
    (describe, with when)."""
    began = time.monotonic()
    clock = TimeLimit(limit, lambda: run_cpu(sid), began) if limit else None
    try:
        ended = os.pidfd_open(pid)
    except (AttributeError, OSError):
        ended = None
    try:
        while True:
            wait = clock.next_look(time.monotonic()) if clock else None
            if ended is not None:
                select.select([ended], [], [], wait)
            else:
                time.sleep(min(wait if wait is not None else LOOK, 0.25))
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(status), None, []
            why = clock.overdue(time.monotonic()) if clock else None
            if why:
                running = describe(live_members(sid), when, cpu=True)
                kill_run(sid)
                return os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]), why, running
    finally:
        if ended is not None:
            os.close(ended)


def run_command(name, result_path, command, leak_check=True):
    """An entry that is no test binary: its command in a session of its own, its output passed
    through; fails (1) when a process it started outlives it or it runs past its time-out, else
    ends as the command did."""
    limit = float(os.environ.get(TIMEOUT_VARIABLE) or 0) or None
    env, left_out, notes = verdict_environment(os.environ, leak_check)
    if not leak_check:
        notes.append("the leak checker is off, as the entry asks")
    tell_left_out(name, left_out, notes)
    result = {"entry": name, "binary": None, "case": None, "log": None, "passed": False, "reasons": [],
              "skipped": [], "disabled": [], "left_running": [], "first_log": None}
    os.makedirs(os.path.dirname(os.path.abspath(result_path)), exist_ok=True)
    try:
        os.remove(result_path)
    except OSError:
        pass
    began = time.clock_gettime(time.CLOCK_BOOTTIME)
    started = []

    def forward(signum, frame):
        # The runner asked to end (ctest's interrupt): the command's processes end with it.
        for pid in started:
            kill_run(pid)
        sys.exit(128 + signum)

    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, forward)
    become_subreaper()
    stopped, running = None, []
    try:
        # A session of its own; posix_spawn sets it up without running Python in the child. The
        # signals Python ignores for itself are the command's to take as any program does.
        started.append(os.posix_spawnp(command[0], command, env, setsid=True,
                                       setsigdef=(signal.SIGPIPE, signal.SIGXFSZ)))
    except OSError as error:
        status, left = 1, []
        result["reasons"].append(f"its command could not start: {error}")
        print(f"FAILED: {name}: its command could not start: {error}", flush=True)
    else:
        pid = started[0]
        reap_while_running({pid})

        def when(at):
            return f"started {max(0.0, at - began):.1f} s into the entry"

        status, stopped, running = wait_for(pid, limit, pid, when)
        reap_orphans(())
        left = [] if stopped else left_running(pid, when)
    if status < 0:
        try:
            ended = f"ended by signal {signal.Signals(-status).name}"
        except ValueError:
            ended = f"ended by signal {-status}"
    else:
        ended = f"ended with status {status}"
    def fail(reason, headline, tag, named):
        # The reason for the result, the headline and one line for each process killed.
        result["reasons"].append(f"{reason}: " + "; ".join(f"pid {n.split()[1]}" for n in named))
        print(f"FAILED: {name}: {headline}", flush=True)
        for n in named:
            print(f"[ {tag:<8} ] {n}", flush=True)

    if stopped:
        fail(f"stopped by the runner past its time-out of {limit:g} s ({stopped})",
             f"stopped by the runner past its time-out of {limit:g} s ({stopped}); running then "
             f"({len(running)}, killed by the runner):", "TIMEOUT", running)
    elif status not in (0, 77) and not result["reasons"]:
        result["reasons"].append(f"its command {ended}")
    if left:
        fail(f"left running after its command ended ({len(left)}, killed by the runner)",
             f"its command {ended}, and left running after it ended ({len(left)}, killed by the runner):",
             "LEFT", left)
    result.update(passed=status in (0, 77) and not left and not stopped, left_running=left, status=status)
    import json
    with open(result_path, "w") as f:
        json.dump(result, f)
    if left or stopped:
        return 1
    if status < 0:
        # Ends as the command did, so that ctest tells the signal as it would have.
        import resource
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        signal.signal(-status, signal.SIG_DFL)
        os.kill(os.getpid(), -status)
        return 128 - status
    return status


def main(argv):
    usage = "usage: run_entry.py --name NAME --result RESULT [--no-leak-check] -- COMMAND [ARGS...]"
    if "--" not in argv:
        sys.exit(usage)
    options, command = argv[:argv.index("--")], argv[argv.index("--") + 1:]
    leak_check = "--no-leak-check" not in options
    options = [o for o in options if o != "--no-leak-check"]
    values = dict(zip(options[0::2], options[1::2]))
    if len(options) != 4 or sorted(values) != ["--name", "--result"] or not command:
        sys.exit(usage)
    return run_command(values["--name"], values["--result"], command, leak_check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
