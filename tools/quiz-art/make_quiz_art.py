#!/usr/bin/env python3
"""Writes the art of the quiz's frame: the garden and the drawing pad behind it, the paper sheet, the level
table with its cards, the tick and the cross, the frog raising its board, and the two result boards.

    tools/quiz-art/make_quiz_art.py            write assets/library/quiz.json and the SVGs under assets/art/quiz/
    tools/quiz-art/make_quiz_art.py --check    only compare them with what is in the tree (exit 1 on a difference)

Everything is drawn in scene coordinates, as every screen is: the visible strip runs from x -256 to 1024 in
the wide layout and from -128 to 896 in the narrow one, 768 high. The paper lies where a level's torn sheet
is drawn, (-128, 150) to (896, 750); the table keeps clear of the banner from y 590 down.
Sources: texts.json (the words). The output is the same for the same sources.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "find-cards"))
import make_cards as M  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = "quiz"
LIBRARY = "assets/library/quiz.json"
LANGS = ["en", "tc", "sc"]

INK = "#3B2A20"
CREAM = "#FFF3D6"
CLOUD = "#FFF8E7"
LEAF_DEEP = "#2F7D3A"
LEAF_LINE = "#2F6B30"

# Where things sit, in scene coordinates.
GARDEN_X = -256          # the garden picture reaches from here to 1152, past the wide view on either side
GARDEN_W = 1408
PAPER_X, PAPER_Y, PAPER_W, PAPER_H = -128, 150, 1024, 600
CARD_W, CARD_H = 244, 346          # a card's picture: a 236 x 330 face over an 8 px lip
CARD_Y = 194
CARD_CENTRES = [114, 384, 654]      # three across the middle of the narrow view (centre 384)
HOME_AT = (-68, 44)                 # the quit button's face, top-left, as on the unit map's narrow layout
BOARD_X, BOARD_Y, BOARD_W, BOARD_H = -56, 160, 880, 430
SINK = 8                            # a pressed card sinks onto its lip


class Out(M.Out):
    """The files to write; pictures go to this tool's art folder."""

    def art(self, name, text):
        return super().art(ART, name, text)


svg = M.svg


def lgrad(id_, stops, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rgrad(id_, stops, cx=0.38, cy=0.3, r=0.8):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


def star_path(cx, cy, r_out, r_in, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        a = -math.pi / 2 + turn + i * math.pi / points
        r = r_out if i % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def gold_star(cx, cy, r, grad_id):
    return (f'<path d="{star_path(cx, cy + r * 0.08, r, r * 0.45)}" fill="#B98A00" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="{star_path(cx, cy, r, r * 0.45)}" fill="url(#{grad_id})" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')


GOLD = rgrad("gold", [(0, "#FFF2A6"), (0.55, "#FFD21F"), (1, "#E0A800")], 0.4, 0.35, 0.7)


# --- library helpers ------------------------------------------------------------------------------------
def bitmap(art):
    return {"kind": "bitmap", "art": art}


def text(size, words, width, height, color=INK, align="center", valign="middle", bold=True, multiline=True, leading=0):
    t = {"size": size, "color": color, "bold": bold, "align": align, "verticalAlign": valign, "width": width,
         "height": height, "text": words}
    if leading:
        t["leading"] = leading
    if not multiline:
        t["multiline"] = False
        t["wordWrap"] = False
    return t


def lang_clip(comment, fields):
    """A clip with one frame per language; fields(lang) gives its texts there: name -> (x, y, text)."""
    children = []
    for lang in LANGS:
        for name, (x, y, t) in fields(lang).items():
            children.append({"name": name, "frames": lang, "x": x, "y": y, "text": t})
    return {"kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3}, "comment": comment,
            "children": children}


def zh(lang, en_size, zh_size):
    return en_size if lang == "en" else zh_size


# --- the garden and the pad ----------------------------------------------------------------------------
def daisy(x, y, s=1.0):
    petals = "".join(f'<ellipse cx="0" cy="-14" rx="6.5" ry="12" transform="rotate({a})"/>' for a in range(0, 360, 45))
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M0 10 Q-2 40 2 70" stroke="{LEAF_LINE}" stroke-width="4" fill="none" stroke-linecap="round"/>'
            f'<g fill="{CLOUD}" stroke="#C9B9A0" stroke-width="2">{petals}</g>'
            f'<circle r="8" fill="#F5C400" stroke="#B98A00" stroke-width="2"/></g>')


def tulip(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M0 0 Q4 50 0 96" stroke="{LEAF_LINE}" stroke-width="5" fill="none" stroke-linecap="round"/>'
            f'<path d="M0 70 C-24 56 -30 36 -22 24 C-12 40 -4 52 0 70 Z" fill="#5FAF4A" stroke="{LEAF_LINE}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M-18 -28 L-8 -14 L0 -32 L8 -14 L18 -28 C22 -6 14 8 0 8 C-14 8 -22 -6 -18 -28 Z" fill="#F49AC1" stroke="#B05C82" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M-10 -12 Q-8 0 0 2" stroke="#FBD0E2" stroke-width="3" fill="none" stroke-linecap="round"/></g>')


def grass_tuft(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})" fill="none" stroke-linecap="round">'
            f'<path d="M0 0 Q-6 -26 -18 -44" stroke="{LEAF_LINE}" stroke-width="5"/><path d="M6 0 Q8 -34 2 -58" stroke="#3F8F3A" stroke-width="5"/>'
            f'<path d="M12 0 Q20 -24 34 -38" stroke="{LEAF_LINE}" stroke-width="5"/></g>')


def cloud(x, y, s=1.0):
    return (f'<g transform="translate({x} {y}) scale({s})"><path d="M0 40 C-6 18 18 6 34 16 C42 -6 80 -8 90 14 C106 4 130 14 128 36 '
            f'C140 40 140 60 124 62 L8 62 C-8 62 -10 44 0 40 Z" fill="url(#cloud)" stroke="#D6EAF2" stroke-width="3"/></g>')


def garden_svg():
    """Sky, sun and clouds, far hills, a meadow with flowers at the sides, and the drawing pad's board."""
    W, H = GARDEN_W, 768
    px = lambda x: x - GARDEN_X  # scene x to picture x
    defs = (lgrad("sky", [(0, "#8FD3F4"), (0.55, "#B5E3F8"), (1, "#DDF4FC")]) +
            rgrad("glow", [(0, "#FFF8E7"), (0.5, "#FFF3D6"), (1, "#CDEFFC")], 0.5, 0.5, 0.5) +
            rgrad("sun", [(0, "#FFF1A8"), (0.6, "#FFD94A"), (1, "#F5C400")], 0.4, 0.35, 0.7) +
            lgrad("cloud", [(0, "#FFFDF6"), (0.7, CLOUD), (1, "#E4F3F8")]) +
            lgrad("farHill", [(0, "#C6E8CB"), (1, "#AEDBB3")]) +
            lgrad("meadow", [(0, "#7CC35A"), (0.5, "#5FAF4A"), (1, "#4A9A3E")]) +
            lgrad("board", [(0, "#C99A5A"), (1, "#8A5A3B")]) +
            lgrad("tape", [(0, "#4E9A48"), (1, LEAF_DEEP)]))
    x0, x1 = px(PAPER_X - 14), px(PAPER_X + PAPER_W + 14)
    body = (
        f'<rect width="{W}" height="{H}" fill="url(#sky)"/>'
        f'<circle cx="{px(800)}" cy="70" r="150" fill="url(#glow)" opacity="0.7"/>'
        f'<circle cx="{px(800)}" cy="70" r="46" fill="url(#sun)" stroke="#E0B000" stroke-width="3"/>'
        + cloud(px(-230), 40, 0.8) + cloud(px(170), 26, 0.9) + cloud(px(470), 60, 0.7) + cloud(px(960), 34, 0.85) +
        # far hills, pale and blue with distance, then the near meadow
        f'<path d="M0 520 C200 470 420 500 640 480 C860 460 1100 500 {W} 470 L{W} {H} L0 {H} Z" fill="url(#farHill)"/>'
        f'<path d="M0 640 C240 600 520 630 760 610 C1000 590 1220 630 {W} 600 L{W} {H} L0 {H} Z" fill="url(#meadow)"/>'
        # the pad: a board a little larger than the paper, with its shadow, and the green tape that binds the sheets
        f'<rect x="{x0 + 8}" y="142" width="{x1 - x0}" height="{H - 130}" rx="22" fill="{INK}" opacity="0.25"/>'
        f'<rect x="{x0}" y="132" width="{x1 - x0}" height="{H - 112}" rx="22" fill="url(#board)" stroke="{INK}" stroke-width="4"/>'
        f'<rect x="{x0 + 14}" y="146" width="{x1 - x0 - 28}" height="{H}" fill="#6B4329" opacity="0.35"/>'
        f'<rect x="{x0 - 4}" y="118" width="{x1 - x0 + 8}" height="36" rx="14" fill="url(#tape)" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M{x0 + 16} 128 L{x1 - 16} 128" stroke="#9BD56B" stroke-width="5" stroke-linecap="round" opacity="0.7"/>'
    )
    # flowers and grass at the sides, which only the wide view shows in full
    for x, y, s in [(-238, 640, 0.9), (-190, 700, 1.0), (-150, 610, 0.8), (940, 650, 0.9), (1000, 700, 1.0), (1090, 620, 0.8)]:
        body += grass_tuft(px(x), y + 50, s)
    for x, y, s in [(-214, 600, 1.0), (-160, 660, 0.9), (960, 610, 1.0), (1060, 660, 0.9), (1120, 590, 0.8)]:
        body += daisy(px(x), y, s)
    for x, y, s in [(-240, 560, 0.9), (1010, 560, 1.0)]:
        body += tulip(px(x), y, s)
    return svg(W, H, "The quiz's garden: sky, far hills, a meadow with flowers at the sides, and the board of the drawing "
               "pad with its green tape, on which the sheets lie. Placed at scene x -256.", body, defs)


def paper_svg():
    """One sheet of drawing paper, 1024 x 600, with a row of perforations along its top edge."""
    defs = lgrad("p", [(0, "#FFFDF7"), (1, "#FFF6E2")]) + rgrad("shade", [(0, "#FFFFFF"), (1, "#F3E8D0")], 0.5, 0.35, 0.75)
    holes = "".join(f'<circle cx="{x}" cy="14" r="3" fill="#E2D4B8"/>' for x in range(20, 1010, 24))
    fibres = "".join(f'<path d="M{(i * 97) % 1000 + 12} {(i * 53) % 560 + 30} l{8 + i % 5} {(i % 3) - 1}" stroke="#EADFC8" '
                     f'stroke-width="1.5" stroke-linecap="round" opacity="0.45"/>' for i in range(60))
    body = (f'<rect width="1024" height="600" fill="url(#p)"/><rect width="1024" height="600" fill="url(#shade)" opacity="0.5"/>'
            f'{fibres}{holes}<path d="M0 26 L1024 26" stroke="#EADFC8" stroke-width="2" stroke-dasharray="2 6"/>'
            f'<rect x="1" y="1" width="1022" height="598" fill="none" stroke="#D9CBB0" stroke-width="2"/>')
    return svg(1024, 600, "A sheet of drawing paper from the pad; its top edge is perforated where it tears off.", body, defs)


# --- the level cards -------------------------------------------------------------------------------------
CARD_LOOKS = {
    # face gradient, lip, outline, shine
    "locked": (("#EEEAE2", "#D6D0C5", "#BDB6AA"), "#8F887D", "#6E665C", "#FFFFFF"),
    "open": (("#FFE066", "#F5C400", "#E0B000"), "#B98A00", INK, "#FFF1A8"),
    "pressed": (("#F5D040", "#E0B000", "#C89C00"), "#B98A00", INK, "#FFE680"),
}


def card_svg(look):
    stops, lip, line, shine = CARD_LOOKS[look]
    dy = SINK if look == "pressed" else 0
    defs = rgrad("f", [(0, stops[0]), (0.6, stops[1]), (1, stops[2])], 0.35, 0.25, 0.95)
    face = (f'<rect x="4" y="{4 + dy}" width="236" height="330" rx="36" fill="url(#f)" stroke="{line}" stroke-width="4"/>'
            f'<path d="M26 {60 + dy} Q30 {22 + dy} 72 {18 + dy}" stroke="{shine}" stroke-width="9" stroke-linecap="round" fill="none" opacity="0.9"/>')
    if look != "locked":
        # the cream window that holds the best count
        face += (f'<rect x="28" y="{258 + dy}" width="188" height="60" rx="24" fill="{CREAM}" stroke="{INK}" stroke-width="3"/>'
                 f'<path d="M44 {266 + dy} L200 {266 + dy}" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.7"/>')
    body = f'<rect x="4" y="12" width="236" height="330" rx="36" fill="{lip}" stroke="{line}" stroke-width="4"/>{face}'
    what = {"locked": "locked: grey and dull, it takes no taps", "open": "open: bright buttercup over its lip",
            "pressed": "pressed: sunk 8 px onto its lip, a little darker"}[look]
    return svg(CARD_W, CARD_H, f"A level card, {what}.", body, defs)


def padlock_svg():
    defs = lgrad("metal", [(0, "#C7CED4"), (1, "#838C95")]) + lgrad("shackle", [(0, "#D9DEE2"), (1, "#9AA3AB")], 1, 0)
    body = (f'<path d="M30 62 L30 40 C30 14 80 14 80 40 L80 62" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>'
            f'<path d="M30 62 L30 40 C30 14 80 14 80 40 L80 62" fill="none" stroke="url(#shackle)" stroke-width="11" stroke-linecap="round"/>'
            f'<rect x="10" y="56" width="90" height="70" rx="16" fill="url(#metal)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M22 70 Q26 62 40 62" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" fill="none" opacity="0.7"/>'
            f'<circle cx="55" cy="84" r="9" fill="{INK}"/><path d="M55 88 L55 106" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>')
    return svg(110, 130, "A padlock: this level is not open yet.", body, defs)


def medal_svg(won, scale=1.0):
    """A medal on its ribbon; the disc's centre is 70, 106 of the 140 x 170 drawing."""
    w, h = round(140 * scale), round(170 * scale)
    if won:
        defs = GOLD + rgrad("disc", [(0, "#FFF2A6"), (0.5, "#FFD21F"), (1, "#D99A00")], 0.38, 0.32, 0.8)
        body = (f'<path d="M40 4 L62 62 L48 70 L18 12 Z" fill="#D8342C" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
                f'<path d="M100 4 L78 62 L92 70 L122 12 Z" fill="#7B4FA0" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
                f'<path d="M28 14 L40 44" stroke="#F0574A" stroke-width="4" stroke-linecap="round"/>'
                f'<circle cx="72" cy="110" r="56" fill="#B98A00" stroke="{INK}" stroke-width="4"/>'
                f'<circle cx="70" cy="106" r="56" fill="url(#disc)" stroke="{INK}" stroke-width="4"/>'
                f'<circle cx="70" cy="106" r="42" fill="none" stroke="#E0A800" stroke-width="4"/>'
                + gold_star(70, 104, 30, "gold") +
                f'<path d="M32 86 Q38 64 60 58" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" fill="none" opacity="0.8"/>')
        comment = "A gold medal on a red and blue ribbon: this level was passed."
    else:
        defs = ""
        body = (f'<path d="M40 4 L62 62 L48 70 L18 12 Z M100 4 L78 62 L92 70 L122 12 Z" fill="{CLOUD}" fill-opacity="0.6" stroke="#B98A00" '
                f'stroke-width="4" stroke-linejoin="round" stroke-dasharray="8 6"/>'
                f'<circle cx="70" cy="106" r="56" fill="{CLOUD}" fill-opacity="0.6" stroke="#B98A00" stroke-width="5" stroke-dasharray="10 7"/>'
                f'<path d="{star_path(70, 104, 30, 13.5)}" fill="none" stroke="#D9B54A" stroke-width="4" stroke-linejoin="round"/>')
        comment = "The medal still to win: its outline, dashed."
    return svg(w, h, comment, body, defs, "0 0 140 170")


def star_icon_svg():
    return svg(48, 48, "A small gold star beside the best count.", gold_star(24, 24, 21, "gold"), GOLD)


# --- the tick and the cross ----------------------------------------------------------------------------
def tick_svg(scale=1.0):
    d = "M34 112 L86 160 L192 44"
    body = (f'<path d="{d}" transform="translate(4 8)" fill="none" stroke="#1F5A28" stroke-width="46" stroke-linecap="round" stroke-linejoin="round" opacity="0.35"/>'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="48" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="url(#t)" stroke-width="36" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M38 106 L60 126 M112 120 L180 46" fill="none" stroke="#D9F5B8" stroke-width="8" stroke-linecap="round" opacity="0.9"/>'
            + gold_star(200, 150, 16, "gold") + gold_star(22, 40, 11, "gold"))
    defs = lgrad("t", [(0, "#9BD56B"), (1, "#3E9A3C")], 1, 1) + GOLD
    return svg(round(220 * scale), round(200 * scale), "A big friendly green tick with two little stars: right!", body, defs, "0 0 220 200")


def cross_svg(scale=1.0):
    d = "M44 44 L136 136 M136 44 L44 136"
    body = (f'<path d="{d}" transform="translate(3 6)" fill="none" stroke="#7A1512" stroke-width="40" stroke-linecap="round" opacity="0.25"/>'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="40" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="url(#c)" stroke-width="28" stroke-linecap="round"/>'
            f'<path d="M50 52 L70 72 M128 52 L116 64" fill="none" stroke="#FBD3CF" stroke-width="7" stroke-linecap="round" opacity="0.9"/>')
    defs = lgrad("c", [(0, "#F58A80"), (1, "#D9534B")], 1, 1)
    return svg(round(180 * scale), round(180 * scale), "A soft red cross with round ends: not this one.", body, defs, "0 0 180 180")


# --- the frog and its board ----------------------------------------------------------------------------
FROG = {"body": "#6CC24A", "shade": "#3F8F2E", "light": "#A8E27A"}


def hand(x, y, angle):
    """Four fingers with round pads, spread about `angle` (degrees, 0 = up)."""
    out = ""
    for i, da in enumerate((-42, -14, 14, 42)):
        a = math.radians(angle + da)
        fx, fy = x + 15 * math.sin(a), y - 15 * math.cos(a)
        out += (f'<path d="M{x} {y} L{fx:.1f} {fy:.1f}" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M{x} {y} L{fx:.1f} {fy:.1f}" stroke="{FROG["body"]}" stroke-width="5" stroke-linecap="round"/>'
                f'<circle cx="{fx:.1f}" cy="{fy:.1f}" r="5" fill="{FROG["light"]}" stroke="{INK}" stroke-width="2"/>')
    return out


def arm(shoulder, elbow, wrist, hand_angle):
    d = f"M{shoulder[0]} {shoulder[1]} Q{elbow[0]} {elbow[1]} {wrist[0]} {wrist[1]}"
    return (f'<path d="{d}" stroke="{INK}" stroke-width="17" stroke-linecap="round" fill="none"/>'
            f'<path d="{d}" stroke="{FROG["body"]}" stroke-width="11" stroke-linecap="round" fill="none"/>'
            + hand(wrist[0], wrist[1], hand_angle))


def sign_board(cx, cy, angle, glyph):
    """The wooden board the frog raises, 150 x 110, centred on cx, cy."""
    glyphs = {
        # a green tick and a star: right
        "tick": (f'<path d="M-38 2 L-12 26 L38 -26" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
                 f'<path d="M-38 2 L-12 26 L38 -26" fill="none" stroke="#5FAF4A" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>'
                 + gold_star(44, 22, 12, "gold")),
        # a magnifying glass: let's look again
        "look": (f'<circle cx="-8" cy="-6" r="24" fill="#CDEFFC" stroke="{INK}" stroke-width="8"/>'
                 f'<path d="M-18 -16 Q-10 -24 0 -22" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" fill="none"/>'
                 f'<path d="M10 12 L34 36" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                 f'<path d="M12 14 L32 34" stroke="#C99A5A" stroke-width="7" stroke-linecap="round"/>'),
    }
    return (f'<g transform="translate({cx} {cy}) rotate({angle})">'
            f'<rect x="-75" y="-55" width="150" height="110" rx="20" fill="url(#wood)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="-63" y="-43" width="126" height="86" rx="12" fill="{CREAM}" stroke="#8A5A3B" stroke-width="3"/>'
            f'{glyphs[glyph]}</g>')


def frog_svg(pose):
    """The frog raising its board, on a 240 x 400 canvas. Right poses cheer; wrong poses comfort."""
    b, s, li = FROG["body"], FROG["shade"], FROG["light"]
    lift = -8 if pose == "right2" else 0          # a little hop
    defs = (rgrad("fb", [(0, li), (0.55, b), (1, s)], 0.4, 0.3, 0.8) + rgrad("eye", [(0, "#F5D76E"), (1, "#C8901E")], 0.4, 0.4, 0.7) +
            lgrad("wood", [(0, "#E9C98E"), (1, "#B8874E")]) + GOLD)
    shadow = f'<ellipse cx="120" cy="388" rx="88" ry="10" fill="{INK}" opacity="0.18"/>'
    feet = ""
    for side in (-1, 1):
        x = 120 + side * 70
        feet += (f'<path d="M{120 + side * 40} {330 + lift} C{x + side * 30} {300 + lift} {x + side * 40} {378 + lift} {x - side * 6} {380 + lift} '
                 f'L{120 + side * 26} {382 + lift} Z" fill="url(#fb)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')
        for i in range(5):
            tx = x + side * (i - 2) * 9 - side * 4
            feet += f'<circle cx="{tx}" cy="{383 + lift}" r="4.5" fill="{li}" stroke="{INK}" stroke-width="2"/>'
    body = (f'<path d="M120 186 C176 186 200 240 198 300 C196 350 164 384 120 384 C76 384 44 350 42 300 C40 240 64 186 120 186 Z" '
            f'transform="translate(0 {lift})" fill="url(#fb)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M80 316 C92 364 148 364 160 316 C156 370 84 370 80 316 Z" transform="translate(0 {lift})" fill="#F4F1D8" opacity="0.9"/>')
    # head: eyes on top, cheeks, and the mouth of each pose
    hy = 214 + lift
    eyes = ""
    for ex in (82, 158):
        eyes += f'<circle cx="{ex}" cy="{hy - 20}" r="27" fill="url(#fb)" stroke="{INK}" stroke-width="4"/>'
        if pose == "right2":   # eyes shut tight with joy
            eyes += f'<path d="M{ex - 14} {hy - 16} Q{ex} {hy - 32} {ex + 14} {hy - 16}" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
        else:
            eyes += (f'<circle cx="{ex}" cy="{hy - 18}" r="18" fill="url(#eye)" stroke="{INK}" stroke-width="2.5"/>'
                     f'<ellipse cx="{ex}" cy="{hy - 18}" rx="11" ry="7" fill="{INK}"/>'
                     f'<circle cx="{ex - 6}" cy="{hy - 24}" r="4.5" fill="#FFFFFF"/>')
        if pose.startswith("wrong"):   # soft, kind brows
            eyes += f'<path d="M{ex - 16} {hy - 54} Q{ex} {hy - 62} {ex + 16} {hy - 54}" fill="none" stroke="{s}" stroke-width="4" stroke-linecap="round" transform="rotate({8 if ex < 120 else -8} {ex} {hy - 56})"/>'
    cheeks = (f'<ellipse cx="70" cy="{hy + 22}" rx="13" ry="8" fill="#F49AC1" opacity="0.7"/>'
              f'<ellipse cx="170" cy="{hy + 22}" rx="13" ry="8" fill="#F49AC1" opacity="0.7"/>')
    if pose.startswith("right"):
        mouth = (f'<path d="M86 {hy + 14} Q120 {hy + 58} 154 {hy + 14} Z" fill="#9E1F1B" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                 f'<path d="M102 {hy + 34} Q120 {hy + 26} 138 {hy + 34} Q120 {hy + 48} 102 {hy + 34} Z" fill="#F49AC1"/>')
    else:
        mouth = f'<path d="M92 {hy + 20} Q120 {hy + 40} 148 {hy + 20}" fill="none" stroke="{INK}" stroke-width="4.5" stroke-linecap="round"/>'
    nostrils = f'<circle cx="112" cy="{hy + 4}" r="2.2" fill="{INK}"/><circle cx="128" cy="{hy + 4}" r="2.2" fill="{INK}"/>'
    # the board and the arms that hold it
    if pose == "right1":
        board = sign_board(120, 72, 0, "tick")
        arms = arm((74, 270), (30, 210), (56, 126), -10) + arm((166, 270), (210, 210), (184, 126), 10)
    elif pose == "right2":
        board = sign_board(136, 66, 10, "tick")
        arms = arm((74, 262), (26, 236), (22, 150), -30) + arm((166, 262), (214, 200), (190, 124), 14)
    elif pose == "wrong1":
        board = sign_board(120, 112, -4, "look")
        arms = arm((76, 276), (34, 240), (56, 168), -8) + arm((164, 276), (206, 240), (182, 162), 8)
    else:
        board = sign_board(140, 104, 8, "look")
        arms = arm((76, 276), (30, 280), (36, 226), -40) + arm((164, 276), (212, 232), (192, 156), 12)
    art = shadow + feet + body + board + arms + eyes + cheeks + mouth + nostrils
    what = {"right1": "holds its board with a tick high over its head and laughs",
            "right2": "hops, waves and tips its tick board, eyes shut with joy",
            "wrong1": "holds up a board with a magnifying glass and smiles kindly: let's look again",
            "wrong2": "waves and shows its magnifying-glass board: you can do it"}[pose]
    return svg(180, 300, f"A tree frog (four fingers on each hand, five toes on each foot) {what}.", art, defs, "0 0 240 400")


def helper_frog_svg():
    """The frog sitting on the paper with a question in its thought bubble; only the free edition shows it."""
    b, s, li = FROG["body"], FROG["shade"], FROG["light"]
    defs = rgrad("fb", [(0, li), (0.55, b), (1, s)], 0.4, 0.3, 0.8) + rgrad("eye", [(0, "#F5D76E"), (1, "#C8901E")], 0.4, 0.4, 0.7)
    body = (f'<ellipse cx="122" cy="316" rx="90" ry="10" fill="{INK}" opacity="0.15"/>'
            # thought bubble with a question mark
            f'<circle cx="98" cy="150" r="8" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/><circle cx="116" cy="122" r="12" fill="#FFFFFF" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M90 24 C90 -4 200 -4 200 30 C226 40 222 96 194 100 C180 124 120 120 112 96 C80 92 70 44 90 24 Z" fill="#FFFFFF" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M132 42 C132 22 166 20 166 42 C166 56 148 58 148 72" fill="none" stroke="{INK}" stroke-width="15" stroke-linecap="round"/>'
            f'<path d="M132 42 C132 22 166 20 166 42 C166 56 148 58 148 72" fill="none" stroke="#D8342C" stroke-width="8" stroke-linecap="round"/>'
            f'<circle cx="148" cy="88" r="7" fill="#D8342C" stroke="{INK}" stroke-width="3"/>'
            # the frog, sitting
            f'<path d="M60 280 C36 270 40 312 66 314 L100 314 Z" fill="url(#fb)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M184 280 C208 270 204 312 178 314 L144 314 Z" fill="url(#fb)" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M122 196 C168 196 190 236 188 270 C186 300 160 316 122 316 C84 316 58 300 56 270 C54 236 76 196 122 196 Z" fill="url(#fb)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M88 280 C98 306 146 306 156 280 C150 312 94 312 88 280 Z" fill="#F4F1D8" opacity="0.9"/>')
    for ex in (90, 154):
        body += (f'<circle cx="{ex}" cy="204" r="24" fill="url(#fb)" stroke="{INK}" stroke-width="4"/>'
                 f'<circle cx="{ex}" cy="206" r="16" fill="url(#eye)" stroke="{INK}" stroke-width="2.5"/>'
                 f'<ellipse cx="{ex + 3}" cy="203" rx="10" ry="6" fill="{INK}"/><circle cx="{ex - 2}" cy="199" r="4" fill="#FFFFFF"/>')
    for x, side in ((92, -1), (152, 1)):
        body += (f'<path d="M{x} 272 L{x + side * 2} 304" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
                 f'<path d="M{x} 272 L{x + side * 2} 304" stroke="{b}" stroke-width="8" stroke-linecap="round"/>')
        for i in range(4):
            tx = x + side * 2 + (i - 1.5) * 7
            body += f'<circle cx="{tx:.1f}" cy="{308}" r="4" fill="{li}" stroke="{INK}" stroke-width="2"/>'
    body += (f'<path d="M98 246 Q122 262 146 246" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
             f'<ellipse cx="80" cy="244" rx="11" ry="7" fill="#F49AC1" opacity="0.7"/><ellipse cx="164" cy="244" rx="11" ry="7" fill="#F49AC1" opacity="0.7"/>')
    return svg(236, 330, "The quiz's frog sits on the paper wondering about a question; a third level card covers it.", body, defs)


# --- buttons ---------------------------------------------------------------------------------------------
BUTTON_FACES = {"up": (("#FFE066", "#F5C400", "#E0B000"), "#FFF1A8"), "over": (("#FFEC8A", "#FFD21F", "#F0C000"), "#FFF6C0"),
                "down": (("#F5D040", "#E0B000", "#C89C00"), "#FFE680")}


def back_button_svg(state):
    stops, shine = BUTTON_FACES[state]
    dy = SINK if state == "down" else 0
    defs = rgrad("f", [(0, stops[0]), (0.6, stops[1]), (1, stops[2])], 0.35, 0.3, 0.8)
    glyph = (f'<path d="M76 44 C76 70 58 76 44 76" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>'
             f'<path d="M76 44 C76 70 58 76 44 76" fill="none" stroke="{CLOUD}" stroke-width="8" stroke-linecap="round"/>'
             f'<path d="M76 44 C76 28 64 22 50 22" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>'
             f'<path d="M76 44 C76 28 64 22 50 22" fill="none" stroke="{CLOUD}" stroke-width="8" stroke-linecap="round"/>'
             f'<path d="M30 22 L52 6 L52 38 Z" fill="{CLOUD}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    body = (f'<circle cx="56" cy="62" r="48" fill="#B98A00" stroke="{INK}" stroke-width="4"/>'
            f'<g transform="translate(0 {dy})"><circle cx="56" cy="54" r="48" fill="url(#f)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M20 46 Q24 20 50 12" stroke="{shine}" stroke-width="8" stroke-linecap="round" fill="none"/>'
            f'<g transform="translate(4 12)">{glyph}</g></g>')
    return svg(112, 120, f"Back to the level table, {state}: a round arrow turning back, on a buttercup face over its lip.", body, defs)


# --- the result boards -----------------------------------------------------------------------------------
def board_svg(passed):
    w, h = BOARD_W, BOARD_H
    defs = lgrad("c", [(0, "#FFFDF6"), (1, CREAM)]) + GOLD
    body = (f'<rect x="10" y="18" width="{w - 20}" height="{h - 24}" rx="44" fill="{INK}" opacity="0.22"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 18}" rx="44" fill="url(#c)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="20" y="20" width="{w - 40}" height="{h - 46}" rx="32" fill="none" stroke="{"#F5C400" if passed else "#9BD56B"}" stroke-width="6"/>')
    leaf = (f'<path d="M0 0 C16 -26 44 -26 60 0 C44 26 16 26 0 0 Z" fill="#5FAF4A" stroke="{LEAF_LINE}" stroke-width="3"/>'
            f'<path d="M4 0 L56 0" stroke="{LEAF_LINE}" stroke-width="2.5"/>')
    body += f'<g transform="translate(60 {h - 40}) rotate(-150)">{leaf}</g>'
    if passed:
        for x, y, r in [(70, 64, 20), (124, 40, 12), (w - 70, 64, 20), (w - 126, 40, 12), (w - 40, 200, 14), (40, 220, 14)]:
            body += gold_star(x, y, r, "gold")
        for i, (x, y) in enumerate([(200, 36), (260, 58), (w - 200, 36), (w - 260, 58), (170, 80), (w - 170, 80)]):
            colour = ["#D8342C", "#8FD3F4", "#F49AC1", "#5FAF4A", "#7B4FA0", "#F5C400"][i]
            body += f'<rect x="{x}" y="{y}" width="16" height="9" rx="3" fill="{colour}" transform="rotate({(i * 47) % 90 - 45} {x + 8} {y + 4})"/>'
    what = "the pass board: gold stars and confetti round its edge" if passed else "the score board"
    return svg(w, h, f"The card of {what}, drawn in place over the paper.", body, defs)


def badge_svg(size, comment):
    defs = rgrad("b", [(0, "#FFF1A8"), (0.6, "#FFD21F"), (1, "#E0B000")], 0.38, 0.3, 0.8)
    r = size / 2 - 6
    body = (f'<circle cx="{size / 2 + 2}" cy="{size / 2 + 4}" r="{r}" fill="#B98A00"/>'
            f'<circle cx="{size / 2}" cy="{size / 2}" r="{r}" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="{size / 2}" cy="{size / 2}" r="{r - 10}" fill="none" stroke="#FFF8E7" stroke-width="3" opacity="0.8"/>')
    return svg(size, size, comment, body, defs)


# --- the library -----------------------------------------------------------------------------------------
def build():
    with open(os.path.join(HERE, "texts.json"), encoding="utf-8") as f:
        words = json.load(f)
    out = Out()
    lib = {}

    # the frame of the whole quiz
    lib["QuizGardenArt"] = bitmap(out.art("garden", garden_svg()))
    lib["QuizPaperArt"] = bitmap(out.art("paper", paper_svg()))
    lib["PaperBg"] = {"kind": "clip", "comment": "One sheet of drawing paper, 1024 x 600 from its origin; a torn sheet's picture goes on top of it.",
                      "children": [{"name": "paper", "picture": "QuizPaperArt"}]}

    # the level cards
    for look in ("locked", "open", "pressed"):
        lib[f"QuizCard{look.capitalize()}Art"] = bitmap(out.art(f"card-{look}", card_svg(look)))
    lib["QuizPadlockArt"] = bitmap(out.art("padlock", padlock_svg()))
    lib["QuizMedalOutlineArt"] = bitmap(out.art("medal-outline", medal_svg(False)))
    lib["QuizMedalGoldArt"] = bitmap(out.art("medal-gold", medal_svg(True)))
    lib["QuizStarIconArt"] = bitmap(out.art("star-icon", star_icon_svg()))
    lib["QuizMedal"] = {"kind": "clip", "frames": 3, "comment": "A level's medal, about the disc's centre: frames 1 and 2 the outline still to win, frame 3 gold.",
                        "children": [{"name": "art", "picture": "QuizMedalOutlineArt", "frames": [1, 2], "x": -70, "y": -106},
                                     {"name": "art", "picture": "QuizMedalGoldArt", "frames": 3, "x": -70, "y": -106}]}
    for n, caption in words["levels"].items():
        lib[f"QuizLevelCaption{n}"] = lang_clip(
            f"The caption of level {n}'s card, across the card's top.",
            lambda lang, c=caption: {"caption_txt": (0, 0, text(zh(lang, 44, 48), c[lang], CARD_W, 80, multiline=False))})
        children = [
            {"name": "face", "picture": "QuizCardLockedArt", "frames": 1},
            {"name": "face", "picture": "QuizCardOpenArt", "frames": 2},
            {"name": "face", "picture": "QuizCardPressedArt", "frames": 3},
            {"name": "lock", "picture": "QuizPadlockArt", "frames": 1, "x": 67, "y": 126},
            {"name": "levelLang_mc", "symbol": f"QuizLevelCaption{n}", "frames": [1, 3], "x": 0, "y": 12, "alpha": 0.75,
             "keys": [{"frame": 2, "alpha": 1}, {"frame": 3, "y": 12 + SINK}]},
            {"name": "medal_mc", "symbol": "QuizMedal", "frames": [2, 3], "x": 122, "y": 184, "keys": [{"frame": 3, "y": 184 + SINK}]},
            {"name": "star", "picture": "QuizStarIconArt", "frames": [2, 3], "x": 50, "y": 264, "keys": [{"frame": 3, "y": 264 + SINK}]},
            {"name": "correctNum_txt", "frames": [2, 3], "x": 102, "y": 250, "keys": [{"frame": 3, "y": 250 + SINK}],
             "text": text(44, "0", 52, 74, multiline=False)},
            {"name": "outOf_txt", "frames": [2, 3], "x": 148, "y": 253, "keys": [{"frame": 3, "y": 253 + SINK}],
             "text": text(40, words["outOf"], 64, 68, align="left", multiline=False)},
        ]
        lib[f"QuizALevel{n}"] = {"kind": "clip", "frames": 3,
                                 "comment": f"Level {n}'s card, its origin the picture's top-left corner: frame 1 locked (a padlock, greyed), "
                                            "2 open (the caption, the medal, the best count out of 5), 3 pressed (the same, sunk onto its lip).",
                                 "children": children}
    lib["QuizHelperFrogArt"] = bitmap(out.art("helper-frog", helper_frog_svg()))
    table_children = [{"name": "frog", "picture": "QuizHelperFrogArt", "x": CARD_CENTRES[2] - 118, "y": CARD_Y + 12}]
    for n, cx in enumerate(CARD_CENTRES, start=1):
        table_children.append({"name": f"level{n}_mc", "symbol": f"QuizALevel{n}", "x": cx - CARD_W // 2, "y": CARD_Y})
    table_children.append({"name": "quitQuiz_btn", "symbol": "ButtonHome", "x": HOME_AT[0], "y": HOME_AT[1]})
    lib["QuizATable"] = {"kind": "clip",
                         "comment": "The level table, drawn in place: three cards across the paper, above the banner's row from y 590; "
                                    "the quit button top left. Where the free edition takes out the third card, the frog shows.",
                         "children": table_children}
    lib["QuizA"] = {"kind": "clip",
                    "comment": "The quiz: the garden and the pad's board from scene x -256 to 1152, the paper where a level's sheets lie, "
                               "and the level table. A level and a board go on top, drawn in the same coordinates.",
                    "children": [{"name": "garden", "picture": "QuizGardenArt", "x": GARDEN_X, "y": 0},
                                 {"name": "pagerBg_mc", "symbol": "PaperBg", "x": PAPER_X, "y": PAPER_Y},
                                 {"name": "table_mc", "symbol": "QuizATable"}]}

    # the tick and the cross: centred on their origin, where an answer puts them
    lib["QuizTickArt"] = bitmap(out.art("tick", tick_svg()))
    lib["QuizCrossArt"] = bitmap(out.art("cross", cross_svg()))
    lib["SignRight"] = {"kind": "clip", "comment": "The tick of a right answer, 220 x 200 about its origin.",
                        "children": [{"name": "art", "picture": "QuizTickArt", "x": -110, "y": -100}]}
    lib["SignWrong"] = {"kind": "clip", "comment": "The cross of a wrong answer, 180 x 180 about its origin.",
                        "children": [{"name": "art", "picture": "QuizCrossArt", "x": -90, "y": -90}]}

    # the frog raising its board beside the answer's card (its origin where the level puts it in the card)
    for pose in ("right1", "right2", "wrong1", "wrong2"):
        lib[f"QuizFrog{pose.capitalize()}Art"] = bitmap(out.art(f"frog-{pose}", frog_svg(pose)))
    # Both stand in a column from card x -470 to -290 and y -150 to 150, left of a 760-wide card centred on its origin.
    lib["AnimalRight"] = {"kind": "clip", "frames": 2,
                          "comment": "The frog cheering with its tick board, two poses; placed at (-450, 67) of the card, it stands left of it.",
                          "children": [{"name": "art", "picture": "QuizFrogRight1Art", "frames": 1, "x": -20, "y": -217},
                                       {"name": "art", "picture": "QuizFrogRight2Art", "frames": 2, "x": -20, "y": -217}]}
    lib["AnimalWrong"] = {"kind": "clip", "frames": 2,
                          "comment": "The frog with its magnifying-glass board, kind and encouraging, two poses; placed at (-383, -120) of the card, it stands left of it.",
                          "children": [{"name": "art", "picture": "QuizFrogWrong1Art", "frames": 1, "x": -87, "y": -30},
                                       {"name": "art", "picture": "QuizFrogWrong2Art", "frames": 2, "x": -87, "y": -30}]}

    # the back button of the boards (a level may use it too)
    for state in ("up", "over", "down"):
        lib[f"QuizBack{state.capitalize()}Art"] = bitmap(out.art(f"back-{state}", back_button_svg(state)))
    lib["QuizBackButton"] = {"kind": "button", "comment": "Back to the level table. Its origin is the face's centre; the face is 96 px across.",
                             **{s: {"picture": f"QuizBack{s.capitalize()}Art", "x": -56, "y": -54} for s in ("up", "over", "down")},
                             "hit": {"shape": {"type": "circle", "x": 0, "y": 4, "radius": 56, "fill": "#000000"}}}

    # the result boards, drawn in place
    lib["QuizPassPanelArt"] = bitmap(out.art("board-pass", board_svg(True)))
    lib["QuizScorePanelArt"] = bitmap(out.art("board-score", board_svg(False)))
    lib["QuizMedalGoldBigArt"] = bitmap(out.art("medal-gold-big", medal_svg(True, 1.5)))
    lib["QuizLevelBadgeArt"] = bitmap(out.art("badge-level", badge_svg(96, "The gold badge that holds the passed level's number.")))
    lib["QuizScoreBadgeArt"] = bitmap(out.art("badge-score", badge_svg(176, "The big gold badge that holds the score.")))
    lib["QuizTickSmallArt"] = bitmap(out.art("tick-small", tick_svg(0.36)))
    lib["QuizCrossSmallArt"] = bitmap(out.art("cross-small", cross_svg(0.4)))
    heading = lambda w: (lambda lang: {"heading_txt": (0, 0, text(zh(lang, 60, 64), w[lang], 640, 106, color=LEAF_DEEP, multiline=False))})
    pw, sw = words["pass"], words["score"]
    bx, by = BOARD_X, BOARD_Y
    col_x = bx + 256   # the right-hand column of both boards

    lib["QuizPassResult"] = lang_clip("The pass board's heading.", heading(pw["result"]))
    lib["QuizPassCongratulations"] = lang_clip("The pass board's congratulation.", lambda lang: {
        "congratulations_txt": (0, 0, text(zh(lang, 44, 48), pw["congratulations"][lang], 580, 84))})
    lib["QuizPassLevel"] = {
        "kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3},
        "comment": "The line that tells which level was passed: the words round the number's gold badge, whose level_txt stands in the same place in every language.",
        "children": [{"name": "badge", "picture": "QuizLevelBadgeArt", "x": -48, "y": -48},
                     {"name": "level_txt", "x": -46, "y": -46, "text": text(56, "1", 92, 92, multiline=False)}] +
                    [c for lang in LANGS for c in (
                        {"name": "before_txt", "frames": lang, "x": -296, "y": -44,
                         "text": text(zh(lang, 48, 52), pw["passedBefore"][lang], 240, 88, align="right", multiline=False)},
                        {"name": "after_txt", "frames": lang, "x": 58, "y": -44,
                         "text": text(zh(lang, 48, 52), pw["passedAfter"][lang], 200, 88, align="left", multiline=False)})]}
    lib["QuizPassboard"] = {
        "kind": "clip", "comment": "The board of a passed level, drawn in place over the paper: heading, gold medal, congratulation, the level passed, back.",
        "children": [{"name": "panel", "picture": "QuizPassPanelArt", "x": bx, "y": by},
                     {"name": "result_mc", "symbol": "QuizPassResult", "x": 64, "y": by + 10},
                     {"name": "medal", "picture": "QuizMedalGoldBigArt", "x": bx + 48, "y": by + 120},
                     {"name": "congratulations_mc", "symbol": "QuizPassCongratulations", "x": col_x - 20, "y": by + 112},
                     {"name": "passed_mc", "symbol": "QuizPassLevel", "x": col_x + 270, "y": by + 256},
                     {"name": "previous_btn", "symbol": "QuizBackButton", "x": bx + BOARD_W - 96, "y": by + BOARD_H - 84}]}

    lib["QuizScoreResult"] = lang_clip("The score board's heading.", heading(sw["result"]))
    lib["QuizScoreCaption"] = lang_clip("The caption over the score.", lambda lang: {
        "caption_txt": (0, 0, text(zh(lang, 40, 44), sw["score"][lang], 200, 74, multiline=False))})
    range_children = {}
    for verdict in ("low", "high"):
        for i, wording in enumerate(sw[verdict], start=1):
            name = f"QuizVerdict{verdict.capitalize()}{i}"
            lib[name] = lang_clip(f"A {verdict} verdict, wording {i}.", lambda lang, w=wording: {
                "verdict_txt": (0, 0, text(zh(lang, 36, 40), w[lang], 470, 140, leading=0 if lang == "en" else 6))})
        range_name = f"QuizVerdictRange{verdict.capitalize()}"
        lib[range_name] = {"kind": "clip", "frames": 2, "comment": f"The two wordings of the {verdict} verdict, one a frame.",
                           "children": [{"name": "lang_mc", "symbol": f"QuizVerdict{verdict.capitalize()}{i}", "frames": i} for i in (1, 2)]}
        range_children[verdict] = range_name
    lib["QuizJudgement"] = {"kind": "clip", "frames": 2, "comment": "The verdict: frame 1 for 0 to 2 right answers, frame 2 for 3 or 4.",
                            "children": [{"name": "range_mc", "symbol": range_children["low"], "frames": 1},
                                         {"name": "range_mc", "symbol": range_children["high"], "frames": 2}]}
    lib["QuizScoreboard"] = {
        "kind": "clip", "comment": "The board of a level not passed, drawn in place over the paper: heading, the score on its badge, "
                                   "the right and wrong counts by a tick and a cross, a kind verdict, back.",
        "children": [{"name": "panel", "picture": "QuizScorePanelArt", "x": bx, "y": by},
                     {"name": "result_mc", "symbol": "QuizScoreResult", "x": 64, "y": by + 10},
                     {"name": "score_mc", "symbol": "QuizScoreCaption", "x": bx + 36, "y": by + 96},
                     {"name": "badge", "picture": "QuizScoreBadgeArt", "x": bx + 48, "y": by + 170},
                     {"name": "score_txt", "x": bx + 56, "y": by + 198, "text": text(72, "0", 160, 120, multiline=False)},
                     {"name": "tick", "picture": "QuizTickSmallArt", "x": col_x + 40, "y": by + 118},
                     {"name": "rightNum_txt", "x": col_x + 124, "y": by + 104, "text": text(60, "0", 80, 100, multiline=False)},
                     {"name": "cross", "picture": "QuizCrossSmallArt", "x": col_x + 290, "y": by + 118},
                     {"name": "wrongNum_txt", "x": col_x + 370, "y": by + 104, "text": text(60, "0", 80, 100, multiline=False)},
                     {"name": "judgement_mc", "symbol": "QuizJudgement", "x": col_x, "y": by + 210},
                     {"name": "previous_btn", "symbol": "QuizBackButton", "x": bx + BOARD_W - 96, "y": by + BOARD_H - 84}]}

    doc = {"comment": "Written by tools/quiz-art/make_quiz_art.py from texts.json: edit those and run it again.", "symbols": lib}
    out.files[LIBRARY] = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    return out.files


def main():
    args = M.options(__doc__, ROOT)
    return M.sync(build(), [f"assets/art/{ART}"], args.root, args.check, "quiz-art", "tools/quiz-art/make_quiz_art.py")


if __name__ == "__main__":
    sys.exit(main())
