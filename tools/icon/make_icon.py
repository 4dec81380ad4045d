#!/usr/bin/env python3
"""Writes the program's icon: the green frog of the levels sitting on a lily pad in a sunny pond.

    tools/icon/make_icon.py            write desktop/icons/org.example.durar.svg and its small version
    tools/icon/make_icon.py --check    only compare them with what is in the tree (exit 1 on a difference)

The build rasterises the large drawing to the PNG sizes from 48 up and the small one (fewer, bolder shapes,
which stay readable at a few pixels) to 16, 22, 24 and 32. The output is the same on every run.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "find-cards"))
import creatures as C  # noqa: E402

APP_ID = "org.example.durar"
OUT = "desktop/icons"
SIDE = 512
INK = C.INK
GREEN, SHADE, LIGHT = "#6CC24A", "#3F8F2E", "#A8E27A"


def tile(defs_extra, body):
    """The rounded tile every icon stands on: sky above, the pond's water below, a soft rim."""
    defs = (C.grad("iSky", "#BFE7FF", "#8FD0F2") + C.grad("iPond", "#6FC3D8", "#2F8FA8") +
            C.rgrad("iPad", "#9ED86A", "#4E9A34", 0.45, 0.35, 0.8) + defs_extra)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIDE}" height="{SIDE}" viewBox="0 0 {SIDE} {SIDE}">\n'
            f'  <!-- DURAR: the green frog on its lily pad -->\n  <defs>{defs}</defs>\n'
            f'  <rect x="16" y="16" width="480" height="480" rx="104" fill="url(#iSky)"/>\n'
            f'  <path d="M16 300 C120 280 392 280 496 300 L496 392 Q496 496 392 496 L120 496 Q16 496 16 392 Z" '
            f'fill="url(#iPond)"/>\n'
            f'  {body}\n'
            f'  <rect x="18" y="18" width="476" height="476" rx="102" fill="none" stroke="{INK}" stroke-width="4" '
            f'opacity="0.35"/>\n</svg>\n')


def lily_pad(cx, cy, rx, ry, width):
    # A round leaf with its notch towards the viewer, and two veins.
    return (f'<path d="M{cx} {cy} L{cx - rx * 0.18:.1f} {cy + ry} A{rx} {ry} 0 1 1 {cx + rx * 0.18:.1f} {cy + ry} Z" '
            f'fill="url(#iPad)" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round"/>'
            f'<path d="M{cx} {cy} L{cx - rx * 0.7:.1f} {cy - ry * 0.45:.1f} M{cx} {cy} L{cx + rx * 0.7:.1f} '
            f'{cy - ry * 0.45:.1f}" stroke="#3F7F2A" stroke-width="{width * 0.8:.1f}" stroke-linecap="round" '
            f'opacity="0.6"/>')


def large():
    frog = C.frog(GREEN, SHADE, LIGHT)(1)
    body, _ = frog["parts"]["body"]
    sun = ('<circle cx="404" cy="104" r="44" fill="#FFE27A"/>'
           '<circle cx="404" cy="104" r="58" fill="#FFE27A" opacity="0.35"/>')
    reeds = ''.join(f'<path d="M{x} 300 Q{x + 6} {300 - h / 2} {x + 14} {300 - h}" fill="none" stroke="#5E9E36" '
                    f'stroke-width="9" stroke-linecap="round"/>' for x, h in ((52, 120), (78, 160), (440, 130)))
    pad = lily_pad(256, 380, 200, 70, 4)
    # The frog's 240-unit canvas, grown to sit on the pad: its feet at the pad's middle.
    creature = f'<g transform="translate(46 60) scale(1.75)">{body}</g>'
    return tile(frog["defs"], sun + reeds + pad + creature)


def small():
    # Big shapes and thick outlines only: a wide green head with two large eyes on a pad.
    defs = (C.rgrad("sBody", LIGHT, SHADE, 0.4, 0.3, 0.8) + C.rgrad("sEye", "#F5D76E", "#C8901E", 0.4, 0.4, 0.7))
    pad = lily_pad(256, 400, 210, 70, 12)
    head = (f'<path d="M256 190 C360 190 420 250 416 330 C412 400 340 430 256 430 C172 430 100 400 96 330 '
            f'C92 250 152 190 256 190 Z" fill="url(#sBody)" stroke="{INK}" stroke-width="16"/>'
            f'<path d="M170 330 C210 370 302 370 342 330" fill="none" stroke="{INK}" stroke-width="16" '
            f'stroke-linecap="round"/>')
    eyes = "".join(f'<circle cx="{x}" cy="200" r="66" fill="url(#sBody)" stroke="{INK}" stroke-width="16"/>'
                   f'<circle cx="{x}" cy="204" r="40" fill="url(#sEye)"/>'
                   f'<ellipse cx="{x}" cy="204" rx="26" ry="16" fill="{INK}"/>'
                   f'<circle cx="{x - 14}" cy="190" r="10" fill="#FFFFFF"/>' for x in (170, 342))
    return tile(defs, pad + head + eyes)


def outputs():
    return {f"{OUT}/{APP_ID}.svg": large(), f"{OUT}/{APP_ID}-small.svg": small()}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the tree instead of writing")
    ap.add_argument("--root", default=ROOT, help="the source tree (default: this script's)")
    args = ap.parse_args()
    bad = []
    for rel, text in outputs().items():
        path = os.path.join(args.root, rel)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                bad.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if bad:
        print("not what tools/icon/make_icon.py writes: " + ", ".join(bad) + " (run it and commit the result)",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
