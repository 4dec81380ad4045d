"""An SVG document written as text, with shared gradients and filters, and small geometry helpers.

Everything is deterministic: numbers are printed with fixed precision and ids are handed out in order.
"""
import math

SKY_PALE = "#CDEFFC"
INK = "#3B2A20"


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    """Colour a moved a share t towards colour b."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(*(x + (y - x) * t for x, y in zip(ra, rb)))


def far(c, depth):
    """A colour seen at a depth from 0 (near) to 1 (far): paler and bluer with distance."""
    return mix(c, SKY_PALE, 0.62 * depth)


def jitter(rng, c, amount):
    r, g, b = hex_rgb(c)
    k = rng.uniform(-amount, amount)
    return rgb_hex(r * (1 + k), g * (1 + k), b * (1 + k * 0.8))


def f(v):
    s = "%.1f" % v
    return "0" if s in ("0.0", "-0.0") else (s[:-2] if s.endswith(".0") else s)


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def smooth_closed(points):
    """A closed path through the points, rounded with quadratic curves between edge midpoints."""
    n = len(points)
    mids = [((points[i][0] + points[(i + 1) % n][0]) / 2, (points[i][1] + points[(i + 1) % n][1]) / 2) for i in range(n)]
    d = "M%s %s" % (f(mids[-1][0]), f(mids[-1][1]))
    for i in range(n):
        d += "Q%s %s %s %s" % (f(points[i][0]), f(points[i][1]), f(mids[i][0]), f(mids[i][1]))
    return d + "Z"


def smooth_open(points):
    d = "M%s %s" % (f(points[0][0]), f(points[0][1]))
    if len(points) == 2:
        return d + "L%s %s" % (f(points[1][0]), f(points[1][1]))
    for i in range(1, len(points) - 1):
        mx, my = (points[i][0] + points[i + 1][0]) / 2, (points[i][1] + points[i + 1][1]) / 2
        if i == len(points) - 2:
            mx, my = points[i + 1]
        d += "Q%s %s %s %s" % (f(points[i][0]), f(points[i][1]), f(mx), f(my))
    return d


def blob(rng, cx, cy, rx, ry, n=9, rough=0.18, angle=0.0):
    """Corners of a rounded, irregular blob (for stones, leaves in a hedge, lichen)."""
    out = []
    ca, sa = math.cos(angle), math.sin(angle)
    for i in range(n):
        t = 2 * math.pi * i / n
        k = 1 + rng.uniform(-rough, rough)
        x, y = rx * k * math.cos(t), ry * k * math.sin(t)
        out.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return out


def tube(spine, widths, extras=None):
    """The outline of a body along a spine (a polygon around it), with appendages: `extras` maps
    (spine index, side) to points inserted on that side after that spine point, side +1 left of the
    direction of travel, -1 right."""
    extras = extras or {}
    left, right = [], []
    n = len(spine)
    for i in range(n):
        a = spine[max(0, i - 1)]
        b = spine[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = widths[i]
        left.append([(spine[i][0] + nx * w, spine[i][1] + ny * w)] + list(extras.get((i, 1), [])))
        right.append(list(reversed(extras.get((i, -1), []))) + [(spine[i][0] - nx * w, spine[i][1] - ny * w)])
    out = []
    for chunk in left:
        out += chunk
    for chunk in reversed(right):
        out += chunk
    return out


def taper_path(points, w0, w1):
    """A filled stroke along points that tapers from width w0 to w1 (twigs, stems, legs)."""
    n = len(points)
    left, right = [], []
    for i in range(n):
        a = points[max(0, i - 1)]
        b = points[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = (w0 + (w1 - w0) * i / max(1, n - 1)) / 2
        left.append((points[i][0] + nx * w, points[i][1] + ny * w))
        right.append((points[i][0] - nx * w, points[i][1] - ny * w))
    return smooth_open_poly(left + list(reversed(right)))


def smooth_open_poly(points):
    return smooth_closed(points)


class Transform:
    """translate(x, y) rotate(angle degrees) scale(sx, sy), as SVG applies it."""

    def __init__(self, x, y, angle=0.0, scale=1.0, flip=False):
        self.x, self.y, self.angle, self.scale, self.flip = x, y, angle, scale, flip

    def apply(self, p):
        px, py = p[0] * self.scale, p[1] * self.scale
        if self.flip:
            py = -py
        a = math.radians(self.angle)
        return (self.x + px * math.cos(a) - py * math.sin(a), self.y + px * math.sin(a) + py * math.cos(a))

    def attr(self):
        sy = -self.scale if self.flip else self.scale
        return 'transform="translate(%s %s) rotate(%s) scale(%s %s)"' % (
            f(self.x), f(self.y), f(self.angle), "%.3f" % self.scale, "%.3f" % sy)


class Svg:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs = []
        self.body = []
        self._ids = {}
        self._count = 0

    def _id(self, prefix):
        self._count += 1
        return "%s%d" % (prefix, self._count)

    def add(self, text):
        self.body.append(text)

    def path(self, d, fill, extra=""):
        self.body.append('<path d="%s" fill="%s"%s/>' % (d, fill, (" " + extra) if extra else ""))

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """A linear gradient (shared: the same stops and direction give the same id); stops are (offset,
        colour) or (offset, colour, opacity)."""
        key = ("l", tuple(stops), x1, y1, x2, y2, user)
        if key in self._ids:
            return "url(#%s)" % self._ids[key]
        gid = self._id("g")
        self._ids[key] = gid
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join(self._stop(st) for st in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
            gid, f(x1), f(y1), f(x2), f(y2), units, s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        key = ("r", tuple(stops), cx, cy, r, fx, fy, user)
        if key in self._ids:
            return "url(#%s)" % self._ids[key]
        gid = self._id("g")
        self._ids[key] = gid
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        focus = (' fx="%s" fy="%s"' % (f(fx), f(fy))) if fx is not None else ""
        s = "".join(self._stop(st) for st in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
            gid, f(cx) if user else "%.2f" % cx, f(cy) if user else "%.2f" % cy, f(r) if user else "%.2f" % r,
            focus, units, s))
        return "url(#%s)" % gid

    @staticmethod
    def _stop(st):
        op = (' stop-opacity="%.2f"' % st[2]) if len(st) > 2 else ""
        return '<stop offset="%.2f" stop-color="%s"%s/>' % (st[0], st[1], op)

    def blur(self, sd):
        """A Gaussian blur with a region wide enough for it (objectBoundingBox, 30% each side)."""
        key = ("blur", sd)
        if key not in self._ids:
            fid = self._id("f")
            self._ids[key] = fid
            self.defs.append('<filter id="%s" x="-30%%" y="-30%%" width="160%%" height="160%%">'
                             '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        return 'filter="url(#%s)"' % self._ids[key]

    def texture(self, colour, fx, fy, octaves, seed, strength=1.0, bias=0.0):
        """Noise in one colour whose alpha follows fractal noise, clipped to the shape it is put on: laid
        over a filled shape it gives bark, stone or a wing the grain of its material."""
        key = ("tex", colour, fx, fy, octaves, seed, strength, bias)
        if key not in self._ids:
            fid = self._id("f")
            self._ids[key] = fid
            r, g, b = (v / 255 for v in hex_rgb(colour))
            self.defs.append(
                '<filter id="%s" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
                '<feTurbulence type="fractalNoise" baseFrequency="%s %s" numOctaves="%d" seed="%d" result="n"/>'
                '<feColorMatrix in="n" type="matrix" values="0 0 0 0 %.3f 0 0 0 0 %.3f 0 0 0 0 %.3f %.2f 0 0 0 %.2f" result="c"/>'
                '<feComposite in="c" in2="SourceAlpha" operator="in"/></filter>' % (
                    fid, "%.4f" % fx, "%.4f" % fy, octaves, seed, r, g, b, 2.2 * strength, bias - 0.9 * strength))
        return 'filter="url(#%s)"' % self._ids[key]

    def clip(self, d, transform=""):
        cid = self._id("c")
        self.defs.append('<clipPath id="%s"><path d="%s"%s/></clipPath>' % (cid, d, (" " + transform) if transform else ""))
        return 'clip-path="url(#%s)"' % cid

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (
            self.width, self.height, self.width, self.height)
        return head + "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" + "\n".join(self.body) + "\n</svg>\n"
