"""Painters for the ground and the light: sky and far washes, bark, stones, water, light and vignette."""
import math

from .svg import INK, blob, f, far, jitter, mix, smooth_closed, taper_path


def wash(svg, stops, x1=0, y1=0, x2=0, y2=1):
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (svg.width, svg.height, svg.linear(stops, x1, y1, x2, y2)))


def bokeh(svg, rng, count, colours, rmin, rmax, y0=0, y1=None, sd=18, opacity=0.55):
    """Soft out-of-focus shapes far behind: depth without detail."""
    y1 = svg.height if y1 is None else y1
    parts = ['<g %s opacity="%.2f">' % (svg.blur(sd), opacity)]
    for _ in range(count):
        r = rng.uniform(rmin, rmax)
        parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (
            f(rng.uniform(0, svg.width)), f(rng.uniform(y0, y1)), f(r), f(r * rng.uniform(0.6, 1.1)),
            colours[rng.randrange(len(colours))]))
    parts.append("</g>")
    svg.add("".join(parts))


def bark(svg, rng, x, y, w, h, base, light, dark, seed, fissures=40, plates=True):
    """Bark: deep furrows between raised plates that run with the grain, each plate lit on its left and
    shaded on its right, the whole grained by noise stretched along the trunk."""
    g = svg.linear([(0, mix(base, dark, 0.45)), (0.3, light), (0.6, base), (1, mix(base, dark, 0.6))], 0, 0, 1, 0)
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (f(x), f(y), f(w), f(h), g))
    if plates:
        svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" opacity="0.75"/>' % (
            f(x), f(y), f(w), f(h), mix(dark, "#000000", 0.25)))
        ridge = [svg.linear([(0, mix(light, "#FFFFFF", 0.1)), (0.35, mix(base, light, 0.4)), (0.75, base),
                             (1, mix(base, dark, 0.55))], 0, 0, 1, 0.15) for _ in range(1)]
        ridge.append(svg.linear([(0, light), (0.4, base), (1, mix(base, dark, 0.65))], 0, 0, 1, 0.1))
        col_w = max(20.0, w / max(1, fissures // 3))
        cols = int(w / col_w) + 2
        for c in range(cols):
            cx = x + (c - 0.5) * col_w + rng.uniform(-6, 6)
            yy = y - rng.uniform(0, 120)
            while yy < y + h:
                ph = rng.uniform(60, 260)
                pw = col_w * rng.uniform(0.6, 1.05)
                px = cx + rng.uniform(-5, 5)
                pts_ = [(px + pw * 0.5 * (0.4 + 0.6 * math.sin(t * math.pi) ** 0.3) * (1 + rng.uniform(-0.12, 0.12)) * (1 if k == 0 else -1)
                         + rng.uniform(-2, 2), yy + ph * t)
                        for k in (0, 1) for t in ([i / 6 for i in range(7)] if k == 0 else [1 - i / 6 for i in range(7)])]
                svg.path(smooth_closed(pts_), ridge[rng.randrange(len(ridge))])
                if rng.random() < 0.5:
                    # a crack across the plate
                    cy_ = yy + ph * rng.uniform(0.3, 0.7)
                    svg.add('<path d="M%s %sl%s %s" stroke="%s" stroke-width="%s" stroke-linecap="round" opacity="0.55"/>' % (
                        f(px - pw * 0.4), f(cy_), f(pw * 0.8), f(rng.uniform(-4, 4)), mix(dark, "#000000", 0.3),
                        f(rng.uniform(1.5, 3))))
                yy += ph + rng.uniform(3, 14)
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#000" %s/>' % (
        f(x), f(y), f(w), f(h), svg.texture(dark, 0.09, 0.012, 4, seed, 0.8)))
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#000" %s/>' % (
        f(x), f(y), f(w), f(h), svg.texture(light, 0.16, 0.03, 3, seed + 7, 0.6)))


def lichen(svg, rng, x0, y0, x1, y1, count, colours, rmin, rmax, skip=None):
    """Lichen: clusters of pale, crinkled spots on bark."""
    for _ in range(count):
        cx, cy = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if skip and skip(cx, cy):
            continue
        r = rng.uniform(rmin, rmax)
        c = jitter(rng, colours[rng.randrange(len(colours))], 0.06)
        svg.path(smooth_closed(blob(rng, cx, cy, r, r * rng.uniform(0.6, 1), 9, 0.35)), c,
                 'opacity="%.2f"' % rng.uniform(0.55, 0.95))
        if r > 5:
            svg.path(smooth_closed(blob(rng, cx + r * 0.1, cy + r * 0.1, r * 0.45, r * 0.35, 7, 0.3)),
                     mix(c, "#FFFFFF", 0.3), 'opacity="0.6"')
            for _ in range(3):
                a = rng.uniform(0, 6.28)
                svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.7"/>' % (
                    f(cx + math.cos(a) * r * 0.9), f(cy + math.sin(a) * r * 0.9), f(r * 0.18), mix(c, INK, 0.35)))


def stone(svg, rng, cx, cy, rx, ry, colour, light, depth, seed, shadow=True, grain=None):
    """A rounded stone lit from the top left, grained by noise, with a soft shadow under it. With a list as
    `grain` the stone's outline is added to it and the grain is left to stone_grain, which lays it over many
    stones at once (one noise for the whole heap is much faster to rasterise)."""
    pts_ = blob(rng, cx, cy, rx, ry, 11, 0.1, rng.uniform(-0.3, 0.3))
    d = smooth_closed(pts_)
    if shadow:
        svg.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#2A1C12" opacity="0.35" %s/>' % (
            f(cx + rx * 0.12), f(cy + ry * 0.55), f(rx * 1.05), f(ry * 0.65), svg.blur(6)))
    g = svg.radial([(0, far(mix(light, "#FFF8E7", 0.25), depth)), (0.35, far(light, depth)), (0.7, far(colour, depth)),
                    (1, far(mix(colour, "#2A1C12", 0.55), depth))], 0.32, 0.26, 0.8)
    svg.path(d, g)
    if grain is not None:
        grain.append(d)
    else:
        svg.path(d, "#000", svg.texture(far(mix(colour, "#2A1C12", 0.5), depth), 0.022, 0.03, 3, seed, 0.55))
        svg.path(d, "#000", svg.texture(far(mix(light, "#FFF8E7", 0.4), depth), 0.09, 0.09, 2, seed + 3, 0.35))
    return pts_


def stone_grain(svg, outlines, dark, light, seed):
    """The grain of a heap of stones drawn with `grain`: one dark and one light noise over all of them."""
    if not outlines:
        return
    clip = svg.clip("".join(outlines))
    svg.add('<g %s><rect width="%d" height="%d" fill="#000" %s/><rect width="%d" height="%d" fill="#000" %s/></g>' % (
        clip, svg.width, svg.height, svg.texture(dark, 0.022, 0.03, 3, seed, 0.55), svg.width, svg.height,
        svg.texture(light, 0.09, 0.09, 2, seed + 3, 0.35)))


def water(svg, rng, x, y, w, h, deep, shallow, sky, seed, ripples=60):
    g = svg.linear([(0, shallow), (1, deep)])
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % (f(x), f(y), f(w), f(h), g))
    svg.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#000" %s/>' % (
        f(x), f(y), f(w), f(h), svg.texture(sky, 0.004, 0.03, 3, seed, 0.7)))
    for _ in range(ripples):
        rx, ry = rng.uniform(x, x + w), rng.uniform(y, y + h)
        ln = rng.uniform(20, 90) * (0.5 + (ry - y) / h)
        svg.add('<path d="M%s %sQ%s %s %s %s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round" opacity="%.2f"/>' % (
            f(rx - ln / 2), f(ry), f(rx), f(ry - 2), f(rx + ln / 2), f(ry), sky, f(1 + 2 * (ry - y) / h), rng.uniform(0.2, 0.5)))


def light(svg, sun=(0.2, 0.1), warmth="#FFF3C2", strength=0.35, vignette=0.4):
    """Full-canvas sunlight from one side, shade on the other, and a soft vignette (the group "light")."""
    svg.add('<g id="light">')
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (svg.width, svg.height, svg.radial(
        [(0, warmth, strength), (0.6, warmth, strength * 0.25), (1, warmth, 0)], sun[0], sun[1], 0.9)))
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (svg.width, svg.height, svg.linear(
        [(0, "#1A2A3A", 0), (0.55, "#1A2A3A", 0), (1, "#1A2A3A", 0.2)], sun[0], sun[1], 1 - sun[0], 1)))
    svg.add('<rect width="%d" height="%d" fill="%s"/>' % (svg.width, svg.height, svg.radial(
        [(0, INK, 0), (0.62, INK, 0), (1, INK, vignette)], 0.5, 0.5, 0.75)))
    svg.add("</g>")
