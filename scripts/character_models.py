#!/usr/bin/env python3
"""Writes the character parts that the built-in shapes cannot give, or give only at too many
triangles for a crowd (glTF, flat shaded): the bat's scalloped wings, the wasp's teardrop wings
each mob kind's details (its face, teeth and feet) and the spiked bolt in
assets/models/mobs/, and the royal
skin's cape and the boomerang's arm and tip in assets/models/player/.

A mob's details are low domes and spikes set on the surface of its body: eye whites with pupils
on them, brows, a mouth, tusks or fangs, feet on the ground; a handful of triangles each, so a
whole face costs less than one built-in sphere. They come as one model per colour (each colour
is one instanced run for a crowd, whether in one model or its own).

Each part is a thin slab with bevelled edges: two faces inset from the outline, joined to the
full outline by slanted faces, so its rim catches the light and the shape reads at phone size.
A wing's outline is star-shaped around a centre point, so each face is one fan; the cape is a
grid bent round the player's back. Wings and cape are white and their material gives the colour;
the details carry their colours (their material is white). Models have no levels of detail, so each wing stays under a hundred triangles for a
crowd of a thousand mobs. Shapes are made in the engine's left-handed space (the left wing
reaching out along -X from its pivot) and written mirrored into glTF's right-handed one, which
the loader mirrors back. Nothing is random, so a run writes the same bytes every time:
python3 scripts/character_models.py
"""
import math
import os

from flat_gltf import write_flat_model

MODELS = os.path.join(os.path.dirname(__file__), "..", "assets", "models")
WHITE = [1, 1, 1, 1]
EYE_WHITE = [0.98, 0.97, 0.92, 1]
BLACK = [0.05, 0.05, 0.05, 1]
HORN = [0.96, 0.91, 0.78, 1]
GLOW = [1, 0.88, 0.3, 1]
BAT = [0.46, 0.36, 0.75, 1]  # as materials/mobs/Bat.json, for the ears
BOW = [0.8, 0.56, 0.26, 1]  # as materials/mobs/Bow.json
# A kind's details come as one model per colour, named after it (GruntDetailsBlack.gltf).
COLOUR_NAMES = {tuple(EYE_WHITE): "White", tuple(BLACK): "Black", tuple(HORN): "Ivory", tuple(GLOW): "Glow",
                tuple(BAT): "Purple", tuple(BOW): "Leather"}

# The bat's left wing seen from above (x, z): the root at the body, the leading edge out to
# the wrist and the tip, then the trailing edge scalloped between three finger tips.
BAT_OUTLINE = [(0.0, 0.08), (-0.28, 0.17), (-0.55, 0.22), (-0.97, 0.04), (-0.76, -0.07),
               (-0.7, -0.33), (-0.53, -0.17), (-0.38, -0.38), (-0.24, -0.18), (-0.07, -0.27),
               (0.0, -0.1)]
BAT_CENTRE = (-0.36, -0.02)
BAT_RISE = 0.16  # height gained per unit out from the body
BAT_THICKNESS, BAT_BEVEL = 0.04, 0.82  # the flat faces shrink to this share of the outline

# The royal cape, in the torso's space: from the shoulders to the hem, its radius round the
# torso's centre and its half-spread (degrees) at the top and at the hem.
CAPE_TOP, CAPE_HEM, CAPE_POINT = 0.2, -0.38, 0.06
CAPE_RADIUS, CAPE_SPREAD = (0.25, 0.37), (62, 78)
CAPE_THICKNESS, CAPE_BEVEL = 0.04, 0.9

# The boomerang (held and thrown alike), in an arm's own space, X along the arm: its length
# from the elbow to the tip's end, its width at both ends and the bow of its edges; the white
# tip capping the end, a little thicker than the arm so that its rim shows. Both arms and both
# tips are the same models, turned.
BOOMERANG_ARM_LENGTH, BOOMERANG_ELBOW, BOOMERANG_END, BOOMERANG_BOW = 0.36, 0.12, 0.09, 0.012
BOOMERANG_ARM_THICKNESS, BOOMERANG_ARM_BEVEL = 0.05, 0.86
BOOMERANG_TIP_LENGTH, BOOMERANG_TIP_WIDTH = 0.08, 0.1
BOOMERANG_TIP_THICKNESS, BOOMERANG_TIP_BEVEL = 0.06, 0.7
BOOMERANG_ROUND_POINTS, BOOMERANG_EDGE_POINTS = 5, 4

# The wasp's left wing: a teardrop 0.64 long, narrow at the root, swept back and out.
WASP_LENGTH, WASP_WIDTH, WASP_SWEEP, WASP_LIFT = 0.64, 0.25, math.radians(37), math.radians(15)
WASP_THICKNESS, WASP_BEVEL, WASP_POINTS = 0.03, 0.8, 8


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def normalised(v):
    m = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / m for c in v]


def scaled(v, k):
    return [c * k for c in v]


def added(*vs):
    return [sum(v[i] for v in vs) for i in range(3)]


def facing(tri, outward):
    """The triangle wound so that its normal points to the side `outward` points to."""
    n = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
    return tri if sum(n[i] * outward[i] for i in range(3)) >= 0 else [tri[0], tri[2], tri[1]]


def on_ellipsoid(centre, radii, x, y):
    """The point of the body's front (+Z) at (x, y), and the surface's outward direction there."""
    dx, dy = (x - centre[0]) / radii[0], (y - centre[1]) / radii[1]
    dz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
    point = [x, y, centre[2] + radii[2] * dz]
    return point, normalised([dx / radii[0], dy / radii[1], dz / radii[2]])


def dome(centre, normal, a, b, height, sides, angle=0.0):
    """A low cone over an ellipse (half-axes a and b, the first turned `angle` degrees from
    the horizontal) lying on the surface at `centre`, its apex `height` out along `normal`."""
    n = normalised(normal)
    ref = [0, 0, 1] if abs(n[1]) > 0.9 else [0, 1, 0]
    t1 = normalised(cross(ref, n))
    t2 = cross(n, t1)
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    e1, e2 = added(scaled(t1, c), scaled(t2, s)), added(scaled(t1, -s), scaled(t2, c))
    apex = added(centre, scaled(n, height))
    ring = [added(centre, scaled(e1, a * math.cos(2 * math.pi * k / sides)),
                  scaled(e2, b * math.sin(2 * math.pi * k / sides))) for k in range(sides)]
    return [facing([apex, ring[k], ring[(k + 1) % sides]], n) for k in range(sides)]


def spike(base, radius, tip, sides=3):
    """The sides of a pyramid from a small ring round `base` to `tip`."""
    axis = normalised(sub(tip, base))
    ref = [1, 0, 0] if abs(axis[0]) < 0.9 else [0, 0, 1]
    t1 = normalised(cross(ref, axis))
    t2 = cross(axis, t1)
    ring = [added(base, scaled(t1, radius * math.cos(2 * math.pi * k / sides)),
                  scaled(t2, radius * math.sin(2 * math.pi * k / sides))) for k in range(sides)]
    tris = []
    for k in range(sides):
        a, b = ring[k], ring[(k + 1) % sides]
        tris.append(facing([a, b, tip], sub(scaled(added(a, b), 0.5), base)))
    return tris


def prism(start, end, radius, sides):
    """The sides of a thin rod from `start` to `end` (a bow limb, a string, a quiver)."""
    axis = normalised(sub(end, start))
    ref = [1, 0, 0] if abs(axis[0]) < 0.9 else [0, 0, 1]
    t1 = normalised(cross(ref, axis))
    t2 = cross(axis, t1)
    rims = [[added(p, scaled(t1, radius * math.cos(2 * math.pi * k / sides)),
                   scaled(t2, radius * math.sin(2 * math.pi * k / sides))) for k in range(sides)] for p in (start, end)]
    tris = []
    for k in range(sides):
        a, b, c, d = rims[0][k], rims[0][(k + 1) % sides], rims[1][(k + 1) % sides], rims[1][k]
        out = sub(scaled(added(a, b), 0.5), start)
        tris += [facing([a, b, c], out), facing([a, c, d], out)]
    return tris


def tilted(centre, axis, half):
    """The two ends of a part `half` long each way from `centre` along `axis`."""
    return sub(centre, scaled(axis, half)), added(centre, scaled(axis, half))


def eye(body, x, y, white, pupil, colours=(EYE_WHITE, BLACK)):
    """An eye on the body (centre, radii): a white dome (a, b, height, sides) and a pupil
    (a, b, height, sides) standing on its middle."""
    point, n = on_ellipsoid(body[0], body[1], x, y)
    a, b, h, sides = white
    pa, pb, ph, psides = pupil
    lifted = added(point, scaled(n, h * (1 - max(pa / a, pb / b)) + 0.004))
    return [(colours[0], dome(point, n, a, b, h, sides)), (colours[1], dome(lifted, n, pa, pb, ph, psides))]


def on_body(body, x, y, a, b, height, sides, angle=0.0, lift=0.0):
    point, n = on_ellipsoid(body[0], body[1], x, y)
    return dome(added(point, scaled(n, lift)), n, a, b, height, sides, angle)


def pair(make):
    """A part on both sides of the face: `make(side)` with side -1 (left) and 1 (right)."""
    return make(-1) + make(1)


def grunt_details():
    body = ([0, -0.25, 0], [0.44, 0.45, 0.39])
    parts = [(HORN, on_body(body, 0, -0.43, 0.24, 0.17, 0.04, 10))]
    for side in (-1, 1):
        parts += eye(body, 0.13 * side, 0.0, (0.1, 0.11, 0.035, 8), (0.045, 0.055, 0.015, 6), (HORN, BLACK))
        parts.append((BLACK, on_body(body, 0.13 * side, 0.125, 0.12, 0.034, 0.03, 6, 28 * side)))
        base, _ = on_ellipsoid(body[0], body[1], 0.09 * side, -0.19)
        parts.append((HORN, spike(base, 0.03, added(base, [0.015 * side, 0.12, 0.04]))))
        parts.append((BLACK, dome([0.2 * side, -0.7, 0.1], [0, 1, 0], 0.13, 0.17, 0.12, 8)))
        base, tip = tilted([0.24 * side, 0.26, 0.02], [0.309 * side, 0.951, 0], 0.18)
        parts.append((HORN, spike(base, 0.085, tip, 6)))
    parts.append((BLACK, on_body(body, 0, -0.2, 0.15, 0.045, 0.02, 8)))
    return merge(parts)


def archer_details():
    hood = ([0, 0.22, -0.02], [0.23, 0.22, 0.23])
    face_point, face_normal = on_ellipsoid(hood[0], hood[1], 0, 0.19)
    parts = [(BLACK, dome(face_point, face_normal, 0.15, 0.12, 0.03, 8))]
    for side in (-1, 1):
        parts.append((BOW, on_body(hood, 0.06 * side, 0.2, 0.035, 0.045, 0.015, 6, 0, 0.022)))
    # The bow held out in front: two limbs from the grip back to the string's ends.
    for side in (-1, 1):
        parts.append((BOW, prism([0, 0.05, 0.5], [0.42 * side, 0.12, 0.3], 0.035, 4)))
    parts.append((BLACK, prism([-0.42, 0.12, 0.3], [0.42, 0.12, 0.3], 0.012, 3)))
    # The quiver on the back, tilted, three feathers out of its mouth.
    axis = [0.208, 0.907, -0.367]
    bottom, top = tilted([0.13, -0.02, -0.24], axis, 0.2)
    parts.append((BOW, prism(bottom, top, 0.075, 6)))
    for offset in ([-0.035, 0, 0.01], [0.035, 0, 0.01], [0, 0, -0.035]):
        base = added(top, offset)
        parts.append((BOW, spike(base, 0.028, added(base, scaled(axis, 0.13)))))
    return merge(parts)


def bomber_details():
    body = ([0, -0.28, 0], [0.42, 0.42, 0.42])
    parts = [(EYE_WHITE, on_body(body, 0, -0.37, 0.15, 0.05, 0.025, 8))]
    for side in (-1, 1):
        parts += eye(body, 0.14 * side, -0.13, (0.1, 0.12, 0.04, 8), (0.045, 0.055, 0.015, 6))
        parts.append((EYE_WHITE, on_body(body, 0.14 * side, 0.0, 0.11, 0.03, 0.03, 6, -25 * side)))
        parts.append((EYE_WHITE, dome([0.18 * side, -0.7, 0.08], [0, 1, 0], 0.11, 0.15, 0.1, 8)))
    return merge(parts)


def bat_details():
    body = ([0, 0.1, 0], [0.22, 0.21, 0.22])
    parts = []
    for side in (-1, 1):
        base, tip = tilted([0.11 * side, 0.36, 0], [0.309 * side, 0.951, 0], 0.12)
        parts.append((BAT, spike(base, 0.065, tip, 4)))
        parts.append((GLOW, on_body(body, 0.085 * side, 0.17, 0.06, 0.07, 0.03, 8)))
        base, _ = on_ellipsoid(body[0], body[1], 0.045 * side, 0.0)
        parts.append((EYE_WHITE, spike(base, 0.022, added(base, [0, -0.09, 0.02]))))
    return merge(parts)


def abdomen_band(z, width, centre, radii, tilt, sides=8):
    """A black band round the wasp's abdomen (an ellipsoid tilted `tilt` degrees about X) at
    `z` along it, standing a little proud of the surface."""
    c, s = math.cos(math.radians(tilt)), math.sin(math.radians(tilt))

    def place(p):
        return [centre[0] + p[0], centre[1] + p[1] * c - p[2] * s, centre[2] + p[1] * s + p[2] * c]

    rings = []
    for zz in (z - width, z + width):
        k = math.sqrt(max(0.0, 1 - (zz / radii[2]) ** 2)) * 1.1
        rings.append([[radii[0] * k * math.cos(2 * math.pi * j / sides), radii[1] * k * math.sin(2 * math.pi * j / sides), zz]
                      for j in range(sides)])
    tris = []
    for j in range(sides):
        a, b = rings[0][j], rings[0][(j + 1) % sides]
        cc, d = rings[1][(j + 1) % sides], rings[1][j]
        out = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0]
        tris += [facing([a, b, cc], out), facing([a, cc, d], out)]
    return [[place(v) for v in t] for t in tris]


def wasp_details():
    head = ([0, 0.14, 0.2], [0.125, 0.115, 0.11])
    abdomen = ([0, 0.06, -0.26], [0.17, 0.16, 0.3], -12)
    parts = [(BLACK, abdomen_band(z, 0.04, *abdomen)) for z in (0.06, -0.12)]
    base, tip = tilted([0, -0.033, -0.652], [0, -0.242, -0.970], 0.076)
    parts.append((BLACK, spike(base, 0.07, tip, 5)))
    for side in (-1, 1):
        parts.append((BLACK, on_body(head, 0.075 * side, 0.16, 0.06, 0.08, 0.04, 8)))
        base, _ = on_ellipsoid(head[0], head[1], 0.04 * side, 0.24)
        parts.append((BLACK, spike(base, 0.015, added(base, [0.04 * side, 0.12, 0.06]))))
    return merge(parts)


def bolt():
    """The bolt: a low orb of diameter 1 (scaled with the bolt) and four flame spikes round it.
    It is drawn unlit, so its facets do not show."""
    tris = []
    sides, rings = 6, 3
    def at(i, j):
        a, b = 2 * math.pi * i / sides, math.pi * j / rings - math.pi / 2
        return [0.5 * math.cos(b) * math.cos(a), 0.5 * math.sin(b), 0.5 * math.cos(b) * math.sin(a)]
    for i in range(sides):
        for j in range(rings):
            a, b, c, d = at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)
            centre = scaled(added(a, b, c, d), 0.25)
            if j > 0:
                tris.append(facing([a, b, c], centre))
            if j < rings - 1:
                tris.append(facing([a, c, d], centre))
    for direction in ([1, 0, 0], [-1, 0, 0], [0, 0, 1], [0, 0, -1]):
        tris += spike(scaled(direction, 0.3), 0.2, scaled(direction, 0.95), 4)
    return tris


def merge(parts):
    """One primitive per colour, in the order the colours first come."""
    by_colour = {}
    for colour, tris in parts:
        by_colour.setdefault(tuple(colour), []).extend(tris)
    return [(list(c), t) for c, t in by_colour.items()]


def bevelled_slab(outline, centre, thickness, bevel, height):
    """Triangles of a slab over `outline` (x, z points, counter-clockwise seen from above),
    `height(x, z)` lifting every point: the full outline at the bottom, the top the outline
    shrunk to `bevel` towards `centre`, joined by one slanted face per edge."""
    def inset(p):
        return (centre[0] + (p[0] - centre[0]) * bevel, centre[1] + (p[1] - centre[1]) * bevel)

    def at(p, dy):
        return [p[0], height(p[0], p[1]) + dy, p[1]]

    half = thickness / 2
    tris = []
    n = len(outline)
    top_centre, bottom_centre = at(centre, half), at(centre, -half)
    for k in range(n):
        a, b = outline[k], outline[(k + 1) % n]
        ia, ib = inset(a), inset(b)
        tris.append([top_centre, at(ib, half), at(ia, half)])
        tris.append([bottom_centre, at(a, -half), at(b, -half)])
        tris.append([at(ia, half), at(ib, half), at(b, -half)])
        tris.append([at(ia, half), at(b, -half), at(a, -half)])
    return tris


def cape():
    """The cape behind the torso (its centre at the torso's): a band bent round the back, wider
    and further out towards the hem, its hem dipping in a shallow point at the middle."""
    columns, rows = 8, 3
    def surface(u, v, out):
        # u from -1 (the left edge) to 1, v from 0 (the shoulders) to 1 (the hem).
        angle = u * math.radians(CAPE_SPREAD[0] + (CAPE_SPREAD[1] - CAPE_SPREAD[0]) * v)
        radius = CAPE_RADIUS[0] + (CAPE_RADIUS[1] - CAPE_RADIUS[0]) * v + out
        y = CAPE_TOP + (CAPE_HEM - CAPE_TOP) * v - CAPE_POINT * v * (1 - abs(u))
        return [radius * math.sin(angle), y, -radius * math.cos(angle)]
    half = CAPE_THICKNESS / 2
    inset = lambda u, v: (u * CAPE_BEVEL, 0.5 + (v - 0.5) * CAPE_BEVEL)
    tris = []
    for i in range(columns):
        for j in range(rows):
            u0, u1 = -1 + 2 * i / columns, -1 + 2 * (i + 1) / columns
            v0, v1 = j / rows, (j + 1) / rows
            for side in (1, -1):
                a, b = surface(*inset(u0, v0), side * half), surface(*inset(u1, v0), side * half)
                c, d = surface(*inset(u1, v1), side * half), surface(*inset(u0, v1), side * half)
                quad = [[a, b, c], [a, c, d]] if side > 0 else [[a, c, b], [a, d, c]]
                tris += quad
    # The rim round the outline, in order: the top edge left to right, down the right edge,
    # the hem right to left, up the left edge.
    rim = ([(-1 + 2 * i / columns, 0.0) for i in range(columns)] +
           [(1.0, j / rows) for j in range(rows)] +
           [(1 - 2 * i / columns, 1.0) for i in range(columns)] +
           [(-1.0, 1 - j / rows) for j in range(rows)])
    for k in range(len(rim)):
        p, q = rim[k], rim[(k + 1) % len(rim)]
        po, qo = surface(*inset(*p), half), surface(*inset(*q), half)
        pi, qi = surface(*inset(*p), -half), surface(*inset(*q), -half)
        pm, qm = surface(*p, 0.0), surface(*q, 0.0)
        tris += [[po, pm, qm], [po, qm, qo], [pm, pi, qi], [pm, qi, qm]]
    return tris


def mirrored(tris):
    """X flipped and each triangle wound the other way to face out: the other wing, or a shape
    carried between the engine's space and glTF's."""
    return [[[-v[0], v[1], v[2]] for v in (t[0], t[2], t[1])] for t in tris]


def bat_wing():
    return bevelled_slab(BAT_OUTLINE, BAT_CENTRE, BAT_THICKNESS, BAT_BEVEL, lambda x, z: -x * BAT_RISE)


def wasp_wing():
    # The teardrop in its own frame (u along the wing, v across), then swept back and lifted.
    points = []
    steps = WASP_POINTS
    for k in range(steps):
        t = math.pi * 2 * k / steps
        u = WASP_LENGTH * (1 - math.cos(t)) / 2
        v = WASP_WIDTH / 2 * math.sin(t) * (u / WASP_LENGTH) ** 0.6
        points.append((u, v))
    direction = (-math.cos(WASP_SWEEP), -math.sin(WASP_SWEEP))
    side = (direction[1], -direction[0])

    def place(p):
        return (direction[0] * p[0] + side[0] * p[1], direction[1] * p[0] + side[1] * p[1])

    outline = [place(p) for p in points]
    # Wound counter-clockwise seen from above, as the slab expects.
    area = sum(outline[k][0] * outline[(k + 1) % steps][1] - outline[(k + 1) % steps][0] * outline[k][1]
               for k in range(steps))
    if area < 0:
        outline.reverse()
    centre = place((WASP_LENGTH * 0.55, 0.0))
    lift = math.tan(WASP_LIFT)
    return bevelled_slab(outline, centre, WASP_THICKNESS, WASP_BEVEL,
                         lambda x, z: lift * math.hypot(x, z))


def boomerang_arm():
    """One arm along +X from the elbow (rounded, where the other arm meets it) to the tip's
    end, narrowing towards the tip, both edges bowed a little: an aerofoil once bevelled."""
    half_length = BOOMERANG_ARM_LENGTH / 2
    points = []
    # The elbow's round end, from one edge round to the other.
    for k in range(BOOMERANG_ROUND_POINTS + 1):
        t = math.pi / 2 + math.pi * k / BOOMERANG_ROUND_POINTS
        points.append((-half_length + BOOMERANG_ELBOW / 2 * math.cos(t), BOOMERANG_ELBOW / 2 * math.sin(t)))
    # Along the one edge to the tip's end, across it, and back along the other.
    steps = BOOMERANG_EDGE_POINTS
    edge = []
    for k in range(1, steps + 1):
        u = k / steps
        width = BOOMERANG_ELBOW + (BOOMERANG_END - BOOMERANG_ELBOW) * u
        edge.append((-half_length + BOOMERANG_ARM_LENGTH * u, width / 2 + BOOMERANG_BOW * math.sin(math.pi * u)))
    points += [(x, -z) for x, z in edge]
    points += [(x, z) for x, z in reversed(edge)]
    return bevelled_slab(counter_clockwise(points), (0.0, 0.0), BOOMERANG_ARM_THICKNESS, BOOMERANG_ARM_BEVEL,
                         lambda x, z: 0.0)


def boomerang_tip():
    """The cap over an arm's end: flat where it sits on the arm, round at the outer end."""
    half = BOOMERANG_TIP_LENGTH / 2
    radius = BOOMERANG_TIP_WIDTH / 2
    points = [(-half, radius), (-half, -radius)]
    for k in range(BOOMERANG_ROUND_POINTS + 1):
        t = -math.pi / 2 + math.pi * k / BOOMERANG_ROUND_POINTS
        points.append((half - radius + radius * math.cos(t), radius * math.sin(t)))
    return bevelled_slab(counter_clockwise(points), (0.0, 0.0), BOOMERANG_TIP_THICKNESS, BOOMERANG_TIP_BEVEL,
                         lambda x, z: 0.0)


def counter_clockwise(outline):
    """The outline wound counter-clockwise seen from above, as the slab expects."""
    n = len(outline)
    area = sum(outline[k][0] * outline[(k + 1) % n][1] - outline[(k + 1) % n][0] * outline[k][1] for k in range(n))
    return list(reversed(outline)) if area < 0 else outline


def write(folder, name, parts):
    """parts: (colour, triangles) pairs, one primitive each."""
    os.makedirs(os.path.join(MODELS, folder), exist_ok=True)
    write_flat_model(os.path.join(MODELS, folder, name + ".gltf"), name, parts, "scripts/character_models.py", digits=6)


def main():
    for name, tris in (("BatWing", bat_wing()), ("WaspWing", wasp_wing())):
        write("mobs", name + "Left", [(WHITE, mirrored(tris))])
        write("mobs", name + "Right", [(WHITE, tris)])
    write("mobs", "Bolt", [(WHITE, mirrored(bolt()))])
    write("player", "Cape", [(WHITE, mirrored(cape()))])
    write("player", "BoomerangArm", [(WHITE, mirrored(boomerang_arm()))])
    write("player", "BoomerangTip", [(WHITE, mirrored(boomerang_tip()))])
    # A colour a kind no longer uses leaves no model behind.
    for name in os.listdir(os.path.join(MODELS, "mobs")):
        if "Details" in name:
            os.remove(os.path.join(MODELS, "mobs", name))
    for kind, details in (("Grunt", grunt_details), ("Archer", archer_details), ("Bomber", bomber_details),
                          ("Bat", bat_details), ("Wasp", wasp_details)):
        for colour, tris in details():
            write("mobs", kind + "Details" + COLOUR_NAMES[tuple(colour)], [(colour, mirrored(tris))])


if __name__ == "__main__":
    main()
