"""Painters for plants: grass blades, stems, leaves (citrus, dead, hedge, lily pads, reeds), twigs and flowers.

Every painter draws back to front and takes its colours from a few shared gradients, so that a scene of
thousands of blades stays small and fast to rasterise.
"""
import math

from .svg import f, far, jitter, mix, smooth_closed, taper_path


def blade_d(x, y, length, width, lean, bend):
    """A tapering grass blade from its base (x, y): two curves meeting at the tip."""
    tx = x + lean * length
    ty = y - length * math.sqrt(max(0.05, 1 - lean * lean))
    cx = x + (lean + bend) * length * 0.55
    cy = y - length * 0.6
    return "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(x - width / 2), f(y), f(cx - width * 0.3), f(cy), f(tx), f(ty), f(cx + width * 0.3), f(cy + width * 0.2),
        f(x + width / 2), f(y))


def blade_gradients(svg, base, tip, depth, n=6, rng=None):
    """n shared vertical gradients from a dark base to a light tip, at a depth."""
    out = []
    for i in range(n):
        t = i / max(1, n - 1)
        b = far(mix(base, tip, 0.15 * t), depth)
        tp = far(mix(tip, base, 0.35 * (1 - t)), depth)
        out.append(svg.linear([(0, tp), (1, b)], 0, 0, 0, 1))
    return out


def grass(svg, rng, x0, x1, y0, y1, count, base, tip, length, width, lean=0.0, spread=0.25, bend=0.15,
          depth0=0.6, depth1=0.0):
    """A field of blades whose bases fill the band y0..y1, far (pale) at the top and near at the bottom."""
    layers = 5
    grads = [blade_gradients(svg, base, tip, depth0 + (depth1 - depth0) * k / (layers - 1)) for k in range(layers)]
    blades = []
    for _ in range(count):
        y = rng.uniform(y0, y1)
        blades.append((y, rng.uniform(x0, x1), rng.random(), rng.random(), rng.random(), rng.random()))
    blades.sort()
    for y, x, a, b, c, d in blades:
        t = (y - y0) / max(1, y1 - y0)
        k = min(layers - 1, int(t * layers))
        s = 0.55 + 0.45 * t
        ln = length * s * (0.6 + 0.8 * a)
        svg.path(blade_d(x, y, ln, width * s * (0.7 + 0.6 * b), lean + spread * (c - 0.5) * 2, bend * (d - 0.5) * 2),
                 grads[k][int(c * len(grads[k])) % len(grads[k])])


def stem(svg, rng, points, w0, w1, colour, light, depth=0.0):
    """A plant stem: a tapering body shaded across its width, with a thin highlight."""
    g = svg.linear([(0, far(mix(colour, "#1E3A1A", 0.35), depth)), (0.45, far(colour, depth)),
                    (0.7, far(light, depth)), (1, far(mix(colour, "#1E3A1A", 0.2), depth))], 0, 0, 1, 0)
    svg.path(taper_path(points, w0, w1), g)


def wavy_line(rng, x, y, dx, dy, n, wobble):
    out = []
    for i in range(n + 1):
        t = i / n
        out.append((x + dx * t + rng.uniform(-wobble, wobble) * (0 < i < n), y + dy * t))
    return out


def leaf_d(length, width, tip_curl=0.0, notch=0.0):
    """A leaf along +x from its base at the origin, pointed at (length, 0)."""
    L, W = length, width
    return "M0 0C%s %s %s %s %s %sC%s %s %s %s 0 0Z" % (
        f(L * 0.25), f(-W * 1.1), f(L * 0.75), f(-W * 0.9 + tip_curl), f(L), f(tip_curl),
        f(L * 0.7), f(W * 0.95 + tip_curl), f(L * 0.2), f(W * 1.05))


def leaf(svg, rng, x, y, length, width, angle, colour, light, vein, depth=0.0, veins=6, shade=0.35, extra="",
         shadow_colour="#1E3A1A"):
    """A shaded leaf with a midrib and side veins."""
    g = svg.linear([(0, far(light, depth)), (0.55, far(colour, depth)),
                    (1, far(mix(colour, shadow_colour, shade), depth))], 0, 0, 0.3, 1)
    parts = ['<g transform="translate(%s %s) rotate(%s)"%s>' % (f(x), f(y), f(angle), extra),
             '<path d="%s" fill="%s"/>' % (leaf_d(length, width), g)]
    if veins:
        vc = far(vein, depth)
        vd = "M%s 0L%s 0" % (f(length * 0.02), f(length * 0.96))
        for i in range(1, veins + 1):
            t = i / (veins + 1)
            vx = length * t
            w = width * 0.7 * math.sin(math.pi * min(0.97, t + 0.12))
            vd += "M%s 0Q%s %s %s %s" % (f(vx), f(vx + length * 0.06), f(-w * 0.5), f(vx + length * 0.12), f(-w))
            vd += "M%s 0Q%s %s %s %s" % (f(vx), f(vx + length * 0.06), f(w * 0.5), f(vx + length * 0.12), f(w))
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.6"/>' % (
            vd, vc, f(min(3.0, max(0.8, width * 0.025)))))
    parts.append("</g>")
    svg.add("".join(parts))


def dead_leaf(svg, rng, x, y, length, angle, palette, depth=0.0, shade=0.0):
    """A fallen leaf, brown to tan, with a darker midrib, a soft shadow on what lies under it, sometimes a
    curled, darker edge and a few spots. `shade` darkens leaves lying deep in the litter."""
    colour = palette[rng.randrange(len(palette))]
    colour = mix(jitter(rng, colour, 0.12), "#2A1A0C", shade)
    width = length * rng.uniform(0.22, 0.42)
    light = mix(colour, "#F3D9A4", 0.35 * (1 - shade))
    svg.add('<path transform="translate(%s %s) rotate(%s)" d="%s" fill="#1A0E06" opacity="0.28"/>' % (
        f(x + 3), f(y + 4), f(angle), leaf_d(length, width)))
    leaf(svg, rng, x, y, length, width, angle, colour, light, mix(colour, "#3B2A20", 0.45), depth,
         veins=rng.randint(4, 6), shade=0.45, shadow_colour="#2A1A0C")
    if rng.random() < 0.4:
        # one edge curls up and shows the leaf's darker underside
        side = rng.choice((-1, 1))
        svg.add('<path transform="translate(%s %s) rotate(%s)" d="M%s 0C%s %s %s %s %s 0C%s %s %s %s %s 0Z" fill="%s" opacity="0.75"/>' % (
            f(x), f(y), f(angle), f(length * 0.15), f(length * 0.35), f(side * width * 1.0), f(length * 0.7),
            f(side * width * 0.85), f(length * 0.92), f(length * 0.65), f(side * width * 0.6), f(length * 0.35),
            f(side * width * 0.7), f(length * 0.15), far(mix(colour, "#3B2A20", 0.35), depth)))
    for _ in range(rng.choice((0, 0, 1, 2))):
        t = rng.uniform(0.25, 0.75)
        a = math.radians(angle)
        px, py = x + math.cos(a) * length * t, y + math.sin(a) * length * t
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.5"/>' % (
            f(px + rng.uniform(-width * 0.4, width * 0.4)), f(py + rng.uniform(-width * 0.4, width * 0.4)),
            f(length * rng.uniform(0.015, 0.04) + 0.5), far(mix(colour, "#3B2A20", 0.6), depth)))


def twig(svg, rng, points, w0, w1, colour, depth=0.0, knots=True):
    """A brown twig: a tapering body shaded across, with a few nodes."""
    dark = mix(colour, "#2A1A10", 0.45)
    g = svg.linear([(0, far(dark, depth)), (0.4, far(colour, depth)), (0.65, far(mix(colour, "#E9C98E", 0.35), depth)),
                    (1, far(dark, depth))], 0, 0, 1, 0)
    svg.path(taper_path(points, w0, w1), g)
    if knots:
        for i in range(1, len(points) - 1, 2):
            w = w0 + (w1 - w0) * i / len(points)
            svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.6"/>' % (
                f(points[i][0]), f(points[i][1]), f(w * 0.6), f(w * 0.35), far(dark, depth)))


def branching_twigs(svg, rng, x, y, angle, length, width, colour, depth=0.0, level=0, max_level=3):
    pts = []
    a = math.radians(angle)
    n = 6
    px, py = x, y
    for i in range(n + 1):
        pts.append((px, py))
        a += rng.uniform(-0.12, 0.12)
        px += math.cos(a) * length / n
        py += math.sin(a) * length / n
    twig(svg, rng, pts, width, width * 0.45, colour, depth)
    if level < max_level:
        for i in (2, 4):
            if rng.random() < 0.8:
                bx, by = pts[i]
                side = rng.choice((-1, 1))
                branching_twigs(svg, rng, bx, by, math.degrees(a) + side * rng.uniform(25, 50), length * 0.55,
                                width * 0.55, colour, depth, level + 1, max_level)


def hedge(svg, rng, x0, y0, x1, y1, count, colours, light, depth0=0.5, depth1=0.0, size=18, skip=None):
    """A clipped hedge: many small oval leaves, far (pale, small) behind to near (rich) in front.
    `skip(x, y)` leaves room (a hollow where a bird sits)."""
    layers = 4
    leaves = []
    # Leaves grow in sprays: each radiates from a hidden shoot, which gives the hedge its clumps and holes.
    shoots = [(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.random()) for _ in range(max(1, count // 9))]
    for _ in range(count):
        sx, sy, t = shoots[rng.randrange(len(shoots))]
        a = rng.uniform(0, 2 * math.pi)
        r = size * rng.uniform(0.2, 1.6)
        leaves.append((min(0.999, max(0.0, t + rng.uniform(-0.04, 0.04))), sx + r * math.cos(a), sy + r * math.sin(a),
                       math.degrees(a) + rng.uniform(-25, 25), rng.random(), rng.random()))
    leaves.sort()
    grads = []
    for k in range(layers):
        d = depth0 + (depth1 - depth0) * k / (layers - 1)
        shade = 0.55 - 0.35 * k / (layers - 1)
        grads.append([svg.linear([(0, far(mix(light, c, 0.3), d)), (0.6, far(mix(c, "#102810", shade * 0.4), d)),
                                  (1, far(mix(c, "#102810", shade), d))], 0, 0, 0.4, 1) for c in colours])
    vein = mix(colours[0], "#102810", 0.5)
    for t, x, y, a, b, c in leaves:
        if skip and skip(x, y, t):
            continue
        k = min(layers - 1, int(t * layers))
        s = size * (0.7 + 0.6 * b) * (0.75 + 0.25 * t)
        g = grads[k][int(c * len(colours)) % len(colours)]
        svg.add('<path transform="translate(%s %s) rotate(%s)" d="%s" fill="%s"/>' % (
            f(x), f(y), f(a), leaf_d(s, s * 0.42), g))
        if k == layers - 1 and c < 0.3:
            svg.add('<path transform="translate(%s %s) rotate(%s)" d="M1 0L%s 0" stroke="%s" stroke-width="1" opacity="0.6"/>' % (
                f(x), f(y), f(a), f(s * 0.85), vein))


def lily_pad(svg, rng, cx, cy, r, angle, colour, light, depth=0.0, squash=0.45):
    """A floating lily pad seen at a slant, with its notch and radiating veins."""
    g = svg.radial([(0, far(light, depth)), (0.7, far(colour, depth)), (1, far(mix(colour, "#10301A", 0.35), depth))],
                   0.45, 0.4, 0.6)
    notch = math.radians(rng.uniform(-25, 25))
    d = "M0 0"
    n = 28
    for i in range(n + 1):
        t = notch + 0.18 + (2 * math.pi - 0.36) * i / n
        d += "L%s %s" % (f(r * math.cos(t)), f(r * math.sin(t)))
    d += "Z"
    veins = "".join("M0 0L%s %s" % (f(r * 0.92 * math.cos(notch + 0.4 + 5.5 * i / 9)), f(r * 0.92 * math.sin(notch + 0.4 + 5.5 * i / 9)))
                    for i in range(10))
    svg.add('<g transform="translate(%s %s) rotate(%s) scale(1 %s)">'
            '<ellipse cx="0" cy="%s" rx="%s" ry="%s" fill="#0E2A2A" opacity="0.25"/>'
            '<path d="%s" fill="%s"/><path d="%s" stroke="%s" stroke-width="%s" opacity="0.45" fill="none"/>'
            '<path d="%s" fill="none" stroke="%s" stroke-width="%s" opacity="0.5"/></g>' % (
                f(cx), f(cy), f(angle), "%.2f" % squash, f(r * 0.08), f(r * 1.02), f(r * 1.0), d, g, veins,
                far(mix(colour, "#10301A", 0.3), depth), f(max(1, r * 0.025)), d, far(mix(colour, "#10301A", 0.5), depth),
                f(max(1, r * 0.03))))


def flower(svg, rng, x, y, r, petal, centre="#F5C400", depth=0.0, petals=5):
    """A small garden flower (a decoy of colour, not a creature)."""
    parts = ['<g transform="translate(%s %s) rotate(%s)">' % (f(x), f(y), f(rng.uniform(0, 72)))]
    pg = svg.radial([(0, far(mix(petal, "#FFFFFF", 0.5), depth)), (1, far(petal, depth))], 0.2, 0.5, 0.8)
    for i in range(petals):
        parts.append('<ellipse cx="%s" cy="0" rx="%s" ry="%s" fill="%s" transform="rotate(%s)"/>' % (
            f(r * 0.55), f(r * 0.5), f(r * 0.3), pg, f(360 * i / petals)))
    parts.append('<circle r="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="#FFF8E7" opacity="0.6"/></g>' % (
        f(r * 0.28), far(centre, depth), f(-r * 0.08), f(-r * 0.08), f(r * 0.1)))
    svg.add("".join(parts))


def seed_heads(svg, rng, x0, x1, y0, y1, count, colour, light, depth0=0.4, depth1=0.0):
    """Dry grass in seed: a thin stalk ending in a drooping head of grains, far (pale) to near."""
    heads = sorted((rng.uniform(y0, y1), rng.uniform(x0, x1)) for _ in range(count))
    for y, x in heads:
        t = (y - y0) / max(1, y1 - y0)
        d = depth0 + (depth1 - depth0) * t
        h = rng.uniform(120, 260) * (0.5 + 0.5 * t)
        lean = rng.uniform(-0.25, 0.25)
        tx, ty = x + lean * h, y - h
        parts = ['<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round"/>' % (
            f(x), f(y), f(x + lean * h * 0.3), f(y - h * 0.6), f(tx), f(ty), far(mix(colour, "#3B2A20", 0.2), d),
            f(1.6 + 1.4 * t))]
        g = far(mix(light, colour, 0.45), d)
        for k in range(5):
            gx, gy = tx + (4 + 3 * k) * (1 if lean >= 0 else -1) * 0.6, ty + 5 * k
            parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" transform="rotate(%s %s %s)"/>' % (
                f(gx), f(gy), f(2 + 1.5 * t), f(5 + 3 * t), g, f(25 if lean >= 0 else -25), f(gx), f(gy)))
        svg.add("".join(parts))


def reed(svg, rng, x, y, height, width, lean, colour, light, depth=0.0):
    """A reed or iris leaf: a long strap that tapers to a point, bending with its lean."""
    tip = (x + lean * height, y - height)
    mid = (x + lean * height * 0.35, y - height * 0.55)
    d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(x - width / 2), f(y), f(mid[0] - width * 0.4), f(mid[1]), f(tip[0]), f(tip[1]),
        f(mid[0] + width * 0.45), f(mid[1]), f(x + width / 2), f(y))
    g = svg.linear([(0, far(mix(colour, "#1E3A1A", 0.3), depth)), (0.5, far(light, depth)), (1, far(colour, depth))], 0, 0, 1, 0)
    svg.path(d, g)
