"""The garden creatures of the hidden-object levels and the quiz, drawn as SVG on a 240 x 240 canvas.

Each creature is a set of parts that line up on the same canvas, so that they can be drawn together (the
portrait on the topic card) or moved one by one (the creature coming to life over its picture). A part has a
pivot, the canvas point it turns and scales about. Creatures are true to life: six legs on the insects
(forelegs raptorial on the mantis), prolegs on the caterpillar, clubbed antennae on the butterfly, eyelids
only where the animal has them (the skink, the frog and the bird blink; insects cannot).
"""

import math
import random

INK = "#3B2A20"


def grad(id_, c1, c2, x2=0, y2=1, x1=0, y1=0):
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></linearGradient>')


def rgrad(id_, c1, c2, cx=0.4, cy=0.35, r=0.75):
    return (f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{c1}"/><stop offset="1" stop-color="{c2}"/></radialGradient>')


def leg(points, colour, width, ink=True):
    d = "M" + " L".join(f"{x} {y}" for x, y in points)
    out = ""
    if ink:
        out += (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width + 3}" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
    out += (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')
    return out


def speckles(rng, n, box, colours, rmin, rmax, clip=None):
    x0, y0, x1, y1 = box
    dots = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(rmin, rmax)
        c = rng.choice(colours)
        dots.append(f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r:.1f}" ry="{r * 0.7:.1f}" fill="{c}"/>')
    g = "".join(dots)
    return f'<g clip-path="url(#{clip})">{g}</g>' if clip else g


def mirror(svg):
    return f'<g transform="translate(240 0) scale(-1 1)">{svg}</g>'


# --- the mantis: side view, facing left -------------------------------------------------------------
def mantis(seed):
    defs = (grad("mWing", "#C4EA8A", "#7DBB4A") + grad("mAbd", "#A6D866", "#5E9E36") +
            grad("mNeck", "#BCE684", "#6FAE40", 1, 1) + rgrad("mHead", "#D4F29C", "#7DBB4A") +
            rgrad("mEye", "#E9F7B8", "#8CC24E", 0.35, 0.3, 0.8))
    body = (
        # far legs, in shadow
        leg([(120, 138), (100, 160), (98, 196)], "#4F8A2E", 4.5, False) +
        leg([(142, 142), (188, 160), (208, 196)], "#4F8A2E", 4.5, False) +
        # abdomen and the folded wings lying on it
        f'<path d="M104 130 C136 118 192 120 226 136 C230 144 224 152 214 154 C182 160 134 158 106 148 Z" '
        f'fill="url(#mAbd)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M100 124 C136 108 194 112 228 134 C216 142 192 144 168 142 C140 140 116 136 100 132 Z" '
        f'fill="url(#mWing)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M110 126 C140 116 186 118 218 134" fill="none" stroke="#EAF8C8" stroke-width="2.5" '
        'stroke-linecap="round" opacity="0.8"/>'
        # near walking legs: a mid leg forward, a hind leg back
        + leg([(112, 140), (92, 164), (84, 198)], "#8CCB4A", 5) +
        leg([(132, 144), (172, 166), (190, 200)], "#8CCB4A", 5) +
        f'<g fill="#6FAE40" stroke="{INK}" stroke-width="2"><ellipse cx="82" cy="200" rx="7" ry="3"/>'
        f'<ellipse cx="194" cy="202" rx="7" ry="3"/></g>'
        # the long prothorax up to the neck
        f'<path d="M62 76 C74 70 84 80 86 92 C92 112 104 124 118 134 C112 144 100 146 92 138 '
        f'C78 122 68 102 60 90 C56 82 56 78 62 76 Z" fill="url(#mNeck)" stroke="{INK}" stroke-width="3" '
        'stroke-linejoin="round"/>'
        '<path d="M68 82 C74 98 84 114 98 128" fill="none" stroke="#E3F7C4" stroke-width="3" '
        'stroke-linecap="round" opacity="0.7"/>'
        # a raptorial foreleg, folded as if praying: coxa down, femur forward with spines, tibia folded back
        + leg([(74, 94), (70, 128)], "#9CD45E", 9) +
        leg([(70, 128), (40, 108)], "#9CD45E", 8) +
        f'<g stroke="{INK}" stroke-width="2.5" stroke-linecap="round"><path d="M62 126 l-1 6"/>'
        '<path d="M54 121 l-1 6"/><path d="M46 116 l-1 6"/></g>' +
        leg([(40, 108), (56, 126)], "#B6E27A", 5) +
        f'<circle cx="70" cy="128" r="3" fill="{INK}"/>'
    )
    head = (
        # antennae, long and thin
        f'<path d="M52 46 C40 28 28 18 14 10" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
        f'<path d="M60 44 C56 26 50 14 40 4" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
        # the triangular head, big compound eyes at its top corners
        f'<path d="M36 52 C40 40 74 38 80 50 C82 60 70 72 62 82 C52 74 38 64 36 52 Z" fill="url(#mHead)" '
        f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<ellipse cx="42" cy="50" rx="10" ry="11" fill="url(#mEye)" stroke="{INK}" stroke-width="3"/>'
        f'<ellipse cx="74" cy="48" rx="9" ry="10" fill="url(#mEye)" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="40" cy="51" r="3.5" fill="{INK}"/><circle cx="72" cy="49" r="3" fill="{INK}"/>'
        '<circle cx="45" cy="46" r="2" fill="#FFFFFF"/>'
        f'<path d="M56 74 L60 84 L66 76" fill="#8CC24E" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (120, 120)), "head": (head, (64, 78))},
            "still": ["body", "head"]}


# --- the swallowtail caterpillar: side view, facing left -------------------------------------------
def caterpillar(seed):
    defs = grad("cBody", "#A8DC62", "#4E8F2E") + rgrad("cEye", "#FFE066", "#E0A800", 0.4, 0.4, 0.7)
    segs = "".join(f'<path d="M{x} {y0} C{x - 6} {y0 + 14} {x - 6} {166 - 8} {x - 2} 168" fill="none" '
                   f'stroke="#3F7A28" stroke-width="2" stroke-linecap="round" opacity="0.7"/>'
                   for x, y0 in [(98, 116), (118, 118), (138, 122), (158, 126), (178, 132), (196, 140)])
    prolegs = "".join(f'<path d="M{x - 8} 166 C{x - 8} 178 {x + 8} 178 {x + 8} 166 Z" fill="#7DBB4A" '
                      f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
                      f'<path d="M{x - 5} 176 L{x + 5} 176" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
                      for x in (122, 142, 162, 182, 208))
    truelegs = "".join(f'<path d="M{x} 166 L{x - 3} 178" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
                       for x in (46, 58, 70))
    body = (
        truelegs + prolegs +
        f'<path d="M30 160 C28 144 40 134 54 130 C62 104 100 98 112 118 C142 116 184 126 208 138 '
        f'C222 144 228 160 218 168 L44 170 C34 170 30 166 30 160 Z" fill="url(#cBody)" stroke="{INK}" '
        'stroke-width="3" stroke-linejoin="round"/>'
        # pale underside band and a pale saddle mark
        '<path d="M44 164 C100 160 170 160 214 162" fill="none" stroke="#E4F5C2" stroke-width="5" '
        'stroke-linecap="round" opacity="0.8"/>'
        '<path d="M126 122 C132 136 128 150 118 160" fill="none" stroke="#E4F5C2" stroke-width="6" '
        'stroke-linecap="round" opacity="0.6"/>'
        + segs +
        # the eye spots on the swollen thorax: not eyes, a ring with a dark centre
        f'<ellipse cx="80" cy="120" rx="13" ry="10" fill="url(#cEye)" stroke="{INK}" stroke-width="3"/>'
        f'<ellipse cx="82" cy="120" rx="6" ry="5" fill="{INK}"/><circle cx="84" cy="118" r="2" fill="#FFFFFF"/>'
        '<path d="M64 128 C72 134 90 134 100 128" fill="none" stroke="#3F7A28" stroke-width="3" '
        'stroke-linecap="round"/>'
        # spiracles along the side
        + "".join(f'<ellipse cx="{x}" cy="150" rx="2.5" ry="1.6" fill="#FFF8E7" stroke="{INK}" stroke-width="1"/>'
                  for x in (106, 126, 146, 166, 186)) +
        # the small head tucked under the thorax, with simple eyes and jaws
        f'<path d="M24 150 C24 140 34 136 42 140 C48 144 48 160 42 166 C34 170 24 164 24 150 Z" '
        f'fill="#8FBF4E" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="31" cy="152" r="2" fill="{INK}"/><circle cx="36" cy="149" r="1.6" fill="{INK}"/>'
        f'<path d="M26 162 L22 166" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (214, 168))}, "still": ["body"]}


# --- the skink: side view, facing right -----------------------------------------------------------
def skink(seed):
    defs = grad("sBody", "#D0A468", "#6B4329") + grad("sBelly", "#E9C98E", "#B98A5A")

    def foot(x, y, dx):
        # five short toes, spread like a hand
        return "".join(f'<path d="M{x} {y} l{dx * (2 + i * 2.2):.1f} {7 - abs(i - 2) * 1.5:.1f}" stroke="{INK}" '
                       'stroke-width="3" stroke-linecap="round"/>' for i in range(5))
    body = (
        # far legs
        leg([(182, 144), (194, 160), (200, 168)], "#7A5234", 6, False) +
        leg([(126, 154), (138, 168), (144, 174)], "#7A5234", 6, False) +
        f'<path d="M10 170 C40 162 70 148 100 130 C120 116 150 108 176 108 C198 106 216 114 227 124 '
        f'C232 131 229 139 220 143 C206 149 190 150 176 152 C150 156 124 160 104 162 C74 168 44 174 10 174 Z" '
        f'fill="url(#sBody)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        # belly scales, the pale and dark side stripes, a glossy shine
        '<path d="M60 168 C100 160 150 154 206 148" fill="none" stroke="url(#sBelly)" stroke-width="6" '
        'stroke-linecap="round"/>'
        '<path d="M30 168 C70 158 110 136 150 126 C180 121 204 123 222 130" fill="none" stroke="#4E3020" '
        'stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
        '<path d="M40 163 C80 150 120 128 160 119 C186 115 204 117 218 122" fill="none" stroke="#F2DDAA" '
        'stroke-width="3.5" stroke-linecap="round" opacity="0.9"/>'
        '<path d="M110 124 C130 114 150 111 172 111" fill="none" stroke="#FFF8E7" stroke-width="4" '
        'stroke-linecap="round" opacity="0.6"/>'
        + "".join(f'<path d="M{x} {y} l7 -2" stroke="#4E3020" stroke-width="1.6" stroke-linecap="round" opacity="0.6"/>'
                  for x, y in [(70, 160), (86, 153), (102, 146), (118, 140), (134, 135), (150, 132), (166, 130), (182, 130)]) +
        # near legs with five toes each
        leg([(168, 148), (158, 164), (152, 172)], "#8A5A3B", 7) + foot(152, 173, -1) +
        leg([(110, 158), (98, 170), (90, 178)], "#8A5A3B", 7) + foot(90, 179, -1) +
        # eye, ear opening and nostril
        f'<circle cx="205" cy="122" r="5.5" fill="{INK}"/><circle cx="206.5" cy="120.5" r="1.8" fill="#FFFFFF"/>'
        f'<ellipse cx="188" cy="130" rx="3" ry="2.5" fill="#4E3020"/>'
        f'<circle cx="223" cy="127" r="1.4" fill="{INK}"/>'
        f'<path d="M196 137 C208 139 218 138 227 133" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
    )
    lid = f'<ellipse cx="205" cy="122" rx="7" ry="6.5" fill="#B88A52" stroke="{INK}" stroke-width="2"/>' \
          f'<path d="M199 123 Q205 126 211 123" fill="none" stroke="{INK}" stroke-width="1.6" stroke-linecap="round"/>'
    return {"defs": defs, "parts": {"body": (body, (120, 140)), "lid": (lid, (120, 140))}, "still": ["body"]}


# --- moths: top view, wings spread; the pattern tells the kinds apart --------------------------------
MOTHS = {
    # base colour, shade colour, mark colours, line colour, antenna style
    "pepperedMoth": ("#F1EFE6", "#C9C5B6", ["#3B2A20", "#4A4036", "#2E2620"], "#5A5045", "feathered"),
    "greenMoth": ("#B9D79A", "#7FA45E", ["#1F2A1A", "#2F4A26", "#FFF8E7"], "#2F4A26", "plain"),
    "underwing": ("#B3ACA2", "#7E766C", ["#5A5148", "#3B3430", "#D9D3C8"], "#4A423A", "plain"),
}


def moth_wing(kind, rng, open_=False):
    base, shade, marks, line, _ = MOTHS[kind]
    pid = f"{kind}{'O' if open_ else ''}"
    # right-hand wings; the left ones are their mirror image
    if kind == "underwing" and not open_:
        fore = "M124 92 C150 84 196 96 214 120 C218 142 202 174 176 196 C158 190 138 170 124 140 Z"
        hind = ""
    else:
        fore = "M124 90 C150 74 200 66 228 72 C226 100 214 124 200 138 C176 134 146 124 124 118 Z"
        hind = "M124 116 C150 122 186 138 198 152 C194 176 176 194 156 196 C140 180 128 158 124 140 Z"
    out = f'<defs><clipPath id="{pid}Fc"><path d="{fore}"/></clipPath>'
    if hind:
        out += f'<clipPath id="{pid}Hc"><path d="{hind}"/></clipPath>'
    out += "</defs>"
    if hind:
        if kind == "underwing":
            # the bright back wing: red with two black bands and a pale fringe
            out += (f'<path d="{hind}" fill="#D8342C" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                    f'<g clip-path="url(#{pid}Hc)" fill="none" stroke="#2A1E18" stroke-width="9">'
                    '<path d="M130 130 C160 140 184 156 190 176"/><path d="M124 158 C140 172 156 186 166 196"/></g>'
                    f'<path d="{hind}" fill="none" stroke="#F5E6D0" stroke-width="2" opacity="0.6"/>')
        else:
            out += (f'<path d="{hind}" fill="url(#{pid}H)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                    + speckles(rng, 26, (124, 116, 200, 198), marks[:2], 1.2, 3.0, f"{pid}Hc"))
    out += (f'<path d="{fore}" fill="url(#{pid}F)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    if kind == "greenMoth":
        out += speckles(rng, 14, (126, 70, 226, 138), ["#1F2A1A", "#2F4A26"], 3, 7, f"{pid}Fc")
        out += speckles(rng, 8, (126, 70, 226, 138), ["#FFF8E7"], 2, 4, f"{pid}Fc")
    elif kind == "pepperedMoth":
        out += speckles(rng, 70, (124, 66, 228, 140), marks, 0.8, 2.4, f"{pid}Fc")
    else:
        out += speckles(rng, 30, (124, 80, 220, 200), marks, 1.5, 4, f"{pid}Fc")
    # cross lines, the way real moth wings carry them
    out += (f'<g clip-path="url(#{pid}Fc)" fill="none" stroke="{line}" stroke-width="2.5" stroke-linecap="round" '
            'opacity="0.8"><path d="M150 80 C156 96 150 112 158 126"/><path d="M190 72 C194 92 184 112 192 134"/></g>'
            f'<path d="M132 96 C160 86 196 78 222 76" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.35" '
            f'stroke-linecap="round" clip-path="url(#{pid}Fc)"/>')
    g = (grad(f"{pid}F", base, shade, 1, 1) + grad(f"{pid}H", base, shade, 1, 1))
    return f"<defs>{g}</defs>" + out


def moth_body(kind):
    _, _, _, line, antenna = MOTHS[kind]
    if antenna == "feathered":
        ant = "".join(f'<path d="M{118 - t * 4:.1f} {72 - t * 5.5:.1f} l-5 -1 M{118 - t * 4:.1f} {72 - t * 5.5:.1f} l1 -5" '
                      f'stroke="{INK}" stroke-width="1.4" stroke-linecap="round"/>'
                      f'<path d="M{122 + t * 4:.1f} {72 - t * 5.5:.1f} l5 -1 M{122 + t * 4:.1f} {72 - t * 5.5:.1f} l-1 -5" '
                      f'stroke="{INK}" stroke-width="1.4" stroke-linecap="round"/>' for t in range(1, 6))
    else:
        ant = ""
    return (
        f'<defs>{grad("mb" + kind, "#E9E2D2", "#8E8576", 1, 0)}</defs>'
        # front legs reach forward from under the thorax; the other four are under the wings
        f'<path d="M114 86 L102 78 L96 70 M126 86 L138 78 L144 70" fill="none" stroke="{INK}" stroke-width="2.5" '
        'stroke-linecap="round" stroke-linejoin="round"/>'
        f'<path d="M118 72 C110 58 102 46 92 38 M122 72 C130 58 138 46 148 38" fill="none" stroke="{INK}" '
        'stroke-width="2.5" stroke-linecap="round"/>' + ant +
        f'<ellipse cx="120" cy="142" rx="9" ry="32" fill="url(#mb{kind})" stroke="{INK}" stroke-width="3"/>'
        + "".join(f'<path d="M112 {y} Q120 {y + 3} 128 {y}" fill="none" stroke="{line}" stroke-width="1.5" opacity="0.7"/>'
                  for y in (128, 140, 152, 162)) +
        f'<ellipse cx="120" cy="100" rx="12" ry="18" fill="url(#mb{kind})" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="120" cy="78" r="9" fill="url(#mb{kind})" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="114" cy="76" r="3" fill="{INK}"/><circle cx="126" cy="76" r="3" fill="{INK}"/>'
        '<circle cx="115" cy="75" r="1" fill="#FFFFFF"/><circle cx="127" cy="75" r="1" fill="#FFFFFF"/>'
    )


def moth(kind):
    def make(seed):
        rng = random.Random(f"{kind}-{seed}")
        wing = moth_wing(kind, rng)
        parts = {"wingL": (mirror(wing.replace('id="', 'id="L').replace("url(#", "url(#L")), (120, 120)),
                 "wingR": (wing, (120, 120)),
                 "body": (moth_body(kind), (120, 120))}
        if kind == "underwing":
            rng2 = random.Random(f"{kind}-open-{seed}")
            w2 = moth_wing(kind, rng2, open_=True)
            parts["wingLOpen"] = (mirror(w2.replace('id="', 'id="L').replace("url(#", "url(#L")), (120, 120))
            parts["wingROpen"] = (w2, (120, 120))
        return {"defs": "", "parts": parts, "still": ["wingL", "wingR", "body"]}
    return make


# --- stick insects: top view, head to the right -------------------------------------------------------
def stick(colour, shade, light):
    def make(seed):
        defs = grad("stB" + colour[1:], light, shade)
        legs = "".join(leg(p, colour, 4) for p in [
            [(198, 116), (214, 96), (232, 88)], [(198, 124), (214, 144), (232, 152)],  # front pair, reaching forward
            [(168, 117), (156, 92), (126, 80)], [(168, 123), (156, 148), (126, 160)],  # middle pair
            [(146, 117), (124, 90), (90, 78)], [(146, 123), (124, 150), (90, 162)],    # hind pair
        ])
        body = (
            legs +
            f'<path d="M16 120 C40 116 100 114 146 114 L196 114 C206 114 212 116 216 120 C212 124 206 126 196 126 '
            f'L146 126 C100 126 40 124 16 120 Z" fill="url(#stB{colour[1:]})" stroke="{INK}" stroke-width="3" '
            'stroke-linejoin="round"/>'
            + "".join(f'<path d="M{x} 115 L{x} 125" stroke="{shade}" stroke-width="2" opacity="0.8"/>'
                      for x in (40, 62, 84, 104, 124, 146, 170)) +
            f'<path d="M30 118 L190 117" stroke="{light}" stroke-width="2" stroke-linecap="round" opacity="0.7"/>'
            # head with small eyes and two antennae
            f'<ellipse cx="220" cy="120" rx="9" ry="7" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="223" cy="115" r="2.5" fill="{INK}"/><circle cx="223" cy="125" r="2.5" fill="{INK}"/>'
            f'<path d="M227 117 L238 104 M227 123 L238 136" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
        )
        return {"defs": defs, "parts": {"body": (body, (120, 120))}, "still": ["body"]}
    return make


# --- the grasshopper: side view, facing left ---------------------------------------------------------
def grasshopper(seed):
    defs = grad("gBody", "#E2C27A", "#9C7A3E") + grad("gFem", "#E8CC88", "#A88444")
    body = (
        # far legs
        leg([(88, 132), (86, 154), (78, 172)], "#8C6C36", 4, False) +
        leg([(124, 128), (180, 104), (148, 170)], "#8C6C36", 4, False) +
        # abdomen and the folded wings
        f'<path d="M104 110 C140 104 186 110 212 124 C216 132 208 140 196 140 C160 142 126 140 106 136 Z" '
        f'fill="url(#gBody)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M96 104 C136 94 190 98 222 114 C206 122 170 124 140 122 C118 120 104 116 96 112 Z" '
        f'fill="#C9A860" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        + "".join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#6B4F2A"/>' for x, y in
                  [(140, 108), (160, 110), (180, 112), (198, 114), (150, 116)]) +
        # the ear: a tympanum on the side of the first belly segment
        f'<ellipse cx="112" cy="126" rx="5" ry="4" fill="#F2E2B8" stroke="{INK}" stroke-width="1.5"/>'
        # the big hind leg: femur with its chevrons, tibia folded under, the foot
        f'<path d="M112 128 C132 110 170 94 194 96 C200 100 196 108 188 110 C164 118 138 132 120 140 Z" '
        f'fill="url(#gFem)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        + "".join(f'<path d="M{x} {y} l6 6 l6 -6" fill="none" stroke="#7A5A2E" stroke-width="2" stroke-linejoin="round"/>'
                  for x, y in [(134, 114), (150, 107), (166, 101)]) +
        leg([(190, 106), (156, 170)], "#B08C4C", 4) + leg([(156, 170), (134, 172)], "#B08C4C", 3) +
        f'<g stroke="{INK}" stroke-width="1.5" stroke-linecap="round">'
        + "".join(f'<path d="M{186 - i * 6} {114 + i * 10.5} l4 2"/>' for i in range(5)) + '</g>'
        # the front and middle legs of the near side
        + leg([(76, 130), (68, 150), (58, 168)], "#C9A860", 4) + leg([(58, 168), (48, 170)], "#C9A860", 3) +
        leg([(96, 132), (98, 152), (90, 172)], "#C9A860", 4) + leg([(90, 172), (80, 174)], "#C9A860", 3) +
        # the saddle-shaped pronotum and the head with a big eye and short antennae
        f'<path d="M70 96 C84 90 102 92 108 102 C110 116 106 130 96 136 C84 138 74 132 70 122 Z" '
        f'fill="url(#gBody)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M76 110 C86 108 98 110 106 114" fill="none" stroke="#7A5A2E" stroke-width="2"/>'
        f'<path d="M40 104 C40 88 56 82 70 90 C76 100 76 124 70 134 C60 140 46 136 42 124 Z" '
        f'fill="url(#gBody)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<ellipse cx="54" cy="100" rx="8" ry="10" fill="#7A5A2E" stroke="{INK}" stroke-width="2.5"/>'
        '<circle cx="52" cy="97" r="2.5" fill="#FFFFFF"/>'
        f'<path d="M52 88 C44 72 36 62 26 56 M58 86 C54 70 50 60 44 52" fill="none" stroke="{INK}" '
        'stroke-width="2.5" stroke-linecap="round"/>'
        f'<path d="M42 126 L38 134 L46 134" fill="#B08C4C" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (120, 170))}, "still": ["body"]}


# --- tree frogs: sitting, facing us ------------------------------------------------------------------
def frog(colour, shade, light):
    def make(seed):
        cid = colour[1:]
        defs = rgrad("fB" + cid, light, shade, 0.4, 0.3, 0.8) + rgrad("fEye", "#F5D76E", "#C8901E", 0.4, 0.4, 0.7)
        def hand(x, y, spread, n):
            return "".join(
                f'<path d="M{x} {y} l{spread * (i - (n - 1) / 2):.1f} 10" stroke="{colour}" stroke-width="5" '
                f'stroke-linecap="round"/><circle cx="{x + spread * (i - (n - 1) / 2):.1f}" cy="{y + 11}" r="4.5" '
                f'fill="{light}" stroke="{INK}" stroke-width="2"/>' for i in range(n))
        body = (
            # hind legs folded at the sides, five toes each with their pads
            f'<path d="M50 170 C30 160 34 196 62 198 C80 200 96 194 100 186" fill="url(#fB{cid})" stroke="{INK}" '
            'stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M190 170 C210 160 206 196 178 198 C160 200 144 194 140 186" fill="url(#fB{cid})" '
            f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            + hand(58, 196, 7, 5) + hand(182, 196, 7, 5) +
            # the body and the wide head
            f'<path d="M120 66 C168 66 198 96 196 140 C194 176 160 196 120 196 C80 196 46 176 44 140 '
            f'C42 96 72 66 120 66 Z" fill="url(#fB{cid})" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M82 150 C94 176 146 176 158 150 C150 186 90 186 82 150 Z" fill="#F4F1D8" opacity="0.9"/>'
            # the dark stripe from the nose through the eye, and the smile
            f'<path d="M60 110 C72 104 84 100 96 100" fill="none" stroke="#3E5A2A" stroke-width="4" '
            'stroke-linecap="round" opacity="0.7"/>'
            f'<path d="M180 110 C168 104 156 100 144 100" fill="none" stroke="#3E5A2A" stroke-width="4" '
            'stroke-linecap="round" opacity="0.7"/>'
            f'<path d="M70 124 C96 140 144 140 170 124" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
            f'<circle cx="112" cy="108" r="2" fill="{INK}"/><circle cx="128" cy="108" r="2" fill="{INK}"/>'
            # front legs, four fingers each with pads
            f'<path d="M84 156 C80 170 80 180 82 186" stroke="{INK}" stroke-width="10" stroke-linecap="round" fill="none"/>'
            f'<path d="M84 156 C80 170 80 180 82 186" stroke="{colour}" stroke-width="7" stroke-linecap="round" fill="none"/>'
            f'<path d="M156 156 C160 170 160 180 158 186" stroke="{INK}" stroke-width="10" stroke-linecap="round" fill="none"/>'
            f'<path d="M156 156 C160 170 160 180 158 186" stroke="{colour}" stroke-width="7" stroke-linecap="round" fill="none"/>'
            + hand(82, 184, 6, 4) + hand(158, 184, 6, 4) +
            # the big eyes on top of the head
            f'<circle cx="86" cy="82" r="22" fill="url(#fB{cid})" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="154" cy="82" r="22" fill="url(#fB{cid})" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="86" cy="84" r="15" fill="url(#fEye)" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="154" cy="84" r="15" fill="url(#fEye)" stroke="{INK}" stroke-width="2"/>'
            f'<ellipse cx="86" cy="84" rx="10" ry="6" fill="{INK}"/><ellipse cx="154" cy="84" rx="10" ry="6" fill="{INK}"/>'
            '<circle cx="81" cy="79" r="3.5" fill="#FFFFFF"/><circle cx="149" cy="79" r="3.5" fill="#FFFFFF"/>'
            f'<path d="M70 70 Q86 60 100 68" fill="none" stroke="{light}" stroke-width="3" stroke-linecap="round" opacity="0.8"/>'
        )
        lids = (f'<circle cx="86" cy="84" r="16" fill="{colour}" stroke="{INK}" stroke-width="2.5"/>'
                f'<circle cx="154" cy="84" r="16" fill="{colour}" stroke="{INK}" stroke-width="2.5"/>'
                f'<path d="M72 86 Q86 92 100 86 M140 86 Q154 92 168 86" fill="none" stroke="{INK}" stroke-width="2.5" '
                'stroke-linecap="round"/>')
        throat = (f'<ellipse cx="120" cy="146" rx="30" ry="22" fill="#F2EBC0" stroke="{INK}" stroke-width="2.5" '
                  'opacity="0.95"/><ellipse cx="110" cy="140" rx="9" ry="5" fill="#FFFFFF" opacity="0.7"/>')
        return {"defs": defs, "parts": {"body": (body, (120, 130)), "lid": (lids, (120, 130)),
                                        "throat": (throat, (120, 130))}, "still": ["body"]}
    return make


# --- the dead-leaf butterfly: wings shut (a dry leaf) and, for its flight, open from above -----------------
def kallima(seed):
    defs = (grad("kLeaf", "#C99A5A", "#8A5A3B", 1, 1) + grad("kBlue", "#5566C0", "#27306A", 1, 1) +
            grad("kBody", "#8A6A4A", "#4E3424", 1, 0))
    leaf = "M58 26 C92 40 132 62 156 92 C172 112 178 132 176 148 C188 166 204 182 222 200 C196 196 170 184 150 176 C130 172 114 166 106 150 C96 118 76 74 58 26 Z"
    closed = (
        # legs: brush-footed butterflies stand on four; the front pair is small and held up
        leg([(104, 164), (96, 186), (90, 200)], "#5A4030", 3) + leg([(116, 166), (118, 188), (124, 202)], "#5A4030", 3) +
        f'<path d="M{leaf[1:]}" fill="url(#kLeaf)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        # the midrib from the wing tip to the tail, with side veins, as on a leaf
        '<path d="M62 32 C100 90 150 150 218 198" fill="none" stroke="#5A3A22" stroke-width="3" stroke-linecap="round"/>'
        + "".join(f'<path d="M{x} {y} l{dx} {dy}" stroke="#6B4329" stroke-width="2" stroke-linecap="round" opacity="0.8"/>'
                  for x, y, dx, dy in [(86, 70, 22, -4), (104, 94, 26, -2), (124, 118, 28, 2), (144, 140, 24, 8),
                                       (96, 84, -6, 20), (116, 110, -8, 22), (138, 134, -8, 20)]) +
        '<ellipse cx="140" cy="104" rx="6" ry="4" fill="#E9DCC0" opacity="0.8"/>'
        '<ellipse cx="110" cy="140" rx="4" ry="3" fill="#5A3A22" opacity="0.5"/>'
        # body, head, coiled tongue and clubbed antennae
        f'<ellipse cx="104" cy="156" rx="9" ry="13" fill="url(#kBody)" stroke="{INK}" stroke-width="2.5"/>'
        f'<circle cx="92" cy="146" r="8" fill="url(#kBody)" stroke="{INK}" stroke-width="2.5"/>'
        f'<circle cx="89" cy="144" r="3" fill="{INK}"/>'
        f'<path d="M86 152 C80 156 82 162 86 160" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
        f'<path d="M90 138 C82 118 74 104 64 94 M94 138 C90 118 86 104 80 92" fill="none" stroke="{INK}" '
        'stroke-width="2" stroke-linecap="round"/>'
        f'<ellipse cx="64" cy="94" rx="3" ry="4" fill="{INK}"/><ellipse cx="80" cy="92" rx="3" ry="4" fill="{INK}"/>'
        + leg([(96, 160), (88, 168)], "#5A4030", 2)
    )
    wing = (
        '<path d="M124 100 C150 70 196 52 230 54 C226 84 214 110 198 124 C176 124 146 118 124 112 Z" '
        f'fill="url(#kBlue)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        # the broad orange band across the fore wing, a pale spot by the tip
        '<path d="M150 102 C168 84 196 72 214 74 C210 90 196 104 182 112 C170 114 160 110 150 102 Z" fill="#F08A24"/>'
        '<circle cx="214" cy="64" r="4" fill="#FFF8E7"/><path d="M216 58 L228 56 L224 70 Z" fill="#2A2030"/>'
        '<path d="M124 112 C150 118 184 128 196 142 C192 166 176 192 154 204 C138 184 128 158 124 138 Z" '
        f'fill="url(#kBlue)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M150 150 C166 154 180 160 186 166" fill="none" stroke="#8FA0E0" stroke-width="3" opacity="0.6"/>'
    )
    body = (
        f'<path d="M116 80 C108 62 100 50 90 42 M124 80 C132 62 140 50 150 42" fill="none" stroke="{INK}" '
        'stroke-width="2.5" stroke-linecap="round"/>'
        f'<ellipse cx="90" cy="42" rx="3.5" ry="4.5" fill="{INK}"/><ellipse cx="150" cy="42" rx="3.5" ry="4.5" fill="{INK}"/>'
        f'<ellipse cx="120" cy="146" rx="8" ry="30" fill="url(#kBody)" stroke="{INK}" stroke-width="3"/>'
        f'<ellipse cx="120" cy="104" rx="11" ry="16" fill="url(#kBody)" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="120" cy="84" r="8" fill="url(#kBody)" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="114" cy="82" r="3" fill="{INK}"/><circle cx="126" cy="82" r="3" fill="{INK}"/>'
    )
    return {"defs": defs, "parts": {"closed": (closed, (120, 120)),
                                    "wingL": (mirror(wing), (120, 120)), "wingR": (wing, (120, 120)),
                                    "body": (body, (120, 120))},
            "still": ["closed"]}


# --- the Japanese white-eye: perched, side view, facing left ----------------------------------------------
def white_eye(seed):
    defs = (grad("wBack", "#A8C24A", "#6E8A2A", 1, 1) + grad("wBelly", "#F4F1E4", "#C9C5B6") +
            grad("wWing", "#86A03A", "#56702A", 1, 1))
    body = (
        # the tail and the body
        f'<path d="M160 150 C186 164 210 182 222 200 C210 204 192 196 172 178 Z" fill="url(#wWing)" stroke="{INK}" '
        'stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M70 96 C76 64 120 56 144 80 C170 104 176 150 150 170 C126 186 90 176 76 150 C68 134 66 112 70 96 Z" '
        f'fill="url(#wBack)" stroke="{INK}" stroke-width="3"/>'
        f'<path d="M76 120 C86 168 130 184 152 166 C140 176 100 176 84 150 C78 140 76 130 76 120 Z" fill="url(#wBelly)"/>'
        # yellow throat under the bill
        f'<path d="M62 100 C70 96 80 100 84 112 C86 124 80 134 74 138 C66 130 60 114 62 100 Z" fill="#F1D33A"/>'
        # the folded wing, feather edges on it
        f'<path d="M104 104 C130 96 158 110 170 138 C174 154 166 166 154 170 C134 160 112 136 104 104 Z" '
        f'fill="url(#wWing)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M118 118 C136 124 150 138 158 156 M128 110 C146 118 160 132 166 148" fill="none" '
        'stroke="#C8DC7A" stroke-width="2" stroke-linecap="round" opacity="0.8"/>'
        # legs and toes gripping a perch
        f'<path d="M112 172 L108 194 M128 174 L130 194" stroke="#6F7F96" stroke-width="4.5" stroke-linecap="round"/>'
        f'<path d="M98 196 L116 196 M122 196 L140 196" stroke="#6F7F96" stroke-width="4" stroke-linecap="round"/>'
        # the short pointed bill
        f'<path d="M66 88 L42 94 L66 98 Z" fill="#3B3A3A" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>'
        # the white ring of feathers round the dark eye
        f'<circle cx="84" cy="88" r="11" fill="#FFFFFF" stroke="{INK}" stroke-width="2"/>'
        f'<circle cx="84" cy="88" r="6" fill="{INK}"/><circle cx="82" cy="86" r="2" fill="#FFFFFF"/>'
        '<path d="M96 74 Q112 66 128 72" fill="none" stroke="#D8E890" stroke-width="3" stroke-linecap="round" opacity="0.8"/>'
    )
    lid = (f'<circle cx="84" cy="88" r="6.5" fill="#8DB23A" stroke="{INK}" stroke-width="1.5"/>'
           f'<path d="M78 89 Q84 92 90 89" fill="none" stroke="{INK}" stroke-width="1.5" stroke-linecap="round"/>')
    return {"defs": defs, "parts": {"body": (body, (120, 194)), "lid": (lid, (120, 194))}, "still": ["body"]}


# --- the seven-spot ladybird: from above, head up ----------------------------------------------------------
def ladybird(seed):
    defs = rgrad("lShell", "#F0574A", "#9E1F1B", 0.38, 0.32, 0.75) + rgrad("lDark", "#4A3A30", "#231812", 0.4, 0.35, 0.8)
    legs = "".join(leg(pts, "#2A1D16", 6, False) for pts in [
        [(84, 112), (58, 104), (50, 90)], [(80, 140), (52, 142), (42, 132)], [(86, 168), (62, 182), (58, 198)],
        [(156, 112), (182, 104), (190, 90)], [(160, 140), (188, 142), (198, 132)], [(154, 168), (178, 182), (182, 198)]])
    spots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#lDark)"/>' for x, y, r in
                    [(120, 96, 11), (96, 122, 12), (144, 122, 12), (90, 160, 10), (150, 160, 10), (106, 188, 8), (134, 188, 8)])
    body = (
        legs +
        # clubbed antennae
        f'<path d="M108 52 Q100 36 90 32 M132 52 Q140 36 150 32" fill="none" stroke="#2A1D16" stroke-width="4" stroke-linecap="round"/>'
        f'<circle cx="89" cy="31" r="5" fill="#2A1D16"/><circle cx="151" cy="31" r="5" fill="#2A1D16"/>'
        # head with pale cheeks, then the pronotum with its pale patches
        f'<ellipse cx="120" cy="64" rx="28" ry="18" fill="url(#lDark)" stroke="{INK}" stroke-width="3"/>'
        '<ellipse cx="108" cy="62" rx="6" ry="5" fill="#FFF8E7"/><ellipse cx="132" cy="62" rx="6" ry="5" fill="#FFF8E7"/>'
        f'<path d="M80 92 C84 74 156 74 160 92 C150 100 90 100 80 92 Z" fill="url(#lDark)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        '<ellipse cx="92" cy="88" rx="8" ry="5" fill="#FFF8E7"/><ellipse cx="148" cy="88" rx="8" ry="5" fill="#FFF8E7"/>'
        # the two wing cases, split down the middle, seven spots on them
        f'<path d="M120 94 C80 94 62 124 64 156 C66 190 92 210 120 210 C148 210 174 190 176 156 C178 124 160 94 120 94 Z" '
        f'fill="url(#lShell)" stroke="{INK}" stroke-width="4"/>' + spots +
        f'<path d="M120 94 L120 210" stroke="{INK}" stroke-width="3"/>'
        '<path d="M84 116 Q94 104 108 102" fill="none" stroke="#F8A098" stroke-width="6" stroke-linecap="round"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (120, 150))}, "still": ["body"]}


# --- the honeybee: side view, facing left, wings up -------------------------------------------------------
def bee(seed):
    defs = (grad("bAbd", "#F8CC4A", "#C8901E", 0, 1) + rgrad("bThx", "#B88A52", "#6B4329", 0.4, 0.35, 0.8) +
            grad("bWing", "#FFFFFF", "#CDEFFC", 0, 1))
    stripes = "".join(f'<path d="M{x} 104 C{x - 8} 120 {x - 8} 146 {x} 162" fill="none" stroke="#3B2A20" stroke-width="9" '
                      'stroke-linecap="round"/>' for x in (150, 172, 192))
    body = (
        # far legs in shadow
        leg([(104, 150), (100, 172), (92, 186)], "#4E3424", 4, False) + leg([(118, 152), (126, 176), (120, 192)], "#4E3424", 4, False) +
        # the striped abdomen and its sting
        f'<path d="M208 136 L222 142 L208 146 Z" fill="{INK}"/>'
        f'<path d="M130 108 C160 92 206 110 210 136 C212 160 176 174 146 164 C128 156 122 120 130 108 Z" fill="url(#bAbd)" '
        f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>' + stripes +
        f'<path d="M130 108 C160 92 206 110 210 136 C212 160 176 174 146 164 C128 156 122 120 130 108 Z" fill="none" '
        f'stroke="{INK}" stroke-width="3"/>'
        # the furry thorax
        f'<ellipse cx="112" cy="126" rx="26" ry="24" fill="url(#bThx)" stroke="{INK}" stroke-width="3"/>'
        + "".join(f'<path d="M{x} {y} l-3 -5" stroke="#E9C98E" stroke-width="2" stroke-linecap="round"/>'
                  for x, y in [(100, 110), (110, 106), (120, 108), (128, 114), (96, 120), (106, 118), (118, 120)]) +
        # near legs: front, middle and the hind leg with its pollen basket
        leg([(98, 144), (86, 162), (78, 176)], "#6B4329", 4) + leg([(112, 148), (112, 170), (106, 186)], "#6B4329", 4) +
        leg([(126, 146), (142, 166), (140, 188)], "#6B4329", 5) +
        f'<ellipse cx="141" cy="174" rx="6" ry="8" fill="#F5C400" stroke="{INK}" stroke-width="2"/>'
        # the head with its big compound eye, the elbowed antennae and the tongue tucked under
        f'<ellipse cx="76" cy="122" rx="20" ry="22" fill="url(#bThx)" stroke="{INK}" stroke-width="3"/>'
        f'<ellipse cx="78" cy="114" rx="9" ry="13" fill="#3B2A20"/><circle cx="75" cy="108" r="3" fill="#FFFFFF"/>'
        f'<path d="M66 104 L58 84 L42 76 M72 102 L68 80 L54 68" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
        f'<path d="M64 138 L60 150" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
    )
    wings = (
        # two wings on each side: the big fore wing and the small hind wing behind it, both see-through
        f'<path d="M112 104 C120 66 164 44 190 56 C200 66 180 88 150 100 C136 106 122 108 112 104 Z" fill="url(#bWing)" '
        f'fill-opacity="0.8" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M124 106 C140 86 170 80 184 88 C186 98 164 108 140 110 Z" fill="url(#bWing)" fill-opacity="0.7" '
        f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M120 100 C138 80 160 66 182 60" fill="none" stroke="#8FD3F4" stroke-width="2" stroke-linecap="round"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (120, 130)), "wings": (wings, (116, 104))}, "still": ["body", "wings"]}


# --- the garden snail: side view, facing left -----------------------------------------------------------
def snail(seed):
    defs = (rgrad("nShell", "#F2DDAA", "#8A5A3B", 0.4, 0.35, 0.8) + grad("nFoot", "#D9CBB4", "#9C8A70", 0, 1))
    body = (
        # the one long foot, and the head raised with two pairs of feelers: eyes on the tips of the long pair
        f'<path d="M20 186 C28 170 44 162 58 160 C60 136 66 118 78 112 C92 108 100 122 98 146 L196 168 C212 174 222 182 224 190 '
        f'C180 196 70 196 20 192 Z" fill="url(#nFoot)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M40 188 C90 190 160 190 214 188" fill="none" stroke="#F4F1E4" stroke-width="3" stroke-linecap="round" opacity="0.8"/>'
        f'<path d="M72 116 C66 92 60 74 52 60 M86 114 C88 90 92 72 98 58" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
        '<path d="M72 116 C66 92 60 74 52 60 M86 114 C88 90 92 72 98 58" fill="none" stroke="#B8A88E" stroke-width="4" stroke-linecap="round"/>'
        f'<circle cx="52" cy="58" r="6" fill="{INK}"/><circle cx="98" cy="56" r="6" fill="{INK}"/>'
        '<circle cx="50" cy="56" r="2" fill="#FFFFFF"/><circle cx="96" cy="54" r="2" fill="#FFFFFF"/>'
        f'<path d="M62 150 C54 144 46 144 40 148 M66 156 C58 156 50 160 46 166" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
        f'<path d="M66 132 Q72 138 80 134" fill="none" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>'
        # the coiled shell on its back, its whorls and growth lines
        f'<circle cx="150" cy="118" r="56" fill="url(#nShell)" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M150 174 C116 172 98 140 108 112 C118 84 158 76 178 98 C196 118 184 150 158 152 C138 154 126 136 134 120 '
        f'C140 108 158 108 162 120 C164 130 156 136 150 132" fill="none" stroke="#6B4329" stroke-width="5" stroke-linecap="round"/>'
        + "".join(f'<path d="M{x} {y} l{dx} {dy}" stroke="#8A5A3B" stroke-width="2" stroke-linecap="round" opacity="0.7"/>'
                  for x, y, dx, dy in [(112, 100, 10, 6), (124, 82, 6, 10), (150, 74, 0, 12), (176, 84, -6, 10), (196, 110, -12, 4), (196, 136, -12, -2)]) +
        '<path d="M112 92 Q126 72 150 68" fill="none" stroke="#FFF8E7" stroke-width="6" stroke-linecap="round" opacity="0.7"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (120, 190))}, "still": ["body"]}


# --- the ant: side view, facing left ----------------------------------------------------------------------
def ant(seed):
    defs = rgrad("aBody", "#B0583A", "#5A2418", 0.4, 0.3, 0.8)
    part = f'fill="url(#aBody)" stroke="{INK}" stroke-width="3"'
    body = (
        # far legs in shadow
        leg([(104, 132), (90, 160), (80, 178)], "#4A1E14", 3.5, False) + leg([(118, 134), (124, 162), (118, 180)], "#4A1E14", 3.5, False) +
        leg([(128, 132), (156, 158), (166, 180)], "#4A1E14", 3.5, False) +
        # the three parts of the body, joined by a thin waist with its little node
        f'<ellipse cx="180" cy="126" rx="36" ry="28" {part}/>'
        f'<ellipse cx="146" cy="122" rx="8" ry="10" {part}/>'
        f'<path d="M96 122 C100 106 126 104 136 116 C140 126 132 136 116 138 C100 140 92 132 96 122 Z" {part} stroke-linejoin="round"/>'
        f'<ellipse cx="66" cy="112" rx="24" ry="21" {part}/>'
        '<path d="M164 108 Q178 100 194 104" fill="none" stroke="#E0907A" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
        '<path d="M54 100 Q62 94 72 96" fill="none" stroke="#E0907A" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
        # the near legs, all three from the middle part
        + leg([(104, 132), (86, 156), (70, 176)], "#7A3222", 4) + leg([(116, 136), (114, 164), (104, 182)], "#7A3222", 4) +
        leg([(128, 134), (150, 160), (156, 184)], "#7A3222", 4) +
        # the eye, the jaws and the elbowed feelers
        f'<ellipse cx="60" cy="106" rx="6" ry="7" fill="{INK}"/><circle cx="58" cy="104" r="2" fill="#FFFFFF"/>'
        f'<path d="M46 120 C38 122 34 128 38 132 M50 124 C44 128 44 134 48 136" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
        f'<path d="M70 92 L66 64 L40 48 M76 94 L80 66 L58 46" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (120, 180))}, "still": ["body"]}


# --- the dragonfly: from above, head up, four wings spread -------------------------------------------------
def dragonfly(seed):
    defs = (grad("dBody", "#6FC3E8", "#2E6F9E", 1, 0) + rgrad("dEye", "#9BE0F8", "#2E6F9E", 0.4, 0.3, 0.8) +
            grad("dWing", "#FFFFFF", "#CDEFFC", 1, 0))

    def wing(path):
        return (f'<path d="{path}" fill="url(#dWing)" fill-opacity="0.75" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    right = (wing("M128 74 C160 58 206 56 230 64 C234 74 214 86 180 88 C158 90 140 86 128 82 Z") +
             wing("M128 90 C160 90 204 98 226 110 C226 120 206 122 176 114 C154 108 138 100 128 96 Z") +
             '<path d="M132 78 C170 68 206 64 226 66 M132 92 C170 96 204 104 222 112" fill="none" stroke="#8FD3F4" stroke-width="2"/>'
             '<path d="M214 66 l10 2 l-2 6 l-10 -2 Z M210 110 l10 4 l-3 5 l-9 -4 Z" fill="#3B2A20" opacity="0.7"/>')
    segs = "".join(f'<path d="M113 {y} L127 {y}" stroke="#1F4E70" stroke-width="2" stroke-linecap="round"/>' for y in range(112, 214, 12))
    body = (
        right + mirror(right) +
        # the long thin tail end of the body, in segments, then the thorax with the six legs tucked under it
        f'<path d="M114 102 L112 212 C112 220 128 220 128 212 L126 102 Z" fill="url(#dBody)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        + segs +
        leg([(112, 76), (98, 70)], "#2A2030", 3) + leg([(128, 76), (142, 70)], "#2A2030", 3) +
        leg([(112, 86), (98, 90)], "#2A2030", 3) + leg([(128, 86), (142, 90)], "#2A2030", 3) +
        leg([(112, 96), (100, 104)], "#2A2030", 3) + leg([(128, 96), (140, 104)], "#2A2030", 3) +
        f'<ellipse cx="120" cy="86" rx="14" ry="20" fill="url(#dBody)" stroke="{INK}" stroke-width="3"/>'
        # the head is nearly all eyes
        f'<circle cx="108" cy="56" r="14" fill="url(#dEye)" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="132" cy="56" r="14" fill="url(#dEye)" stroke="{INK}" stroke-width="3"/>'
        '<circle cx="104" cy="51" r="4" fill="#FFFFFF"/><circle cx="128" cy="51" r="4" fill="#FFFFFF"/>'
    )
    return {"defs": defs, "parts": {"body": (body, (120, 120))}, "still": ["body"]}


KINDS = {
    "mantis": mantis,
    "caterpillar": caterpillar,
    "skink": skink,
    "pepperedMoth": moth("pepperedMoth"),
    "greenMoth": moth("greenMoth"),
    "underwing": moth("underwing"),
    "stickGreen": stick("#7FBF4A", "#4E8F2E", "#B6E27A"),
    "stickBrown": stick("#9A7650", "#5E4128", "#C9A77A"),
    "grasshopper": grasshopper,
    "frogGreen": frog("#6CC24A", "#3F8F2E", "#A8E27A"),
    "frogReed": frog("#8DB84A", "#5A8A2E", "#C4E08A"),
    "kallima": kallima,
    "whiteEye": white_eye,
    "ladybird": ladybird,
    "bee": bee,
    "snail": snail,
    "ant": ant,
    "dragonfly": dragonfly,
}

# Kinds that fly away at the end of their expression.
FLIERS = {"pepperedMoth", "greenMoth", "underwing", "kallima", "whiteEye", "ladybird", "bee", "dragonfly"}


def draw(kind, seed):
    return KINDS[kind](seed)


def svg_of(defs, body, width, height, comment, view=240):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {view} {view}">\n'
            f'  <!-- {comment} -->\n  <defs>{defs}</defs>\n  {body}\n</svg>\n')
