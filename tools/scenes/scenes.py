"""The fifteen hidden-object pictures: a setting for each level and where its creature hides.

Each scene function paints back to front: the far wash, the setting, the creature (group id "creature",
or "creature1" ... on the level with ten), then everything in front of it in the group "fg", then the
light. It returns the creatures' outlines in picture pixels.
"""
import json
import math
import os
import random

from . import details, ground, plants
from .creatures import place
from .svg import INK, Svg, f, far, mix

WIDE = (1280, 874)
TALL = (660, 900)


def camo(look, towards, share):
    """A creature's colours moved a share towards its background's."""
    return {k: (mix(v, towards.get(k, v), share) if isinstance(v, str) and v.startswith("#") else v) for k, v in look.items()}


GREEN = {"body": "#7DBB4A", "light": "#BDE681", "dark": "#3F7A2C"}
MEADOW = {"body": "#5FAF4A", "light": "#9BD56B", "dark": "#2F6B30"}


def fg_open(svg):
    svg.add('<g id="fg">')


def fg_close(svg):
    svg.add("</g>")


def meadow_back(svg, rng, top="#BFE6F2", mid="#A8D98A", low="#5E9E45"):
    ground.wash(svg, [(0, top), (0.35, mid), (1, low)])
    ground.bokeh(svg, rng, 40, [far("#5FAF4A", 0.5), far("#9BD56B", 0.4), far("#2F7D3A", 0.5), "#FFF3C2"], 30, 90, sd=22)


def stems_scene(svg, rng, look, cx, cy, angle, scale, stem_colour, light_colour, n_stems, fg_blades, kind="mantis",
                stick_len=260):
    W, H = svg.width, svg.height
    meadow_back(svg, rng)
    plants.grass(svg, rng, -20, W + 20, H * 0.3, H * 0.6, int(W * 1.2), "#4E8F3A", "#A9D97A", H * 0.35, 7, depth0=0.75, depth1=0.45)
    stems = []
    for i in range(n_stems):
        x = rng.uniform(0, W)
        stems.append((rng.random(), x))
    stems.sort()
    for depth, x in stems:
        d = 0.55 * (1 - depth)
        lean = rng.uniform(-0.15, 0.15)
        pts_ = [(x + lean * H * t + math.sin(t * 3 + x) * 8, H + 10 - (H + 40) * t) for t in (0, 0.25, 0.5, 0.75, 1)]
        plants.stem(svg, rng, pts_, 9 + 6 * depth, 3, stem_colour, light_colour, d)
        if rng.random() < 0.5:
            ly = rng.uniform(H * 0.2, H * 0.8)
            lx = x + lean * (H - ly)
            plants.leaf(svg, rng, lx, ly, rng.uniform(60, 110), rng.uniform(12, 18), rng.choice((-30, -150, -40, -140)),
                        stem_colour, light_colour, mix(stem_colour, "#1E3A1A", 0.4), d, veins=4)
    svg.add('<rect x="0" y="%s" width="%d" height="%s" fill="%s"/>' % (
        f(H * 0.72), W, f(H * 0.28), svg.linear([(0, "#4E8A3A", 0), (0.4, "#3A6A2C"), (1, "#24401C")])))
    plants.grass(svg, rng, -20, W + 20, H * 0.6, H + 20, int(W * 1.7), "#3F7A2C", "#9BD56B", H * 0.4, 9, depth0=0.4, depth1=0.1)
    # the stem the creature rests on
    a = math.radians(angle)
    sx, sy = cx - math.cos(a) * 400, cy - math.sin(a) * 400
    ex, ey = cx + math.cos(a) * 400, cy + math.sin(a) * 400
    # a mantis stands on the stem, its feet on the stem's top edge; a stick insect lies along it
    off = 48 * scale if kind == "mantis" else 0
    nx, ny = -math.sin(a) * off, math.cos(a) * off
    plants.stem(svg, rng, [(sx + nx, sy + ny), ((sx + ex) / 2 + nx, (sy + ey) / 2 + ny), (ex + nx, ey + ny)], 18, 12,
                stem_colour, light_colour, 0)
    if kind == "mantis":
        out = place(svg, rng, "mantis", look, cx, cy, angle, scale)
    else:
        out = place(svg, rng, "stick", look, cx, cy, angle, scale, shadow=0.15, length=stick_len)
    fg_open(svg)
    plants.grass(svg, rng, -20, W + 20, H * 0.9, H + 30, fg_blades, "#2F6B30", "#7DBB4A", H * 0.5, 12, depth0=0, depth1=0)
    for _ in range(4):
        x = rng.uniform(0, W)
        plants.stem(svg, rng, [(x, H + 10), (x + rng.uniform(-40, 40), H * 0.5), (x + rng.uniform(-60, 60), -10)], 16, 8,
                    mix(stem_colour, "#2F6B30", 0.3), light_colour, 0)
    fg_close(svg)
    return [out]


def scene_a1(svg, rng):
    """A sunny meadow edge: clover and daisies among the grass, a bee and a hoverfly at the flowers, and the
    mantis low on the left on a bent stem."""
    W, H = svg.width, svg.height
    meadow_back(svg, rng, top="#C8ECF4", mid="#B4DC8E", low="#6AA84A")
    details.sun_flecks(svg, rng, 0, 0, W, H * 0.5, 14, 40, 110, opacity=0.3)
    plants.grass(svg, rng, -20, W + 20, H * 0.3, H * 0.6, int(W * 1.1), "#5A9A40", "#B4DE82", H * 0.32, 7, depth0=0.75, depth1=0.45)
    for _ in range(14):
        x = rng.uniform(0, W)
        plants.stem(svg, rng, [(x, H + 10), (x + rng.uniform(-40, 40), H * 0.5), (x + rng.uniform(-80, 80), H * 0.05)], 8, 3,
                    "#5AA040", "#A8DA78", rng.uniform(0.3, 0.55))
    for _ in range(10):
        plants.flower(svg, rng, rng.uniform(0, W), rng.uniform(H * 0.35, H * 0.6), rng.uniform(8, 12), "#FFF8E7", depth=0.4,
                      petals=12)
    svg.add('<rect x="0" y="%s" width="%d" height="%s" fill="%s"/>' % (
        f(H * 0.66), W, f(H * 0.34), svg.linear([(0, "#5A9A40", 0), (0.4, "#467E34"), (1, "#2A4E22")])))
    plants.grass(svg, rng, -20, W + 20, H * 0.58, H + 20, int(W * 1.3), "#437E32", "#A4D874", H * 0.38, 9, depth0=0.35, depth1=0.1)
    clover(svg, rng, 20, W - 20, H * 0.8, H - 20, 24)
    for x, y, r in ((980, 470, 20), (1090, 560, 17), (760, 640, 18), (520, 720, 15)):
        plants.stem(svg, rng, [(x + 10, H + 10), (x + 4, (y + H) / 2), (x, y)], 5, 3, "#4E8A3A", "#9BD56B", 0)
        plants.flower(svg, rng, x, y, r, "#FFF8E7", petals=14)
    details.bee(svg, 985, 462, 1.1, 30)
    details.hoverfly(svg, 690, 300, 1.3, -20)
    details.seed_pods(svg, rng, 1150, 700, 1.3, 15)
    # the stem the mantis stands on, bent low across the left
    cx, cy, angle, scale = 300, 600, -14, 1.45
    a = math.radians(angle)
    off = 48 * scale
    nx, ny = -math.sin(a) * off, math.cos(a) * off
    plants.stem(svg, rng, [(cx - math.cos(a) * 420 + nx, cy - math.sin(a) * 420 + ny), (cx + nx, cy + ny),
                           (cx + math.cos(a) * 330 + nx, cy + math.sin(a) * 330 + ny + 30)], 16, 9, "#4E9A3A", "#9BD56B", 0)
    for t in (-0.9, -0.6, 0.45, 0.8):
        details.dew(svg, rng, cx + math.cos(a) * 380 * t + nx - 4, cy + math.sin(a) * 380 * t + ny - 12,
                    cx + math.cos(a) * 380 * t + nx + 4, cy + math.sin(a) * 380 * t + ny - 8, 1, 4, 6)
    look = {"body": "#B8E25E", "light": "#EEF9B4", "dark": "#6A9E36"}
    out = place(svg, rng, "mantis", look, cx, cy, angle, scale)
    fg_open(svg)
    plants.grass(svg, rng, -20, W + 20, H * 0.93, H + 30, 140, "#2F6B30", "#7DBB4A", H * 0.4, 12, depth0=0, depth1=0)
    for x in (60, 880, 1230):
        plants.stem(svg, rng, [(x, H + 10), (x + rng.uniform(-40, 40), H * 0.5), (x + rng.uniform(-60, 60), -10)], 15, 7,
                    "#3F8032", "#9BD56B", 0)
    fg_close(svg)
    ground.light(svg, (0.7, 0.0), strength=0.38)
    return [out]


def clover(svg, rng, x0, x1, y0, y1, count):
    """Low clover: three round leaflets with a pale chevron, and now and then a pink-white flower head."""
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(9, 14)
        parts = ['<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), f(rng.uniform(0, 120)))]
        for k in range(3):
            parts.append('<g transform="rotate(%d)"><ellipse cx="0" cy="%s" rx="%s" ry="%s" fill="#3E8034"/>'
                         '<path d="M%s %sL0 %sL%s %s" stroke="#B8DC98" stroke-width="1.5" fill="none" opacity="0.7"/></g>' % (
                             k * 120, f(-r), f(r * 0.8), f(r), f(-r * 0.4), f(-r * 1.1), f(-r * 0.7), f(r * 0.4), f(-r * 1.1)))
        parts.append("</g>")
        svg.add("".join(parts))
        if rng.random() < 0.3:
            hx, hy = x + rng.uniform(-10, 10), y - rng.uniform(20, 40)
            svg.add('<path d="M%s %sL%s %s" stroke="#3E7A30" stroke-width="2"/>' % (f(x), f(y), f(hx), f(hy)))
            svg.add('<circle cx="%s" cy="%s" r="9" fill="%s"/>' % (f(hx), f(hy), svg.radial(
                [(0, "#FFFFFF"), (0.6, "#F4D8E4"), (1, "#D890B0")], 0.4, 0.35, 0.7)))


def bean_leaf(svg, rng, x, y, size, angle, colour, light, depth=0.0):
    """A heart-shaped runner-bean leaf on a short stalk, with its veins."""
    L = size
    g = svg.linear([(0, far(light, depth)), (0.6, far(colour, depth)), (1, far(mix(colour, "#1E3A1A", 0.4), depth))], 0, 0, 0.4, 1)
    d = "M0 0C%s %s %s %s %s 0C%s %s %s %s 0 0Z" % (f(L * 0.1), f(-L * 0.75), f(L * 0.9), f(-L * 0.45), f(L),
                                                   f(L * 0.9), f(L * 0.45), f(L * 0.1), f(L * 0.75))
    vc = far(mix(colour, "#1E3A1A", 0.35), depth)
    veins = "M0 0L%s 0M%s 0L%s %sM%s 0L%s %sM%s 0L%s %sM%s 0L%s %s" % (
        f(L * 0.95), f(L * 0.25), f(L * 0.5), f(-L * 0.3), f(L * 0.25), f(L * 0.5), f(L * 0.3), f(L * 0.5), f(L * 0.75),
        f(-L * 0.2), f(L * 0.5), f(L * 0.75), f(L * 0.2))
    svg.add('<g transform="translate(%s %s) rotate(%s)"><path d="%s" fill="%s"/><path d="%s" stroke="%s" stroke-width="%s" '
            'fill="none" opacity="0.55"/></g>' % (f(x), f(y), f(angle), d, g, veins, vc, f(max(1, L * 0.02))))


def bean_vine(svg, rng, x, y0, y1, colour, light, depth, leaves=5, sway=30):
    """A bean vine twining up a cane at x: a thin wavy stem with leaves and now and then a hanging pod."""
    pts_ = []
    n = 10
    for i in range(n + 1):
        t = i / n
        pts_.append((x + math.sin(t * 9 + x) * sway * 0.3, y0 + (y1 - y0) * t))
    plants.stem(svg, rng, pts_, 6, 4, colour, light, depth)
    for _ in range(leaves):
        t = rng.uniform(0.05, 0.95)
        ly = y0 + (y1 - y0) * t
        side = rng.choice((-1, 1))
        bean_leaf(svg, rng, x + side * 4, ly, rng.uniform(60, 95), (0 if side > 0 else 180) + rng.uniform(-50, 50),
                  colour, light, depth)
    if rng.random() < 0.6:
        py = y0 + (y1 - y0) * rng.uniform(0.2, 0.8)
        plants.stem(svg, rng, [(x, py), (x + 6, py + 60), (x + 2, py + 130)], 9, 4, far("#6AAA44", depth), far("#B8E08A", depth))


def scene_e1(svg, rng):
    """Runner beans on a row of canes: green vines, heart-shaped leaves, hanging pods and red flowers; the
    green stick insect lies along a vine low on the left."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#D2ECF2"), (0.45, "#A8D090"), (1, "#4A7A36")])
    ground.bokeh(svg, rng, 26, [far("#5FAF4A", 0.5), "#FFF3C2", far("#2F7D3A", 0.5)], 30, 90, sd=20)
    details.sun_flecks(svg, rng, 0, 0, W, H * 0.6, 10, 30, 70, opacity=0.35)
    canes = [60, 170, 300, 420, 540, 630]
    for depth, spread in ((0.55, 45), (0.3, 20)):
        for cx in canes:
            x = cx + rng.uniform(-spread, spread) + (40 if depth > 0.5 else 0)
            plants.twig(svg, rng, [(x, H + 10), (x + 4, H * 0.5), (x + 8, -10)], 12, 9, far("#C8A870", depth), knots=False)
            bean_vine(svg, rng, x + 4, -10, H + 10, "#4E9A3A", "#9BD56B", depth, leaves=7)
    for _ in range(9):
        plants.flower(svg, rng, rng.uniform(20, W - 20), rng.uniform(60, H * 0.7), rng.uniform(7, 10), "#E8402C", "#F8B040",
                      depth=0.3)
    details.spider_on_thread(svg, 560, 420, 0, 1.2)
    # the vine the stick insect holds, and the insect
    ox, oy, angle, L, scale = 90, 700, -52, 300, 1.45
    a = math.radians(angle)
    plants.stem(svg, rng, [(ox - math.cos(a) * 200, oy - math.sin(a) * 200), (ox, oy),
                           (ox + math.cos(a) * 500, oy + math.sin(a) * 500)], 9, 6, "#4E9A3A", "#9BD56B", 0)
    look = {"body": "#8EB84E", "light": "#C4E286", "dark": "#46702A"}
    out = place(svg, rng, "stick", look, ox, oy, angle, scale, shadow=0.15, length=L)
    fg_open(svg)
    # leaves of the near vine cross the insect's body
    bean_leaf(svg, rng, 214, 520, 56, 20, "#4E9A3A", "#9BD56B")
    for x in (20, 610):
        plants.twig(svg, rng, [(x, H + 10), (x + 3, H * 0.5), (x + 6, -10)], 16, 12, "#C8A870", knots=False)
        bean_vine(svg, rng, x + 6, -10, H + 10, "#3F8A32", "#8FCB60", 0, leaves=6)
    details.banded_snail(svg, 505, 842, 0.9, -1, "#F0E4B0", "#6A4A2A")
    plants.grass(svg, rng, -20, W + 20, H * 0.94, H + 30, 120, "#2F6B30", "#7DBB4A", 110, 10, depth0=0, depth1=0)
    details.pebbles(svg, rng, 450, 880, 5, 9, ["#A89A88", "#C8BCA8", "#8A7A68"])
    fg_close(svg)
    ground.light(svg, (0.85, 0.05), strength=0.3)
    return [out]


def lime(svg, x, y, r):
    """A small green citrus fruit, dimpled, with a shine and its star-shaped stalk end."""
    g = svg.radial([(0, "#D8F0A0"), (0.55, "#8CC444"), (1, "#3E7A22")], 0.35, 0.3, 0.75)
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#10200C" opacity="0.25" %s/>' % (
        f(x + r * 0.25), f(y + r * 0.4), f(r), f(r * 0.8), svg.blur(5)))
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(x), f(y), f(r), f(r * 0.92), g))
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" %s/>' % (
        f(x), f(y), f(r), f(r * 0.92), svg.texture("#3E6A22", 0.25, 0.25, 2, 77, 0.35)))
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="0.45"/>'
            '<path d="M%s %sl3 -3l3 3l-3 3Z" fill="#4E6A22"/>' % (
                f(x - r * 0.35), f(y - r * 0.4), f(r * 0.25), f(r * 0.15), f(x - 3), f(y - r * 0.92)))


def blossom(svg, rng, x, y, r):
    """A white citrus blossom: five thick petals round a tuft of yellow stamens."""
    plants.flower(svg, rng, x, y, r, "#FFFFFF", "#F2D040", petals=5)
    svg.add("".join('<circle cx="%s" cy="%s" r="1.3" fill="#E8B020"/>' % (
        f(x + math.cos(k * 1.26) * r * 0.3), f(y + math.sin(k * 1.26) * r * 0.3)) for k in range(5)))


def scene_b1(svg, rng):
    """A lime tree in the sun: glossy leaves along a branch at the top, blossom and small fruit, ants running
    along the branch; the swallowtail caterpillar lies along a leaf up on the left."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#CDEBF4"), (0.5, "#9CCC78"), (1, "#4E7E36")])
    ground.bokeh(svg, rng, 30, [far("#5FAF4A", 0.4), "#FFF3C2", far("#2F7D3A", 0.5)], 40, 110, sd=24)
    for _ in range(22):
        plants.leaf(svg, rng, rng.uniform(-100, W), rng.uniform(-50, H), rng.uniform(160, 280), rng.uniform(45, 70),
                    rng.uniform(0, 360), "#3E8A34", "#7CC45A", "#2A5E22", rng.uniform(0.4, 0.65), veins=6)
    details.sun_flecks(svg, rng, 0, 0, W, H, 16, 40, 100, opacity=0.3)
    branch = [(-20, 150), (300, 130), (700, 190), (1000, 300), (1300, 330)]
    plants.twig(svg, rng, branch, 26, 12, "#7A6440")
    low = [(-20, 760), (400, 700), (800, 660), (1300, 600)]
    plants.twig(svg, rng, low, 20, 10, "#6B5A2E")
    for (x, y, a, L) in ((480, 160, 60, 300), (760, 200, 110, 280), (900, 250, 40, 320), (1100, 310, 75, 300),
                         (150, 740, -60, 280), (560, 690, -110, 260), (700, 670, -30, 340), (1000, 640, -80, 300),
                         (1150, 620, 20, 260)):
        plants.leaf(svg, rng, x, y, L, L * 0.3, a, "#4C9A3A", "#8FD064", "#2A6A26", 0.05, veins=8)
    lime(svg, 850, 350, 34)
    lime(svg, 905, 372, 28)
    for x, y in ((640, 560), (1180, 540), (300, 690)):
        blossom(svg, rng, x, y, 16)
    details.ant_trail(svg, rng, [(1300, 328), (1000, 296), (700, 186), (560, 160)], 9, 1.1)
    details.shield_bug(svg, 1000, 600, 1.3, -30, "#4E8A2C", "#C8D870")
    # the leaf the caterpillar lies on: its midrib runs along the leaf's axis
    cx, cy, angle = 380, 250, 12
    a = math.radians(angle)
    ox, oy = cx - math.cos(a) * 123, cy - math.sin(a) * 123
    plants.leaf(svg, rng, ox - math.cos(a) * 210, oy - math.sin(a) * 210, 700, 165, angle, "#3E8A34", "#7CC45A", "#B8DC88", 0,
                veins=10)
    details.dew(svg, rng, 160, 200, 700, 300, 5, 3, 6)
    look = {"body": "#A6DA5A", "light": "#E2F6A0", "dark": "#5E9A30", "band": "#FFF8E7", "spot": "#5E9EC8"}
    out = place(svg, rng, "caterpillar", look, ox, oy, angle, 2.1, segments=12)
    fg_open(svg)
    plants.leaf(svg, rng, W + 40, H - 40, 420, 110, 200, "#3E8A34", "#7CC45A", "#2A5E22", 0, veins=8)
    plants.leaf(svg, rng, -60, 520, 360, 90, -10, "#3E8A34", "#7CC45A", "#2A5E22", 0, veins=8)
    fg_close(svg)
    ground.light(svg, (0.15, 0.0), strength=0.4)
    return [out]


def scene_c1(svg, rng):
    """A stony path under an oak: sun-warmed stones among tufts of grass, acorn cups, woodlice and a feather; the
    skink basks on the big stone low on the right."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#D8C9A8"), (1, "#8A6A48")])
    ground.bokeh(svg, rng, 20, ["#E9C98E", "#B89A70", far("#7A9A3A", 0.3)], 40, 120, 0, H * 0.4, sd=20)
    svg.add('<rect width="%d" height="%d" fill="#000" %s/>' % (W, H, svg.texture("#6B4A2A", 0.25, 0.25, 2, 99, 0.6)))
    stones = []
    for row in range(6):
        y = -40 + row * 175
        for k in range(7):
            stones.append((y + rng.uniform(-30, 30), rng.uniform(-60, W + 60)))
    stones.sort()
    for _ in range(70):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        plants.grass(svg, rng, x - 20, x + 20, y, y + 8, 16, "#6A8A30", "#B8C86A", 70, 4, depth0=0.1, depth1=0)
    palette = [("#C79E72", "#F1D6AE"), ("#B88A64", "#E8C79E"), ("#A89080", "#D8C8B8"), ("#CDAA7E", "#F5DDB8")]
    grain = []
    for i, (y, x) in enumerate(stones):
        c, lt = palette[rng.randrange(len(palette))]
        r = rng.uniform(95, 160)
        ground.stone(svg, rng, x, y, r, r * rng.uniform(0.55, 0.75), c, lt, max(0, 0.3 - y / H * 0.4), 100 + i % 5,
                     grain=grain)
        if rng.random() < 0.5:
            ground.lichen(svg, rng, x - r * 0.5, y - r * 0.4, x + r * 0.4, y + r * 0.1, 6, ["#C8C49A", "#B8B890", "#D8D4B0"], 3, 8)
    ground.stone(svg, rng, 900, 600, 290, 150, "#C49870", "#F3D8B0", 0, 105, grain=grain)
    ground.stone_grain(svg, grain, "#5A3E28", "#FFF3D6", 100)
    look = {"body": "#6E4828", "light": "#B88650", "dark": "#2E1C0E", "stripe": "#1E120A"}
    details.leaf_shadows(svg, rng, 0, 0, W, H * 0.6, 30, 80)
    details.woodlouse(svg, 300, 520, 1.3, 70)
    details.woodlouse(svg, 340, 545, 1.0, 40)
    details.acorn_cup(svg, 560, 250, 1.4, 20)
    details.acorn_cup(svg, 610, 262, 1.2, -30, nut=False)
    details.feather(svg, 180, 330, 90, -30)
    details.pebbles(svg, rng, 640, 720, 7, 11, ["#D8D0C0", "#A89A88", "#8A8278", "#E8DCC8"])
    out = place(svg, rng, "skink", look, 950, 610, 8, 1.9)
    fg_open(svg)
    ground.stone(svg, rng, 120, 860, 220, 110, "#B88A64", "#E8C79E", 0, 101)
    ground.stone(svg, rng, 1200, 820, 200, 120, "#C79E72", "#F1D6AE", 0, 102)
    fg_close(svg)
    plants.flower(svg, rng, 420, 380, 16, "#FFF8E7")
    ground.light(svg, (0.2, 0.1), warmth="#FFE9B0", strength=0.45)
    return [out]


def trunk_moth(svg, rng, look, pattern, seed, cx, cy, angle, scale):
    """The moth resting on the trunk, with its soft shadow on the bark."""
    return place(svg, rng, "moth", dict(look, pattern=pattern, seed=seed), cx, cy, angle, scale, shadow=0.25)


def scene_d1(svg, rng):
    """An old oak, its bark dark with soot and rain and cut into deep ridges: the pale peppered moth rests
    high on the left; a woodlouse in a crack, a banded snail climbing, a spider on its thread."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#C8DCE0"), (1, "#6A7A62")], 0, 0, 1, 0)
    details.oak_bark(svg, rng, -10, -10, W + 20, H + 20, "#2A241C", "#554C40", "#847A68", 7, spacing=52)
    ground.lichen(svg, rng, 0, 0, W, H, 40, ["#7A8468", "#8A907A", "#6A7458"], 3, 9)
    details.moss(svg, rng, 0, H * 0.8, W, H, 30, ["#4E6A2A", "#5E7A34", "#3E5A22"], 8, 22)
    details.woodlouse(svg, 500, 640, 1.1, 160, "#6A6660")
    details.banded_snail(svg, 470, 300, 0.85, -1, "#E8D890", "#4A3020", "#B8A890")
    details.spider_on_thread(svg, 575, 700, 360, 1.1, "#3A3028", "#D8C8A0")
    look = {"body": "#F2F0E6", "light": "#FFFFFA", "dark": "#3E3A34", "antenna": "#5A5048"}
    out = trunk_moth(svg, rng, look, "pepper", 7, 190, 255, 14, 1.3)
    ground.light(svg, (0.1, 0.1), strength=0.35)
    return [out]


def scene_d2(svg, rng):
    """A mossy old apple tree with ivy climbing it: cushions of moss and green lichen, ivy berries, a shield
    bug; the green lichen moth rests low on the right, lichen and an ivy leaf over its wings."""
    W, H = svg.width, svg.height
    lich = ["#9CB86A", "#B8CC86", "#7E9C58", "#C8D8A0", "#6E8A4E"]
    ground.wash(svg, [(0, "#CFE6EC"), (1, "#8FB08A")], 0, 0, 1, 0)
    ground.bark(svg, rng, -10, -10, W + 20, H + 20, "#6E6E50", "#9CA07A", "#36321F", 17, fissures=66)
    details.moss(svg, rng, 0, 0, W, H, 160, ["#5E8A2E", "#7AA040", "#4A7424", "#8AB04A"], 6, 18)
    ground.lichen(svg, rng, 0, 0, W, H, 700, lich, 3, 15)
    cx, cy = 470, 655
    look = camo({"body": "#8EAC6C", "light": "#D4E2AC", "dark": "#2A3220", "blotches": ["#5E7A40", "#C8D898", "#2A3220"],
                 "antenna": "#4E5A3A"}, {"body": "#8A9A6A", "light": "#C8D8A0", "dark": "#4A4A36"}, 0.15)
    out = trunk_moth(svg, rng, look, "lichen", 17, cx, cy, -30, 1.3)
    fg_open(svg)
    ivy(svg, rng, 3)
    ground.lichen(svg, rng, cx - 70, cy - 60, cx + 70, cy + 60, 10, lich, 3, 7)
    plants.leaf(svg, rng, cx + 52, cy + 30, 52, 20, 160, "#3E6A30", "#7AA858", "#2A4A22", 0, veins=3)
    fg_close(svg)
    details.shield_bug(svg, 150, 330, 1.2, 15, "#5A7A2E", "#B8C870")
    details.berries(svg, rng, 540, 170, 8, 6, "#2A2A3A", "#4A5A2A")
    details.dew(svg, rng, 0, 0, W, H * 0.5, 8)
    ground.light(svg, (0.9, 0.05), strength=0.3)
    return [out]


def ivy(svg, rng, n):
    """Ivy climbing the trunk: thin woody stems with dark, pointed leaves."""
    W, H = svg.width, svg.height
    for i in range(n):
        x = rng.uniform(0, W)
        plants.twig(svg, rng, [(x, H + 20), (x + rng.uniform(-60, 60), H * 0.6), (x + rng.uniform(-80, 80), H * 0.3),
                               (x + rng.uniform(-80, 80), -20)], 6, 4, "#5A4A32", knots=False)
        for k in range(8):
            ly = rng.uniform(0, H)
            plants.leaf(svg, rng, x + rng.uniform(-60, 60), ly, rng.uniform(40, 60), rng.uniform(16, 22), rng.uniform(0, 360),
                        "#3E6A30", "#7AA858", "#2A4A22", 0, veins=3)


def scene_d3(svg, rng):
    """A silver birch: smooth pale bark with dark sideways lenticels, peeling curls and black cracks at the
    foot; the grey underwing moth rests on the right, its wings crossed by the bark's dashes."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#DDE6E8"), (1, "#A8B4B0")], 0, 0, 1, 0)
    g = svg.linear([(0, "#A8A69E"), (0.25, "#E8E6DE"), (0.6, "#D4D2C8"), (1, "#8E8C84")], 0, 0, 1, 0)
    svg.add('<rect x="-10" y="-10" width="%d" height="%d" fill="%s"/>' % (W + 20, H + 20, g))
    svg.add('<rect width="%d" height="%d" fill="#000" %s/>' % (W, H, svg.texture("#6E6C66", 0.012, 0.09, 3, 27, 0.55)))
    svg.add('<rect width="%d" height="%d" fill="#000" %s/>' % (W, H, svg.texture("#FFFFFF", 0.05, 0.2, 2, 28, 0.4)))
    details.peeling(svg, rng, 0, 0, W, H * 0.85, 12)
    details.lenticels(svg, rng, 0, 0, W, H, 150, "#3A3834")
    for x, y, s_ in ((110, 150, 1.0), (560, 240, 0.8), (500, 474, 0.9), (200, 600, 1.2), (420, 770, 1.4)):
        details.birch_scar(svg, rng, x, y, s_)
    # the foot of the trunk turns black and cracked
    svg.add('<rect x="0" y="%s" width="%d" height="%s" fill="%s"/>' % (
        f(H * 0.72), W, f(H * 0.28), svg.linear([(0, "#2A2824", 0), (0.5, "#2A2824", 0.6), (1, "#1A1814", 0.9)])))
    ground.lichen(svg, rng, 0, 0, W, H, 60, ["#A8AC98", "#C8CCB8", "#B8B4A0"], 3, 8)
    # the shadows of leaves overhead dapple the trunk
    details.leaf_shadows(svg, rng, 0, 0, W, H * 0.75, 22, 70, "#2A3A30", 0.16)
    details.woodlouse(svg, 140, 820, 1.1, 10, "#8A8884")
    details.hoverfly(svg, 120, 200, 1.4, 30)
    details.feather(svg, 340, 860, 70, -10, "#6A6460", "#4A4440")
    cx, cy = 470, 440
    look = {"body": "#A8968A", "light": "#D4C8BA", "dark": "#3E3430", "antenna": "#3E3430", "feathered": False}
    out = trunk_moth(svg, rng, look, "underwing", 27, cx, cy, 6, 1.25)
    fg_open(svg)
    details.lenticels(svg, rng, cx - 80, cy - 50, cx + 80, cy + 60, 9, "#3A3834", 0.8)
    fg_close(svg)
    details.spider_on_thread(svg, 560, 700, 520, 1.0, "#5A5048", "#E8E0D0")
    ground.light(svg, (0.15, 0.0), strength=0.3, vignette=0.45)
    return [out]


def scene_e2(svg, rng):
    """A bare thicket in early spring: grey-brown twigs, red hips left from autumn, a web and dew, and the
    stick insect along a twig up on the right."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#D8E4DA"), (0.4, "#B4A886"), (1, "#6A5A3E")])
    ground.bokeh(svg, rng, 30, ["#C8B890", "#9A8A68", far("#7A9A3A", 0.4)], 30, 90, sd=20)
    details.light_shafts(svg, 60, 70, -14, 3, opacity=0.2)
    for i in range(34):
        x, y = rng.uniform(-50, W + 50), rng.uniform(H * 0.2, H + 40)
        plants.branching_twigs(svg, rng, x, y, rng.uniform(-120, -60), rng.uniform(200, 420), rng.uniform(5, 9),
                               "#8A7458", depth=rng.uniform(0.3, 0.65), max_level=2)
    for i in range(8):
        x, y = rng.uniform(-50, W + 50), rng.uniform(H * 0.4, H + 40)
        plants.branching_twigs(svg, rng, x, y, rng.uniform(-120, -60), rng.uniform(250, 500), rng.uniform(7, 11),
                               "#7A5E42", depth=0.08, max_level=3)
    for x, y in ((110, 430), (560, 700), (300, 250), (80, 760)):
        details.berries(svg, rng, x, y, rng.randint(3, 5), 7, "#C8402A")
    # the twig the stick insect holds, and a few sprigs crossing near it
    plants.twig(svg, rng, [(628, 600), (558, 500), (473, 370), (398, 230), (348, 120)], 11, 5, "#7A5A3A")
    for x, y, a in ((528, 460, -150), (398, 240, -40), (468, 370, -170)):
        plants.branching_twigs(svg, rng, x, y, a, 140, 5, "#7A5A3A", depth=0.0, max_level=1)
    look = {"body": "#A87040", "light": "#E0B078", "dark": "#5A3A1E"}
    out = place(svg, rng, "stick", look, 480, 420, -121, 1.3, shadow=0.25, length=290)
    details.web(svg, 170, 520, 70, opacity=0.5)
    fg_open(svg)
    for x in (60, 250, 610):
        plants.branching_twigs(svg, rng, x, H + 20, rng.uniform(-110, -70), rng.uniform(300, 500), 10, "#6B4A30", 0, max_level=2)
    plants.twig(svg, rng, [(568, 220), (498, 290), (428, 370)], 5, 3, "#6B4A30", knots=False)
    fg_close(svg)
    details.feather(svg, 230, 800, 56, -30)
    details.dew(svg, rng, 20, 100, 640, 860, 40, 1.5, 3.5)
    ground.light(svg, (0.85, 0.1), strength=0.35)
    return [out]


def scene_f1(svg, rng):
    """A dry meadow in late summer: seed heads, poppy pods, ants on a stalk, and the grasshopper clinging to
    a tall stalk on the right, where seed heads and blades cross its body."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#DCEBEF"), (0.3, "#E6D8A8"), (1, "#A88A50")])
    ground.bokeh(svg, rng, 26, ["#E9C98E", "#D8C080", "#B8A060"], 40, 110, sd=22)
    plants.grass(svg, rng, -20, W + 20, H * 0.25, H * 0.55, 1400, "#A08850", "#E8D8A0", H * 0.3, 6, depth0=0.6, depth1=0.35)
    plants.grass(svg, rng, -20, W + 20, H * 0.5, H * 0.85, 1900, "#8A7040", "#E0CC8A", H * 0.45, 8, lean=0.05, depth0=0.3, depth1=0.1)
    plants.seed_heads(svg, rng, -20, W + 20, H * 0.45, H * 0.8, 90, "#A08850", "#E8D8A0", 0.45, 0.1)
    for x, y, a in ((400, 560, 8), (460, 610, -6), (1140, 560, 4), (660, 600, -10)):
        details.poppy_head(svg, x, y, 1.0, a, "#9A8048")
    # the stalk the grasshopper clings to
    plants.stem(svg, rng, [(500, H + 10), (630, 689), (876, 517), (966, 454)], 8, 4, "#B09A5A", "#E8D8A0")
    look = camo({"body": "#8E9448", "light": "#C8CC80", "dark": "#4E5224"}, {"body": "#9A8048", "light": "#D8C488", "dark": "#5A4A28"}, 0.7)
    out = place(svg, rng, "grasshopper", look, 850, 480, -35, 1.3)
    # ants climbing a stalk on the left
    ants = [(250, H + 10), (262, 640), (276, 480), (292, 330)]
    plants.stem(svg, rng, ants, 7, 4, "#A89050", "#E0CC8A")
    details.ant_trail(svg, rng, [(x - 1, y) for x, y in ants[1:]], 11, 0.9, "#3A2418")
    fg_open(svg)
    plants.grass(svg, rng, -20, W + 20, H * 0.86, H + 40, 760, "#7A6238", "#D8C488", H * 0.22, 11, lean=0.08, depth0=0, depth1=0)
    # seed heads and blades that cross the grasshopper, over its back and legs
    plants.seed_heads(svg, rng, 790, 920, 700, 740, 4, "#9A8048", "#E0CC8A", 0.1, 0.1)
    plants.grass(svg, rng, 760, 940, 690, 720, 8, "#9A8048", "#E0CC8A", 270, 5, lean=0.05, depth0=0.15, depth1=0.15)
    fg_close(svg)
    details.bee(svg, 560, 466, 1.0, 20)
    details.dew(svg, rng, 100, 500, 1200, 800, 18, 1.5, 3.5)
    plants.flower(svg, rng, 560, 470, 12, "#F5C400")
    plants.flower(svg, rng, 1130, 690, 10, "#FFF8E7")
    ground.light(svg, (0.1, 0.0), warmth="#FFE9B0", strength=0.45)
    return [out]


def scene_g1(svg, rng):
    """A pond thick with lily pads and duckweed; the frog sits near the top on a pad, duckweed on its back,
    the edge of a nearer pad over its legs, its eyes the colours of the pads."""
    W, H = svg.width, svg.height
    ground.water(svg, rng, 0, 0, W, H, "#1E4A4A", "#4E8A86", "#BFE6F2", 41, ripples=90)
    pads = [(rng.uniform(-50, W + 50), rng.uniform(-40, H + 40)) for _ in range(52)]
    pads.sort(key=lambda p: p[1])
    for x, y in pads:
        plants.lily_pad(svg, rng, x, y, rng.uniform(60, 130), rng.uniform(0, 360), "#4E8A3A", "#8CC060", 0.1, squash=0.6)
    details.duckweed(svg, rng, 0, 0, W, H, 500, "#8CC050")
    # young leaves still rolled up, each about a frog's size, for the eye to stop on first
    for x, y, a in ((300, 640, 20), (860, 300, -30), (1020, 560, 150), (180, 260, 70), (700, 520, -10), (420, 380, 160)):
        details.rolled_leaf(svg, x, y, 0.8, a, "#5A9440", "#94C868")
    # and clumps of duckweed on other pads, speckled like the frog's back
    for x, y in ((250, 200), (880, 140), (1000, 420), (330, 520), (780, 640), (150, 720)):
        details.duckweed(svg, rng, x - 45, y - 30, x + 45, y + 30, 30, "#8CC050")
    for x, y, a in ((980, 130, 200), (760, 300, 40), (240, 420, -120)):
        details.rolled_leaf(svg, x, y, 0.75, a, "#6A9E44", "#A8D070")
    # the pad it sits on no larger or brighter than its neighbours, so nothing points the eye there
    plants.lily_pad(svg, rng, 550, 180, 118, 200, "#4E8A3A", "#8CC060", 0.1, squash=0.6)
    look = camo({"body": "#6EAA40", "light": "#A8D870", "dark": "#2F6B2A", "iris": "#C9A227", "stripe": "#D8E4B0"},
                {"body": "#4E8A3A", "light": "#8CC060", "dark": "#2F5A2A", "stripe": "#8CC060"}, 0.35)
    # the gold of its eyes would give it away at once: they take the olive of the pads
    look["iris"] = "#7A9A44"
    out = place(svg, rng, "frog", look, 560, 168, -160, 0.72, shadow=0.1)
    fg_open(svg)
    # a nearer pad over its hind legs, duckweed on its back
    plants.lily_pad(svg, rng, 650, 262, 110, 30, "#4E8A3A", "#8CC060", 0, squash=0.6)
    details.duckweed(svg, rng, 515, 140, 600, 195, 30, "#8CC050")
    for x in (80, 1150, 1220):
        plants.reed(svg, rng, x, H + 20, rng.uniform(500, 800), 24, rng.uniform(-0.2, 0.2), "#4E7A30", "#9BC060")
    fg_close(svg)
    plants.flower(svg, rng, 260, 560, 28, "#F49AC1", petals=8)
    plants.flower(svg, rng, 1000, 700, 24, "#FFF8E7", petals=8)
    details.ramshorn_snail(svg, 640, 470, 1.2, "#6A4A2A")
    for x, y, a in ((900, 420, 20), (420, 520, -40), (1080, 560, 70)):
        details.pond_skater(svg, x, y, 1.1, a)
    details.feather(svg, 720, 640, 50, 10)
    details.dew(svg, rng, 0, 0, W, H, 24, 2, 4)
    ground.light(svg, (0.8, 0.05), strength=0.35)
    return [out]


def scene_g2(svg, rng):
    """A reed bed by the water with bulrushes, a snail and a hoverfly; the frog clings low on a reed on the
    right, reeds in front crossing it."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#CFEAF0"), (0.55, "#9CC8A8"), (0.7, "#4E8A86"), (1, "#1E4A4A")])
    ground.water(svg, rng, 0, H * 0.68, W, H * 0.32, "#1E4A4A", "#5E9A90", "#BFE6F2", 43, ripples=40)
    reeds = [(rng.random(), rng.uniform(-30, W + 30)) for _ in range(90)]
    reeds.sort()
    for t, x in reeds:
        plants.reed(svg, rng, x, H * (0.75 + 0.25 * t), rng.uniform(500, 850), 10 + 16 * t, rng.uniform(-0.25, 0.25),
                    "#4E7A30", "#9BC060", 0.6 * (1 - t))
    for x, h, lean in ((90, 640, 0.05), (260, 700, -0.04), (600, 720, -0.06)):
        details.bulrush(svg, x, H * 0.8, h, 1.0, lean)
    # reeds close behind the frog, so it sits against leaves and not against the bright water
    for x, lean in ((468, 0.03), (548, -0.02), (486, -0.04), (530, 0.05)):
        plants.reed(svg, rng, x, H + 20, rng.uniform(760, 860), 26, lean, "#46702C", "#8AB050", 0.1)
    plants.reed(svg, rng, 505, H + 20, 880, 34, 0.02, "#4E7A30", "#9BC060", 0)
    look = camo({"body": "#8CB45A", "light": "#C4DE8C", "dark": "#4A7A30", "iris": "#B89A30", "stripe": "#D8E4B0"},
                {"body": "#9BC060", "light": "#C8E0A0", "dark": "#4E7A30", "iris": "#8AA848", "stripe": "#9BC060"}, 0.95)
    # the frog takes the darker green of the reeds in shade, so it does not stand out on the water
    look = camo(look, {"body": "#5E8A3A", "light": "#8AB050", "dark": "#3E6A28", "iris": "#6E8A38"}, 0.1)
    out = place(svg, rng, "frog", look, 512, 640, -86, 0.7, shadow=0.15)
    fg_open(svg)
    for x, lean in ((474, 0.1), (610, -0.12), (200, 0.1), (350, 0.05)):
        plants.reed(svg, rng, x, H + 30, rng.uniform(780, 900), 22, lean, "#3E6A28", "#8AB050", 0)
    fg_close(svg)
    svg.add('<g transform="rotate(-80 320 520)">')
    details.banded_snail(svg, 320, 520, 0.8, 1, "#F0E0A0", "#6B4A2A")
    svg.add("</g>")
    details.hoverfly(svg, 120, 160, 1.0, -30)
    for x, y, a in ((150, 560, 80), (300, 760, -60)):
        details.shield_bug(svg, x, y, 1.1, a, "#5E8A34", "#A8C460")
    details.dew(svg, rng, 20, 60, 640, 600, 30, 1.5, 3.5)
    ground.light(svg, (0.15, 0.0), strength=0.3)
    return [out]


def scene_h1(svg, rng):
    """A forest floor in autumn: deep leaf litter, acorns, a woodlouse and a feather, sun through the
    canopy; the dead-leaf butterfly lies on the right, a leaf over one wing."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#B8A070"), (1, "#6A4A2A")])
    svg.add('<rect width="%d" height="%d" fill="#000" %s/>' % (W, H, svg.texture("#3E2A1C", 0.03, 0.03, 4, 63, 1.0)))
    palette = ["#A8703A", "#8A5A30", "#C08A48", "#6E4A2A", "#B8864E", "#94683C"]
    for i in range(420):
        plants.dead_leaf(svg, rng, rng.uniform(-80, W), rng.uniform(-60, H + 20), rng.uniform(80, 170), rng.uniform(0, 360),
                         palette, depth=0.05, shade=0.35 * (1 - i / 420))
    for x, y, a, nut in ((300, 240, 20, True), (345, 262, -40, False), (322, 292, 70, True), (380, 230, 10, False)):
        details.acorn_cup(svg, x, y, 1.3, a, nut)
    details.pebbles(svg, rng, 560, 760, 7, 10, ["#A89888", "#8A7A6A", "#C8B8A0"], 6)
    look = camo({"body": "#C08440", "light": "#F0C078", "dark": "#6A4220"}, {"body": "#A8703A", "light": "#C89058", "dark": "#5A3A1E"}, 0.4)
    out = place(svg, rng, "kallima", look, 940, 580, -20, 1.15, shadow=0.3)
    details.woodlouse(svg, 640, 420, 1.2, angle=30)
    fg_open(svg)
    for i in range(8):
        plants.dead_leaf(svg, rng, rng.uniform(-80, W), rng.uniform(H * 0.75, H), rng.uniform(120, 200), rng.uniform(0, 360), palette)
    plants.dead_leaf(svg, rng, 980, 640, 120, 20, palette)
    plants.dead_leaf(svg, rng, 880, 490, 100, 200, palette)
    fg_close(svg)
    details.feather(svg, 180, 620, 70, -20, "#D8D0C4", "#A89C8A")
    details.sun_flecks(svg, rng, 0, 0, W, H, 16, 40, 110, "#FFE9B0", 0.2)
    ground.light(svg, (0.3, 0.0), warmth="#FFE9B0", strength=0.4, vignette=0.45)
    return [out]


def scene_i1(svg, rng):
    """A camellia shrub in flower: big glossy leaves, pink blooms, a bee; the white-eye perches on a
    branch up on the left, a few leaves in front of it."""
    W, H = svg.width, svg.height
    bx, by = 300, 262
    ground.wash(svg, [(0, "#A8C8A0"), (0.25, "#2E5A2E"), (1, "#0E2414")])
    cols = ["#2E6A2E", "#3A7A34", "#285A28"]
    leaves = sorted((rng.random(), rng.uniform(-60, W + 60), rng.uniform(-60, H + 60)) for _ in range(900))
    for t, x, y in leaves:
        c = cols[int(t * 97) % len(cols)]
        details.glossy_leaf(svg, rng, x, y, rng.uniform(60, 110), rng.uniform(0, 360), c, "#8CC070", 0.55 * (1 - t), 0.45)
    for x, y in ((820, 380), (1000, 620), (600, 700), (160, 560), (1120, 300), (720, 160)):
        details.camellia(svg, rng, x, y, rng.uniform(34, 46), "#E86A8A", depth=0.05)
    for x, y in ((900, 250), (450, 520), (1150, 760)):
        svg.add('<ellipse cx="%s" cy="%s" rx="9" ry="13" fill="#C84A6A" transform="rotate(30 %s %s)"/>' % (x, y, x, y))
    plants.twig(svg, rng, [(-20, 330), (150, 312), (300, 300), (460, 280)], 10, 6, "#6B5A3E")
    look = camo({"body": "#8A9A3A", "light": "#C4CC6A", "dark": "#4A5A22", "throat": "#E6D24A", "belly": "#D8D6C4"},
                {"body": "#3A7A34", "light": "#8CC070", "dark": "#285A28", "throat": "#B8C850", "belly": "#A8B890"}, 0.6)
    out = place(svg, rng, "whiteeye", look, bx, by, -5, 1.3, shadow=0.3)
    fg_open(svg)
    for x, y, a in ((200, 330, -20), (215, 205, 20), (345, 318, 200)):
        details.glossy_leaf(svg, rng, x, y, 90, a, "#2E6A2E", "#8CC070", 0, 0.5)
    fg_close(svg)
    details.bee(svg, 835, 360, 1.2, -20)
    details.shield_bug(svg, 560, 420, 1.1, 30, "#4E8A30")
    details.sun_flecks(svg, rng, 0, 0, W, H, 14, 30, 80, "#FFF3C2", 0.25)
    details.dew(svg, rng, 0, 0, W, H, 26, 2, 4)
    ground.light(svg, (0.2, 0.0), strength=0.4)
    return [out]


def scene_i2(svg, rng):
    """A clipped privet hedge in late summer: tiny leaves, clusters of black berries, an orb web with dew;
    the white-eye sits deep in a hollow on the left, leaves all round it."""
    W, H = svg.width, svg.height
    bx, by, scale, hollow = 300, 515, 0.82, 25
    ground.wash(svg, [(0, "#B8D0A0"), (0.2, "#4A6A2A"), (1, "#1A2A10")])
    cols = ["#5A7A2A", "#4A6A24", "#6A8A30", "#7A9030"]
    plants.hedge(svg, rng, -20, -20, W + 20, H + 20, 6600, cols, "#C8D878", 0.55, 0.25, 18)
    look = camo({"body": "#8A9A3A", "light": "#C4CC6A", "dark": "#4A5A22", "throat": "#E6D24A", "belly": "#D8D6C4"},
                {"body": "#5A7A2A", "light": "#A8C060", "dark": "#3A4A1A", "throat": "#A8B040", "belly": "#98A078"}, 0.9)
    # its white eye ring in the pale green of the leaves' lit sides: seen close, not from across the hedge
    look["ring"] = "#C8D4A0"
    look["ring_edge"] = "#A8B878"
    out = place(svg, rng, "whiteeye", look, bx, by, 6, scale, shadow=0.3)
    fg_open(svg)
    # a small gap at the bird's head: its eye ring and bill show, the rest is behind leaves
    skip = lambda x, y, t: (x - bx - 30 * scale) ** 2 + (y - by + 14 * scale) ** 2 < (hollow * scale) ** 2 and t < 0.995
    plants.hedge(svg, rng, -20, -20, W + 20, H + 20, 4800, cols, "#D0E088", 0.15, 0.0, 19, skip=skip)
    # a spray of leaves right round the bird
    plants.hedge(svg, rng, bx - 80, by - 50, bx + 70, by + 45, 90, cols, "#B8C870", 0.2, 0.1, 16, skip=skip)
    fg_close(svg)
    for x, y in ((220, 300), (480, 620), (760, 260), (1120, 420), (860, 760), (140, 700), (620, 120), (1000, 600)):
        details.berries(svg, rng, x, y, rng.randint(5, 8), 6, "#2A2040")
    details.web(svg, 820, 420, 90)
    for x, y in ((120, 300), (900, 180), (700, 480)):
        plants.flower(svg, rng, x, y, 9, "#FFF8E7", petals=4)
    details.hoverfly(svg, 620, 600, 1.0, 150)
    details.white_blossoms(svg, rng, 40, 60, W - 40, H - 60, 26)
    ground.light(svg, (0.8, 0.05), strength=0.3, vignette=0.45)
    return [out]


# The hook points of "J1" (the found marker's top-left corner), from the region table that the level table
# and the cards read too: each creature's middle there is 40 px right of and below its hook, where the 80 px
# marker ring is centred.
def j1_hooks():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "find-cards", "regions.json")
    with open(path) as table:
        return [(c["x"] - 40, c["y"] - 40) for c in json.load(table)["J1"]["creatures"]]


J1_HOOKS = j1_hooks()
J1_CREATURES = [
    # (kind, angle, scale, look, extra); extra "dx", "dy" move the creature's own origin off its middle
    ("whiteeye", -5, 0.72, {"body": "#8A9A3A", "light": "#C4CC6A", "dark": "#4A5A22", "throat": "#D8CC50", "belly": "#C8C8B0"}, {}),
    ("mantis", -62, 0.52, {"body": "#7DB84A", "light": "#B8E07E", "dark": "#3F7A2C"}, {}),
    ("kallima", 8, 0.55, {"body": "#9A7040", "light": "#C89860", "dark": "#5A3A1E"}, {"dy": 18}),
    ("skink", 190, 0.55, {"body": "#6A4E36", "light": "#A08060", "dark": "#3A2414", "stripe": "#2A1A10"}, {"dx": -14}),
    ("frog", 200, 0.55, {"body": "#5E9A3E", "light": "#96C868", "dark": "#2F5A22", "iris": "#B89A30", "stripe": "#C8D8A0"}, {}),
    ("grasshopper", -8, 0.55, {"body": "#9A9450", "light": "#D0CC88", "dark": "#5A5428"}, {"dx": 8}),
    ("caterpillar", -34, 0.78, {"body": "#6EAE46", "light": "#A8D878", "dark": "#3E7A2C", "band": "#D8DCB0", "spot": "#5E8EA8"},
     {"segments": 8, "dx": -26, "dy": 6}),
    ("moth", 6, 0.62, {"body": "#C8C4B4", "light": "#EEEADE", "dark": "#3E3A32", "pattern": "pepper", "seed": 9}, {}),
    ("stick", 180, 0.45, {"body": "#7A5A3A", "light": "#B89868", "dark": "#3E2A1C"}, {"length": 160, "dx": 29}),
    ("moth", -4, 0.62, {"body": "#8AA868", "light": "#C8DA9C", "dark": "#3E4A2A", "pattern": "lichen", "seed": 19,
                         "blotches": ["#5E7A40", "#B8CC86", "#3E4A2A"], "antenna": "#4E5A3A"}, {}),
]
LEAFY = {"body": "#4FA040", "light": "#96D46A", "dark": "#2F6B30"}
LOG = {"body": "#8A8678", "light": "#B8B4A4", "dark": "#4A463C"}
J1_SURROUNDINGS = [
    {"body": "#4E8A3A", "light": "#A8D878", "dark": "#2F5A22", "throat": "#8CB850", "belly": "#8CA878"},
    {"body": "#4E9A3A", "light": "#9BD56B", "dark": "#2F6B30"},
    {"body": "#A8703A", "light": "#C08A48", "dark": "#5A3A1E"},
    {"body": "#B88A64", "light": "#E8C79E", "dark": "#6B4329"},
    LEAFY,
    {"body": "#8A7040", "light": "#D8C488", "dark": "#5A4A28"},
    LEAFY, LOG, {"body": "#6B4A30", "light": "#A8845A", "dark": "#3E2A1C"},
    {"body": "#9CB86A", "light": "#C8D8A0", "dark": "#5E7A40"},
]
# how far each creature of "J1" takes its surroundings' colours
J1_SHARE = [0.5, 0.5, 0.6, 0.45, 0.55, 0.5, 0.5, 0.5, 0.5, 0.45]


def scene_j1(svg, rng):
    """A garden corner: a hedge above, stems and a twig of dead leaves on the right, stones, leaves and dry
    grass on the ground, and a lichen-covered log in front, with ten creatures."""
    W, H = svg.width, svg.height
    ground.wash(svg, [(0, "#CFEAF0"), (0.3, "#9CC87A"), (0.5, "#7A8A4A"), (1, "#5A4A2E")])
    ground.bokeh(svg, rng, 24, [far("#5FAF4A", 0.5), far("#9BD56B", 0.4), "#FFF3C2"], 30, 80, 0, 420, sd=18)
    cols = ["#4E8A3A", "#3E7A30", "#5E9A42", "#6A9A3A"]
    for i in range(16):
        x = rng.uniform(380, 680)
        plants.stem(svg, rng, [(x, 520), (x + rng.uniform(-30, 30), 300), (x + rng.uniform(-40, 40), -20)], 8, 3,
                    "#4E9A3A", "#9BD56B", rng.uniform(0.15, 0.5))
    plants.hedge(svg, rng, -20, -20, 380, 300, 2400, cols, "#A8D878", 0.4, 0.05, 17,
                 skip=lambda x, y, t: (x - 280) ** 2 + (y - 218) ** 2 < 44 ** 2 and t > 0.3)
    plants.hedge(svg, rng, 380, -20, W + 20, 110, 500, cols, "#A8D878", 0.4, 0.05, 16)
    plants.branching_twigs(svg, rng, 150, 246, -4, 240, 6, "#6B5A3E", 0.05, max_level=1)
    # near stems: the one the mantis holds
    for x0, x1, w in ((400, 470, 9), (446, 400, 8), (600, 640, 9)):
        plants.stem(svg, rng, [(x0, 520), ((x0 + x1) / 2, 300), (x1, 60)], w, 4, "#4E9A3A", "#9BD56B", 0)
    # a twig of dead leaves hanging on the right
    plants.twig(svg, rng, [(680, 270), (620, 290), (560, 300), (520, 296)], 7, 4, "#6B4A30")
    litter = ["#A8703A", "#8A5A30", "#C08A48", "#6E4A2A", "#94683C"]
    for i in range(12):
        plants.dead_leaf(svg, rng, rng.uniform(520, 670), rng.uniform(285, 300), rng.uniform(50, 75), rng.uniform(60, 120), litter)
    # the ground
    ground_d = "M-10 470C200 448 400 462 670 452L670 910L-10 910Z"
    svg.path(ground_d, svg.linear([(0, "#7A6A40"), (0.4, "#6A5232"), (1, "#4A3A24")]))
    svg.path(ground_d, "#000", svg.texture("#3A2A18", 0.05, 0.08, 3, 95, 0.8))
    for i in range(110):
        plants.dead_leaf(svg, rng, rng.uniform(-40, W), rng.uniform(480, H), rng.uniform(40, 70), rng.uniform(0, 360),
                         litter, depth=0.1)
    for i, (x, y, r) in enumerate(((180, 560, 62), (270, 566, 58), (120, 600, 56), (230, 610, 50))):
        ground.stone(svg, rng, x, y, r, r * 0.6, "#B88A64", "#E8C79E", 0.02, 110 + i % 3)
    plants.leaf(svg, rng, 330, 548, 150, 42, -8, "#4FA040", "#96D46A", "#2F6B30", 0, veins=6)
    plants.leaf(svg, rng, 350, 526, 110, 30, -40, "#4FA040", "#96D46A", "#2F6B30", 0.05, veins=4)
    plants.grass(svg, rng, 420, 540, 500, 530, 90, "#8A7040", "#D8C488", 60, 5, depth0=0.15, depth1=0.05)
    # the log, its bark grey with lichen
    svg.add('<ellipse cx="470" cy="706" rx="230" ry="22" fill="#2A1C12" opacity="0.35" %s/>' % svg.blur(8))
    svg.add('<g %s>' % svg.clip("M300 580C420 566 560 568 680 574L680 700C560 706 420 708 300 702Z"))
    ground.bark(svg, rng, 290, 560, 400, 150, "#8A8678", "#B8B4A4", "#4A463C", 91, fissures=30)
    # round: lit along the top, in shade underneath
    svg.add('<rect x="290" y="566" width="400" height="142" fill="%s"/>' % svg.linear(
        [(0, "#FFF8E7", 0.25), (0.3, "#FFF8E7", 0), (0.75, "#1A140C", 0), (1, "#1A140C", 0.45)]))
    svg.add("</g>")
    svg.add('<ellipse cx="300" cy="641" rx="22" ry="61" fill="%s"/>' % svg.radial(
        [(0, "#C8A878"), (0.5, "#A88858"), (0.8, "#8A6A40"), (1, "#5A4226")]))
    svg.add('<path d="M300 598a10 30 0 1 0 1 0M300 614a5 16 0 1 0 1 0" stroke="#6B4A2A" stroke-width="1.5" fill="none" opacity="0.6"/>')
    ground.lichen(svg, rng, 320, 576, 670, 700, 50, ["#A8C48A", "#C8D4A8", "#8AA868", "#D8DCC8"], 3, 9,
                  skip=lambda x, y: (x - 523) ** 2 + (y - 595) ** 2 < 40 ** 2 or (x - 400) ** 2 + (y - 650) ** 2 < 40 ** 2)
    ground.lichen(svg, rng, 350, 610, 450, 690, 40, ["#9CB86A", "#B8CC86", "#7E9C58", "#C8D8A0"], 4, 10)
    plants.leaf(svg, rng, 360, 640, 100, 30, -34, "#4FA040", "#96D46A", "#2F6B30", 0, veins=5)
    plants.twig(svg, rng, [(250, 690), (330, 682), (420, 676)], 8, 5, "#6B4A30")
    details.pebbles(svg, rng, 110, 680, 6, 8, ["#A89888", "#C8B8A0", "#8A7A6A"], 6)
    details.acorn_cup(svg, 545, 770, 1.0, 15)
    details.acorn_cup(svg, 580, 782, 0.9, -50, nut=False)
    details.sun_flecks(svg, rng, 0, 470, W, 780, 10, 20, 50, "#FFF3C2", 0.25)
    outs = []
    for i, ((hx, hy), (kind, a, sc, look, extra)) in enumerate(zip(J1_HOOKS, J1_CREATURES), start=1):
        look = camo(look, J1_SURROUNDINGS[i - 1], J1_SHARE[i - 1])
        extra = dict(extra)
        dx, dy = extra.pop("dx", 0), extra.pop("dy", 0)
        outs.append(place(svg, rng, kind, look, hx + 40 + dx, hy + 40 + dy, a, sc, cid="creature%d" % i, shadow=0.25, **extra))
    fg_open(svg)
    plants.grass(svg, rng, -20, W + 20, 780, H + 30, 1000, "#3F7A2C", "#9BD56B", 80, 9, depth0=0.1, depth1=0)
    plants.hedge(svg, rng, -20, -20, 380, 90, 200, cols, "#B8E088", 0.1, 0, 18)
    # cover that breaks the outlines: sprigs over the bird's tail, a stem before the mantis, a leaf on the
    # butterfly's wing, blades over the skink's tail and round the grasshopper, lichen over the moths
    plants.hedge(svg, rng, 222, 200, 262, 250, 14, cols, "#B8E088", 0.05, 0, 15)
    plants.stem(svg, rng, [(436, 520), (432, 400), (428, 300)], 5, 3, "#4E9A3A", "#9BD56B", 0)
    plants.dead_leaf(svg, rng, 604, 338, 46, 110, litter)
    plants.grass(svg, rng, 205, 250, 575, 585, 9, "#8A7040", "#D8C488", 45, 4, depth0=0, depth1=0)
    plants.grass(svg, rng, 430, 500, 528, 536, 12, "#8A7040", "#D8C488", 40, 4, depth0=0, depth1=0)
    ground.lichen(svg, rng, 490, 585, 555, 620, 7, ["#A8C48A", "#C8D4A8", "#D8DCC8"], 2, 5)
    ground.lichen(svg, rng, 372, 640, 430, 676, 6, ["#9CB86A", "#B8CC86", "#7E9C58"], 2, 5)
    fg_close(svg)
    details.banded_snail(svg, 92, 468, 0.8, 1, "#E8D8A0", "#5A3A22", "#A89880")
    details.woodlouse(svg, 640, 660, 0.9, angle=-20)
    details.spider_on_thread(svg, 150, 380, 250, 0.8)
    plants.flower(svg, rng, 620, 500, 14, "#F49AC1")
    details.bee(svg, 630, 488, 0.8, -30)
    plants.flower(svg, rng, 60, 660, 12, "#FFF8E7")
    details.feather(svg, 470, 790, 40, -15)
    details.dew(svg, rng, 0, 0, W, 460, 16, 1.5, 3.5)
    ground.light(svg, (0.2, 0.0), strength=0.35)
    return outs


# key: (size, seed, painter)
SCENES = {
    "A1": (WIDE, 101, scene_a1), "B1": (WIDE, 102, scene_b1), "C1": (WIDE, 103, scene_c1),
    "D1": (TALL, 104, scene_d1), "D2": (TALL, 105, scene_d2), "D3": (TALL, 106, scene_d3),
    "E1": (TALL, 107, scene_e1), "E2": (TALL, 108, scene_e2), "F1": (WIDE, 109, scene_f1),
    "G1": (WIDE, 110, scene_g1), "G2": (TALL, 111, scene_g2), "H1": (WIDE, 112, scene_h1),
    "I1": (WIDE, 113, scene_i1), "I2": (WIDE, 114, scene_i2), "J1": (TALL, 115, scene_j1),
}


def paint(key):
    """The SVG text of a level's picture and its creatures' outlines."""
    (w, h), seed, painter = SCENES[key]
    svg = Svg(w, h)
    rng = random.Random(seed)
    outlines = painter(svg, rng)
    return svg.text(), outlines
