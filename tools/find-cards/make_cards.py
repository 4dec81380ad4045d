#!/usr/bin/env python3
"""Writes the per-level art of the hidden-object game: topic and closing cards, hint, dark overlay, the
creatures coming to life, the found marker, the tool and page buttons, the arrow panel, the sleeping clip
and the star display.

    tools/find-cards/make_cards.py            write assets/library/find-level.json and the SVGs
    tools/find-cards/make_cards.py --check    only compare them with what is in the tree (exit 1 on a difference)

Sources: regions.json (where each creature sits in its picture) and texts.json (the words). The output is
the same for the same sources: every random choice comes from a generator seeded by the level key.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import creatures as C  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = "find/cards"          # under assets/art: drawn at their size
ZOOM = "zoom/find/cards"    # under assets/art: inside the picture, which the player zooms into
LIBRARY = "assets/library/find-level.json"

KEYS = ["A1", "B1", "C1", "D1", "D2", "D3", "E1", "E2", "F1", "G1", "G2", "H1", "I1", "I2", "J1"]
# The quiz's own cards on the closing card clip, after the levels' frames (texts.json "quizCards").
QUIZ_KEYS = ["Q1", "Q2", "Q3", "Q4", "Q5", "wrong1", "wrong2"]
EXPRESSIONS = {"J1": 4}     # expression variants; one elsewhere
INK = C.INK
CREAM = "#FFF3D6"
LANGS = ["en", "tc", "sc"]

# Every creature drawing also goes on a round portrait with a backdrop of where it lives.
BACKDROP = {
    "mantis": ("#E4F5C2", "#9BD56B"), "caterpillar": ("#E4F5C2", "#5FAF4A"), "skink": ("#FFF3D6", "#E9C98E"),
    "pepperedMoth": ("#EDE7DA", "#A89A86"), "greenMoth": ("#EDF2DF", "#9AA88A"), "underwing": ("#EDE7DA", "#A89A86"),
    "stickGreen": ("#E4F5C2", "#9BD56B"), "stickBrown": ("#FFF3D6", "#C9A77A"), "grasshopper": ("#FFF3D6", "#E9C98E"),
    "frogGreen": ("#CDEFFC", "#8FD3F4"), "frogReed": ("#CDEFFC", "#8FD3F4"), "kallima": ("#FFF3D6", "#C99A5A"),
    "whiteEye": ("#CDEFFC", "#9BD56B"), "ladybird": ("#E4F5C2", "#5FAF4A"), "bee": ("#FFF3D6", "#F49AC1"),
    "snail": ("#E4F5C2", "#9BD56B"), "ant": ("#FFF3D6", "#E9C98E"), "dragonfly": ("#CDEFFC", "#8FD3F4"),
}
# How each drawing sits on its portrait: scale and shift, so that antennae, wing tips and tails stay inside.
PORTRAIT_FIT = {"mantis": (0.78, 4, 10), "kallima": (0.8, 0, 10), "whiteEye": (0.8, -8, 0), "caterpillar": (1.0, 0, -10),
                "skink": (0.95, 0, -4), "grasshopper": (0.92, 0, -6)}


class Out:
    """The files to write, by path from the repository root."""

    def __init__(self):
        self.files = {}

    def art(self, folder, name, text):
        self.files[f"assets/art/{folder}/{name}.svg"] = text
        return f"{folder}/{name}"


def svg(width, height, comment, body, defs="", view=None):
    vb = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{vb}">\n'
            f'  <!-- {comment} -->\n' + (f"  <defs>{defs}</defs>\n" if defs else "") + f"  {body}\n</svg>\n")


def star_path(cx, cy, r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        r = r_out if i % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


# --- library helpers ------------------------------------------------------------------------------------
def bitmap(art):
    return {"kind": "bitmap", "art": art}


def text(size, txt, width, height=0, color=INK, align="center", valign="middle", bold=False, multiline=True):
    t = {"size": size, "color": color, "align": align, "verticalAlign": valign, "width": width, "text": txt}
    if height:
        t["height"] = height
    if bold:
        t["bold"] = True
    if not multiline:
        t["multiline"] = False
        t["wordWrap"] = False
    return t


def end_texts(title, fact):
    """The fields of a closing card's txt_mc, by language: its heading and its fact."""
    return lambda lang: {
        "title_txt": (0, 0, text(44, title[lang], 440, 72, color="#2F7D3A", align="left", bold=True, multiline=False)),
        "fact_txt": (0, 80, fact_text(lang, fact[lang])),
    }


def fact_text(lang, words):
    """The closing fact: 34 px in English, 40 px in Chinese with room between the lines."""
    t = text(34 if lang == "en" else 40, words, 470, 250, align="left", valign="top")
    if lang != "en":
        t["leading"] = 14
    return t


def centred(picture, w, h, comment):
    """A clip that shows a picture with its centre at the clip's origin, so that it turns and scales there."""
    return {"kind": "clip", "comment": comment, "children": [{"name": "art", "picture": picture, "x": -w / 2, "y": -h / 2}]}


# --- buttons --------------------------------------------------------------------------------------------
FACES = {
    "yellow": (("#FFE066", "#F5C400", "#E0B000"), ("#FFEC8A", "#FFD21F", "#F0C000"), ("#F5D040", "#E0B000", "#C89C00"),
               "#B98A00", "#FFF1A8"),
    "red": (("#F58A80", "#D8342C", "#9E1F1B"), ("#F8A098", "#E6463E", "#A82420"), ("#E0685E", "#B82A24", "#8A1A16"),
            "#7A1512", "#F8B0A8"),
}


def button_svg(face, state, glyph, comment):
    stops, lip, shine = FACES[face][{"up": 0, "over": 1, "down": 2}[state]], FACES[face][3], FACES[face][4]
    dy = 8 if state == "down" else 0
    defs = (f'<radialGradient id="f" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="{stops[0]}"/>'
            f'<stop offset="0.6" stop-color="{stops[1]}"/><stop offset="1" stop-color="{stops[2]}"/></radialGradient>')
    body = (f'<circle cx="56" cy="62" r="48" fill="{lip}" stroke="{INK}" stroke-width="4"/>'
            f'<g transform="translate(0 {dy})"><circle cx="56" cy="54" r="48" fill="url(#f)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M22 40 Q30 18 54 12" stroke="{shine}" stroke-width="8" stroke-linecap="round" fill="none"/>'
            f"{glyph}</g>")
    return svg(112, 120, f"{comment}, {state}: a round face over a darker lip; pressed, it sinks onto the lip.",
               body, defs)


GLYPHS = {
    # a magnifying glass: look closer
    "prompt": (f'<circle cx="50" cy="48" r="16" fill="#CDEFFC" stroke="{INK}" stroke-width="7"/>'
               '<path d="M44 40 Q48 36 54 37" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" fill="none"/>'
               f'<path d="M62 60 L76 74" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'),
    # an open eye: show me
    "ans": (f'<path d="M24 54 Q56 24 88 54 Q56 84 24 54 Z" fill="#FFF8E7" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<circle cx="56" cy="54" r="13" fill="#5FAF4A" stroke="{INK}" stroke-width="4"/><circle cx="56" cy="54" r="6" fill="{INK}"/>'
            '<circle cx="52" cy="50" r="3" fill="#FFFFFF"/>'),
    # the card again: a little card with a ladybird on it
    "topic": (f'<rect x="28" y="30" width="56" height="46" rx="9" fill="#FFF8E7" stroke="{INK}" stroke-width="5"/>'
              f'<ellipse cx="56" cy="55" rx="14" ry="12" fill="#D8342C" stroke="{INK}" stroke-width="3"/>'
              f'<path d="M56 43 L56 67" stroke="{INK}" stroke-width="2.5"/><circle cx="56" cy="42" r="5" fill="{INK}"/>'
              f'<circle cx="50" cy="54" r="2.5" fill="{INK}"/><circle cx="62" cy="58" r="2.5" fill="{INK}"/>'),
    # an open book: the fact
    "comment": (f'<path d="M56 38 C46 30 32 30 24 34 L24 74 C32 70 46 70 56 78 Z" fill="#FFF8E7" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M56 38 C66 30 80 30 88 34 L88 74 C80 70 66 70 56 78 Z" fill="#FFF8E7" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                '<path d="M32 46 L48 48 M32 56 L48 58 M64 48 L80 46 M64 58 L80 56" stroke="#8A5A3B" stroke-width="3" stroke-linecap="round"/>'),
    # a round arrow: play again
    "again": (f'<path d="M78 56 A22 22 0 1 1 66 36" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
              f'<path d="M58 24 L78 34 L62 48 Z" fill="{INK}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'),
    "next": (f'<path d="M40 30 L70 54 L40 78" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
             '<path d="M40 30 L70 54 L40 78" fill="none" stroke="#FFF8E7" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'),
    "prev": (f'<path d="M72 30 L42 54 L72 78" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"/>'
             '<path d="M72 30 L42 54 L72 78" fill="none" stroke="#FFF8E7" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'),
    # a folded map with a path on it: the unit map
    "map": (f'<path d="M26 36 L44 30 L68 38 L86 32 L86 72 L68 78 L44 70 L26 76 Z" fill="#9BD56B" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M44 30 L44 70 M68 38 L68 78" stroke="{INK}" stroke-width="3"/>'
            '<path d="M32 64 Q44 50 56 58 T80 44" fill="none" stroke="#D8342C" stroke-width="4" stroke-linecap="round" stroke-dasharray="2 7"/>'),
    "share": (f'<path d="M56 78 C30 60 26 44 36 36 C44 30 52 34 56 42 C60 34 68 30 76 36 C86 44 82 60 56 78 Z" fill="#F49AC1" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'),
}


# The level's tool buttons stand 115 px apart: drawn at 0.9 (90 px) with hit circles 94 px across.
TOOL_SCALE, TOOL_HIT = 0.9, 47


def add_button(out, lib, cls, face, glyph, comment, cx=0.0, cy=0.0, scale=1.0, hit=54):
    """A round button whose face centre is (cx, cy) from its origin, with its three states and a round hit area.
    The level's tools, 115 px apart, are drawn at 0.9 with a hit area 94 px across, so that 20 px lie between."""
    states = {}
    for state in ("up", "over", "down"):
        name = f"{cls}{state.capitalize()}"
        lib[name] = bitmap(out.art(ART, f"button-{glyph}-{state}", button_svg(face, state, GLYPHS[glyph], comment)))
        states[state] = {"picture": name, "x": round(cx - 56 * scale, 2), "y": round(cy - 54 * scale, 2)}
        if scale != 1.0:
            states[state]["scale"] = scale
    lib[cls] = {"kind": "button", "comment": f"{comment}. The face is {96 * scale:g} px across, centred {cx:g}, {cy:g} from the origin.",
                **states, "hit": {"shape": {"type": "circle", "x": cx, "y": round(cy + 4 * scale, 2), "radius": hit, "fill": "#000000"}}}


# --- pictures of the cards ------------------------------------------------------------------------------------
def portrait_svg(kind, seed, size, comment):
    d = C.draw(kind, seed)
    light, ground = BACKDROP[kind]
    scale, dx, dy = PORTRAIT_FIT.get(kind, (0.86, 0, 0))
    parts = "".join(d["parts"][p][0] for p in d["still"])
    defs = (d["defs"] + f'<radialGradient id="bd" cx="0.45" cy="0.35" r="0.75"><stop offset="0" stop-color="#FFFFFF"/>'
            f'<stop offset="1" stop-color="{light}"/></radialGradient><clipPath id="round"><circle cx="120" cy="120" r="112"/></clipPath>')
    body = (f'<circle cx="120" cy="124" r="114" fill="#B98A00" opacity="0.35"/>'
            f'<g clip-path="url(#round)"><rect width="240" height="240" fill="url(#bd)"/>'
            f'<ellipse cx="120" cy="236" rx="150" ry="44" fill="{ground}" opacity="0.6"/>'
            f'<g transform="translate({120 + dx} {124 + dy}) scale({scale}) translate(-120 -120)">{parts}</g></g>'
            f'<circle cx="120" cy="120" r="112" fill="none" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="120" cy="120" r="104" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.7"/>')
    return svg(size, size, comment, body, defs, "0 0 240 240")


def group_portrait_svg(kinds, seed, size, comment):
    """Several creatures on one round portrait, for the level with ten to find."""
    defs, bodies = "", ""
    spots = [(70, 78, 0.42), (170, 76, 0.42), (120, 124, 0.46), (64, 172, 0.42), (176, 172, 0.42)]
    for i, (kind, (x, y, s)) in enumerate(zip(kinds, spots)):
        d = C.draw(kind, seed)
        parts = "".join(d["parts"][p][0] for p in d["still"])
        # every drawing has its own ids: prefix them so the five do not clash
        pre = f"g{i}"
        parts = parts.replace('id="', f'id="{pre}').replace("url(#", f"url(#{pre}")
        defs += d["defs"].replace('id="', f'id="{pre}')
        bodies += f'<g transform="translate({x} {y}) scale({s}) translate(-120 -120)">{parts}</g>'
    defs += ('<radialGradient id="bd" cx="0.45" cy="0.35" r="0.75"><stop offset="0" stop-color="#FFFFFF"/>'
             '<stop offset="1" stop-color="#E4F5C2"/></radialGradient><clipPath id="round"><circle cx="120" cy="120" r="112"/></clipPath>')
    body = (f'<circle cx="120" cy="124" r="114" fill="#B98A00" opacity="0.35"/>'
            f'<g clip-path="url(#round)"><rect width="240" height="240" fill="url(#bd)"/>'
            f'<ellipse cx="120" cy="236" rx="150" ry="44" fill="#9BD56B" opacity="0.6"/>{bodies}</g>'
            f'<circle cx="120" cy="120" r="112" fill="none" stroke="{INK}" stroke-width="4"/>')
    return svg(size, size, comment, body, defs, "0 0 240 240")


def card_svg(w, h, comment, leaf=True):
    defs = (f'<linearGradient id="c" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF8E7"/>'
            f'<stop offset="1" stop-color="{CREAM}"/></linearGradient>')
    body = (f'<rect x="10" y="18" width="{w - 20}" height="{h - 24}" rx="44" fill="{INK}" opacity="0.25"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 18}" rx="44" fill="url(#c)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="20" y="20" width="{w - 40}" height="{h - 46}" rx="32" fill="none" stroke="#9BD56B" stroke-width="6"/>')
    if leaf:
        body += (f'<g transform="translate({w - 70} {h - 70}) rotate(-30)"><path d="M0 0 C16 -26 44 -26 60 0 C44 26 16 26 0 0 Z" '
                 f'fill="#5FAF4A" stroke="#2F6B30" stroke-width="3"/><path d="M4 0 L56 0" stroke="#2F6B30" stroke-width="2.5"/></g>'
                 f'<g transform="translate(46 46) rotate(150)"><path d="M0 0 C12 -18 32 -18 44 0 C32 18 12 18 0 0 Z" '
                 f'fill="#9BD56B" stroke="#2F6B30" stroke-width="3"/></g>')
    return svg(w, h, comment, body, defs)


def tap_badge_svg():
    body = (f'<circle cx="48" cy="52" r="42" fill="#B98A00" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="48" cy="46" r="42" fill="#F5C400" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M38 26 L66 46 L38 66 Z" fill="{INK}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M18 36 Q24 16 44 10" stroke="#FFF1A8" stroke-width="7" stroke-linecap="round" fill="none"/>')
    return svg(96, 100, "A play mark on the topic card: a tap anywhere on the card starts the hunt.", body)


def star_svg(size, won, comment):
    if won:
        defs = ('<radialGradient id="g" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#FFF2A6"/>'
                '<stop offset="0.55" stop-color="#FFD21F"/><stop offset="1" stop-color="#E0A800"/></radialGradient>')
        body = (f'<path d="{star_path(50, 54, 44, 19)}" fill="#B98A00" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                f'<path d="{star_path(50, 50, 44, 19)}" fill="url(#g)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                '<path d="M38 30 L44 22" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.8"/>')
    else:
        defs = ""
        body = (f'<path d="{star_path(50, 50, 44, 19)}" fill="#FFF8E7" stroke="#B98A00" stroke-width="5" '
                'stroke-linejoin="round" stroke-dasharray="9 6"/>')
    return svg(size, size, comment, body, defs, "0 0 100 100")


def glow_svg():
    rays = "".join(f'<path d="M280 280 L{280 + 270 * math.cos(a - 0.09):.1f} {280 + 270 * math.sin(a - 0.09):.1f} '
                   f'L{280 + 270 * math.cos(a + 0.09):.1f} {280 + 270 * math.sin(a + 0.09):.1f} Z" fill="url(#ray)"/>'
                   for a in [i * math.pi / 8 for i in range(16)])
    defs = ('<radialGradient id="ray" cx="0.5" cy="0.5" r="0.5" gradientUnits="objectBoundingBox">'
            '<stop offset="0" stop-color="#FFF1A8" stop-opacity="0.9"/><stop offset="1" stop-color="#FFD21F" stop-opacity="0"/></radialGradient>'
            '<radialGradient id="core" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF8E7" stop-opacity="0.95"/>'
            '<stop offset="0.5" stop-color="#FFE066" stop-opacity="0.5"/><stop offset="1" stop-color="#FFE066" stop-opacity="0"/></radialGradient>')
    return svg(560, 560, "The glow that turns behind the won stars: sixteen soft rays and a warm core.",
               f'<g>{rays}</g><circle cx="280" cy="280" r="200" fill="url(#core)"/>', defs)


def sparkle_svg():
    body = (f'<path d="M16 0 C18 14 20 18 32 22 C20 26 18 30 16 44 C14 30 12 26 0 22 C12 18 14 14 16 0 Z" fill="#FFE066" '
            f'stroke="#E0A800" stroke-width="2" stroke-linejoin="round"/><circle cx="16" cy="22" r="4" fill="#FFFFFF"/>')
    return svg(32, 44, "One sparkle of the star burst, long along its flight.", body)


def badge_svg():
    body = (f'<circle cx="26" cy="28" r="24" fill="#7A1512"/><circle cx="26" cy="26" r="23" fill="#D8342C" '
            f'stroke="#FFF8E7" stroke-width="4"/><circle cx="26" cy="26" r="25" fill="none" stroke="{INK}" stroke-width="2"/>')
    return svg(52, 54, "The round badge that carries a tool's count.", body)


def mask_switch_svg(shown):
    if shown:
        glyph = (f'<rect x="26" y="30" width="60" height="48" rx="10" fill="#3B2A20" stroke="{INK}" stroke-width="5"/>'
                 '<circle cx="56" cy="54" r="15" fill="#FFF1A8"/><circle cx="56" cy="54" r="15" fill="none" stroke="#FFD21F" stroke-width="3"/>')
        comment = "The overlay switch with the overlay shown: a dark picture with one bright spot"
    else:
        glyph = (f'<rect x="26" y="30" width="60" height="48" rx="10" fill="#8FD3F4" stroke="{INK}" stroke-width="5"/>'
                 '<path d="M30 74 L48 54 L60 66 L70 58 L84 74 Z" fill="#5FAF4A"/><circle cx="72" cy="42" r="7" fill="#F5C400"/>')
        comment = "The overlay switch with the overlay hidden: the whole picture, bright"
    return button_svg("yellow", "up", glyph, comment)


def hook_svg():
    body = (f'<circle cx="40" cy="40" r="33" fill="none" stroke="{INK}" stroke-width="11"/>'
            '<circle cx="40" cy="40" r="33" fill="none" stroke="#F5C400" stroke-width="6"/>'
            f'<circle cx="64" cy="16" r="14" fill="#5FAF4A" stroke="{INK}" stroke-width="3"/>'
            '<path d="M57 16 L62 22 L71 10" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(80, 80, "The found marker: a yellow ring round the creature with a green tick. Its top-left corner sits at the "
               "hook point, so the ring's centre is 40 px right of and below it.", body)


def hint_glow_svg():
    defs = ('<radialGradient id="h" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF8E7" stop-opacity="0.35"/>'
            '<stop offset="0.75" stop-color="#FFE066" stop-opacity="0.3"/><stop offset="1" stop-color="#FFE066" stop-opacity="0"/></radialGradient>')
    body = ('<circle cx="200" cy="200" r="196" fill="url(#h)"/>'
            '<circle cx="200" cy="200" r="176" fill="none" stroke="#FFF8E7" stroke-width="14" opacity="0.6"/>'
            '<circle cx="200" cy="200" r="176" fill="none" stroke="#F5C400" stroke-width="8" stroke-dasharray="26 18" stroke-linecap="round"/>')
    return svg(400, 400, "The hint: a warm glow and a dashed ring over the part of the picture where the creature is.", body, defs)


def halo_svg():
    defs = ('<radialGradient id="h" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#FFF8E7" stop-opacity="0.9"/>'
            '<stop offset="0.6" stop-color="#FFF1A8" stop-opacity="0.55"/><stop offset="1" stop-color="#FFE066" stop-opacity="0"/></radialGradient>')
    return svg(240, 240, "The soft light that comes up behind a creature as it comes to life.", '<circle cx="120" cy="120" r="120" fill="url(#h)"/>', defs)


def mask_svg(key, level):
    w, h = level["picture"]
    holes = "".join(f'<circle cx="{c["x"]}" cy="{c["y"]}" r="{c["r"] * 1.5:.0f}" fill="url(#hole)"/>' for c in level["creatures"])
    defs = ('<radialGradient id="hole" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#000000"/>'
            '<stop offset="0.62" stop-color="#000000"/><stop offset="1" stop-color="#FFFFFF"/></radialGradient>'
            f'<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="{w}" height="{h}"><rect width="{w}" height="{h}" fill="#FFFFFF"/>{holes}</mask>')
    return svg(w, h, f"The dark overlay of level {key}: the picture dimmed but for the creature.",
               f'<rect width="{w}" height="{h}" fill="#1E140E" fill-opacity="0.66" mask="url(#m)"/>', defs)


def arrow_panel_svg():
    body = (f'<rect x="4" y="4" width="472" height="150" rx="30" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>'
            '<rect x="16" y="14" width="448" height="10" rx="5" fill="#FFFFFF" opacity="0.6"/>')
    return svg(480, 160, "The pull-up panel that holds Home and Map.", body)


def arrow_tab_svg(open_):
    arrow = ("M44 32 L65 52 L86 32" if open_ else "M44 52 L65 32 L86 52")
    body = (f'<path d="M6 84 L6 30 Q6 6 30 6 L100 6 Q124 6 124 30 L124 84 Z" fill="#F5C400" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            '<path d="M18 30 Q20 16 36 14" stroke="#FFF1A8" stroke-width="6" stroke-linecap="round" fill="none"/>'
            f'<path d="{arrow}" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(130, 86, "The panel's tab, " + ("open: an arrow down to close it." if open_ else "closed: an arrow up to open it."), body)


def sleeper_svg():
    body = (
        # a leaf to sleep on
        '<path d="M8 112 C40 70 150 64 194 104 C150 132 50 138 8 112 Z" fill="#5FAF4A" stroke="#2F6B30" stroke-width="4"/>'
        '<path d="M16 110 C70 100 130 98 186 104" fill="none" stroke="#2F6B30" stroke-width="3" stroke-linecap="round"/>'
        # a ladybird fast asleep, legs tucked, eyes shut
        f'<ellipse cx="104" cy="90" rx="46" ry="34" fill="#D8342C" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M104 58 L104 122" stroke="{INK}" stroke-width="3"/>'
        + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{INK}"/>' for x, y, r in
                  [(84, 76, 7), (124, 76, 7), (80, 100, 6), (128, 100, 6), (104, 66, 6), (96, 112, 4), (112, 112, 4)]) +
        '<path d="M78 66 Q92 58 100 60" stroke="#F0574A" stroke-width="5" stroke-linecap="round" fill="none"/>'
        f'<path d="M58 78 C46 70 34 74 32 88 C32 102 46 108 58 100 Z" fill="{INK}"/>'
        '<ellipse cx="46" cy="80" rx="6" ry="4" fill="#FFF8E7"/>'
        '<path d="M38 92 Q42 96 46 92" fill="none" stroke="#FFF8E7" stroke-width="2.5" stroke-linecap="round"/>'
        f'<path d="M40 72 C34 62 28 58 22 58" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
    )
    return svg(200, 140, "A ladybird asleep on a leaf: shown when taps find nothing, to say gently: look again.", body)


def z_svg():
    body = (f'<path d="M8 8 L34 8 L10 36 L36 36" fill="none" stroke="{INK}" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M8 8 L34 8 L10 36 L36 36" fill="none" stroke="#CDEFFC" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(44, 44, "One Z of a snore, drawn, not written.", body)


# --- the creatures coming to life ----------------------------------------------------------------------
def k(frame, tween=True, **pose):
    d = {"frame": frame, **pose}
    if tween:
        d["tween"] = True
    return d


def flaps(start, end, low=0.25, period=20):
    """Wing beats: scaleX of a wing from 1 down to `low` and back, every `period` frames."""
    keys, f = [], start
    while f + period <= end:
        keys += [k(f, scaleX=1), k(f + period // 2, scaleX=low)]
        f += period
    keys.append(k(f, tween=False, scaleX=1))
    return keys


ACT_FRAMES = 200


def wake_parts(kind):
    """The parts of one creature's own little animation: (part, first frame, last frame, keys)."""
    if kind == "mantis":
        return [("body", 1, 200, []),
                ("head", 1, 200, [k(20, rotation=0), k(34, rotation=-26, tween=False), k(80, rotation=-26), k(94, rotation=0),
                                  k(104, rotation=0), k(114, rotation=12, tween=False), k(124, rotation=12), k(134, rotation=0, tween=False)])]
    if kind == "caterpillar":
        return [("body", 1, 200, [k(15, rotation=0), k(35, rotation=-9), k(55, rotation=0), k(75, rotation=-9), k(95, rotation=0, tween=False)])]
    if kind == "skink":
        return [("body", 1, 200, [k(110, dx=0), k(126, dx=26, tween=False)]),
                ("lid", 30, 36, []), ("lid", 146, 152, [k(146, tween=False, dx=26)])]
    if kind in ("pepperedMoth", "greenMoth"):
        return [("wingL", 1, 200, flaps(14, 200)), ("wingR", 1, 200, flaps(14, 200)), ("body", 1, 200, [])]
    if kind == "underwing":
        return [("wingL", 1, 29, []), ("wingR", 1, 29, []),
                ("wingLOpen", 30, 200, [k(30, tween=False, scaleX=1)] + flaps(44, 200)),
                ("wingROpen", 30, 200, [k(30, tween=False, scaleX=1)] + flaps(44, 200)), ("body", 1, 200, [])]
    if kind in ("stickGreen", "stickBrown"):
        return [("body", 1, 200, [k(1, rotation=0), k(40, rotation=5), k(80, rotation=-5), k(120, rotation=5), k(160, rotation=0, tween=False)])]
    if kind == "grasshopper":
        return [("body", 1, 200, [k(40, dy=0, rotation=0), k(50, dy=-46, rotation=-8), k(60, dy=0, rotation=0, tween=False),
                                  k(100, dy=0, rotation=0), k(110, dy=-46, rotation=-8), k(120, dy=0, rotation=0, tween=False)])]
    if kind in ("frogGreen", "frogReed"):
        return [("body", 1, 200, []), ("lid", 24, 30, []), ("lid", 130, 136, []),
                ("throat", 46, 112, [k(46, scale=0.4), k(60, scale=1.15), k(74, scale=0.5), k(88, scale=1.15), k(102, scale=0.5), k(112, scale=0.3, tween=False)])]
    if kind == "kallima":
        wings = [k(40, scaleX=0.12), k(52, scaleX=1, tween=False)] + flaps(70, 200, 0.3)
        return [("closed", 1, 39, []), ("wingL", 40, 200, wings), ("wingR", 40, 200, wings), ("body", 40, 200, [])]
    if kind == "whiteEye":
        hop = [k(100, dy=0, rotation=0), k(108, dy=-24), k(116, dy=0), k(130, dy=0, rotation=0), k(140, rotation=-10), k(156, rotation=0, tween=False)]
        return [("body", 1, 200, hop), ("lid", 30, 35, []), ("lid", 80, 85, [])]
    raise KeyError(kind)


def part_symbol(kind, part):
    return f"FindPart_{kind}_{part}"


def add_creature(out, lib, kind, seed):
    """The creature's sprite parts, their pivot clips, its still look and its own animation."""
    d = C.draw(kind, seed)
    for part, (body, (px, py)) in d["parts"].items():
        pic = f"FindSprite_{kind}_{part}"
        lib[pic] = bitmap(out.art(ZOOM, f"{kind}-{part}", svg(240, 240, f"{kind}: the part {part}, on the creature's canvas.", body, d["defs"])))
        lib[part_symbol(kind, part)] = {"kind": "clip", "comment": f"Turns and scales about {px}, {py} of the canvas.",
                                        "children": [{"name": part, "picture": pic, "x": -px, "y": -py}]}

    def placed(part, first, last, keys, n):
        _, (px, py) = d["parts"][part]
        x0, y0 = px - 120, py - 120
        child = {"name": f"{part}{n}" if n else part, "symbol": part_symbol(kind, part), "x": x0, "y": y0}
        if (first, last) != (1, ACT_FRAMES):
            child["frames"] = [first, last]
        out_keys = []
        for key in keys:
            key = dict(key)
            if "dx" in key:
                key["x"] = x0 + key.pop("dx")
            if "dy" in key:
                key["y"] = y0 + key.pop("dy")
            out_keys.append(key)
        # a first keyframe on the span's first frame carries the starting pose
        if out_keys and out_keys[0]["frame"] == first:
            first_key = out_keys.pop(0)
            child.update({f: v for f, v in first_key.items() if f not in ("frame",)})
        if out_keys:
            child["keys"] = out_keys
        return child

    lib[f"FindAct_{kind}_still"] = {"kind": "clip", "comment": f"The {kind} as it sits, its canvas centre at the origin.",
                                    "children": [placed(p, 1, ACT_FRAMES, [], 0) for p in d["still"]]}
    seen = {}
    children = []
    for part, first, last, keys in wake_parts(kind):
        seen[part] = seen.get(part, 0) + 1
        children.append(placed(part, first, last, keys, seen[part] if seen[part] > 1 else 0))
    lib[f"FindAct_{kind}_wake"] = {"kind": "clip", "play": True, "frames": ACT_FRAMES, "stops": [ACT_FRAMES],
                                   "comment": f"The {kind} comes to life: plays once when shown and holds its last pose.",
                                   "children": children}


def fly_keys(x, y, s, start, rng, flip=False):
    dx = rng.choice([-1, 1]) * rng.uniform(140, 220)
    if flip:
        return [k(start, x=x, y=y, scaleX=-s, scaleY=s, alpha=1),
                k(start + 50, tween=False, x=round(x + dx), y=round(y - 260), scaleX=round(-s * 0.45, 3), scaleY=round(s * 0.45, 3), alpha=0)]
    return [k(start, x=x, y=y, scale=s, alpha=1), k(start + 50, tween=False, x=round(x + dx), y=round(y - 260), scale=round(s * 0.45, 3), alpha=0)]


def add_expression(lib, key, level):
    n = EXPRESSIONS.get(key, 1)
    rng = random.Random(f"expression-{key}")
    creatures = level["creatures"]
    variants = []
    for v in range(1, n + 1):
        children = []
        for j, c in enumerate(creatures, start=1):
            x, y, s = c["x"], c["y"], round(c["r"] / 100, 3)
            kind, flier = c["kind"], c["kind"] in C.FLIERS
            start = 1 + 14 * (j - 1) if v == 3 else 1
            halo = {"name": f"halo{j}", "symbol": "FindHaloGrow", "x": x, "y": y, "scale": round(s * 1.25, 3)}
            child = {"name": f"c{j}", "symbol": f"FindAct_{kind}_wake", "x": x, "y": y, "scale": s}
            # turned and facing as the painted creature is (one-variant levels only: J1's variants flip and hop)
            flip = n == 1 and c.get("flip", False)
            if n == 1 and c.get("angle"):
                child["rotation"] = c["angle"]
            if flip:
                del child["scale"]
                child.update({"scaleX": -s, "scaleY": s})
            if v == 2:
                child["symbol"] = f"FindAct_{kind}_still"
                if flier:
                    child["keys"] = fly_keys(x, y, s, 20, rng)
                else:
                    child["keys"] = [k(10, y=y), k(20, y=y - 30), k(30, y=y), k(40, y=y), k(50, y=y - 30), k(60, y=y, tween=False)]
            elif v == 4:
                child["symbol"] = f"FindAct_{kind}_still"
                child["keys"] = [k(15, scaleX=s), k(27, scaleX=-s, tween=False), k(90, scaleX=-s), k(102, scaleX=s, tween=False)]
            elif flier and v != 3:
                fly_at = {"kallima": 110, "whiteEye": 160}.get(kind, 90) if n == 1 else 150
                child["keys"] = fly_keys(x, y, s, fly_at, rng, flip)
            if start > 1:
                halo["frames"] = [start, ACT_FRAMES + 10]
                child["frames"] = [start, ACT_FRAMES + 10]
                if "keys" in child:
                    for key_ in child["keys"]:
                        key_["frame"] += start - 1
            children += [halo, child]
        name = f"Find_ExprV{key}_{v}"
        lib[name] = {"kind": "clip", "play": True, "frames": ACT_FRAMES + 10, "stops": [ACT_FRAMES + 10],
                     "comment": f"Level {key}, expression {v} of {n}: plays once from its start and holds its end.",
                     "children": children}
        variants.append(name)
    lib[f"Find_ExprMC{key}"] = {
        "kind": "clip", "frames": n + 1, "stops": list(range(2, n + 2)),
        "comment": "Frame 1 shows nothing; each of frames 2 on holds one expression, which a goto there starts.",
        "children": [{"name": f"v{v}", "symbol": name, "frames": v + 1} for v, name in enumerate(variants, start=1)]}


def hint_circles(key, level):
    """Where the hint glows: circles round the creatures, not centred on them, so that the hint shows the area
    only. Many creatures share a few circles, three bands from the top of the picture down."""
    cs = level["creatures"]
    if len(cs) == 1:
        c = cs[0]
        rng = random.Random(f"hint-{key}")
        a = rng.uniform(0, 2 * math.pi)
        off = 0.7 * c["r"]
        return [(round(c["x"] + off * math.cos(a)), round(c["y"] + off * math.sin(a)), round(c["r"] * 2.4))]
    ordered = sorted(cs, key=lambda c: (c["y"], c["x"]))
    bands = [ordered[i * len(ordered) // 3:(i + 1) * len(ordered) // 3] for i in range(3)]
    circles = []
    for band in bands:
        xs, ys = [c["x"] for c in band], [c["y"] for c in band]
        cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
        r = max(math.hypot(c["x"] - cx, c["y"] - cy) + c["r"] for c in band) + 40
        circles.append((round(cx), round(cy), round(r)))
    return circles


# --- the whole library ------------------------------------------------------------------------------------
def build():
    regions = json.load(open(os.path.join(HERE, "regions.json"), encoding="utf-8"))
    texts = json.load(open(os.path.join(HERE, "texts.json"), encoding="utf-8"))
    out, lib = Out(), {}
    labels = {key: i + 1 for i, key in enumerate(KEYS)}
    kinds_used = []
    for key in KEYS:
        for c in regions[key]["creatures"]:
            if c["kind"] not in kinds_used:
                kinds_used.append(c["kind"])

    # pictures shared by the cards
    lib["FindTopicCardArt"] = bitmap(out.art(ART, "topic-card", card_svg(780, 520, "The topic card: the creature, its name and the prompt to find it.")))
    lib["FindEndCardArt"] = bitmap(out.art(ART, "end-card", card_svg(760, 400, "The closing card: one true fact about the creature.", leaf=False)))
    lib["FindTapBadge"] = bitmap(out.art(ART, "tap-badge", tap_badge_svg()))
    portrait_kinds = list(kinds_used)
    for card in texts["quizCards"].values():
        if "kind" in card and card["kind"] not in portrait_kinds:
            portrait_kinds.append(card["kind"])
    for kind in portrait_kinds:
        lib[f"FindPortrait_{kind}"] = bitmap(out.art(ART, f"portrait-{kind}", portrait_svg(kind, 1, 330, f"The {kind} on its round portrait.")))
    ten = [c["kind"] for c in regions["J1"]["creatures"]][:5]
    lib["FindPortrait_ten"] = bitmap(out.art(ART, "portrait-ten", group_portrait_svg(ten, 1, 330, "Five of the ten creatures of the last level together.")))

    def portrait_of(key):
        cs = regions[key]["creatures"]
        return "FindPortrait_ten" if len(cs) > 1 else f"FindPortrait_{cs[0]['kind']}"

    # the star_mc of the topic card: frames 1-3 a worth of 1-3 stars not yet won, 4-6 the same won
    lib["FindTopicStarOff"] = bitmap(out.art(ART, "star-off", star_svg(72, False, "A star the level is worth, not yet won.")))
    lib["FindTopicStarOn"] = bitmap(out.art(ART, "star-on", star_svg(72, True, "A star won.")))
    star_children = []
    for f in range(1, 7):
        n, won = (f - 1) % 3 + 1, f > 3
        for i in range(n):
            x = (i - (n - 1) / 2) * 88
            star_children.append({"name": f"star{i + 1}", "picture": "FindTopicStarOn" if won else "FindTopicStarOff",
                                  "frames": f, "x": x - 36, "y": -36})
    lib["FindTopicStars"] = {"kind": "clip", "frames": 6, "comment": "Frames 1-3: one to three stars to win; 4-6: the same, won. Origin at the row's centre.",
                             "children": star_children}

    # per-level texts
    def lang_texts(name, fields, comment):
        children = []
        for lang in LANGS:
            for child_name, (x, y, t) in fields(lang).items():
                children.append({"name": child_name, "frames": lang, "x": x, "y": y, "text": t})
        lib[name] = {"kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3}, "comment": comment, "children": children}

    topic_children = [{"name": "bg", "picture": "FindTopicCardArt", "x": -6, "y": 130}]
    end_children = [{"name": "bg", "picture": "FindEndCardArt", "x": -380, "y": -200}]
    for key in KEYS:
        words = texts["levels"][key]
        lang_texts(f"Find_TopicText{key}", lambda lang, w=words: {
            # boxes tall enough for two lines of name and two of prompt in Andika's line height
            "name_txt": (0, 0, text(56 if lang == "en" else 64, w["name"][lang], 380, 184, bold=True)),
            "prompt_txt": (0, 192, text(40, w["prompt"][lang], 380, 132, color="#9E1F1B", bold=True)),
        }, f"The name and prompt of level {key}.")
        lang_texts(f"Find_EndText{key}", end_texts(texts["cardTitle"], words["fact"]), f"The fact of level {key}.")
        topic_children += [{"name": "portrait", "picture": portrait_of(key), "frames": key, "x": 24, "y": 172},
                           {"name": "txt_mc", "symbol": f"Find_TopicText{key}", "frames": key, "x": 376, "y": 172}]
        end_children += [{"name": "portrait", "picture": portrait_of(key), "frames": key, "x": -356, "y": -130, "scale": 0.62},
                         {"name": "txt_mc", "symbol": f"Find_EndText{key}", "frames": key, "x": -140, "y": -172}]
    topic_children += [{"name": "tap", "picture": "FindTapBadge", "x": 141, "y": 530},
                       {"name": "star_mc", "symbol": "FindTopicStars", "x": 566, "y": 580}]
    lib["Find_TopicTxt"] = {"kind": "clip", "labels": labels, "comment": "The topic card of each level, drawn in place on the scene (centre x 384); a tap on it starts play.",
                            "children": topic_children}
    for key in QUIZ_KEYS:
        card = texts["quizCards"][key]
        lang_texts(f"Find_EndText{key}", end_texts(card.get("title", texts["cardTitle"]), card["fact"]), f"The quiz's card {key}.")
        # the wrong-answer cards keep their left side free for the creature that raises its board there
        if "kind" in card:
            end_children.append({"name": "portrait", "picture": f"FindPortrait_{card['kind']}", "frames": key, "x": -356, "y": -130, "scale": 0.62})
        end_children.append({"name": "txt_mc", "symbol": f"Find_EndText{key}", "frames": key, "x": -140, "y": -172})
    end_labels = {**labels, **{key: len(KEYS) + i + 1 for i, key in enumerate(QUIZ_KEYS)}}
    end_children.append({"name": "close_btn", "symbol": "ButtonClose", "x": 322, "y": -144})
    lib["Find_EndTxt"] = {"kind": "clip", "labels": end_labels, "comment": "The closing card of each level; its origin is its centre, where the level puts it (384, 384).",
                          "children": end_children}

    # the layers over the picture, in picture pixels from its top-left corner
    lib["FindHintGlowArt"] = bitmap(out.art(ZOOM, "hint-glow", hint_glow_svg()))
    lib["FindHintGlowOne"] = centred("FindHintGlowArt", 400, 400, "The hint's glow about its centre.")
    lib["FindPromptGlow"] = {"kind": "clip", "play": True, "frames": 60, "comment": "The hint's glow breathing once a second.",
                             "children": [{"name": "ring", "symbol": "FindHintGlowOne", "tween": True,
                                           "keys": [{"frame": 30, "scale": 1.06, "tween": True}, {"frame": 60, "scale": 1}]}]}
    prompt_children, mask_children, expr_children = [], [], []
    for key in KEYS:
        level = regions[key]
        for i, (hx, hy, hr) in enumerate(hint_circles(key, level), start=1):
            prompt_children.append({"name": f"glow{i}" if i > 1 else "glow", "symbol": "FindPromptGlow", "frames": key,
                                    "x": hx, "y": hy, "scale": round(hr / 176, 3)})
        lib[f"FindMask{key}"] = bitmap(out.art(ART, f"mask-{key}", mask_svg(key, level)))
        mask_children.append({"name": "mask", "picture": f"FindMask{key}", "frames": key})
        add_expression(lib, key, level)
        expr_children.append({"name": "e_mc", "symbol": f"Find_ExprMC{key}", "frames": key})
    lib["Find_Prompt"] = {"kind": "clip", "labels": labels, "comment": "The hint of each level, placed from tools/find-cards/regions.json.", "children": prompt_children}
    lib["Find_BlackMask"] = {"kind": "clip", "labels": labels, "comment": "The dark overlay of each level's end card, placed from tools/find-cards/regions.json.", "children": mask_children}
    lib["Find_Expression"] = {"kind": "clip", "labels": labels, "comment": "Each level's creature coming to life where it hides; its e_mc starts an expression at frame 2 (to 5 on J1).",
                              "children": expr_children}
    lib["FindHaloArt"] = bitmap(out.art(ZOOM, "halo", halo_svg()))
    lib["FindHaloOne"] = centred("FindHaloArt", 240, 240, "The halo about its centre.")
    lib["FindHaloGrow"] = {"kind": "clip", "play": True, "frames": 20, "stops": [20], "comment": "The halo comes up and stays.",
                           "children": [{"name": "glow", "symbol": "FindHaloOne", "scale": 0.4, "alpha": 0, "tween": True,
                                         "keys": [{"frame": 20, "scale": 1, "alpha": 1}]}]}
    for kind in kinds_used:
        add_creature(out, lib, kind, 1)
    lib["Find_Hook"] = bitmap(out.art(ZOOM, "hook", hook_svg()))

    # the controller's own art: tools, badges, page arrows, end-card buttons, overlay switch
    add_button(out, lib, "ButtonPrompt", "yellow", "prompt", "The hint tool: a magnifying glass", scale=TOOL_SCALE, hit=TOOL_HIT)
    add_button(out, lib, "ButtonAns", "yellow", "ans", "The answer tool: an open eye", scale=TOOL_SCALE, hit=TOOL_HIT)
    add_button(out, lib, "ButtonTopic", "yellow", "topic", "The topic card again: a little card", scale=TOOL_SCALE, hit=TOOL_HIT)
    add_button(out, lib, "ButtonEndComment", "yellow", "comment", "The closing fact: an open book", scale=TOOL_SCALE, hit=TOOL_HIT)
    add_button(out, lib, "ButtonAgain", "yellow", "again", "Play the level again: a round arrow", scale=TOOL_SCALE, hit=TOOL_HIT)
    add_button(out, lib, "ButtonPageNext", "red", "next", "The next level, at the right edge of the screen", cx=-96)
    add_button(out, lib, "ButtonPagePrev", "red", "prev", "The level before, at the left edge of the screen", cx=96)
    add_button(out, lib, "FindMenuButton", "yellow", "map", "Back to the unit map: a folded map", cx=52, cy=52)
    add_button(out, lib, "FindShareButton", "yellow", "share", "Share (the level keeps it hidden)", cx=52, cy=52)
    lib["FindBadgeArt"] = bitmap(out.art(ART, "badge", badge_svg()))
    lib["NumCount"] = {"kind": "clip", "comment": "A tool's count on a red badge; the origin is the badge's centre.",
                       "children": [{"name": "bg", "picture": "FindBadgeArt", "x": -26, "y": -26},
                                    {"name": "txt", "x": -26, "y": -27, "text": text(30, "3", 52, 52, color="#FFF8E7", bold=True, multiline=False)}]}
    lib["FindMaskSwitchOff"] = bitmap(out.art(ART, "mask-switch-off", mask_switch_svg(False)))
    lib["FindMaskSwitchOn"] = bitmap(out.art(ART, "mask-switch-on", mask_switch_svg(True)))
    lib["Find_BtnMask"] = {"kind": "clip", "frames": 2, "comment": "The overlay switch: frame 1 overlay hidden, frame 2 shown. Origin at the face's centre.",
                           "children": [{"name": "face", "picture": "FindMaskSwitchOff", "frames": 1, "x": -56, "y": -54},
                                        {"name": "face", "picture": "FindMaskSwitchOn", "frames": 2, "x": -56, "y": -54}]}

    # the arrow panel: origin at its top-left, closed at y 752 (768 on iOS) with only the tab showing
    lib["FindArrowPanelArt"] = bitmap(out.art(ART, "arrow-panel", arrow_panel_svg()))
    lib["FindArrowTabUp"] = bitmap(out.art(ART, "arrow-tab-up", arrow_tab_svg(False)))
    lib["FindArrowTabDown"] = bitmap(out.art(ART, "arrow-tab-down", arrow_tab_svg(True)))
    lib["FindArrowTab"] = {"kind": "clip", "frames": 2, "comment": "Frame 1: panel closed (arrow up); frame 2: open (arrow down).",
                           "children": [{"name": "tab", "picture": "FindArrowTabUp", "frames": 1},
                                        {"name": "tab", "picture": "FindArrowTabDown", "frames": 2}]}
    arrow_children = [{"name": "body", "picture": "FindArrowPanelArt", "x": -40, "y": -4},
                      {"name": "btnArrow", "symbol": "FindArrowTab", "x": -5, "y": -98},
                      {"name": "home_btn", "symbol": "ButtonHome", "x": -2, "y": 8},
                      {"name": "menu_btn", "symbol": "FindMenuButton", "x": 216, "y": 8},
                      {"name": "share_btn", "symbol": "FindShareButton", "x": 470, "y": 8}]
    for lang in LANGS:
        arrow_children += [
            {"name": "home_txt", "frames": lang, "x": 106, "y": 30, "text": text(32 if lang == "en" else 36, texts["home"][lang], 104, 64, align="left", bold=True, multiline=False)},
            {"name": "map_txt", "frames": lang, "x": 324, "y": 30, "text": text(32 if lang == "en" else 36, texts["map"][lang], 104, 64, align="left", bold=True, multiline=False)}]
    lib["Find_ArrowTxt"] = {"kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3},
                            "comment": "The pull-up panel with Home and Map; drawn in place at x 0, its tab above the origin.",
                            "children": arrow_children}

    # the sleeping clip, drawn in place on the scene
    lib["FindSleeperArt"] = bitmap(out.art(ART, "sleeper", sleeper_svg()))
    lib["FindZArt"] = bitmap(out.art(ART, "z", z_svg()))
    lib["FindZOne"] = centred("FindZArt", 44, 44, "One Z about its centre.")
    zs = []
    for i in range(3):
        start = 1 + i * 33
        zs.append({"name": f"z{i + 1}", "symbol": "FindZOne", "x": 0, "y": 0, "scale": 0.5, "alpha": 0, "tween": True,
                   "keys": [{"frame": start, "x": 0, "y": 0, "scale": 0.5, "alpha": 0, "tween": True} if start > 1 else None,
                            {"frame": start + 12, "x": 16, "y": -40, "scale": 0.9, "alpha": 1, "tween": True},
                            {"frame": start + 33, "x": 44, "y": -120, "scale": 1.3, "alpha": 0}]})
        zs[-1]["keys"] = [key_ for key_ in zs[-1]["keys"] if key_]
    lib["FindZzz"] = {"kind": "clip", "play": True, "frames": 100, "comment": "Three Zs rising one after another, over and over.", "children": zs}
    lib["Find_ZZZMC"] = {"kind": "clip", "frames": 241,
                         "comment": "Frame 1: the ladybird asleep, still; from frame 2 she snores and breathes. Drawn in place, bottom right of the scene.",
                         "children": [{"name": "sleeper", "picture": "FindSleeperArt", "x": 640, "y": 560, "tween": True,
                                       "keys": [{"frame": 2, "tween": True}, {"frame": 60, "y": 556, "tween": True}, {"frame": 120, "y": 560, "tween": True},
                                                {"frame": 180, "y": 556, "tween": True}, {"frame": 240, "y": 560}]},
                                      {"name": "zzz", "symbol": "FindZzz", "frames": [2, 241], "x": 760, "y": 570}]}

    # the star display: the stars, the turning glow, the sparkle
    lib["FindStarBigArt"] = bitmap(out.art(ART, "star-big", star_svg(170, True, "A big star of the star display.")))
    lib["FindStarBigOne"] = centred("FindStarBigArt", 170, 170, "A big star about its centre.")
    big = []
    for n in (1, 2, 3):
        spots = {1: [(0, 0, 1.15)], 2: [(-100, 10, 1), (100, 10, 1)], 3: [(-190, 34, 0.95), (0, -10, 1.15), (190, 34, 0.95)]}[n]
        for i, (x, y, s) in enumerate(spots):
            big.append({"name": f"star{i + 1}", "symbol": "FindStarBigOne", "frames": n, "x": x, "y": y, "scale": s})
    lib["Star_Big"] = {"kind": "clip", "frames": 3, "comment": "Frames 1-3: one, two, three stars about the origin.", "children": big}
    lib["FindStarGlowArt"] = bitmap(out.art(ART, "star-glow", glow_svg()))
    lib["Star_Small"] = centred("FindStarGlowArt", 560, 560, "The glow behind the stars, about its centre.")
    lib["FindSparkleArt"] = bitmap(out.art(ART, "sparkle", sparkle_svg()))
    lib["Sprinkle"] = centred("FindSparkleArt", 32, 44, "One sparkle of a burst; it points along its flight.")

    doc = {"comment": "Written by tools/find-cards/make_cards.py from regions.json and texts.json: edit those and run it again.",
           "symbols": lib}
    out.files[LIBRARY] = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    return out.files


def options(doc, root):
    """The command line of every art script: --check to compare only, --root for the repository."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files in the tree; write nothing")
    parser.add_argument("--root", default=root, help="the repository (default: the one this script is in)")
    return parser.parse_args()


def box_text(size, words, width, height, bold=False, align="center", valign="middle", leading=0):
    """A text field of a fixed box in ink, for the other generators' libraries (centred unless told)."""
    t = {"size": size, "color": INK, "align": align, "verticalAlign": valign, "width": width, "height": height,
         "text": words}
    if bold:
        t["bold"] = True
    if leading:
        t["leading"] = leading
    return t


def language_clip(comment, per_language):
    """A clip with a frame per language; per_language(lang) gives that frame's children."""
    children = []
    for lang in LANGS:
        for child in per_language(lang):
            children.append(dict(child, frames=lang))
    return {"kind": "clip", "comment": comment, "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3},
            "children": children}


def sync(files, folders, root, check, tool, script):
    """Writes `files` (text, or bytes where the content is bytes) under `root` and removes what else lies in
    `folders`, or with `check` only compares them and says what differs. Returns the exit status."""
    stale = []
    for folder in folders:
        path = os.path.join(root, folder)
        if os.path.isdir(path):
            stale += [f"{folder}/{name}" for name in sorted(os.listdir(path)) if f"{folder}/{name}" not in files]
    if check:
        differ = []
        for rel, content in sorted(files.items()):
            try:
                binary = isinstance(content, bytes)
                with open(os.path.join(root, rel), "rb" if binary else "r", encoding=None if binary else "utf-8") as f:
                    if f.read() != content:
                        differ.append(rel)
            except OSError:
                differ.append(rel)
        name = os.path.basename(script)
        for rel in differ:
            print(f"{rel}: differs from what {name} writes")
        for rel in stale:
            print(f"{rel}: not written by {name}")
        if differ or stale:
            print(f"run {script} and commit what it writes")
            return 1
        print(f"{tool}: {len(files)} files as written")
        return 0
    for rel in stale:
        os.remove(os.path.join(root, rel))
    for rel, content in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        binary = isinstance(content, bytes)
        with open(path, "wb" if binary else "w", encoding=None if binary else "utf-8") as f:
            f.write(content)
    print(f"{tool}: wrote {len(files)} files")
    return 0


def main():
    args = options(__doc__, ROOT)
    return sync(build(), [f"assets/art/{ART}", f"assets/art/{ZOOM}"], args.root, args.check, "find-cards",
                "tools/find-cards/make_cards.py")


if __name__ == "__main__":
    sys.exit(main())
