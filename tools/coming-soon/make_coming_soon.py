#!/usr/bin/env python3
"""Writes the art of the coming-soon screen: its four pages, the promotion and the hopping frog.

    tools/coming-soon/make_coming_soon.py            write assets/library/coming-soon.json and the SVGs
    tools/coming-soon/make_coming_soon.py --check    only compare them with what is in the tree (exit 1 on a difference)

The words come from texts.json; the frog and the grasshopper are the hidden-object game's drawings
(tools/find-cards/creatures.py). The output is the same on every run.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "find-cards"))
import creatures as C  # noqa: E402
import make_cards as M  # noqa: E402

ART = "soon"                      # under assets/art
LIBRARY = "assets/library/coming-soon.json"
LANGS = ["en", "tc", "sc"]
INK = C.INK
CREAM = "#FFF3D6"

# Where things stand on a page, in scene coordinates: the card leaves room for the page arrows of both
# layouts (the narrow view's arrows reach in to x 22 and from x 746) and the close button above on the right.
CARD_X, CARD_Y, CARD_W, CARD_H = 50, 36, 670, 696
MID_X = CARD_X + CARD_W / 2
PICTURE_X, PICTURE_Y, PICTURE_W, PICTURE_H = 95, 290, 580, 250
PRO_X, PRO_Y = 330, 636           # the promotion's centre
FROG_X, FROG_Y, FROG_SIZE = 585, 572, 140
PORTRAIT = 130
PORTRAIT_Y = PICTURE_Y + 20


svg = M.svg


# --- pictures ---------------------------------------------------------------------------------------------
def card_svg():
    w, h = CARD_W + 20, CARD_H + 20
    defs = ('<linearGradient id="card" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF8E7"/>'
            '<stop offset="1" stop-color="#FFEFC8"/></linearGradient>'
            '<filter id="soft" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="8"/></filter>'
            '<g id="sprig" stroke="#2F6B30" stroke-width="3" stroke-linejoin="round">'
            '<path d="M0 0 C10 -22 34 -30 56 -24 C46 -4 24 6 0 0 Z" fill="#9BD56B"/>'
            '<path d="M0 0 C-4 -24 8 -46 28 -56 C34 -34 22 -12 0 0 Z" fill="#5FAF4A"/>'
            '<path d="M0 0 L40 -18 M0 0 L22 -40" stroke-width="2" fill="none"/></g>')
    body = (f'<rect x="14" y="22" width="{CARD_W}" height="{CARD_H}" rx="48" fill="{INK}" fill-opacity="0.3" filter="url(#soft)"/>'
            f'<rect x="10" y="10" width="{CARD_W}" height="{CARD_H}" rx="48" fill="url(#card)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="24" y="24" width="{CARD_W - 28}" height="{CARD_H - 28}" rx="36" fill="none" stroke="#E9C98E" '
            'stroke-width="4" stroke-dasharray="2 14" stroke-linecap="round"/>'
            f'<use href="#sprig" transform="translate(34 {h - 30}) rotate(-10)"/>')
    return svg(w, h, "The card of every page: cream, rounded, on a soft shadow, a leaf sprig in the lower corner.", body,
               defs)


def frame_svg(comment, inner, defs=""):
    """A picture of the page's width with rounded corners and an ink outline around what is inside."""
    w, h = PICTURE_W, PICTURE_H
    defs = f'<clipPath id="inside"><rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="32"/></clipPath>' + defs
    body = (f'<g clip-path="url(#inside)">{inner}</g>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="32" fill="none" stroke="{INK}" stroke-width="4"/>')
    return svg(w, h, comment, body, defs)


def flower(x, y, petal, r=11):
    petals = "".join(f'<circle cx="{x + dx}" cy="{y + dy}" r="{r}" fill="{petal}" stroke="{INK}" stroke-width="2"/>'
                     for dx, dy in ((0, -r), (r, 0), (0, r), (-r, 0)))
    return (f'<path d="M{x} {y + r} L{x} {y + 60}" stroke="#2F7D3A" stroke-width="5" stroke-linecap="round"/>'
            + petals + f'<circle cx="{x}" cy="{y}" r="{r * 0.8:.1f}" fill="#F5C400" stroke="{INK}" stroke-width="2"/>')


def garden_svg():
    defs = ('<linearGradient id="gSky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#CDEFFC"/>'
            '<stop offset="1" stop-color="#EAF8FE"/></linearGradient>'
            '<linearGradient id="gGrass" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9BD56B"/>'
            '<stop offset="1" stop-color="#5FAF4A"/></linearGradient>'
            '<radialGradient id="gPond" cx="0.4" cy="0.35" r="0.8"><stop offset="0" stop-color="#CDEFFC"/>'
            '<stop offset="1" stop-color="#5DB4DE"/></radialGradient>'
            '<radialGradient id="gHedge" cx="0.4" cy="0.3" r="0.8"><stop offset="0" stop-color="#5FAF4A"/>'
            '<stop offset="1" stop-color="#2F7D3A"/></radialGradient>')
    hedge = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#gHedge)" stroke="#2F6B30" stroke-width="3"/>'
                    for x, y, r in ((30, 120, 48), (84, 100, 52), (140, 118, 46), (190, 132, 40)))
    pads = "".join(f'<path d="M{x} {y} m-22 0 a22 10 0 1 0 44 0 a22 10 0 1 0 -44 0 Z M{x} {y} L{x + 20} {y - 6}" '
                   f'fill="#5FAF4A" stroke="#2F6B30" stroke-width="2.5"/>' for x, y in ((250, 196), (318, 214), (356, 186)))
    bed = (f'<rect x="420" y="176" width="170" height="60" rx="14" fill="#8A5A3B" stroke="{INK}" stroke-width="3"/>'
           + "".join(flower(x, y, c) for x, y, c in ((446, 128, "#F49AC1"), (486, 112, "#D8342C"), (526, 130, "#FFF8E7"),
                                                      (562, 114, "#F49AC1"))))
    meadow = "".join(f'<path d="M{x} 176 q4 -18 8 0" fill="none" stroke="#2F7D3A" stroke-width="3" stroke-linecap="round"/>'
                     for x in range(208, 420, 22))
    inner = (f'<rect width="{PICTURE_W}" height="{PICTURE_H}" fill="url(#gSky)"/>'
             '<circle cx="520" cy="46" r="26" fill="#FFE066" stroke="#F5C400" stroke-width="4"/>'
             '<path d="M0 150 Q140 120 290 146 T580 140 L580 250 L0 250 Z" fill="url(#gGrass)"/>'
             + hedge + meadow +
             f'<ellipse cx="300" cy="204" rx="110" ry="34" fill="url(#gPond)" stroke="{INK}" stroke-width="3"/>'
             '<path d="M230 198 Q260 188 290 196" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" fill="none" opacity="0.8"/>'
             + pads + '<circle cx="318" cy="210" r="6" fill="#F49AC1" stroke="#3B2A20" stroke-width="2"/>' + bed)
    return frame_svg("New gardens: a hedge, a meadow, a pond with lily pads and a flower bed under the sun.", inner, defs)


def portrait(comment, inner, defs=""):
    s = PORTRAIT
    defs = ('<radialGradient id="pBg" cx="0.4" cy="0.35" r="0.8"><stop offset="0" stop-color="#FFFFFF"/>'
            '<stop offset="1" stop-color="#CDEFFC"/></radialGradient>' + defs)
    body = (f'<circle cx="{s / 2}" cy="{s / 2}" r="{s / 2 - 4}" fill="url(#pBg)" stroke="{INK}" stroke-width="4"/>' + inner)
    return svg(s, s, comment, body, defs)


def snail_svg():
    defs = ('<radialGradient id="sShell" cx="0.4" cy="0.35" r="0.8"><stop offset="0" stop-color="#E9B27A"/>'
            '<stop offset="1" stop-color="#8A5A3B"/></radialGradient>'
            '<linearGradient id="sFoot" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#E6D7B4"/>'
            '<stop offset="1" stop-color="#B8A27A"/></linearGradient>')
    inner = (
        # the foot, the head rising at the front, two long tentacles with the eyes and two short ones
        f'<path d="M18 96 C30 88 80 88 92 84 C96 70 100 56 106 52 C114 50 118 60 116 72 C114 86 112 98 100 102 '
        f'C80 106 30 106 18 100 Z" fill="url(#sFoot)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M104 54 L98 30 M110 54 L114 30" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
        f'<path d="M104 54 L98 30 M110 54 L114 30" stroke="#D8C7A0" stroke-width="3" stroke-linecap="round"/>'
        f'<circle cx="98" cy="28" r="4" fill="{INK}"/><circle cx="114" cy="28" r="4" fill="{INK}"/>'
        f'<path d="M112 70 L122 66 M110 76 L120 78" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
        f'<path d="M104 66 Q108 70 112 66" stroke="{INK}" stroke-width="2" fill="none" stroke-linecap="round"/>'
        # the coiled shell on its back
        f'<circle cx="58" cy="62" r="30" fill="url(#sShell)" stroke="{INK}" stroke-width="3.5"/>'
        f'<path d="M58 62 m0 -4 a4 4 0 1 1 -4 4 a9 9 0 1 1 9 9 a15 15 0 1 1 -15 -15 a21 21 0 1 1 21 21" '
        f'fill="none" stroke="#6B4329" stroke-width="3" stroke-linecap="round"/>'
        '<path d="M40 44 Q48 36 60 36" stroke="#FFE4C4" stroke-width="4" stroke-linecap="round" fill="none"/>')
    return portrait("A garden snail from the side: its coiled shell on its back, eyes on the tips of the long "
                    "tentacles, two short ones below.", inner, defs)


def wing(x, y, dx, dy):
    return (f'<ellipse cx="{x + dx / 2}" cy="{y + dy / 2}" rx="{abs(dx) / 2}" ry="9" '
            f'transform="rotate({dy / max(abs(dx), 1) * 30:.1f} {x + dx / 2} {y + dy / 2})" fill="#EAF8FE" '
            f'fill-opacity="0.9" stroke="{INK}" stroke-width="2.5"/>')


def dragonfly_svg():
    defs = ('<linearGradient id="dBody" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#6FC6E8"/>'
            '<stop offset="1" stop-color="#2E86B0"/></linearGradient>')
    veins = "".join(f'<path d="M65 {y} L{x} {y + dy}" stroke="#8FD3F4" stroke-width="1.5"/>'
                    for x, y, dy in ((16, 42, -4), (114, 42, -4), (18, 56, 6), (112, 56, 6)))
    legs = "".join(f'<path d="M65 {y} L{65 + s * 14} {y + 6}" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
                   for y in (44, 49, 54) for s in (-1, 1))
    inner = (
        # four wings, two each side
        wing(65, 42, -52, -4) + wing(65, 42, 52, -4) + wing(65, 56, -50, 8) + wing(65, 56, 50, 8) + veins + legs +
        # the long thin abdomen, the thorax and the head with its big eyes
        f'<path d="M61 58 L62 114 Q65 120 68 114 L69 58 Z" fill="url(#dBody)" stroke="{INK}" stroke-width="2.5" '
        'stroke-linejoin="round"/>'
        + "".join(f'<path d="M62 {y} L68 {y}" stroke="#1F5E7E" stroke-width="2"/>' for y in range(68, 112, 9)) +
        f'<ellipse cx="65" cy="48" rx="9" ry="13" fill="url(#dBody)" stroke="{INK}" stroke-width="2.5"/>'
        f'<circle cx="58" cy="30" r="8" fill="#5FAF4A" stroke="{INK}" stroke-width="2.5"/>'
        f'<circle cx="72" cy="30" r="8" fill="#5FAF4A" stroke="{INK}" stroke-width="2.5"/>'
        '<circle cx="56" cy="27" r="2.5" fill="#FFFFFF"/><circle cx="70" cy="27" r="2.5" fill="#FFFFFF"/>')
    return portrait("A dragonfly from above: four clear wings, big eyes, six legs under the thorax and a long "
                    "thin abdomen.", inner, defs)


def bee_svg():
    defs = ('<radialGradient id="bAbd" cx="0.4" cy="0.3" r="0.8"><stop offset="0" stop-color="#FFE066"/>'
            '<stop offset="1" stop-color="#E0B000"/></radialGradient>'
            '<radialGradient id="bTh" cx="0.4" cy="0.3" r="0.8"><stop offset="0" stop-color="#D9A35A"/>'
            '<stop offset="1" stop-color="#8A5A3B"/></radialGradient>'
            '<clipPath id="bClip"><ellipse cx="65" cy="84" rx="20" ry="28"/></clipPath>')
    legs = "".join(f'<path d="M65 {y} L{65 + s * 24} {y + dy} L{65 + s * 28} {y + dy + 10}" fill="none" stroke="{INK}" '
                   'stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
                   for y, dy in ((48, -8), (54, 4), (60, 16)) for s in (-1, 1))
    inner = (
        legs +
        # two wings each side, the fore wing over the hind wing
        f'<ellipse cx="40" cy="62" rx="22" ry="11" transform="rotate(25 40 62)" fill="#EAF8FE" fill-opacity="0.9" '
        f'stroke="{INK}" stroke-width="2.5"/>'
        f'<ellipse cx="90" cy="62" rx="22" ry="11" transform="rotate(-25 90 62)" fill="#EAF8FE" fill-opacity="0.9" '
        f'stroke="{INK}" stroke-width="2.5"/>'
        f'<ellipse cx="36" cy="46" rx="28" ry="13" transform="rotate(10 36 46)" fill="#FFFFFF" fill-opacity="0.85" '
        f'stroke="{INK}" stroke-width="2.5"/>'
        f'<ellipse cx="94" cy="46" rx="28" ry="13" transform="rotate(-10 94 46)" fill="#FFFFFF" fill-opacity="0.85" '
        f'stroke="{INK}" stroke-width="2.5"/>'
        # the striped abdomen, the furry thorax, the head with elbowed antennae
        f'<ellipse cx="65" cy="84" rx="20" ry="28" fill="url(#bAbd)"/>'
        f'<g clip-path="url(#bClip)">' + "".join(f'<rect x="40" y="{y}" width="50" height="7" fill="{INK}"/>'
                                                 for y in (72, 86, 100)) + '</g>'
        f'<ellipse cx="65" cy="84" rx="20" ry="28" fill="none" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="65" cy="52" r="14" fill="url(#bTh)" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="65" cy="32" r="10" fill="#4A3A2C" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M60 24 L54 14 L46 12 M70 24 L76 14 L84 12" fill="none" stroke="{INK}" stroke-width="3" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
        '<circle cx="61" cy="29" r="2" fill="#FFFFFF"/><circle cx="69" cy="29" r="2" fill="#FFFFFF"/>')
    return portrait("A bee from above: two wings each side, six legs, elbowed antennae, a furry thorax and a "
                    "striped abdomen.", inner, defs)


ANSWERS = [(326, "#FFF8E7"), (424, "#9BD56B"), (522, "#FFF8E7")]   # x of the three answer circles; 6 is right
ANSWER_Y, ANSWER_R = 125, 38


def quiz_svg():
    hopper = C.draw("grasshopper", 0)
    defs = ('<linearGradient id="qBg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#CDEFFC"/>'
            '<stop offset="1" stop-color="#EAF8FE"/></linearGradient>' + hopper["defs"])
    body_svg = hopper["parts"]["body"][0]
    answers = "".join(f'<circle cx="{x}" cy="{ANSWER_Y + 6}" r="{ANSWER_R}" fill="#B98A00" stroke="{INK}" stroke-width="4"/>'
                      f'<circle cx="{x}" cy="{ANSWER_Y}" r="{ANSWER_R}" fill="{c}" stroke="{INK}" stroke-width="4"/>'
                      for x, c in ANSWERS)
    mark = "M436 152 l8 10 l16 -22"
    tick = (f'<path d="{mark}" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round" '
            f'stroke-linejoin="round"/><path d="{mark}" fill="none" stroke="#FFFFFF" stroke-width="4" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    inner = (f'<rect width="{PICTURE_W}" height="{PICTURE_H}" fill="url(#qBg)"/>'
             f'<rect x="28" y="22" width="240" height="206" rx="22" fill="#FFF3D6" stroke="{INK}" stroke-width="4"/>'
             '<path d="M44 200 Q150 176 252 200 L252 212 L44 212 Z" fill="#9BD56B"/>'
             f'<g transform="translate(48 10) scale(0.84)">{body_svg}</g>' + answers + tick)
    return frame_svg("A quiz question: a grasshopper in a picture frame and three round answers, the middle one "
                     "right, with a tick.", inner, defs)


def star(cx, cy, r):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    return (f'<path d="M{" L".join(pts)} Z" fill="#F5C400" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')


def tablet_svg():
    defs = ('<linearGradient id="tBg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF3D6"/>'
            '<stop offset="1" stop-color="#F7E2B4"/></linearGradient>'
            '<linearGradient id="tSky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD3F4"/>'
            '<stop offset="1" stop-color="#CDEFFC"/></linearGradient>'
            '<clipPath id="tScreen"><rect x="150" y="46" width="280" height="166" rx="12"/></clipPath>')
    screen = ('<rect x="150" y="46" width="280" height="166" fill="url(#tSky)"/>'
              '<path d="M150 160 Q240 130 330 156 T430 150 L430 212 L150 212 Z" fill="#5FAF4A"/>'
              + flower(200, 150, "#F49AC1", 8) + flower(392, 146, "#D8342C", 8) +
              f'<ellipse cx="300" cy="190" rx="26" ry="18" fill="#6CC24A" stroke="{INK}" stroke-width="3"/>'
              f'<circle cx="290" cy="174" r="7" fill="#A8E27A" stroke="{INK}" stroke-width="2.5"/>'
              f'<circle cx="310" cy="174" r="7" fill="#A8E27A" stroke="{INK}" stroke-width="2.5"/>'
              f'<circle cx="290" cy="174" r="3" fill="{INK}"/><circle cx="310" cy="174" r="3" fill="{INK}"/>')
    inner = (f'<rect width="{PICTURE_W}" height="{PICTURE_H}" fill="url(#tBg)"/>'
             f'<rect x="134" y="36" width="312" height="196" rx="26" fill="{INK}" fill-opacity="0.25" transform="translate(6 8)"/>'
             f'<rect x="134" y="30" width="312" height="198" rx="26" fill="#6B4329" stroke="{INK}" stroke-width="4"/>'
             f'<g clip-path="url(#tScreen)">{screen}</g>'
             f'<rect x="150" y="46" width="280" height="166" rx="12" fill="none" stroke="{INK}" stroke-width="3"/>'
             + star(70, 90, 34) + star(510, 80, 30) + star(500, 180, 24) + star(82, 186, 22))
    return frame_svg("The full game: a tablet showing a sunny garden with a frog, and gold stars around it.", inner, defs)


def pill(w, h, fill, lip, comment, shine=None, dashed=False, glyph=""):
    """A rounded pill centred in its picture; with a lip it looks like a button that can be pressed."""
    pw, ph = w + 8, h + 16
    body = ""
    if lip:
        body += f'<rect x="4" y="12" width="{w}" height="{h}" rx="{h / 2}" fill="{lip}" stroke="{INK}" stroke-width="4"/>'
    body += f'<rect x="4" y="4" width="{w}" height="{h}" rx="{h / 2}" fill="{fill}" stroke="{INK}" stroke-width="4"/>'
    if dashed:
        body += (f'<rect x="14" y="14" width="{w - 20}" height="{h - 20}" rx="{(h - 20) / 2}" fill="none" '
                 'stroke="#E9C98E" stroke-width="4" stroke-dasharray="2 12" stroke-linecap="round"/>')
    if shine:
        body += (f'<path d="M{h / 2} 20 Q{h / 2 + 10} 12 {h / 2 + 60} 12" stroke="{shine}" stroke-width="7" '
                 'stroke-linecap="round" fill="none"/>')
    return svg(pw, ph, comment, body + glyph)


PRO_W, PRO_H = 400, 96


def pro_pictures():
    gift = (f'<rect x="30" y="34" width="44" height="36" rx="6" fill="#D8342C" stroke="{INK}" stroke-width="3.5"/>'
            f'<rect x="26" y="26" width="52" height="14" rx="5" fill="#F0574A" stroke="{INK}" stroke-width="3.5"/>'
            f'<path d="M52 26 L52 70" stroke="#F5C400" stroke-width="6"/>'
            f'<path d="M52 26 C40 10 30 18 40 26 M52 26 C64 10 74 18 64 26" fill="none" stroke="{INK}" stroke-width="3"/>')
    sprout = (f'<path d="M52 74 L52 46" stroke="#2F7D3A" stroke-width="5" stroke-linecap="round"/>'
              '<path d="M52 52 C40 36 26 40 24 48 C34 56 46 56 52 52 Z" fill="#9BD56B" stroke="#2F6B30" stroke-width="3"/>'
              '<path d="M52 46 C62 28 78 30 80 38 C70 48 58 50 52 46 Z" fill="#5FAF4A" stroke="#2F6B30" stroke-width="3"/>'
              '<ellipse cx="52" cy="78" rx="18" ry="6" fill="#8A5A3B" stroke="#3B2A20" stroke-width="3"/>')
    star_glyph = star(52, 52, 26)
    return {
        "pro-soon": pill(PRO_W, PRO_H, CREAM, None, "The coming-soon badge: a flat cream pill with a dotted edge and a "
                         "sprout; nothing to press.", dashed=True, glyph=sprout),
        "pro-get": pill(PRO_W, PRO_H, "#F5C400", "#B98A00", "The promotion of the full game: a buttercup button on its "
                        "lip with a shine and a gift, to be pressed.", shine="#FFF1A8", glyph=gift),
        "pro-show": pill(PRO_W, PRO_H, CREAM, None, "The full game shown without a way to press it: a flat cream pill "
                         "with a gold star.", glyph=star_glyph),
    }


def frog_svgs():
    frog = C.draw("frogGreen", 0)
    parts = frog["parts"]
    s = FROG_SIZE
    return {
        "frog": C.svg_of(frog["defs"], parts["body"][0] + parts["throat"][0], s, s,
                         "The hopping frog of the coming-soon pages (the hidden-object game's green frog)."),
        "frog-lid": C.svg_of(frog["defs"], parts["lid"][0], s, s, "The frog's eyelids, shut for a blink."),
    }


# --- the library ------------------------------------------------------------------------------------------
def frog_clip():
    """Still on frame 1; from frame 2 a hop (crouch, jump, land, settle) and a blink, looping every 2 s."""
    s = FROG_SIZE

    def pose(scale_x, scale_y, lift):
        # Feet stay on the ground line (the picture's bottom) and the frog stays centred while it squashes.
        return {"x": round((s - scale_x * s) / 2, 2), "y": round(s - scale_y * s - lift, 2),
                "scaleX": scale_x, "scaleY": scale_y}

    hop = [(2, pose(1, 1, 0)), (12, pose(1.06, 0.88, 0)), (26, pose(0.95, 1.06, 60)), (40, pose(1.08, 0.9, 0)),
           (48, pose(1, 1, 0))]
    body_keys = [dict(p, frame=f, tween=f != hop[-1][0]) for f, p in hop[1:]]
    shadow = {"name": "shadow", "shape": {"type": "circle", "x": 0, "y": 0, "radius": 56, "fill": INK, "fillAlpha": 0.22},
              "x": s / 2, "y": s - 8, "scaleY": 0.22, "tween": True,
              "keys": [{"frame": 12, "scaleX": 1.06, "scaleY": 0.24, "tween": True},
                       {"frame": 26, "scaleX": 0.7, "scaleY": 0.16, "alpha": 0.6, "tween": True},
                       {"frame": 40, "scaleX": 1.08, "scaleY": 0.24, "alpha": 1, "tween": True},
                       {"frame": 48, "scaleX": 1, "scaleY": 0.22}]}
    return {"kind": "clip", "frames": 120,
            "comment": "The figure of the coming-soon pages. Frame 1 holds still; played from frame 2 it hops and "
                       "blinks, over and over.",
            "children": [shadow,
                         dict({"name": "body", "picture": "SoonFrog", "tween": True, "keys": body_keys}, **hop[0][1]),
                         {"name": "lid", "picture": "SoonFrogLid", "frames": [84, 92]}]}


def page_children(texts):
    out = [{"name": "card", "picture": "SoonCard", "x": CARD_X - 10, "y": CARD_Y - 10}]
    pictures = {1: "SoonGarden", 3: "SoonQuiz", 4: "SoonTablet"}
    for page in range(1, 5):
        if page in pictures:
            out.append({"name": "picture", "picture": pictures[page], "frames": page, "x": PICTURE_X, "y": PICTURE_Y})
        else:
            step = PORTRAIT + 16
            first = MID_X - (4 * PORTRAIT + 3 * 16) / 2
            for i, (name, art) in enumerate([("ladybird", None), ("snail", "SoonSnail"), ("dragonfly", "SoonDragonfly"),
                                             ("bee", "SoonBee")]):
                x = first + i * step
                if art:
                    out.append({"name": name, "picture": art, "frames": page, "x": x, "y": PORTRAIT_Y})
                else:
                    out.append({"name": "ladybirdBg", "picture": "SoonPortrait", "frames": page, "x": x, "y": PORTRAIT_Y})
                    out.append({"name": name, "picture": "FriendLadybird", "frames": page, "x": x + 8, "y": PORTRAIT_Y + 12,
                                "scale": 0.44})
        out.append({"name": "txt_mc", "symbol": f"ComingSoonText{page}", "frames": page})
    for i, (x, _) in enumerate(ANSWERS):
        out.append({"name": f"answer{i + 1}_txt", "frames": 3,
                    "text": M.box_text(52, str(4 + 2 * i), 2 * ANSWER_R, 2 * ANSWER_R, bold=True),
                    "x": PICTURE_X + x - ANSWER_R, "y": PICTURE_Y + ANSWER_Y - ANSWER_R})
    out.append({"name": "pro_mc", "symbol": "ComingSoonPro", "x": PRO_X, "y": PRO_Y})
    out.append({"name": "monkey2_mc", "symbol": "ComingSoonFrog", "x": FROG_X, "y": FROG_Y})
    return out


def page_text(page, words):
    def children(lang):
        zh = lang != "en"
        # Andika's lines stand far apart: English runs a little tighter than its font's own spacing.
        kids = [{"name": "title_txt", "text": M.box_text(60 if zh else 52, words["title"][lang], 600, 84, bold=True),
                 "x": MID_X - 300, "y": CARD_Y + 26},
                {"name": "body_txt",
                 "text": M.box_text(36 if zh else 32, words["body"][lang], 580, 148, leading=0 if zh else -10),
                 "x": MID_X - 290, "y": CARD_Y + 108}]
        if "fact" in words:
            kids.append({"name": "fact_txt", "text": M.box_text(34 if zh else 30, words["fact"][lang], 600, 50),
                         "x": MID_X - 300, "y": PORTRAIT_Y + PORTRAIT + 62})
        for i, name in enumerate(words.get("names", [])):
            x = MID_X - (4 * PORTRAIT + 3 * 16) / 2 + i * (PORTRAIT + 16)
            kids.append({"name": f"name{i + 1}_txt",
                         "text": M.box_text(34 if zh else 30, name[lang], PORTRAIT + 16, 50, bold=True),
                         "x": x - 8, "y": PORTRAIT_Y + PORTRAIT + 6})
        return kids
    return M.language_clip(f"The words of page {page}, one frame per language.", children)


def label_clip(comment, words):
    def children(lang):
        zh = lang != "en"
        return [{"name": "label_txt",
                 "text": M.box_text(36 if zh else 32, words[lang], PRO_W - 120, PRO_H - 16, bold=True),
                 "x": -PRO_W / 2 + 96, "y": -PRO_H / 2 + 4}]
    return M.language_clip(comment, children)


# Library pictures by class name, and the SVG under assets/art/soon each one shows.
PICTURES = {"SoonCard": "card", "SoonGarden": "garden", "SoonQuiz": "quiz", "SoonTablet": "tablet",
            "SoonPortrait": "portrait", "SoonSnail": "snail", "SoonDragonfly": "dragonfly", "SoonBee": "bee",
            "SoonFrog": "frog", "SoonFrogLid": "frog-lid", "SoonProSoon": "pro-soon", "SoonProGet": "pro-get",
            "SoonProShow": "pro-show"}


def library(texts):
    px, py = -(PRO_W + 8) / 2, -(PRO_H + 8) / 2
    symbols = {name: {"kind": "bitmap", "art": f"{ART}/{svg_name}"} for name, svg_name in PICTURES.items()}
    symbols.update({
        "ComingSoonSoonText": label_clip("The badge's words.", texts["soon"]),
        "ComingSoonGetText": label_clip("The promotion's words.", texts["getFull"]),
        "ComingSoonPro": {
            "kind": "clip", "frames": 3,
            "comment": "The promotion, centred on its origin: 1 the coming-soon badge, 2 the full game's button "
                       "(Android), 3 the full game shown without a button (iOS).",
            "children": [{"name": "badge", "picture": "SoonProSoon", "frames": 1, "x": px, "y": py},
                         {"name": "soon_mc", "symbol": "ComingSoonSoonText", "frames": 1},
                         {"name": "button", "picture": "SoonProGet", "frames": 2, "x": px, "y": py},
                         {"name": "get_mc", "symbol": "ComingSoonGetText", "frames": 2},
                         {"name": "card", "picture": "SoonProShow", "frames": 3, "x": px, "y": py},
                         {"name": "show_mc", "symbol": "ComingSoonGetText", "frames": 3}]},
        "ComingSoonFrog": frog_clip(),
        "ComingSoon": {
            "kind": "clip", "frames": 4,
            "comment": "The coming-soon screen, one page a frame: new gardens, new creatures, new quiz questions and "
                       "the full game. The code adds the background, the close button and the page arrows.",
            "children": page_children(texts)},
    })
    for page, words in enumerate(texts["pages"], start=1):
        symbols[f"ComingSoonText{page}"] = page_text(page, words)
    return {"comment": "Written by tools/coming-soon/make_coming_soon.py from its texts.json; edit those and run it.",
            "symbols": symbols}


def build():
    with open(os.path.join(HERE, "texts.json"), encoding="utf-8") as f:
        texts = json.load(f)
    art = {"card": card_svg(), "garden": garden_svg(), "quiz": quiz_svg(), "tablet": tablet_svg(),
           "portrait": portrait("The round backdrop of a creature's portrait.", ""),
           "snail": snail_svg(), "dragonfly": dragonfly_svg(), "bee": bee_svg()}
    art.update(pro_pictures())
    art.update(frog_svgs())
    files = {f"assets/art/{ART}/{name}.svg": content for name, content in art.items()}
    files[LIBRARY] = json.dumps(library(texts), ensure_ascii=False, indent=1) + "\n"
    return files


def main():
    args = M.options(__doc__, ROOT)
    return M.sync(build(), [f"assets/art/{ART}"], args.root, args.check, "coming-soon",
                  "tools/coming-soon/make_coming_soon.py")


if __name__ == "__main__":
    sys.exit(main())
