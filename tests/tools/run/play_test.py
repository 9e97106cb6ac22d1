#!/usr/bin/env python3
"""run.sh's launcher (tools/run/play.sh) with the test build's programs: ended by Ctrl-C it
exits with the game's clean status and leaves nothing running; killed outright, its game and
its stand-in end too and leave the world free; asked for help it only prints the usage;
relative paths are taken from the directory it was started in.

usage: play_test.py PLAY_SH VELM STANDIN ASSETS
"""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PLAY, VELM, STANDIN, ASSETS = sys.argv[1:5]
BOUND = 120  # seconds; only keeps a broken run from hanging


def start(cwd, out, *args, env=None):
    env = {k: v for k, v in (os.environ if env is None else env).items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # A session of its own, as a terminal's foreground job: Ctrl-C goes to the whole group.
    return subprocess.Popen([PLAY, VELM, STANDIN, ASSETS, *args], cwd=cwd, env=env,
                            start_new_session=True, stdout=out, stderr=subprocess.STDOUT)


def text(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def group_gone(pgid):
    try:
        os.killpg(pgid, 0)
    except ProcessLookupError:
        return True
    return False


def children(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def exe(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return ""


def gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


class PlayTest(unittest.TestCase):
    def await_game(self, log, run, out):
        """Until the game is on: it has the server list from the stand-in."""
        deadline = time.monotonic() + BOUND
        while "server list:" not in text(log) and run.poll() is None:
            self.assertLess(time.monotonic(), deadline, text(out.name))
            time.sleep(0.1)

    def test_ctrl_c_ends_with_the_games_status_and_nothing_left(self):
        with tempfile.TemporaryDirectory() as tmp, open(os.path.join(tmp, "out"), "w") as out:
            log = os.path.join(tmp, "data", "velm.log")
            run = start(tmp, out, "--data-dir", "data")
            try:
                self.await_game(log, run, out)
                self.assertIsNone(run.poll(), text(out.name))
                os.killpg(run.pid, signal.SIGINT)
                run.wait(timeout=BOUND)
            finally:
                if run.poll() is None:
                    os.killpg(run.pid, signal.SIGKILL)
                    run.wait()
            self.assertEqual(run.returncode, 0, text(out.name))
            self.assertTrue(group_gone(run.pid), "a process of the run is still there")

    def test_a_killed_launcher_takes_its_game_and_stand_in_along(self):
        with tempfile.TemporaryDirectory() as tmp, open(os.path.join(tmp, "out"), "w") as out:
            log = os.path.join(tmp, "data", "velm.log")
            run = start(tmp, out, "--data-dir", "data")
            try:
                self.await_game(log, run, out)
                started = {name: [p for p in children(run.pid) if exe(p) == os.path.realpath(binary)]
                           for name, binary in (("stand-in", STANDIN), ("game", VELM))}
                for name, pids in started.items():
                    self.assertEqual(len(pids), 1, f"{name}: {text(out.name)}")
                # The launcher alone is killed, as an editor's stop button or the OOM killer would.
                os.kill(run.pid, signal.SIGKILL)
                run.wait(timeout=BOUND)
                deadline = time.monotonic() + BOUND
                for name, pids in started.items():
                    while not gone(pids[0]):
                        self.assertLess(time.monotonic(), deadline, f"the {name} outlived its launcher")
                        time.sleep(0.1)
                # Its world is free: a new stand-in keeps it.
                again = subprocess.Popen([STANDIN, "--login-port", "0", "--game-port", "0", "--http-port", "0",
                                          "--state", os.path.join(tmp, "data", "standin.state")],
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                try:
                    first = again.stdout.readline()
                    self.assertIn("velm_standin: login", first, first or again.stderr.read())
                finally:
                    again.terminate()
                    again.wait(timeout=BOUND)
            finally:
                try:
                    os.killpg(run.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                if run.poll() is None:
                    run.wait()

    def test_help_only_prints_the_usage(self):
        """Asked for help, whichever way the data directory would be found, nothing is started
        and nothing written: no data directory, no stand-in's world, no game log."""
        with tempfile.TemporaryDirectory() as tmp:
            base = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "HOME")}
            cases = [
                ("--help, --data-dir given", ["--help", "--data-dir", "data"], dict(base)),
                ("-h, data under XDG_DATA_HOME", ["-h"], dict(base, XDG_DATA_HOME=os.path.join(tmp, "xdg"))),
                ("--help, data under HOME", ["--frames", "5", "--help"], dict(base, HOME=os.path.join(tmp, "home"))),
                ("--help, no data directory to be found", ["--help"], dict(base)),
            ]
            for name, args, env in cases:
                with self.subTest(name), open(os.path.join(tmp, "out"), "w") as out:
                    run = start(tmp, out, *args, env=env)
                    run.wait(timeout=BOUND)
                    output = text(out.name)
                    self.assertEqual(run.returncode, 0, output)
                    self.assertIn("usage: velm", output)
                    self.assertNotIn("velm_standin", output)
                    self.assertEqual(sorted(os.listdir(tmp)), ["out"], output)

    def test_relative_paths_are_the_callers(self):
        with tempfile.TemporaryDirectory() as tmp:
            caller = os.path.join(tmp, "caller")
            os.mkdir(caller)
            with open(os.path.join(tmp, "out"), "w") as out:
                run = start(caller, out, "--frames", "20", "--screenshot", "shot.png", "--data-dir", "data")
                run.wait(timeout=BOUND)
            output = text(os.path.join(tmp, "out"))
            self.assertEqual(run.returncode, 0, output)
            self.assertGreater(os.path.getsize(os.path.join(caller, "shot.png")), 0, output)
            self.assertTrue(os.path.isfile(os.path.join(caller, "data", "velm.log")), output)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
