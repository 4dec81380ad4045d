"""Things in each picture that answer a tap with a short movement of their own: a ladybird opens its wing
cases, a snail pulls into its shell, a flower nods, a leaf drops its dewdrop, water rings spread, a twig
springs, a seed head lets go of its seeds.

They are not painted into the picture: each one is a small clip laid over it (the library's `Find_Scenery`,
one frame per level, its children named by kind and number, `ladybird1`), made of its own pictures, so that
its moving parts can move. Frame 1 is the thing at rest; frames 2 to the last play the movement and end at
rest again, where the clip stops. Each has an invisible circle `hit` for the finger. The game plays the
movement and the kind's sound when a tap misses every creature and lands on one.

A thing keeps well away from every creature's hit area (MIN_GAP on the level of ten, FAR_GAP elsewhere) and
from the picture's edges, so it never sits on the creature or leads the eye to it.
"""
import math
import random

from .hits import _distance
from .svg import INK, Svg, f, mix, smooth_closed

# Picture px between a thing's hit circle and any creature's hit area: 25 is 20 stage px at the smallest
# zoom, 0.8. On the one-creature levels a thing keeps much further off.
MIN_GAP = 25
FAR_GAP = 90
# From the picture's edges, and between two things' hit circles.
EDGE = 70
APART = 30
# How large each kind is drawn in the pictures: bigger than the painted small animals, so that a child
# who notices one can hit it. A ladybird is drawn near a real one's size beside the snails, but a finger
# finds it as easily as the others: its hit circle is that of one drawn at HIT_SIZE.
SIZE = {"ladybird": 1.1, "snail": 1.25, "flower": 1.4, "dew": 1.6, "ripple": 1.4, "twig": 1.3, "seeds": 1.4}
HIT_SIZE = {"ladybird": 1.5}


class Part:
    """One picture of a thing, drawn about the thing's middle; `pivot` is where it turns or scales, and
    `keys` its movement as (frame, pose) pairs (an empty list: it keeps still)."""

    def __init__(self, name, draw, box, pivot=(0, 0), keys=()):
        self.name, self.draw, self.box, self.pivot, self.keys = name, draw, box, pivot, list(keys)


def ease(t):
    return t * t * (3 - 2 * t)


def motion(beats, step=3):
    """Keyframes every `step` frames through beats [(frame, {prop: value})], eased between them. Frame 1 is
    rest; the values are held between beats and the last beat should be rest again."""
    keys = []
    for (f0, p0), (f1, p1) in zip(beats, beats[1:]):
        for fr in range(f0, f1, step):
            t = ease((fr - f0) / (f1 - f0))
            keys.append((fr, {k: p0[k] + (p1[k] - p0[k]) * t for k in p0}))
    keys.append(beats[-1])
    return keys


def spring(prop, amplitudes, frames, rest=0.0):
    """A swing out and back that dies away: the value goes to each amplitude in turn, then to rest."""
    n = len(amplitudes) + 1
    beats = [(1, {prop: rest})]
    for i, a in enumerate(amplitudes):
        beats.append((1 + round(frames * (i + 1) / n), {prop: rest + a}))
    beats.append((frames, {prop: rest}))
    return motion(beats)


def _shadow(svg, x, y, rx, ry, opacity=0.3):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#1A140C" opacity="%.2f" %s/>' % (
        f(x), f(y), f(rx), f(ry), opacity, svg.blur(max(1.5, ry * 0.5)))


# Ladybird: seen from above, head up, about 34 px long.

def ladybird(rng, red="#D8281E"):
    spots = [(-6, -2, 2.6), (-8, 6, 2.2), (-4, 11, 1.8)]

    frames = 56

    def base(svg):
        return _base(svg)[0]

    def wings(svg):
        return _base(svg)[1]

    def _base(svg):
        legs = "".join('<path d="M%s %sL%s %sL%s %s" stroke="%s" stroke-width="1.6" fill="none" stroke-linecap="round"/>' % (
            f(sx * a), f(b), f(sx * c), f(d), f(sx * e), f(g), INK)
            for sx in (-1, 1) for a, b, c, d, e, g in ((7, -4, 13, -8, 15, -13), (9, 2, 15, 3, 18, 1), (7, 8, 12, 13, 14, 18)))
        wing = svg.linear([(0, "#F4F8FF", 0.75), (1, "#B8C8D8", 0.55)])
        membrane = ('<path d="M-1 -4C-14 0 -22 14 -16 24C-10 26 -4 16 -1 4Z" fill="%s" stroke="#8A98A8" stroke-width="0.6"/>'
                    '<path d="M1 -4C14 0 22 14 16 24C10 26 4 16 1 4Z" fill="%s" stroke="#8A98A8" stroke-width="0.6"/>' % (wing, wing))
        return _shadow(svg, 2, 4, 14, 16) + legs, membrane

    def elytron(side):
        def draw(svg):
            g = svg.radial([(0, mix(red, "#FFFFFF", 0.45)), (0.55, red), (1, mix(red, INK, 0.45))], 0.5 - 0.25 * side, 0.3, 0.8)
            d = "M0 -7C%s -7 %s 0 %s 7C%s 14 %s 17 0 17Z" % (f(side * 8), f(side * 13), f(side * 13), f(side * 12), f(side * 6))
            dots = "".join('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(-side * x), f(y), f(r), INK) for x, y, r in spots)
            shine = '<ellipse cx="%s" cy="-2" rx="3" ry="2" fill="#FFFFFF" opacity="0.5"/>' % f(side * 5)
            return '<path d="%s" fill="%s" stroke="%s" stroke-width="0.8"/>%s%s' % (d, g, mix(red, INK, 0.6), dots, shine)
        return draw

    def head(svg):
        g = svg.radial([(0, "#5A4A40"), (1, "#1E1612")], 0.4, 0.3, 0.8)
        return ('<path d="M-8 -6C-8 -12 8 -12 8 -6C6 -4 -6 -4 -8 -6Z" fill="%s"/>' % g +
                '<ellipse cx="-4.5" cy="-8" rx="2" ry="1.5" fill="#F4EEE0"/><ellipse cx="4.5" cy="-8" rx="2" ry="1.5" fill="#F4EEE0"/>'
                '<path d="M-3 -11L-5 -15M3 -11L5 -15" stroke="%s" stroke-width="1.1" stroke-linecap="round"/>' % INK)

    parts = [Part("base", base, (-24, -20, 24, 30)),
             Part("wings", wings, (-24, -6, 24, 27), (0, -4), motion([
                 (1, {"alpha": 0, "scaleX": 0.5, "scaleY": 0.6}), (6, {"alpha": 0, "scaleX": 0.5, "scaleY": 0.6}),
                 (14, {"alpha": 1, "scaleX": 1, "scaleY": 1}), (38, {"alpha": 1, "scaleX": 1, "scaleY": 1}),
                 (46, {"alpha": 0, "scaleX": 0.5, "scaleY": 0.6}), (frames, {"alpha": 0, "scaleX": 0.5, "scaleY": 0.6})]))]
    for name, side in (("caseL", -1), ("caseR", 1)):
        parts.append(Part(name, elytron(side), (-15, -9, 15, 19), (0, -6), motion([
            (1, {"rotation": 0}), (10, {"rotation": 32 * side}), (40, {"rotation": 32 * side}),
            (48, {"rotation": -4 * side}), (frames, {"rotation": 0})])))
    parts.append(Part("head", head, (-10, -17, 10, -3)))
    return parts, frames, 40


# Banded snail: shell over a soft body that pulls in and slowly comes out again.

def snail(rng, shell="#E0C068", band="#6A4426", body="#A89070"):
    def foot(svg):
        ft = svg.linear([(0, mix(body, "#FFFFFF", 0.3)), (1, mix(body, INK, 0.3))])
        eye = mix(body, INK, 0.6)
        return ('<path d="M-22 18C-20 10 20 6 36 8C46 9 50 16 42 20L-18 20C-22 20 -23 19 -22 18Z" fill="%s"/>' % ft +
                '<path d="M36 9Q38 -1 40 -10M41 10Q47 1 52 -6" stroke="%s" stroke-width="3" fill="none" stroke-linecap="round"/>' % body +
                '<circle cx="40" cy="-10" r="2.6" fill="%s"/><circle cx="52" cy="-6" r="2.6" fill="%s"/>' % (eye, eye) +
                '<path d="M-14 17C0 15 24 13 38 13" stroke="#FFFFFF" stroke-width="1.2" opacity="0.35" fill="none"/>')

    def shell_draw(svg):
        sh = svg.radial([(0, mix(shell, "#FFFFFF", 0.5)), (0.65, shell), (1, mix(shell, INK, 0.35))], 0.35, 0.3, 0.75)
        spiral = "M0 -2m-13 0a13 13 0 1 1 13 13a9 9 0 1 1 -7 -11a5 5 0 1 1 4 5"
        return (_shadow(svg, 2, 18, 24, 4, 0.35) + '<circle cx="0" cy="-2" r="20" fill="%s"/>' % sh +
                '<path d="%s" stroke="%s" stroke-width="3.4" fill="none" stroke-linecap="round"/>' % (spiral, band) +
                '<path d="M-18 4a19 19 0 0 0 36 0" stroke="%s" stroke-width="2" fill="none" opacity="0.7"/>' % band +
                '<ellipse cx="-7" cy="-13" rx="5" ry="3" fill="#FFFFFF" opacity="0.45"/>')

    frames = 96
    pull = motion([(1, {"scaleX": 1, "scaleY": 1}), (12, {"scaleX": 0.18, "scaleY": 0.7}),
                   (50, {"scaleX": 0.18, "scaleY": 0.7}), (frames, {"scaleX": 1, "scaleY": 1})])
    return [Part("body", foot, (-24, -15, 56, 22), (0, 14), pull),
            Part("shell", shell_draw, (-22, -24, 28, 24))], frames, 46


# Flower on its stem: the whole plant nods from the ground.

def flower(rng, petal="#FFFFFF", centre="#F5C400", stalk="#5E9A3E", petals=8, height=70):
    def draw(svg):
        st = svg.linear([(0, mix(stalk, "#FFFFFF", 0.25)), (1, mix(stalk, INK, 0.35))], 0, 0, 1, 0)
        top = -height / 2
        out = ['<path d="M-1.6 %sC-5 %s 2 %s -1.4 %sL1.4 %sC5 %s 1 %s 1.6 %sZ" fill="%s"/>' % (
            f(height / 2), f(height / 4), f(0), f(top), f(top), f(0), f(height / 4), f(height / 2), st)]
        out.append('<path d="M0 %sC-14 %s -18 %s -20 %sC-10 %s -4 %s 0 %sZ" fill="%s"/>' % (
            f(height / 5), f(height / 6), f(height / 10), f(0), f(height / 20), f(height / 8), f(height / 4.5), stalk))
        pg = svg.radial([(0, mix(petal, "#FFFFFF", 0.5)), (0.75, petal), (1, mix(petal, "#A0A090", 0.3))], 0.2, 0.5, 0.8)
        r = 14
        for i in range(petals):
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="0.5" '
                       'transform="rotate(%s 0 %s)"/>' % (f(r * 0.6), f(top), f(r * 0.55), f(r * 0.28), pg,
                                                       mix(petal, INK, 0.25), f(360 * i / petals + 10), f(top)))
        cg = svg.radial([(0, mix(centre, "#FFFFFF", 0.4)), (1, mix(centre, "#C06000", 0.3))], 0.4, 0.35, 0.7)
        out.append('<circle cx="0" cy="%s" r="%s" fill="%s"/>' % (f(top), f(r * 0.36), cg))
        return "".join(out)

    frames = 64
    nod = spring("rotation", [13, -8, 4], frames)
    box = (-26, -height / 2 - 18, 26, height / 2 + 2)
    return [Part("plant", draw, box, (0, height / 2), nod)], frames, 46


# A leaf on its stalk with a dewdrop at its tip: the leaf dips, the drop falls and a new one swells.

def dew(rng, colour="#6AAE48", light="#C8EC98", angle=20):
    length = 46
    a = math.radians(angle)
    tip = (length * math.cos(a) - length / 2, length * math.sin(a) - 4)

    def leaf(svg):
        g = svg.linear([(0, light), (0.6, colour), (1, mix(colour, INK, 0.35))], 0, 0, 0, 1)
        d = "M0 0C%s -%s %s -%s %s 0C%s %s %s %s 0 0Z" % (
            f(length * 0.3), f(length * 0.28), f(length * 0.75), f(length * 0.22), f(length),
            f(length * 0.75), f(length * 0.2), f(length * 0.3), f(length * 0.24))
        return ('<g transform="translate(%s -4) rotate(%s)">' % (f(-length / 2), f(angle)) +
                '<path d="M-10 -3Q-5 -1 0 0" stroke="%s" stroke-width="2.2" fill="none" stroke-linecap="round"/>' % mix(colour, INK, 0.3) +
                '<path d="%s" fill="%s"/>' % (d, g) +
                '<path d="M0 0Q%s -1 %s 0" stroke="%s" stroke-width="1" fill="none" opacity="0.6"/>' % (
                    f(length * 0.5), f(length * 0.95), mix(light, "#FFFFFF", 0.3)) +
                '<ellipse cx="%s" cy="-3" rx="%s" ry="2" fill="#FFFFFF" opacity="0.25"/></g>' % (f(length * 0.4), f(length * 0.2)))

    def drop(svg):
        g = svg.radial([(0, "#FFFFFF", 0.95), (0.5, "#D8F0FF", 0.55), (1, "#88B8D0", 0.7)], 0.35, 0.3, 0.7)
        return ('<path d="M0 -6C2 -2 5 1 5 4A5 5 0 0 1 -5 4C-5 1 -2 -2 0 -6Z" fill="%s" stroke="#6A98B0" stroke-width="0.5" '
                'stroke-opacity="0.6"/><circle cx="-1.6" cy="2" r="1.4" fill="#FFFFFF" opacity="0.9"/>' % g)

    def stalk(svg):
        g = svg.linear([(0, mix(colour, "#FFFFFF", 0.2)), (1, mix(colour, INK, 0.35))], 0, 0, 1, 0)
        x0, y0 = -length / 2 - 10, -7
        return '<path d="M%s %sC%s %s %s %s %s %sL%s %sC%s %s %s %s %s %sZ" fill="%s"/>' % (
            f(x0 - 1.2), f(y0), f(x0 - 6), f(y0 + 20), f(x0 + 2), f(y0 + 40), f(x0 - 4), f(y0 + 62),
            f(x0 - 1), f(y0 + 62), f(x0 + 5), f(y0 + 40), f(x0 - 3), f(y0 + 20), f(x0 + 1.2), f(y0), g)

    frames = 72
    dip = motion([(1, {"rotation": 0}), (10, {"rotation": 9}), (22, {"rotation": -3}), (34, {"rotation": 0}),
                  (frames, {"rotation": 0})])
    fall = motion([(1, {"y": 0, "alpha": 1, "scaleX": 1, "scaleY": 1}), (10, {"y": 6, "alpha": 1, "scaleX": 0.9, "scaleY": 1.2}),
                   (30, {"y": 70, "alpha": 0, "scaleX": 0.8, "scaleY": 1.3}),
                   (31, {"y": 0, "alpha": 0, "scaleX": 0.3, "scaleY": 0.3}),
                   (frames, {"y": 0, "alpha": 1, "scaleX": 1, "scaleY": 1})])
    drop_at = (tip[0], tip[1] + 4)
    fall = [(fr, dict(p, x=drop_at[0], y=drop_at[1] + p["y"])) for fr, p in fall]
    box = (-length / 2 - 14, -4 - length * 0.3, length / 2 + 6, length * math.sin(a) + 10)
    return [Part("stalk", stalk, (-length / 2 - 20, -9, -length / 2 + 2, 58)),
            Part("leaf", leaf, box, (-length / 2 - 10, -7), dip),
            Part("drop", drop, (-7, -8, 7, 10), (0, 0), fall)], frames, 42


# A patch of open water: a floating petal bobs and rings spread from it.

def ripple(rng, water="#E4F8FF", petal="#F4D8E0"):
    def float_draw(svg):
        g = svg.radial([(0, "#FFFFFF"), (1, petal)], 0.35, 0.35, 0.75)
        return ('<ellipse cx="1" cy="3" rx="11" ry="3" fill="#0E2A2A" opacity="0.2"/>'
                '<path d="M-10 0C-6 -6 6 -6 10 0C6 4 -6 4 -10 0Z" fill="%s" stroke="%s" stroke-width="0.6"/>' % (g, mix(petal, INK, 0.3)))

    def ring(svg):
        return ('<ellipse cx="0" cy="1.8" rx="50" ry="16" fill="none" stroke="#1E4A50" stroke-width="1.6" opacity="0.35"/>'
                '<ellipse cx="0" cy="0" rx="50" ry="16" fill="none" stroke="%s" stroke-width="3" opacity="0.9"/>' % water)

    frames = 84
    parts = []
    for i in range(3):
        s0 = 1 + i * 14
        grow = motion([(1, {"scale": 0.1, "alpha": 0}), (s0, {"scale": 0.1, "alpha": 0}),
                       (s0 + 6, {"scale": 0.35, "alpha": 0.9}), (s0 + 50, {"scale": 1.25, "alpha": 0}),
                       (frames, {"scale": 0.1, "alpha": 0})], step=2)
        grow = [(fr, {"scaleX": p["scale"], "scaleY": p["scale"], "alpha": p["alpha"]}) for fr, p in grow]
        parts.append(Part("ring%d" % (i + 1), ring, (-54, -19, 54, 21), (0, 0), grow))
    bob = motion([(1, {"y": 0}), (6, {"y": 4}), (18, {"y": -2}), (30, {"y": 1}), (42, {"y": 0}), (frames, {"y": 0})])
    parts.append(Part("float", float_draw, (-12, -6, 12, 7), (0, 0), bob))
    # Rings start hidden at frame 1: their first keyframe says so.
    return parts, frames, 48


# A side twig with two leaves, springing back from its base after a tap.

def twig(rng, bark="#7A5A3C", leafc="#6AA040", light="#B0D878"):
    length = 90

    def draw(svg):
        g = svg.linear([(0, mix(bark, "#2A1A10", 0.4)), (0.5, bark), (1, mix(bark, "#E9C98E", 0.3))], 0, 0, 0, 1)
        x0 = -length / 2
        d = "M%s -3C%s -6 %s -8 %s -14L%s -12C%s -5 %s -1 %s 3Z" % (
            f(x0), f(x0 + 30), f(x0 + 60), f(x0 + length), f(x0 + length), f(x0 + 60), f(x0 + 30), f(x0))
        out = ['<path d="%s" fill="%s"/>' % (d, g)]
        lg = svg.linear([(0, light), (1, mix(leafc, INK, 0.3))], 0, 0, 0, 1)
        for lx, ang, ln in ((x0 + 48, -60, 26), (x0 + 72, 40, 30), (x0 + length, -15, 24)):
            ly = -3 - 11 * (lx - x0) / length
            out.append('<g transform="translate(%s %s) rotate(%s)"><path d="M0 0C%s -%s %s -%s %s 0C%s %s %s %s 0 0Z" fill="%s"/>'
                       '<path d="M0 0L%s 0" stroke="%s" stroke-width="0.8" opacity="0.6"/></g>' % (
                           f(lx), f(ly), f(ang), f(ln * 0.3), f(ln * 0.3), f(ln * 0.75), f(ln * 0.22), f(ln),
                           f(ln * 0.75), f(ln * 0.22), f(ln * 0.3), f(ln * 0.3), lg, f(ln * 0.9), mix(light, "#FFFFFF", 0.3)))
        out.append('<ellipse cx="%s" cy="-6" rx="3" ry="2" fill="%s" opacity="0.7"/>' % (f(x0 + 35), mix(bark, "#2A1A10", 0.5)))
        return "".join(out)

    frames = 78
    bend = spring("rotation", [11, -7, 4, -2], frames)
    return [Part("twig", draw, (-length / 2 - 4, -44, length / 2 + 30, 26), (-length / 2, 0), bend)], frames, 50


# A seed head (a dandelion clock): three seeds let go and drift off, then the head fills again.

def seeds(rng, stalk="#8A9A58"):
    # Seeds on the upper rim of the clock, each pointing out from its middle.
    tufts = [(18 * math.cos(math.radians(a)), -36 + 18 * math.sin(math.radians(a)), a + 90) for a in (-140, -90, -40)]

    def head(svg):
        st = svg.linear([(0, mix(stalk, "#FFFFFF", 0.2)), (1, mix(stalk, INK, 0.3))], 0, 0, 1, 0)
        out = ['<path d="M-1.5 34C-3 10 1 -20 -1 -30L1.5 -30C3 -20 0.5 10 1.5 34Z" fill="%s"/>' % st]
        fluff = svg.radial([(0, "#FFFFFF", 0.9), (0.7, "#F4F2EA", 0.55), (1, "#E8E4D8", 0)], 0.5, 0.5, 0.5)
        out.append('<circle cx="0" cy="-36" r="17" fill="%s"/>' % fluff)
        for i in range(14):
            t = 2 * math.pi * i / 14
            out.append('<path d="M0 -36L%s %s" stroke="#FFFFFF" stroke-width="0.7" opacity="0.7"/>' % (
                f(15 * math.cos(t)), f(-36 + 15 * math.sin(t))))
        out.append('<circle cx="0" cy="-36" r="3" fill="#B89A60"/>')
        return "".join(out)

    def one(svg):
        rays = "".join('<path d="M0 0L%s %s" stroke="#FFFFFF" stroke-width="0.6" opacity="0.9"/>' % (
            f(7 * math.cos(math.radians(a))), f(7 * math.sin(math.radians(a)))) for a in range(-175, 0, 17))
        return ('<path d="M0 0L0 6" stroke="#E0D8B8" stroke-width="0.8"/><ellipse cx="0" cy="7" rx="0.9" ry="1.8" fill="#C0A878"/>' +
                '<path d="M-7 0A7 6 0 0 1 7 0Z" fill="#FFFFFF" opacity="0.3"/>%s' % rays)

    frames = 90
    parts = [Part("head", head, (-20, -56, 20, 36), (0, 34), spring("rotation", [6, -3], 40) + [(frames, {"rotation": 0})])]
    for i, (x, y, turn) in enumerate(tufts):
        dx, dy = 40 + 22 * i, -30 - 14 * i
        drift = motion([(1, {"x": x, "y": y, "alpha": 1, "rotation": turn}),
                        (8 + 4 * i, {"x": x, "y": y, "alpha": 1, "rotation": turn}),
                        (52 + 4 * i, {"x": x + dx, "y": y + dy, "alpha": 0, "rotation": 15}),
                        (53 + 4 * i, {"x": x, "y": y, "alpha": 0, "rotation": turn}),
                        (frames, {"x": x, "y": y, "alpha": 1, "rotation": turn})])
        parts.append(Part("seed%d" % (i + 1), one, (-8, -9, 8, 10), (0, 0), drift))
    return parts, frames, 46


KINDS = {"ladybird": ladybird, "snail": snail, "flower": flower, "dew": dew, "ripple": ripple, "twig": twig,
         "seeds": seeds}

# Per level: (kind, where it would like to be as fractions of the picture, turn in degrees, scale, options).
SCENERY = {
    "A1": [("flower", 0.58, 0.72, 0, 1.0, {}), ("ladybird", 0.8, 0.45, 20, 1.0, {}),
           ("dew", 0.42, 0.36, 0, 1.0, {"colour": "#4E9A3A"})],
    "B1": [("dew", 0.72, 0.66, 0, 1.0, {"colour": "#5AA040", "light": "#B8E488"}), ("ladybird", 0.55, 0.45, -30, 1.0, {}),
           ("twig", 0.8, 0.3, 0, 1.0, {})],
    "C1": [("snail", 0.3, 0.46, 0, 1.0, {}), ("ladybird", 0.48, 0.27, 60, 1.0, {}),
           ("flower", 0.16, 0.78, 0, 0.9, {})],
    "D1": [("snail", 0.68, 0.6, -80, 0.9, {"shell": "#C8A860"}), ("ladybird", 0.42, 0.78, 10, 1.0, {}),
           ("twig", 0.7, 0.2, 0, 0.9, {"bark": "#5A4A3A"})],
    "D2": [("dew", 0.3, 0.33, 0, 1.0, {"colour": "#4E8A3A", "light": "#A8D880"}), ("snail", 0.68, 0.28, 0, 0.9, {}),
           ("ladybird", 0.28, 0.7, -15, 1.0, {})],
    "D3": [("ladybird", 0.3, 0.27, 30, 1.0, {}), ("twig", 0.7, 0.16, 0, 1.0, {"bark": "#4A3A30"}),
           ("dew", 0.28, 0.78, 0, 1.0, {})],
    "E1": [("flower", 0.75, 0.28, 0, 1.0, {"petal": "#E8402C", "centre": "#F8C030", "petals": 5}),
           ("dew", 0.78, 0.66, 0, 1.0, {}), ("ladybird", 0.38, 0.17, -10, 1.0, {})],
    "E2": [("twig", 0.23, 0.67, 0, 1.0, {"bark": "#6A5848"}), ("dew", 0.72, 0.78, 0, 1.0, {"colour": "#7A8A50"}),
           ("ladybird", 0.24, 0.28, 25, 1.0, {})],
    "F1": [("seeds", 0.12, 0.45, 0, 1.0, {}), ("flower", 0.44, 0.78, 0, 1.0, {"petal": "#5A7AE0", "centre": "#3A3A8A"}),
           ("ladybird", 0.82, 0.29, 40, 1.0, {})],
    "G1": [("ripple", 0.31, 0.83, 0, 1.0, {}), ("flower", 0.25, 0.46, 0, 1.0, {"petal": "#F8E0EC", "centre": "#F8C030", "petals": 10,
                                                                              "stalk": "#3E7A4A", "height": 50}),
           ("dew", 0.82, 0.3, 0, 1.0, {"colour": "#3E8A4A"})],
    "G2": [("flower", 0.26, 0.66, 0, 1.0, {"petal": "#F8D030", "centre": "#E89020", "petals": 6, "stalk": "#4E8A3A"}), ("snail", 0.22, 0.44, 0, 0.9, {"shell": "#D8B870"}),
           ("dew", 0.6, 0.28, 0, 1.0, {"colour": "#4E9A4A", "angle": 35})],
    "H1": [("snail", 0.24, 0.69, 0, 1.0, {"shell": "#E8C878"}), ("twig", 0.4, 0.29, 0, 1.1, {"leafc": "#9AAA48", "light": "#D8E098"}),
           ("ladybird", 0.55, 0.8, -40, 1.0, {})],
    "I1": [("flower", 0.62, 0.57, 0, 1.0, {"petal": "#F07A98", "centre": "#F5C400", "petals": 7, "stalk": "#2E6A2A"}),
           ("dew", 0.82, 0.34, 0, 1.0, {"colour": "#4E9A48", "light": "#B0E08A"}), ("ladybird", 0.4, 0.74, 15, 1.0, {})],
    "I2": [("dew", 0.7, 0.34, 0, 1.0, {"colour": "#3E7A34"}), ("snail", 0.55, 0.74, 0, 0.9, {}),
           ("twig", 0.82, 0.69, 0, 1.0, {"leafc": "#4A8A3A"})],
    "J1": [("dew", 0.16, 0.12, 0, 0.9, {"colour": "#5E9A4A", "light": "#B4DC8C"}), ("ladybird", 0.12, 0.47, 10, 1.0, {}),
           ("snail", 0.8, 0.9, 0, 0.9, {})],
}


# What covers the picture at the start view (zoom 0.85, the picture's middle at stage y 376): the page
# buttons, the tool row and the arrow panel, as stage x from the picture's middle and stage y, taken over
# the wide layout and the narrow one (iOS tablets, where the buttons stand 128 px further in). A thing under
# one of them could not be tapped, or its tap would turn the page.
START_ZOOM = 0.85
COVERED = [(-600, -360, 330, 450), (360, 600, 330, 450), (176, 626, -10, 131), (-424, 194, 654, 768)]
NARROW_HALF = 512


def _uncovered(x, y, r, width, height):
    """Whether a hit circle lies clear of the buttons and inside the narrow layout's screen at the start."""
    top = 437 if width > 1000 else 450
    sx, sy, sr = START_ZOOM * (x - width / 2), 376 + START_ZOOM * (y - top), START_ZOOM * r + 6
    if abs(sx) + sr > NARROW_HALF:
        return False
    for x0, x1, y0, y1 in COVERED:
        nx, ny = min(max(sx, x0), x1), min(max(sy, y0), y1)
        if math.hypot(sx - nx, sy - ny) < sr:
            return False
    return True


def _gap_to(centre, radius, polygons):
    return min(_distance(centre, p) for p in polygons) - radius


def place(key, width, height, areas):
    """Where each of a level's things goes: its wished-for spot, or the nearest point on a spiral round it
    that keeps the gaps. Raises ValueError when a thing finds no place."""
    gap = MIN_GAP if len(areas) > 1 else FAR_GAP
    placed = []
    for index, (kind, fx, fy, angle, scale, options) in enumerate(SCENERY[key], start=1):
        rng = random.Random("%s-%d" % (key, index))
        parts, frames, radius = KINDS[kind](rng, **options)
        r = radius * round(scale * HIT_SIZE.get(kind, SIZE[kind]), 2)
        scale = round(scale * SIZE[kind], 2)
        x0, y0 = fx * width, fy * height
        spot = None
        for step in range(0, 400):
            dist = 6 * step
            turns = max(1, step)
            for k in range(turns if step else 1):
                a = 2 * math.pi * k / turns
                x, y = x0 + dist * math.cos(a), y0 + dist * math.sin(a)
                if not (EDGE + r <= x <= width - EDGE - r and EDGE + r <= y <= height - EDGE - r):
                    continue
                if _gap_to((x, y), r, areas) < gap or not _uncovered(x, y, r, width, height):
                    continue
                if any(math.hypot(x - px, y - py) < r + pr + APART for px, py, pr in ((p["x"], p["y"], p["r"]) for p in placed)):
                    continue
                spot = (round(x), round(y))
                break
            if spot:
                break
        if not spot:
            raise ValueError("%s: no place for %s %d away from the creatures" % (key, kind, index))
        placed.append({"kind": kind, "name": "%s%d" % (kind, index), "x": spot[0], "y": spot[1], "r": r,
                       "angle": angle, "scale": scale, "parts": parts, "frames": frames, "radius": round(r / scale, 2) if kind in HIT_SIZE else radius})
    return placed


def part_svg(part):
    """The SVG text of one part: its drawing in a canvas that is its box, at the part's own origin."""
    svg = Svg(0, 0)
    body = part.draw(svg)
    x0, y0, x1, y1 = (math.floor(part.box[0]), math.floor(part.box[1]), math.ceil(part.box[2]), math.ceil(part.box[3]))
    w, h = x1 - x0, y1 - y0
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">\n' % (w, h, x0, y0, w, h)
    return head + "<defs>\n" + "\n".join(svg.defs) + "\n</defs>\n" + body + "\n</svg>\n", (x0, y0)


def _pose(p):
    return {k: (round(v, 3) if k in ("scaleX", "scaleY", "alpha") else round(v, 2)) for k, v in p.items()}


def symbols(key, things, art_dir="zoom/find/scenery"):
    """Library symbols and picture files of a level's things: {class: spec}, {file name: svg text}, and the
    children of Find_Scenery's frame."""
    syms, files, children = {}, {}, []
    for index, t in enumerate(things, start=1):
        thing = "Find_Scenery_%s_%d" % (key, index)
        kids = [{"name": "hit", "shape": {"type": "circle", "x": 0, "y": 0, "radius": t["radius"], "fill": "#000000",
                                          "fillAlpha": 0}}]
        for part in t["parts"]:
            stem = "%s-%d-%s" % (key.lower(), index, part.name.lower())
            text, (x0, y0) = part_svg(part)
            files[stem + ".svg"] = text
            art = "Find_SceneryArt_%s_%d_%s" % (key, index, part.name)
            syms[art] = {"kind": "bitmap", "art": art_dir + "/" + stem}
            px, py = part.pivot
            holder = "Find_SceneryPart_%s_%d_%s" % (key, index, part.name)
            syms[holder] = {"kind": "clip", "children": [{"picture": art, "x": x0 - px, "y": y0 - py}]}
            child = {"name": part.name, "symbol": holder, "x": px, "y": py}
            if part.keys:
                first = _pose(part.keys[0][1])
                rest = dict(first)
                if "x" in rest:
                    child["x"] = rest.pop("x")
                if "y" in rest:
                    child["y"] = rest.pop("y")
                child.update(rest)
                child["tween"] = True
                keys = []
                for fr, p in part.keys[1:]:
                    k = {"frame": fr, "tween": True}
                    k.update(_pose(p))
                    keys.append(k)
                child["keys"] = keys
            kids.append(child)
        syms[thing] = {"kind": "clip", "frames": t["frames"], "stops": [t["frames"]], "children": kids}
        child = {"name": t["name"], "frames": key, "symbol": thing, "x": t["x"], "y": t["y"]}
        if t["angle"]:
            child["rotation"] = t["angle"]
        if t["scale"] != 1:
            child["scale"] = t["scale"]
        children.append(child)
    return syms, files, children
