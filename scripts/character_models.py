#!/usr/bin/env python3
"""Writes the character parts that the built-in shapes cannot give (glTF, flat shaded): the
bat's scalloped wings and the wasp's teardrop wings (assets/models/mobs/) and the royal skin's
cape (assets/models/player/).

Each part is a thin slab with bevelled edges: two faces inset from the outline, joined to the
full outline by slanted faces, so its rim catches the light and the shape reads at phone size.
A wing's outline is star-shaped around a centre point, so each face is one fan; the cape is a
grid bent round the player's back. The parts are white; the character's material gives the
colour. Models have no levels of detail, so each wing stays under a hundred triangles for a
crowd of a thousand mobs. Shapes are made in the engine's left-handed space (the left wing
reaching out along -X from its pivot) and written mirrored into glTF's right-handed one, which
the loader mirrors back. Nothing is random, so a run writes the same bytes every time:
python3 scripts/character_models.py
"""
import base64
import json
import math
import os
import struct

MODELS = os.path.join(os.path.dirname(__file__), "..", "assets", "models")
WHITE = [1, 1, 1, 1]

# The bat's left wing seen from above (x, z): the root at the body, the leading edge out to
# the wrist and the tip, then the trailing edge scalloped between three finger tips.
BAT_OUTLINE = [(0.0, 0.08), (-0.28, 0.17), (-0.55, 0.22), (-0.97, 0.04), (-0.76, -0.07),
               (-0.7, -0.33), (-0.53, -0.17), (-0.38, -0.38), (-0.24, -0.18), (-0.07, -0.27),
               (0.0, -0.1)]
BAT_CENTRE = (-0.36, -0.02)
BAT_RISE = 0.16  # height gained per unit out from the body
BAT_THICKNESS, BAT_BEVEL = 0.05, 0.82  # the flat faces shrink to this share of the outline

# The royal cape, in the torso's space: from the shoulders to the hem, its radius round the
# torso's centre and its half-spread (degrees) at the top and at the hem.
CAPE_TOP, CAPE_HEM, CAPE_POINT = 0.2, -0.38, 0.06
CAPE_RADIUS, CAPE_SPREAD = (0.25, 0.37), (62, 78)
CAPE_THICKNESS, CAPE_BEVEL = 0.04, 0.9

# The wasp's left wing: a teardrop 0.64 long, narrow at the root, swept back and out.
WASP_LENGTH, WASP_WIDTH, WASP_SWEEP, WASP_LIFT = 0.64, 0.25, math.radians(37), math.radians(15)
WASP_THICKNESS, WASP_BEVEL = 0.03, 0.8


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def normalised(v):
    m = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / m for c in v]


def bevelled_slab(outline, centre, thickness, bevel, height):
    """Triangles of a slab over `outline` (x, z points, counter-clockwise seen from above),
    `height(x, z)` lifting every point; the top and bottom are the outline shrunk to `bevel`
    towards `centre`, half the thickness above and below the rim."""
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
        tris.append([bottom_centre, at(ia, -half), at(ib, -half)])
        # The slanted rim: the top's edge down to the outline, the outline down to the bottom's.
        tris.append([at(ia, half), at(ib, half), at(b, 0)])
        tris.append([at(ia, half), at(b, 0), at(a, 0)])
        tris.append([at(a, 0), at(b, 0), at(ib, -half)])
        tris.append([at(a, 0), at(ib, -half), at(ia, -half)])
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
    steps = 12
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


def write(folder, name, tris):
    positions, normals = [], []
    for tri in tris:
        n = normalised(cross(sub(tri[1], tri[0]), sub(tri[2], tri[0])))
        for v in tri:
            positions.append([round(c, 6) for c in v])
            normals.append([round(c, 6) for c in n])
    data = bytearray()
    views, accessors = [], []
    for values in (positions, normals):
        offset = len(data)
        for v in values:
            data += struct.pack("<3f", *v)
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(values) * 12})
        accessor = {"bufferView": len(views) - 1, "componentType": 5126, "count": len(values), "type": "VEC3"}
        if values is positions:
            accessor["min"] = [min(v[i] for v in values) for i in range(3)]
            accessor["max"] = [max(v[i] for v in values) for i in range(3)]
        accessors.append(accessor)
    model = {
        "asset": {"version": "2.0", "generator": "scripts/character_models.py"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "material": 0}]}],
        "materials": [{"pbrMetallicRoughness": {"baseColorFactor": WHITE, "metallicFactor": 0}}],
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(data)).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    os.makedirs(os.path.join(MODELS, folder), exist_ok=True)
    with open(os.path.join(MODELS, folder, name + ".gltf"), "w") as f:
        json.dump(model, f, indent=1)
        f.write("\n")


def main():
    for name, tris in (("BatWing", bat_wing()), ("WaspWing", wasp_wing())):
        write("mobs", name + "Left", mirrored(tris))
        write("mobs", name + "Right", tris)
    write("player", "Cape", mirrored(cape()))


if __name__ == "__main__":
    main()
