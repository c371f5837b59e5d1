"""Writes a flat-shaded glTF model: one primitive a colour, a normal a face, the buffer inline.

The model generators (scripts/character_models.py, scripts/decor_models.py) hand their parts
here as (colour, triangles) pairs; a triangle is three [x, y, z] points wound
counter-clockwise seen from outside.
"""
import base64
import json
import math
import struct


def face_normal(tri):
    a, b, c = tri
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    m = math.sqrt(sum(x * x for x in n)) or 1.0
    return [x / m for x in n]


def write_flat_model(path, name, parts, generator, digits=None):
    """Writes `parts` to `path` as one mesh named `name`; `digits` rounds every position and
    normal (None keeps them as they are)."""
    keep = (lambda v: [round(x, digits) for x in v]) if digits is not None else (lambda v: v)
    data = bytearray()
    views, accessors, primitives, materials = [], [], [], []
    for colour, tris in parts:
        positions, normals = [], []
        for tri in tris:
            n = face_normal(tri)
            for v in tri:
                positions.append(keep(v))
                normals.append(keep(n))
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
        materials.append({"pbrMetallicRoughness": {"baseColorFactor": colour, "metallicFactor": 0}})
        primitives.append({"attributes": {"POSITION": len(accessors) - 2, "NORMAL": len(accessors) - 1},
                           "material": len(materials) - 1})
    model = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"primitives": primitives}], "materials": materials,
        "buffers": [{"byteLength": len(data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(data)).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    with open(path, "w") as f:
        json.dump(model, f, indent=1)
        f.write("\n")
