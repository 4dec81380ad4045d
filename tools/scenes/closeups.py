"""A sheet of every creature kind drawn large on a plain ground, labelled, for checking the drawings.

    python3 -m tools.scenes.closeups OUT.svg [--outlines]

Each creature is drawn by the same painter the pictures use, in the colours of the level it first hides
in, but not toned towards its setting. --outlines also draws the outline each painter returns (the hit
area's base). Rasterise the sheet with rsvg-convert.
"""
import argparse
import random

from .creatures import KINDS, place
from .svg import Svg

CELL_W, CELL_H, COLS = 520, 420, 4

# (label, kind, look, painter arguments)
SHEET = [
    ("Praying mantis", "mantis", {"body": "#B8E25E", "light": "#EEF9B4", "dark": "#6A9E36"}, {}),
    ("Stick insect", "stick", {"body": "#8A6A48", "light": "#C8A878", "dark": "#4A3420"}, {"length": 300}),
    ("Swallowtail caterpillar", "caterpillar",
     {"body": "#A6DA5A", "light": "#E2F6A0", "dark": "#5E9A30", "band": "#FFF8E7", "spot": "#5E9EC8"}, {"segments": 12}),
    ("Skink", "skink", {"body": "#7A5434", "light": "#C09060", "dark": "#3A2414", "stripe": "#2A1A10"}, {}),
    ("Peppered moth", "moth",
     {"body": "#F2F0E6", "light": "#FFFFFA", "dark": "#3E3A34", "antenna": "#5A5048", "pattern": "pepper", "seed": 7}, {}),
    ("Green lichen moth", "moth",
     {"body": "#8AA868", "light": "#C8DA9C", "dark": "#3E4A2A", "blotches": ["#5E7A40", "#B8CC86", "#3E4A2A"],
      "antenna": "#4E5A3A", "pattern": "lichen", "seed": 17}, {}),
    ("Underwing moth", "moth",
     {"body": "#9C988E", "light": "#C4C0B6", "dark": "#2E2C28", "antenna": "#3E3C38", "feathered": False,
      "pattern": "underwing", "seed": 27}, {}),
    ("Grasshopper", "grasshopper", {"body": "#8E9448", "light": "#C8CC80", "dark": "#4E5224"}, {}),
    ("Dead-leaf butterfly", "kallima", {"body": "#C08440", "light": "#F0C078", "dark": "#6A4220"}, {}),
    ("Tree frog", "frog",
     {"body": "#6EAA40", "light": "#A8D870", "dark": "#2F6B2A", "iris": "#C9A227", "stripe": "#D8E4B0"}, {}),
    ("Reed frog", "frog",
     {"body": "#8CB45A", "light": "#C4DE8C", "dark": "#4A7A30", "iris": "#B89A30", "stripe": "#D8E4B0"}, {}),
    ("Japanese white-eye", "whiteeye",
     {"body": "#8A9A3A", "light": "#C4CC6A", "dark": "#4A5A22", "throat": "#E6D24A", "belly": "#D8D6C4"}, {}),
]


def sheet(outlines=False):
    rows = (len(SHEET) + COLS - 1) // COLS
    svg = Svg(CELL_W * COLS, CELL_H * rows)
    svg.add('<rect width="100%%" height="100%%" fill="%s"/>' % svg.radial([(0, "#D8D2C4"), (1, "#A8A092")], 0.5, 0.45, 0.8))
    for i, (label, kind, look, kw) in enumerate(SHEET):
        # the drawing's own extent, from a throwaway document, sets the scale
        _, outline = KINDS[kind](Svg(10, 10), random.Random(i), look, **kw)
        xs, ys = [p[0] for p in outline], [p[1] for p in outline]
        w, h = max(xs) - min(xs), max(ys) - min(ys)
        # antennae reach past the outline, so the cell keeps room above it
        s = min((CELL_W - 60) / w, (CELL_H - 130) / h)
        cx = (i % COLS) * CELL_W + CELL_W / 2 - (min(xs) + w / 2) * s
        cy = (i // COLS) * CELL_H + (CELL_H - 40) / 2 + 15 - (min(ys) + h / 2) * s
        out = place(svg, random.Random(i), kind, look, cx, cy, 0, s, cid="c%d" % i, shadow=0.18, **kw)
        if outlines:
            svg.add('<path d="M%sZ" fill="none" stroke="#C0392B" stroke-width="1.5" stroke-dasharray="6 4"/>'
                    % "L".join("%.1f %.1f" % p for p in out))
        svg.add('<text x="%d" y="%d" font-family="sans-serif" font-size="24" fill="#3B2A20" text-anchor="middle">%s</text>'
                % ((i % COLS) * CELL_W + CELL_W / 2, (i // COLS + 1) * CELL_H - 22, label))
    return svg.text()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--outlines", action="store_true")
    args = ap.parse_args()
    with open(args.out, "w") as f:
        f.write(sheet(args.outlines))


if __name__ == "__main__":
    main()
