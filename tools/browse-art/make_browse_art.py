#!/usr/bin/env python3
"""Writes the art of the lessons page and of the more-apps page: the library symbols `Education` and `MoreApps`
with their cards, pictures and app icons.

    tools/browse-art/make_browse_art.py            write assets/library/lessons-apps.json and the SVGs
    tools/browse-art/make_browse_art.py --check    only compare them with what is in the tree (exit 1 on a difference)

Source: texts.json (every word, in en, tc and sc). The creatures come from tools/find-cards/creatures.py.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "find-cards"))
import creatures as C  # noqa: E402
import make_cards as M  # noqa: E402

LESSONS_ART = "lessons"
APPS_ART = "apps"
LIBRARY = "assets/library/lessons-apps.json"
LANGS = ["en", "tc", "sc"]
INK = C.INK
CREAM = "#FFF3D6"
CLOUD = "#FFF8E7"
LEAF_DEEP = "#2F7D3A"

# The lessons strip: cards one under the other, as wide as the scroller's window (768).
PAGE_W = 768
CARD_X, CARD_W, CARD_H, CARD_GAP, TOP = 16, 736, 320, 20, 20
PIC = 180             # a lesson's round picture
PAD = 24              # inside a card
TEXT_W = CARD_W - 2 * PAD - PIC - 20
# The list of apps: as wide as its window (910), taller than the screen so that it scrolls.
LIST_W = 910
TILE_X, TILE_W, TILE_H, TILE_GAP, TILES_Y = 45, 820, 300, 36, 190
ICON = 220


svg = M.svg


def prefixed(kind, seed, prefix, parts=None):
    """A creature's drawing with its ids prefixed, so that several can share one picture."""
    d = C.draw(kind, seed)
    body = "".join(d["parts"][p][0] for p in (parts or d["still"]))
    body = body.replace('id="', f'id="{prefix}').replace("url(#", f"url(#{prefix}")
    return d["defs"].replace('id="', f'id="{prefix}'), body


def place(body, x, y, scale, flip=False):
    mirror = " scale(-1 1)" if flip else ""
    return f'<g transform="translate({x} {y}) scale({scale}){mirror} translate(-120 -120)">{body}</g>'


# --- lesson pictures: a round window on where the creature lives, 240 units across ----------------------
def round_picture(comment, light, ground, inner, defs=""):
    defs += (f'<radialGradient id="bd" cx="0.45" cy="0.35" r="0.75"><stop offset="0" stop-color="#FFFFFF"/>'
             f'<stop offset="1" stop-color="{light}"/></radialGradient>'
             '<clipPath id="round"><circle cx="120" cy="120" r="112"/></clipPath>')
    body = (f'<circle cx="120" cy="126" r="114" fill="#B98A00" opacity="0.3"/>'
            f'<g clip-path="url(#round)"><rect width="240" height="240" fill="url(#bd)"/>'
            f'<ellipse cx="120" cy="238" rx="150" ry="46" fill="{ground}" opacity="0.65"/>{inner}</g>'
            f'<circle cx="120" cy="120" r="112" fill="none" stroke="{INK}" stroke-width="4"/>'
            '<circle cx="120" cy="120" r="104" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.7"/>')
    return svg(PIC, PIC, comment, body, defs, "0 0 240 240")


def arrow(d):
    return (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.8"/>'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')


def tadpole(x, y, angle):
    return (f'<g transform="translate({x} {y}) rotate({angle})">'
            f'<path d="M-4 0 C-20 -10 -38 4 -52 -4 C-40 8 -22 10 -4 6 Z" fill="#5A4030" stroke="{INK}" stroke-width="2" '
            'stroke-linejoin="round" opacity="0.9"/>'
            f'<ellipse cx="6" cy="2" rx="15" ry="12" fill="#5A4030" stroke="{INK}" stroke-width="3"/>'
            '<circle cx="13" cy="-2" r="3" fill="#FFF8E7"/><circle cx="14" cy="-2" r="1.5" fill="#3B2A20"/></g>')


def ladybird(x, y, s):
    legs = "".join(f'<path d="M{ax} {ay} L{bx} {by}" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
                   for ax, ay, bx, by in [(-10, -8, -24, -16), (-12, 0, -26, 2), (-10, 8, -22, 18),
                                          (10, -8, 24, -16), (12, 0, 26, 2), (10, 8, 22, 18)])
    spots = "".join(f'<circle cx="{cx}" cy="{cy}" r="3.2" fill="{INK}"/>'
                    for cx, cy in [(-8, -2), (8, -2), (-9, 9), (9, 9), (0, 13), (-4, -9), (4, -9)])
    return (f'<g transform="translate({x} {y}) scale({s})">{legs}'
            f'<circle cx="0" cy="-16" r="7" fill="{INK}"/><circle cx="-3" cy="-18" r="1.8" fill="#FFFFFF"/>'
            f'<circle cx="3" cy="-18" r="1.8" fill="#FFFFFF"/>'
            f'<path d="M-3 -22 Q-7 -30 -10 -30 M3 -22 Q7 -30 10 -30" stroke="{INK}" stroke-width="2" fill="none" '
            'stroke-linecap="round"/><circle cx="-10" cy="-30" r="2" fill="#3B2A20"/><circle cx="10" cy="-30" r="2" fill="#3B2A20"/>'
            f'<ellipse cx="0" cy="3" rx="15" ry="17" fill="#D8342C" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M0 -13 L0 20" stroke="{INK}" stroke-width="2"/>{spots}'
            '<path d="M-10 -8 Q-8 -12 -3 -13" stroke="#F0574A" stroke-width="3" fill="none" stroke-linecap="round"/></g>')


def leaf(x, y, angle, s, fill="#5FAF4A"):
    return (f'<g transform="translate({x} {y}) rotate({angle}) scale({s})">'
            f'<path d="M0 0 C24 -34 76 -34 100 0 C76 34 24 34 0 0 Z" fill="{fill}" stroke="#2F6B30" stroke-width="3" '
            'stroke-linejoin="round"/><path d="M6 0 L94 0" stroke="#2F6B30" stroke-width="2.5" stroke-linecap="round"/></g>')


def lesson_picture(name):
    if name == "insect":
        defs, body = prefixed("grasshopper", 3, "a")
        return round_picture("A grasshopper, an insect: six legs, and a head, a thorax and an abdomen.",
                             "#FFF3D6", "#E9C98E", place(body, 120, 124, 0.92), defs)
    if name == "butterfly":
        d1, cat = prefixed("caterpillar", 2, "a")
        d2, fly = prefixed("kallima", 2, "b", ["wingL", "wingR", "body"])
        inner = (leaf(14, 150, -10, 1.1) + place(cat, 78, 148, 0.52) + arrow("M92 96 Q112 60 146 70") +
                 '<path d="M140 60 L150 71 L136 78" fill="none" stroke="#3B2A20" stroke-width="5" stroke-linecap="round" '
                 'stroke-linejoin="round"/>' + place(fly, 170, 118, 0.56))
        return round_picture("A caterpillar on its leaf and, after the arrow, the butterfly it becomes.",
                             "#E4F5C2", "#9BD56B", inner, d1 + d2)
    if name == "camouflage":
        defs, body = prefixed("stickGreen", 4, "a")
        twigs = ('<path d="M-10 70 C60 90 140 110 250 170" stroke="#7A9A3A" stroke-width="9" fill="none" stroke-linecap="round"/>'
                 + leaf(150, 60, -30, 0.7, "#9BD56B") + leaf(30, 190, 20, 0.6))
        return round_picture("A green stick insect on the twigs it looks like.", "#E4F5C2", "#9BD56B",
                             twigs + place(body, 120, 122, 0.9), defs)
    if name == "frog":
        defs, body = prefixed("frogGreen", 5, "a")
        water = ('<rect x="0" y="150" width="240" height="90" fill="#8FD3F4" opacity="0.8"/>'
                 '<path d="M0 150 Q30 142 60 150 T120 150 T180 150 T240 150" stroke="#FFFFFF" stroke-width="4" fill="none" opacity="0.8"/>'
                 + tadpole(70, 196, -8) + tadpole(150, 210, 10))
        return round_picture("A frog above the water, and the tadpoles it once was swimming below.",
                             "#CDEFFC", "#5FAF4A", place(body, 120, 84, 0.58) + water, defs)
    if name == "bird":
        defs, body = prefixed("whiteEye", 6, "a")
        flower = ('<g transform="translate(58 150)">' + "".join(
            f'<ellipse cx="0" cy="-16" rx="10" ry="18" fill="#F49AC1" stroke="{INK}" stroke-width="2.5" transform="rotate({a})"/>'
            for a in range(0, 360, 72)) + f'<circle r="8" fill="#F5C400" stroke="{INK}" stroke-width="2.5"/></g>')
        return round_picture("A white-eye by a flower with sweet nectar.", "#CDEFFC", "#9BD56B",
                             flower + place(body, 136, 110, 0.8), defs)
    if name == "mantis":
        defs, body = prefixed("mantis", 7, "a")
        return round_picture("A praying mantis, its spiky forelegs folded.", "#E4F5C2", "#9BD56B",
                             place(body, 124, 130, 0.8), defs)
    if name == "skink":
        sun = ('<circle cx="196" cy="46" r="26" fill="#F5C400" stroke="#B98A00" stroke-width="3"/>'
               + "".join(f'<path d="M196 46 m{dx} {dy} l{dx / 2} {dy / 2}" stroke="#F5C400" stroke-width="5" stroke-linecap="round"/>'
                         for dx, dy in [(0, -34), (24, -24), (34, 0), (24, 24), (0, 34), (-24, 24), (-34, 0), (-24, -24)]))
        defs, body = prefixed("skink", 8, "a")
        return round_picture("A skink warming itself on a sunny stone.", "#FFF3D6", "#E9C98E",
                             sun + '<ellipse cx="120" cy="176" rx="96" ry="30" fill="#C9A77A" stroke="#8A5A3B" stroke-width="3"/>'
                             + place(body, 120, 132, 0.92), defs)
    if name == "gentle":
        glass = ('<circle cx="112" cy="110" r="58" fill="#CDEFFC" fill-opacity="0.45" stroke="#8A5A3B" stroke-width="12"/>'
                 '<path d="M78 84 Q90 68 110 66" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" fill="none"/>'
                 '<path d="M154 152 L194 192" stroke="#6B4329" stroke-width="20" stroke-linecap="round"/>'
                 '<path d="M154 152 L194 192" stroke="#8A5A3B" stroke-width="12" stroke-linecap="round"/>')
        return round_picture("A ladybird on a leaf, looked at through a magnifying glass without being touched.",
                             "#E4F5C2", "#9BD56B", leaf(40, 130, -18, 1.6) + ladybird(112, 112, 1.5) + glass)
    raise KeyError(name)


def paper_svg(w, h, radius, comment, inside=""):
    """A card of cream paper with a soft shadow; `inside` is drawn on the paper, under its outline."""
    defs = (f'<linearGradient id="c" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{CLOUD}"/>'
            f'<stop offset="1" stop-color="{CREAM}"/></linearGradient>')
    body = (f'<rect x="6" y="12" width="{w - 12}" height="{h - 14}" rx="{radius}" fill="{INK}" opacity="0.2"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="{radius}" fill="url(#c)"/>{inside}'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="{radius}" fill="none" stroke="{INK}" stroke-width="4"/>')
    return svg(w, h, comment, body, defs)


def lesson_card_svg():
    w, h = CARD_W, CARD_H
    inside = (f'<rect x="16" y="16" width="{w - 32}" height="{h - 38}" rx="30" fill="none" stroke="#9BD56B" stroke-width="5"/>'
              + leaf(w - 86, h - 44, -24, 0.5) + leaf(w - 70, h - 38, -64, 0.36, "#9BD56B"))
    return paper_svg(w, h, 40, "A lesson's card: cream paper with a leaf-green inner line and two small leaves in a corner.",
                     inside)


def title_banner_svg():
    w, h = 560, 104
    defs = ('<linearGradient id="t" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFE066"/>'
            '<stop offset="1" stop-color="#F5C400"/></linearGradient>')
    body = (f'<path d="M40 24 L0 30 L24 60 L0 90 L60 88 Z" fill="#E0B000" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M{w - 40} 24 L{w} 30 L{w - 24} 60 L{w} 90 L{w - 60} 88 Z" fill="#E0B000" stroke="{INK}" stroke-width="4" '
            'stroke-linejoin="round"/>'
            f'<rect x="30" y="6" width="{w - 60}" height="{h - 18}" rx="36" fill="url(#t)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M60 22 Q70 14 96 14" stroke="#FFF1A8" stroke-width="6" stroke-linecap="round" fill="none"/>')
    return svg(w, h, "The lessons' title banner: a buttercup ribbon with folded ends.", body, defs)


# --- app icons: rounded squares with a lip, pressed they sink onto it ------------------------------------
def icon_art(kind):
    if kind == "farm":
        defs = ('<linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#CDEFFC"/>'
                '<stop offset="1" stop-color="#8FD3F4"/></linearGradient>')
        wool = "".join(f'<circle cx="{x}" cy="{y}" r="15" fill="#FFF8E7" stroke="{INK}" stroke-width="3"/>'
                       for x, y in [(92, 146), (112, 136), (132, 140), (146, 152), (126, 160), (102, 162)])
        art = ('<rect width="220" height="220" fill="url(#s)"/>'
               '<circle cx="166" cy="52" r="24" fill="#F5C400" stroke="#B98A00" stroke-width="3"/>'
               '<path d="M-10 150 C40 100 90 110 130 130 C170 100 210 104 240 124 L240 240 L-10 240 Z" fill="#9BD56B" '
               'stroke="#2F6B30" stroke-width="3"/>'
               '<path d="M-10 190 C60 160 150 170 240 186 L240 240 L-10 240 Z" fill="#5FAF4A"/>'
               f'<path d="M98 170 L96 190 M112 172 L112 192 M130 172 L130 192 M142 168 L144 188" stroke="{INK}" stroke-width="5" '
               'stroke-linecap="round"/>' + wool +
               f'<ellipse cx="160" cy="140" rx="15" ry="13" fill="#5A4030" stroke="{INK}" stroke-width="3"/>'
               '<circle cx="165" cy="136" r="2.5" fill="#FFF8E7"/>'
               f'<ellipse cx="152" cy="130" rx="7" ry="4" fill="#5A4030" stroke="{INK}" stroke-width="2" transform="rotate(-30 152 130)"/>'
               '<g transform="translate(40 76)"><path d="M0 40 L0 10" stroke="#6B4329" stroke-width="8" stroke-linecap="round"/>'
               '<circle cx="0" cy="0" r="26" fill="#5FAF4A" stroke="#2F6B30" stroke-width="3"/>'
               '<circle cx="-10" cy="2" r="5" fill="#D8342C"/><circle cx="8" cy="-8" r="5" fill="#D8342C"/>'
               '<circle cx="10" cy="10" r="5" fill="#D8342C"/></g>')
        return defs, art, "#5FAF4A"
    if kind == "bird":
        defs = ('<radialGradient id="b" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#FFEC8A"/>'
                '<stop offset="1" stop-color="#F5C400"/></radialGradient>')
        note = lambda x, y, s: (f'<g transform="translate({x} {y}) scale({s})"><path d="M10 0 L10 -36 L28 -30" stroke="{INK}" '
                                f'stroke-width="5" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
                                f'<ellipse cx="2" cy="2" rx="11" ry="8" fill="{INK}" transform="rotate(-20 2 2)"/></g>')
        art = ('<rect width="220" height="220" fill="#F8C8DC"/>'
               '<circle cx="40" cy="190" r="60" fill="#F49AC1" opacity="0.6"/>'
               '<path d="M-10 178 C60 170 140 176 230 166" stroke="#6B4329" stroke-width="12" stroke-linecap="round" fill="none"/>'
               f'<path d="M150 128 C176 130 196 150 200 170 C180 162 160 154 144 146 Z" fill="#E0B000" stroke="{INK}" stroke-width="3" '
               'stroke-linejoin="round"/>'
               f'<ellipse cx="110" cy="120" rx="52" ry="46" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
               f'<path d="M96 118 C110 104 140 110 150 132 C130 140 110 136 96 118 Z" fill="#E0B000" stroke="{INK}" stroke-width="3"/>'
               '<ellipse cx="92" cy="134" rx="22" ry="18" fill="#FFF1A8"/>'
               f'<circle cx="86" cy="100" r="8" fill="{INK}"/><circle cx="83" cy="97" r="3" fill="#FFFFFF"/>'
               f'<path d="M60 104 L44 98 L60 92 Z" fill="#F5A030" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
               f'<path d="M100 162 L98 178 M118 164 L120 178" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
               + note(150, 70, 1) + note(176, 40, 0.8) + note(30, 56, 0.7))
        return defs, art, "#D8342C"
    if kind == "moon":
        defs = ('<linearGradient id="n" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3A4C9A"/>'
                '<stop offset="1" stop-color="#7B4FA0"/></linearGradient>')
        star = lambda x, y, r: (f'<path d="M{x} {y - r} Q{x + r * 0.25} {y - r * 0.25} {x + r} {y} Q{x + r * 0.25} {y + r * 0.25} '
                                f'{x} {y + r} Q{x - r * 0.25} {y + r * 0.25} {x - r} {y} Q{x - r * 0.25} {y - r * 0.25} {x} {y - r} Z" '
                                'fill="#FFE066" stroke="#B98A00" stroke-width="2"/>')
        art = ('<rect width="220" height="220" fill="url(#n)"/>'
               f'<path d="M132 40 C92 44 66 78 70 118 C74 156 108 184 148 178 C116 168 98 138 100 106 C102 74 118 52 132 40 Z" '
               f'fill="#FFF1A8" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
               f'<path d="M84 112 Q90 118 96 112" stroke="{INK}" stroke-width="3" fill="none" stroke-linecap="round"/>'
               '<circle cx="84" cy="124" r="5" fill="#F49AC1" opacity="0.8"/>'
               + star(164, 70, 16) + star(46, 54, 10) + star(176, 140, 11) + star(40, 170, 8) +
               '<path d="M-10 200 C40 186 80 196 120 190 C160 184 200 192 240 186 L240 240 L-10 240 Z" fill="#27306A"/>')
        return defs, art, "#3A4C9A"
    raise KeyError(kind)


def icon_svg(kind, down):
    defs, art, lip = icon_art(kind)
    dy = 8 if down else 0
    defs += f'<clipPath id="face"><rect x="6" y="6" width="{ICON - 12}" height="{ICON - 12}" rx="44"/></clipPath>'
    body = (f'<rect x="6" y="14" width="{ICON - 12}" height="{ICON - 12}" rx="44" fill="{lip}" stroke="{INK}" stroke-width="4"/>'
            f'<g transform="translate(0 {dy})"><g clip-path="url(#face)">{art}</g>'
            f'<rect x="6" y="6" width="{ICON - 12}" height="{ICON - 12}" rx="44" fill="none" stroke="{INK}" stroke-width="4"/>'
            + ('<rect x="6" y="6" width="208" height="208" rx="44" fill="#3B2A20" opacity="0.12"/>' if down else "") +
            '<path d="M30 54 Q36 30 60 24" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" fill="none" opacity="0.7"/></g>')
    state = "pressed: the face sinks onto its lip" if down else "up: a rounded face over a darker lip"
    return svg(ICON, ICON + 8, f"The {kind} app icon, {state}.", body, defs)


def tile_svg(colour):
    w, h = TILE_W, TILE_H
    band = f'<path d="M48 4 L{w - 48} 4 Q{w - 4} 4 {w - 4} 48 L{w - 4} 56 L4 56 L4 48 Q4 4 48 4 Z" fill="{colour}" opacity="0.35"/>'
    return paper_svg(w, h, 44, "An app's tile: cream paper with a band of the app's colour along the top.", band)


# --- the library --------------------------------------------------------------------------------------------
def text(size, words, width, height=0, align="left", valign="top", bold=False, color=INK, leading=0):
    t = {"size": size, "color": color, "align": align, "verticalAlign": valign, "width": width, "text": words}
    if height:
        t["height"] = height
    if bold:
        t["bold"] = True
    if leading:
        t["leading"] = leading
    return t


def body_size(lang):
    return 30 if lang == "en" else 36


def body_leading(lang):
    """Andika's lines stand far apart: English closes them up, Chinese keeps room between its lines."""
    return -8 if lang == "en" else 6


def language_clip(comment, children_of):
    """A clip with one frame per language; `children_of(lang)` gives that frame's children."""
    children = []
    for lang in LANGS:
        for child in children_of(lang):
            children.append({**child, "frames": lang})
    return {"kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3}, "frames": 3,
            "comment": comment, "children": children}


def lesson_top(i):
    return TOP + i * (CARD_H + CARD_GAP)


def page_height(n):
    return lesson_top(n) - CARD_GAP + TOP


def build():
    with open(os.path.join(HERE, "texts.json"), encoding="utf-8") as f:
        words = json.load(f)
    files, lib = {}, {}

    def art(folder, name, content):
        files[f"assets/art/{folder}/{name}.svg"] = content
        return f"{folder}/{name}"

    # The lessons page.
    lessons = words["lessons"]
    lib["EducationCard"] = {"kind": "bitmap", "art": art(LESSONS_ART, "card", lesson_card_svg())}
    lib["EducationTitleBanner"] = {"kind": "bitmap", "art": art(LESSONS_ART, "title-banner", title_banner_svg())}
    # An unseen page gives the strip its margins above the first card and below the last. It is not filled:
    # a pale backing the strip's height doubled the time a frame of the software renderer takes.
    strip = [{"name": "page", "shape": {"type": "rect", "x": 0, "y": 0, "width": PAGE_W,
                                        "height": page_height(len(lessons)), "fill": "#FFFFFF", "fillAlpha": 0}}]
    for i, lesson in enumerate(lessons):
        cls = "EducationPicture_" + lesson["picture"]
        lib[cls] = {"kind": "bitmap", "art": art(LESSONS_ART, lesson["picture"], lesson_picture(lesson["picture"]))}
        top = lesson_top(i)
        strip.append({"name": f"card{i + 1}", "picture": "EducationCard", "x": CARD_X, "y": top})
        # Pictures keep to alternate sides, so that the eye zigzags down the page.
        pic_x = CARD_X + PAD if i % 2 == 0 else CARD_X + CARD_W - PAD - PIC
        strip.append({"name": f"picture{i + 1}", "picture": cls, "x": pic_x, "y": top + (CARD_H - 10 - PIC) / 2})

    def lesson_texts(lang):
        out = []
        for i, lesson in enumerate(lessons):
            top = lesson_top(i)
            x = CARD_X + PAD + PIC + 20 if i % 2 == 0 else CARD_X + PAD
            out.append({"name": f"heading{i + 1}", "x": x, "y": top + 26,
                        "text": text(40, lesson["heading"][lang], TEXT_W, 56, bold=True, color=LEAF_DEEP)})
            out.append({"name": f"body{i + 1}", "x": x, "y": top + 88,
                        "text": text(body_size(lang), lesson["body"][lang], TEXT_W, CARD_H - 110,
                                     leading=body_leading(lang))})
        return out

    strip.append({"name": "txt_mc", "symbol": "EducationLessonTexts"})
    lib["EducationLessonTexts"] = language_clip("The lessons' headings and texts, one frame per language.", lesson_texts)
    lib["EducationLessons"] = {"kind": "clip", "comment": "The lessons strip: cards, pictures and their texts.",
                               "children": strip}
    lib["EducationTitle"] = language_clip(
        "The lessons' title on its banner, one frame per language.",
        lambda lang: [{"name": "banner", "picture": "EducationTitleBanner", "x": 0, "y": 0},
                      {"name": "title_txt", "x": 40, "y": 6,
                       "text": text(56, words["title"][lang], 480, 86, align="center", valign="middle", bold=True)}])
    lib["Education"] = {
        "kind": "clip",
        "comment": "The lessons page. The screen adds the background behind it and the close button; the lessons "
                   "(editable_mc) scroll in a window from y 130 to 670, x 0 to 768, under the still title.",
        "children": [
            {"name": "ladybird_mc", "picture": "FriendLadybird", "x": -236, "y": 470, "scale": 0.8},
            {"name": "butterfly_mc", "picture": "FriendButterfly", "x": 800, "y": 400, "scale": 0.8, "rotation": 10},
            {"name": "title_mc", "symbol": "EducationTitle", "x": 104, "y": 16},
            {"name": "editable_mc", "symbol": "EducationLessons", "x": 0, "y": 130},
        ]}

    # The more-apps page.
    apps = words["apps"]
    tiles = [{"name": "list", "shape": {"type": "rect", "x": 0, "y": 0, "width": LIST_W,
                                        "height": TILES_Y + 3 * (TILE_H + TILE_GAP) + 60, "fill": "#FFFFFF",
                                        "fillAlpha": 0}}]
    for i, entry in enumerate(apps["list"]):
        top = TILES_Y + i * (TILE_H + TILE_GAP)
        _, _, colour = icon_art(entry["icon"])
        tile = f"MoreAppsTile_{entry['icon']}"
        lib[tile] = {"kind": "bitmap", "art": art(APPS_ART, f"tile-{entry['icon']}", tile_svg(colour))}
        up, down = f"MoreAppsIcon_{entry['icon']}", f"MoreAppsIconDown_{entry['icon']}"
        lib[up] = {"kind": "bitmap", "art": art(APPS_ART, f"icon-{entry['icon']}", icon_svg(entry["icon"], False))}
        lib[down] = {"kind": "bitmap", "art": art(APPS_ART, f"icon-{entry['icon']}-down", icon_svg(entry["icon"], True))}
        button = f"MoreAppsButton_{entry['name']}"
        lib[button] = {"kind": "button", "comment": f"{entry['name']}'s icon; its origin is the face's centre, which a press grows about.",
                       "up": {"picture": up, "x": -ICON / 2, "y": -ICON / 2},
                       "down": {"picture": down, "x": -ICON / 2, "y": -ICON / 2},
                       "hit": {"shape": {"type": "roundRect", "x": -ICON / 2, "y": -ICON / 2, "width": ICON,
                                         "height": ICON + 8, "radius": 44, "fill": "#000000"}}}
        tiles.append({"name": f"tile{i + 1}", "picture": tile, "x": TILE_X, "y": top})
        tiles.append({"name": f"app{i + 1}_btn", "symbol": button, "x": TILE_X + 40 + ICON / 2,
                      "y": top + (TILE_H - 10) / 2})

    def list_texts(lang):
        out = [{"name": "heading_txt", "x": 105, "y": 20,
                "text": text(60, apps["heading"][lang], 700, 100, align="center", valign="middle", bold=True)},
               {"name": "note_txt", "x": 105, "y": 122,
                "text": text(32 if lang == "en" else 34, apps["note"][lang], 700, 50, align="center", valign="middle")}]
        for i, entry in enumerate(apps["list"]):
            top = TILES_Y + i * (TILE_H + TILE_GAP)
            x = TILE_X + 40 + ICON + 40
            w = TILE_W - (x - TILE_X) - 40
            out.append({"name": f"name{i + 1}_txt", "x": x, "y": top + 50,
                        "text": text(52, entry["name"], w, 70, bold=True, valign="middle")})
            out.append({"name": f"line{i + 1}_txt", "x": x, "y": top + 130,
                        "text": text(body_size(lang), entry["line"][lang], w, 130, leading=body_leading(lang))})
        return out

    lib["MoreAppsTexts"] = language_clip("The list's heading and each app's name and line, one frame per language.",
                                         list_texts)
    tiles.append({"name": "txt_mc", "symbol": "MoreAppsTexts"})
    lib["MoreAppsList"] = {"kind": "clip", "comment": "The list of apps: three tiles, each with its icon button.",
                           "children": tiles}
    lib["MoreApps"] = {
        "kind": "clip",
        "comment": "The more-apps page: the menu background and the list (editable_mc), which the screen places at "
                   "x -72 and scrolls in a window 910 wide and as tall as the screen.",
        "children": [
            {"name": "bg", "picture": "AFMenuBg", "x": -256},
            {"name": "editable_mc", "symbol": "MoreAppsList", "x": -72, "y": 0},
        ]}

    doc = {"comment": "Written by tools/browse-art/make_browse_art.py from texts.json: edit that and run it again.",
           "symbols": lib}
    files[LIBRARY] = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    return files


def main():
    args = M.options(__doc__, ROOT)
    return M.sync(build(), [f"assets/art/{LESSONS_ART}", f"assets/art/{APPS_ART}"], args.root, args.check, "browse-art",
                  "tools/browse-art/make_browse_art.py")


if __name__ == "__main__":
    sys.exit(main())
