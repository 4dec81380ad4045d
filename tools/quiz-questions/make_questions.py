#!/usr/bin/env python3
"""Writes the quiz's question art: the five level clips with their questions and answer pictures, and the
second edition's card clip; and the answer table the level classes play by, assets/data/quiz-answers.json.

    tools/quiz-questions/make_questions.py            write assets/library/quiz-levels.json, the table and the SVGs
    tools/quiz-questions/make_questions.py --check    only compare them with what is in the tree (exit 1 on a difference)

Sources: questions.json (the bank), tools/find-cards/texts.json (the first edition's cards and the two
wrong-answer cards) and tools/find-cards/regions.json (which creature each find level's card is about). The
creatures are the ones of tools/find-cards/creatures.py, on the same round portraits as the find cards.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FIND = os.path.join(ROOT, "tools", "find-cards")
sys.path.insert(0, FIND)
import make_cards as M  # noqa: E402

ART = "quiz-levels"
LIBRARY = "assets/library/quiz-levels.json"
ANSWERS = "assets/data/quiz-answers.json"
LANGS = M.LANGS
INK = M.INK

# Level coordinates: the sheet that tears off covers x -128..896, y 150..750. The answers stand in a row,
# their centres where the tick of a right answer is drawn.
SHEET = (-128, 150, 1024, 600)
OPTION_X = [94, 383, 673]
OPTION_Y = 520
CARD_W, CARD_H = 260, 380
PORTRAIT = 200
TOPIC = (384, 160)
BADGE = (806, 215)
BACK = (-40, 228)          # centre of the back arrow's face
# The card after a wrong answer: its clip (and that clip + "A1" for the second edition), its heading's width,
# clear of the close button, and where the right answer's picture stands (x, y, scale), right of the creature
# that raises its board at the card's left.
WRONG_CARDS = "QuizWrongCard"
WRONG_HEADING_W = 400
WRONG_PICTURE = (-330, -116, 0.9)
A1_CARDS = ["B1", "C1", "L3", "M1", "M4", "M5", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "wrong1", "wrong2"]


class BankError(Exception):
    pass


def sheet_svg():
    w, h = SHEET[2], SHEET[3]
    holes = "".join(f'<circle cx="{x}" cy="22" r="7" fill="#E9C98E" stroke="#B98A5A" stroke-width="2"/>' for x in range(48, w - 20, 48))
    lines = "".join(f'<path d="M40 {y} L{w - 40} {y}" stroke="#CDEFFC" stroke-width="3" stroke-linecap="round"/>' for y in range(132, h - 30, 52))
    defs = ('<linearGradient id="p" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#FFF8E7"/>'
            '<stop offset="1" stop-color="#FFF3D6"/></linearGradient>')
    body = (f'<rect x="8" y="10" width="{w - 12}" height="{h - 12}" rx="30" fill="{INK}" opacity="0.18"/>'
            f'<rect x="4" y="4" width="{w - 12}" height="{h - 12}" rx="30" fill="url(#p)" stroke="{INK}" stroke-width="4"/>'
            + lines + holes +
            # a margin line, as on a child's notepad
            f'<path d="M36 48 L36 {h - 30}" stroke="#F49AC1" stroke-width="3" stroke-linecap="round" opacity="0.7"/>')
    return M.svg(w, h, "One sheet of the quiz pad: cream paper, pale ruled lines and the holes it tears off along. Each question is drawn on one.", body, defs)


def badge_svg():
    body = ('<circle cx="46" cy="50" r="42" fill="#1F5A28"/>'
            '<circle cx="46" cy="46" r="42" fill="#2F7D3A" stroke="#FFF8E7" stroke-width="5"/>'
            f'<circle cx="46" cy="46" r="44" fill="none" stroke="{INK}" stroke-width="3"/>'
            '<path d="M18 34 Q24 16 42 10" stroke="#9BD56B" stroke-width="6" stroke-linecap="round" fill="none"/>')
    return M.svg(92, 96, "The green badge that carries the number of the question.", body)


def option_button():
    box = {"type": "roundRect", "x": -CARD_W / 2, "y": -CARD_H / 2, "width": CARD_W, "height": CARD_H, "radius": 44}
    return {"kind": "button", "comment": "A tap area over one answer, its origin at the answer's centre; pressed, the answer glows yellow and sinks a little.",
            "up": {"shape": {**box, "fill": "#FFFFFF", "fillAlpha": 0}},
            "down": {"shape": {**box, "fill": "#F5C400", "fillAlpha": 0.22, "line": "#E0B000", "lineWidth": 8}, "y": 4},
            "hit": {"shape": {**box, "fill": "#000000", "fillAlpha": 0}}}


def lang_clip(comment, fields):
    children = []
    for lang in LANGS:
        for name, (x, y, t) in fields(lang).items():
            children.append({"name": name, "frames": lang, "x": x, "y": y, "text": t})
    return {"kind": "clip", "languages": True, "labels": {"en": 1, "tc": 2, "sc": 3}, "comment": comment, "children": children}


def card_kind(bank_level, card, af_cards, regions, a1_cards):
    """The creature a card tells about."""
    if bank_level["cards"] == "Find_EndTxtA1":
        return a1_cards[card]["kind"]
    if card in af_cards:
        return af_cards[card].get("kind")
    if card in regions:
        return regions[card]["creatures"][0]["kind"]
    raise BankError(f"no card {card} in Find_EndTxt")


def heading_size(words, lang):
    """The largest heading size, up to the closing cards' 44 px, at which the words stay on one line of the
    heading's box (Andika's bold runs about half an em a letter; a Chinese character takes one em)."""
    em = len(words) if lang != "en" else 0.5 * len(words)
    size = 44
    while size > 28 and em * size > WRONG_HEADING_W:
        size -= 2
    return size


def wrong_cards(bank, af_cards, level_texts, a1_cards, names, lib):
    """The cards after a wrong answer, one clip per art set: for each card a question can show after a right
    answer, the right answer's own picture, a heading that names it, and the same fact. Frames are labelled
    "wrong1_<card>" and "wrong2_<card>", one for each wording of the heading."""
    for art_set, symbol in (("Find_EndTxt", WRONG_CARDS), ("Find_EndTxtA1", WRONG_CARDS + "A1")):
        cards = {}
        for level_bank in bank["levels"].values():
            if level_bank["cards"] != art_set:
                continue
            for q in level_bank["frames"]:
                cards.setdefault(q["card"], q["options"][q["right"] - 1])
        labels, children = {}, [{"name": "bg", "picture": "FindEndCardArt", "x": -380, "y": -200}]
        for card, kind in cards.items():
            if art_set == "Find_EndTxtA1":
                fact = a1_cards[card]["fact"]
            else:
                fact = (af_cards[card] if card in af_cards else level_texts[card])["fact"]
            first = len(labels) + 1
            for wording in ("wrong1", "wrong2"):
                label = f"{wording}_{card}"
                labels[label] = len(labels) + 1
                heading = {lang: bank["rightAnswer"][wording][lang].replace(
                    "{word}", names[kind][lang][0].lower() + names[kind][lang][1:] if lang == "en" else names[kind][lang]) for lang in LANGS}
                name = f"{symbol}Text_{label}"
                lib[name] = lang_clip(f"The right answer ({kind}) and the fact of card {card}, after a wrong answer.", lambda lang, h=heading: {
                    "title_txt": (0, 0, M.text(heading_size(h[lang], lang), h[lang], WRONG_HEADING_W, 72, color="#2F7D3A", align="left", bold=True, multiline=False)),
                    "fact_txt": (0, 80, M.fact_text(lang, fact[lang]))})
                children.append({"name": "txt_mc", "symbol": name, "frames": label, "x": -140, "y": -172})
            children.append({"name": "answer", "picture": f"QuizAnswerArt_{kind}", "frames": [first, first + 1],
                             "x": WRONG_PICTURE[0], "y": WRONG_PICTURE[1], "scale": WRONG_PICTURE[2]})
        children.append({"name": "close_btn", "symbol": "ButtonClose", "x": 322, "y": -144})
        lib[symbol] = {"kind": "clip", "labels": labels,
                       "comment": f"After a wrong answer in the {art_set} set: the right answer's picture and word, then the "
                                  "question's fact; its origin is its centre, where the level puts it (384, 384).",
                       "children": children}


def build():
    bank = json.load(open(os.path.join(HERE, "questions.json"), encoding="utf-8"))
    find_texts = json.load(open(os.path.join(FIND, "texts.json"), encoding="utf-8"))
    regions = json.load(open(os.path.join(FIND, "regions.json"), encoding="utf-8"))
    af_cards, a1_cards, names = find_texts["quizCards"], bank["a1Cards"], bank["names"]
    out, lib = M.Out(), {}

    lib["QuizSheetArt"] = M.bitmap(out.art(ART, "sheet", sheet_svg()))
    lib["QuizNumBadgeArt"] = M.bitmap(out.art(ART, "num-badge", badge_svg()))
    lib["QuizAnswerCardArt"] = M.bitmap(out.art(ART, "answer-card", M.card_svg(CARD_W, CARD_H, "The card under one answer: its picture and its word.", leaf=False)))
    lib["QuizOptionButton"] = option_button()

    kinds = []

    def answer(kind):
        if kind not in names:
            raise BankError(f"no word for {kind}")
        if kind not in kinds:
            kinds.append(kind)
            lib[f"QuizAnswerArt_{kind}"] = M.bitmap(out.art(ART, f"answer-{kind}", M.portrait_svg(kind, 1, PORTRAIT, f"The {kind} as an answer of the quiz.")))
            clip = lang_clip(f"An answer: the {kind} with its word beneath; its origin is the card's centre.", lambda lang: {
                "word_txt": (-CARD_W / 2 + 28, 48, M.text(32 if lang == "en" else 42, names[kind][lang], CARD_W - 56, 104, bold=True))})
            clip["children"][:0] = [{"name": "card", "picture": "QuizAnswerCardArt", "x": -CARD_W / 2, "y": -CARD_H / 2},
                                    {"name": "picture", "picture": f"QuizAnswerArt_{kind}", "x": -PORTRAIT / 2, "y": -CARD_H / 2 + 28}]
            lib[f"QuizAnswer_{kind}"] = clip
        return f"QuizAnswer_{kind}"

    for level, level_bank in bank["levels"].items():
        frames = level_bank["frames"]
        if len(frames) != 5:
            raise BankError(f"{level}: {len(frames)} frames, not 5")
        children = [{"name": "sheet", "picture": "QuizSheetArt", "x": SHEET[0], "y": SHEET[1]}]
        for f, q in enumerate(frames, start=1):
            where = f"{level} frame {f}"
            if len(q["options"]) != 3 or len(set(q["options"])) != 3:
                raise BankError(f"{where}: three different answers are needed")
            if q["right"] not in (1, 2, 3):
                raise BankError(f"{where}: the right answer is 1, 2 or 3")
            right_kind = q["options"][q["right"] - 1]
            told = card_kind(level_bank, q["card"], af_cards, regions, a1_cards)
            if told != right_kind:
                raise BankError(f"{where}: card {q['card']} tells about {told}, the right answer is {right_kind}")
            topic = f"QuizTopic_{level}_{f}"
            lib[topic] = lang_clip(f"The question of {where}.", lambda lang, q=q: {
                "question_txt": (-368, 0, M.text(44 if lang == "en" else 52, q["question"][lang], 736, 164, bold=True))})
            children.append({"name": "topic_mc", "symbol": topic, "frames": f, "x": TOPIC[0], "y": TOPIC[1]})
            for n, kind in enumerate(q["options"], start=1):
                children.append({"name": f"optionFrame{n}_mc", "symbol": answer(kind), "frames": f, "x": OPTION_X[n - 1], "y": OPTION_Y})
        # the buttons, the badge and the back arrow live on every frame: the same objects for all five questions
        for n in (1, 2, 3):
            children.append({"name": f"option{n}_btn", "symbol": "QuizOptionButton", "x": OPTION_X[n - 1], "y": OPTION_Y})
        children += [{"name": "badge", "picture": "QuizNumBadgeArt", "x": BADGE[0] - 46, "y": BADGE[1] - 46},
                     {"name": "levelNum_txt", "x": BADGE[0] - 40, "y": BADGE[1] - 41,
                      "text": M.text(44, "1", 80, 80, color="#FFF8E7", bold=True, multiline=False)},
                     {"name": "previous_btn", "symbol": "ButtonPagePrev", "x": BACK[0] - 96, "y": BACK[1]}]
        lib[level] = {"kind": "clip", "frames": 5,
                      "comment": f"{level}: one question a frame; right answers by frame " + ", ".join(str(q["right"]) for q in frames) + ".",
                      "children": children}

    # the second edition's cards, drawn as the first edition's closing cards are
    end_children = [{"name": "bg", "picture": "FindEndCardArt", "x": -380, "y": -200}]
    for key in A1_CARDS:
        card = af_cards[key] if key.startswith("wrong") else a1_cards[key]
        name = f"Find_EndTextA1{key}"
        lib[name] = lang_clip(f"The second edition's card {key}.", M.end_texts(card.get("title", find_texts["cardTitle"]), card["fact"]))
        if "kind" in card:
            answer(card["kind"])
            end_children.append({"name": "portrait", "picture": f"QuizAnswerArt_{card['kind']}", "frames": key,
                                 "x": -356, "y": -130, "scale": round(0.62 * 330 / PORTRAIT, 3)})
        end_children.append({"name": "txt_mc", "symbol": name, "frames": key, "x": -140, "y": -172})
    end_children.append({"name": "close_btn", "symbol": "ButtonClose", "x": 322, "y": -144})
    lib["Find_EndTxtA1"] = {"kind": "clip", "labels": {key: i + 1 for i, key in enumerate(A1_CARDS)},
                            "comment": "The second edition's cards after an answer; its origin is its centre, where the level puts it (384, 384).",
                            "children": end_children}

    wrong_cards(bank, af_cards, find_texts["levels"], a1_cards, names, lib)

    doc = {"comment": "Written by tools/quiz-questions/make_questions.py from questions.json: edit that and run it again.",
           "symbols": lib}
    out.files[LIBRARY] = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    # The answer table the levels play by: per level clip, the right option (1 to 3) and the card of each frame.
    answers = {"comment": "Written by tools/quiz-questions/make_questions.py from questions.json: per level clip, the "
                          "right option (1 to 3, left to right) and the card shown after a right answer, frame by frame.",
               "levels": {level: {"right": [q["right"] for q in level_bank["frames"]], "cards": [q["card"] for q in level_bank["frames"]]}
                          for level, level_bank in bank["levels"].items()}}
    out.files[ANSWERS] = json.dumps(answers, ensure_ascii=False, indent=1) + "\n"
    return out.files


def main():
    args = M.options(__doc__, ROOT)
    try:
        files = build()
    except BankError as e:
        print(f"questions.json: {e}")
        return 1
    return M.sync(files, [f"assets/art/{ART}"], args.root, args.check, "quiz-questions", "tools/quiz-questions/make_questions.py")


if __name__ == "__main__":
    sys.exit(main())
