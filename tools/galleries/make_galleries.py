#!/usr/bin/env python3
"""Writes the art of the category galleries: the library file assets/library/category.json and the SVGs
under assets/art/category/.

    tools/galleries/make_galleries.py            write them
    tools/galleries/make_galleries.py --check    only compare them with what is in the tree (exit 1 on a difference)

Sources: texts.json (titles, names and facts) and drawings.py (the pictures). The gallery clip has one frame per
category, "A" to "I"; each frame holds a title plaque and one card per creature (its round portrait, its name
and its facts), taller than the screen's window so that it scrolls; the words live in the frame's txt_mc, one
frame per language. The banner for the full edition has one frame per language too.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import drawings as D  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "find-cards"))
import make_cards as M  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ART = "category"
LIBRARY = "assets/library/category.json"
LETTERS = ["A", "B", "C", "D", "E", "F", "G", "H", "I"]
LANGS = ["en", "tc", "sc"]
INK = D.INK

# The gallery, in its own pixels: 768 wide, the screen shows it from y 65 through a window 650 high.
WIDTH = 768
PLAQUE = (84, 24, 600, 112)          # x, y, width, height of the title plaque
CARD_X, CARD_W, CARD_H, CARD_GAP = 20, 728, 330, 24
CARDS_Y = 164
PORTRAIT = 230
TEXT_W = 418
NAME_Y, NAME_H = 20, 66
FACTS_Y = 92
# Room under the last card, inside the panel. The screen's window ends above the banner, so nothing that
# scrolls ever passes under it.
FOOT = 32
# The banner: its origin is the middle of the group of its face and its "Ad" mark, where the screen moves it.
BANNER_W, BANNER_H = 600, 90
# The "Ad" mark (the house ads' own, 104 x 60) stands left of the face in a berry frame, as on the map's banner.
MARK_W, MARK_H, MARK_PAD = 104, 60, 8
FACE_X = -BANNER_W / 2 + (MARK_PAD + MARK_W) / 2


class Out(M.Out):
    """The files to write; pictures go to this tool's art folder."""

    def art(self, name, text):
        return super().art(ART, name, text)


svg = M.svg


def bitmap(art):
    return {"kind": "bitmap", "art": art}


def text(lang, size, words, width, height, align="left", valign="top", bold=False, single=False):
    t = {"size": size, "color": INK, "align": align, "verticalAlign": valign, "width": width, "height": height,
         "text": words}
    if bold:
        t["bold"] = True
    if lang != "en" and not single:
        t["leading"] = 12
    if single:
        t["multiline"] = False
        t["wordWrap"] = False
    return t


def gallery_height(count):
    return CARDS_Y + count * (CARD_H + CARD_GAP) - CARD_GAP + FOOT


# --- pictures ------------------------------------------------------------------------------------------
def portrait_svg(name):
    draw, light, ground, (scale, dx, dy) = D.PICTURES[name]
    defs, body = draw()
    defs += (f'<radialGradient id="bd" cx="0.45" cy="0.35" r="0.75"><stop offset="0" stop-color="#FFFFFF"/>'
             f'<stop offset="1" stop-color="{light}"/></radialGradient><clipPath id="round"><circle cx="120" cy="120" r="112"/></clipPath>')
    art = (f'<circle cx="120" cy="124" r="114" fill="#B98A00" opacity="0.35"/>'
           f'<g clip-path="url(#round)"><rect width="240" height="240" fill="url(#bd)"/>'
           f'<ellipse cx="120" cy="236" rx="150" ry="44" fill="{ground}" opacity="0.6"/>'
           f'<g transform="translate({120 + dx} {124 + dy}) scale({scale}) translate(-120 -120)">{body}</g></g>'
           f'<circle cx="120" cy="120" r="112" fill="none" stroke="{INK}" stroke-width="4"/>'
           f'<circle cx="120" cy="120" r="104" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.7"/>')
    return svg(PORTRAIT, PORTRAIT, f"A gallery portrait: {name}, on a round backdrop of where it lives.", art, defs,
               "0 0 240 240")


def card_svg():
    w, h = CARD_W, CARD_H
    defs = ('<linearGradient id="c" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#FFF8E7"/>'
            '<stop offset="1" stop-color="#FFF3D6"/></linearGradient>')
    body = (f'<rect x="6" y="10" width="{w - 12}" height="{h - 12}" rx="40" fill="#8A5A3B" opacity="0.22"/>'
            f'<rect x="2" y="2" width="{w - 8}" height="{h - 12}" rx="40" fill="url(#c)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M40 14 Q{w / 2} 4 {w - 48} 14" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" opacity="0.8"/>')
    return svg(w, h, "The card of one creature: cream, with a soft shadow at its foot.", body, defs)


def leaf(x, y, angle, size=1.0):
    return (f'<g transform="translate({x} {y}) rotate({angle}) scale({size})">'
            '<path d="M0 0 C10 -18 34 -22 52 -14 C38 2 18 8 0 0 Z" fill="#5FAF4A" stroke="#2F6B30" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M4 -2 C18 -8 32 -12 46 -13" fill="none" stroke="#2F6B30" stroke-width="2" stroke-linecap="round"/></g>')


def plaque_svg():
    _, _, w, h = PLAQUE
    defs = ('<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF8E7"/>'
            '<stop offset="1" stop-color="#F6E2B4"/></linearGradient>')
    body = (f'<rect x="6" y="12" width="{w - 12}" height="{h - 14}" rx="36" fill="#2F7D3A" opacity="0.35"/>'
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="36" fill="url(#p)" stroke="#2F7D3A" stroke-width="5"/>'
            + leaf(10, 30, 200, 0.9) + leaf(18, 60, 150, 0.8) + leaf(w - 10, 30, -20, 0.9) + leaf(w - 18, 62, 30, 0.8))
    return svg(w, h, "The title plaque at the top of a gallery, a sprig of leaves at each end.", body, defs)


def banner_svg():
    w, h = BANNER_W, BANNER_H
    face = h - 8
    defs = ('<linearGradient id="b" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFE066"/>'
            '<stop offset="0.6" stop-color="#F5C400"/><stop offset="1" stop-color="#E0B000"/></linearGradient>'
            '<radialGradient id="l" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#F0574A"/>'
            '<stop offset="1" stop-color="#9E1F1B"/></radialGradient>')
    ladybird = ('<g transform="translate(50 41)">'
                f'<path d="M-18 -18 L-26 -26 M18 -18 L26 -26" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
                f'<circle cx="0" cy="-16" r="12" fill="{INK}"/>'
                f'<ellipse cx="0" cy="4" rx="26" ry="24" fill="url(#l)" stroke="{INK}" stroke-width="3"/>'
                f'<path d="M0 -20 L0 28" stroke="{INK}" stroke-width="2.5"/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="4.5" fill="{INK}"/>' for x, y in [(-12, -2), (12, -2), (-14, 14), (14, 14), (-6, 22), (6, 22)]) +
                '<ellipse cx="-10" cy="-6" rx="6" ry="4" fill="#FFFFFF" opacity="0.5"/></g>')
    arrow = (f'<g transform="translate({w - 48} 41)"><circle r="24" fill="#FFF8E7" stroke="{INK}" stroke-width="3"/>'
             f'<path d="M-6 -11 L7 0 L-6 11" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/></g>')
    body = (f'<rect x="2" y="10" width="{w - 4}" height="{face - 4}" rx="30" fill="#B98A00" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="{face - 4}" rx="30" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M30 12 Q{w / 2} 4 {w - 40} 12" fill="none" stroke="#FFF1A8" stroke-width="5" stroke-linecap="round"/>'
            + ladybird + arrow)
    return svg(w, h, "The banner for the full edition: a buttercup face with a ladybird and an arrow; the words are text fields.",
               body, defs)


# --- the library ----------------------------------------------------------------------------------------
def build():
    with open(os.path.join(HERE, "texts.json"), encoding="utf-8") as f:
        texts = json.load(f)
    out = Out()
    lib = {}
    lib["CategoryCardArt"] = bitmap(out.art("card", card_svg()))
    lib["CategoryPlaqueArt"] = bitmap(out.art("plaque", plaque_svg()))
    lib["CategoryBannerArt"] = bitmap(out.art("banner", banner_svg()))

    gallery = []
    for letter in LETTERS:
        entry = texts["galleries"][letter]
        creatures = entry["creatures"]
        height = gallery_height(len(creatures))
        gallery.append({"name": "panel", "frames": letter,
                        # inset by half its outline, so that the gallery's box is exactly WIDTH x height
                        "shape": {"type": "roundRect", "x": 2, "y": 2, "width": WIDTH - 4, "height": height - 4, "radius": 44,
                                  "fill": "#CDEFFC", "fillAlpha": 0.9, "line": "#FFFFFF", "lineWidth": 4}})
        px, py, _, _ = PLAQUE
        gallery.append({"name": "plaque", "frames": letter, "picture": "CategoryPlaqueArt", "x": px, "y": py})
        texts_of = {lang: [] for lang in LANGS}
        for lang in LANGS:
            texts_of[lang].append({"name": "title_txt", "frames": lang, "x": px + 40, "y": py + 4,
                                   "text": text(lang, 56, entry["title"][lang], PLAQUE[2] - 80, PLAQUE[3] - 18,
                                                align="center", valign="middle", bold=True, single=True)})
        for i, creature in enumerate(creatures):
            y = CARDS_Y + i * (CARD_H + CARD_GAP)
            left = i % 2 == 0
            picture = f"CategoryPic_{creature['picture']}"
            if picture not in lib:
                lib[picture] = bitmap(out.art(f"pic-{creature['picture']}", portrait_svg(creature["picture"])))
            gallery.append({"name": f"card{i + 1}", "frames": letter, "picture": "CategoryCardArt", "x": CARD_X, "y": y})
            portrait_x = CARD_X + 22 if left else CARD_X + CARD_W - 22 - PORTRAIT
            gallery.append({"name": f"pic{i + 1}", "frames": letter, "picture": picture, "x": portrait_x,
                            "y": y + (CARD_H - PORTRAIT) // 2 - 4})
            text_x = CARD_X + 22 + PORTRAIT + 24 if left else CARD_X + 30
            for lang in LANGS:
                texts_of[lang].append({"name": f"name{i + 1}_txt", "frames": lang, "x": text_x, "y": y + NAME_Y,
                                       "text": text(lang, 40, creature["name"][lang], TEXT_W, NAME_H, bold=True,
                                                    single=True)})
                texts_of[lang].append({"name": f"fact{i + 1}_txt", "frames": lang, "x": text_x, "y": y + FACTS_Y,
                                       "text": text(lang, 32 if lang == "en" else 36, creature["facts"][lang], TEXT_W,
                                                    CARD_H - FACTS_Y - 16)})
        lib[f"CategoryText{letter}"] = {
            "kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3},
            "comment": f"The words of gallery {letter}, in each language, placed over its cards.",
            "children": [child for lang in LANGS for child in texts_of[lang]]}
        gallery.append({"name": "txt_mc", "frames": letter, "symbol": f"CategoryText{letter}"})

    lib["CategoryGallery"] = {
        "kind": "clip", "labels": {letter: i + 1 for i, letter in enumerate(LETTERS)}, "frames": len(LETTERS),
        "comment": "One gallery per category, A to I, each taller than the window it scrolls in; origin at its top-left corner.",
        "children": gallery}

    mark_x = FACE_X - MARK_PAD - MARK_W
    frame_w = BANNER_W + MARK_W + 3 * MARK_PAD
    banner = [{"name": "adFrame", "shape": {"type": "roundRect", "x": mark_x - MARK_PAD, "y": -BANNER_H / 2 - MARK_PAD,
                                            "width": frame_w, "height": BANNER_H + 2 * MARK_PAD, "radius": 18,
                                            "fill": "#7B4FA0", "line": INK, "lineWidth": 3}},
              {"name": "adMark", "symbol": "TaloADMark", "x": mark_x, "y": -MARK_H / 2},
              {"name": "face", "picture": "CategoryBannerArt", "x": FACE_X, "y": -BANNER_H / 2}]
    for lang in LANGS:
        # English takes two lines, held close together; Chinese one
        words = text(lang, 30 if lang == "en" else 36, texts["banner"][lang], BANNER_W - 170, BANNER_H - 6,
                     align="center", valign="middle", bold=True, single=lang != "en")
        if lang == "en":
            words["leading"] = -16
        banner.append({"name": "banner_txt", "frames": lang, "x": FACE_X + 92, "y": -BANNER_H / 2,
                       "text": words})
    lib["CategoryBanner"] = {"kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3},
                             "comment": "The banner for the full edition with its \"Ad\" mark; its origin is the middle of the two.",
                             "children": banner}

    # Where the screen finds its parts: the gallery at the window's top, the banner over the window's foot.
    lib["Category"] = {"kind": "clip",
                       "comment": "The category browser: the gallery (sent to its category's frame) and the banner for the full edition.",
                       "children": [{"name": "editable_mc", "symbol": "CategoryGallery", "x": 0, "y": 65},
                                    {"name": "banner_mc", "symbol": "CategoryBanner", "x": 384, "y": 675}]}

    doc = {"comment": "Written by tools/galleries/make_galleries.py from texts.json and drawings.py: edit those and run it again.",
           "symbols": lib}
    out.files[LIBRARY] = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    return out.files


def main():
    args = M.options(__doc__, ROOT)
    return M.sync(build(), [f"assets/art/{ART}"], args.root, args.check, "galleries", "tools/galleries/make_galleries.py")


if __name__ == "__main__":
    sys.exit(main())
