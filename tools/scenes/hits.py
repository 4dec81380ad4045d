"""Hit areas a fingertip can hit: each creature's outline grown by a margin and filled, as one simple polygon.

The outline is rasterised (nonzero winding, pixel centres) into rows of runs, grown by a disc, its enclosed
holes filled (between legs, antennae and tail), cut where two creatures' areas meet so that every pixel goes
to the nearer outline, traced along the pixel edges and simplified. Everything is in picture pixels and
integer arithmetic where it can be, so the same outlines always give the same polygons.
"""
import math

# How far an area reaches beyond the outline, in picture pixels: at the start zoom 0.85 that is 27 stage px,
# more than a fingertip's 24 and well short of 40, where a tap must still miss.
GROW = 32
# How far the simplified polygon may stray from the traced one.
TOLERANCE = 1.0


def _runs_of_polygon(poly):
    """{row: [(x0, x1), ...]} of the pixels whose centres lie inside the polygon (nonzero winding)."""
    ys = [p[1] for p in poly]
    rows = {}
    n = len(poly)
    for row in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
        yc = row + 0.5
        crossings = []
        for i in range(n):
            (ax, ay), (bx, by) = poly[i], poly[(i + 1) % n]
            if (ay <= yc) != (by <= yc):
                crossings.append((ax + (yc - ay) * (bx - ax) / (by - ay), 1 if by > ay else -1))
        crossings.sort()
        winding, start, runs = 0, 0.0, []
        for x, d in crossings:
            if winding == 0:
                start = x
            winding += d
            if winding == 0:
                x0, x1 = math.ceil(start - 0.5), math.ceil(x - 0.5)
                if x1 > x0:
                    runs.append((x0, x1))
        if runs:
            rows[row] = _merge(runs)
    return rows


def _merge(runs):
    runs = sorted(runs)
    out = [list(runs[0])]
    for a, b in runs[1:]:
        if a <= out[-1][1]:
            out[-1][1] = max(out[-1][1], b)
        else:
            out.append([a, b])
    return [tuple(r) for r in out]


def _grow(rows, r):
    """The runs of every pixel within r of a pixel of `rows` (centre to centre)."""
    reach = [(dy, math.isqrt(r * r - dy * dy)) for dy in range(-r, r + 1)]
    out = {}
    for row in range(min(rows) - r, max(rows) + r + 1):
        runs = []
        for dy, hw in reach:
            for a, b in rows.get(row + dy, ()):
                runs.append((a - hw, b + hw))
        if runs:
            out[row] = _merge(runs)
    return out


def _parts(rows):
    """The 4-connected parts of a mask: a list of (row, run) lists."""
    keys = [(row, run) for row in sorted(rows) for run in rows[row]]
    index = {k: i for i, k in enumerate(keys)}
    parent = list(range(len(keys)))

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for row in sorted(rows):
        below = rows.get(row + 1, ())
        for a, b in rows[row]:
            for c, d in below:
                if max(a, c) < min(b, d):
                    parent[find(index[(row, (a, b))])] = find(index[(row + 1, (c, d))])
    parts = {}
    for k in keys:
        parts.setdefault(find(index[k]), []).append(k)
    return [parts[r] for r in sorted(parts, key=lambda r: index[parts[r][0]])]


def _fill_holes(rows):
    """The mask with every clear pixel that the outside cannot reach (4-neighbours) set."""
    x0 = min(a for runs in rows.values() for a, _ in runs) - 1
    x1 = max(b for runs in rows.values() for _, b in runs) + 1
    y0, y1 = min(rows) - 1, max(rows) + 1
    gaps = {}
    for row in range(y0, y1 + 1):
        at, free = x0, []
        for a, b in rows.get(row, ()):
            if a > at:
                free.append((at, a))
            at = b
        if x1 > at:
            free.append((at, x1))
        gaps[row] = free
    out = {row: list(runs) for row, runs in rows.items()}
    for part in _parts(gaps):
        if any(row in (y0, y1) or a == x0 or b == x1 for row, (a, b) in part):
            continue
        for row, run in part:
            out.setdefault(row, []).append(run)
    return {row: _merge(runs) for row, runs in out.items()}


def _largest_part(rows):
    parts = _parts(rows)
    best = max(parts, key=lambda p: sum(b - a for _, (a, b) in p))
    out = {}
    for row, run in best:
        out.setdefault(row, []).append(run)
    return out


def _close_diagonals(rows):
    """Sets a pixel wherever two set pixels touch only at a corner, so the traced edge never meets itself.
    Returns the mask and whether anything changed."""
    out, changed = {row: list(runs) for row, runs in rows.items()}, False
    for row in sorted(rows):
        for a, b in rows[row]:
            for c, d in rows.get(row + 1, ()):
                if c == b:
                    out[row + 1].append((b - 1, b))
                    changed = True
                elif d == a:
                    out[row + 1].append((a, a + 1))
                    changed = True
    return {row: _merge(runs) for row, runs in out.items()}, changed


def _trace(rows):
    """The boundary of a mask in one part without holes, along pixel edges (the inside on the right-hand side
    going round, which is clockwise on screen)."""
    x0 = min(a for runs in rows.values() for a, _ in runs)
    x1 = max(b for runs in rows.values() for _, b in runs)
    y0 = min(rows)
    bitmap = {}
    for row, runs in rows.items():
        line = bytearray(x1 - x0)
        for a, b in runs:
            line[a - x0:b - x0] = b"\x01" * (b - a)
        bitmap[row] = line

    def on(x, y):
        line = bitmap.get(y)
        return line is not None and x0 <= x < x1 and line[x - x0] == 1

    start = (rows[y0][0][0], y0)
    # At a corner (x, y) heading d, the pixel ahead on the left and the one ahead on the right.
    ahead = {(1, 0): ((0, -1), (0, 0)), (0, 1): ((0, 0), (-1, 0)), (-1, 0): ((-1, 0), (-1, -1)), (0, -1): ((-1, -1), (0, -1))}
    x, y, d = start[0], start[1], (1, 0)
    corners = []
    while True:
        corners.append((x, y))
        x, y = x + d[0], y + d[1]
        (lx, ly), (rx, ry) = ahead[d]
        if on(x + lx, y + ly):
            d = (d[1], -d[0])  # turn left
        elif not on(x + rx, y + ry):
            d = (-d[1], d[0])  # turn right
        if (x, y) == start:
            break
    # only the corners where the edge turns
    turns = []
    n = len(corners)
    for i in range(n):
        (ax, ay), (bx, by), (cx, cy) = corners[i - 1], corners[i], corners[(i + 1) % n]
        if (bx - ax, by - ay) != (cx - bx, cy - by):
            turns.append((bx, by))
    return turns


def _simplify(loop, tolerance):
    """Douglas-Peucker on a closed loop, split at its first point and the point farthest from it."""
    far = max(range(len(loop)), key=lambda i: (loop[i][0] - loop[0][0]) ** 2 + (loop[i][1] - loop[0][1]) ** 2)

    def chain(points):
        keep = [False] * len(points)
        keep[0] = keep[-1] = True
        stack = [(0, len(points) - 1)]
        while stack:
            i, j = stack.pop()
            (ax, ay), (bx, by) = points[i], points[j]
            dx, dy = bx - ax, by - ay
            ln = math.hypot(dx, dy)
            worst, at = -1.0, -1
            for k in range(i + 1, j):
                px, py = points[k]
                dist = abs(dy * (px - ax) - dx * (py - ay)) / ln if ln else math.hypot(px - ax, py - ay)
                if dist > worst:
                    worst, at = dist, k
            if worst > tolerance:
                keep[at] = True
                stack += [(i, at), (at, j)]
        return [p for p, k in zip(points, keep) if k]

    first = chain(loop[:far + 1])
    second = chain(loop[far:] + loop[:1])
    return first[:-1] + second[:-1]


def _crosses(loop):
    """Whether two edges of a closed loop that are not neighbours cross or touch."""
    n = len(loop)

    def orient(a, b, c):
        v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        return (v > 0) - (v < 0)

    def within(a, b, c):
        return min(a[0], b[0]) <= c[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= c[1] <= max(a[1], b[1])

    for i in range(n):
        a, b = loop[i], loop[(i + 1) % n]
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            c, d = loop[j], loop[(j + 1) % n]
            o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
            if o1 != o2 and o3 != o4:
                return True
            if (o1 == 0 and within(a, b, c)) or (o2 == 0 and within(a, b, d)) or \
                    (o3 == 0 and within(c, d, a)) or (o4 == 0 and within(c, d, b)):
                return True
    return False


def _distance(p, poly):
    """Distance from a point to a filled polygon (0 inside it, nonzero winding)."""
    px, py = p
    best, winding = float("inf"), 0
    n = len(poly)
    for i in range(n):
        (ax, ay), (bx, by) = poly[i], poly[(i + 1) % n]
        dx, dy = bx - ax, by - ay
        ln2 = dx * dx + dy * dy
        t = 0.0 if ln2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ln2))
        ex, ey = ax + t * dx - px, ay + t * dy - py
        best = min(best, ex * ex + ey * ey)
        if (ay <= py) != (by <= py):
            if ax + (py - ay) * dx / dy > px:
                winding += 1 if by > ay else -1
    return 0.0 if winding else math.sqrt(best)


def _cut(grown, outlines):
    """Gives every pixel that several grown areas hold to the creature whose outline is nearest (the lower
    number on a tie)."""
    for row in sorted(set().union(*[g.keys() for g in grown])):
        claims = {}
        for k, g in enumerate(grown):
            for a, b in g.get(row, ()):
                for x in range(a, b):
                    claims.setdefault(x, []).append(k)
        lose = [[] for _ in grown]
        for x, ks in claims.items():
            if len(ks) < 2:
                continue
            p = (x + 0.5, row + 0.5)
            near = min(ks, key=lambda k: (_distance(p, outlines[k]), k))
            for k in ks:
                if k != near:
                    lose[k].append(x)
        for k, xs in enumerate(lose):
            if xs:
                gone = set(xs)
                keep = [x for a, b in grown[k][row] for x in range(a, b) if x not in gone]
                grown[k][row] = _merge([(x, x + 1) for x in keep]) if keep else []


def areas(outlines, width, height, grow=GROW, tolerance=TOLERANCE):
    """One simple polygon per outline: the outline grown by `grow` picture px and filled, cut against the
    others, kept inside the picture."""
    grown = [_fill_holes(_grow(_runs_of_polygon(outline), grow)) for outline in outlines]
    if len(grown) > 1:
        _cut(grown, outlines)
    out = []
    for k, g in enumerate(grown):
        rows = {}
        for row, runs in g.items():
            kept = [(max(a, 0), min(b, width)) for a, b in runs if min(b, width) > max(a, 0)]
            if 0 <= row < height and kept:
                rows[row] = kept
        if not rows:
            raise ValueError("creature %d has no hit area inside the picture" % (k + 1))
        rows = _fill_holes(_largest_part(rows))
        changed = True
        while changed:
            rows, changed = _close_diagonals(rows)
            rows = _fill_holes(rows)
        loop = _simplify(_trace(rows), tolerance)
        if _crosses(loop):
            raise ValueError("the hit area of creature %d crosses itself" % (k + 1))
        out.append(loop)
    return out
