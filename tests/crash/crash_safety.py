#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments while it plays, and checks what survives.

Each run starts `durar --headless` on a script that passes hidden-object or quiz levels or spends hints and
answers, with DURAR_NOTE_SAVES=1 so that the store tells on stderr each write whose commit has returned, and
kills it after a random time. A series of runs shares one data folder, as one player's device would. After
every kill:
  - the store opens and passes SQLite's integrity check, and no file was set aside as damaged;
  - every write the store acknowledged is there, or a later one that supersedes it (passes and quiz levels
    are never lost, a spent count never comes back, a best count never falls);
  - every pass and score the analytics log recorded (it is written after the save) is in the store.
At the end of each series the game is started once more on the folder and must open it as it is.

    tests/crash/crash_safety.py build/debug/durar --kills 300      # on demand
    tests/crash/crash_safety.py build/debug/durar --kills 24       # what CI runs
"""
import argparse
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
NO_ADS = "http://127.0.0.1:1/zovAD.xml"
COMMITTED = re.compile(r"^store: committed (\S+?)/(\S+) (.+)$")
CLEARED = re.compile(r"^store: committed (\S+) cleared$")
QUIZ_KEY = re.compile(r"^LV(\d+)(Click|Clear|Right)$")
RUNS_PER_FOLDER = 8

# (script, options): the harness's own script and the end-to-end scripts that pass levels, without their
# shots and dumps (drawing is not what is tested here).
SCRIPTS = [
    ("tests/crash/spend-tools.txt", []),
    ("tests/e2e/find-level.txt", []),
    ("tests/e2e/find-levels-a1-d2-j1.txt", []),
    ("tests/e2e/find-levels-b1-d1.txt", []),
    ("tests/e2e/find-levels-d3-e2.txt", []),
    ("tests/e2e/find-levels-f1-g2.txt", []),
    ("tests/e2e/find-levels-h1-i2.txt", []),
    ("tests/e2e/find-levels-ios.txt", ["--os", "iOS", "--screen-height", "1136"]),
    ("tests/e2e/quiz-visit.txt", []),
]


def level_slots():
    """Hidden-object level key -> its slot in the stored pass array, from the game's level table."""
    table = (SOURCE / "game/shell/FindLevelTable.hpp").read_text()
    slots = {key: int(slot) for key, slot in re.findall(r'\{"([A-J][1-3])", (\d+),', table)}
    if len(slots) != 15:
        sys.exit("crash_safety: could not read the fifteen levels from FindLevelTable.hpp")
    return slots


def prepare_scripts(folder):
    out = []
    for name, options in SCRIPTS:
        lines = []
        for line in (SOURCE / name).read_text().splitlines():
            word = line.split(" ", 1)[0]
            if word in ("shot", "dump"):
                continue
            lines.append(line.replace("@LANG@", "en"))
        path = Path(folder) / Path(name).name
        path.write_text("\n".join(lines) + "\n")
        out.append((path, options))
    return out


def supersedes(key, stored, acked):
    """Whether the stored value is the acknowledged one or one the game could only have written after it."""
    if stored == acked:
        return True
    if key == "LevelPassAry":
        return (isinstance(stored, list) and isinstance(acked, list) and len(stored) == len(acked)
                and all(s or not a for s, a in zip(stored, acked)))
    if key in ("PromptInt", "AnsInt"):
        return isinstance(stored, int) and isinstance(acked, int) and stored <= acked
    m = QUIZ_KEY.match(key)
    if m and m.group(2) == "Right":
        return isinstance(stored, int) and isinstance(acked, int) and stored >= acked
    return False


class Series:
    """One data folder and what has been acknowledged in it so far."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.acked = {}  # (area, key) -> the last value acknowledged
        self.analytics_seen = 0

    def take_notes(self, stderr_text):
        for line in stderr_text.splitlines():
            if m := CLEARED.match(line):
                self.acked = {k: v for k, v in self.acked.items() if k[0] != m.group(1)}
            elif m := COMMITTED.match(line):
                self.acked[(m.group(1), m.group(2))] = json.loads(m.group(3))

    def stored(self):
        """The store's rows after SQLite's integrity check, as the game would read them on opening it."""
        problems = []
        db_file = self.folder / "store.db"
        if not db_file.exists():
            return {}, problems
        db = sqlite3.connect(db_file)
        try:
            check = db.execute("PRAGMA integrity_check").fetchall()
            if check != [("ok",)]:
                problems.append(f"integrity_check: {check}")
            rows = {(a, k): json.loads(v) for a, k, v in db.execute("SELECT area, key, value FROM kv")}
        except sqlite3.DatabaseError as e:
            problems.append(f"the store does not read: {e}")
            rows = {}
        finally:
            db.close()
        return rows, problems

    def check(self, slots):
        rows, problems = self.stored()
        aside = sorted(p.name for p in self.folder.glob("store.db.corrupt-*"))
        if aside:
            problems.append(f"files set aside as damaged: {aside}")
        for (area, key), value in self.acked.items():
            stored = rows.get((area, key))
            if stored is None:
                problems.append(f"{area}/{key} = {json.dumps(value)} was acknowledged and is missing")
            elif not supersedes(key, stored, value):
                problems.append(f"{area}/{key} was acknowledged as {json.dumps(value)}; the store holds "
                                f"{json.dumps(stored)}")
        by_key = {key: value for (_, key), value in rows.items()}
        for event in self.analytics_events():
            params = event.get("params", {})
            name = event.get("event")
            if name == "FindPagePass":
                slot = slots.get(params.get("FindPage"))
                passes = by_key.get("LevelPassAry")
                if slot is None or not isinstance(passes, list) or len(passes) <= slot or passes[slot] is not True:
                    problems.append(f"analytics logged the pass of {params.get('FindPage')}; the store's passes "
                                    f"are {json.dumps(passes)}")
            elif name == "QuizPassboard":
                lv = params.get("LV")
                if by_key.get(f"LV{lv}Clear") is not True or by_key.get(f"LV{lv}Right") != 5:
                    problems.append(f"analytics logged the pass of quiz level {lv}; the store lacks it")
            elif name == "QuizScoreboard":
                lv, right = params.get("LV"), params.get("Right", 0)
                best = by_key.get(f"LV{lv}Right")
                if not isinstance(best, int) or best < right:
                    problems.append(f"analytics logged {right} right in quiz level {lv}; the store's best is {best}")
        return problems

    def analytics_events(self):
        """The logged events of the folder's analytics file; a line the kill cut short is no record."""
        path = self.folder / "analytics.jsonl"
        if not path.exists():
            return []
        events = []
        for line in path.read_text(errors="replace").splitlines():
            try:
                entry = json.loads(line)
            except json.JSONDecodeError:
                continue
            if entry.get("call") == "logEvent":
                events.append(entry)
        return events


def start(durar, script, options, folder, stderr_file):
    env = dict(os.environ, DURAR_NOTE_SAVES="1", SDL_AUDIODRIVER="dummy")
    cmd = [durar, "--headless", "--script", str(script), "--data-dir", str(folder), "--ads-url", NO_ADS] + options
    return subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=stderr_file, env=env, cwd=folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("durar", help="the game's executable")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1, help="the seed of the kill moments and of the scripts' order")
    args = parser.parse_args()
    durar = str(Path(args.durar).resolve())
    rng = random.Random(args.seed)
    slots = level_slots()

    with tempfile.TemporaryDirectory(prefix="durar-crash-") as tmp:
        scripts = prepare_scripts(tmp)
        # How long each script takes when left alone: the kills fall anywhere in that time. Each full run must
        # also end well and acknowledge some write, or the kills would prove nothing.
        # They run side by side; the slower pace that costs only stretches the span the kills fall in.
        runs = []
        for script, options in scripts:
            folder = Path(tempfile.mkdtemp(dir=tmp))
            err = open(folder / "stderr.txt", "w")
            runs.append((folder, err, time.monotonic(), start(durar, script, options, folder, err)))
        ended = [None] * len(runs)
        while None in ended:
            for i, (_, _, began, game) in enumerate(runs):
                if ended[i] is None and game.poll() is not None:
                    ended[i] = time.monotonic() - began
            time.sleep(0.005)
        durations = ended
        for (script, _), (folder, err, _, game) in zip(scripts, runs):
            status = game.returncode
            err.close()
            text = (folder / "stderr.txt").read_text(errors="replace")
            if status != 0 or "store: committed" not in text:
                print(f"crash_safety: {script.name} ran to its end with status {status} and acknowledged "
                      f"{'some' if 'store: committed' in text else 'no'} write:\n{text}", file=sys.stderr)
                return 1
        print("crash_safety: full runs " + ", ".join(f"{s.name} {d:.1f} s" for (s, _), d in zip(scripts, durations)))

        failures = 0
        series = None
        for kill in range(1, args.kills + 1):
            if series is None or (kill - 1) % RUNS_PER_FOLDER == 0:
                if series:
                    failures += reopen(durar, series, scripts, tmp)
                series = Series(tempfile.mkdtemp(dir=tmp))
            which = rng.randrange(len(scripts))
            script, options = scripts[which]
            delay = rng.uniform(0.0, durations[which] * 1.1)
            err_path = series.folder / f"stderr-{kill}.txt"
            with open(err_path, "w") as err:
                game = start(durar, script, options, series.folder, err)
                try:
                    game.wait(timeout=delay)
                except subprocess.TimeoutExpired:
                    game.send_signal(signal.SIGKILL)
                    game.wait()
            series.take_notes(err_path.read_text(errors="replace"))
            problems = series.check(slots)
            if problems:
                failures += 1
                print(f"crash_safety: kill {kill} ({script.name} after {delay:.3f} s, seed {args.seed}):",
                      file=sys.stderr)
                for p in problems:
                    print("  " + p, file=sys.stderr)
        if series:
            failures += reopen(durar, series, scripts, tmp)
        print(f"crash_safety: {args.kills} kills, {failures} with problems")
        return 1 if failures else 0


def reopen(durar, series, scripts, tmp):
    """Starts the game once more on the series' folder: it must open the store as it is, setting nothing aside."""
    script = Path(tmp) / "reopen.txt"
    dump = series.folder / "reopen.json"
    # The title page reads the passes, so the store is open by the dump.
    script.write_text(f"wait 1500\ntap main/sceneMain/content/chooseLanguage/en_btn\nwait 2000\ndump {dump}\n")
    with open(series.folder / "stderr-reopen.txt", "w") as err:
        status = start(durar, script, [], series.folder, err).wait()
    problems = [] if status == 0 else [f"the game ended with status {status} on the folder"]
    if status == 0:
        held = json.loads(dump.read_text()).get("store", {})
        rows, found = series.stored()
        problems += found
        as_stored = {}
        for (area, key), value in rows.items():
            as_stored.setdefault(area, {})[key] = value
        if held != as_stored:
            problems.append(f"the game holds {json.dumps(held)}; the file {json.dumps(as_stored)}")
    if list(series.folder.glob("store.db.corrupt-*")):
        problems.append("the store was set aside as damaged on opening")
    for p in problems:
        print(f"crash_safety: reopening {series.folder.name}: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
