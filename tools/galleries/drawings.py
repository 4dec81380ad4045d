"""The pictures of the galleries, on the 240 x 240 canvas of tools/find-cards/creatures.py.

Most are the creatures of the hidden-object levels, some in another colour or at another stage of life (a
young mantis has no wings yet; a young swallowtail caterpillar is brown and white like a bird dropping). The
rest are drawn here in the same way: eggs, an egg case, a chrysalis, a cocoon, a gecko, a tadpole, frogspawn,
a nest and a feather. Each drawing is (defs, body): gradients first, then the shapes, bottom layer first.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "find-cards"))
import creatures as C  # noqa: E402

INK = C.INK
grad, rgrad, leg = C.grad, C.rgrad, C.leg


def still(kind, seed=1):
    d = C.draw(kind, seed)
    return d["defs"], "".join(d["parts"][p][0] for p in d["still"])


def parts(kind, names, seed=1):
    d = C.draw(kind, seed)
    return d["defs"], "".join(d["parts"][p][0] for p in names)


def recolour(svg, table):
    """Swaps colours all at once, so that a new colour is never swapped again."""
    pattern = re.compile("|".join(re.escape(k) for k in table), re.IGNORECASE)
    return pattern.sub(lambda m: table[m.group(0).upper()], svg)


def drop(svg, starts):
    """Takes out the elements whose text begins with one of `starts`."""
    for start in starts:
        at = svg.find(start)
        if at < 0:
            raise ValueError(f"no element {start!r} to take out")
        svg = svg[:at] + svg[svg.index("/>", at) + 2:]
    return svg


# --- mantises -------------------------------------------------------------------------------------------
MANTIS_GREENS = ["#C4EA8A", "#7DBB4A", "#A6D866", "#5E9E36", "#BCE684", "#6FAE40", "#D4F29C", "#E9F7B8",
                 "#8CC24E", "#4F8A2E", "#8CCB4A", "#9CD45E", "#B6E27A", "#EAF8C8", "#E3F7C4"]
MANTIS_BROWNS = ["#D9B889", "#9A7048", "#C9A070", "#7A5232", "#D2AE7E", "#8A6038", "#E6CBA0", "#F2E2C4",
                 "#A87E50", "#6B4A2C", "#A8804E", "#B8905E", "#CCA87A", "#F4E6CC", "#EEDDC0"]
MANTIS_PINKS = ["#FFE4EE", "#F4A6C4", "#FBD0E0", "#E88AB0", "#FCD8E6", "#EC9CBC", "#FFF0F5", "#FFF6F9",
                "#F2B0CA", "#D87AA2", "#F8C2D6", "#FAD2E2", "#FFE0EC", "#FFFFFF", "#FFF4F8"]
WING_START = '<path d="M100 124 C136 108'
WING_SHINE = '<path d="M110 126 C140 116'


def mantis_brown():
    defs, body = still("mantis")
    table = dict(zip(MANTIS_GREENS, MANTIS_BROWNS))
    return recolour(defs, table), recolour(body, table)


def mantis_orchid():
    defs, body = still("mantis")
    table = dict(zip(MANTIS_GREENS, MANTIS_PINKS))
    # the walking legs carry broad lobes like petals
    petals = "".join(f'<ellipse cx="{x}" cy="{y}" rx="13" ry="8" transform="rotate({a} {x} {y})" fill="#FBD0E0" '
                     f'stroke="{INK}" stroke-width="2.5"/>' for x, y, a in [(100, 154, -55), (154, 156, 30), (92, 182, -80), (182, 184, 60)])
    return recolour(defs, table), recolour(body, table).replace('<path d="M62 76', petals + '<path d="M62 76', 1)


def mantis_young():
    defs, body = still("mantis")
    body = drop(body, [WING_START, WING_SHINE])
    return defs, f'<g transform="translate(30 40) scale(0.8)">{body}</g>'


def mantis_egg_case():
    defs = grad("oCase", "#E9D2A6", "#A8804E", 1, 1) + grad("oTwig", "#9A7048", "#5E4128")
    ridges = "".join(f'<path d="M{x} {96 - abs(x - 120) * 0.12:.0f} C{x - 4} 120 {x - 4} 146 {x} {164 + abs(x - 120) * 0.05:.0f}" '
                     f'fill="none" stroke="#A8804E" stroke-width="2.5" stroke-linecap="round"/>' for x in range(78, 170, 14))
    body = (
        f'<path d="M10 72 C60 66 160 62 232 58" fill="none" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>'
        '<path d="M10 72 C60 66 160 62 232 58" fill="none" stroke="url(#oTwig)" stroke-width="12" stroke-linecap="round"/>'
        # the foamy case, hardened round the twig, a seam down its middle
        f'<path d="M56 80 C60 62 180 60 186 78 C198 110 186 162 150 178 C130 186 108 186 90 178 C56 162 46 110 56 80 Z" '
        f'fill="url(#oCase)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>' + ridges +
        '<path d="M122 84 C118 118 120 150 122 178" fill="none" stroke="#F4E6CC" stroke-width="6" stroke-linecap="round"/>'
        '<path d="M70 96 C74 86 90 80 104 82" fill="none" stroke="#FFF8E7" stroke-width="4" stroke-linecap="round" opacity="0.8"/>'
    )
    return defs, body


# --- caterpillars and their changes ------------------------------------------------------------------------
EYE_SPOT = ['<ellipse cx="80" cy="120" rx="13"', '<ellipse cx="82" cy="120" rx="6"', '<circle cx="84" cy="118" r="2"']


def caterpillar_young():
    defs, body = still("caterpillar")
    body = drop(body, EYE_SPOT)
    table = {"#A8DC62": "#7A6A5A", "#4E8F2E": "#2E2620", "#7DBB4A": "#4A3C30", "#8FBF4E": "#4A3C30",
             "#3F7A28": "#1E1812", "#E4F5C2": "#FFFFFF"}
    defs, body = recolour(defs, table), recolour(body, table)
    # the white saddle and tail end of a bird dropping
    saddle = ('<path d="M118 122 C134 132 136 150 126 166" fill="none" stroke="#FFFFFF" stroke-width="22" stroke-linecap="round"/>'
              '<path d="M196 142 C210 148 216 158 212 166" fill="none" stroke="#F4F1E4" stroke-width="14" stroke-linecap="round"/>')
    return defs, body.replace('<path d="M44 164', saddle + '<path d="M44 164', 1)


def caterpillar_horns():
    defs, body = still("caterpillar")
    horns = (f'<path d="M36 142 C34 128 30 118 18 104 M36 142 C40 126 46 114 50 100" fill="none" stroke="{INK}" '
             'stroke-width="10" stroke-linecap="round"/>'
             '<path d="M36 142 C34 128 30 118 18 104 M36 142 C40 126 46 114 50 100" fill="none" stroke="#F08A24" '
             'stroke-width="6" stroke-linecap="round"/>')
    return defs, f'<g transform="translate(4 14)">{horns}{body}</g>'


def butterfly_egg():
    defs = rgrad("eEgg", "#FFF6C8", "#E8C040", 0.4, 0.3, 0.8) + grad("eLeaf", "#9BD56B", "#4E8F2E", 1, 1)
    ribs = "".join(f'<path d="M{120 + dx} 92 C{120 + dx * 1.6} 120 {120 + dx * 1.6} 150 {120 + dx} 168" fill="none" '
                   'stroke="#D8A830" stroke-width="2" opacity="0.8"/>' for dx in (-18, -9, 0, 9, 18))
    body = (
        f'<path d="M12 200 C40 150 120 120 228 130 C206 190 120 222 12 200 Z" fill="url(#eLeaf)" stroke="#2F6B30" '
        'stroke-width="4" stroke-linejoin="round"/>'
        '<path d="M22 196 C80 170 150 150 222 134" fill="none" stroke="#2F6B30" stroke-width="3" stroke-linecap="round"/>'
        f'<ellipse cx="120" cy="130" rx="34" ry="42" fill="url(#eEgg)" stroke="{INK}" stroke-width="4"/>' + ribs +
        '<ellipse cx="108" cy="112" rx="8" ry="12" fill="#FFFFFF" opacity="0.7"/>'
    )
    return defs, body


def chrysalis():
    defs = grad("pBody", "#B6E27A", "#5E9E36", 1, 0) + grad("pStem", "#9A7048", "#5E4128", 1, 0)
    body = (
        f'<path d="M200 8 L200 232" stroke="{INK}" stroke-width="17" stroke-linecap="round"/>'
        '<path d="M200 8 L200 232" stroke="url(#pStem)" stroke-width="12" stroke-linecap="round"/>'
        # hanging head up against the stem by a silk thread round its middle, tail end glued at the bottom
        f'<path d="M160 40 C128 44 110 78 112 112 C114 150 138 182 176 204 C190 196 196 180 190 164 '
        f'C198 130 196 96 184 66 C180 50 172 40 160 40 Z" fill="url(#pBody)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        '<path d="M150 44 C146 34 140 26 132 22 M166 42 C168 32 166 24 160 18" fill="none" stroke="#5E9E36" '
        'stroke-width="6" stroke-linecap="round"/>'
        '<path d="M120 110 C134 112 160 108 188 96" fill="none" stroke="#E4F5C2" stroke-width="4" stroke-linecap="round"/>'
        '<path d="M128 142 C142 142 164 136 186 126" fill="none" stroke="#4E8F2E" stroke-width="3" stroke-linecap="round"/>'
        '<path d="M142 170 C152 170 168 164 184 156" fill="none" stroke="#4E8F2E" stroke-width="3" stroke-linecap="round"/>'
        '<path d="M124 80 C128 66 138 56 150 52" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.6"/>'
        '<path d="M150 100 C166 92 184 88 200 92" fill="none" stroke="#FFF8E7" stroke-width="2" opacity="0.9"/>'
        f'<path d="M176 204 L196 216" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
    )
    return defs, body


# --- lizards ----------------------------------------------------------------------------------------------
SKINK_BODY = ('M10 170 C40 162 70 148 100 130 C120 116 150 108 176 108 C198 106 216 114 227 124 C232 131 229 139 220 143 '
              'C206 149 190 150 176 152 C150 156 124 160 104 162 C74 168 44 174 10 174 Z')


def skink_blue_tail():
    defs, body = still("skink")
    table = {"#D0A468": "#4A3A2C", "#6B4329": "#1E1610", "#8A5A3B": "#3A2C20", "#7A5234": "#2E2218"}
    defs, body = recolour(defs, table), recolour(body, table)
    defs += grad("sBlue", "#7FD0F8", "#2F62C8", 1, 0) + f'<clipPath id="sTail"><path d="{SKINK_BODY}"/></clipPath>'
    tail = ('<g clip-path="url(#sTail)"><rect x="0" y="100" width="100" height="90" fill="url(#sBlue)"/>'
            '<path d="M10 170 C40 162 70 148 100 130" fill="none" stroke="#CDEFFC" stroke-width="4" opacity="0.7"/></g>'
            f'<path d="M10 170 C40 162 70 148 100 130 M10 174 C44 174 74 168 104 162" fill="none" stroke="{INK}" stroke-width="3"/>')
    return defs, body + tail


def gecko():
    defs = rgrad("gkBody", "#E9D9B8", "#A8906A", 0.4, 0.3, 0.9)

    def foot(x, y, a):
        toes = "".join(
            f'<g transform="rotate({a + t} {x} {y})"><path d="M{x} {y} l0 -16" stroke="{INK}" stroke-width="6.5" stroke-linecap="round"/>'
            f'<path d="M{x} {y} l0 -16" stroke="#D8C49C" stroke-width="3.5" stroke-linecap="round"/>'
            f'<ellipse cx="{x}" cy="{y - 18}" rx="5" ry="4" fill="#E9D9B8" stroke="{INK}" stroke-width="2"/></g>'
            for t in (-50, -25, 0, 25, 50))
        return toes
    legs = ""
    for (x0, y0, x1, y1, a) in [(96, 104, 66, 78, -40), (144, 104, 174, 78, 40), (96, 156, 64, 178, -140), (144, 156, 176, 178, 140)]:
        legs += leg([(x0, y0), ((x0 + x1) / 2 + (8 if x1 > x0 else -8), (y0 + y1) / 2), (x1, y1)], "#C8B08A", 8) + foot(x1, y1, a)
    spots = "".join(f'<ellipse cx="{x}" cy="{y}" rx="4" ry="3" fill="#8A7050" opacity="0.7"/>' for x, y in
                    [(112, 116), (128, 124), (116, 140), (130, 150), (120, 164), (114, 186), (126, 200)])
    body = (
        legs +
        # the tail curls away below, the body and the wide head above, seen from above on a wall
        f'<path d="M112 168 C108 196 116 216 140 226 C152 230 160 224 150 220 C130 212 126 196 130 170 Z" '
        f'fill="url(#gkBody)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M120 70 C140 72 150 96 148 130 C146 160 136 174 120 174 C104 174 94 160 92 130 C90 96 100 72 120 70 Z" '
        f'fill="url(#gkBody)" stroke="{INK}" stroke-width="3"/>' + spots +
        f'<path d="M120 20 C142 20 152 38 150 56 C148 72 136 80 120 80 C104 80 92 72 90 56 C88 38 98 20 120 20 Z" '
        f'fill="url(#gkBody)" stroke="{INK}" stroke-width="3"/>'
        # big lidless eyes at the sides of the head
        f'<circle cx="98" cy="42" r="10" fill="#D8B040" stroke="{INK}" stroke-width="2.5"/>'
        f'<circle cx="142" cy="42" r="10" fill="#D8B040" stroke="{INK}" stroke-width="2.5"/>'
        f'<path d="M98 34 L98 50 M142 34 L142 50" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
        '<circle cx="95" cy="38" r="2" fill="#FFFFFF"/><circle cx="139" cy="38" r="2" fill="#FFFFFF"/>'
        f'<circle cx="114" cy="24" r="1.6" fill="{INK}"/><circle cx="126" cy="24" r="1.6" fill="{INK}"/>'
        '<path d="M104 90 C112 86 128 86 136 90" fill="none" stroke="#FFF8E7" stroke-width="3" opacity="0.6" stroke-linecap="round"/>'
    )
    return defs, body


def lizard_eggs():
    defs = rgrad("lzEgg", "#FFFDF6", "#E6DCC4", 0.4, 0.3, 0.8) + grad("lzSoil", "#A87A52", "#6B4329")
    eggs = "".join(f'<ellipse cx="{x}" cy="{y}" rx="26" ry="36" transform="rotate({a} {x} {y})" fill="url(#lzEgg)" '
                   f'stroke="{INK}" stroke-width="3.5"/><ellipse cx="{x - 8}" cy="{y - 14}" rx="6" ry="10" '
                   f'transform="rotate({a} {x} {y})" fill="#FFFFFF" opacity="0.8"/>'
                   for x, y, a in [(78, 150, -20), (128, 138, 10), (174, 156, 28), (104, 178, 80), (150, 186, 70)])
    body = (
        '<ellipse cx="120" cy="196" rx="116" ry="40" fill="url(#lzSoil)"/>'
        + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#5A3A22" opacity="0.5"/>' for x, y, r in
                  [(30, 200, 4), (60, 220, 3), (200, 210, 4), (220, 194, 3), (170, 226, 3)]) + eggs
    )
    return defs, body


# --- moths -------------------------------------------------------------------------------------------------
def underwing_open():
    return parts("underwing", ["wingLOpen", "wingROpen", "body"])


def cocoon():
    defs = rgrad("cnSilk", "#FFFFFF", "#E6DCC4", 0.4, 0.3, 0.9) + grad("cnTwig", "#9A7048", "#5E4128")
    threads = "".join(f'<path d="M{70 + i * 14} {80 + (i % 2) * 6} C{90 + i * 10} {120 - i * 3} {80 + i * 12} {150 + i * 2} {96 + i * 10} 176" '
                      'fill="none" stroke="#D6CCB4" stroke-width="2" opacity="0.9"/>' for i in range(7))
    body = (
        f'<path d="M8 60 C80 50 160 40 232 44" fill="none" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
        '<path d="M8 60 C80 50 160 40 232 44" fill="none" stroke="url(#cnTwig)" stroke-width="11" stroke-linecap="round"/>'
        '<path d="M112 52 L116 76 M128 50 L126 76" stroke="#E6DCC4" stroke-width="3" stroke-linecap="round"/>'
        f'<path d="M120 72 C160 72 186 110 182 146 C178 184 152 206 120 206 C88 206 62 184 58 146 C54 110 80 72 120 72 Z" '
        f'fill="url(#cnSilk)" stroke="{INK}" stroke-width="4"/>' + threads +
        '<path d="M80 110 C86 94 100 84 116 82" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>'
    )
    return defs, body


# --- stick insects ------------------------------------------------------------------------------------------
def stick_young():
    defs, body = still("stickGreen")
    return defs, f'<g transform="translate(48 36) scale(0.6)">{body}</g>'


def stick_eggs():
    defs = rgrad("seEgg", "#B08A62", "#5E4128", 0.4, 0.3, 0.8)
    eggs = "".join(
        f'<g transform="rotate({a} {x} {y})"><ellipse cx="{x}" cy="{y}" rx="22" ry="28" fill="url(#seEgg)" stroke="{INK}" stroke-width="3"/>'
        f'<ellipse cx="{x}" cy="{y - 28}" rx="13" ry="6" fill="#E9C98E" stroke="{INK}" stroke-width="2.5"/>'
        f'<path d="M{x - 8} {y - 6} C{x - 4} {y + 6} {x + 4} {y + 10} {x + 10} {y + 14}" fill="none" stroke="#E9C98E" stroke-width="2.5" opacity="0.8"/>'
        f'<ellipse cx="{x - 9}" cy="{y - 8}" rx="4" ry="7" fill="#FFFFFF" opacity="0.35"/></g>'
        for x, y, a in [(76, 112, -20), (142, 96, 18), (112, 168, 8), (178, 160, 40)])
    body = '<ellipse cx="122" cy="200" rx="110" ry="26" fill="#C9A77A" opacity="0.6"/>' + eggs
    return defs, body


# --- grasshoppers and katydids ---------------------------------------------------------------------------------
HOPPER_GREENS = {"#E2C27A": "#A8DC62", "#9C7A3E": "#4E8F2E", "#E8CC88": "#B6E27A", "#A88444": "#5E9E36",
                 "#C9A860": "#7DBB4A", "#8C6C36": "#3F7A28", "#B08C4C": "#6FAE40", "#7A5A2E": "#2F6B30",
                 "#6B4F2A": "#2F6B30", "#F2E2B8": "#E4F5C2"}
HOPPER_WINGS = '<path d="M96 104 C136 94'
HOPPER_ANTENNAE = '<path d="M52 88 C44 72'


def grasshopper_green():
    defs, body = still("grasshopper")
    return recolour(defs, HOPPER_GREENS), recolour(body, HOPPER_GREENS)


def katydid():
    defs, body = grasshopper_green()
    body = drop(body, [HOPPER_ANTENNAE])
    # feelers longer than the whole body, sweeping back over it
    feelers = (f'<path d="M52 88 C44 40 110 14 236 26 M58 86 C60 50 120 34 232 50" fill="none" stroke="{INK}" '
               'stroke-width="2.5" stroke-linecap="round"/>')
    return defs, f'<g transform="translate(0 18)">{body}{feelers}</g>'


def grasshopper_young():
    defs, body = still("grasshopper")
    body = drop(body, [HOPPER_WINGS])
    for x, y in [(140, 108), (160, 110), (180, 112), (198, 114), (150, 116)]:
        body = drop(body, [f'<circle cx="{x}" cy="{y}" r="2.5"'])
    return defs, f'<g transform="translate(30 24) scale(0.8)">{body}</g>'


# --- frogs ---------------------------------------------------------------------------------------------------
def frogspawn():
    defs = rgrad("fsJelly", "#FFFFFF", "#CDEFFC", 0.4, 0.35, 0.8) + grad("fsWater", "#8FD3F4", "#5AA8D0")
    blobs = "".join(
        f'<circle cx="{x}" cy="{y}" r="17" fill="url(#fsJelly)" stroke="#5AA8D0" stroke-width="2.5" opacity="0.95"/>'
        f'<circle cx="{x + 1}" cy="{y + 1}" r="6" fill="{INK}"/><circle cx="{x - 1}" cy="{y - 1}" r="2" fill="#FFFFFF" opacity="0.8"/>'
        for x, y in [(60, 100), (92, 90), (126, 96), (158, 92), (186, 106), (74, 130), (108, 124), (142, 128),
                     (174, 136), (90, 158), (124, 156), (158, 162), (110, 186), (144, 188)])
    body = '<ellipse cx="120" cy="150" rx="118" ry="86" fill="url(#fsWater)" opacity="0.7"/>' + blobs
    return defs, body


def tadpole(legs=False):
    defs = rgrad("tdBody", "#8A7A5A", "#3E3424", 0.4, 0.3, 0.8)
    back = (leg([(150, 136), (172, 160), (160, 178)], "#6A5A40", 6) + leg([(150, 110), (176, 92), (168, 72)], "#6A5A40", 6)
            if legs else "")
    body = (
        '<ellipse cx="120" cy="210" rx="110" ry="20" fill="#8FD3F4" opacity="0.6"/>'
        f'<path d="M150 112 C180 100 214 96 236 112 C214 124 186 130 150 132 Z" fill="#A89A7A" stroke="{INK}" '
        'stroke-width="3" stroke-linejoin="round" opacity="0.9"/>'
        '<path d="M152 122 C184 116 208 114 228 114" fill="none" stroke="#6A5A40" stroke-width="3" stroke-linecap="round"/>'
        + back +
        f'<ellipse cx="110" cy="122" rx="52" ry="40" fill="url(#tdBody)" stroke="{INK}" stroke-width="3.5"/>'
        f'<circle cx="80" cy="108" r="9" fill="#F5D76E" stroke="{INK}" stroke-width="2"/><circle cx="80" cy="108" r="4.5" fill="{INK}"/>'
        '<circle cx="78" cy="106" r="1.8" fill="#FFFFFF"/>'
        f'<path d="M64 132 Q72 138 82 134" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
        '<path d="M90 96 C104 88 122 88 136 96" fill="none" stroke="#C9B88A" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
    )
    return defs, body


# --- butterflies -----------------------------------------------------------------------------------------------
def kallima_open():
    return parts("kallima", ["wingL", "wingR", "body"])


def cabbage_white():
    wing = (
        '<path d="M124 100 C150 70 196 52 230 54 C226 84 214 110 198 124 C176 124 146 118 124 112 Z" '
        f'fill="url(#cwWing)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        # the grey-black tip of the fore wing and its spots
        '<path d="M196 56 C208 54 220 53 230 54 C228 70 224 82 218 92 C210 84 202 70 196 56 Z" fill="#4A4440"/>'
        '<circle cx="186" cy="96" r="7" fill="#4A4440"/><circle cx="164" cy="104" r="5" fill="#4A4440"/>'
        '<path d="M124 112 C150 118 184 128 196 142 C192 166 176 192 154 204 C138 184 128 158 124 138 Z" '
        f'fill="url(#cwWing)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
        '<path d="M140 124 C160 130 178 140 186 150" fill="none" stroke="#E9E2B0" stroke-width="3" opacity="0.8"/>'
    )
    _, kbody = parts("kallima", ["body"])
    defs = grad("cwWing", "#FFFFFF", "#EDEAD0", 1, 1) + grad("kBody", "#8A8478", "#4A4440", 1, 0)
    return defs, C.mirror(wing) + wing + kbody


def butterfly_on_flower():
    defs, butterfly = cabbage_white()
    defs += rgrad("flPetal", "#FFFFFF", "#F49AC1", 0.5, 0.5, 0.6) + rgrad("flMid", "#FFE066", "#E0A800", 0.4, 0.4, 0.7)
    petals = "".join(f'<ellipse cx="120" cy="186" rx="22" ry="40" transform="rotate({a} 120 214)" fill="url(#flPetal)" '
                     f'stroke="{INK}" stroke-width="3"/>' for a in range(0, 360, 45))
    flower = petals + f'<circle cx="120" cy="214" r="22" fill="url(#flMid)" stroke="{INK}" stroke-width="3"/>'
    # wings held up, its tongue uncoiled down into the flower
    tongue = f'<path d="M120 92 C112 120 124 160 120 200" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>'
    return defs, flower + f'<g transform="translate(24 -6) scale(0.8)">{butterfly}</g>' + tongue


# --- birds -----------------------------------------------------------------------------------------------------
def sparrow():
    defs, body = still("whiteEye")
    table = {"#A8C24A": "#B07A4A", "#6E8A2A": "#6B4329", "#F4F1E4": "#EDE7DA", "#C9C5B6": "#B8AE9C",
             "#86A03A": "#9A6A40", "#56702A": "#5E3E24", "#F1D33A": "#2E2620", "#C8DC7A": "#E9C98E",
             "#D8E890": "#D9B889"}
    defs, body = recolour(defs, table), recolour(body, table)
    # no white ring round the eye; a black spot on a white cheek instead
    body = body.replace('<circle cx="84" cy="88" r="11" fill="#FFFFFF" stroke="#3B2A20" stroke-width="2"/>',
                        '<ellipse cx="96" cy="106" rx="16" ry="12" fill="#FFFFFF"/><circle cx="100" cy="108" r="5" fill="#2E2620"/>')
    return defs, body


def nest():
    defs = grad("nsTwig", "#B08A5A", "#6B4329") + rgrad("nsEgg", "#E8F6FC", "#9AC8DC", 0.4, 0.3, 0.8)
    twigs = "".join(f'<path d="M{30 + i * 6} {150 + (i % 3) * 8} C{80 + i * 4} {196 - (i % 4) * 4} {160 - i * 2} {196 + (i % 3) * 3} {210 - i * 5} {146 + (i % 4) * 7}" '
                    f'fill="none" stroke="{"#8A5A3B" if i % 2 else "#C9A07A"}" stroke-width="5" stroke-linecap="round"/>'
                    for i in range(12))
    eggs = "".join(f'<ellipse cx="{x}" cy="{y}" rx="20" ry="25" transform="rotate({a} {x} {y})" fill="url(#nsEgg)" '
                   f'stroke="{INK}" stroke-width="3"/><circle cx="{x + 4}" cy="{y + 6}" r="2.5" fill="#6B8A9A"/>'
                   f'<circle cx="{x - 6}" cy="{y + 2}" r="2" fill="#6B8A9A"/>'
                   for x, y, a in [(92, 134, -20), (126, 128, 5), (158, 136, 25)])
    body = (
        f'<path d="M24 140 C30 210 210 210 216 140 Z" fill="url(#nsTwig)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        f'<ellipse cx="120" cy="142" rx="84" ry="22" fill="#4A3020"/>' + eggs +
        f'<path d="M24 140 C60 160 180 160 216 140 C214 152 206 160 196 164 C150 176 90 176 44 164 C34 160 26 152 24 140 Z" '
        f'fill="#9A6A40" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>' + twigs
    )
    return defs, body


def feather():
    defs = grad("ftVane", "#CDEFFC", "#5A8AC0", 1, 1)
    barbs = "".join(f'<path d="M{60 + t * 14} {200 - t * 15} l{-18 + t * 0.5:.1f} {-10 - t * 0.5:.1f} M{60 + t * 14} {200 - t * 15} l{14 - t * 0.3:.1f} {14 - t * 0.2:.1f}" '
                    'stroke="#FFFFFF" stroke-width="2" opacity="0.6" stroke-linecap="round"/>' for t in range(1, 10))
    body = (
        f'<path d="M60 200 C40 150 80 70 186 28 C200 40 196 70 186 94 C170 140 120 180 60 200 Z" fill="url(#ftVane)" '
        f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
        # a split in the vane, as feathers have
        '<path d="M150 120 L172 116" stroke="#FFF8E7" stroke-width="4" stroke-linecap="round"/>'
        + barbs +
        f'<path d="M36 222 C70 180 120 110 186 28" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
        '<path d="M36 222 C70 180 120 110 186 28" fill="none" stroke="#FFF8E7" stroke-width="3.5" stroke-linecap="round"/>'
    )
    return defs, body


# Every picture of the galleries, by the name texts.json gives it: (drawing, backdrop light, ground, fit).
# The fit is the drawing's scale and shift on its round portrait, so that legs, feelers and tails stay inside.
PICTURES = {
    "mantis": (lambda: still("mantis"), "#E4F5C2", "#9BD56B", (0.78, 4, 10)),
    "mantisBrown": (mantis_brown, "#FFF3D6", "#C9A77A", (0.78, 4, 10)),
    "mantisOrchid": (mantis_orchid, "#FDE8F0", "#F49AC1", (0.78, 4, 10)),
    "mantisYoung": (mantis_young, "#E4F5C2", "#9BD56B", (0.9, 0, 0)),
    "mantisEggCase": (mantis_egg_case, "#FFF3D6", "#C9A77A", (0.9, 0, 0)),
    "butterflyEgg": (butterfly_egg, "#E4F5C2", "#9BD56B", (0.86, 0, -6)),
    "caterpillarYoung": (caterpillar_young, "#E4F5C2", "#5FAF4A", (1.0, 0, -10)),
    "caterpillar": (lambda: still("caterpillar"), "#E4F5C2", "#5FAF4A", (1.0, 0, -10)),
    "caterpillarHorns": (caterpillar_horns, "#E4F5C2", "#5FAF4A", (0.92, 0, -6)),
    "chrysalis": (chrysalis, "#E4F5C2", "#9BD56B", (0.86, -10, 0)),
    "skink": (lambda: still("skink"), "#FFF3D6", "#E9C98E", (0.95, 0, -4)),
    "skinkBlueTail": (skink_blue_tail, "#FFF3D6", "#E9C98E", (0.95, 0, -4)),
    "gecko": (gecko, "#F2EEE4", "#C9C0AE", (0.86, 0, 0)),
    "lizardEggs": (lizard_eggs, "#FFF3D6", "#E9C98E", (0.9, 0, -8)),
    "pepperedMoth": (lambda: still("pepperedMoth"), "#EDE7DA", "#A89A86", (0.86, 0, 0)),
    "greenMoth": (lambda: still("greenMoth"), "#EDF2DF", "#9AA88A", (0.86, 0, 0)),
    "underwingOpen": (underwing_open, "#EDE7DA", "#A89A86", (0.86, 0, 0)),
    "cocoon": (cocoon, "#E4F5C2", "#9BD56B", (0.86, 0, 6)),
    "stickGreen": (lambda: still("stickGreen"), "#E4F5C2", "#9BD56B", (0.86, 0, 0)),
    "stickBrown": (lambda: still("stickBrown"), "#FFF3D6", "#C9A77A", (0.86, 0, 0)),
    "stickYoung": (stick_young, "#E4F5C2", "#9BD56B", (1.0, 0, 0)),
    "stickEggs": (stick_eggs, "#FFF3D6", "#E9C98E", (0.9, 0, -6)),
    "grasshopper": (lambda: still("grasshopper"), "#FFF3D6", "#E9C98E", (0.92, 0, -6)),
    "grasshopperGreen": (grasshopper_green, "#E4F5C2", "#9BD56B", (0.92, 0, -6)),
    "katydid": (katydid, "#E4F5C2", "#9BD56B", (0.86, 0, -4)),
    "grasshopperYoung": (grasshopper_young, "#FFF3D6", "#E9C98E", (0.96, 0, -6)),
    "frogspawn": (frogspawn, "#CDEFFC", "#8FD3F4", (0.9, 0, -10)),
    "tadpole": (lambda: tadpole(False), "#CDEFFC", "#8FD3F4", (0.9, 0, 0)),
    "tadpoleLegs": (lambda: tadpole(True), "#CDEFFC", "#8FD3F4", (0.9, 0, 0)),
    "frogGreen": (lambda: still("frogGreen"), "#CDEFFC", "#8FD3F4", (0.86, 0, 0)),
    "frogCalling": (lambda: parts("frogReed", ["body", "throat"]), "#CDEFFC", "#9BD56B", (0.86, 0, 0)),
    "kallima": (lambda: still("kallima"), "#FFF3D6", "#C99A5A", (0.8, 0, 10)),
    "kallimaOpen": (kallima_open, "#FFF3D6", "#C99A5A", (0.86, 0, 6)),
    "cabbageWhite": (cabbage_white, "#E4F5C2", "#9BD56B", (0.86, 0, 6)),
    "butterflyFlower": (butterfly_on_flower, "#E4F5C2", "#9BD56B", (0.9, 0, -6)),
    "whiteEye": (lambda: still("whiteEye"), "#CDEFFC", "#9BD56B", (0.8, -8, 0)),
    "sparrow": (sparrow, "#FFF3D6", "#C9A77A", (0.8, -8, 0)),
    "nest": (nest, "#E4F5C2", "#9BD56B", (0.9, 0, -10)),
    "feather": (feather, "#CDEFFC", "#8FD3F4", (0.86, 0, 0)),
}
