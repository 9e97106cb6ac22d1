#!/usr/bin/env python3
"""Lists the files two ctest entries share, and the processes an entry leaves running.

  tests/audit/shared_paths.py [--build DIR] [-j N] [--cases] [--reuse] [--keep-traces]
                              [-R REGEX] [-E REGEX] [-L LABEL] [-LE LABEL]

Runs every entry of the test build (or those the ctest selection names) under
`strace -f`, one `ctest -R '^NAME$'` each, records the files each entry's processes open, create,
rename, remove, list, run or look at, and then, over every entry ctest lists, names each path
that one entry writes and another reads or writes. The suite's rule: no entry writes a file that
another entry reads or writes (tests/README.md, "Files an entry writes"). It also names each
process of an entry still running when the entry's own command ended. Exits 1 when it names
anything, 2 when some listed entry has not been audited.

What counts, per path:
- written: opened for writing or created, truncated, renamed (both names), removed, linked or
  symlinked to, its mode, owner or times set;
- read: opened for reading, run, looked at (stat, access, readlink), a failed attempt included
  (an entry that looks for a file another entry makes depends on their order);
- a folder is no file: folders made by many entries (`mkdir -p` of a common parent) are not
  shared, but a folder one entry removes is shared with every other entry that touches anything
  inside it, and a folder one entry lists (opens as a folder) is shared with every other entry
  that adds, removes or renames anything directly inside it.
Only paths some entry writes can be shared, so the build's programs and libraries, the sources,
the sample assets and the system's files, which no entry writes, never show. Left out: /proc,
/sys and /dev (but /dev/shm), which name no file of ours.

The entries run JOBS at a time (default 3) and each keeps only a summary
(build/audit/entries/NAME.json, beside its ctest output), so a later run with --reuse runs only
the entries without one (new entries, or those a selection names after their summaries were
removed) and judges again over all; -R and the like choose what runs, never what is judged. With
--cases every case of every test binary is an entry too (VELM_TEST_CASES=1), which takes far
longer. The report is also written to build/audit/report.txt.
"""

import argparse
import bisect
import codecs
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Signals are printed: strace names a process killed by a signal only for the signals it shows.
STRACE = ["strace", "-f", "-q", "--seccomp-bpf", "-ttt", "-y", "-s", "4096", "-e", "trace=%file,%process,fchdir"]

# Ignored: the kernel's views and devices, which name no file of ours (shared memory aside).
IGNORED = re.compile(r"^/(proc|sys)(/|$)|^/dev(/(?!shm/)|$)")

# Files outside programs keep for themselves, shared by design and never by our entries' doing:
# each program arbitrates them between its own processes, and no verdict rests on them. Left out
# of the judgement, each with the reason the report gives.
OUTSIDE_OWN = [
    (re.compile(r"/\.cache/mesa_shader_cache(_db)?(/|$)"),
     "the GL driver's shader cache (its entries written whole through a rename, its index by atomic updates)"),
    (re.compile(r"/\.cache/fontconfig(/|$)"), "fontconfig's cache (written whole through a rename)"),
    (re.compile(r"/\.config/pulse(/|$)|^/tmp/pulse-"), "the sound library's link to its runtime folder"),
    (re.compile(r"^/tmp/\.X11-unix(/|$)|^/tmp/\.X\d+-lock$|^/(var/lib/xkb|tmp)/server-\d+\.xkm$"),
     "an X server's socket, lock and keymap, which belong to the display number the server holds by its lock"),
]

LSAN_UNDER_PTRACE = "LeakSanitizer does not work under ptrace"

# A process that ends within this many seconds of its entry's own command is taken as ended with
# it: strace may report two processes' ends out of their order.
END_SLACK = 1.0

LINE_RE = re.compile(r"^(\d+)\s+(\d+\.\d+) (.*)$")
CALL_RE = re.compile(r"^(\w+)\((.*)\)\s+=\s+(.*)$")
TOKEN_RE = re.compile(r'"(?:[^"\\]|\\.)*"(?:\.\.\.)?|(?:AT_FDCWD|-?\d+)<(?:[^>\\]|\\.)*>|[\[\]{}(),]|[^"\[\]{}(),]+')
FD_RE = re.compile(r"^(?:AT_FDCWD|-?\d+)<(.*)>$", re.S)


def unescape(text):
    """The bytes strace printed with C escapes, as a str (undecodable bytes kept as escapes)."""
    if "\\" not in text:
        return text
    raw = codecs.escape_decode(text.encode("latin-1", "backslashreplace"))[0]
    return raw.decode("utf-8", "surrogateescape")


def split_args(text):
    """The top-level arguments of a call as strace prints them."""
    args, cur, depth = [], [], 0
    for tok in TOKEN_RE.findall(text):
        if tok in "([{" and len(tok) == 1:
            depth += 1
        elif tok in ")]}" and len(tok) == 1:
            depth -= 1
        elif tok == "," and depth == 0:
            args.append("".join(cur).strip())
            cur = []
            continue
        cur.append(tok)
    args.append("".join(cur).strip())
    return args


def string_arg(arg):
    if arg.startswith('"'):
        end = arg.rfind('"')
        return unescape(arg[1:end])
    return None


def fd_path(arg):
    m = FD_RE.match(arg)
    return unescape(m.group(1)) if m else None


def resolve(dirfd, name):
    """The absolute path of name relative to the folder dirfd names (AT_FDCWD<cwd> or N<path>)."""
    if name is None:
        return None
    if name.startswith("/"):
        return os.path.normpath(name)
    base = fd_path(dirfd) if dirfd is not None else None
    if base is None or not base.startswith("/"):
        return None
    return os.path.normpath(os.path.join(base, name)) if name else base


# syscall -> how to read its paths: a list of (dirfd argument or None, name argument, kind), kind
# "r", "w", "n" (written, and a name made or removed in its folder), "m" (folder made), "x"
# (folder removed), "open" and "unlink" (by their flags).
CALLS = {
    "open": [(None, 0, "open")], "openat": [(0, 1, "open")], "openat2": [(0, 1, "open")],
    "creat": [(None, 0, "n")],
    "stat": [(None, 0, "r")], "lstat": [(None, 0, "r")], "newfstatat": [(0, 1, "r")], "statx": [(0, 1, "r")],
    "fstatat64": [(0, 1, "r")], "access": [(None, 0, "r")], "faccessat": [(0, 1, "r")],
    "faccessat2": [(0, 1, "r")], "readlink": [(None, 0, "r")], "readlinkat": [(0, 1, "r")],
    "execve": [(None, 0, "r")], "execveat": [(0, 1, "r")], "chdir": [(None, 0, "r")],
    "getxattr": [(None, 0, "r")], "lgetxattr": [(None, 0, "r")], "listxattr": [(None, 0, "r")],
    "llistxattr": [(None, 0, "r")], "inotify_add_watch": [(None, 1, "r")],
    "mkdir": [(None, 0, "m")], "mkdirat": [(0, 1, "m")],
    "rmdir": [(None, 0, "x")], "unlink": [(None, 0, "n")], "unlinkat": [(0, 1, "unlink")],
    "rename": [(None, 0, "n"), (None, 1, "n")], "renameat": [(0, 1, "n"), (2, 3, "n")],
    "renameat2": [(0, 1, "n"), (2, 3, "n")],
    "link": [(None, 0, "r"), (None, 1, "n")], "linkat": [(0, 1, "r"), (2, 3, "n")],
    "symlink": [(None, 1, "n")], "symlinkat": [(1, 2, "n")],
    "truncate": [(None, 0, "w")], "chmod": [(None, 0, "w")], "fchmodat": [(0, 1, "w")],
    "chown": [(None, 0, "w")], "lchown": [(None, 0, "w")], "fchownat": [(0, 1, "w")],
    "utime": [(None, 0, "w")], "utimes": [(None, 0, "w")], "utimensat": [(0, 1, "w")],
    "futimesat": [(0, 1, "w")], "mknod": [(None, 0, "n")], "mknodat": [(0, 1, "n")],
    "setxattr": [(None, 0, "w")], "lsetxattr": [(None, 0, "w")], "removexattr": [(None, 0, "w")],
    "lremovexattr": [(None, 0, "w")],
}
WRITE_FLAGS = re.compile(r"\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b")
CWD_RE = re.compile(r"AT_FDCWD<((?:[^>\\]|\\.)*)>")


class Process:
    def __init__(self, pid):
        self.pid = pid
        self.parent = None
        self.start = None
        self.end = None
        self.exe = None
        self.command = None
        self.cwd = None


def parse_trace(path):
    """(accesses, processes, root): accesses maps a process's pid to {path: kinds}, kinds being
    r (read), w (written), m (folder made), x (folder removed), l (folder listed), c (a name
    made or removed inside the folder)."""
    pending = {}
    accesses = {}
    processes = {}
    thread_of = {}  # thread id -> the process it belongs to
    root = None

    def process(pid):
        pid = thread_of.get(pid, pid)
        if pid not in processes:
            processes[pid] = Process(pid)
        return processes[pid]

    def note(proc, target, kind):
        if target is None or IGNORED.match(target):
            return
        kinds = accesses.setdefault(proc.pid, {})
        have = kinds.get(target, "")
        if kind not in have:
            kinds[target] = have + kind

    with open(path, "r", encoding="latin-1") as f:
        for raw in f:
            m = LINE_RE.match(raw.rstrip("\n"))
            if not m:
                continue
            pid, stamp, body = int(m.group(1)), float(m.group(2)), m.group(3)
            if root is None:
                root = pid
            proc = process(pid)
            if proc.start is None:
                proc.start = stamp
            if body.endswith(" <unfinished ...>"):
                pending[pid] = body[:-len(" <unfinished ...>")]
                if body.startswith("exit_group("):
                    proc.end = proc.end or stamp
                continue
            if body.startswith("<... "):
                head = pending.pop(pid, None)
                if head is None or " resumed>" not in body:
                    continue
                body = head + body[body.index(" resumed>") + len(" resumed>"):]
            if body.startswith("+++ "):
                # A thread's own end is not its process's.
                if pid not in thread_of and proc.end is None:
                    proc.end = stamp
                continue
            if body.startswith("---"):
                continue
            call = CALL_RE.match(body)
            if not call:
                continue
            name, args_text, result = call.groups()
            ok = not result.startswith("-1 ")
            if "AT_FDCWD<" in args_text:
                cwd = CWD_RE.search(args_text)
                if cwd:
                    proc.cwd = unescape(cwd.group(1))
            if name == "exit_group":
                proc.end = proc.end or stamp
                continue
            if name in ("wait4", "waitpid", "waitid") and ok:
                # A child reaped has ended, whatever the order strace reported its end in.
                reaped = re.search(r"si_pid=(\d+)", args_text) if name == "waitid" else None
                child = int(reaped.group(1)) if reaped else int(result.split()[0]) if result.split()[0].isdigit() else 0
                if child > 0 and child in processes and processes[child].end is None:
                    processes[child].end = stamp
                continue
            if name in ("clone", "clone3", "fork", "vfork"):
                if not ok or not result.split()[0].isdigit():
                    continue
                child = int(result.split()[0])
                if "CLONE_THREAD" in args_text:
                    thread_of[child] = proc.pid
                    early = processes.pop(child, None)
                    if early is not None and child != proc.pid:
                        # Seen before its creator's return: what it did is its process's.
                        for target, kinds in accesses.pop(child, {}).items():
                            for kind in kinds:
                                note(proc, target, kind)
                else:
                    kid = process(child)
                    kid.parent = proc.pid
                    kid.start = kid.start or stamp
                    kid.cwd = kid.cwd or proc.cwd
                continue
            args = split_args(args_text)
            if name == "fchdir":
                if ok and args:
                    proc.cwd = fd_path(args[0]) or proc.cwd
                continue
            forms = CALLS.get(name)
            if not forms:
                continue
            if name == "execve" and ok and len(args) > 1:
                proc.exe = string_arg(args[0])
                proc.command = unescape(args[1])[:300]
            for dirfd_at, name_at, kind in forms:
                if name_at >= len(args):
                    continue
                dirfd = args[dirfd_at] if dirfd_at is not None else f"AT_FDCWD<{proc.cwd or ''}>"
                target = resolve(dirfd, string_arg(args[name_at]))
                if target is None:
                    continue
                names = kind == "n"
                if kind == "open":
                    flags = args[name_at + 1] if name_at + 1 < len(args) else ""
                    if "O_DIRECTORY" in flags and not WRITE_FLAGS.search(flags):
                        kind = "l" if "O_PATH" not in flags else "r"
                    else:
                        kind = "w" if WRITE_FLAGS.search(flags) else "r"
                    names = "O_CREAT" in flags
                    # A name opened through a symbolic link: the file it reached is used too.
                    reached = fd_path(result.split(" ", 1)[0]) if ok else None
                    if reached and reached.startswith("/") and reached != target:
                        note(proc, os.path.normpath(reached), kind)
                elif kind == "unlink":
                    flags = args[name_at + 1] if name_at + 1 < len(args) else ""
                    kind = "x" if "AT_REMOVEDIR" in flags else "w"
                    names = True
                elif kind == "n":
                    kind = "w"
                if kind in "mx":
                    names = True
                if kind == "m" and not ok:
                    continue
                note(proc, target, kind)
                if name == "chdir" and ok:
                    proc.cwd = target
                if names and ok:
                    note(proc, os.path.dirname(target), "c")
    return accesses, processes, root


def summarise(trace, name, command):
    """The entry's paths with their kinds and the processes it left running, from its trace."""
    accesses, processes, root = parse_trace(trace)
    # The entry's own process is the one ctest (the trace's first process) started with its
    # command; ctest may start others while reading its tests (the case lists' discovery).
    children = [p for p in processes.values() if p.parent == root]
    program = os.path.basename(command[0]) if command else None
    tops = [p for p in children if p.exe and os.path.basename(p.exe) == program] or children
    top_of = {}
    for proc in processes.values():
        cur, seen = proc, 0
        while cur is not None and cur.parent is not None and seen < 10000:
            if cur.parent == root:
                top_of[proc.pid] = cur.pid
                break
            cur = processes.get(cur.parent)
            seen += 1
    top_pids = {t.pid for t in tops}
    members = [p for p in processes.values() if top_of.get(p.pid) in top_pids]
    paths = {}
    for proc in members:
        for target, kinds in accesses.get(proc.pid, {}).items():
            have = paths.get(target, "")
            paths[target] = have + "".join(k for k in kinds if k not in have)
    left = []
    for top in tops:
        if top.end is None:
            continue
        for proc in members:
            if proc is top or top_of.get(proc.pid) != top.pid:
                continue
            if proc.start is not None and proc.start <= top.end and (proc.end is None or proc.end > top.end + END_SLACK):
                left.append(f"pid {proc.pid}: {proc.command or '(no program of its own)'}")
    return {"entry": name, "paths": paths, "left_running": left}


def ctest_regex(name):
    return "^" + re.sub(r"([][\\^$.|?*+(){}])", r"\\\1", name) + "$"


def safe_name(name):
    return re.sub(r"[^A-Za-z0-9_.-]", "_", name)


def listed_entries(build, env, selection):
    """{name: command} of the entries ctest lists with the selection, in its order."""
    done = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1", *selection], env=env,
                          capture_output=True, text=True, check=True)
    return {t["name"]: t.get("command") or [] for t in json.loads(done.stdout)["tests"]}


def audit_one(build, env, name, command, out, keep):
    """Runs one entry under strace; its summary written beside its ctest output."""
    base = os.path.join(out, safe_name(name))
    trace = base + ".trace"
    started = time.monotonic()
    with open(base + ".ctest.log", "w") as log:
        done = subprocess.run([*STRACE, "-o", trace, "ctest", "--test-dir", build, "--output-on-failure",
                               "-R", ctest_regex(name)], env=env, stdout=log, stderr=subprocess.STDOUT, cwd=ROOT)
    summary = summarise(trace, name, command)
    with open(base + ".ctest.log") as log:
        text = log.read()
    summary["passed"] = done.returncode == 0 and "tests passed, 0 tests failed" in text
    # The leak checker stops the world through ptrace, which strace holds: the runners turn it off
    # under the audit, but a program an entry starts with sanitizer options of its own may still
    # turn it on, and then fails at its exit.
    summary["leak_checker_only"] = (not summary["passed"] and LSAN_UNDER_PTRACE in text
                                    and not re.search(r"^==\d+==ERROR: (?!LeakSanitizer)", text, re.M))
    summary["ran"] = bool(re.search(r"Test +#\d+: ", text))
    summary["seconds"] = round(time.monotonic() - started, 1)
    tmp = f"{base}.json.{os.getpid()}.tmp"
    with open(tmp, "w") as f:
        json.dump(summary, f)
    os.replace(tmp, base + ".json")
    if not keep:
        os.remove(trace)
    return summary


def judge(summaries):
    """(shared, left): shared lists (path, {role: [entries]}) of every shared path."""
    by_path = {}
    for s in summaries:
        for target, kinds in s["paths"].items():
            by_path.setdefault(target, {})[s["entry"]] = kinds
    ordered = sorted(by_path)

    def under(folder):
        return ordered[bisect.bisect_left(ordered, folder + "/"):bisect.bisect_left(ordered, folder + "0")]

    shared = {}
    outside = {}

    def add(target, role, entry):
        for pattern, why in OUTSIDE_OWN:
            if pattern.search(target):
                outside.setdefault(why, set()).add(target)
                return
        names = shared.setdefault(target, {}).setdefault(role, [])
        if entry not in names:
            names.append(entry)

    for target, users in by_path.items():
        # A file one entry writes and another reads or writes.
        writers = [e for e, k in users.items() if "w" in k]
        if writers:
            touching = {e for e, k in users.items() if "w" in k or "r" in k}
            if len(touching) >= 2:
                for e in writers:
                    add(target, "written by", e)
                for e in sorted(touching - set(writers)):
                    add(target, "read by", e)
        # A folder one entry removes while another uses something inside (named once, at the
        # outermost folder it removes).
        for e in [e for e, k in users.items() if "x" in k]:
            if "x" in by_path.get(os.path.dirname(target), {}).get(e, ""):
                continue
            for inner in under(target):
                others = [o for o, k in by_path[inner].items() if o != e and any(c in k for c in "rwmxl")]
                if others:
                    add(target, "removed by", e)
                    for o in others:
                        add(target, "with something inside used by", o)
        # A folder one entry lists while another makes or removes names in it.
        listers = {e for e, k in users.items() if "l" in k}
        changers = {e for e, k in users.items() if "c" in k}
        if any(a != b for a in listers for b in changers):
            for e in sorted(listers):
                add(target, "listed by", e)
            for e in sorted(changers):
                add(target, "names made or removed inside by", e)
    left = [(s["entry"], p) for s in summaries for p in s["left_running"]]
    return sorted(shared.items()), left, outside


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "test"))
    parser.add_argument("--out", default=None, help="where summaries go (default: build/audit beside the build)")
    parser.add_argument("-j", "--jobs", type=int, default=int(os.environ.get("VELM_JOBS", "3")))
    parser.add_argument("--cases", action="store_true", help="every test case is an entry too")
    parser.add_argument("--reuse", action="store_true", help="run only entries that have no summary yet")
    parser.add_argument("--keep-traces", action="store_true")
    parser.add_argument("-R", dest="include")
    parser.add_argument("-E", dest="exclude")
    parser.add_argument("-L", dest="label")
    parser.add_argument("-LE", dest="label_exclude")
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("shared_paths: strace is missing (tools/deps/install-deps.sh installs it)", file=sys.stderr)
        return 2
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out or os.path.join(os.path.dirname(build), "audit"))
    entries_dir = os.path.join(out, "entries")
    os.makedirs(entries_dir, exist_ok=True)
    env = dict(os.environ)
    env.pop("VELM_TEST_CASES", None)
    # As a plain environment runs them: Python then writes the byte code of what it imports.
    env.pop("PYTHONDONTWRITEBYTECODE", None)
    # The leak checker cannot run under strace (it stops the world through ptrace): the runners
    # turn it off themselves when they find themselves traced.
    if args.cases:
        env["VELM_TEST_CASES"] = "1"
    selection = []
    for flag, value in (("-R", args.include), ("-E", args.exclude), ("-L", args.label), ("-LE", args.label_exclude)):
        if value:
            selection += [flag, value]
    everything = listed_entries(build, env, [])
    chosen = listed_entries(build, env, selection) if selection else everything
    if args.reuse:
        chosen = {n: c for n, c in chosen.items()
                  if not os.path.exists(os.path.join(entries_dir, safe_name(n) + ".json"))}
    print(f"shared_paths: running {len(chosen)} of {len(everything)} entries under strace, {args.jobs} at a time",
          flush=True)
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(audit_one, build, env, n, chosen[n], entries_dir, args.keep_traces): n for n in chosen}
        for i, future in enumerate(concurrent.futures.as_completed(futures), 1):
            name = futures[future]
            try:
                s = future.result()
                verdict = ("passed" if s["passed"] else "stopped by the leak checker under strace"
                           if s.get("leak_checker_only") else "FAILED" if s["ran"] else "did not run")
                print(f"  [{i}/{len(chosen)}] {name}: {verdict}, {len(s['paths'])} paths, {s['seconds']} s",
                      flush=True)
            except Exception as error:  # a trace that cannot be read is named, the rest goes on
                print(f"  [{i}/{len(chosen)}] {name}: not audited: {error}", flush=True)
    summaries, missing = [], []
    for name in everything:
        try:
            with open(os.path.join(entries_dir, safe_name(name) + ".json")) as f:
                summaries.append(json.load(f))
        except (OSError, ValueError):
            missing.append(name)
    shared, left, outside = judge(summaries)
    lines = []
    for why, paths in outside.items():
        lines.append(f"left out, {len(paths)} paths shared by: {why}")
    for target, roles in shared:
        lines.append(target)
        for role, names in roles.items():
            lines.append(f"  {role}: {', '.join(sorted(names))}")
    if left:
        lines.append("processes still running when their entry's command ended:")
        lines += [f"  {entry}: {what}" for entry, what in left]
    stopped = [s["entry"] for s in summaries if s.get("leak_checker_only")]
    if stopped:
        lines.append(f"entries whose programs the leak checker stopped at their exit, as it cannot run under "
                     f"strace ({len(stopped)}; not a failure of theirs): " + ", ".join(stopped))
    failed = [s["entry"] for s in summaries if s.get("ran") and not s.get("passed") and not s.get("leak_checker_only")]
    if failed:
        lines.append(f"entries that failed while audited ({len(failed)}; their output in {entries_dir}): "
                     + ", ".join(failed))
    if missing:
        lines.append(f"entries not audited ({len(missing)}): " + ", ".join(missing))
    lines.append(f"shared_paths: {len(summaries)} entries judged, {len(shared)} shared paths, "
                 f"{len(left)} processes left running ({time.monotonic() - started:.0f} s)")
    report = "\n".join(lines)
    print(report)
    with open(os.path.join(out, "report.txt"), "w") as f:
        f.write(report + "\n")
    if shared or left:
        return 1
    return 2 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
