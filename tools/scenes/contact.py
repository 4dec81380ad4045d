"""A contact sheet of the fifteen pictures, with or without their hit areas outlined.

    python3 -m tools.scenes.contact PICTURES_DIR OUT.svg [--hits]

PICTURES_DIR holds a1.png ... j1.png (the built pictures), which are copied beside the sheet; the hit areas
are read from the library file, so the sheet shows what the game will use. Rasterise it with rsvg-convert.
"""
import argparse
import json
import os
import shutil

from .scenes import SCENES

CELL_W, CELL_H, COLS = 330, 260, 5


def sheet(pictures, library, hits, out_dir):
    with open(library) as f:
        symbols = json.load(f)["symbols"]
    keys = list(SCENES)
    rows = (len(keys) + COLS - 1) // COLS
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
           % (CELL_W * COLS, CELL_H * rows), '<rect width="100%" height="100%" fill="#3B2A20"/>']
    for i, key in enumerate(keys):
        (w, h), _, _ = SCENES[key]
        s = min((CELL_W - 20) / w, (CELL_H - 50) / h)
        x0 = (i % COLS) * CELL_W + (CELL_W - w * s) / 2
        y0 = (i // COLS) * CELL_H + 10
        # rsvg-convert only opens pictures beside the sheet, so they are copied there.
        href = key.lower() + ".png"
        if os.path.abspath(pictures) != os.path.abspath(out_dir):
            shutil.copyfile(os.path.join(pictures, href), os.path.join(out_dir, href))
        out.append('<g transform="translate(%.1f %.1f) scale(%.4f)">' % (x0, y0, s))
        out.append('<image width="%d" height="%d" xlink:href="%s"/>' % (w, h, href))
        if hits:
            for child in symbols["Find_BugClick"]["children"]:
                if child["frames"] == key:
                    p = symbols[child["symbol"]]["children"][0]["shape"]["points"]
                    pts = " ".join("%s,%s" % (p[j], p[j + 1]) for j in range(0, len(p), 2))
                    out.append('<polygon points="%s" fill="#F5C400" fill-opacity="0.25" stroke="#F5C400" '
                               'stroke-width="%.1f"/>' % (pts, 2.5 / s))
        out.append("</g>")
        out.append('<text x="%.1f" y="%.1f" font-family="sans-serif" font-size="22" fill="#FFF3D6" text-anchor="middle">%s</text>'
                   % ((i % COLS) * CELL_W + CELL_W / 2, y0 + h * s + 28, key))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser()
    ap.add_argument("pictures")
    ap.add_argument("out")
    ap.add_argument("--hits", action="store_true")
    ap.add_argument("--library", default=os.path.join(root, "assets/library/find-scenes.json"))
    args = ap.parse_args()
    with open(args.out, "w") as f:
        f.write(sheet(args.pictures, args.library, args.hits, os.path.dirname(os.path.abspath(args.out))))


if __name__ == "__main__":
    main()
