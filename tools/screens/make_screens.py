#!/usr/bin/env python3
"""Takes headless shots of the game for docs/screens/, at each of the three views.

    tools/screens/make_screens.py --durar build/debug/durar [--out docs/screens]

(or `ninja -C build/debug screens`). A shot is named SCREEN-VIEW.png: VIEW is `android` (1280x768),
`ios1136` (an iPhone's 1136-pixel-high screen) or `ios1536` (an iPad's). Every run starts from an empty data
folder with seed 1 and no house-ads server, so the same game gives the same pictures.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

VIEWS = {
    "android": [],
    "ios1136": ["--os", "iOS", "--screen-height", "1136"],
    "ios1536": ["--os", "iOS", "--screen-height", "1536"],
}

# The walk from the language chooser to a hidden-object level; `shot NAME` lines are written per view.
WALK = """\
wait 4000
shot chooser
tap main/sceneMain/content/chooseLanguage/en_btn
wait 3000
shot title
tap main/sceneMain/content/titlePage/btnEnter_mc
wait 3000
shot map
tap main/sceneMain/content/sceneUnit/mapContainer/unit1/u1
wait 2000
shot find-card
tap main/sceneMain/content/find/findContent/topicTxt
wait 2000
shot find
"""


def script_for(view, out):
    lines = []
    for line in WALK.splitlines():
        if line.startswith("shot "):
            line = f"shot {os.path.join(out, line[5:] + '-' + view + '.png')}"
        lines.append(line)
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--durar", required=True, help="the game's executable")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screens"), help="where the shots go")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for view, options in VIEWS.items():
        with tempfile.TemporaryDirectory() as tmp:
            script = os.path.join(tmp, "walk.txt")
            with open(script, "w", encoding="utf-8") as f:
                f.write(script_for(view, out))
            cmd = [args.durar, "--headless", "--script", script, "--data-dir", os.path.join(tmp, "data"),
                   "--seed", "1", "--ads-url", "http://127.0.0.1:1/zovAD.xml"] + options
            run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0:
                print(f"make_screens: {view}: the game exited with {run.returncode}\n{run.stderr}", file=sys.stderr)
                return 1
        print(f"make_screens: {view}: shots in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
