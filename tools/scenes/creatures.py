"""The creatures, each drawn in its own space facing +x (side views) or up (-y, top views), about 100 to
200 units long. Each painter returns its SVG text and its outline (a polygon in the same space), which
becomes the hit area. `look` holds the colours; scenes move them towards the background for camouflage.
"""
import math

from .svg import INK, f, mix, smooth_closed, smooth_open, taper_path, tube


def _leg_poly(points, w):
    """The outline of a thin leg as points going out along one side and back along the other."""
    left, right = [], []
    n = len(points)
    for i in range(n):
        a, b = points[max(0, i - 1)], points[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln * w, dx / ln * w
        left.append((points[i][0] + nx, points[i][1] + ny))
        right.append((points[i][0] - nx, points[i][1] - ny))
    return left + list(reversed(right))


def _leg(points, w0, w1, colour):
    return '<path d="%s" fill="%s"/>' % (taper_path(points, w0, w1), colour)


def _shade(svg, light, mid, dark, fx=0.35, fy=0.3):
    return svg.radial([(0, light), (0.6, mid), (1, dark)], fx, fy, 0.8)


def _eye(x, y, r, iris, pupil=INK, shine=True, slit=False):
    s = '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r), iris)
    if slit:
        s += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(x), f(y), f(r * 0.6), f(r * 0.3), pupil)
    else:
        s += '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x + r * 0.1), f(y), f(r * 0.5), pupil)
    if shine:
        s += '<circle cx="%s" cy="%s" r="%s" fill="#FFF8E7" opacity="0.9"/>' % (f(x - r * 0.3), f(y - r * 0.35), f(r * 0.25))
    return s


def _grain(svg, d, colour, seed, fx=0.09, fy=0.09, strength=0.8):
    return '<path d="%s" fill="#000" %s/>' % (d, svg.texture(colour, fx, fy, 3, seed, strength))


def mantis(svg, rng, look):
    """A praying mantis from the side: abdomen under folded wings, long prothorax, triangular head with
    big eyes, raptorial forelegs folded in front, four walking legs, long antennae."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    far_leg = mix(c, INK, 0.35)
    s = []
    # far walking legs
    s.append(_leg([(-8, 2), (8, 24), (2, 44)], 3.2, 2, far_leg))
    s.append(_leg([(-22, 4), (-50, 20), (-66, 42)], 3.4, 2, far_leg))
    abd = "M-100 -2C-90 -14 -40 -16 -10 -8C-4 -4 -4 6 -10 8C-40 16 -88 12 -100 -2Z"
    s.append('<path d="%s" fill="%s"/>' % (abd, _shade(svg, lt, c, dk, 0.5, 0.2)))
    for i in range(7):
        x = -88 + i * 11
        s.append('<path d="M%d -9Q%d 0 %d 9" stroke="%s" stroke-width="1.2" fill="none" opacity="0.5"/>' % (x, x - 3, x, dk))
    wing = "M-96 -6C-80 -18 -30 -20 -6 -10C-2 -6 -8 -2 -14 -2C-40 -2 -80 2 -96 -6Z"
    s.append('<path d="%s" fill="%s" opacity="0.92"/>' % (wing, svg.linear([(0, mix(lt, "#FFFFFF", 0.15)), (1, c)])))
    s.append('<path d="M-90 -6Q-50 -12 -10 -8M-80 -5Q-50 -6 -20 -4M-70 -12L-66 -4M-50 -14L-46 -3M-30 -13L-28 -4" stroke="%s" '
             'stroke-width="1" fill="none" opacity="0.6"/>' % dk)
    s.append(_grain(svg, abd, dk, 11, 0.08, 0.2, 0.5))
    pro = "M-12 -8C10 -12 40 -18 58 -20C62 -18 62 -12 58 -11C40 -8 12 -2 -10 2Z"
    s.append('<path d="%s" fill="%s"/>' % (pro, svg.linear([(0, lt), (1, dk)])))
    # near walking legs
    s.append(_leg([(-4, 2), (12, 22), (8, 44)], 3.6, 2.2, mix(c, dk, 0.3)))
    s.append(_leg([(-18, 4), (-44, 18), (-58, 42)], 3.8, 2.2, mix(c, dk, 0.3)))
    # raptorial foreleg: coxa down, spined femur back up, tibia folded
    s.append(_leg([(52, -16), (56, 0), (54, 12)], 6, 5, mix(c, lt, 0.2)))
    s.append(_leg([(54, 12), (64, 2), (70, -10)], 6, 3.5, c))
    s.append('<path d="M57 9l-3 4M61 5l-3 4M65 0l-3 4" stroke="%s" stroke-width="1.4" stroke-linecap="round"/>' % dk)
    s.append(_leg([(70, -10), (64, 4), (60, 8)], 3, 1.6, mix(c, dk, 0.2)))
    head = "M58 -22C62 -34 76 -34 82 -26C84 -22 80 -16 78 -8C76 -4 72 -4 70 -8C66 -14 60 -16 58 -22Z"
    s.append('<path d="%s" fill="%s"/>' % (head, _shade(svg, lt, c, dk)))
    s.append('<ellipse cx="64" cy="-27" rx="6" ry="6.5" fill="%s"/><ellipse cx="78" cy="-27" rx="5" ry="6" fill="%s"/>' % (
        mix(lt, "#E8F4B0", 0.4), mix(lt, "#E8F4B0", 0.3)))
    s.append('<circle cx="65" cy="-27" r="1.8" fill="%s"/><circle cx="62.5" cy="-29.5" r="1.2" fill="#FFF8E7"/>' % INK)
    s.append('<path d="M70 -32Q76 -50 96 -60M72 -32Q82 -48 104 -52" stroke="%s" stroke-width="1.3" fill="none" stroke-linecap="round"/>' % dk)
    spine = [(-101, -2), (-80, -4), (-50, -4), (-20, -4), (10, -8), (40, -14), (60, -20), (80, -24)]
    widths = [3, 12, 14, 13, 9, 7, 14, 12]
    extras = {(3, 1): _leg_poly([(-8, 6), (8, 24), (2, 46)], 4) + _leg_poly([(-22, 8), (-52, 20), (-68, 45)], 4),
              (5, 1): _leg_poly([(50, -6), (56, 10), (64, 4), (72, -8)], 7)}
    return "".join(s), tube(spine, widths, extras)


def stick_insect(svg, rng, look, length=260):
    """A stick insect: a long twig-like body with faint nodes, a small head with antennae, and six long
    jointed legs; the front legs reach forward past the head as it rests."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    L = length
    s = []
    legs = [((0.62 * L, 0), [(0.62 * L, 0), (0.72 * L, -22), (0.96 * L, -30)]),
            ((0.62 * L, 0), [(0.62 * L, 0), (0.70 * L, 20), (0.93 * L, 30)]),
            ((0.45 * L, 0), [(0.45 * L, 0), (0.40 * L, -28), (0.30 * L, -50)]),
            ((0.45 * L, 0), [(0.45 * L, 0), (0.40 * L, 28), (0.30 * L, 52)]),
            ((0.38 * L, 0), [(0.38 * L, 0), (0.26 * L, -24), (0.12 * L, -44)]),
            ((0.38 * L, 0), [(0.38 * L, 0), (0.26 * L, 24), (0.10 * L, 46)])]
    for i, (_, p) in enumerate(legs):
        s.append(_leg(p, 3.2, 1.8, mix(c, dk, 0.25 if i % 2 else 0.4)))
    body = [(0, 0), (0.2 * L, -0.5), (0.4 * L, 0), (0.55 * L, 0.5), (0.66 * L, 0), (0.7 * L, 0)]
    s.append('<path d="%s" fill="%s"/>' % (taper_path(body, 4.5, 8.5), svg.linear([(0, lt), (0.5, c), (1, dk)])))
    for k in (0.18, 0.3, 0.42, 0.52):
        s.append('<ellipse cx="%s" cy="0" rx="1.6" ry="3.6" fill="%s" opacity="0.6"/>' % (f(k * L), dk))
    s.append('<ellipse cx="%s" cy="0" rx="9" ry="5.5" fill="%s"/>' % (f(0.72 * L), _shade(svg, lt, c, dk)))
    s.append(_eye(0.74 * L, -3, 2.2, mix(dk, "#E9C98E", 0.3), INK, True))
    s.append('<path d="M%s -3Q%s -10 %s -14M%s 3Q%s 10 %s 14" stroke="%s" stroke-width="1.2" fill="none" stroke-linecap="round"/>' % (
        f(0.78 * L), f(0.9 * L), f(1.02 * L), f(0.78 * L), f(0.9 * L), f(1.03 * L), dk))
    s.append(_grain(svg, taper_path(body, 4.5, 8.5), dk, 23, 0.3, 0.05, 0.6))
    spine = [(-2, 0), (0.2 * L, 0), (0.38 * L, 0), (0.45 * L, 0), (0.62 * L, 0), (0.74 * L, 0), (0.8 * L, 0)]
    widths = [4, 5, 6, 6, 6, 7, 5]
    extras = {}
    for k, (att, p) in enumerate(legs):
        side = 1 if p[1][1] > 0 else -1
        idx = {0.62: 4, 0.45: 3, 0.38: 2}[round(att[0] / L, 2)]
        extras.setdefault((idx, side), [])
        extras[(idx, side)] += _leg_poly(p[1:], 4)
    return "".join(s), tube(spine, widths, extras)


def caterpillar(svg, rng, look, segments=12, seg=10.0):
    """A swallowtail caterpillar from above and a little to the side: plump segments, a swollen thorax
    with two eye-spots, a pale saddle band, short prolegs, and the small head at +x."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    s = []
    spine = []
    for i in range(segments):
        x = i * seg
        spine.append((x, math.sin(i * 0.5) * 2.5))
    widths = []
    for i in range(segments):
        t = i / (segments - 1)
        widths.append(7 + 7 * math.sin(math.pi * min(1.0, t * 1.15)) + (4 if 0.6 < t < 0.85 else 0))
    for i, ((x, y), w) in enumerate(zip(spine, widths)):
        s.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(x), f(y + w * 0.82), "3", "2.4", mix(c, dk, 0.4)))
    body = tube(spine, widths)
    d = smooth_closed(body)
    s.append('<path d="%s" fill="%s"/>' % (d, svg.linear([(0, lt), (0.55, c), (1, dk)])))
    for i, ((x, y), w) in enumerate(zip(spine, widths)):
        if 0 < i < segments - 1:
            s.append('<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="1.2" fill="none" opacity="0.55"/>' % (
                f(x + seg / 2), f(y - w * 0.9), f(x + seg / 2 + 2), f(y), f(x + seg / 2), f(y + w * 0.9), dk))
    band = look.get("band", "#F3EBD3")
    bx = spine[3][0]
    s.append('<path d="M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" fill="%s" opacity="0.85"/>' % (
        f(bx - 6), f(-widths[3]), f(bx + 4), f(0), f(bx - 2), f(widths[3]), f(bx + 8), f(widths[3]),
        f(bx + 14), f(0), f(bx + 6), f(-widths[3]), band))
    ex = spine[int(segments * 0.72)][0]
    for sy in (-1, 1):
        s.append('<ellipse cx="%s" cy="%s" rx="5.2" ry="4" fill="%s"/>' % (f(ex), f(sy * 7), INK))
        s.append('<ellipse cx="%s" cy="%s" rx="3" ry="2.2" fill="%s"/>' % (f(ex + 0.6), f(sy * 7), look.get("spot", "#6FA8C8")))
        s.append('<circle cx="%s" cy="%s" r="1.1" fill="%s"/>' % (f(ex + 1), f(sy * 7), INK))
    s.append(_grain(svg, d, dk, 31, 0.12, 0.12, 0.55))
    s.append('<path d="%s" fill="%s" opacity="0.35"/>' % (
        smooth_closed([(spine[1][0], -widths[1] * 0.6), (spine[-3][0], -widths[-3] * 0.8), (spine[-4][0], -widths[-4] * 0.3)]),
        "#FFF8E7"))
    hx = spine[-1][0] + 6
    s.append('<ellipse cx="%s" cy="%s" rx="6" ry="6.5" fill="%s"/>' % (f(hx), f(spine[-1][1]), _shade(svg, lt, mix(c, dk, 0.3), dk)))
    s.append('<circle cx="%s" cy="%s" r="1" fill="%s"/>' % (f(hx + 3), f(spine[-1][1] - 2), INK))
    out = tube(spine + [(hx + 7, spine[-1][1])], [w + 2 for w in widths] + [6])
    return "".join(s), out


def skink(svg, rng, look):
    """A skink from above: glossy scales, dark side stripes, four short legs with toes, a long tail."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    s = []
    spine = [(-150, 8), (-120, 10), (-90, 6), (-60, 0), (-30, -2), (0, 0), (25, 0), (42, -1), (50, -1), (64, -1), (76, 0)]
    widths = [2, 4, 7, 11, 15, 17, 16, 12, 12.5, 10, 4]
    legs = [((25, 0), 1, [(25, 14), (38, 26), (48, 30)]), ((25, 0), -1, [(25, -14), (38, -26), (48, -30)]),
            ((-22, 0), 1, [(-22, 15), (-36, 28), (-28, 36)]), ((-22, 0), -1, [(-22, -15), (-36, -28), (-28, -36)])]
    for _, side, p in legs:
        s.append(_leg(p, 7, 4, mix(c, dk, 0.35)))
        tx, ty = p[-1]
        for k in (-1, 0, 1):
            s.append('<path d="M%s %sl%s %s" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>' % (
                f(tx), f(ty), f(6 + k * 2), f(side * (2 + k * 3)), mix(c, dk, 0.4)))
    body = tube(spine, widths)
    d = smooth_closed(body)
    s.append('<path d="%s" fill="%s"/>' % (d, svg.linear([(0, mix(dk, c, 0.4)), (0.5, lt), (1, mix(dk, c, 0.4))], 0, 0, 0, 1)))
    stripe = look.get("stripe", mix(dk, INK, 0.3))
    for sy in (-1, 1):
        pts_ = [(x, y + sy * w * 0.62) for (x, y), w in zip(spine[2:-1], widths[2:-1])]
        s.append('<path d="%s" stroke="%s" stroke-width="5" fill="none" stroke-linecap="round" opacity="0.75"/>' % (smooth_open(pts_), stripe))
        pts_ = [(x, y + sy * w * 0.3) for (x, y), w in zip(spine[2:-1], widths[2:-1])]
        s.append('<path d="%s" stroke="%s" stroke-width="2" fill="none" stroke-linecap="round" opacity="0.5"/>' % (smooth_open(pts_), lt))
    scales = ""
    for i in range(-100, 44, 6):
        scales += "M%d -7q3 7 0 14" % i
    s.append('<path d="%s" stroke="%s" stroke-width="0.8" fill="none" opacity="0.22"/>' % (scales, dk))
    s.append(_grain(svg, d, dk, 41, 0.15, 0.15, 0.5))
    s.append('<path d="M-60 -4Q0 -9 55 -4" stroke="#FFF8E7" stroke-width="2.5" fill="none" stroke-linecap="round" opacity="0.45"/>')
    s.append('<path d="M44 -10Q54 0 44 10" stroke="%s" stroke-width="1.2" fill="none" opacity="0.6"/>' % dk)
    s.append(_eye(60, -8, 2.8, "#2A1C12", INK, True))
    s.append(_eye(60, 8, 2.8, "#2A1C12", INK, True))
    extras = {}
    for att, side, p in legs:
        idx = 6 if att[0] > 0 else 4
        extras[(idx, side)] = _leg_poly(p[1:], 4)
    return "".join(s), tube(spine, [w + 2 for w in widths], extras)


def moth(svg, rng, look, span=120):
    """A moth at rest from above, facing -y: forewings spread flat in a triangle over the hindwings, furry
    body, feathered antennae. look["pattern"] picks peppering, lichen blotches or underwing zigzags."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    W = span / 2
    s = []
    for sx in (-1, 1):
        hw = "M0 -4C%s -2 %s 14 %s 28C%s 40 %s 42 0 26Z" % (f(sx * W * 0.4), f(sx * W * 0.8), f(sx * W * 0.72),
                                                            f(sx * W * 0.5), f(sx * W * 0.2))
        s.append('<path d="%s" fill="%s"/>' % (hw, mix(c, dk, 0.3)))
    wings = []
    for sx in (-1, 1):
        fw = "M0 -16C%s -18 %s -2 %s 16C%s 26 %s 38 %s 42C%s 34 %s 24 0 18Z" % (
            f(sx * W * 0.4), f(sx * W * 0.85), f(sx * W * 1.0), f(sx * W * 0.9), f(sx * W * 0.6),
            f(sx * W * 0.35), f(sx * W * 0.2), f(sx * W * 0.08))
        wings.append(fw)
        s.append('<path d="%s" fill="%s"/>' % (fw, svg.radial([(0, lt), (0.7, c), (1, mix(c, dk, 0.4))], 0.5 - sx * 0.3, 0.1, 0.9)))
    both = "".join(wings)
    s.append(_grain(svg, both, dk, look.get("seed", 5), 0.09, 0.2, 0.8))
    s.append(_grain(svg, both, lt, look.get("seed", 5) + 1, 0.2, 0.2, 0.6))
    pattern = look.get("pattern", "pepper")
    clip = svg.clip(both)
    g = ['<g %s>' % clip]
    if pattern == "pepper":
        for _ in range(300):
            x, y = rng.uniform(-W, W), rng.uniform(-18, 44)
            g.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%.2f"/>' % (
                f(x), f(y), f(rng.uniform(0.3, 1.0)), dk, rng.uniform(0.5, 0.95)))
        for sx in (-1, 1):
            g.append('<path d="M%s -4Q%s 0 %s 6T%s 14M%s 14Q%s 22 %s 26T%s 34" stroke="%s" stroke-width="1" fill="none" opacity="0.45"/>' % (
                f(sx * 6), f(sx * W * 0.3), f(sx * W * 0.5), f(sx * W * 0.92), f(sx * 8), f(sx * W * 0.3), f(sx * W * 0.45),
                f(sx * W * 0.7), dk))
    elif pattern == "lichen":
        for _ in range(26):
            x, y = rng.uniform(-W, W), rng.uniform(-16, 36)
            r = rng.uniform(2, 6)
            col = rng.choice(look["blotches"])
            g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.85"/>' % (
                f(x), f(y), f(r), f(r * 0.7), col))
        for sx in (-1, 1):
            g.append('<path d="M%s -8L%s 0L%s 4L%s 14M%s 14L%s 22L%s 26" stroke="%s" stroke-width="2" fill="none" opacity="0.7"/>' % (
                f(sx * 4), f(sx * W * 0.3), f(sx * W * 0.55), f(sx * W * 0.95), f(sx * 6), f(sx * W * 0.4), f(sx * W * 0.7), dk))
    else:  # underwing: grey forewings with dark zigzag lines
        for sx in (-1, 1):
            for k, yy in enumerate((-4, 8, 20)):
                zz = "M%s %s" % (f(sx * 4), f(yy - 6))
                for j in range(1, 7):
                    zz += "L%s %s" % (f(sx * W * j / 6), f(yy + (3 if j % 2 else -3) + j * 2.2))
                g.append('<path d="%s" stroke="%s" stroke-width="%s" fill="none" opacity="0.7"/>' % (zz, dk, "1.6" if k != 1 else "2.4"))
            g.append('<ellipse cx="%s" cy="6" rx="4" ry="3" fill="none" stroke="%s" stroke-width="1.2" opacity="0.7"/>' % (f(sx * W * 0.4), dk))
    g.append("</g>")
    s.append("".join(g))
    s.append('<ellipse cx="0" cy="10" rx="5" ry="20" fill="%s"/>' % _shade(svg, lt, c, dk))
    s.append('<ellipse cx="0" cy="-12" rx="6" ry="5" fill="%s"/>' % _shade(svg, lt, c, dk))
    s.append(_eye(-4, -16, 2, INK, INK, True) + _eye(4, -16, 2, INK, INK, True))
    feather = look.get("antenna", mix(c, dk, 0.5))
    for sx in (-1, 1):
        ant = [(sx * 2, -18), (sx * 10, -28), (sx * 22, -34)]
        s.append('<path d="%s" stroke="%s" stroke-width="1.4" fill="none" stroke-linecap="round"/>' % (smooth_open(ant), feather))
        if look.get("feathered", True):
            comb = ""
            for t in range(1, 8):
                x = sx * (2 + t * 2.8)
                y = -18 - t * 2.2
                comb += "M%s %sl%s -3" % (f(x), f(y), f(sx * 1.5))
            s.append('<path d="%s" stroke="%s" stroke-width="0.9" opacity="0.8"/>' % (comb, feather))
    out = [(0, -24), (W * 0.4, -22), (W * 0.86, -6), (W * 1.05, 16), (W * 0.92, 30), (W * 0.62, 42), (W * 0.34, 47),
           (0, 34), (-W * 0.34, 47), (-W * 0.62, 42), (-W * 0.92, 30), (-W * 1.05, 16), (-W * 0.86, -6), (-W * 0.4, -22)]
    return "".join(s), out


def grasshopper(svg, rng, look):
    """A grasshopper from the side, head at +x: big hind legs with patterned femora, folded wings, the
    saddle of the pronotum, a large eye, short antennae and two pairs of front legs."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    s = []
    s.append(_leg([(-6, 8), (-30, -16), (-70, 14), (-80, 18)], 5, 2, mix(c, dk, 0.5)))
    s.append(_leg([(12, 10), (18, 24), (12, 32)], 3, 2, mix(c, dk, 0.4)))
    abd = "M-70 -2C-60 -12 -20 -14 0 -10L4 8C-20 14 -58 12 -70 -2Z"
    s.append('<path d="%s" fill="%s"/>' % (abd, svg.linear([(0, lt), (1, dk)])))
    for i in range(6):
        s.append('<path d="M%d -9Q%d 2 %d 10" stroke="%s" stroke-width="1" fill="none" opacity="0.5"/>' % (-60 + i * 10, -62 + i * 10, -60 + i * 10, dk))
    wing = "M-78 -4C-60 -14 -20 -16 6 -12L4 -4C-20 -4 -60 0 -78 -4Z"
    s.append('<path d="%s" fill="%s"/>' % (wing, svg.linear([(0, mix(lt, "#FFF8E7", 0.2)), (1, c)])))
    s.append('<path d="M-70 -6L0 -10M-50 -4L-44 -13M-30 -4L-24 -14" stroke="%s" stroke-width="0.9" opacity="0.6"/>' % dk)
    for i in range(5):
        x = -66 + i * 12
        s.append('<ellipse cx="%d" cy="-7" rx="2.5" ry="1.6" fill="%s" opacity="0.6"/>' % (x, dk))
    pron = "M0 -14C8 -18 22 -18 28 -14L30 10C22 14 8 14 2 10Z"
    s.append('<path d="%s" fill="%s"/>' % (pron, _shade(svg, lt, c, dk)))
    s.append('<path d="M2 -6Q15 -3 29 -6" stroke="%s" stroke-width="1.4" fill="none" opacity="0.7"/>' % dk)
    head = "M26 -14C34 -22 48 -18 50 -6C52 6 48 18 40 20C32 20 26 10 26 -14Z"
    s.append('<path d="%s" fill="%s"/>' % (head, _shade(svg, lt, c, dk)))
    s.append('<ellipse cx="40" cy="-6" rx="5" ry="6.5" fill="%s"/><ellipse cx="41" cy="-6" rx="2.2" ry="3.4" fill="%s"/>' % (
        mix(dk, "#E9C98E", 0.2), INK))
    s.append('<circle cx="39" cy="-8.5" r="1.3" fill="#FFF8E7"/>')
    s.append('<path d="M38 -14Q52 -34 74 -40M36 -14Q46 -32 66 -44" stroke="%s" stroke-width="1.4" fill="none" stroke-linecap="round"/>' % dk)
    # near hind leg: big femur with herringbone, tibia folded under it
    fem = "M-4 6C-16 -14 -40 -26 -64 -10C-70 -4 -62 0 -52 -2C-36 -6 -18 4 -4 14Z"
    s.append('<path d="%s" fill="%s"/>' % (fem, svg.linear([(0, lt), (0.6, c), (1, dk)])))
    hb = "".join("M%d %dl4 6" % (-58 + i * 7, -12 + abs(i - 3)) for i in range(8))
    s.append('<path d="%s" stroke="%s" stroke-width="1.1" opacity="0.6"/>' % (hb, dk))
    s.append(_leg([(-62, -6), (-20, 14), (-4, 18), (6, 20)], 3.4, 2.4, mix(c, dk, 0.3)))
    s.append(_leg([(22, 10), (30, 24), (24, 32)], 3.2, 2, mix(c, dk, 0.2)))
    s.append(_grain(svg, fem + abd + pron, dk, 51, 0.14, 0.14, 0.5))
    spine = [(-80, -2), (-60, -4), (-30, -6), (0, -2), (20, 0), (40, 0), (52, -4)]
    widths = [4, 14, 22, 18, 16, 20, 12]
    extras = {(4, 1): _leg_poly([(18, 20), (28, 32)], 4), (5, -1): _leg_poly([(42, -18), (60, -38), (72, -42)], 3)}
    return "".join(s), tube(spine, widths, extras)


def kallima(svg, rng, look):
    """A dead-leaf butterfly with its wings folded: the underside is a dry leaf, pointed at the front tip
    and drawn out to a stalk behind, with a dark 'midrib' line and 'veins'; body, legs, eye and antennae
    show along the front edge (head at +x, wings rising to -y)."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    s = []
    wing = "M60 -2C64 -30 50 -66 32 -90C14 -80 -22 -66 -46 -44C-58 -30 -62 -12 -76 10C-62 8 -48 4 -36 6C-10 8 30 4 60 -2Z"
    s.append('<path d="%s" fill="%s"/>' % (wing, svg.linear([(0, lt), (0.55, c), (1, dk)], 0.8, 0, 0, 1)))
    s.append(_grain(svg, wing, dk, 61, 0.06, 0.1, 0.8))
    s.append('<path d="M-76 10C-36 -8 4 -36 32 -90" stroke="%s" stroke-width="2.6" fill="none" stroke-linecap="round"/>' % mix(dk, INK, 0.3))
    veins = ""
    for t in (0.22, 0.38, 0.54, 0.7):
        x, y = -76 + 108 * t - 6 * math.sin(math.pi * t), 10 - 100 * t + 8 * math.sin(math.pi * t)
        # side veins run from the 'midrib' towards the wing's tip on both sides, as on a real leaf
        veins += "M%s %sQ%s %s %s %s" % (f(x), f(y), f(x + 12), f(y + 2), f(x + 26 - 10 * t), f(y + 12 - 6 * t))
        veins += "M%s %sQ%s %s %s %s" % (f(x), f(y), f(x - 4), f(y - 10), f(x - 6 - 6 * (1 - t)), f(y - 24 + 10 * t))
    s.append('<path d="%s" stroke="%s" stroke-width="1.3" fill="none" opacity="0.6"/>' % (veins, dk))
    for _ in range(4):
        s.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.5"/>' % (
            f(rng.uniform(-20, 30)), f(rng.uniform(-40, -5)), f(rng.uniform(1.5, 3)), mix(dk, INK, 0.3)))
    s.append('<ellipse cx="28" cy="-4" rx="4" ry="2" fill="%s" opacity="0.7"/>' % mix(lt, "#FFF8E7", 0.4))
    s.append(_leg([(40, 0), (46, 14), (42, 24)], 2, 1.4, mix(dk, INK, 0.2)))
    s.append(_leg([(20, 0), (20, 14), (12, 24)], 2, 1.4, mix(dk, INK, 0.2)))
    s.append('<ellipse cx="34" cy="2" rx="28" ry="4.5" fill="%s"/>' % _shade(svg, lt, dk, mix(dk, INK, 0.3)))
    s.append('<circle cx="64" cy="0" r="5" fill="%s"/>' % _shade(svg, lt, dk, mix(dk, INK, 0.3)))
    s.append(_eye(66, -1, 2.4, mix(dk, "#8A5A3B", 0.3), INK, True))
    s.append('<path d="M66 -4Q80 -26 96 -36M65 -4Q74 -28 86 -42" stroke="%s" stroke-width="1.3" fill="none" stroke-linecap="round"/>' % mix(dk, INK, 0.3))
    s.append('<circle cx="96" cy="-36" r="1.8" fill="%s"/><circle cx="86" cy="-42" r="1.8" fill="%s"/>' % (mix(dk, INK, 0.3), mix(dk, INK, 0.3)))
    out = [(-78, 12), (-58, -24), (-44, -48), (-10, -72), (32, -94), (54, -68), (66, -30), (72, -8), (72, 6),
           (48, 26), (10, 26), (-36, 10)]
    return "".join(s), out


def frog(svg, rng, look):
    """A tree frog sitting, seen from above and a little to the side, facing +x: bulging eyes with gold
    irises, a pale lip line, folded legs with round toe pads, a glossy back."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    s = []
    s.append('<ellipse cx="0" cy="14" rx="46" ry="14" fill="#10281A" opacity="0.3" %s/>' % svg.blur(4))
    for sy in (-1, 1):
        s.append(_leg([(-22, sy * 12), (-44, sy * 26), (-14, sy * 34), (-4, sy * 36)], 12, 6, mix(c, dk, 0.3)))
        for k in (-1, 0, 1):
            s.append('<circle cx="%s" cy="%s" r="3.2" fill="%s"/>' % (f(-2 + k * 5), f(sy * (36 + k * 2)), mix(lt, c, 0.5)))
        s.append(_leg([(22, sy * 12), (34, sy * 26), (42, sy * 28)], 7, 4, mix(c, dk, 0.2)))
        for k in (-1, 0, 1):
            s.append('<circle cx="%s" cy="%s" r="2.8" fill="%s"/>' % (f(44 + k * 2), f(sy * (28 + k * 4)), mix(lt, c, 0.5)))
    body = "M-40 0C-40 -28 -10 -30 16 -24C30 -22 38 -20 46 -14C54 -8 58 -4 58 0C58 4 54 8 46 14C38 20 30 22 16 24C-10 30 -40 28 -40 0Z"
    s.append('<path d="%s" fill="%s"/>' % (body, _shade(svg, lt, c, dk, 0.55, 0.35)))
    s.append(_grain(svg, body, dk, 71, 0.12, 0.12, 0.45))
    stripe = look.get("stripe", "#F3EBD3")
    for sy in (-1, 1):
        s.append('<path d="M40 %sQ6 %s -34 %s" stroke="%s" stroke-width="1.6" fill="none" stroke-linecap="round" opacity="0.45"/>' % (
            f(sy * 21), f(sy * 28), f(sy * 16), stripe))
        s.append('<circle cx="52" cy="%s" r="1.2" fill="%s" opacity="0.8"/>' % (f(sy * 4), mix(dk, INK, 0.4)))
    for sy in (-1, 1):
        s.append('<circle cx="30" cy="%s" r="9" fill="%s"/>' % (f(sy * 14), _shade(svg, lt, c, dk)))
        s.append(_eye(32, sy * 14, 6, look.get("iris", "#C9A227"), INK, True, slit=True))
    s.append('<path d="M-20 -10Q10 -18 40 -8" stroke="#FFF8E7" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.45"/>')
    out = [(-48, -30), (-10, -36), (20, -30), (36, -26), (48, -32), (58, -4), (58, 4), (48, 32), (36, 26), (20, 30),
           (-10, 38), (-48, 30)]
    return "".join(s), out


def white_eye(svg, rng, look):
    """A Japanese white-eye perched, side view facing +x: olive-green back, yellow throat, grey-white
    belly, the white ring round its eye, a fine pointed bill, wing feathers, tail, and feet on a twig."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    s = []
    s.append('<path d="M-30 4L-62 18L-60 26L-26 14Z" fill="%s"/>' % mix(c, dk, 0.5))
    body = "M-30 0C-28 -22 0 -30 20 -26C34 -22 40 -10 38 0C36 14 20 26 0 26C-18 26 -32 16 -30 0Z"
    s.append('<path d="%s" fill="%s"/>' % (body, _shade(svg, lt, c, dk, 0.5, 0.2)))
    s.append('<path d="M-14 20C-2 26 18 22 30 10C30 20 18 28 0 28C-10 28 -16 24 -14 20Z" fill="%s" opacity="0.9"/>' % look.get("belly", "#D8D6C4"))
    s.append('<path d="M26 2C34 10 30 18 20 20C24 12 24 6 26 2Z" fill="%s"/>' % look.get("throat", "#E6D24A"))
    wing = "M-32 2C-20 -16 6 -18 16 -6C8 8 -12 14 -32 10Z"
    s.append('<path d="%s" fill="%s"/>' % (wing, svg.linear([(0, mix(c, dk, 0.2)), (1, dk)])))
    s.append('<path d="M-26 6L4 -8M-24 9L8 -2M-20 11L10 3" stroke="%s" stroke-width="1.2" opacity="0.6"/>' % mix(dk, INK, 0.3))
    s.append('<circle cx="30" cy="-14" r="14" fill="%s"/>' % _shade(svg, lt, c, dk))
    s.append('<path d="M42 -16L56 -12L42 -10Z" fill="%s"/>' % mix(dk, INK, 0.4))
    s.append('<circle cx="34" cy="-15" r="5.5" fill="#FFFFFF"/>')
    s.append(_eye(34.5, -15, 3.4, "#3A2418", INK, True))
    s.append(_grain(svg, body, dk, 81, 0.2, 0.2, 0.4))
    s.append(_leg([(0, 24), (2, 34), (8, 38)], 2.4, 1.8, "#7A7068"))
    s.append(_leg([(10, 24), (12, 34), (18, 38)], 2.4, 1.8, "#7A7068"))
    out = [(-64, 16), (-60, 28), (-30, 22), (-10, 32), (20, 40), (34, 20), (42, -6), (58, -12), (44, -26), (30, -30),
           (10, -30), (-20, -22), (-34, 0)]
    return "".join(s), out


KINDS = {"mantis": mantis, "stick": stick_insect, "caterpillar": caterpillar, "skink": skink, "moth": moth,
         "grasshopper": grasshopper, "kallima": kallima, "frog": frog, "whiteeye": white_eye}


def place(svg, rng, kind, look, x, y, angle=0.0, scale=1.0, flip=False, cid="creature", shadow=0.3, **kw):
    """Draws a creature into the picture at (x, y) and returns its outline in picture pixels."""
    from .svg import Transform
    text, outline = KINDS[kind](svg, rng, look, **kw)
    t = Transform(x, y, angle, scale, flip)
    if shadow:
        # The shadow falls on the setting, so it stays outside the creature's own group.
        svg.add('<g %s><g transform="translate(4 6)" opacity="%.2f" %s><path d="%s" fill="#1A140C"/></g></g>' % (
            t.attr(), shadow, svg.blur(4 / scale), smooth_closed(outline)))
    svg.add('<g id="%s" %s>%s</g>' % (cid, t.attr(), text))
    return [t.apply(p) for p in outline]
