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


def _limb(points, widths, colour, knob=None, knob_scale=0.62):
    """A jointed leg: one tapering segment per pair of points (femur, tibia, tarsus ...), with a rounded
    joint at each bend; `knob` colours the joints when they show as knobs."""
    s = []
    for i in range(len(points) - 1):
        s.append('<path d="%s" fill="%s"/>' % (taper_path([points[i], points[i + 1]], widths[i], widths[i + 1]), colour))
    for i in range(1, len(points) - 1):
        s.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
            f(points[i][0]), f(points[i][1]), f(widths[i] * knob_scale), knob or colour))
    return "".join(s)


def _spines(a, b, n, length, side, colour, w=1.1):
    """Short spines along the segment a-b, leaning towards b, on one side."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy) or 1
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy * side, ux * side
    d = ""
    for k in range(1, n + 1):
        t = k / (n + 1)
        x, y = a[0] + dx * t, a[1] + dy * t
        d += "M%s %sl%s %s" % (f(x), f(y), f((nx * 0.8 + ux * 0.6) * length), f((ny * 0.8 + uy * 0.6) * length))
    return '<path d="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" fill="none"/>' % (d, colour, f(w))


def _gloss(d, opacity=0.35):
    return '<path d="%s" fill="#FFF8E7" opacity="%.2f"/>' % (d, opacity)


def mantis(svg, rng, look):
    """A praying mantis from the side, head at +x: abdomen under folded wings, the walking legs from the
    rear thorax, a long narrow prothorax carrying the raptorial forelegs at its front end, folded like a
    jackknife with spines, and a triangular head turned to the viewer with big eyes at its corners."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    far_leg = mix(c, INK, 0.35)
    near_leg = mix(c, dk, 0.25)
    s = []
    # far walking legs (middle and hind pair), then the far foreleg
    s.append(_limb([(6, 2), (26, 12), (30, 37), (38, 43)], [3.4, 2.8, 2.2, 1.6], far_leg))
    s.append(_limb([(-6, 4), (-24, 12), (-38, 37), (-48, 43)], [3.6, 3, 2.2, 1.6], far_leg))
    s.append(_limb([(40, -12), (46, 4), (62, -8), (54, 2)], [5, 4.6, 3, 2], far_leg))
    abd = "M-100 -2C-90 -14 -40 -16 -10 -8C-4 -4 -4 6 -10 8C-40 16 -88 12 -100 -2Z"
    s.append('<path d="%s" fill="%s"/>' % (abd, _shade(svg, lt, c, dk, 0.5, 0.2)))
    for i in range(7):
        x = -88 + i * 11
        s.append('<path d="M%d -2Q%d 5 %d 10" stroke="%s" stroke-width="1.2" fill="none" opacity="0.5"/>' % (x, x - 3, x, dk))
    # the thorax behind the prothorax, where wings and walking legs join
    s.append('<ellipse cx="-2" cy="-1" rx="12" ry="8" fill="%s"/>' % _shade(svg, lt, c, dk, 0.4, 0.2))
    wing = "M-97 -5C-82 -17 -34 -19 -4 -10C2 -6 -4 -1 -12 -1C-40 0 -80 3 -97 -5Z"
    s.append('<path d="%s" fill="%s" opacity="0.94"/>' % (wing, svg.linear([(0, mix(lt, "#FFFFFF", 0.15)), (1, c)])))
    s.append('<path d="M-92 -5Q-50 -12 -6 -8M-84 -3Q-50 -5 -16 -3M-74 -12L-68 -3M-56 -14L-50 -2M-38 -14L-33 -2M-20 -13L-17 -3" '
             'stroke="%s" stroke-width="0.9" fill="none" opacity="0.55"/>' % dk)
    s.append('<ellipse cx="-30" cy="-10" rx="3" ry="1.6" fill="%s" opacity="0.55"/>' % mix(lt, "#FFF8E7", 0.5))
    s.append(_grain(svg, abd, dk, 11, 0.08, 0.2, 0.5))
    # prothorax: long and narrow, a little wider at the front where the forelegs join
    pro = "M-6 -7C10 -10 30 -14 44 -20C52 -24 60 -27 64 -26C66 -22 62 -18 56 -16C48 -12 40 -8 30 -5C14 0 2 4 -4 4Z"
    s.append('<path d="%s" fill="%s"/>' % (pro, svg.linear([(0, lt), (0.5, c), (1, dk)])))
    s.append('<path d="M0 -4Q30 -10 58 -22" stroke="%s" stroke-width="1" fill="none" opacity="0.45"/>' % mix(lt, "#FFF8E7", 0.4))
    # near walking legs
    s.append(_limb([(2, 4), (14, 20), (10, 40), (18, 45)], [3.8, 3, 2.4, 1.8], near_leg))
    s.append(_limb([(-10, 5), (-36, 17), (-56, 40), (-66, 45)], [4, 3.2, 2.4, 1.8], near_leg))
    # near raptorial foreleg from the front of the prothorax: coxa down, spined femur up, tibia folded back
    s.append(_limb([(44, -16), (50, 6)], [6.5, 5.5], mix(c, lt, 0.15)))
    fem = "M48 8C50 -2 60 -14 72 -18C76 -16 76 -12 72 -8C64 -2 58 6 54 10Z"
    s.append('<path d="%s" fill="%s"/>' % (fem, svg.linear([(0, c), (1, lt)])))
    s.append(_spines((52, 8), (71, -13), 5, 4, -1, dk))
    s.append(_limb([(72, -14), (58, 2)], [3.4, 2.6], mix(c, dk, 0.15)))
    s.append(_spines((71, -11), (59, 2), 4, 3, 1, dk, 0.9))
    s.append(_limb([(58, 2), (60, 8), (58, 14)], [1.8, 1.4, 1.2], mix(c, dk, 0.3)))
    s.append('<circle cx="50" cy="6" r="2.6" fill="%s"/>' % mix(c, dk, 0.1))
    # triangular head: eyes at the upper corners, mouth at the lower point
    head = "M60 -34C60 -42 68 -44 74 -42C80 -44 88 -42 88 -34C88 -28 84 -22 78 -14C76 -12 74 -12 72 -14C66 -22 60 -28 60 -34Z"
    s.append('<path d="%s" fill="%s"/>' % (head, _shade(svg, lt, c, dk)))
    s.append('<path d="M70 -22L74 -17L78 -22" stroke="%s" stroke-width="0.8" fill="none" opacity="0.35"/>' % dk)
    s.append('<path d="M72 -14l-1 5M76 -14l1 5" stroke="%s" stroke-width="1.2" stroke-linecap="round"/>' % mix(c, dk, 0.3))
    eye = mix(lt, "#E8F4B0", 0.4)
    for ex, ey, rx in ((63, -36, 6.2), (85, -36, 5.8)):
        s.append('<ellipse cx="%s" cy="%s" rx="%s" ry="6.6" fill="%s" stroke="%s" stroke-width="0.8"/>' % (ex, ey, rx, eye, mix(c, dk, 0.3)))
        s.append('<circle cx="%s" cy="%s" r="1.6" fill="%s" opacity="0.85"/>' % (ex + 1, ey + 0.5, INK))
        s.append('<circle cx="%s" cy="%s" r="1.3" fill="#FFF8E7" opacity="0.8"/>' % (ex - 2, ey - 3))
    s.append('<path d="M72 -42Q78 -58 96 -64M76 -42Q86 -56 104 -54" stroke="%s" stroke-width="1.1" fill="none" stroke-linecap="round"/>' % dk)
    spine = [(-101, -2), (-80, -4), (-50, -4), (-20, -4), (10, -6), (40, -14), (60, -24), (80, -30)]
    widths = [3, 12, 14, 13, 9, 8, 14, 14]
    extras = {(3, 1): _leg_poly([(-10, 8), (-36, 19), (-56, 42), (-68, 46)], 4),
              (4, 1): _leg_poly([(2, 7), (16, 22), (12, 42), (24, 46)], 4),
              (5, 1): _leg_poly([(44, -10), (50, 10), (64, 0), (74, -12)], 7)}
    return "".join(s), tube(spine, widths, extras)


def stick_insect(svg, rng, look, length=260):
    """A stick insect from above along its twig, head at +x: a long abdomen and a long middle thorax
    with knobbly nodes, the six legs from the three thorax segments (the front pair held forward past
    the head as it rests), knobbly knees and short antennae."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    L = length
    s = []
    pro, meso, meta = 0.665 * L, 0.48 * L, 0.39 * L
    legs = []
    for side in (-1, 1):
        legs.append((2, side, [(pro, side * 3), (0.80 * L, side * 9), (0.93 * L, side * 7), (0.97 * L, side * 5)]))
        legs.append((3, side, [(meso, side * 4), (meso + 0.08 * L, side * 26), (meso - 0.02 * L, side * 48), (meso - 0.05 * L, side * 54)]))
        legs.append((4, side, [(meta, side * 4), (meta - 0.08 * L, side * 25), (meta - 0.2 * L, side * 43), (meta - 0.24 * L, side * 47)]))
    for _, side, p in legs:
        col = mix(c, dk, 0.25 if side > 0 else 0.4)
        s.append(_limb(p, [3.4, 2.6, 2, 1.4], col, mix(col, dk, 0.3), 0.75))
    abd = [(0, 0), (0.2 * L, -0.5), (meta, 0)]
    thor = [(meta - 2, 0), (meso, 0.3), (0.6 * L, 0), (pro + 2, 0)]
    s.append('<path d="%s" fill="%s"/>' % (taper_path(abd, 3.6, 6.4), svg.linear([(0, lt), (0.5, c), (1, dk)])))
    s.append('<path d="%s" fill="%s"/>' % (taper_path(thor, 7, 7.6), svg.linear([(0, lt), (0.5, c), (1, dk)])))
    s.append('<path d="M1 0l-6 -2.6M1 0l-6 2.6" stroke="%s" stroke-width="1.2" stroke-linecap="round"/>' % mix(c, dk, 0.3))
    for k in (0.07, 0.13, 0.19, 0.25, 0.31, 0.36, meta / L, meso / L, 0.6, pro / L):
        w = 3.2 if k <= meta / L else 4
        s.append('<ellipse cx="%s" cy="0" rx="1.4" ry="%s" fill="%s" opacity="0.65"/>' % (f(k * L), f(w), dk))
    for k in (0.52, 0.56):
        s.append('<circle cx="%s" cy="-1" r="1.4" fill="%s" opacity="0.6"/>' % (f(k * L), dk))
    s.append('<path d="M%s -1.5L%s -1.5" stroke="%s" stroke-width="1.2" opacity="0.4"/>' % (f(0.05 * L), f(pro), mix(lt, "#FFF8E7", 0.3)))
    hx = 0.715 * L
    s.append('<ellipse cx="%s" cy="0" rx="8" ry="5" fill="%s"/>' % (f(hx), _shade(svg, lt, c, dk)))
    s.append(_eye(hx + 3, -3.4, 1.9, mix(dk, "#E9C98E", 0.3), INK, True))
    s.append(_eye(hx + 3, 3.4, 1.9, mix(dk, "#E9C98E", 0.3), INK, False))
    s.append('<path d="M%s -2Q%s -5 %s -8M%s 2Q%s 5 %s 8" stroke="%s" stroke-width="1.1" fill="none" stroke-linecap="round"/>' % (
        f(hx + 7), f(hx + 12), f(hx + 18), f(hx + 7), f(hx + 12), f(hx + 18), dk))
    s.append(_grain(svg, taper_path(abd, 3.6, 6.4) + taper_path(thor, 7, 7.6), dk, 23, 0.3, 0.05, 0.6))
    spine = [(-2, 0), (0.2 * L, 0), (meta, 0), (meso, 0), (pro, 0), (0.74 * L, 0), (0.8 * L, 0)]
    widths = [4, 5, 6, 6, 6, 7, 5]
    extras = {}
    for idx, side, p in legs:
        extras.setdefault((idx, side), [])
        extras[(idx, side)] += _leg_poly(p[1:], 4)
    return "".join(s), tube(spine, widths, extras)


def caterpillar(svg, rng, look, segments=12, seg=10.0):
    """A swallowtail caterpillar from above and a little to the side, head at +x: plump segments, a
    swollen thorax with two eye-spots, a pale saddle band, three pairs of true legs behind the head,
    fleshy prolegs on the middle of the abdomen and at its end, breathing holes along the side, and the
    head capsule half tucked under the thorax."""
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
    leg_c = mix(c, dk, 0.45)
    true_legs = range(segments - 3, segments)
    prolegs = {0} | {i for i in range(segments - 9, segments - 5) if i >= 1}
    for i, ((x, y), w) in enumerate(zip(spine, widths)):
        yb = y + w * 0.78
        if i in true_legs:
            s.append(_limb([(x, yb - 2), (x + 1.5, yb + 3), (x + 3, yb + 5.5)], [3, 2, 1.2], mix(dk, INK, 0.35)))
        elif i in prolegs:
            s.append('<path d="M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" fill="%s"/>' % (
                f(x - 3.6), f(yb - 2), f(x - 4), f(yb + 3), f(x - 2.6), f(yb + 4.6), f(x), f(yb + 4.6),
                f(x + 2.6), f(yb + 4.6), f(x + 4), f(yb + 3), f(x + 3.6), f(yb - 2), leg_c))
            s.append('<path d="M%s %sh%s" stroke="%s" stroke-width="1" opacity="0.7"/>' % (f(x - 2.6), f(yb + 4.2), "5.2", mix(dk, INK, 0.4)))
    body = tube(spine, widths)
    d = smooth_closed(body)
    s.append('<path d="%s" fill="%s"/>' % (d, svg.linear([(0, lt), (0.55, c), (1, dk)])))
    for i, ((x, y), w) in enumerate(zip(spine, widths)):
        if 0 < i < segments - 1:
            s.append('<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="1.2" fill="none" opacity="0.55"/>' % (
                f(x + seg / 2), f(y - w * 0.9), f(x + seg / 2 + 2), f(y), f(x + seg / 2), f(y + w * 0.9), dk))
        if 0 < i < segments - 3:
            s.append('<ellipse cx="%s" cy="%s" rx="1.4" ry="1" fill="%s" stroke="%s" stroke-width="0.6" opacity="0.8"/>' % (
                f(x), f(y + w * 0.55), mix(lt, "#FFF8E7", 0.5), mix(dk, INK, 0.3)))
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
    # head capsule: two rounded lobes split by a suture, small eyes low on the side, jaws in front
    hx, hy = spine[-1][0] + 5, spine[-1][1]
    s.append('<ellipse cx="%s" cy="%s" rx="6.5" ry="7" fill="%s"/>' % (f(hx), f(hy), _shade(svg, lt, mix(c, dk, 0.35), dk)))
    s.append('<path d="M%s %sQ%s %s %s %sq2 -1 3 -4M%s %sq2 1 3 4" stroke="%s" stroke-width="0.8" fill="none" opacity="0.4"/>' % (
        f(hx - 6), f(hy), f(hx - 2), f(hy - 0.5), f(hx + 1), f(hy), f(hx + 1), f(hy), dk))
    for k in (-1, 0, 1):
        s.append('<circle cx="%s" cy="%s" r="0.8" fill="%s"/>' % (f(hx + 3 + k), f(hy + 4 + abs(k)), INK))
    s.append('<path d="M%s %sq2 1 2 3" stroke="%s" stroke-width="1.4" fill="none" stroke-linecap="round"/>' % (
        f(hx + 5.5), f(hy + 1), mix(dk, INK, 0.4)))
    out = tube(spine + [(hx + 7, spine[-1][1])], [w + 2 for w in widths] + [6])
    return "".join(s), out


def skink(svg, rng, look):
    """A skink from above, head at +x: smooth glossy overlapping scales, dark side stripes, a wedge head
    with head plates, eyes with lids, ear openings and nostrils, four short legs with five clawed toes,
    and a long tapering tail."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    s = []
    spine = [(-150, 8), (-120, 10), (-90, 6), (-60, 0), (-30, -2), (0, 0), (25, 0), (42, -1), (50, -1), (64, -1), (76, 0)]
    widths = [2, 4, 7, 11, 15, 17, 16, 12, 12.5, 10, 4]
    legs = [((25, 0), 1, [(25, 12), (34, 22), (44, 28)], 20), ((25, 0), -1, [(25, -12), (34, -22), (44, -28)], -20),
            ((-22, 0), 1, [(-22, 13), (-36, 24), (-30, 34)], 60), ((-22, 0), -1, [(-22, -13), (-36, -24), (-30, -34)], -60)]
    leg_c = mix(c, dk, 0.3)
    for _, side, p, toe_dir in legs:
        s.append(_limb(p, [8, 6, 4.4], leg_c, knob_scale=0.5))
        tx, ty = p[-1]
        # five toes fanned out, the fourth longest, each with a claw
        for k, ln in enumerate((4, 6.5, 8, 9.5, 6)):
            a = math.radians(toe_dir - side * (k - 2) * 28)
            ex, ey = tx + math.cos(a) * ln, ty + math.sin(a) * ln
            s.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="1.7" stroke-linecap="round"/>' % (f(tx), f(ty), f(ex), f(ey), leg_c))
            s.append('<circle cx="%s" cy="%s" r="0.7" fill="%s"/>' % (f(ex), f(ey), mix(dk, INK, 0.5)))
    body = tube(spine, widths)
    d = smooth_closed(body)
    s.append('<path d="%s" fill="%s"/>' % (d, svg.linear([(0, mix(dk, c, 0.4)), (0.5, lt), (1, mix(dk, c, 0.4))], 0, 0, 0, 1)))
    stripe = look.get("stripe", mix(dk, INK, 0.3))
    for sy in (-1, 1):
        pts_ = [(x, y + sy * w * 0.62) for (x, y), w in zip(spine[2:-2], widths[2:-2])]
        s.append('<path d="%s" stroke="%s" stroke-width="5" fill="none" stroke-linecap="round" opacity="0.75"/>' % (smooth_open(pts_), stripe))
        pts_ = [(x, y + sy * w * 0.3) for (x, y), w in zip(spine[2:-2], widths[2:-2])]
        s.append('<path d="%s" stroke="%s" stroke-width="2" fill="none" stroke-linecap="round" opacity="0.5"/>' % (smooth_open(pts_), lt))
    # overlapping round-edged scales in rows along the body, pointing back
    scales = ""
    for j in range(len(spine) - 4):
        (x0, y0), (x1, y1) = spine[j], spine[j + 1]
        w0, w1 = widths[j], widths[j + 1]
        n = max(2, int(abs(x1 - x0) / 4.5))
        for k in range(n):
            t = k / n
            x, y, w = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w0 + (w1 - w0) * t
            rows = max(1, int(w / 3.4))
            step = 2 * w / (rows * 2 + 1)
            for r in range(-rows, rows + 1):
                yy = y + r * step + (step / 2 if k % 2 else 0)
                if abs(yy - y) < w * 0.95:
                    scales += "M%s %sq-2.4 %s 0 %s" % (f(x), f(yy - step * 0.5), f(step * 0.5), f(step))
    s.append('<g %s><path d="%s" stroke="%s" stroke-width="0.7" fill="none" opacity="0.35"/></g>' % (svg.clip(d), scales, dk))
    s.append(_grain(svg, d, dk, 41, 0.15, 0.15, 0.35))
    s.append('<path d="M-110 6Q-60 -6 0 -7Q30 -7 56 -4" stroke="#FFF8E7" stroke-width="2.6" fill="none" stroke-linecap="round" opacity="0.5"/>')
    s.append('<path d="M-40 -6Q0 -10 30 -6" stroke="#FFFFFF" stroke-width="1.2" fill="none" stroke-linecap="round" opacity="0.6"/>')
    # head plates, ears, eyes with their lids, nostrils
    s.append('<path d="M50 -6L62 -5L72 -2M50 6L62 5L72 2M56 -5L56 5M64 -4.5Q68 0 64 4.5M44 -10Q50 0 44 10" stroke="%s" '
             'stroke-width="0.9" fill="none" opacity="0.55"/>' % dk)
    for sy in (-1, 1):
        s.append('<ellipse cx="47" cy="%s" rx="2" ry="1.3" fill="%s" opacity="0.9"/>' % (f(sy * 10.6), mix(dk, INK, 0.5)))
        s.append('<ellipse cx="60" cy="%s" rx="3.6" ry="2.2" fill="%s"/>' % (f(sy * 8.4), mix(c, dk, 0.2)))
        s.append(_eye(60, sy * 8.6, 2.3, "#2A1C12", INK, True))
        s.append('<circle cx="74" cy="%s" r="0.8" fill="%s"/>' % (f(sy * 2.2), INK))
    extras = {}
    for att, side, p, _ in legs:
        idx = 6 if att[0] > 0 else 4
        extras[(idx, side)] = _leg_poly(p[1:], 5)
    return "".join(s), tube(spine, [w + 2 for w in widths], extras)


def _antenna(side, feather, feathered, base=(2, -18), tip=(22, -34), mid=(10, -28)):
    """A moth's antenna: a thread, or combed on both sides (the feathery kind), the teeth shortening
    towards the tip."""
    pts_ = [(side * base[0], base[1]), (side * mid[0], mid[1]), (side * tip[0], tip[1])]
    s = '<path d="%s" stroke="%s" stroke-width="1.3" fill="none" stroke-linecap="round"/>' % (smooth_open(pts_), feather)
    if feathered:
        comb = ""
        for k in range(1, 12):
            t = k / 12
            # a point and direction on the quadratic through the three points
            x = (1 - t) ** 2 * pts_[0][0] + 2 * t * (1 - t) * pts_[1][0] + t * t * pts_[2][0]
            y = (1 - t) ** 2 * pts_[0][1] + 2 * t * (1 - t) * pts_[1][1] + t * t * pts_[2][1]
            dx = 2 * (1 - t) * (pts_[1][0] - pts_[0][0]) + 2 * t * (pts_[2][0] - pts_[1][0])
            dy = 2 * (1 - t) * (pts_[1][1] - pts_[0][1]) + 2 * t * (pts_[2][1] - pts_[1][1])
            ln = math.hypot(dx, dy) or 1
            ux, uy = dx / ln, dy / ln
            L = 4.2 * (1 - t) + 1
            for sd in (-1, 1):
                comb += "M%s %sl%s %s" % (f(x), f(y), f((-uy * sd + ux * 0.7) * L), f((ux * sd + uy * 0.7) * L))
        s += '<path d="%s" stroke="%s" stroke-width="0.7" opacity="0.85" stroke-linecap="round"/>' % (comb, feather)
    return s


def moth(svg, rng, look, span=120):
    """A moth at rest from above, facing -y: forewings spread flat in a triangle over the hindwings, the
    two sides mirror images, a furry thorax and head, antennae feathery or thread-like as the species
    has. look["pattern"] picks peppering, lichen blotches or underwing zigzags."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    W = span / 2
    s = []
    hw = "M0 -4C%s -2 %s 14 %s 28C%s 40 %s 42 0 26Z" % (f(W * 0.4), f(W * 0.8), f(W * 0.72), f(W * 0.5), f(W * 0.2))
    fw = "M0 -16C%s -18 %s -2 %s 16C%s 26 %s 38 %s 42C%s 34 %s 24 0 18Z" % (
        f(W * 0.4), f(W * 0.85), f(W * 1.0), f(W * 0.9), f(W * 0.6), f(W * 0.35), f(W * 0.2), f(W * 0.08))
    right = []  # the right-hand wings; the left-hand ones are their mirror image
    right.append('<path d="%s" fill="%s"/>' % (hw, mix(c, dk, 0.3)))
    right.append('<path d="M4 0Q%s 10 %s 30M4 4Q%s 20 %s 36" stroke="%s" stroke-width="0.8" fill="none" opacity="0.4"/>' % (
        f(W * 0.4), f(W * 0.7), f(W * 0.3), f(W * 0.4), dk))
    right.append('<path d="%s" fill="%s"/>' % (fw, svg.radial([(0, lt), (0.7, c), (1, mix(c, dk, 0.4))], 0.2, 0.1, 0.9)))
    right.append(_grain(svg, fw, dk, look.get("seed", 5), 0.09, 0.2, 0.8))
    right.append(_grain(svg, fw, lt, look.get("seed", 5) + 1, 0.2, 0.2, 0.6))
    pattern = look.get("pattern", "pepper")
    g = []
    # every random draw is taken whatever the side it lands on, so the rest of the picture stays put
    if pattern == "pepper":
        for _ in range(300):
            x, y = abs(rng.uniform(-W, W)), rng.uniform(-18, 44)
            g.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="%.2f"/>' % (
                f(x), f(y), f(rng.uniform(0.3, 1.0)), dk, rng.uniform(0.5, 0.95)))
        # the cross lines of the peppered moth: a wavy one near the body, a toothed one further out
        g.append('<path d="M4 -6Q%s -4 %s 2T%s 10M6 12Q%s 16 %s 20T%s 24L%s 30" stroke="%s" stroke-width="1.3" fill="none" opacity="0.6"/>' % (
            f(W * 0.25), f(W * 0.45), f(W * 0.85), f(W * 0.3), f(W * 0.5), f(W * 0.7), f(W * 0.8), dk))
        g.append('<circle cx="%s" cy="4" r="1.6" fill="%s" opacity="0.6"/>' % (f(W * 0.35), dk))
    elif pattern == "lichen":
        for _ in range(26):
            x, y = abs(rng.uniform(-W, W)), rng.uniform(-16, 36)
            r = rng.uniform(2, 6)
            col = rng.choice(look["blotches"])
            g.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.85"/>' % (f(x), f(y), f(r), f(r * 0.7), col))
        g.append('<path d="M4 -8L%s 0L%s 4L%s 14M6 14L%s 22L%s 26" stroke="%s" stroke-width="2" fill="none" opacity="0.7"/>' % (
            f(W * 0.3), f(W * 0.55), f(W * 0.95), f(W * 0.4), f(W * 0.7), dk))
        g.append('<path d="M%s 36L%s 30L%s 34L%s 24L%s 26" stroke="%s" stroke-width="1.2" fill="none" opacity="0.6"/>' % (
            f(W * 0.3), f(W * 0.45), f(W * 0.6), f(W * 0.75), f(W * 0.9), mix(lt, "#FFFFFF", 0.3)))
    else:  # underwing: grey forewings with dark zigzag lines and a kidney spot
        for k, yy in enumerate((-4, 8, 20)):
            zz = "M4 %s" % f(yy - 6)
            for j in range(1, 7):
                zz += "L%s %s" % (f(W * j / 6), f(yy + (3 if j % 2 else -3) + j * 2.2))
            g.append('<path d="%s" stroke="%s" stroke-width="%s" fill="none" opacity="0.7"/>' % (zz, dk, "1.6" if k != 1 else "2.4"))
        g.append('<path d="M%s 3C%s 1 %s 4 %s 7C%s 10 %s 10 %s 3Z" fill="none" stroke="%s" stroke-width="1.2" opacity="0.7"/>' % (
            f(W * 0.36), f(W * 0.42), f(W * 0.48), f(W * 0.46), f(W * 0.42), f(W * 0.36), f(W * 0.36), dk))
    clip = svg.clip(fw)
    right.append('<g %s>%s</g>' % (clip, "".join(g)))
    right.append('<path d="M%s 16C%s 26 %s 38 %s 42" stroke="%s" stroke-width="1.2" fill="none" opacity="0.5"/>' % (
        f(W * 1.0), f(W * 0.9), f(W * 0.6), f(W * 0.35), mix(c, dk, 0.5)))
    wing = "".join(right)
    s.append(wing)
    s.append('<g transform="scale(-1 1)">%s</g>' % wing)
    # body: the abdomen's end between the hindwings, a furry thorax, the head with eyes and palps
    s.append('<ellipse cx="0" cy="16" rx="4.5" ry="16" fill="%s"/>' % _shade(svg, lt, c, dk))
    s.append('<path d="M-3.5 14h7M-3.8 20h7.6M-3.2 26h6.4" stroke="%s" stroke-width="0.8" opacity="0.45"/>' % dk)
    s.append('<ellipse cx="0" cy="-6" rx="7" ry="9" fill="%s"/>' % _shade(svg, lt, c, dk))
    fur = ""
    for k in range(14):
        a = math.pi * 2 * k / 14
        fur += "M%s %sl%s %s" % (f(math.cos(a) * 5), f(-6 + math.sin(a) * 7), f(math.cos(a) * 3), f(math.sin(a) * 3))
    s.append('<path d="%s" stroke="%s" stroke-width="1.1" stroke-linecap="round" opacity="0.7"/>' % (fur, mix(c, lt, 0.5)))
    s.append('<ellipse cx="0" cy="-16" rx="5.6" ry="4.4" fill="%s"/>' % _shade(svg, lt, c, dk))
    s.append('<path d="M-2 -19l-1 -3M2 -19l1 -3" stroke="%s" stroke-width="1.4" stroke-linecap="round"/>' % mix(c, dk, 0.3))
    s.append(_eye(-4.2, -16.5, 1.9, INK, INK, True) + _eye(4.2, -16.5, 1.9, INK, INK, True))
    feather = look.get("antenna", mix(c, dk, 0.5))
    for sx in (-1, 1):
        s.append(_antenna(sx, feather, look.get("feathered", True)))
    out = [(0, -24), (W * 0.4, -22), (W * 0.86, -6), (W * 1.05, 16), (W * 0.92, 30), (W * 0.62, 42), (W * 0.34, 47),
           (0, 34), (-W * 0.34, 47), (-W * 0.62, 42), (-W * 0.92, 30), (-W * 1.05, 16), (-W * 0.86, -6), (-W * 0.4, -22)]
    return "".join(s), out


def grasshopper(svg, rng, look):
    """A grasshopper from the side, head at +x: the long jumping hind leg with its big patterned thigh
    folded along the body and the spined shin tucked under it, wings over the abdomen, the saddle of
    the pronotum, a tall head with a big eye and short antennae, and two pairs of front legs."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    far_c = mix(c, INK, 0.35)
    s = []
    # far legs
    s.append(_limb([(-2, 6), (-50, -10), (-18, 24), (-8, 28)], [7, 4, 2.6, 2], far_c))
    s.append(_limb([(14, 8), (10, 20), (2, 28), (6, 31)], [3, 2.4, 2, 1.6], far_c))
    s.append(_limb([(28, 10), (36, 20), (34, 28), (40, 30)], [3, 2.4, 2, 1.6], far_c))
    abd = "M-70 -2C-62 -10 -30 -12 0 -10L4 8C-20 12 -56 10 -70 -2Z"
    s.append('<path d="%s" fill="%s"/>' % (abd, svg.linear([(0, lt), (1, dk)])))
    for i in range(6):
        s.append('<path d="M%d -6Q%d 2 %d 9" stroke="%s" stroke-width="1" fill="none" opacity="0.5"/>' % (-60 + i * 10, -62 + i * 10, -60 + i * 10, dk))
    wing = "M-82 -5C-64 -15 -20 -17 6 -12L4 -4C-20 -4 -60 1 -82 -5Z"
    s.append('<path d="%s" fill="%s"/>' % (wing, svg.linear([(0, mix(lt, "#FFF8E7", 0.2)), (1, c)])))
    s.append('<path d="M-76 -6L2 -11M-70 -4L0 -7M-54 -5L-48 -13M-36 -5L-30 -14M-18 -5L-14 -14" stroke="%s" stroke-width="0.8" '
             'fill="none" opacity="0.55"/>' % dk)
    for i in range(4):
        s.append('<ellipse cx="%d" cy="-9" rx="2.5" ry="1.4" fill="%s" opacity="0.45"/>' % (-54 + i * 12, dk))
    # saddle of the pronotum over the thorax, with its keel and the groove across it
    pron = "M0 -13C8 -17 14 -13 20 -14C24 -15 27 -16 30 -15L31 6C26 12 10 13 2 9Z"
    s.append('<path d="%s" fill="%s"/>' % (pron, _shade(svg, lt, c, dk)))
    s.append('<path d="M1 -12C8 -15 20 -12 30 -14M18 -13Q16 -2 20 8M2 -3Q14 0 30 -4" stroke="%s" stroke-width="1.2" fill="none" opacity="0.6"/>' % dk)
    # tall head with a sloping face, a big eye, jaws and palps below
    head = "M28 -15C34 -24 46 -22 50 -12C53 -2 52 10 48 18C44 22 34 22 30 16C28 8 27 -4 28 -15Z"
    s.append('<path d="%s" fill="%s"/>' % (head, _shade(svg, lt, c, dk)))
    s.append('<path d="M47 16l3 6M44 19l1 6" stroke="%s" stroke-width="1.6" stroke-linecap="round"/>' % mix(c, dk, 0.4))
    s.append('<ellipse cx="40" cy="-7" rx="5" ry="7" fill="%s"/><ellipse cx="41" cy="-7" rx="2.2" ry="3.6" fill="%s"/>' % (
        mix(dk, "#E9C98E", 0.2), INK))
    s.append('<circle cx="39" cy="-10" r="1.3" fill="#FFF8E7"/>')
    s.append('<path d="M44 -14Q52 -26 66 -34" stroke="%s" stroke-width="2" fill="none" stroke-linecap="round"/>' % dk)
    s.append('<path d="M42 -15Q48 -28 58 -38" stroke="%s" stroke-width="1.6" fill="none" stroke-linecap="round" opacity="0.8"/>' % dk)
    # near hind leg: the big thigh from the rear thorax back to the knee, the shin folded under it
    fem = "M8 2C-2 -10 -30 -16 -52 -15C-57 -14 -58 -8 -55 -6C-42 -3 -22 10 -4 19C4 20 10 12 8 2Z"
    s.append('<path d="%s" fill="%s"/>' % (fem, svg.linear([(0, lt), (0.55, c), (1, mix(c, dk, 0.6))])))
    # the herringbone of muscle on the thigh's outer face, a keel along it, the dark knee
    hb = "M2 6L-50 -10"
    for k in range(1, 9):
        t = k / 9
        x, y = 2 - 52 * t, 6 - 16 * t
        h = 7 * (1 - t) + 3
        hb += "M%s %sl%s %sM%s %sl%s %s" % (f(x), f(y), f(-3), f(-h * 0.95), f(x), f(y), f(-3), f(h * 0.7))
    s.append('<path d="%s" stroke="%s" stroke-width="1" fill="none" opacity="0.55"/>' % (hb, dk))
    s.append('<path d="M-55 -6C-42 -3 -22 10 -4 19" stroke="%s" stroke-width="1.3" fill="none" opacity="0.6"/>' % mix(dk, INK, 0.3))
    s.append(_limb([(-54, -8), (-14, 23)], [3.4, 2.6], mix(c, dk, 0.3)))
    s.append(_spines((-52, -6), (-16, 23), 8, 3, -1, mix(dk, INK, 0.2), 0.9))
    s.append(_limb([(-14, 23), (-4, 28), (6, 30)], [2.6, 2.2, 1.8], mix(c, dk, 0.3)))
    s.append('<path d="M-46 -14.5C-52 -15 -57 -13 -57 -9C-57 -6 -52 -5 -46 -6Z" fill="%s" opacity="0.75"/>' % mix(dk, INK, 0.2))
    # near middle and front legs from under the pronotum
    s.append(_limb([(16, 10), (12, 22), (4, 30), (8, 32)], [3.4, 2.8, 2.2, 1.8], mix(c, dk, 0.2)))
    s.append(_limb([(30, 10), (38, 20), (36, 29), (42, 31)], [3.4, 2.8, 2.2, 1.8], mix(c, dk, 0.2)))
    s.append(_grain(svg, fem + abd + pron, dk, 51, 0.14, 0.14, 0.5))
    # the outline hugs the wings' top and the thigh's underside, so the hit area grown from it stays true
    spine = [(-82, -4), (-60, -2.5), (-30, -2), (0, 3), (20, -1), (40, 0), (52, -1)]
    widths = [3, 11, 14, 16, 14, 21, 11]
    extras = {(4, 1): _leg_poly([(16, 22), (4, 32), (12, 34)], 4) + _leg_poly([(38, 22), (36, 30), (44, 33)], 4),
              (5, -1): _leg_poly([(44, -16), (54, -28), (66, -36)], 3)}
    return "".join(s), tube(spine, widths, extras)


def kallima(svg, rng, look):
    """A dead-leaf butterfly with its wings folded, head at +x and wings rising to -y: the underside is
    a dry leaf, pointed at the forewing's tip and drawn out to a stalk at the hindwing's tail, with a
    midrib from tail to tip and side veins; below it the slim body, four thin legs, the long palps, a
    big eye and clubbed antennae."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    rib = mix(dk, INK, 0.3)
    s = []
    for k, p in enumerate(([(44, 2), (52, 12), (50, 22), (53, 26)], [(34, 2), (38, 13), (32, 23), (32, 27)],
                           [(40, 2), (46, 14), (42, 24), (44, 28)], [(30, 2), (30, 14), (22, 24), (20, 28)])):
        s.append(_limb(p, [1.8, 1.5, 1.2, 1], mix(dk, INK, 0.6 if k < 2 else 0.35)))
    s.append('<path d="M-10 4C4 0 30 -1 44 0C46 3 44 6 40 6C26 7 4 8 -10 6Z" fill="%s"/>' % mix(dk, INK, 0.2))
    wing = "M60 -2C64 -30 50 -66 32 -90C14 -80 -22 -66 -46 -44C-58 -30 -62 -12 -76 10C-62 8 -48 4 -36 6C-10 8 30 4 60 -2Z"
    s.append('<path d="%s" fill="%s"/>' % (wing, svg.linear([(0, lt), (0.55, c), (1, dk)], 0.8, 0, 0, 1)))
    s.append(_grain(svg, wing, dk, 61, 0.06, 0.1, 0.8))
    # the hindwing's edge under the forewing, then the leaf's midrib over both
    s.append('<path d="M-30 4C-34 -20 -20 -44 0 -52" stroke="%s" stroke-width="1" fill="none" opacity="0.35"/>' % mix(dk, lt, 0.3))
    s.append('<path d="M-76 10C-36 -8 4 -36 32 -90" stroke="%s" stroke-width="2.6" fill="none" stroke-linecap="round"/>' % rib)
    s.append('<path d="M-74 8C-36 -10 2 -38 30 -86" stroke="%s" stroke-width="0.9" fill="none" opacity="0.5"/>' % mix(lt, "#FFF8E7", 0.3))
    veins = ""
    for t in (0.22, 0.38, 0.54, 0.7):
        x, y = -76 + 108 * t - 6 * math.sin(math.pi * t), 10 - 100 * t + 8 * math.sin(math.pi * t)
        # side veins run from the midrib towards the leaf's tip on both sides, as on a real leaf
        veins += "M%s %sQ%s %s %s %s" % (f(x), f(y), f(x + 12), f(y + 2), f(x + 26 - 10 * t), f(y + 12 - 6 * t))
        veins += "M%s %sQ%s %s %s %s" % (f(x), f(y), f(x - 4), f(y - 10), f(x - 6 - 6 * (1 - t)), f(y - 24 + 10 * t))
    s.append('<path d="%s" stroke="%s" stroke-width="1.3" fill="none" opacity="0.6"/>' % (veins, dk))
    for _ in range(4):
        s.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.5"/>' % (
            f(rng.uniform(-20, 30)), f(rng.uniform(-40, -5)), f(rng.uniform(1.5, 3)), rib))
    s.append('<ellipse cx="28" cy="-10" rx="3.4" ry="1.8" fill="%s" opacity="0.7"/>' % mix(lt, "#FFF8E7", 0.5))
    # the slim body along the wings' base: thorax, abdomen, head with its big eye and palps
    s.append('<ellipse cx="52" cy="1" rx="8" ry="4.4" fill="%s"/>' % _shade(svg, lt, dk, rib))
    s.append('<circle cx="63" cy="0" r="4.6" fill="%s"/>' % _shade(svg, lt, dk, rib))
    s.append(_eye(64, -0.6, 3, mix(dk, "#8A5A3B", 0.3), INK, True))
    s.append('<path d="M66 3Q72 3 76 0" stroke="%s" stroke-width="1.8" fill="none" stroke-linecap="round"/>' % rib)
    s.append('<path d="M65 -4Q78 -24 94 -34M64 -4Q72 -26 84 -40" stroke="%s" stroke-width="1.1" fill="none" stroke-linecap="round"/>' % rib)
    s.append('<ellipse cx="94.5" cy="-34.5" rx="2.6" ry="1.6" fill="%s" transform="rotate(-32 94.5 -34.5)"/>'
             '<ellipse cx="84.5" cy="-40.5" rx="2.6" ry="1.6" fill="%s" transform="rotate(-50 84.5 -40.5)"/>' % (rib, rib))
    # round the leaf and the legs under it, not the air between them
    out = [(-78, 12), (-58, -24), (-44, -48), (-10, -72), (32, -94), (54, -68), (66, -30), (72, -8), (72, 6),
           (56, 29), (18, 30), (14, 10), (-36, 9)]
    return "".join(s), out


def _foot(x, y, angle, toes, length, pad, colour, pad_colour):
    """A frog's foot: toes fanned from (x, y) round `angle` degrees, each ending in a round sticky pad."""
    s = []
    for k in range(toes):
        a = math.radians(angle + (k - (toes - 1) / 2) * (130 / toes))
        ln = length * (0.75 + 0.25 * math.sin(math.pi * (k + 0.5) / toes))
        ex, ey = x + math.cos(a) * ln, y + math.sin(a) * ln
        s.append('<path d="M%s %sL%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>' % (
            f(x), f(y), f(ex), f(ey), colour, f(pad * 0.75)))
        s.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(ex), f(ey), f(pad), pad_colour))
    return "".join(s)


def frog(svg, rng, look):
    """A tree frog sitting, seen from above and a little to the side, facing +x: bulging eyes with gold
    irises and level pupils, the round eardrum behind each eye, a pale lip line, folded legs ending in
    toes with round sticky pads, smooth glossy skin."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    leg_c = mix(c, dk, 0.25)
    pad_c = mix(lt, c, 0.45)
    s = []
    s.append('<ellipse cx="0" cy="14" rx="46" ry="14" fill="#10281A" opacity="0.3" %s/>' % svg.blur(4))
    for sy in (-1, 1):
        # hind leg: thigh back, shin folded forward along the side, a long foot with five padded toes
        s.append(_limb([(-22, sy * 12), (-44, sy * 26), (-16, sy * 34), (-4, sy * 36)], [14, 9, 6, 4], leg_c, knob_scale=0.5))
        s.append(_foot(-4, sy * 36, sy * 6, 5, 12, 2.4, leg_c, pad_c))
        # front leg with four padded fingers
        s.append(_limb([(22, sy * 12), (30, sy * 24), (38, sy * 27)], [8, 5.5, 4], leg_c))
        s.append(_foot(38, sy * 27, sy * 25, 4, 10, 2.1, leg_c, pad_c))
    body = "M-40 0C-40 -28 -10 -30 16 -24C30 -22 38 -20 46 -14C54 -8 58 -4 58 0C58 4 54 8 46 14C38 20 30 22 16 24C-10 30 -40 28 -40 0Z"
    s.append('<path d="%s" fill="%s"/>' % (body, _shade(svg, lt, c, dk, 0.55, 0.35)))
    s.append(_grain(svg, body, dk, 71, 0.05, 0.05, 0.25))
    stripe = look.get("stripe", "#F3EBD3")
    for sy in (-1, 1):
        s.append('<path d="M54 %sQ40 %s 20 %sQ-6 %s -34 %s" stroke="%s" stroke-width="1.6" fill="none" stroke-linecap="round" opacity="0.5"/>' % (
            f(sy * 7), f(sy * 16), f(sy * 23), f(sy * 28), f(sy * 16), stripe))
        s.append('<circle cx="53" cy="%s" r="1.2" fill="%s" opacity="0.8"/>' % (f(sy * 4), mix(dk, INK, 0.4)))
        # eardrum
        s.append('<circle cx="17" cy="%s" r="4.2" fill="%s" stroke="%s" stroke-width="0.7" opacity="0.6"/>' % (
            f(sy * 18), mix(c, dk, 0.25), mix(c, dk, 0.6)))
    for sy in (-1, 1):
        s.append('<circle cx="30" cy="%s" r="9" fill="%s"/>' % (f(sy * 14), _shade(svg, lt, c, dk)))
        s.append(_eye(32, sy * 14, 6, look.get("iris", "#C9A227"), INK, True, slit=True))
        s.append('<path d="M25 %sQ32 %s 38 %s" stroke="%s" stroke-width="1.2" fill="none" opacity="0.5"/>' % (
            f(sy * 14 - 6), f(sy * 14 - 9), f(sy * 14 - 5), dk))
    s.append('<path d="M-20 -10Q10 -18 40 -8" stroke="#FFF8E7" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.45"/>')
    s.append('<path d="M-26 -2Q-10 -8 6 -8" stroke="#FFFFFF" stroke-width="1.4" fill="none" stroke-linecap="round" opacity="0.5"/>')
    out = [(-48, -30), (-10, -40), (10, -42), (20, -30), (36, -26), (48, -38), (58, -4), (58, 4), (48, 38), (36, 26),
           (20, 30), (10, 42), (-10, 40), (-48, 30)]
    return "".join(s), out


def white_eye(svg, rng, look):
    """A Japanese white-eye perched, side view facing +x: olive-green back and head, yellow throat and
    under the tail, grey-white belly, the white ring round its eye, a thin pointed bill, folded wing with
    darker flight feathers, a narrow tail, and grey feet gripping with three toes forward and one back."""
    c, lt, dk = look["body"], look["light"], look["dark"]
    throat = look.get("throat", "#E6D24A")
    feet = "#6E7078"
    s = []
    tail = "M-26 2L-60 16C-64 20 -62 26 -58 26L-22 12Z"
    s.append('<path d="%s" fill="%s"/>' % (tail, svg.linear([(0, mix(c, dk, 0.3)), (1, mix(c, dk, 0.6))])))
    s.append('<path d="M-28 6L-60 21M-26 9L-58 25" stroke="%s" stroke-width="0.8" opacity="0.5"/>' % mix(dk, INK, 0.3))
    # legs and feet round the perch
    for lx in (2, 12):
        s.append(_limb([(lx, 22), (lx + 1, 34)], [3, 2.2], feet))
        s.append('<path d="M%s 34q6 0 7 5M%s 34q4 2 4 6M%s 34q-5 1 -5 5" stroke="%s" stroke-width="1.6" fill="none" '
                 'stroke-linecap="round"/>' % (f(lx + 1), f(lx + 1), f(lx + 1), feet))
    body = "M-30 0C-28 -20 -2 -28 18 -26C32 -22 40 -10 38 0C36 14 20 26 0 26C-18 26 -32 16 -30 0Z"
    s.append('<path d="%s" fill="%s"/>' % (body, _shade(svg, lt, c, dk, 0.5, 0.2)))
    s.append('<path d="M-16 18C-2 26 20 22 34 6C32 20 18 28 0 28C-10 28 -18 24 -16 18Z" fill="%s" opacity="0.92"/>' % look.get("belly", "#D8D6C4"))
    s.append('<path d="M-24 14C-20 20 -14 22 -8 22C-14 24 -22 20 -24 14Z" fill="%s" opacity="0.9"/>' % throat)
    s.append('<path d="M40 -10C40 0 36 10 28 16C24 18 20 14 22 10C26 4 30 -4 32 -8Z" fill="%s"/>' % throat)
    s.append(_grain(svg, body, dk, 81, 0.2, 0.2, 0.35))
    wing = "M-32 2C-22 -14 4 -18 16 -6C8 8 -12 14 -32 10Z"
    s.append('<path d="%s" fill="%s"/>' % (wing, svg.linear([(0, mix(c, dk, 0.15)), (1, mix(c, dk, 0.55))])))
    s.append('<path d="M-30 6L2 -6M-28 9L6 -1M-24 11L8 4M-6 -10Q6 -12 14 -6" stroke="%s" stroke-width="1.1" fill="none" opacity="0.6"/>' % mix(dk, INK, 0.3))
    s.append('<path d="M-28 4L0 -8" stroke="%s" stroke-width="0.9" opacity="0.5"/>' % mix(lt, "#FFF8E7", 0.2))
    s.append('<circle cx="30" cy="-14" r="13.5" fill="%s"/>' % _shade(svg, lt, c, dk))
    s.append('<path d="M36 -26C42 -24 44 -20 44 -16C40 -20 36 -22 30 -24Z" fill="%s" opacity="0.6"/>' % mix(throat, c, 0.4))
    # thin pointed bill, a little down-curved
    s.append('<path d="M42 -17Q50 -17 57 -13Q50 -12 42 -10Z" fill="%s"/>' % mix(dk, INK, 0.5))
    s.append('<path d="M42 -13.5Q50 -14 56 -13" stroke="%s" stroke-width="0.6" fill="none" opacity="0.6"/>' % "#FFF8E7")
    s.append('<path d="M38 -15L43 -14" stroke="%s" stroke-width="1.4" stroke-linecap="round"/>' % mix(dk, INK, 0.4))
    ring = look.get("ring", "#FFFFFF")
    s.append('<circle cx="34" cy="-15" r="5.6" fill="%s"/>' % ring)
    s.append('<circle cx="34" cy="-15" r="5.6" fill="none" stroke="%s" stroke-width="0.8"/>' % look.get("ring_edge", "#E6E6DA"))
    s.append(_eye(34.4, -15, 3.2, "#3A2418", INK, True))
    s.append('<path d="M43 -10C42 -5 38 -1 31 1C34 -3 37 -7 39 -10Z" fill="%s"/>' % throat)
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
