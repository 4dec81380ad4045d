"""Small things that make a garden alive and give the eye something else to check: decoys (other small
animals, seeds, berries, pebbles, a feather) and details (dew, light through leaves, webs).

Each painter draws at (x, y) in picture pixels, scaled by s and turned by angle degrees, and takes its colours
as arguments where a scene needs them toned to its setting.
"""
import math

from .svg import INK, f, far, mix, smooth_closed, blob


def _open(svg, x, y, s=1.0, angle=0.0, extra=""):
    svg.add('<g transform="translate(%s %s) rotate(%s) scale(%s)"%s>' % (f(x), f(y), f(angle), "%.3f" % s, extra))


def _close(svg):
    svg.add("</g>")


# --- the second set of decoys and details -----------------------------------------------------------------

def banded_snail(svg, x, y, s=1.0, shell="#E8D8A0", band="#6B4A2A", body="#B8A890", angle=0.0):
    """A grove snail: a pale, glossy shell wound with dark bands, crawling to +x on a grey body."""
    _open(svg, x, y, s, angle)
    svg.add('<path d="M-26 12C-26 6 8 2 28 6C36 9 35 14 28 15L-22 15C-26 15 -28 14 -26 12Z" fill="%s"/>' % body)
    svg.add('<path d="M24 6L27 -8M29 7L36 -4" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % mix(body, INK, 0.2))
    svg.add('<circle cx="27" cy="-8" r="1.8" fill="%s"/><circle cx="36" cy="-4" r="1.8" fill="%s"/>' % (INK, INK))
    svg.add('<circle cx="-2" cy="-3" r="15" fill="%s"/>' % svg.radial([(0, mix(shell, "#FFFFFF", 0.5)), (0.6, shell),
                                                                        (1, mix(shell, INK, 0.35))], 0.35, 0.3, 0.8))
    for r, w in ((12, 2.6), (7.5, 2.2), (3.5, 1.6)):
        svg.add('<circle cx="-2" cy="-3" r="%s" fill="none" stroke="%s" stroke-width="%s" opacity="0.8"/>' % (f(r), band, f(w)))
    svg.add('<ellipse cx="-7" cy="-10" rx="4" ry="2.4" fill="#FFFFFF" opacity="0.55"/>')
    _close(svg)


def woodlouse(svg, x, y, s=1.0, colour="#6E6A66", angle=0.0):
    """A woodlouse from above, head to +x: an oval of overlapping grey plates, short antennae, tiny legs."""
    _open(svg, x, y, s, angle)
    dk = mix(colour, INK, 0.45)
    for k in range(7):
        lx = -14 + k * 4.5
        svg.add('<path d="M%s -9l1 -4M%s 9l1 4" stroke="%s" stroke-width="1.2" stroke-linecap="round"/>' % (f(lx), f(lx), dk))
    svg.add('<path d="M17 -3Q25 -9 29 -6M17 3Q25 9 29 6" stroke="%s" stroke-width="1.4" fill="none" stroke-linecap="round"/>' % dk)
    svg.add('<ellipse cx="0" cy="0" rx="19" ry="10" fill="%s"/>' % svg.radial(
        [(0, mix(colour, "#FFFFFF", 0.35)), (0.7, colour), (1, dk)], 0.45, 0.3, 0.7))
    plates = "".join("M%s -9.5Q%s 0 %s 9.5" % (f(px), f(px + 2.5), f(px)) for px in range(-13, 16, 4))
    svg.add('<path d="%s" stroke="%s" stroke-width="1.1" fill="none" opacity="0.7"/>' % (plates, dk))
    svg.add('<path d="M-16 -2L-22 -4M-16 2L-22 4" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>' % dk)
    _close(svg)


def spider_on_thread(svg, x, y, top, s=1.0, body="#6A4A2E", mark="#E8D8B0"):
    """A garden spider hanging at (x, y) from a silk thread that runs up to y = top, legs drawn in."""
    svg.add('<path d="M%s %sL%s %s" stroke="#FFFFFF" stroke-width="0.9" opacity="0.7"/>' % (f(x), f(top), f(x), f(y - 8 * s)))
    _open(svg, x, y, s)
    dk = mix(body, INK, 0.5)
    legs = ""
    for sx in (-1, 1):
        for k, (a, b, c, d) in enumerate(((10, -10, 16, -18), (12, -4, 20, -6), (12, 4, 18, 12), (9, 9, 14, 20))):
            legs += "M%s %sQ%s %s %s %s" % (f(sx * 3), f(-2 + k * 2), f(sx * a), f(b), f(sx * c), f(d))
    svg.add('<path d="%s" stroke="%s" stroke-width="1.5" fill="none" stroke-linecap="round"/>' % (legs, dk))
    svg.add('<ellipse cx="0" cy="-4" rx="4.5" ry="4" fill="%s"/>' % dk)
    svg.add('<ellipse cx="0" cy="7" rx="8" ry="9.5" fill="%s"/>' % svg.radial([(0, mix(body, "#FFFFFF", 0.3)), (1, body)], 0.4, 0.3, 0.8))
    svg.add('<path d="M0 1L0 13M-4 5L4 5M-3 10L3 10" stroke="%s" stroke-width="1.6" stroke-linecap="round" opacity="0.85"/>' % mark)
    _close(svg)


def ant_trail(svg, points, colour="#3A2418", every=26.0, s=1.0):
    """Ants walking one behind another along a path of points (each ant follows the path's direction)."""
    dist = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        a = math.degrees(math.atan2(y1 - y0, x1 - x0))
        t = every - dist % every if dist else 0.0
        while t <= seg:
            px, py = x0 + (x1 - x0) * t / seg, y0 + (y1 - y0) * t / seg
            _open(svg, px, py, s, a)
            svg.add('<path d="M-2 0l-3 -5M-2 0l-3 5M1 0l1 -5M1 0l1 5M3 0l4 -4M3 0l4 4M9 -1l4 -4M9 1l4 4" stroke="%s" '
                    'stroke-width="0.9" stroke-linecap="round"/>' % colour)
            svg.add('<ellipse cx="-7" cy="0" rx="4.5" ry="3.2" fill="%s"/><ellipse cx="1" cy="0" rx="3" ry="1.8" fill="%s"/>'
                    '<circle cx="7" cy="0" r="2.6" fill="%s"/>' % (colour, colour, colour))
            _close(svg)
            t += every
        dist += seg


def bee(svg, x, y, s=1.0, angle=0.0):
    """A honeybee from above, head to +x: amber and brown striped abdomen, fuzzy thorax, clear wings."""
    _open(svg, x, y, s, angle)
    svg.add('<ellipse cx="-2" cy="-9" rx="11" ry="5" fill="#EAF4FF" opacity="0.55" transform="rotate(-25 -2 -9)"/>'
            '<ellipse cx="-2" cy="9" rx="11" ry="5" fill="#EAF4FF" opacity="0.55" transform="rotate(25 -2 9)"/>')
    svg.add('<ellipse cx="-10" cy="0" rx="11" ry="7" fill="%s"/>' % svg.radial([(0, "#F2C060"), (1, "#B07A20")], 0.4, 0.3, 0.8))
    svg.add('<path d="M-14 -6.5Q-12 0 -14 6.5M-8 -7Q-6 0 -8 7M-2 -6Q0 0 -2 6" stroke="#4A2E14" stroke-width="2.6" fill="none"/>')
    svg.add('<circle cx="4" cy="0" r="5.5" fill="#8A5A2A"/><circle cx="4" cy="0" r="5.5" fill="#D8A860" opacity="0.4"/>')
    svg.add('<circle cx="11" cy="0" r="3.6" fill="#3A2418"/><path d="M13 -2q5 -3 7 -6M13 2q5 3 7 6" stroke="#3A2418" '
            'stroke-width="1" fill="none"/>')
    svg.add('<path d="M-6 -9.5Q0 -12 4 -9" stroke="#FFFFFF" stroke-width="0.8" fill="none" opacity="0.7"/>')
    _close(svg)


def hoverfly(svg, x, y, s=1.0, angle=0.0):
    """A hoverfly from above, head to +x: a flat yellow-and-black banded abdomen, big red-brown eyes, two
    clear wings held out at an angle."""
    _open(svg, x, y, s, angle)
    svg.add('<path d="M0 -2L-16 -16L-20 -12L-4 0ZM0 2L-16 16L-20 12L-4 0Z" fill="#E8F0FF" opacity="0.6"/>')
    svg.add('<ellipse cx="-10" cy="0" rx="11" ry="5.5" fill="#2A2014"/>')
    svg.add('<path d="M-16 -4.5Q-14 0 -16 4.5M-10 -5.2Q-8 0 -10 5.2M-4 -4.5Q-2 0 -4 4.5" stroke="#F2C400" stroke-width="2.4" fill="none"/>')
    svg.add('<ellipse cx="3" cy="0" rx="4.5" ry="4" fill="#5A4020"/>')
    svg.add('<circle cx="9" cy="-2.4" r="2.8" fill="#9A3A20"/><circle cx="9" cy="2.4" r="2.8" fill="#9A3A20"/>')
    _close(svg)


def shield_bug(svg, x, y, s=1.0, colour="#5E8A30", angle=0.0):
    """A green shield bug from above, head to -y: a broad shield, the darker wing tips, short legs."""
    _open(svg, x, y, s, angle)
    dk = mix(colour, INK, 0.5)
    svg.add('<path d="M-8 -4l-8 -4M-9 2l-9 1M-8 8l-8 6M8 -4l8 -4M9 2l9 1M8 8l8 6" stroke="%s" stroke-width="1.4" '
            'stroke-linecap="round"/>' % dk)
    svg.add('<path d="M-2 -15q-4 -6 -7 -8M2 -15q4 -6 7 -8" stroke="%s" stroke-width="1.1" fill="none"/>' % dk)
    svg.add('<path d="M0 -16L5 -14L12 -7L11 4L5 14L0 17L-5 14L-11 4L-12 -7L-5 -14Z" fill="%s"/>' % svg.radial(
        [(0, mix(colour, "#FFFFFF", 0.3)), (0.7, colour), (1, dk)], 0.4, 0.35, 0.8))
    svg.add('<path d="M-8 -6L0 10L8 -6" stroke="%s" stroke-width="1" fill="none" opacity="0.6"/>' % dk)
    svg.add('<path d="M-5 12L0 17L5 12Z" fill="%s" opacity="0.7"/>' % dk)
    _close(svg)


def ramshorn_snail(svg, x, y, s=1.0, shell="#7A4A2A", angle=0.0):
    """A ramshorn water snail: a flat, dark coiled shell seen from the side, a little body with feelers."""
    _open(svg, x, y, s, angle)
    svg.add('<path d="M0 8C6 6 16 6 20 9L22 12L-2 12Z" fill="#6A6050"/>'
            '<path d="M17 7l4 -7M20 8l7 -4" stroke="#6A6050" stroke-width="1.3" stroke-linecap="round"/>')
    svg.add('<circle cx="0" cy="0" r="11" fill="%s"/>' % svg.radial([(0, mix(shell, "#FFFFFF", 0.3)), (1, mix(shell, INK, 0.4))],
                                                                    0.35, 0.3, 0.8))
    svg.add('<path d="M0 0m-8 0a8 8 0 1 1 8 8a5 5 0 1 1 -4 -6a2.5 2.5 0 1 1 3 2" stroke="%s" stroke-width="1.4" fill="none"/>'
            % mix(shell, INK, 0.6))
    _close(svg)


def pond_skater(svg, x, y, s=1.0, angle=0.0):
    """A pond skater on the water: a slim dark body, long legs spread, a dimple of light under each foot."""
    _open(svg, x, y, s, angle)
    feet = ((26, -14), (28, 14), (-30, -18), (-30, 18), (14, -4), (14, 4))
    for fx, fy in feet[:4]:
        svg.add('<ellipse cx="%s" cy="%s" rx="4" ry="1.6" fill="#DDF2FF" opacity="0.6"/>' % (f(fx), f(fy)))
    svg.add('<path d="M4 -1Q14 -10 26 -14M4 1Q14 10 28 14M-2 -1Q-16 -10 -30 -18M-2 1Q-16 10 -30 18M8 -1L14 -4M8 1L14 4" '
            'stroke="#2A2418" stroke-width="1.1" fill="none" stroke-linecap="round"/>')
    svg.add('<ellipse cx="0" cy="0" rx="11" ry="2.4" fill="#2A2418"/><circle cx="11" cy="0" r="2" fill="#2A2418"/>')
    _close(svg)


def feather(svg, x, y, length=60, angle=0.0, colour="#E8E2D6", shaft="#B8AE9C"):
    """A small down feather: a curved shaft and soft, ragged vanes."""
    _open(svg, x, y, 1.0, angle)
    L = length
    vane = "M0 0C%s %s %s %s %s 0C%s %s %s %s 0 0Z" % (f(L * 0.3), f(-L * 0.22), f(L * 0.8), f(-L * 0.2), f(L),
                                                         f(L * 0.8), f(L * 0.17), f(L * 0.3), f(L * 0.2))
    svg.add('<path d="%s" fill="%s" opacity="0.9"/>' % (vane, colour))
    cuts = "".join("M%s %sL%s %s" % (f(L * t), f(-L * 0.17), f(L * (t + 0.05)), f(-L * 0.08)) for t in (0.35, 0.55, 0.72))
    svg.add('<path d="%s" stroke="%s" stroke-width="1.4" opacity="0.6"/>' % (cuts, mix(colour, INK, 0.3)))
    svg.add('<path d="M-%s 2Q%s 1 %s 0" stroke="%s" stroke-width="1.4" fill="none" stroke-linecap="round"/>' % (
        f(L * 0.15), f(L * 0.4), f(L * 0.95), shaft))
    _close(svg)


def acorn_cups(svg, rng, x, y, n=3, s=1.0, cup="#8A6A40", nut="#A8783A"):
    """A few acorns and empty cups lying about (x, y): scaly cups, some with their glossy nut still in."""
    for i in range(n):
        px, py = x + rng.uniform(-40, 40) * s, y + rng.uniform(-22, 22) * s
        _open(svg, px, py, s, rng.uniform(-60, 60))
        svg.add('<ellipse cx="2" cy="4" rx="12" ry="5" fill="#1A0E06" opacity="0.3"/>')
        if i % 2 == 0:
            svg.add('<ellipse cx="0" cy="-9" rx="8" ry="11" fill="%s"/>' % svg.radial(
                [(0, mix(nut, "#FFF3D6", 0.4)), (0.7, nut), (1, mix(nut, INK, 0.4))], 0.35, 0.3, 0.8))
            svg.add('<path d="M0 -20l0 -3" stroke="%s" stroke-width="2" stroke-linecap="round"/>' % mix(nut, INK, 0.4))
        svg.add('<path d="M-10 -4C-10 6 10 6 10 -4Z" fill="%s"/>' % cup)
        svg.add('<path d="M-8 -2l3 3M-3 -2l3 3M2 -2l3 3M-6 2l3 2M0 2l3 2" stroke="%s" stroke-width="1.1" opacity="0.7"/>'
                % mix(cup, INK, 0.45))
        svg.add('<path d="M-10 -4L10 -4" stroke="%s" stroke-width="1.6"/>' % mix(cup, "#E8D0A0", 0.4))
        _close(svg)


def pebbles(svg, rng, x, y, n, spread, colours, rmin=6, rmax=14):
    """A scatter of small pebbles, each lit from the top left with a little shadow."""
    for _ in range(n):
        px, py = x + rng.uniform(-spread, spread), y + rng.uniform(-spread * 0.5, spread * 0.5)
        r = rng.uniform(rmin, rmax)
        c = colours[rng.randrange(len(colours))]
        d = smooth_closed(blob(rng, px, py, r, r * rng.uniform(0.6, 0.85), 8, 0.12, rng.uniform(0, 3)))
        svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#1A140C" opacity="0.3"/>' % (
            f(px + r * 0.2), f(py + r * 0.45), f(r), f(r * 0.5)))
        svg.path(d, svg.radial([(0, mix(c, "#FFFFFF", 0.4)), (0.6, c), (1, mix(c, INK, 0.35))], 0.35, 0.3, 0.8))


def berries(svg, rng, x, y, n, r, colour, stalk="#5A4A2A", shine=0.8):
    """A hanging cluster of round berries on thin stalks from one point (x, y)."""
    parts = []
    for i in range(n):
        a = math.radians(rng.uniform(50, 130))
        ln = rng.uniform(1.2, 2.6) * r
        bx, by = x + math.cos(a) * ln, y + math.sin(a) * ln
        parts.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="1.2"/>' % (f(x), f(y), f(bx), f(by), stalk))
        g = svg.radial([(0, mix(colour, "#FFFFFF", 0.45)), (0.5, colour), (1, mix(colour, INK, 0.5))], 0.35, 0.3, 0.75)
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(bx), f(by), f(r), g))
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="%.2f"/>' % (
            f(bx - r * 0.35), f(by - r * 0.35), f(r * 0.22), shine))
    svg.add("".join(parts))


def seed_pod(svg, x, y, s=1.0, angle=0.0, colour="#A88A50"):
    """A poppy seed head on its stalk: a ribbed capsule with a flat, rayed crown."""
    _open(svg, x, y, s, angle)
    dk = mix(colour, INK, 0.45)
    svg.add('<path d="M0 0Q-3 40 2 90" stroke="%s" stroke-width="3" fill="none" stroke-linecap="round"/>' % dk)
    svg.add('<path d="M-11 -8C-12 -22 12 -22 11 -8C10 2 4 4 0 4C-4 4 -10 2 -11 -8Z" fill="%s"/>' % svg.radial(
        [(0, mix(colour, "#FFF3D6", 0.4)), (0.7, colour), (1, dk)], 0.35, 0.3, 0.8))
    svg.add('<path d="M-6 -18Q-7 -8 -4 2M0 -19L0 3M6 -18Q7 -8 4 2" stroke="%s" stroke-width="1" fill="none" opacity="0.6"/>' % dk)
    svg.add('<ellipse cx="0" cy="-20" rx="9" ry="2.6" fill="%s"/>' % dk)
    svg.add('<path d="M-8 -20L8 -20M-5 -22L5 -18M5 -22L-5 -18" stroke="%s" stroke-width="0.9" opacity="0.7"/>'
            % mix(colour, "#FFF3D6", 0.5))
    _close(svg)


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


def dewdrops(svg, rng, x0, y0, x1, y1, n, rmin=2.0, rmax=5.0):
    """Dew: small clear drops, each with a dark lower rim and a bright point of light."""
    parts = []
    for _ in range(n):
        x, y, r = rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(rmin, rmax)
        parts.append('<circle cx="%s" cy="%s" r="%s" fill="#EAF8FF" opacity="0.35"/>'
                     '<path d="M%s %sA%s %s 0 0 0 %s %s" stroke="#1A2A20" stroke-width="%s" fill="none" opacity="0.3"/>'
                     '<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="0.95"/>' % (
                         f(x), f(y), f(r), f(x - r * 0.8), f(y + r * 0.3), f(r), f(r), f(x + r * 0.8), f(y + r * 0.3),
                         f(max(0.6, r * 0.25)), f(x - r * 0.35), f(y - r * 0.35), f(r * 0.3)))
    svg.add("".join(parts))


def sun_flecks(svg, rng, x0, y0, x1, y1, n, colour="#FFF3C2", rmin=20, rmax=60, opacity=0.35):
    """Light through leaves: soft, bright patches where sun reaches between the leaves above."""
    parts = ['<g %s opacity="%.2f">' % (svg.blur(6), opacity)]
    for _ in range(n):
        r = rng.uniform(rmin, rmax)
        parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s %s)"/>' % (
            f(rng.uniform(x0, x1)), f(rng.uniform(y0, y1)), f(r), f(r * rng.uniform(0.4, 0.8)), colour,
            f(rng.uniform(-30, 30)), f(rng.uniform(x0, x1)), f(rng.uniform(y0, y1))))
    parts.append("</g>")
    svg.add("".join(parts))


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
