#!/usr/bin/env python3
"""Writes the whole-game playthrough scripts tests/e2e/playthrough-*.txt, one per language and view.

    tools/playthrough/make_playthrough.py --durar build/debug/durar [--only en]

A playthrough chooses the language, uses the title page's tools, the grown-ups' gate, the star card and its
sticker book (grey, then full), passes every quiz level, opens the lessons, more apps, every gallery and coming
soon, and plays all fifteen hidden-object levels to their end cards (J1's ten creatures), spending the three
hints and one answer. A second script, playthrough-restart-*.txt, starts the game again over the same store and looks at what it kept.

What a script cannot know in advance it asks the game: the generator runs the script written so far (without
its shots and dumps) with a dump at its end, and reads from that dump the quiz question on show, the sum on a
gate, and where the picture of a level stands. So the scripts follow the game's seeded draws and layout;
run this again after changing either. The output is the same for the same game.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
E2E = os.path.join(ROOT, "tests", "e2e")
SCENES = os.path.join(ROOT, "assets", "library", "find-scenes.json")
QUIZ_ANSWERS = os.path.join(ROOT, "assets", "data", "quiz-answers.json")

LEVELS = ["A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2", "F1", "G1", "G2", "H1", "I1", "I2", "J1"]
ROOT_PATH = "main/sceneMain/content"
FIND = ROOT_PATH + "/find/findContent"
TITLE = ROOT_PATH + "/titlePage"
QUIZ = ROOT_PATH + "/quiz"
MAP = ROOT_PATH + "/sceneUnit/mapContainer"
BOOK = ROOT_PATH + "/stickerBook"
# An address that refuses at once, so no run waits on a house-ads list.
ADS_URL = "http://127.0.0.1:9/zovAD.xml"

VIEWS = {
    "android": [],
    "ios1136": ["--os", "iOS", "--screen-height", "1136"],
    "ios1536": ["--os", "iOS", "--screen-height", "1536"],
}
# What each script is: (name, language, view).
RUNS = [("en", "en", "android"), ("tc", "tc", "android"), ("sc", "sc", "android"),
        ("en-ios1136", "en", "ios1136"), ("en-ios1536", "en", "ios1536")]

# Tools used on the way: the hints on three levels, the answer once (B1, found again after "Again"), a zoom and
# a drag on A1 and G1 (zoomed by these factors), the topic card again on C1, a double tap on D2 and the
# mouse wheel on E1.
HINT_LEVELS = {"A1", "G1", "J1"}
ANSWER_LEVEL = "B1"
ZOOM_LEVELS = {"A1": 1.5, "G1": 1.4}
TOPIC_LEVEL = "C1"
DOUBLE_TAP_LEVEL = "D2"
WHEEL_LEVEL = "E1"
# The levels whose creature's expression runs 3.5 s rather than 2.5 s (the level table).
LONG_EXPRESSION = set(LEVELS[LEVELS.index("G1"):])


class GameError(Exception):
    pass


def find_path(node, path):
    """The node at a slash path below the stage, or None."""
    for name in path.split("/"):
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            return None
    return node


def texts(node, out=None):
    out = [] if out is None else out
    if "text" in node:
        out.append(node["text"])
    for child in node.get("children", []):
        texts(child, out)
    return out


def inside(points, x, y):
    hit = False
    n = len(points)
    for i in range(n):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def edge_distance(points, x, y):
    best = math.inf
    n = len(points)
    for i in range(n):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
        dx, dy = x2 - x1, y2 - y1
        t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best


def deepest_point(points):
    """The point of a polygon farthest from its edges, on a 4 px grid: a tap there is well inside."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    best, at = -1.0, None
    for y in range(int(min(ys)), int(max(ys)) + 1, 4):
        for x in range(int(min(xs)), int(max(xs)) + 1, 4):
            if inside(points, x, y):
                d = edge_distance(points, x, y)
                if d > best:
                    best, at = d, (x, y)
    return at


def hit_points():
    """Each level's creatures: (hit clip child name, a picture pixel well inside its hit area)."""
    symbols = json.load(open(SCENES, encoding="utf-8"))["symbols"]
    out = {}
    for child in symbols["Find_BugClick"]["children"]:
        shape = symbols[child["symbol"]]["children"][0]["shape"]
        flat = shape["points"]
        out.setdefault(child["frames"], []).append((child["name"], deepest_point(list(zip(flat[::2], flat[1::2])))))
    return out


class Builder:
    def __init__(self, durar, assets, options):
        self.durar, self.assets, self.options = durar, assets, options
        self.lines = []

    def add(self, *lines):
        self.lines.extend(lines)

    def comment(self, text):
        self.lines.append("")
        self.lines.append("# " + text)

    def text(self):
        return "\n".join(self.lines).lstrip("\n") + "\n"

    def probe(self):
        """The game's dump at the end of the script so far, shots and dumps left out."""
        with tempfile.TemporaryDirectory() as tmp:
            body = [l for l in self.lines if not l.startswith(("shot ", "dump "))]
            script = os.path.join(tmp, "probe.txt")
            with open(script, "w", encoding="utf-8") as f:
                f.write("\n".join(body + ["dump probe.json"]) + "\n")
            cmd = [self.durar, "--headless", "--script", script, "--data-dir", os.path.join(tmp, "data"),
                   "--ads-url", ADS_URL] + (["--assets", self.assets] if self.assets else []) + self.options
            run = subprocess.run(cmd, cwd=tmp, capture_output=True, text=True, timeout=600)
            if run.returncode != 0:
                kept = os.path.join(tempfile.gettempdir(), f"playthrough-probe-failed-{os.getpid()}.txt")
                with open(kept, "w", encoding="utf-8") as f:
                    f.write("\n".join(body) + "\n")
                raise GameError(f"the probe {kept} failed ({run.returncode}): {run.stderr.strip()[-400:]}")
            return json.load(open(os.path.join(tmp, "probe.json"), encoding="utf-8"))


def solve_gate(b, gate_path):
    d = b.probe()
    gate = find_path(d["stage"], gate_path)
    if gate is None:
        raise GameError(f"no gate at {gate_path}")
    sum_text = find_path(gate, "sum_txt")["text"]
    numbers = [int(n) for n in re.findall(r"\d+", sum_text)]
    op = re.search(r"[-+×x*]", sum_text).group(0)
    answer = numbers[0] + numbers[1] if op == "+" else numbers[0] - numbers[1] if op == "-" else numbers[0] * numbers[1]
    b.add(f"# The gate asks {sum_text.replace('?', '').strip()} {answer}.")
    for digit in str(answer):
        b.add(f"tap {gate_path}/key_{digit}")


def title_tools(b, lang, android):
    b.comment("The title page's tools: music off and on, the language three times round, the exit panel (No), the")
    b.add("# product information with its two links behind the grown-ups' gate (Android), then the star card.")
    b.add(f"tap {TITLE}/tools_btn/begin_btn", "wait 600", "shot title-tools.png",
          f"tap {TITLE}/tools_btn/music_mc", "wait 300", f"tap {TITLE}/tools_btn/music_mc", "wait 300")
    # The language button steps through the three languages, back to the one chosen.
    for step in range(3):
        if not find_path(b.probe()["stage"], f"{TITLE}/tools_btn/language_mc").get("visible"):
            b.add(f"tap {TITLE}/tools_btn/begin_btn", "wait 600")
        b.add(f"tap {TITLE}/tools_btn/language_mc", "wait 1500")
        if step == 0:
            b.add("shot title-next-language.png")
    if b.probe()["state"]["AppData"]["LANGUAGE"] != lang:
        raise GameError("the language button did not come back to " + lang)
    if not find_path(b.probe()["stage"], f"{TITLE}/tools_btn/info_btn").get("visible"):
        b.add(f"tap {TITLE}/tools_btn/begin_btn", "wait 600")
    if android:  # an iOS app has no way out of its own
        b.add(f"tap {TITLE}/tools_btn/exit_btn", "wait 300", "shot exit-panel.png",
              f"tap {TITLE}/panelExit/btnNo", "wait 300")
    b.add(f"tap {TITLE}/tools_btn/info_btn", "wait 300", "shot product-info.png")
    if android:  # on iOS the links out are shown faded and do nothing
        b.add(f"tap {TITLE}/productInfo/taloLink_btn", "wait 100", "shot gate.png")
        solve_gate(b, f"{TITLE}/productInfo/parentGate")
        b.add("wait 300", f"tap {TITLE}/productInfo/olenLink_btn", "wait 100")
        solve_gate(b, f"{TITLE}/productInfo/parentGate")
        b.add("wait 300")
    b.add(f"tap {TITLE}/productInfo/btnClose", "wait 500")
    sticker_book(b, "A1", "stickers-grey")


def sticker_book(b, key, shot):
    """The star card slid open, its sticker book, a tap on level `key`'s place and the book closed."""
    b.add(f"tap {TITLE}/findTitlePage/bugInf_mc/star_txt", "wait 1500", f"shot {shot}-card.png",
          f"tap {TITLE}/findTitlePage/bugInf_mc/stickers_btn", "wait 800", f"shot {shot}.png", f"dump {shot}.json",
          f"tap {BOOK}/sticker_{key}", "wait 600", f"shot {shot}-{key}.png")
    if find_path(b.probe()["stage"], f"{BOOK}/factCard"):
        b.add(f"tap {BOOK}/factCard/close_btn", "wait 300")
    b.add(f"tap {BOOK}/btnClose", "wait 1000", "idle", "wait 3000")


def quiz(b, answers):
    b.comment("The quiz: every level passed with five right answers, the right option read off each question.")
    b.add(f"tap {TITLE}/btnQuiz_mc", "wait 1500", "idle", "wait 500", "shot quiz-table.png")
    level = 1
    while True:
        d = b.probe()
        card = find_path(d["stage"], f"{QUIZ}/table_mc/level{level}_mc")
        if card is None:
            break
        b.add(f"# Level {level}.", f"tap {QUIZ}/table_mc/level{level}_mc", "idle", "wait 1000")
        d = b.probe()
        clip = next((c for c in find_path(d["stage"], QUIZ).get("children", []) if c.get("name") in answers), None)
        if clip is None:
            raise GameError(f"quiz level {level} did not open")
        name = clip["name"]
        if level == 1:
            b.add("shot quiz-question.png")
        for question in range(5):
            if question:
                d = b.probe()
                clip = find_path(d["stage"], f"{QUIZ}/{name}")
            frame = clip["currentFrame"]
            right = answers[name]["right"][frame - 1]
            b.add(f"# frame {frame}", f"tap {QUIZ}/{name}/option{right}_btn", "wait 1200")
            if level == 1 and question == 0:
                b.add("shot quiz-card-right.png")
            b.add(f"tap {QUIZ}/{name}/endTxt/close_btn", "wait 2100" if question < 4 else "wait 2200")
        if level == 1:
            b.add("shot quiz-passboard.png")
        b.add(f"tap {QUIZ}/passboard/previous_btn", "wait 1000", "idle", "wait 500")
        level += 1
    b.add("shot quiz-table-passed.png", "dump quiz-table.json", f"tap {QUIZ}/table_mc/quitQuiz_btn", "wait 1500")


def lessons_and_apps(b, android):
    b.comment("The lessons, flicked to their end, and the list of apps (a store link behind the gate on Android).")
    b.add("wait 3500", f"tap {TITLE}/btnEdu_mc", "wait 300", "shot lessons.png")
    for _ in range(4):
        b.add("drag 640 620 640 220 300", "wait 1000")
    b.add("wait 2000", "shot lessons-end.png", f"tap {ROOT_PATH}/education/close_btn", "wait 3500",
          f"tap {TITLE}/btnMore_mc", "wait 300", "shot apps.png",
          f"tap {ROOT_PATH}/moreApps/scroller/dragContainer/editable_mc/app2_btn", "wait 300")
    if android:
        solve_gate(b, f"{ROOT_PATH}/moreApps/parentGate")
        b.add("wait 300")
    b.add(f"tap {ROOT_PATH}/moreApps/close_btn", "wait 3500")


def map_to(b, unit, at):
    """Swipes the map from unit `at` to unit `unit` (a 200 px swipe moves one unit)."""
    step = 1 if unit > at else -1
    for _ in range(abs(unit - at)):
        b.add("drag 900 690 700 690 120" if step > 0 else "drag 700 690 900 690 120", "wait 1000")
    return unit


def galleries(b):
    b.comment("The map, every unit's gallery (flicked once) and coming soon with its pages.")
    b.add(f"tap {TITLE}/btnEnter_mc", "wait 1500", "idle", "wait 500", "shot map.png")
    at = 1
    for unit in range(1, 10):
        at = map_to(b, unit, at)
        b.add(f"tap {MAP}/unit{unit}/u{10 + unit}", "wait 500")
        if unit in (1, 5):
            b.add(f"shot gallery-{unit}.png")
        b.add("drag 640 560 640 260 300", "wait 1500", f"tap {ROOT_PATH}/category/close_btn", "wait 1000")
    at = map_to(b, 11, at)
    b.add(f"tap {MAP}/unit11/u20", "wait 500", "shot coming-soon.png")
    for _ in range(3):
        b.add(f"tap {ROOT_PATH}/comingSoon/pageNext", "wait 500")
    b.add(f"tap {ROOT_PATH}/comingSoon/btnClose", "wait 1000")
    return map_to(b, 1, at)


def stage_point(d, px, py):
    """The stage point of a picture pixel of the level on show."""
    image = find_path(d["stage"], FIND + "/imageContainer")
    bp, hit = find_path(image, "bp"), find_path(image, "bugClick")
    s = image["scaleX"]
    return (bp["bounds"]["x"] + s * (hit["x"] - bp["x"] + px), bp["bounds"]["y"] + s * (hit["y"] - bp["y"] + py))


def tap_creature(b, d, name, pixel, width, height):
    x, y = stage_point(d, *pixel)
    # Clear of the screen's edges and of the tool row at the top right.
    if not (30 <= x <= width - 30 and 30 <= y <= height - 30) or (y < 140 and x > width - 380):
        raise GameError(f"{name} at picture {pixel} is at ({x:.0f}, {y:.0f}), not where a tap can reach")
    b.add(f"tap {x:.0f} {y:.0f}  # {name}, picture pixel {pixel[0]} {pixel[1]}")


def found(d):
    return sum(1 for e in d["analytics"] if e.get("event") == "FindPagePass")


def find_levels(b, hits, size):
    b.comment("The fifteen hidden-object levels, one after another by the end card's next-page button.")
    b.add(f"tap {MAP}/unit1/u1")
    for key in LEVELS:
        b.comment(f"---- {key} ----")
        b.add("wait 800")
        if key in ("A1", "D1", "J1"):
            b.add(f"shot {key}-topic.png")
        b.add(f"tap {FIND}/topicTxt", "wait 800")
        if key == TOPIC_LEVEL:
            b.add(f"tap {FIND}/btnTopic", "wait 1200", f"tap {FIND}/topicTxt", "wait 800")
        if key in ("A1", "D1", "G1", "J1"):
            b.add(f"shot {key}-play.png")
        if key in HINT_LEVELS:
            b.add(f"tap {FIND}/btnPrompt", "wait 2000", f"shot {key}-hint.png", "wait 3600")
        if key in ZOOM_LEVELS:
            # Zoomed about the creature, as a child zooms where it looks, then dragged a little towards the middle.
            x, y = stage_point(b.probe(), *hits[key][0][1])
            cx, cy = size[0] / 2, size[1] / 2
            dx, dy = round((cx - x) * 0.3), round((cy - y) * 0.3)
            b.add(f"zoom {ZOOM_LEVELS[key]} {x:.0f} {y:.0f}", f"drag {cx:.0f} {cy:.0f} {cx + dx:.0f} {cy + dy:.0f} 400",
                  "wait 300", f"shot {key}-zoom.png")
        if key == DOUBLE_TAP_LEVEL:
            b.add("# A double tap on the scene zooms in about it; its first tap's wrong tap is taken back.",
                  "tap 500 300", "tap 500 300", "wait 400", f"shot {key}-double-tap.png")
        if key == WHEEL_LEVEL:
            x, y = stage_point(b.probe(), *hits[key][0][1])
            b.add("# Two notches of the mouse wheel zoom in about the pointer.", f"wheel 2 {x:.0f} {y:.0f}", "wait 400",
                  f"shot {key}-wheel.png")
        if key == ANSWER_LEVEL:
            b.add("# The answer shows the creature and ends the level without stars; Again plays it once more.",
                  f"tap {FIND}/btnAns", "wait 6000", "shot answer.png", f"tap {FIND}/Again", "wait 800",
                  f"tap {FIND}/topicTxt", "wait 800")
        d = b.probe()
        before = found(d)
        for name, pixel in hits[key]:
            tap_creature(b, d, name, pixel, *size)
            if key == "J1":
                b.add("wait 1200")
                d = b.probe()
        d = b.probe()
        if found(d) != before + 1:
            raise GameError(f"{key} was not passed by the taps")
        b.add("wait 1000")
        if key in ("A1", "J1"):
            b.add(f"shot {key}-find.png")
        # The stars come after the creature's expression.
        b.add("wait 4300" if key in LONG_EXPRESSION else "wait 3300")
        if key in ("A1", "G1", "J1"):
            b.add(f"shot {key}-stars.png")
        b.add("wait 1700")
        if key == "A1":
            b.add("# The end card's switch takes the dark overlay off the picture and puts it back.",
                  f"tap {FIND}/btnMask", "wait 500", f"shot {key}-bare.png", f"tap {FIND}/btnMask", "wait 500")
        if key in ("A1", "J1"):
            b.add(f"shot {key}-end.png", f"tap {FIND}/Comment", "wait 700", f"shot {key}-comment.png",
                  f"tap {FIND}/endTxt/close_btn", "wait 1300")
        if key != "J1":
            b.add(f"tap {FIND}/pageNext")
    b.comment("The arrow panel: Menu back to the map with every level's stars, Home to the title page.")
    b.add(f"tap {FIND}/arrowTools/btnArrow", "wait 800", "shot arrow-panel.png", f"tap {FIND}/arrowTools/menu_btn",
          "wait 1500", "idle", "wait 500", "shot map-stars.png", "dump map-stars.json")


def playthrough(b, lang, android, answers, hits, size):
    b.add(f"# The whole game in {lang}: written by tools/playthrough/make_playthrough.py; run it again rather than",
          "# editing by hand.", "wait 1100", "shot chooser.png", f"tap {ROOT_PATH}/chooseLanguage/{lang}_btn",
          "wait 4600", "shot title.png")
    title_tools(b, lang, android)
    quiz(b, answers)
    lessons_and_apps(b, android)
    galleries(b)
    find_levels(b, hits, size)
    b.comment("Home, the title page with every star and the sticker book full.")
    b.add(f"tap {ROOT_PATH}/sceneUnit/btnHome", "wait 2000", "idle", "wait 3000", "shot title-stars.png")
    sticker_book(b, "C1", "stickers-all")
    b.add("dump final.json")


def restart(lang):
    return "\n".join([
        f"# The game started again over the store the playthrough in {lang} left: written by",
        "# tools/playthrough/make_playthrough.py.",
        "wait 1100", f"tap {ROOT_PATH}/chooseLanguage/{lang}_btn", "wait 4600", "dump restart-title.json",
        "shot restart-title.png", f"tap {TITLE}/btnEnter_mc", "wait 1500", "idle", "wait 500",
        "dump restart-map.json", f"tap {ROOT_PATH}/sceneUnit/btnHome", "wait 2000", "idle", "wait 3000",
        f"tap {TITLE}/btnQuiz_mc", "wait 1500", "idle", "wait 500", "shot restart-quiz.png",
        "dump restart-quiz.json", ""])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--durar", required=True, help="the game binary to ask")
    ap.add_argument("--assets", help="its built assets, where it does not find them itself")
    ap.add_argument("--only", action="append", help="write only these runs (en, tc, sc, en-ios1136, ...)")
    args = ap.parse_args()
    answers = json.load(open(QUIZ_ANSWERS, encoding="utf-8"))["levels"]
    hits = hit_points()
    for name, lang, view in RUNS:
        if args.only and name not in args.only:
            continue
        b = Builder(os.path.abspath(args.durar), args.assets and os.path.abspath(args.assets), VIEWS[view])
        size = (1280, 768)
        d = b.probe()
        size = (d["state"]["AppData"]["Stage_Width"], d["state"]["AppData"]["Stage_Height"])
        try:
            playthrough(b, lang, view == "android", answers, hits, size)
        except GameError as e:
            partial = os.path.join(tempfile.gettempdir(), f"playthrough-{name}-partial.txt")
            with open(partial, "w", encoding="utf-8") as f:
                f.write(b.text())
            sys.exit(f"{name}: {e} (the script so far: {partial})")
        with open(os.path.join(E2E, f"playthrough-{name}.txt"), "w", encoding="utf-8") as f:
            f.write(b.text())
        with open(os.path.join(E2E, f"playthrough-restart-{lang}.txt"), "w", encoding="utf-8") as f:
            f.write(restart(lang))
        print(f"wrote tests/e2e/playthrough-{name}.txt")


if __name__ == "__main__":
    main()
