#!/usr/bin/env python3
"""run.sh's launcher (tools/run/play.sh) with the test build's programs: ended by Ctrl-C it
exits with the game's clean status and leaves nothing running; killed outright, its stand-in
ends too and leaves the world free; relative paths are taken from the directory it was started
in.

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


def start(cwd, out, *args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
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

    def test_a_killed_launcher_takes_its_stand_in_along(self):
        with tempfile.TemporaryDirectory() as tmp, open(os.path.join(tmp, "out"), "w") as out:
            log = os.path.join(tmp, "data", "velm.log")
            run = start(tmp, out, "--data-dir", "data")
            try:
                self.await_game(log, run, out)
                standins = [p for p in children(run.pid) if exe(p) == os.path.realpath(STANDIN)]
                self.assertEqual(len(standins), 1, text(out.name))
                # The launcher alone is killed, as an editor's stop button or the OOM killer would.
                os.kill(run.pid, signal.SIGKILL)
                run.wait(timeout=BOUND)
                deadline = time.monotonic() + BOUND
                while not gone(standins[0]):
                    self.assertLess(time.monotonic(), deadline, "the stand-in outlived its launcher")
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
