#!/usr/bin/env python3
"""Makes the screen gallery docs/screens/ from the pictures of the playthrough tests.

    DURAR_SHOT_DIR=/tmp/shots ctest --test-dir build/debug -R Playthrough
    tools/playthrough/make_gallery.py /tmp/shots

Each run's chosen pictures go to docs/screens/RUN/NAME.jpg at half size (ImageMagick's convert), and
docs/screens/README.md lists them. RUN is en, tc, sc (1280 x 768, Android), en-ios1136 or en-ios1536.
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "docs", "screens")

# A few pictures of every screen in English; the other languages and views show the screens that change most.
ALL = ["chooser", "title", "title-tools", "title-next-language", "stickers-grey-card", "stickers-grey", "stickers-grey-A1", "product-info",
       "gate", "exit-panel",
       "quiz-table", "quiz-question", "quiz-card-right", "quiz-passboard", "quiz-table-passed",
       "lessons", "apps", "map", "gallery-1", "coming-soon",
       "A1-topic", "A1-play", "A1-hint", "A1-zoom", "A1-stars", "A1-bare", "A1-end", "A1-comment", "answer",
       "D1-play", "D2-double-tap", "E1-wheel", "G1-play", "J1-play", "J1-end", "arrow-panel", "map-stars",
       "title-stars", "stickers-all", "stickers-all-C1"]
FEW = ["title", "stickers-grey-card", "stickers-all", "stickers-all-C1", "quiz-question", "map", "gallery-1", "A1-play", "A1-end", "J1-end", "title-stars"]
RUNS = {"en": ALL, "tc": FEW, "sc": FEW, "en-ios1136": FEW, "en-ios1536": FEW}
TITLES = {"en": "English, 1280 x 768 (Android)", "tc": "Traditional Chinese, 1280 x 768 (Android)",
          "sc": "Simplified Chinese, 1280 x 768 (Android)", "en-ios1136": "English, iOS, screen height 1136",
          "en-ios1536": "English, iOS, screen height 1536"}


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        sys.exit(__doc__)
    shots = sys.argv[1]
    convert = shutil.which("convert")
    if not convert:
        sys.exit("ImageMagick's convert is needed: apt-get install -y imagemagick")
    lines = ["# Screens", "", "Written by tools/playthrough/make_gallery.py from the playthrough tests' pictures.", ""]
    for run, names in RUNS.items():
        folder = os.path.join(OUT, run)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        lines += [f"## {TITLES[run]}", ""]
        for name in names:
            source = os.path.join(shots, f"playthrough-{run}-{name}.png")
            if not os.path.exists(source):
                sys.exit(f"{source} is missing: run the playthrough tests with DURAR_SHOT_DIR={shots}")
            target = os.path.join(folder, name + ".jpg")
            subprocess.run([convert, source, "-resize", "50%", "-strip", "-quality", "88", target], check=True)
            lines.append(f"![{run} {name}]({run}/{name}.jpg)")
        lines.append("")
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
