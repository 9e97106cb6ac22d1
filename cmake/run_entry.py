#!/usr/bin/env python3
"""Runs the command of a ctest entry that is no test binary (a scripted run, a window test, a
Python test, a program's own run) and fails it when it leaves a process running.

  run_entry.py --name NAME --result RESULT -- COMMAND [ARGS...]

The command runs in a session of its own, its output going where the runner's goes (ctest reads
it, PASS_ and FAIL_REGULAR_EXPRESSION included). A process of that session still running once the
command has ended (a child started and never waited for: what it does later would come after the
verdict, and it would outlive the suite) fails the entry: it is named (pid, command line, when it
started) and killed, and the runner exits 1. Otherwise the command's own verdict stands: its exit
status (a skip's 77 included), or its end by a signal, which the runner takes too. RESULT receives
a one-line JSON summary, as run_test_binary.py's runs leave, which test.sh's summary reads.

The same environment rule and session checks serve run_test_binary.py, which imports them. This
file imports little, as it starts once for every such entry: most of the suite's entries.
"""

import os
import signal
import sys
import time

# What GoogleTest reads from the environment besides its own flags (GTEST_*: the filter, the
# shards and their status file, repeat, shuffle, fail-fast, break-on-failure, brief, print-time,
# colour, list-tests, output, stream-result-to, flagfile, ...): Bazel's test bridge gives it a
# filter and fail-fast, and an XML report's path; the premature-exit file is the runner's own.
# Each either changes which cases run, stops or repeats the run, changes the lines the verdict is
# read from, or writes a file beside the entry's own.
GTEST_BRIDGE = ("TESTBRIDGE_TEST_ONLY", "TESTBRIDGE_TEST_RUNNER_FAIL_FAST", "XML_OUTPUT_FILE",
                "TEST_PREMATURE_EXIT_FILE")


def run_environment(environ):
    """(env, left_out): the environment for a run or a listing, without what the caller exported
    to steer GoogleTest (above), and the names left out."""
    env = dict(environ)
    left_out = sorted(k for k in env if k.startswith("GTEST_") or k in GTEST_BRIDGE)
    for key in left_out:
        del env[key]
    return env, left_out


def tell_left_out(name, left_out, environ):
    if left_out:
        print(f"{name}: left out of its environment, as they change which test cases run or how: "
              + ", ".join(f"{k}={environ[k]}" for k in left_out), flush=True)


# /proc/PID/stat's flag of a process past its exit call, being torn down.
PF_EXITING = 0x4
# Seconds a process of the session already on its way out (killed, or exiting) has to be gone
# before it is named as left running too.
DYING_GRACE = 10


def process_stat(pid):
    """{pid, comm, state, pgrp, session, flags, start (clock ticks after boot)} of a process, or
    None."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            text = f.read().decode("utf-8", "replace")
    except OSError:
        return None
    close = text.rfind(")")
    fields = text[close + 2:].split()
    if len(fields) < 20:
        return None
    return {"pid": pid, "comm": text[text.find("(") + 1:close], "state": fields[0], "pgrp": int(fields[2]),
            "session": int(fields[3]), "flags": int(fields[6]), "start": int(fields[19])}


def session_members(sid):
    """The live processes of session sid (zombies, which have ended, left out). A session, not a
    process group: a child that takes a group of its own (a shell's job control) stays in it."""
    members = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            stat = process_stat(int(entry))
            if stat and stat["session"] == sid and stat["state"] not in "ZXx":
                members.append(stat)
    return members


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


def kill_member(pid, sid):
    """SIGKILL to process pid if it belongs to session sid: through a descriptor of the process
    taken before its session is read, so that a pid reused meanwhile is never signalled."""
    try:
        fd = os.pidfd_open(pid)
    except (AttributeError, OSError):
        stat = process_stat(pid)
        if stat and stat["session"] == sid:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        return
    try:
        stat = process_stat(pid)
        if stat and stat["session"] == sid:
            signal.pidfd_send_signal(fd, signal.SIGKILL)
    except OSError:
        pass
    finally:
        os.close(fd)


def kill_session(sid):
    """Kills every process of session sid, again while one is left that has no kill waiting (it may
    have forked between two looks), for at most DYING_GRACE seconds."""
    give_up = time.monotonic() + DYING_GRACE
    while time.monotonic() < give_up:
        lasting = [m for m in session_members(sid) if not on_its_way_out(m)]
        if not lasting:
            return
        for m in lasting:
            kill_member(m["pid"], sid)
        time.sleep(0.02)


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            words = f.read().decode("utf-8", "replace").split("\0")
    except OSError:
        return "?"
    text = " ".join(w for w in words if w)
    return text if len(text) <= 300 else text[:300] + " ..."


def left_running(sid, when):
    """Processes of the session still running once its first process (the binary, or an entry's
    command) has ended: children nobody waited for. What they do later, a sanitizer report
    included, would come after the verdict, and they would outlive the suite. Each is named (pid,
    command line, and when(start in seconds of the boot clock)), then every process of the
    session is killed. Processes already on their way out get DYING_GRACE seconds to be gone and
    are named only if they are not."""
    give_up = time.monotonic() + DYING_GRACE
    while True:
        members = session_members(sid)
        lasting = [m for m in members if not on_its_way_out(m)]
        if lasting or not members or time.monotonic() > give_up:
            break
        time.sleep(0.05)
    if not members:
        return []
    if not lasting:
        lasting = members
    ticks = os.sysconf("SC_CLK_TCK")
    named = [f"pid {m['pid']} ({m['comm']}): {command_line(m['pid'])}; {when(m['start'] / ticks)}"
             for m in sorted(lasting, key=lambda m: m["start"])]
    kill_session(sid)
    return named


def run_command(name, result_path, command):
    """An entry that is no test binary: its command in a session of its own, its output passed
    through; fails (1) when a process of the session outlives the command, else ends as the
    command did."""
    env, left_out = run_environment(os.environ)
    tell_left_out(name, left_out, os.environ)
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
        # The runner asked to end (ctest's interrupt): the command's session ends with it.
        for pid in started:
            kill_session(pid)
        sys.exit(128 + signum)

    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, forward)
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
        status = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
        left = left_running(pid, lambda at: f"started {max(0.0, at - began):.1f} s into the entry")
    if status < 0:
        try:
            ended = f"ended by signal {signal.Signals(-status).name}"
        except ValueError:
            ended = f"ended by signal {-status}"
    else:
        ended = f"ended with status {status}"
    if status not in (0, 77) and not result["reasons"]:
        result["reasons"].append(f"its command {ended}")
    if left:
        result["reasons"].append(f"left running after its command ended ({len(left)}, killed by the runner): "
                                 + "; ".join(f"pid {n.split()[1]}" for n in left))
        print(f"FAILED: {name}: its command {ended}, and left running after it ended ({len(left)}, "
              f"killed by the runner):", flush=True)
        for n in left:
            print(f"[ LEFT     ] {n}", flush=True)
    result.update(passed=status in (0, 77) and not left, left_running=left, status=status)
    import json
    with open(result_path, "w") as f:
        json.dump(result, f)
    if left:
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
    usage = "usage: run_entry.py --name NAME --result RESULT -- COMMAND [ARGS...]"
    if "--" not in argv:
        sys.exit(usage)
    options, command = argv[:argv.index("--")], argv[argv.index("--") + 1:]
    values = dict(zip(options[0::2], options[1::2]))
    if len(options) != 4 or sorted(values) != ["--name", "--result"] or not command:
        sys.exit(usage)
    return run_command(values["--name"], values["--result"], command)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
