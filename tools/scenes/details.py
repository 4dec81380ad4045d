"""Small things that make a garden alive and give the eye something else to look at: other small animals
(shield bug, banded snail, woodlouse, spider on its thread, ants, bee, hoverfly), seed pods, berries, acorn
cups, a feather, pebbles, dew, flecks of sunlight, and the marks of three kinds of bark.

Each painter draws at (x, y) in picture pixels with a scale `s` and a turn `angle` in degrees; the animals are
drawn about 20 to 40 px long at s = 1, smaller than any level's creature, so they catch the eye without being
taken for it.
"""
import math

from .svg import INK, blob, f, far, jitter, mix, smooth_closed, smooth_open


def _at(x, y, angle, s):
    return '<g transform="translate(%s %s) rotate(%s) scale(%s)">' % (f(x), f(y), f(angle), "%.3f" % s)


def _legs(pairs, colour, width=1.6):
    d = "".join("M%s %sL%s %sL%s %s" % tuple(f(v) for v in leg) for leg in pairs)
    return '<path d="%s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round" stroke-linejoin="round"/>' % (
        d, colour, f(width))


def _soft_shadow(svg, x, y, rx, ry, opacity=0.3):
    svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#1A140C" opacity="%.2f" %s/>' % (
        f(x), f(y), f(rx), f(ry), opacity, svg.blur(max(1.5, ry * 0.5))))


def shield_bug(svg, x, y, s=1.0, angle=0, body="#5E8A34", edge="#A8C460", legs="#3E4A22"):
    """A shield bug from above, head up: the broad shield of the thorax, the triangle of the scutellum and
    the dark membrane tips of the wings."""
    _soft_shadow(svg, x + 3 * s, y + 4 * s, 13 * s, 15 * s)
    g = svg.radial([(0, mix(body, "#FFFFFF", 0.35)), (0.6, body), (1, mix(body, INK, 0.4))], 0.4, 0.3, 0.8)
    svg.add(_at(x, y, angle, s) +
            _legs([(-8, -6, -15, -10, -18, -16), (-10, 2, -17, 4, -20, 2), (-8, 9, -14, 15, -16, 21),
                   (8, -6, 15, -10, 18, -16), (10, 2, 17, 4, 20, 2), (8, 9, 14, 15, 16, 21)], legs, 1.5) +
            '<path d="M-2 -17L-6 -27M2 -17L6 -27" stroke="%s" stroke-width="1.2" stroke-linecap="round"/>' % legs +
            '<path d="M0 -19C-5 -19 -7 -15 -7 -12L-13 -8C-13 6 -8 16 0 20C8 16 13 6 13 -8L7 -12C7 -15 5 -19 0 -19Z" fill="%s"/>' % g +
            '<path d="M-9 -6L9 -6L0 12Z" fill="%s" opacity="0.9"/>' % mix(body, "#FFFFFF", 0.15) +
            '<path d="M-7 13C-4 18 4 18 7 13L0 20Z" fill="%s" opacity="0.8"/>' % mix(body, INK, 0.55) +
            '<path d="M-13 -8C-13 0 -11 6 -9 9M13 -8C13 0 11 6 9 9" stroke="%s" stroke-width="1.3" fill="none"/>' % edge +
            '<circle cx="-4" cy="-16" r="1.3" fill="%s"/><circle cx="4" cy="-16" r="1.3" fill="%s"/></g>' % (INK, INK))


def banded_snail(svg, x, y, s=1.0, facing=1, shell="#E8D070", band="#5A3A22", body="#C8B8A0"):
    """A garden snail of the banded kind: a pale shell with dark spiral bands, its foot stretched out."""
    _soft_shadow(svg, x, y + 13 * s, 34 * s, 5 * s, 0.35)
    sh = svg.radial([(0, mix(shell, "#FFFFFF", 0.5)), (0.65, shell), (1, mix(shell, INK, 0.35))], 0.35, 0.3, 0.75)
    ft = svg.linear([(0, mix(body, "#FFFFFF", 0.3)), (1, mix(body, INK, 0.3))])
    spiral = "M0 -8m-13 0a13 13 0 1 1 13 13a9 9 0 1 1 -7 -11a5 5 0 1 1 4 5"
    svg.add('<g transform="translate(%s %s) scale(%s %s)">' % (f(x), f(y), "%.3f" % (s * facing), "%.3f" % s) +
            '<path d="M-32 12C-30 4 12 2 30 6C38 8 40 13 33 14L-28 14C-32 14 -33 13 -32 12Z" fill="%s"/>' % ft +
            '<path d="M28 6Q30 -4 33 -13M33 7Q38 -2 43 -9" stroke="%s" stroke-width="2.2" fill="none" stroke-linecap="round"/>' % body +
            '<circle cx="33" cy="-13" r="2" fill="%s"/><circle cx="43" cy="-9" r="2" fill="%s"/>' % (mix(body, INK, 0.6), mix(body, INK, 0.6)) +
            '<circle cx="0" cy="-8" r="19" fill="%s"/>' % sh +
            '<path d="%s" stroke="%s" stroke-width="3.2" fill="none" stroke-linecap="round"/>' % (spiral, band) +
            '<path d="M-17 -2a18 18 0 0 0 34 0" stroke="%s" stroke-width="2" fill="none" opacity="0.7"/>' % band +
            '<ellipse cx="-7" cy="-18" rx="5" ry="3" fill="#FFFFFF" opacity="0.45"/></g>')


def woodlouse(svg, x, y, s=1.0, angle=0, colour="#7A7A78"):
    """A woodlouse from above, head up: an oval of overlapping grey plates, short antennae, tail spikes."""
    _soft_shadow(svg, x + 2 * s, y + 3 * s, 9 * s, 15 * s)
    dark, light = mix(colour, INK, 0.45), mix(colour, "#FFFFFF", 0.35)
    plates = "".join('<path d="M%s %sQ0 %s %s %s" stroke="%s" stroke-width="1.1" fill="none"/>' % (
        f(-9 * math.sin(math.pi * (k + 1) / 9) - 0.5), f(-14 + k * 3.4), f(-12 + k * 3.4), f(9 * math.sin(math.pi * (k + 1) / 9) + 0.5),
        f(-14 + k * 3.4), dark) for k in range(8))
    svg.add(_at(x, y, angle, s) +
            '<path d="M-3 -15L-9 -24M3 -15L9 -24M-3 15L-5 20M3 15L5 20" stroke="%s" stroke-width="1.3" stroke-linecap="round"/>' % dark +
            '<ellipse cx="0" cy="0" rx="9" ry="16" fill="%s"/>' % svg.radial([(0, light), (0.6, colour), (1, dark)], 0.4, 0.35, 0.7) +
            plates + '<path d="M0 -14L0 14" stroke="%s" stroke-width="0.8" opacity="0.5"/></g>' % light)


def spider_on_thread(svg, x, y, top, s=1.0, body="#6A5038", mark="#E8D8B0"):
    """A small spider hanging from its silk: the thread up to `top`, a round abdomen with a pale mark and
    eight bent legs."""
    svg.add('<path d="M%s %sL%s %s" stroke="#FFFFFF" stroke-width="0.8" opacity="0.7"/>' % (f(x), f(top), f(x), f(y - 6 * s)))
    legs = []
    for side in (-1, 1):
        for k, (a, b) in enumerate(((-9, -14), (-4, -9), (2, 6), (5, 13))):
            legs.append((side * 3, -2 + k * 1.5, side * 11, a, side * 17, b))
    ab = svg.radial([(0, mix(body, "#FFFFFF", 0.3)), (0.7, body), (1, mix(body, INK, 0.5))], 0.4, 0.3, 0.7)
    svg.add(_at(x, y, 0, s) + _legs(legs, mix(body, INK, 0.4), 1.2) +
            '<ellipse cx="0" cy="-3" rx="4" ry="4" fill="%s"/>' % mix(body, INK, 0.3) +
            '<ellipse cx="0" cy="6" rx="7" ry="8" fill="%s"/>' % ab +
            '<path d="M0 2L-2 6L0 10L2 6Z" fill="%s" opacity="0.8"/></g>' % mark)


def ant(svg, x, y, s=1.0, angle=0, colour="#3A2218"):
    """An ant from above, head towards +x: three beads and six legs."""
    svg.add(_at(x, y, angle, s) +
            _legs([(1, 0, -2, -5, -6, -7), (2, 0, 2, -6, 4, -8), (3, 0, 6, -5, 9, -7),
                   (1, 0, -2, 5, -6, 7), (2, 0, 2, 6, 4, 8), (3, 0, 6, 5, 9, 7)], colour, 0.9) +
            '<path d="M10 -1L14 -5M10 1L14 5" stroke="%s" stroke-width="0.8"/>' % colour +
            '<ellipse cx="-6" cy="0" rx="5" ry="3.4" fill="%s"/><ellipse cx="2" cy="0" rx="3" ry="1.8" fill="%s"/>'
            '<circle cx="8" cy="0" r="2.6" fill="%s"/></g>' % (colour, colour, colour))


def ant_trail(svg, rng, points, count, s=1.0, colour="#3A2218"):
    """Ants walking one after another along a path of points, each turned along it."""
    seg = []
    total = 0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        ln = math.hypot(x1 - x0, y1 - y0)
        seg.append((x0, y0, x1, y1, ln))
        total += ln
    for i in range(count):
        d = total * (i + rng.uniform(0.2, 0.8)) / count
        for x0, y0, x1, y1, ln in seg:
            if d <= ln:
                t = d / ln
                a = math.degrees(math.atan2(y1 - y0, x1 - x0)) + rng.uniform(-20, 20)
                ant(svg, x0 + (x1 - x0) * t + rng.uniform(-2, 2), y0 + (y1 - y0) * t + rng.uniform(-2, 2), s, a, colour)
                break
            d -= ln


def bee(svg, x, y, s=1.0, angle=0):
    """A bumblebee from above, head up: a furry striped body and two glassy wings."""
    _soft_shadow(svg, x + 4 * s, y + 8 * s, 11 * s, 13 * s, 0.25)
    fur = svg.radial([(0, "#FFE27A"), (0.7, "#E8B830"), (1, "#8A6418")], 0.4, 0.35, 0.7)
    svg.add(_at(x, y, angle, s) +
            '<ellipse cx="-11" cy="-2" rx="11" ry="6" fill="#F0F8FF" opacity="0.55" transform="rotate(-25 -11 -2)"/>'
            '<ellipse cx="11" cy="-2" rx="11" ry="6" fill="#F0F8FF" opacity="0.55" transform="rotate(25 11 -2)"/>'
            '<ellipse cx="0" cy="5" rx="9" ry="12" fill="%s"/>' % fur +
            '<path d="M-8.5 2Q0 5 8.5 2L8 7Q0 10 -8 7ZM-6 12Q0 15 6 12L4 16Q0 18 -4 16Z" fill="#2A1C12"/>'
            '<circle cx="0" cy="-9" r="6" fill="#2A1C12"/><path d="M-2 -14L-5 -20M2 -14L5 -20" stroke="#2A1C12" stroke-width="1.2"/>'
            '<ellipse cx="-3" cy="0" rx="3" ry="2" fill="#FFF3C2" opacity="0.5"/></g>')


def hoverfly(svg, x, y, s=1.0, angle=0):
    """A hoverfly from above, head up: big red-brown eyes, a flat abdomen banded yellow and black, and two
    clear wings held out."""
    svg.add(_at(x, y, angle, s) +
            '<path d="M-2 -2L-20 4L-18 8L-2 4ZM2 -2L20 4L18 8L2 4Z" fill="#E8F4FF" opacity="0.5" stroke="#8A8A8A" stroke-width="0.5"/>'
            '<ellipse cx="0" cy="-4" rx="4" ry="4.5" fill="#4A3A22"/>'
            '<ellipse cx="0" cy="-10" rx="5" ry="3.5" fill="#8A3A1A"/>'
            '<path d="M-5 2Q0 1 5 2L4 16Q0 19 -4 16Z" fill="#F2C230"/>'
            '<path d="M-5 5L5 5L4.6 7.5L-4.6 7.5ZM-4.5 10.5L4.5 10.5L4 13L-4 13Z" fill="#2A1C12"/>'
            '<circle cx="-1.5" cy="-11" r="0.8" fill="#FFF8E7"/></g>')


def seed_pods(svg, rng, x, y, s=1.0, angle=0, colour="#8A9A48", dry="#C8B070", n=4):
    """A bent stalk with pea-like pods hanging off it, some ripe and dry."""
    pts_ = [(0, 0), (8, -30), (22, -58), (42, -80)]
    parts = [_at(x, y, angle, s),
             '<path d="%s" stroke="%s" stroke-width="2.4" fill="none" stroke-linecap="round"/>' % (smooth_open(pts_), mix(colour, INK, 0.3))]
    for k in range(n):
        t = 0.3 + 0.65 * k / max(1, n - 1)
        i = min(len(pts_) - 2, int(t * (len(pts_) - 1)))
        u = t * (len(pts_) - 1) - i
        px = pts_[i][0] + (pts_[i + 1][0] - pts_[i][0]) * u
        py = pts_[i][1] + (pts_[i + 1][1] - pts_[i][1]) * u
        c = dry if rng.random() < 0.4 else colour
        a = rng.uniform(40, 120) * (1 if k % 2 else -1)
        g = svg.linear([(0, mix(c, "#FFFFFF", 0.35)), (1, mix(c, INK, 0.35))], 0, 0, 1, 1)
        parts.append('<g transform="translate(%s %s) rotate(%s)"><path d="M0 0C4 -5 20 -6 26 0C20 5 4 5 0 0Z" fill="%s"/>'
                     '<path d="M7 0h14" stroke="%s" stroke-width="0.8" opacity="0.5"/>'
                     '<circle cx="10" cy="0" r="1.8" fill="%s" opacity="0.4"/><circle cx="16" cy="0" r="1.8" fill="%s" opacity="0.4"/></g>' % (
                         f(px), f(py), f(a), g, mix(c, INK, 0.5), mix(c, INK, 0.4), mix(c, INK, 0.4)))
    parts.append("</g>")
    svg.add("".join(parts))


def berries(svg, rng, x, y, n=7, r=7, colour="#B8242C", stalk="#5A4A2A"):
    """A hanging cluster of round berries, each with a shine and a dark eye at its tip."""
    parts = []
    spots = [(x + rng.uniform(-2.2, 2.2) * r, y + rng.uniform(0, 2.6) * r) for _ in range(n)]
    spots.sort(key=lambda p: p[1])
    for bx, by in spots:
        parts.append('<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="1.2" fill="none"/>' % (
            f(x), f(y - r * 2), f((x + bx) / 2), f(y - r), f(bx), f(by - r * 0.8), stalk))
    g = svg.radial([(0, mix(colour, "#FFFFFF", 0.45)), (0.5, colour), (1, mix(colour, INK, 0.55))], 0.35, 0.3, 0.7)
    for bx, by in spots:
        rr = r * rng.uniform(0.85, 1.1)
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="0.7"/>'
                     '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
                         f(bx), f(by), f(rr), g, f(bx - rr * 0.35), f(by - rr * 0.35), f(rr * 0.22),
                         f(bx + rr * 0.2), f(by + rr * 0.6), f(rr * 0.15), mix(colour, INK, 0.7)))
    svg.add("".join(parts))


def acorn_cup(svg, x, y, s=1.0, angle=0, nut=True):
    """An acorn cup with its scales, sometimes still holding its nut."""
    _soft_shadow(svg, x + 3 * s, y + 10 * s, 14 * s, 5 * s, 0.35)
    cup = svg.radial([(0, "#C8A870"), (0.7, "#8A6A40"), (1, "#4A3420")], 0.4, 0.3, 0.8)
    parts = [_at(x, y, angle, s)]
    if nut:
        parts.append('<path d="M-10 -2C-11 -18 -5 -26 0 -27C5 -26 11 -18 10 -2Z" fill="%s"/>' % svg.linear(
            [(0, "#D8B060"), (0.5, "#A87A34"), (1, "#6A4A22")], 0, 0, 1, 0))
        parts.append('<ellipse cx="-4" cy="-16" rx="2" ry="6" fill="#FFF3C2" opacity="0.4"/>')
    parts.append('<path d="M-13 -3C-13 8 -6 12 0 12C6 12 13 8 13 -3Z" fill="%s"/>' % cup)
    for row, yy in enumerate((0, 4, 8)):
        for k in range(-3 + row, 4 - row):
            parts.append('<path d="M%s %sq2 -3 4 0" stroke="#4A3420" stroke-width="0.9" fill="none" opacity="0.7"/>' % (
                f(k * 3.6 - 2), f(yy)))
    parts.append('<path d="M0 12l1 4" stroke="#4A3420" stroke-width="2" stroke-linecap="round"/></g>')
    svg.add("".join(parts))


def feather(svg, x, y, length=80, angle=0, colour="#F0ECE4", shaft="#B8B0A0"):
    """A small fallen feather: a quill with soft barbs, fluffy at its base."""
    L = length
    barbs = ""
    for k in range(1, 18):
        t = k / 18
        w = L * 0.16 * math.sin(math.pi * min(1, t * 1.15))
        bx = L * t
        barbs += "M%s 0Q%s %s %s %s" % (f(bx), f(bx + L * 0.04), f(-w * 0.5), f(bx + L * 0.09), f(-w))
        barbs += "M%s 0Q%s %s %s %s" % (f(bx), f(bx + L * 0.04), f(w * 0.5), f(bx + L * 0.09), f(w))
    vane = "M0 0C%s %s %s %s %s 0C%s %s %s %s 0 0Z" % (f(L * 0.3), f(-L * 0.2), f(L * 0.8), f(-L * 0.16), f(L),
                                                     f(L * 0.8), f(L * 0.16), f(L * 0.3), f(L * 0.2))
    svg.add('<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), f(angle)) +
            '<path d="%s" fill="#1A140C" opacity="0.2" transform="translate(3 4)"/>' % vane +
            '<path d="%s" fill="%s" opacity="0.92"/>' % (vane, colour) +
            '<path d="%s" stroke="%s" stroke-width="0.7" fill="none" opacity="0.6"/>' % (barbs, mix(colour, shaft, 0.6)) +
            '<path d="M%s 0L%s 0" stroke="%s" stroke-width="1.6" stroke-linecap="round"/></g>' % (f(-L * 0.08), f(L * 0.95), shaft))


def pebbles(svg, rng, x, y, n, r, palette, spread=3.0):
    """A few small pebbles, each lit from the top left with its own shadow."""
    spots = sorted((y + rng.uniform(-1, 1) * r * spread * 0.5, x + rng.uniform(-1, 1) * r * spread) for _ in range(n))
    for py, px in spots:
        rr = r * rng.uniform(0.6, 1.3)
        c = jitter(rng, palette[rng.randrange(len(palette))], 0.08)
        _soft_shadow(svg, px + rr * 0.2, py + rr * 0.45, rr * 1.05, rr * 0.5, 0.35)
        g = svg.radial([(0, mix(c, "#FFFFFF", 0.45)), (0.5, c), (1, mix(c, INK, 0.45))], 0.35, 0.3, 0.75)
        svg.path(smooth_closed(blob(rng, px, py, rr, rr * rng.uniform(0.6, 0.85), 8, 0.12, rng.uniform(-0.5, 0.5))), g)


def dew(svg, rng, x0, y0, x1, y1, n, rmin=2.5, rmax=6, tint="#E8F8FF"):
    """Drops of dew: clear beads with a bright catch-light above and a bright rim below."""
    for _ in range(n):
        x, y, r = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(rmin, rmax)
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.35"/>'
                '<path d="M%s %sa%s %s 0 0 0 %s 0" stroke="#FFFFFF" stroke-width="%s" fill="none" opacity="0.55"/>'
                '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="0.95"/>' % (
                    f(x), f(y), f(r), tint, f(x - r * 0.7), f(y + r * 0.2), f(r * 0.7), f(r * 0.7), f(r * 1.4),
                    f(max(0.6, r * 0.18)), f(x - r * 0.35), f(y - r * 0.4), f(max(0.8, r * 0.28))))


def sun_flecks(svg, rng, x0, y0, x1, y1, n, rmin=20, rmax=60, colour="#FFF3C2", opacity=0.35):
    """Light through leaves: soft, warm ovals scattered over the setting (drawn under the creature)."""
    parts = ['<g %s opacity="%.2f">' % (svg.blur(8), opacity)]
    for _ in range(n):
        r = rng.uniform(rmin, rmax)
        cx, cy = rng.uniform(x0, x1), rng.uniform(y0, y1)
        parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s %s)"/>' % (
            f(cx), f(cy), f(r), f(r * rng.uniform(0.4, 0.8)), colour, f(rng.uniform(-40, 40)), f(cx), f(cy)))
    parts.append("</g>")
    svg.add("".join(parts))


def leaf_shadows(svg, rng, x0, y0, x1, y1, n, size=60, colour="#10200C", opacity=0.22):
    """The soft shadows of leaves overhead, dappling what lies below."""
    parts = ['<g %s opacity="%.2f">' % (svg.blur(6), opacity)]
    for _ in range(n):
        cx, cy = rng.uniform(x0, x1), rng.uniform(y0, y1)
        L = size * rng.uniform(0.6, 1.4)
        a = rng.uniform(0, 360)
        parts.append('<path transform="translate(%s %s) rotate(%s)" d="M0 0C%s %s %s %s %s 0C%s %s %s %s 0 0Z" fill="%s"/>' % (
            f(cx), f(cy), f(a), f(L * 0.25), f(-L * 0.35), f(L * 0.75), f(-L * 0.3), f(L), f(L * 0.75), f(L * 0.3),
            f(L * 0.25), f(L * 0.35), colour))
    parts.append("</g>")
    svg.add("".join(parts))


def lenticels(svg, rng, x0, y0, x1, y1, n, colour="#3A3430", opacity=0.75):
    """The dark, sideways dashes of birch bark."""
    parts = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        w, h = rng.uniform(14, 60), rng.uniform(2, 5)
        parts.append('<path d="M%s %sQ%s %s %s %sQ%s %s %s %sZ" fill="%s" opacity="%.2f"/>' % (
            f(x - w / 2), f(y), f(x), f(y - h), f(x + w / 2), f(y + rng.uniform(-1.5, 1.5)), f(x), f(y + h * 0.7),
            f(x - w / 2), f(y), colour, opacity * rng.uniform(0.6, 1)))
    svg.add("".join(parts))


def peeling(svg, rng, x0, y0, x1, y1, n, pale="#FAF8F2", under="#B89A80"):
    """Strips of papery bark peeling sideways: a warm torn band under a pale curl with a dark edge."""
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        w, h = rng.uniform(40, 110), rng.uniform(5, 10)
        svg.add('<path d="M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" fill="%s" opacity="0.7"/>' % (
            f(x - w / 2), f(y), f(x), f(y - h * 0.6), f(x + w / 2), f(y), f(x + w / 2 - 4), f(y + h), f(x), f(y + h * 1.3),
            f(x - w / 2 + 3), f(y + h * 0.8), under))
        svg.add('<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round"/>'
                '<path d="M%s %sQ%s %s %s %s" stroke="#5A5450" stroke-width="0.9" fill="none" opacity="0.6"/>' % (
                    f(x - w / 2), f(y), f(x), f(y - h * 0.8), f(x + w * 0.3), f(y - 1), pale, f(h * 0.5),
                    f(x - w / 2), f(y + h * 0.3), f(x), f(y - h * 0.4), f(x + w * 0.3), f(y + h * 0.2)))


def birch_scar(svg, rng, x, y, s=1.0, colour="#2E2C28"):
    """A rough black band where a birch's bark has cracked round its trunk, wider than tall, its edges torn."""
    n = 10
    top = [(-90 + 180 * k / n + rng.uniform(-5, 5), -10 + rng.uniform(-8, 3)) for k in range(n + 1)]
    bottom = [(90 - 180 * k / n + rng.uniform(-5, 5), 10 + rng.uniform(-3, 9)) for k in range(n + 1)]
    pts_ = [(x + px * s, y + py * s) for px, py in top + bottom]
    d = smooth_closed(pts_)
    svg.path(d, colour, 'opacity="0.85"')
    svg.path(d, "#000", svg.texture("#9A948A", 0.06, 0.25, 3, 61, 0.8))


def oak_bark(svg, rng, x, y, w, h, furrow, base, light, seed, spacing=46):
    """Old oak bark: long corky ridges that braid into one another, split across now and then, with deep
    dark furrows between; each ridge lit on its left and shaded on its right."""
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (f(x), f(y), f(w), f(h), furrow))
    grads = [svg.linear([(0, mix(light, "#FFFFFF", 0.1)), (0.3, mix(base, light, 0.5)), (0.7, base), (1, mix(base, furrow, 0.6))],
                        0, 0, 1, 0.1),
             svg.linear([(0, light), (0.45, base), (1, mix(base, furrow, 0.7))], 0, 0, 1, 0.05)]
    cols = int(w / spacing) + 2
    for c in range(cols):
        cx = x + (c - 0.5) * spacing + rng.uniform(-8, 8)
        yy = y - rng.uniform(0, 150)
        while yy < y + h:
            seg = rng.uniform(160, 420)
            rw = spacing * rng.uniform(0.85, 1.1)
            drift = rng.uniform(-0.35, 0.35) * spacing
            left, right = [], []
            n = 7
            for i in range(n + 1):
                t = i / n
                px = cx + drift * t + math.sin(t * 3.1 + c) * 4
                half = rw / 2 * (0.55 + 0.45 * math.sin(math.pi * t) ** 0.4) * (1 + 0.12 * math.sin(t * 9 + c))
                left.append((px - half + rng.uniform(-4, 4), yy + seg * t))
                right.append((px + half + rng.uniform(-4, 4), yy + seg * t))
            svg.path(smooth_closed(left + list(reversed(right))), grads[rng.randrange(len(grads))])
            for _ in range(rng.randint(0, 2)):
                cy_ = yy + seg * rng.uniform(0.2, 0.8)
                svg.add('<path d="M%s %sl%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.7"/>' % (
                    f(cx + drift * 0.5 - rw * 0.4), f(cy_), f(rw * 0.8), f(rng.uniform(-5, 5)), furrow, f(rng.uniform(1.5, 3))))
            cx += drift
            yy += seg + rng.uniform(2, 10)
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#000" %s/>' % (
        f(x), f(y), f(w), f(h), svg.texture(furrow, 0.06, 0.03, 3, seed, 0.6)))
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#000" %s/>' % (
        f(x), f(y), f(w), f(h), svg.texture(light, 0.14, 0.08, 2, seed + 5, 0.35)))


def moss(svg, rng, x0, y0, x1, y1, n, colours, rmin=6, rmax=20, skip=None):
    """Cushions of moss in the bark's furrows: soft green blobs with a lit top and a fuzz of fronds."""
    for _ in range(n):
        cx, cy = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if skip and skip(cx, cy):
            continue
        r = rng.uniform(rmin, rmax)
        c = jitter(rng, colours[rng.randrange(len(colours))], 0.08)
        svg.path(smooth_closed(blob(rng, cx, cy, r * 0.6, r, 10, 0.3)), mix(c, INK, 0.25))
        svg.path(smooth_closed(blob(rng, cx - r * 0.1, cy - r * 0.15, r * 0.45, r * 0.75, 9, 0.3)), c)
        fr = "".join("M%s %sl%s %s" % (f(cx + rng.uniform(-r * 0.5, r * 0.5)), f(cy + rng.uniform(-r, r * 0.6)),
                                     f(rng.uniform(-3, 3)), f(-rng.uniform(2, 5))) for _ in range(5))
        svg.add('<path d="%s" stroke="%s" stroke-width="1" opacity="0.7"/>' % (fr, mix(c, "#FFFFFF", 0.35)))


# Pond, reed bed, thicket and shrub: water snails, pond skaters, duckweed, bulrushes, poppy heads, webs,
# camellias and glossy shrub leaves, and slanting light.


def ramshorn_snail(svg, x, y, s=1.0, shell="#7A4A2A", angle=0.0):
    """A ramshorn water snail: a flat, dark coiled shell seen from the side, a little body with feelers."""
    svg.add(_at(x, y, angle, s))
    svg.add('<path d="M0 8C6 6 16 6 20 9L22 12L-2 12Z" fill="#6A6050"/>'
            '<path d="M17 7l4 -7M20 8l7 -4" stroke="#6A6050" stroke-width="1.3" stroke-linecap="round"/>')
    svg.add('<circle cx="0" cy="0" r="11" fill="%s"/>' % svg.radial([(0, mix(shell, "#FFFFFF", 0.3)), (1, mix(shell, INK, 0.4))],
                                                                    0.35, 0.3, 0.8))
    svg.add('<path d="M0 0m-8 0a8 8 0 1 1 8 8a5 5 0 1 1 -4 -6a2.5 2.5 0 1 1 3 2" stroke="%s" stroke-width="1.4" fill="none"/>'
            % mix(shell, INK, 0.6))
    svg.add("</g>")


def pond_skater(svg, x, y, s=1.0, angle=0.0):
    """A pond skater on the water: a slim dark body, long legs spread, a dimple of light under each foot."""
    svg.add(_at(x, y, angle, s))
    feet = ((26, -14), (28, 14), (-30, -18), (-30, 18), (14, -4), (14, 4))
    for fx, fy in feet[:4]:
        svg.add('<ellipse cx="%s" cy="%s" rx="4" ry="1.6" fill="#DDF2FF" opacity="0.6"/>' % (f(fx), f(fy)))
    svg.add('<path d="M4 -1Q14 -10 26 -14M4 1Q14 10 28 14M-2 -1Q-16 -10 -30 -18M-2 1Q-16 10 -30 18M8 -1L14 -4M8 1L14 4" '
            'stroke="#2A2418" stroke-width="1.1" fill="none" stroke-linecap="round"/>')
    svg.add('<ellipse cx="0" cy="0" rx="11" ry="2.4" fill="#2A2418"/><circle cx="11" cy="0" r="2" fill="#2A2418"/>')
    svg.add("</g>")


def poppy_head(svg, x, y, s=1.0, angle=0.0, colour="#A88A50"):
    """A poppy seed head on its stalk: a ribbed capsule with a flat, rayed crown."""
    svg.add(_at(x, y, angle, s))
    dk = mix(colour, INK, 0.45)
    svg.add('<path d="M0 0Q-3 40 2 90" stroke="%s" stroke-width="3" fill="none" stroke-linecap="round"/>' % dk)
    svg.add('<path d="M-11 -8C-12 -22 12 -22 11 -8C10 2 4 4 0 4C-4 4 -10 2 -11 -8Z" fill="%s"/>' % svg.radial(
        [(0, mix(colour, "#FFF3D6", 0.4)), (0.7, colour), (1, dk)], 0.35, 0.3, 0.8))
    svg.add('<path d="M-6 -18Q-7 -8 -4 2M0 -19L0 3M6 -18Q7 -8 4 2" stroke="%s" stroke-width="1" fill="none" opacity="0.6"/>' % dk)
    svg.add('<ellipse cx="0" cy="-20" rx="9" ry="2.6" fill="%s"/>' % dk)
    svg.add('<path d="M-8 -20L8 -20M-5 -22L5 -18M5 -22L-5 -18" stroke="%s" stroke-width="0.9" opacity="0.7"/>'
            % mix(colour, "#FFF3D6", 0.5))
    svg.add("</g>")


def bulrush(svg, x, y, height, s=1.0, lean=0.0, head="#6A4226", stalk="#7A8A40"):
    """A bulrush: a tall stalk from (x, y) carrying a brown velvet head and a thin spike above it."""
    tx, ty = x + lean * height, y - height
    svg.add('<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round"/>' % (
        f(x), f(y), f(x + lean * height * 0.4), f(y - height * 0.5), f(tx), f(ty), stalk, f(4 * s)))
    svg.add('<path d="M%s %sL%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
        f(tx), f(ty), f(tx + lean * 30 * s), f(ty - 30 * s), mix(stalk, INK, 0.2), f(2 * s)))
    a = math.degrees(math.atan2(-height, lean * height)) + 90
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" transform="rotate(%s %s %s)"/>' % (
        f(tx - 7 * s), f(ty), f(14 * s), f(60 * s), f(7 * s), svg.linear(
            [(0, mix(head, "#D8A878", 0.35)), (0.5, head), (1, mix(head, INK, 0.4))], 0, 0, 1, 0), f(a), f(tx), f(ty)))


def light_shafts(svg, x, width, angle, n=3, colour="#FFF3C2", opacity=0.18):
    """Slanting beams of sun across the picture from the top."""
    H = svg.height
    parts = ['<g %s opacity="%.2f">' % (svg.blur(14), opacity)]
    for i in range(n):
        bx = x + i * width * 1.8
        dx = math.tan(math.radians(angle)) * H
        parts.append('<path d="M%s -20L%s -20L%s %sL%s %sZ" fill="%s"/>' % (
            f(bx), f(bx + width), f(bx + width * 1.6 + dx), f(H + 20), f(bx + dx), f(H + 20), colour))
    parts.append("</g>")
    svg.add("".join(parts))


def web(svg, x, y, r, spokes=11, rings=6, colour="#FFFFFF", opacity=0.45, dew=True):
    """An orb web: spokes from the hub and a spiral of silk, beaded with dew."""
    parts = ['<g opacity="%.2f">' % opacity]
    d = ""
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        d += "M%s %sL%s %s" % (f(x), f(y), f(x + r * math.cos(a)), f(y + r * math.sin(a)))
    for j in range(1, rings + 1):
        rr = r * j / (rings + 0.5)
        for k in range(spokes):
            a0, a1 = 2 * math.pi * k / spokes, 2 * math.pi * (k + 1) / spokes
            d += "M%s %sQ%s %s %s %s" % (f(x + rr * math.cos(a0)), f(y + rr * math.sin(a0)),
                                         f(x + rr * 0.9 * math.cos((a0 + a1) / 2)), f(y + rr * 0.9 * math.sin((a0 + a1) / 2)),
                                         f(x + rr * math.cos(a1)), f(y + rr * math.sin(a1)))
    parts.append('<path d="%s" stroke="%s" stroke-width="0.8" fill="none"/>' % (d, colour))
    if dew:
        for j in range(2, rings + 1, 2):
            rr = r * j / (rings + 0.5)
            for k in range(0, spokes, 2):
                a = 2 * math.pi * (k + 0.5) / spokes
                parts.append('<circle cx="%s" cy="%s" r="1.6" fill="#FFFFFF"/>' % (
                    f(x + rr * 0.92 * math.cos(a)), f(y + rr * 0.92 * math.sin(a))))
    parts.append("</g>")
    svg.add("".join(parts))


def camellia(svg, rng, x, y, r, petal="#E86A8A", centre="#F5C400", depth=0.0):
    """A camellia flower: two rings of broad, rounded petals and a boss of yellow stamens."""
    parts = ['<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), f(rng.uniform(0, 60)))]
    for ring, (k, rr, n) in enumerate(((1.0, 0.62, 6), (0.7, 0.42, 5))):
        g = svg.radial([(0, far(mix(petal, "#FFFFFF", 0.45 if ring else 0.25), depth)), (1, far(mix(petal, INK, 0.1 * (1 - ring)), depth))],
                       0.25, 0.5, 0.9)
        for i in range(n):
            a = 360 * i / n + ring * 30
            parts.append('<ellipse cx="%s" cy="0" rx="%s" ry="%s" fill="%s" transform="rotate(%s)"/>' % (
                f(r * rr), f(r * 0.5 * k), f(r * 0.42 * k), g, f(a)))
    for i in range(14):
        a = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(0, r * 0.22)
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
            f(rr * math.cos(a)), f(rr * math.sin(a)), f(r * 0.05), far(centre, depth)))
    parts.append("</g>")
    svg.add("".join(parts))


def glossy_leaf(svg, rng, x, y, length, angle, colour, light, depth=0.0, shine=0.5):
    """A thick, glossy shrub leaf (camellia, laurel): dark, with a serrated hint, a pale midrib and a bright
    streak of reflected sky along one side."""
    W = length * 0.42
    L = length
    g = svg.linear([(0, far(light, depth)), (0.5, far(colour, depth)), (1, far(mix(colour, "#0A1A0A", 0.45), depth))], 0, 0, 0.3, 1)
    d = "M0 0C%s %s %s %s %s 0C%s %s %s %s 0 0Z" % (f(L * 0.2), f(-W), f(L * 0.75), f(-W * 0.95), f(L),
                                                    f(L * 0.75), f(W * 0.95), f(L * 0.2), f(W))
    svg.add('<g transform="translate(%s %s) rotate(%s)"><path d="%s" fill="%s"/>'
            '<path d="M%s 0L%s 0" stroke="%s" stroke-width="%s" opacity="0.55"/>'
            '<path d="M%s %sQ%s %s %s %s" stroke="#FFFFFF" stroke-width="%s" fill="none" opacity="%.2f" stroke-linecap="round"/></g>' % (
                f(x), f(y), f(angle), d, g, f(L * 0.04), f(L * 0.95), far(mix(light, "#FFFFFF", 0.2), depth), f(max(1, L * 0.018)),
                f(L * 0.2), f(-W * 0.45), f(L * 0.5), f(-W * 0.7), f(L * 0.8), f(-W * 0.4), f(max(1.2, L * 0.03)), shine * (1 - depth)))


def duckweed(svg, rng, x0, y0, x1, y1, n, colour="#8CC050", skip=None):
    """Duckweed: tiny round floating fronds in twos and threes."""
    parts = []
    for _ in range(n):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if skip and skip(x, y):
            continue
        for k in range(rng.choice((1, 2, 3))):
            parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.9"/>' % (
                f(x + k * 4.5), f(y + (k % 2) * 2), f(rng.uniform(2.5, 4)), f(rng.uniform(1.6, 2.6)), mix(colour, "#2F5A2A", rng.uniform(0, 0.35))))
    svg.add("".join(parts))


def rolled_leaf(svg, x, y, s=1.0, angle=0.0, colour="#5E9A3E", light="#A8D070"):
    """A young lily leaf still rolled up, floating: a glossy green spindle about a frog's size, so the eye
    stops on it as it would on a sitting frog."""
    svg.add(_at(x, y, angle, s))
    svg.add('<ellipse cx="0" cy="6" rx="40" ry="9" fill="#10281A" opacity="0.25"/>')
    svg.add('<path d="M-44 0C-30 -14 24 -16 44 -2C26 12 -28 14 -44 0Z" fill="%s"/>' % colour)
    svg.add('<path d="M-40 0C-24 -8 20 -10 40 -2" stroke="%s" stroke-width="3" fill="none" opacity="0.6" stroke-linecap="round"/>' % light)
    svg.add('<path d="M-30 4C-10 8 16 6 36 0" stroke="%s" stroke-width="1.2" fill="none" opacity="0.6"/>' % mix(colour, "#10301A", 0.5))
    svg.add("</g>")


def white_blossoms(svg, rng, x0, y0, x1, y1, n, colour="#F4F0E0", r=4.5):
    """Tiny four-petalled pale flowers scattered through a hedge: pale spots for the eye to stop on."""
    parts = []
    for _ in range(n):
        x, y, a = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(0, 90)
        rr = r * rng.uniform(0.7, 1.2)
        for k in range(4):
            t = math.radians(a + 90 * k)
            parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.9"/>' % (
                f(x + math.cos(t) * rr * 0.7), f(y + math.sin(t) * rr * 0.7), f(rr * 0.55), colour))
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="#3A2A1A"/>' % (f(x), f(y), f(rr * 0.3)))
    svg.add("".join(parts))
