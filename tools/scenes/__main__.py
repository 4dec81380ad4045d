"""Writes the hidden-object pictures and their hit areas.

    python3 -m tools.scenes [--only A1,B1] [--art assets/art/zoom/find] [--library assets/library/find-scenes.json]
                            [--outlines tools/scenes/outlines.json]

The same run always writes the same files.
"""
import argparse
import json
import os

from . import answers
from .hits import areas
from .scenes import SCENES, paint


def hit_symbols(key, outlines):
    """The hit areas of a level: one clip per creature holding an invisible polygon, its outline grown to
    fingertip size (a clip, so that a tap names it), and the children of Find_BugClick's frame that show them."""
    symbols, children = {}, []
    (width, height), _, _ = SCENES[key]
    try:
        grown = areas(outlines, width, height)
    except ValueError as e:
        raise SystemExit("%s: %s" % (key, e))
    for i, outline in enumerate(grown, start=1):
        one = len(outlines) == 1
        name = "bug" if one else "b%d" % i
        symbol = "Find_BugClick_" + key + ("" if one else "_%d" % i)
        points = []
        for x, y in outline:
            points += [round(x, 1), round(y, 1)]
        symbols[symbol] = {"kind": "clip", "children": [
            {"name": "area", "shape": {"type": "polygon", "points": points, "fill": "#000000", "fillAlpha": 0}}]}
        children.append({"name": name, "frames": key, "symbol": symbol})
    return symbols, children, grown


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", default="")
    ap.add_argument("--art", default=os.path.join(root, "assets/art/zoom/find"))
    ap.add_argument("--library", default=os.path.join(root, "assets/library/find-scenes.json"))
    ap.add_argument("--outlines", default=os.path.join(here, "outlines.json"))
    ap.add_argument("--scenery", default=os.path.join(root, "assets/library/find-scenery.json"))
    args = ap.parse_args()
    keys = list(SCENES)
    only = [k for k in args.only.split(",") if k]
    os.makedirs(args.art, exist_ok=True)
    children, hits, drawn = [], {}, {}
    scenery, scenery_children, scenery_files = {}, [], {}
    for key in keys:
        text, outlines = paint(key)
        drawn[key] = [[v for x, y in outline for v in (round(x, 1), round(y, 1))] for outline in outlines]
        if not only or key in only:
            with open(os.path.join(args.art, key.lower() + ".svg"), "w") as out:
                out.write(text)
        more, kids, grown = hit_symbols(key, outlines)
        hits.update(more)
        children += kids
        try:
            things = answers.place(key, *SCENES[key][0], grown)
        except ValueError as e:
            raise SystemExit(str(e))
        syms, files, kids = answers.symbols(key, things)
        scenery.update(syms)
        scenery_children += kids
        if not only or key in only:
            scenery_files.update(files)
    symbols = {}
    for key in keys:
        symbols["Find_Img" + key] = {"kind": "bitmap", "art": "zoom/find/" + key.lower()}
    symbols["Find_BugClick"] = {
        "kind": "clip", "frames": len(keys), "labels": {k: i for i, k in enumerate(keys, start=1)},
        "children": children}
    symbols.update(hits)
    doc = {"comment": "The hidden-object pictures and, on Find_BugClick, the creatures' hit areas (invisible polygons "
                      "round each drawn creature, its outline grown to fingertip size, in picture pixels). Written by tools/scenes: run "
                      "python3 -m tools.scenes rather than editing by hand.",
           "symbols": symbols}
    with open(args.library, "w") as out:
        json.dump(doc, out, indent=1)
        out.write("\n")
    os.makedirs(os.path.join(args.art, "scenery"), exist_ok=True)
    if not only:
        # A thing that moved or changed kind leaves no picture behind.
        for name in os.listdir(os.path.join(args.art, "scenery")):
            if name.endswith(".svg") and name not in scenery_files:
                os.remove(os.path.join(args.art, "scenery", name))
    for name, text in sorted(scenery_files.items()):
        with open(os.path.join(args.art, "scenery", name), "w") as out:
            out.write(text)
    doc = {"comment": "The things in each hidden-object picture that answer a tap with a movement (Find_Scenery, one "
                      "frame per level; children named by kind and number, each with an invisible circle \"hit\"), "
                      "in picture pixels. Written by tools/scenes: run python3 -m tools.scenes rather than editing by hand.",
           "symbols": dict({"Find_Scenery": {
               "kind": "clip", "frames": len(keys), "labels": {k: i for i, k in enumerate(keys, start=1)},
               "children": scenery_children}}, **scenery)}
    with open(args.scenery, "w") as out:
        json.dump(doc, out, indent=1)
        out.write("\n")
    # The outlines the hit areas grow from, for the tests that tap at a distance from a creature.
    with open(args.outlines, "w") as out:
        out.write('{"comment": "Each creature\'s outline as painted, x y pairs in picture pixels (creatures in hit-area '
                  'order). Written by tools/scenes.",\n')
        out.write(",\n".join(' "%s": %s' % (k, json.dumps(v, separators=(",", ":"))) for k, v in drawn.items()))
        out.write("\n}\n")


if __name__ == "__main__":
    main()
