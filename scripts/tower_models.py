#!/usr/bin/env python3
"""Writes the towers', essentials' and pot's models in assets/models/towers/ (glTF).

Each model is one mesh coloured from a small palette picture, so a whole tower part is one
draw however many pieces and colours it has: every triangle's texture coordinates sit in the
middle of its colour's cell, so the cell's colour fills it exactly at any distance. The forms
are bevelled prisms (any star-shaped outline, extruded with chamfered edges) and lathed
profiles, placed with turns and offsets; a tower's turning, swinging or spinning part is a
model of its own under the object its animation moves.

Coordinates here are the game's (+X right, +Y up, +Z forward, metres); the writer mirrors X
into glTF's right-handed space, which the loader mirrors back. Standard library only, and the
output is the same byte for byte on every run: python3 scripts/tower_models.py
(--check only compares, for the tests).
"""
import base64
import json
import math
import os
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "models", "towers")

# The palette, one cell of CELL x CELL pixels per colour, GRID cells a row.
PALETTE = [
    ("stone", (150, 152, 162)), ("stoneDark", (88, 90, 102)), ("stoneLight", (196, 198, 206)),
    ("wood", (150, 92, 46)), ("woodDark", (98, 58, 30)), ("woodLight", (196, 140, 82)),
    ("steel", (212, 218, 228)), ("iron", (62, 64, 74)), ("gold", (242, 190, 40)),
    ("red", (214, 44, 36)), ("redDark", (150, 26, 24)), ("tan", (242, 172, 66)),
    ("purple", (128, 56, 170)), ("purpleDark", (80, 32, 112)), ("bone", (244, 238, 216)),
    ("straw", (236, 208, 122)), ("strawDark", (196, 160, 78)), ("white", (246, 246, 246)),
    ("hazard", (255, 204, 28)), ("black", (36, 36, 40)), ("mud", (70, 58, 34)),
    ("slime", (132, 226, 56)), ("slimeLight", (196, 250, 120)), ("moss", (76, 132, 50)),
    ("blue", (40, 92, 226)), ("blueDark", (26, 52, 150)), ("copper", (214, 122, 62)),
    ("glow", (150, 242, 255)), ("wagonBlue", (40, 116, 216)), ("wheel", (66, 46, 30)),
    ("clay", (204, 112, 62)), ("clayCream", (238, 210, 152)), ("clayDark", (134, 62, 32)),
    ("inside", (44, 22, 12)), ("rope", (176, 150, 100)), ("lamp", (255, 230, 120)),
    ("crystal", (90, 250, 216)), ("leaf", (90, 170, 60)),
]
CELL = 4
GRID = 8
COLOUR = {name: i for i, (name, _) in enumerate(PALETTE)}


# ---- vectors -------------------------------------------------------------------------------

def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(v):
    m = math.sqrt(dot(v, v)) or 1.0
    return [c / m for c in v]


# ---- parts: lists of triangles ---------------------------------------------------------------
# A triangle is (corners, outward, colour, normals): `outward` only tells which side is the
# front, `normals` (or None for a flat face) are the corners' shading normals.

def tri(a, b, c, outward, colour, normals=None):
    return (a, b, c, outward, colour, normals)


def quad(a, b, c, d, outward, colour):
    return [tri(a, b, c, outward, colour), tri(a, c, d, outward, colour)]


def transformed(part, fn, fn_dir):
    return [(fn(t[0]), fn(t[1]), fn(t[2]), fn_dir(t[3]), t[4],
             None if t[5] is None else [unit(fn_dir(n)) for n in t[5]]) for t in part]


def moved(part, offset):
    return transformed(part, lambda p: add(p, offset), lambda d: d)


def scaled(part, s):
    # Normals scale by the inverse, so they stay square to the stretched faces.
    return transformed(part, lambda p: [p[0] * s[0], p[1] * s[1], p[2] * s[2]],
                       lambda d: [d[0] / s[0], d[1] / s[1], d[2] / s[2]])


def turned(part, axis, degrees):
    """Turned about the X, Y or Z axis through the origin, as the game turns a transform."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    i, j = {"x": (1, 2), "y": (2, 0), "z": (0, 1)}[axis]

    def turn(p):
        q = list(p)
        q[i], q[j] = c * p[i] - s * p[j], s * p[i] + c * p[j]
        return q
    return transformed(part, turn, turn)


def placed(part, at=(0, 0, 0), turns=(), size=None):
    if size is not None:
        part = scaled(part, size)
    for axis, degrees in turns:
        part = turned(part, axis, degrees)
    return moved(part, list(at))


def inset(outline, amount):
    """The outline with every edge moved `amount` inwards (corners mitred, the mitre held to
    three times `amount` so sharp notches stay in place)."""
    n = len(outline)
    area = sum(outline[k][0] * outline[(k + 1) % n][1] - outline[(k + 1) % n][0] * outline[k][1] for k in range(n))
    sign = 1.0 if area > 0 else -1.0

    def inward(a, b):
        dx, dz = b[0] - a[0], b[1] - a[1]
        m = math.hypot(dx, dz) or 1.0
        return (-dz / m * sign, dx / m * sign)
    out = []
    for k in range(n):
        n1 = inward(outline[k - 1], outline[k])
        n2 = inward(outline[k], outline[(k + 1) % n])
        k1 = 1.0 + n1[0] * n2[0] + n1[1] * n2[1]
        mx, mz = ((n1[0] + n2[0]) / k1 * amount, (n1[1] + n2[1]) / k1 * amount) if k1 > 1e-6 else (0.0, 0.0)
        m = math.hypot(mx, mz)
        if m > 3 * amount:
            mx, mz = mx * 3 * amount / m, mz * 3 * amount / m
        out.append((outline[k][0] + mx, outline[k][1] + mz))
    return out


def convex(outline):
    n = len(outline)
    turns = [(outline[(k + 1) % n][0] - outline[k][0]) * (outline[(k + 2) % n][1] - outline[(k + 1) % n][1]) -
             (outline[(k + 1) % n][1] - outline[k][1]) * (outline[(k + 2) % n][0] - outline[(k + 1) % n][0])
             for k in range(n)]
    return all(t >= -1e-12 for t in turns) or all(t <= 1e-12 for t in turns)


def cap(ring, y, up, colour, centre):
    """A flat cap: a fan from a corner when the outline is convex, else from `centre`."""
    n = len(ring)
    if convex(ring):
        return [tri([ring[0][0], y, ring[0][1]], [ring[k][0], y, ring[k][1]], [ring[k + 1][0], y, ring[k + 1][1]],
                    [0, up, 0], colour) for k in range(1, n - 1)]
    return [tri([centre[0], y, centre[1]], [ring[k][0], y, ring[k][1]],
                [ring[(k + 1) % n][0], y, ring[(k + 1) % n][1]], [0, up, 0], colour) for k in range(n)]


def prism(outline, y0, y1, colour, bevel=0.0, top=None, bottom=None, centre=(0.0, 0.0), under=False,
          bevel_under=False, round_sides=False):
    """An outline in the XZ plane (star-shaped about `centre`), extruded from y0 to y1, its top
    edge chamfered by `bevel` (and the bottom one with `bevel_under`). `top` colours the top;
    the bottom is left open, as it stands on something, unless `under`."""
    top = top or colour
    bottom = bottom or colour
    cx, cz = centre
    full = outline
    small = inset(outline, bevel) if bevel > 0 else outline
    low = small if bevel_under else full
    rings = [(full, y1 - bevel), (small, y1)] if bevel > 0 else [(full, y1)]
    rings = ([(low, y0), (full, y0 + bevel)] if bevel_under and bevel > 0 else [(full, y0)]) + rings
    tris = []
    n = len(outline)
    for (ra, ya), (rb, yb) in zip(rings, rings[1:]):
        for k in range(n):
            a0, a1 = ra[k], ra[(k + 1) % n]
            b0, b1 = rb[k], rb[(k + 1) % n]
            ex, ez = full[(k + 1) % n][0] - full[k][0], full[(k + 1) % n][1] - full[k][1]
            side = [ez, 0.0, -ex]
            mid = [(full[k][0] + full[(k + 1) % n][0]) / 2 - cx, 0, (full[k][1] + full[(k + 1) % n][1]) / 2 - cz]
            if dot(side, mid) < 0:
                side = [-side[0], 0, -side[2]]
            side = unit(side)
            lift = 0.0 if ra is rb else (1.0 if ra is full else -1.0)
            outward = [side[0], lift, side[2]]
            corners = [[a0[0], ya, a0[1]], [a1[0], ya, a1[1]], [b1[0], yb, b1[1]], [b0[0], yb, b0[1]]]
            if round_sides and ra is rb:
                # Shaded as the round thing it stands for: corners share their normals.
                ns = [unit([c[0] - cx, 0.0, c[2] - cz]) for c in corners]
                tris += [tri(corners[0], corners[1], corners[2], outward, colour, ns[:3]),
                         tri(corners[0], corners[2], corners[3], outward, colour, [ns[0], ns[2], ns[3]])]
            else:
                tris += quad(corners[0], corners[1], corners[2], corners[3], outward, colour)
    tris += cap(small, y1, 1, top, centre)
    if under or bevel_under:
        tris += cap(low, y0, -1, bottom, centre)
    return tris


def polygon(sides, radius, turn=0.0, centre=(0.0, 0.0)):
    return [(centre[0] + radius * math.cos(turn + 2 * math.pi * k / sides),
             centre[1] + radius * math.sin(turn + 2 * math.pi * k / sides)) for k in range(sides)]


def rect(w, d):
    return [(-w / 2, -d / 2), (w / 2, -d / 2), (w / 2, d / 2), (-w / 2, d / 2)]


def box(size, colour, bevel=0.0, at=(0, 0, 0), turns=(), top=None, under=False):
    w, h, d = size
    part = prism(rect(w, d), -h / 2, h / 2, colour, bevel, top=top, under=under, bevel_under=under and bevel > 0)
    return placed(part, at, turns)


def cylinder(radius, y0, y1, colour, sides=12, bevel=0.0, top=None, turn=None, under=False, bevel_under=False):
    turn = math.pi / sides if turn is None else turn
    return prism(polygon(sides, radius, turn), y0, y1, colour, bevel, top=top, under=under, bevel_under=bevel_under,
                 round_sides=True)


def lathe(profile, sides, smooth=False, turn=0.0, faceted=False):
    """A surface turned round Y from a profile of (radius, y, colour[, "crease"]) running from
    the bottom up the outside (and down an inside, if any); each band takes its lower point's
    colour. It is shaded round about the axis; smooth shading also blends the bands' slopes at
    each point but a crease. Faceted keeps every face flat (a sharp point)."""
    segments = [unit([b[1] - a[1], -(b[0] - a[0]), 0]) for a, b in zip(profile, profile[1:])]

    def point_normal(i, s):
        if len(profile[i]) > 3 or i == 0 or i == len(profile) - 1:
            return segments[s]
        return unit(add(segments[i - 1], segments[i]))
    tris = []
    for s, ((r0, y0, c, *_), (r1, y1, *_)) in enumerate(zip(profile, profile[1:])):
        normal2 = segments[s]  # outward in the profile's plane: (radial, up)
        n0, n1 = point_normal(s, s), point_normal(s + 1, s)
        for k in range(sides):
            t0 = turn + 2 * math.pi * k / sides
            t1 = turn + 2 * math.pi * (k + 1) / sides
            tm = (t0 + t1) / 2
            outward = [normal2[0] * math.cos(tm), normal2[1], normal2[0] * math.sin(tm)]

            def p(r, y, t):
                return [r * math.cos(t), y, r * math.sin(t)]

            def n(v, t):
                return [v[0] * math.cos(t), v[1], v[0] * math.sin(t)]
            corners = [p(r0, y0, t0), p(r0, y0, t1), p(r1, y1, t1), p(r1, y1, t0)]
            # Round about the axis either way (each band's slope turned to the corner's angle,
            # so neighbouring faces share their corners); smooth also blends the slopes.
            if not smooth:
                n0 = n1 = normal2
            normals = None if faceted else [n(n0, t0), n(n0, t1), n(n1, t1), n(n1, t0)]
            if r0 > 1e-9:
                tris.append(tri(corners[0], corners[1], corners[2], outward, c,
                                None if normals is None else normals[:3]))
            if r1 > 1e-9:
                tris.append(tri(corners[0], corners[2], corners[3], outward, c,
                                None if normals is None else [normals[0], normals[2], normals[3]]))
    return tris


def torus(radius, thickness, colour, sides=12, around=6, arc=360.0, start=0.0):
    """A ring round Y of `radius`, its section `thickness` across; `arc` degrees of it."""
    tris = []
    full = abs(arc - 360.0) < 1e-9
    steps = max(2, int(round(sides * arc / 360.0)))
    r = thickness / 2
    for k in range(steps):
        t0 = math.radians(start + arc * k / steps)
        t1 = math.radians(start + arc * (k + 1) / steps)
        for j in range(around):
            a0 = 2 * math.pi * j / around
            a1 = 2 * math.pi * (j + 1) / around

            def p(t, a):
                rr = radius + r * math.cos(a)
                return [rr * math.cos(t), r * math.sin(a), rr * math.sin(t)]
            tm, am = (t0 + t1) / 2, (a0 + a1) / 2
            outward = [math.cos(am) * math.cos(tm), math.sin(am), math.cos(am) * math.sin(tm)]
            corners = [p(t0, a0), p(t1, a0), p(t1, a1), p(t0, a1)]
            normals = [unit(sub(c, [radius * math.cos(t), 0, radius * math.sin(t)]))
                       for c, t in zip(corners, (t0, t1, t1, t0))]
            tris += [tri(corners[0], corners[1], corners[2], outward, colour, [normals[0], normals[1], normals[2]]),
                     tri(corners[0], corners[2], corners[3], outward, colour, [normals[0], normals[2], normals[3]])]
    if not full:
        for t, sign in ((math.radians(start), -1), (math.radians(start + arc), 1)):
            centre = [radius * math.cos(t), 0, radius * math.sin(t)]
            face = [-math.sin(t) * sign, 0, math.cos(t) * sign]
            for j in range(around):
                a0 = 2 * math.pi * j / around
                a1 = 2 * math.pi * (j + 1) / around
                pa = [(radius + r * math.cos(a0)) * math.cos(t), r * math.sin(a0), (radius + r * math.cos(a0)) * math.sin(t)]
                pb = [(radius + r * math.cos(a1)) * math.cos(t), r * math.sin(a1), (radius + r * math.cos(a1)) * math.sin(t)]
                tris.append(tri(centre, pa, pb, face, colour))
    return tris


def pyramid(radius, height, colour, sides=4, base=0.0, turn=None, closed=False):
    """A sharp point: `sides` faces from a ring at `base` up to a tip `height` above, closed
    underneath when it can be seen from there."""
    turn = math.pi / sides if turn is None else turn
    profile = [(radius, base, colour), (0, base + height, colour)]
    return lathe(([(0, base, colour)] if closed else []) + profile, sides, turn=turn, faceted=True)


def ball(radius, colour, sides=8, rings=4, smooth=True):
    profile = [(radius * math.sin(math.pi * i / rings), -radius * math.cos(math.pi * i / rings), colour)
               for i in range(rings + 1)]
    profile[0] = (0.0, -radius, colour)
    profile[-1] = (0.0, radius, colour)
    return lathe(profile, sides, smooth)


# ---- writing -----------------------------------------------------------------------------------

def palette_png():
    size = CELL * GRID
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            i = (y // CELL) * GRID + x // CELL
            rgb = PALETTE[i][1] if i < len(PALETTE) else (255, 0, 255)
            row += bytes(rgb)
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def cell_uv(colour):
    i = COLOUR[colour]
    size = CELL * GRID
    return [((i % GRID) * CELL + CELL / 2) / size, ((i // GRID) * CELL + CELL / 2) / size]


def clean(v):
    # Rounded so the bytes do not hang on the last bit of a sine.
    return [round(c, 5) + 0.0 for c in v]


def write(name, part, generator="scripts/tower_models.py"):
    positions, normals, uvs, indices = [], [], [], []
    shared = {}
    for a, b, c, outward, colour, shading in part:
        # Into glTF's space: X mirrored (the loader mirrors it back).
        a, b, c = ([-p[0], p[1], p[2]] for p in (a, b, c))
        outward = [-outward[0], outward[1], outward[2]]
        if shading is not None:
            shading = [[-n[0], n[1], n[2]] for n in shading]
        face = cross(sub(b, a), sub(c, a))
        if dot(face, face) < 1e-18:
            continue
        if dot(face, outward) < 0:
            b, c = c, b
            if shading is not None:
                shading = [shading[0], shading[2], shading[1]]
        flat = unit(face if dot(face, outward) >= 0 else [-f for f in face])
        for k, p in enumerate((a, b, c)):
            # Corners alike in place, normal and colour are one vertex, so a flat face's
            # triangles (a quad's halves, a cap's fan) share theirs and the GPU shades fewer.
            key = (tuple(clean(p)), tuple(clean(unit(shading[k]) if shading is not None else flat)), colour)
            if key not in shared:
                shared[key] = len(positions)
                positions.append(list(key[0]))
                normals.append(list(key[1]))
                uvs.append(cell_uv(colour))
            indices.append(shared[key])
    data = bytearray()
    views, accessors = [], []
    for values, kind in ((positions, "VEC3"), (normals, "VEC3"), (uvs, "VEC2")):
        offset = len(data)
        width = 3 if kind == "VEC3" else 2
        for v in values:
            data += struct.pack("<%df" % width, *v)
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(values) * 4 * width})
        accessor = {"bufferView": len(views) - 1, "componentType": 5126, "count": len(values), "type": kind}
        if values is positions:
            accessor["min"] = [min(v[i] for v in values) for i in range(3)]
            accessor["max"] = [max(v[i] for v in values) for i in range(3)]
        accessors.append(accessor)
    assert len(positions) < 65536
    offset = len(data)
    for i in indices:
        data += struct.pack("<H", i)
    views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(indices) * 2})
    accessors.append({"bufferView": len(views) - 1, "componentType": 5123, "count": len(indices), "type": "SCALAR"})
    while len(data) % 4:
        data += b"\0"
    model = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3,
                                    "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorTexture": {"index": 0}, "metallicFactor": 0}}],
        "textures": [{"source": 0, "sampler": 0}],
        "samplers": [{"magFilter": 9729, "minFilter": 9987}],
        "images": [{"uri": "data:image/png;base64," + base64.b64encode(palette_png()).decode()}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(data)).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    return json.dumps(model, indent=1) + "\n", len(indices) // 3


# ---- shared pieces -------------------------------------------------------------------------

def beam(p0, p1, width, height, colour, bevel=0.0, under=True):
    """A box from p0 to p1, `width` across and `height` up (before it is tilted)."""
    d = sub(p1, p0)
    length = math.sqrt(dot(d, d))
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, d[1] / length))))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    mid = [(p0[i] + p1[i]) / 2 for i in range(3)]
    return box((width, height, length), colour, bevel, at=mid, turns=(("x", pitch), ("y", yaw)), under=under)


def string(p0, p1, width):
    """A bowstring: a flat white strip from p0 to p1 facing up, both faces."""
    d = sub(p1, p0)
    side = unit(cross(d, [0, 1, 0]))
    h = [side[i] * width / 2 for i in range(3)]
    a, b, c, e = sub(p0, h), add(p0, h), add(p1, h), sub(p1, h)
    return quad(a, b, c, e, [0, 1, 0], "white") + quad(a, b, c, e, [0, -1, 0], "white")


def plinth(radius, y0, y1, colour, top_colour, sides=8):
    """The stone a tower stands on: its sides in one colour, a wide bevel and the top in the
    other, which reads as a cut slab from above."""
    return prism(polygon(sides, radius, math.pi / sides), y0, y1, colour, bevel=0.05, top=top_colour)


def ring_of(count, radius, make, start=0.0):
    """`make()` placed `count` times round Y at `radius`, each turned to face out."""
    out = []
    for k in range(count):
        a = start + 360.0 * k / count
        out += placed(make(), at=(radius * math.sin(math.radians(a)), 0, radius * math.cos(math.radians(a))),
                      turns=(("y", a),))
    return out


def arrow(z0, z1, y, shaft, head, colour, head_colour, fletch_colour, head_length):
    """A bolt along +Z: square shaft, four-sided iron head, crossed fins at the tail."""
    part = beam([0, y, z0], [0, y, z1 - head_length * 0.5], shaft, shaft, colour)
    part += placed(pyramid(head, head_length, head_colour, 4, turn=math.pi / 4, closed=True),
                   at=(0, y, z1 - head_length), turns=(("x", 90),))
    for a in (0, 90):
        # Each fin a flat card, both faces.
        fin = [t for up in (1, -1) for t in cap(rect(0.12, shaft * 3.6), 0.0, up, fletch_colour, (0, 0))]
        part += moved(turned(turned(fin, "y", 90), "z", a + 90), [0, y, z0 + 0.08])
    return part


# ---- the towers ----------------------------------------------------------------------------

def stone_plinth():
    """The bevelled stone slab the crossbow, axe, saw and tesla stand on: one model for all four, so
    they share its draw; it lies flat and throws no shadow worth drawing."""
    return plinth(0.45, -0.5, -0.36, "stoneDark", "stone")


def crossbow_mount():
    part = box((0.15, 0.4, 0.15), "wood", at=(0, -0.16, 0))
    part += cylinder(0.13, 0.03, 0.08, "iron", 8)
    return part


def crossbow_head():
    """The bow itself, in its head's space (the head sits 0.15 up): a tan stock, curved limbs
    swept back from the front, the string drawn to the nut and a bolt laid in the groove."""
    part = box((0.08, 0.1, 0.1), "iron", at=(0, -0.09, 0))
    part += box((0.17, 0.11, 0.72), "tan", at=(0, 0, 0.02), under=True)
    part += box((0.2, 0.17, 0.2), "woodLight", 0.035, at=(0, -0.02, -0.36))
    limb = [[0.06, 0.02, 0.34], [0.25, 0.02, 0.32], [0.47, 0.02, 0.18]]
    for side in (1, -1):
        pts = [[x * side, y, z] for x, y, z in limb]
        for a, b in zip(pts, pts[1:]):
            part += beam(a, b, 0.06, 0.08, "woodDark", under=False)
        part += box((0.07, 0.1, 0.07), "gold", at=(pts[-1][0], 0.02, pts[-1][2]))
        part += string([pts[-1][0], 0.06, pts[-1][2]], [0.02 * side, 0.06, -0.06], 0.028)
    part += arrow(-0.08, 0.52, 0.085, 0.032, 0.05, "wood", "steel", "red", 0.11)
    return part


def ballista_mount():
    part = prism(rect(0.96, 0.96), -0.5, -0.38, "stoneDark", bevel=0.035, top="stone")
    for x in (-0.36, 0.36):
        for z in (-0.36, 0.36):
            part += box((0.12, 0.06, 0.12), "iron", at=(x, -0.36, z))
            part += beam([x * 0.9, -0.36, z * 0.9], [x * 0.2, 0.0, z * 0.2], 0.08, 0.08, "woodDark")
    part += box((0.2, 0.36, 0.2), "wood", 0.03, at=(0, -0.17, 0))
    part += cylinder(0.17, 0.02, 0.08, "iron", 10, 0.02)
    return part


def ballista_head():
    """A siege bow: heavy dark frame, two rope-wound torsion drums with thick arms, a winch at
    the back and a long bolt with a big iron head and red fletching, laid high to show."""
    part = box((0.12, 0.12, 0.12), "iron", at=(0, -0.08, 0))
    part += box((0.24, 0.14, 0.95), "woodDark", 0.035, at=(0, 0, 0.0), under=True)
    part += box((0.7, 0.12, 0.13), "iron", 0.03, at=(0, 0.0, 0.3), under=True)
    for side in (1, -1):
        part += placed(cylinder(0.075, -0.13, 0.17, "rope", 8, 0.02, top="iron", under=True), at=(0.22 * side, 0.0, 0.3))
        arm = [[0.26 * side, 0.04, 0.3], [0.5 * side, 0.04, 0.22], [0.66 * side, 0.04, 0.06]]
        for a, b in zip(arm, arm[1:]):
            part += beam(a, b, 0.08, 0.09, "wood", 0.018)
        part += box((0.1, 0.12, 0.1), "iron", at=(arm[-1][0], 0.04, arm[-1][2]), under=True)
        part += string([arm[-1][0], 0.09, arm[-1][2]], [0.03 * side, 0.15, -0.32], 0.034)
    part += placed(cylinder(0.07, -0.2, 0.2, "wood", 8, 0.015, top="iron", under=True), at=(0, 0.02, -0.4),
                   turns=(("z", 90),))
    for side in (1, -1):
        part += beam([0.21 * side, 0.02, -0.4], [0.21 * side, 0.19, -0.4], 0.035, 0.035, "iron")
    part += arrow(-0.34, 0.72, 0.15, 0.055, 0.1, "woodLight", "iron", "red", 0.24)
    return part


def axe_stump():
    part = lathe([(0.25, -0.37, "woodDark"), (0.23, -0.3, "woodDark"),
                   (0.21, -0.2, "woodDark", "crease"), (0.15, -0.2, "woodLight"), (0, -0.2, "wood")], 9)
    return part


def axe_arm():
    """The axe, swung forward about the head: a long handle and a broad double bit across it,
    steel round red cheeks, so its face shows from behind and in front."""
    part = cylinder(0.05, 0.0, 0.82, "wood", 6)
    half = [(0.04, 0.1), (0.2, 0.2), (0.33, 0.31), (0.44, 0.0), (0.33, -0.31), (0.2, -0.2), (0.04, -0.1)]
    bit = [(-x, -y) for x, y in half] + half
    cheek = [(x * 0.72, y * 0.72) for x, y in bit]
    # The outlines are (across, up); turned so the prism's Z becomes up and its Y the thickness.
    flat = lambda outline, half_thick, colour, bevel: turned(
        prism(outline, -half_thick, half_thick, colour, bevel=bevel, under=True), "x", -90)
    part += moved(flat(bit, 0.028, "steel", 0.0), [0, 0.62, 0])
    # The red cheeks are painted on: a flat face just proud of each side.
    cheeks = cap(cheek, 0.03, 1, "red", (0.0, 0.0)) + cap(cheek, -0.03, -1, "red", (0.0, 0.0))
    part += moved(turned(cheeks, "x", -90), [0, 0.62, 0])
    part += box((0.12, 0.2, 0.12), "redDark", at=(0, 0.62, 0), under=True)
    part += placed(pyramid(0.065, 0.1, "gold", 4), at=(0, 0.82, 0))
    return part


SPIKE_SPOTS = [(0, 0)] + [(0.33 * math.sin(math.radians(a)), 0.33 * math.cos(math.radians(a)))
                          for a in range(0, 360, 45)]


def spike_plate():
    part = prism(polygon(8, 0.48, math.pi / 8), -0.5, -0.38, "purpleDark", bevel=0.035, top="purple")
    part += [t for x, z in SPIKE_SPOTS for t in moved(cap(polygon(4, 0.085, math.pi / 4), -0.379, 1, "black", (0, 0)), [x, 0, z])]
    return part


def spikes():
    """Sharp four-sided points, the middle one tallest, rising out of the plate's holes."""
    part = []
    for i, (x, z) in enumerate(SPIKE_SPOTS):
        height = 0.55 if i == 0 else 0.4
        part += moved(pyramid(0.07, height, "bone", 4, base=-0.2, turn=math.pi / 4 + (0.4 if i % 2 else 0)), [x, 0, z])
    return part


def dummy():
    """A straw training dummy on a post: barrel body bound with rope, straw arms, a sack head,
    a red and white target on the chest."""
    part = lathe([(0.42, -0.5, "woodDark"), (0.42, -0.44, "woodDark", "crease"), (0.36, -0.4, "wood"),
                  (0, -0.4, "wood")], 8)
    part += box((0.09, 0.4, 0.09), "wood", at=(0, -0.2, 0))
    part += lathe([(0.15, -0.02, "straw"), (0.22, 0.12, "strawDark"), (0.23, 0.18, "straw"), (0.2, 0.44, "strawDark"),
                   (0.12, 0.54, "straw"), (0, 0.57, "straw")], 8, smooth=True)
    part += placed(cylinder(0.06, -0.43, 0.43, "straw", 6, top="strawDark", under=True),
                   at=(0, 0.38, 0), turns=(("z", 90),))
    part += moved(ball(0.15, "strawDark", 7, 3), [0, 0.72, 0])
    # The target's rings are flat discs, each a little in front of the last.
    for r, z, colour in ((0.15, 0.232, "red"), (0.1, 0.236, "white"), (0.05, 0.24, "red")):
        part += placed(cap(polygon(10, r), 0.0, 1, colour, (0.0, 0.0)), at=(0, 0.27, z), turns=(("x", 90),))
    return part


def saw_frame():
    part = []
    for z in (-0.11, 0.11):
        part += box((0.24, 0.5, 0.06), "hazard", at=(0, -0.12, z))
        part += box((0.05, 0.3, 0.065), "black", at=(0, -0.16, z), turns=(("z", 45),))
    part += placed(cylinder(0.075, -0.16, 0.16, "iron", 8, under=True), at=(0, 0.1, 0), turns=(("x", 90),))
    return part


def saw_blade():
    """A toothed disc in the XY plane, raked teeth round a hazard-yellow hub."""
    teeth = 10
    outline = []
    for k in range(teeth):
        a = 2 * math.pi * k / teeth
        outline.append((0.36 * math.cos(a), 0.36 * math.sin(a)))
        outline.append((0.47 * math.cos(a + 0.2), 0.47 * math.sin(a + 0.2)))
    part = turned(prism(outline, -0.022, 0.022, "steel", under=True), "x", 90)
    part += turned(cylinder(0.25, -0.03, 0.03, "hazard", 8, under=True), "x", 90)
    return part


def swamp():
    """A bubbling pool: mossy stones round a mud basin, green slime with bubbles rising, reeds
    with cattails and a lily pad."""
    part = lathe([(0.44, -0.5, "mud"), (0.42, -0.45, "mud", "crease"), (0.36, -0.45, "slime"),
                  (0, -0.45, "slime")], 10)
    part += ring_of(6, 0.42, lambda: box((0.18, 0.1, 0.12), "stone", at=(0, -0.45, 0), top="moss"), 10)
    for x, z, r in ((0.14, 0.08, 0.1), (-0.16, -0.12, 0.075), (-0.03, 0.2, 0.06)):
        part += moved(lathe([(r, -0.45, "slimeLight"), (r * 0.8, -0.45 + r * 0.6, "slimeLight"),
                             (0, -0.45 + r * 0.9, "slimeLight")], 5, smooth=True), [x, 0, z])
    for x, z, h in ((0.3, -0.26, 0.42), (-0.33, 0.22, 0.36)):
        part += moved(cylinder(0.015, -0.48, -0.48 + h, "moss", 4), [x, 0, z])
        part += moved(cylinder(0.032, -0.48 + h * 0.72, -0.48 + h * 0.92, "woodDark", 5, under=True), [x, 0, z])
    pad = [(0.09 * math.cos(a), 0.09 * math.sin(a)) for a in [0.5 + 2 * math.pi * k / 8 for k in range(8)]]
    part += placed(prism(pad, -0.446, -0.438, "leaf"), at=(-0.18, 0, 0.12))
    return part


def tesla_coil():
    """A copper-wound coil on an insulator, a steel crown at the top and a rod up into the orb."""
    coil = [(0.2, -0.37, "blueDark"), (0.2, -0.3, "blueDark", "crease"), (0.11, -0.26, "blue", "crease")]
    # Each turn of wire a sharp copper ridge between blue hollows.
    for i in range(4):
        y = -0.23 + i * 0.15
        coil += [(0.17, y + 0.07, "copper", "crease"), (0.11, y + 0.14, "blue", "crease")]
    coil += [(0.11, 0.38, "blue", "crease"), (0.0, 0.38, "blue")]
    part = lathe(coil, 6, turn=math.pi / 6)
    part += moved(torus(0.16, 0.07, "steel", 6, 3), [0, 0.4, 0])
    part += cylinder(0.03, 0.38, 0.55, "steel", 5)
    return part


TRAP_RADIUS = 0.37


def trap_plate():
    part = prism(polygon(8, 0.44, math.pi / 8), -0.5, -0.44, "iron", bevel=0.02, top="stoneDark")
    part += lathe([(0.17, -0.44, "iron"), (0.17, -0.415, "iron", "crease"),
                   (0.14, -0.41, "red"), (0, -0.41, "red")], 8)
    return part


def trap_jaw(side, offset):
    """One half of the jaws, hinged at the middle: a gold half-ring with sharp steel teeth
    standing up, `side` -1 for the left half."""
    start = 90.0 if side < 0 else -90.0
    part = moved(torus(TRAP_RADIUS, 0.08, "gold", 8, 4, arc=180.0, start=start), [0, 0.02, 0])
    for k in range(5):
        a = math.radians(start + 18 + offset + 34 * k)
        part += moved(pyramid(0.045, 0.17, "steel", 4), [TRAP_RADIUS * math.cos(a), 0.05, TRAP_RADIUS * math.sin(a)])
    return part


# ---- essentials and the pot ----------------------------------------------------------------

def lighthouse():
    """Striped tapering tower on a rock foot, a railed gallery, a lamp room of thin posts and a
    red roof with a gold knob; the lamp itself is the glowing sphere in the template."""
    part = prism(polygon(9, 0.48, 0.2), 0.0, 0.12, "stoneDark", bevel=0.04, top="stone")
    bands = [(0.12, "white"), (0.45, "red"), (0.79, "white"), (1.12, "red"), (1.42, "red")]
    profile = [(0.34 - (y - 0.12) * 0.09, y, c) for y, c in bands] + [(0, 1.42, "red")]
    part += lathe(profile, 12, smooth=True)
    part += box((0.14, 0.2, 0.05), "woodDark", 0.02, at=(0, 0.22, 0.33), turns=(("x", -4),))
    for y in (0.62, 0.98):
        part += box((0.06, 0.1, 0.04), "iron", at=(0, y, 0.33 - (y - 0.12) * 0.09))
    part += prism(polygon(12, 0.33), 1.4, 1.47, "iron", bevel=0.02, under=True)
    part += ring_of(8, 0.3, lambda: box((0.025, 0.12, 0.025), "iron", at=(0, 1.53, 0)))
    part += moved(torus(0.3, 0.025, "iron", 12, 3), [0, 1.59, 0])
    part += ring_of(5, 0.21, lambda: box((0.03, 0.36, 0.03), "iron", at=(0, 1.65, 0)))
    part += lathe([(0.3, 1.8, "redDark"), (0.3, 1.84, "red", "crease"), (0.02, 2.1, "red"), (0, 2.1, "red")], 12)
    part += lathe([(0, 1.8, "redDark"), (0.3, 1.8, "redDark")], 12)
    part += moved(ball(0.045, "gold", 6, 3), [0, 2.12, 0])
    return part


def wheel():
    """A spoked wheel turned to roll along Z."""
    part = torus(0.17, 0.05, "wheel", 12, 4)
    for k in range(3):
        part += box((0.02, 0.025, 0.32), "woodDark", turns=(("y", 60 * k),))
    part += cylinder(0.05, -0.04, 0.04, "iron", 6, under=True)
    return turned(part, "z", 90)


def wagon():
    part = []
    for x in (-0.42, 0.42):
        for z in (-0.3, 0.3):
            part += moved(wheel(), [x, 0.22, z])
        part += beam([x, 0.22, -0.36], [x, 0.22, 0.36], 0.05, 0.05, "iron")
    part += box((0.8, 0.26, 0.95), "wagonBlue", 0.04, at=(0, 0.45, 0), under=True)
    for x in (-0.41, 0.41):
        part += box((0.04, 0.06, 0.97), "wood", at=(x, 0.64, 0))
        for z in (-0.45, 0.0, 0.45):
            part += box((0.05, 0.14, 0.05), "wood", at=(x, 0.6, z))
    for z in (-0.48, 0.48):
        part += box((0.86, 0.06, 0.04), "wood", at=(0, 0.64, z))
    part += beam([0, 0.32, 0.45], [0, 0.26, 0.85], 0.06, 0.05, "wood")
    part += beam([-0.16, 0.26, 0.85], [0.16, 0.26, 0.85], 0.05, 0.05, "wood")
    part += lathe([(0.2, 0.58, "gold"), (0.2, 0.64, "gold", "crease"), (0.14, 0.68, "gold"), (0, 0.68, "gold")], 8)
    return part


def crystal():
    """A long six-sided gem, facets in two tones so its cut shows."""
    part = []
    for k in range(6):
        a0, a1 = 2 * math.pi * k / 6, 2 * math.pi * (k + 1) / 6
        p0 = [0.2 * math.cos(a0), 0, 0.2 * math.sin(a0)]
        p1 = [0.2 * math.cos(a1), 0, 0.2 * math.sin(a1)]
        mid = [(p0[0] + p1[0]) / 2, 0, (p0[2] + p1[2]) / 2]
        part.append(tri(p0, p1, [0, 0.38, 0], add(mid, [0, 0.2, 0]), "crystal" if k % 2 else "glow"))
        part.append(tri(p0, p1, [0, -0.26, 0], add(mid, [0, -0.2, 0]), "glow" if k % 2 else "crystal"))
    return part


def pot():
    """A clay pot turned on a wheel: foot, round belly with a cream band, narrow neck, rolled
    lip and dark inside, two loop handles."""
    profile = [(0.2, -0.6, "clayDark"), (0.21, -0.56, "clayDark", "crease"),
               (0.25, -0.53, "clay"), (0.31, -0.45, "clay"), (0.34, -0.33, "clay"), (0.345, -0.25, "clayCream"),
               (0.34, -0.17, "clay"), (0.32, -0.08, "clay"), (0.26, 0.0, "clay"), (0.18, 0.06, "clay"),
               (0.15, 0.12, "clay"), (0.16, 0.22, "clay"), (0.22, 0.26, "clayDark"), (0.23, 0.29, "clayDark"),
               (0.2, 0.31, "clayDark", "crease"), (0.15, 0.28, "inside", "crease"), (0.13, 0.16, "inside"),
               (0, 0.15, "inside")]
    part = lathe(profile, 12, smooth=True)
    for side in (-1, 1):
        loop = torus(0.08, 0.045, "clay", 8, 4, arc=200, start=-100)
        part += placed(loop, at=(0.22 * side, 0.04, 0), turns=(("x", 90), ("y", 0 if side > 0 else 180)))
    return part


MODELS = {
    "Plinth": stone_plinth,
    "CrossbowMount": crossbow_mount, "CrossbowHead": crossbow_head,
    "BallistaMount": ballista_mount, "BallistaHead": ballista_head,
    "AxeStump": axe_stump, "AxeArm": axe_arm,
    "SpikePlate": spike_plate, "Spikes": spikes,
    "Dummy": dummy,
    "SawFrame": saw_frame, "SawBlade": saw_blade,
    "Swamp": swamp,
    "TeslaCoil": tesla_coil,
    "TrapPlate": trap_plate, "TrapJawLeft": lambda: trap_jaw(-1, 0.0), "TrapJawRight": lambda: trap_jaw(1, 17.0),
    "Lighthouse": lighthouse, "Wagon": wagon, "Crystal": crystal,
    "Pot": pot,
}


def run(args, models, out, generator, script):
    """Writes every model of `models` into `out`, or with --check only says (exit 1) which
    files differ from what `script` makes, so a shape changed there without running it again
    is caught."""
    check = args == ["--check"]
    if args and not check:
        sys.stderr.write("usage: %s [--check]\n" % os.path.basename(script))
        return 2
    os.makedirs(out, exist_ok=True)
    stale = []
    for name, make in models.items():
        text, triangles = write(name, make(), generator)
        path = os.path.join(out, name + ".gltf")
        if check:
            old = open(path).read() if os.path.exists(path) else None
            if old != text:
                stale.append(name + ".gltf")
            continue
        with open(path, "w") as f:
            f.write(text)
        print("%s: %d triangles" % (name, triangles))
    if stale:
        folder = os.path.relpath(out, os.path.join(os.path.dirname(__file__), ".."))
        sys.stderr.write("%s: not what %s makes: %s (run python3 %s)\n"
                         % (folder, script, ", ".join(stale), script))
        return 1
    return 0


def main(args):
    return run(args, MODELS, OUT, "scripts/tower_models.py", "scripts/tower_models.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
