#!/usr/bin/env python3
"""Writes the art of the sticker book: a sticker and a grey silhouette of every level's creature, the book's
page and a sticker's dotted place on it, the bubble for a sticker still hidden and the title page's button that
opens the book.

    tools/stickers/make_stickers.py            write assets/library/stickers.json and the SVGs
    tools/stickers/make_stickers.py --check    only compare them with what is in the tree (exit 1 on a difference)

The creatures are the hidden-object game's drawings (tools/find-cards/creatures.py), the kinds where each
level's creatures sit (tools/find-cards/regions.json), the names the level cards' (tools/find-cards/texts.json);
the book's own words are in texts.json here. The output is the same on every run.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CARDS = os.path.join(ROOT, "tools", "find-cards")
sys.path.insert(0, CARDS)
import creatures as C  # noqa: E402
import make_cards as M  # noqa: E402

ART = "stickers"                  # under assets/art
LIBRARY = "assets/library/stickers.json"
LANGS = ["en", "tc", "sc"]
INK = C.INK
KEYS = M.KEYS

# The grid of the page, in scene coordinates (the screen's own): five columns about x 384, the middle of both
# views, so that the narrow view (x -128 to 896) holds all of them and their names clear of its outer 40 px;
# three rows as tall as the page allows, the first below the title (in the narrow view, whose fifth column
# meets the close button's circle, 20 px below that too), the last name above the view's outer 40 px (y 728). A row is its picture and a two-line name that starts on the picture's clear foot.
COLUMNS, PITCH_X = 5, 188
FIRST_X = 384 - (COLUMNS - 1) / 2 * PITCH_X
PICTURE = 126                     # the sticker's picture as drawn, at the top of its cell
GRIDS = {"wide": {"top": 140, "picture": 126}, "narrow": {"top": 174, "picture": 114}}
CELL_W, CELL_H = 150, 166         # a sticker's tap area, in the drawn size: its picture and its name's first line
NAME_OVER, NAME_W, NAME_H = 8, 180, 78  # the name's box, from just above the picture's foot (it takes no taps)
NAME_SIZE, NAME_LEADING = {"en": 28, "zh": 32}, {"en": -14, "zh": 0}   # two English lines fill the box
PAGE_X, PAGE_Y, PAGE_W, PAGE_H = -104, 18, 976, 734
BUBBLE_W, BUBBLE_H = 340, 124

# How each drawing sits on its sticker: scale, shift and turn on the 240 canvas, so that its die-cut edge spans
# about 222 of the 240 across its longer side, centred a little high for the shadow; long thin creatures lie
# along the diagonal.
FIT = {"mantis": (0.932, -0.8, 9.5, 0), "caterpillar": (1.005, -10.5, -38.1, -12), "skink": (1.121, -16.7, -33.7, -28),
       "pepperedMoth": (0.921, 0, -2.6, 0), "greenMoth": (0.921, 0, -2.6, 0), "underwing": (1.044, 0, -2.2, 0),
       "stickGreen": (1.033, -14.7, 11.8, -38), "stickBrown": (1.033, -14.7, 11.8, -38),
       "grasshopper": (1.014, -4.6, 0.9, 0), "frogGreen": (1.194, 0, -23.7, 0), "frogReed": (1.194, 0, -23.7, 0),
       "kallima": (1.117, -22.3, 0.4, 0), "whiteEye": (1.104, -13.9, -19.9, 0)}
# A second sticker of a kind already in the book faces the other way (its shift mirrored too).
MIRRORED = {"I2"}


def pitch_y(grid):
    return grid["picture"] - NAME_OVER + NAME_H


def cell(index, grid):
    """The top-centre of a sticker's cell."""
    col, row = index % COLUMNS, index // COLUMNS
    return FIRST_X + col * PITCH_X, grid["top"] + row * pitch_y(grid)


# --- pictures ---------------------------------------------------------------------------------------------
def creature_group(kinds, key):
    """The drawing of a level's creature (or five of its ten), its ids made the level's own."""
    if len(kinds) == 1:
        d = C.draw(kinds[0], 1)
        scale, dx, dy, turn = FIT.get(kinds[0], (0.8, 0, 0, 0))
        parts = "".join(d["parts"][p][0] for p in d["still"])
        if key in MIRRORED:
            parts, dx = C.mirror(parts), -dx
        return d["defs"], f'<g transform="translate({120 + dx} {120 + dy}) rotate({turn}) scale({scale}) translate(-120 -120)">{parts}</g>'
    defs, bodies = "", ""
    spots = [(76, 78, 0.4), (166, 80, 0.4), (120, 128, 0.44), (70, 168, 0.4), (172, 168, 0.4)]
    for i, (kind, (x, y, s)) in enumerate(zip(kinds, spots)):
        d = C.draw(kind, 1)
        pre = f"g{i}"
        parts = "".join(d["parts"][p][0] for p in d["still"]).replace('id="', f'id="{pre}').replace("url(#", f"url(#{pre}")
        defs += d["defs"].replace('id="', f'id="{pre}')
        bodies += f'<g transform="translate({x} {y}) scale({s}) translate(-120 -120)">{parts}</g>'
    return defs, bodies


def die_cut(result, grow, colour_edge, colour_line, shadow_opacity, body=None):
    """A filter that lays a die-cut edge of `grow` canvas units round what it filters, a thin line round that and
    a soft shadow below; with `body` the drawing itself is painted flat in that colour (a silhouette)."""
    inner = (f'<feMorphology in="SourceAlpha" operator="dilate" radius="{grow}" result="grow"/>'
             f'<feMorphology in="SourceAlpha" operator="dilate" radius="{grow + 2}" result="rim"/>'
             '<feGaussianBlur in="rim" stdDeviation="5" result="blur"/>'
             '<feOffset in="blur" dx="3" dy="7" result="drop"/>'
             f'<feFlood flood-color="{INK}" flood-opacity="{shadow_opacity}"/>'
             '<feComposite in2="drop" operator="in" result="shadow"/>'
             f'<feFlood flood-color="{colour_line}"/><feComposite in2="rim" operator="in" result="line"/>'
             f'<feFlood flood-color="{colour_edge}"/><feComposite in2="grow" operator="in" result="edge"/>')
    top = "SourceGraphic"
    if body:
        inner += f'<feFlood flood-color="{body}"/><feComposite in2="SourceAlpha" operator="in" result="flat"/>'
        top = "flat"
    inner += ('<feMerge><feMergeNode in="shadow"/><feMergeNode in="line"/><feMergeNode in="edge"/>'
              f'<feMergeNode in="{top}"/></feMerge>')
    return (f'<filter id="{result}" x="-25%" y="-25%" width="150%" height="150%" color-interpolation-filters="sRGB">'
            f'{inner}</filter>')


def sticker_svg(kinds, key, name):
    defs, drawing = creature_group(kinds, key)
    defs += die_cut("cut", 10, "#FFFFFF", "#D9CFBF", 0.32)
    body = f'<g filter="url(#cut)">{drawing}</g>'
    return M.svg(PICTURE, PICTURE, f"The sticker of level {key}: {name}, cut out with a white edge on a soft shadow.",
                 body, defs, "0 0 240 240")


QUESTION = "M94 98 C92 64 150 62 150 96 C150 120 120 120 120 144 L120 150"


def hidden_svg(kinds, key, name):
    defs, drawing = creature_group(kinds, key)
    defs += die_cut("shade", 10, "#EFEBE4", "#CFC8BD", 0.18, body="#A59E94")
    mark = (f'<path d="{QUESTION}" fill="none" stroke="{INK}" stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{QUESTION}" fill="none" stroke="#FFF8E7" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<circle cx="120" cy="184" r="15" fill="{INK}"/><circle cx="120" cy="184" r="9" fill="#FFF8E7"/>')
    body = f'<g filter="url(#shade)">{drawing}</g>{mark}'
    return M.svg(PICTURE, PICTURE, f"Level {key}'s sticker not yet found: the {name}'s grey silhouette with a "
                 "question mark.", body, defs, "0 0 240 240")


def page_svg():
    """The whole backdrop, 1280 x 768 from scene x -256: a garden in soft light and the book's page on it, with
    a dotted place printed for every sticker."""
    ox = 256
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD3F4"/>'
            '<stop offset="0.55" stop-color="#CDEFFC"/><stop offset="0.56" stop-color="#9BD56B"/>'
            '<stop offset="1" stop-color="#5FAF4A"/></linearGradient>'
            '<linearGradient id="paper" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF8E7"/>'
            '<stop offset="1" stop-color="#FFEFC8"/></linearGradient>'
            '<linearGradient id="cover" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#5FAF4A"/>'
            '<stop offset="1" stop-color="#2F7D3A"/></linearGradient>'
            '<filter id="soft" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="10"/></filter>'
            '<g id="sprig" stroke="#2F6B30" stroke-width="3" stroke-linejoin="round">'
            '<path d="M0 0 C10 -22 34 -30 56 -24 C46 -4 24 6 0 0 Z" fill="#9BD56B"/>'
            '<path d="M0 0 C-4 -24 8 -46 28 -56 C34 -34 22 -12 0 0 Z" fill="#5FAF4A"/>'
            '<path d="M0 0 L40 -18 M0 0 L22 -40" stroke-width="2" fill="none"/></g>')
    x, y, w, h = PAGE_X + ox, PAGE_Y, PAGE_W, PAGE_H
    hills = ('<path d="M0 470 Q220 400 470 450 T900 440 T1280 430 L1280 768 L0 768 Z" fill="#9BD56B" opacity="0.7"/>'
             '<circle cx="1180" cy="90" r="60" fill="#FFE066" opacity="0.8"/>'
             '<ellipse cx="120" cy="120" rx="90" ry="30" fill="#FFF8E7" opacity="0.8"/>')
    page = (f'<rect x="{x + 8}" y="{y + 14}" width="{w}" height="{h}" rx="40" fill="{INK}" opacity="0.3" filter="url(#soft)"/>'
            f'<rect x="{x - 14}" y="{y - 6}" width="{w + 20}" height="{h + 12}" rx="46" fill="url(#cover)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="38" fill="url(#paper)" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="{x + 16}" y="{y + 16}" width="{w - 32}" height="{h - 32}" rx="28" fill="none" stroke="#E9C98E" '
            'stroke-width="4" stroke-dasharray="2 14" stroke-linecap="round"/>'
            f'<use href="#sprig" transform="translate({x + 40} {y + 92}) rotate(-10)"/>')
    body = f'<rect width="1280" height="768" fill="url(#sky)"/>{hills}{page}'
    return M.svg(1280, 768, "The sticker book: a cream page in a green cover on a sunny garden.", body, defs)


def slot_svg():
    body = (f'<rect x="5.5" y="5.5" width="{PICTURE - 11}" height="{PICTURE - 11}" rx="30" fill="#F7E2B4" '
            'stroke="#E9C98E" stroke-width="3" stroke-dasharray="8 8"/>')
    return M.svg(PICTURE, PICTURE, "The dotted place printed on the page for a sticker.", body)


def ribbon_svg():
    w, h = 500, 92
    body = (f'<path d="M4 22 L40 22 L40 78 L4 78 L22 50 Z" fill="#B98A00" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M{w - 4} 22 L{w - 40} 22 L{w - 40} 78 L{w - 4} 78 L{w - 22} 50 Z" fill="#B98A00" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="28" y="8" width="{w - 56}" height="72" rx="20" fill="#F5C400" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M48 22 Q56 16 90 16 H200" stroke="#FFF1A8" stroke-width="6" stroke-linecap="round" fill="none"/>')
    return M.svg(w, h, "The buttercup ribbon behind the book's title.", body)


def bubble_svg():
    w, h = BUBBLE_W + 16, BUBBLE_H + 22
    body = (f'<rect x="10" y="16" width="{BUBBLE_W}" height="{BUBBLE_H}" rx="34" fill="{INK}" opacity="0.25"/>'
            f'<rect x="6" y="6" width="{BUBBLE_W}" height="{BUBBLE_H}" rx="34" fill="#FFF3D6" stroke="{INK}" stroke-width="4"/>')
    return M.svg(w, h, "The bubble that says a sticker is still hidden.", body)


def book_glyph(dy):
    """An open book with a ladybird sticker on its right page, for the button's face."""
    return (f'<g transform="translate(0 {dy})">'
            f'<path d="M54 40 C44 32 30 30 20 32 L20 74 C30 72 44 74 54 82 Z" fill="#FFF8E7" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M54 40 C64 32 78 30 88 32 L88 74 C78 72 64 74 54 82 Z" fill="#FFF8E7" stroke="{INK}" '
            'stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M28 44 L46 47 M28 54 L46 57 M28 64 L42 66" stroke="#E9C98E" stroke-width="3" stroke-linecap="round"/>'
            f'<circle cx="71" cy="54" r="13" fill="#FFFFFF" stroke="#D9CFBF" stroke-width="2"/>'
            f'<circle cx="71" cy="55" r="9" fill="#D8342C" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M71 46 L71 64" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="67" cy="58" r="2" fill="{INK}"/><circle cx="75" cy="58" r="2" fill="{INK}"/>'
            f'<circle cx="71" cy="46" r="4" fill="{INK}"/></g>')


def button_svg(state):
    face = {"up": "#F5C400", "over": "#FFD21F", "down": "#E0B000"}[state]
    dy = 8 if state == "down" else 0
    body = (f'<circle cx="54" cy="58" r="46" fill="#B98A00" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="54" cy="{50 + dy}" r="46" fill="{face}" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M22 {40 + dy} Q30 {14 + dy} 58 {10 + dy}" stroke="#FFF1A8" stroke-width="6" stroke-linecap="round" '
            'fill="none"/>' + book_glyph(dy))
    return M.svg(108, 108, f"The title page's button for the sticker book ({state}): a buttercup face on its lip with "
                 "an open book and a ladybird sticker.", body)


# --- the library ------------------------------------------------------------------------------------------
def script(lang):
    return "en" if lang == "en" else "zh"


def library(cards, words, kinds):
    symbols = {"StickerPageArt": {"kind": "bitmap", "art": f"{ART}/page"},
               "StickerRibbonArt": {"kind": "bitmap", "art": f"{ART}/ribbon"},
               "StickerBubbleArt": {"kind": "bitmap", "art": f"{ART}/bubble"}}
    for state in ("up", "over", "down"):
        symbols[f"TitleStickerButton{state.capitalize()}Art"] = {"kind": "bitmap", "art": f"{ART}/button-{state}"}
    symbols["TitleStickerButton"] = {
        "kind": "button", "comment": "The star card's button that opens the sticker book; its origin is the face's centre.",
        **{state: {"picture": f"TitleStickerButton{state.capitalize()}Art", "x": -54, "y": -50}
           for state in ("up", "over", "down")},
        "hit": {"shape": {"type": "circle", "x": 0, "y": 4, "radius": 50, "fill": "#000000"}}}
    symbols["StickerBookTitle"] = M.language_clip(
        "The book's title on its ribbon, one frame per language.", lambda lang: [
        {"name": "ribbon", "picture": "StickerRibbonArt", "x": -250, "y": 0},
        {"name": "title_txt", "text": M.box_text(44 if lang == "en" else 50, words["title"][lang], 420, 72, bold=True),
         "x": -210, "y": 8}])
    symbols["StickerHiddenBubble"] = M.language_clip(
        "Says that a sticker is still hidden; its origin is the middle of its top edge.", lambda lang: [
            {"name": "bg", "picture": "StickerBubbleArt", "x": -BUBBLE_W / 2 - 6, "y": -6},
            {"name": "words_txt", "text": M.box_text(30 if lang == "en" else 34, words["hidden"][lang], BUBBLE_W - 32,
                                               BUBBLE_H - 12, bold=True, leading=-8 if lang == "en" else 6),
             "x": -BUBBLE_W / 2 + 16, "y": 6}])
    books = {view: [{"name": "bg", "picture": "StickerPageArt", "x": -256, "y": 0},
                    {"name": "title_mc", "symbol": "StickerBookTitle", "x": 384, "y": 40}] for view in GRIDS}
    symbols["StickerSlotArt"] = {"kind": "bitmap", "art": f"{ART}/slot"}
    for i, key in enumerate(KEYS):
        name = cards["levels"][key]["name"]
        symbols[f"StickerName{key}"] = M.language_clip(f"The name under level {key}'s sticker.", lambda lang, n=name: [
            {"name": "name_txt", "text": M.box_text(NAME_SIZE[script(lang)], n[lang], NAME_W, NAME_H, bold=True,
                                              leading=NAME_LEADING[script(lang)])}])
        symbols[f"StickerFound{key}Art"] = {"kind": "bitmap", "art": f"{ART}/found-{key}"}
        symbols[f"StickerHidden{key}Art"] = {"kind": "bitmap", "art": f"{ART}/hidden-{key}"}
        symbols[f"Sticker{key}"] = {
            "kind": "clip", "frames": 2, "labels": {"hidden": 1, "found": 2},
            "comment": f"Level {key}'s sticker on its dotted place, its origin the top-centre of its cell: \"hidden\" "
                       "the grey silhouette, \"found\" the sticker. The clear area is where a tap finds it.",
            "children": [
                {"name": "area", "shape": {"type": "roundRect", "x": -CELL_W / 2, "y": 0, "width": CELL_W, "height": CELL_H,
                                           "radius": 24, "fill": "#FFFFFF", "fillAlpha": 0}},
                {"name": "slot", "picture": "StickerSlotArt", "x": -PICTURE / 2, "y": 0},
                {"name": "art", "picture": f"StickerHidden{key}Art", "frames": "hidden", "x": -PICTURE / 2, "y": 0},
                {"name": "art", "picture": f"StickerFound{key}Art", "frames": "found", "x": -PICTURE / 2, "y": 0}]}
        for view, grid in GRIDS.items():
            cx, top = cell(i, grid)
            placed = {"name": f"sticker_{key}", "symbol": f"Sticker{key}", "x": cx, "y": top}
            if grid["picture"] != PICTURE:
                placed["scale"] = round(grid["picture"] / PICTURE, 4)
            books[view].append(placed)
            books[view].append({"name": f"name_{key}", "symbol": f"StickerName{key}", "x": cx - NAME_W / 2,
                                "y": top + grid["picture"] - NAME_OVER})
    for view, book in books.items():
        symbols["StickerBook" if view == "wide" else "StickerBookNarrow"] = {
            "kind": "clip", "comment": f"The sticker book in the {view} view: the page, the title and a place for every "
                                       "level's creature, in level order, with its name under it, which the code shows "
                                       "once it is found. The code adds the close button, the fact card and the bubble.",
            "children": book}
    return {"comment": "Written by tools/stickers/make_stickers.py from the find cards' tables and its texts.json; "
                       "edit those and run it.", "symbols": symbols}


def build():
    with open(os.path.join(CARDS, "texts.json"), encoding="utf-8") as f:
        cards = json.load(f)
    with open(os.path.join(CARDS, "regions.json"), encoding="utf-8") as f:
        regions = json.load(f)
    with open(os.path.join(HERE, "texts.json"), encoding="utf-8") as f:
        words = json.load(f)
    kinds = {key: [c["kind"] for c in regions[key]["creatures"]][:5] for key in KEYS}
    files = {}
    for key in KEYS:
        name = cards["levels"][key]["name"]["en"].lower()
        files[f"assets/art/{ART}/found-{key}.svg"] = sticker_svg(kinds[key], key, name)
        files[f"assets/art/{ART}/hidden-{key}.svg"] = hidden_svg(kinds[key], key, name)
    files[f"assets/art/{ART}/page.svg"] = page_svg()
    files[f"assets/art/{ART}/slot.svg"] = slot_svg()
    files[f"assets/art/{ART}/ribbon.svg"] = ribbon_svg()
    files[f"assets/art/{ART}/bubble.svg"] = bubble_svg()
    for state in ("up", "over", "down"):
        files[f"assets/art/{ART}/button-{state}.svg"] = button_svg(state)
    files[LIBRARY] = json.dumps(library(cards, words, kinds), ensure_ascii=False, indent=1) + "\n"
    return files


def main():
    args = M.options(__doc__, ROOT)
    return M.sync(build(), [f"assets/art/{ART}"], args.root, args.check, "stickers", "tools/stickers/make_stickers.py")


if __name__ == "__main__":
    sys.exit(main())
