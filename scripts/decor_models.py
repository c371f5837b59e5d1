#!/usr/bin/env python3
"""Writes the low-poly decoration models of assets/models/decor/ (glTF, flat shaded).

The decorations stand by the hundred on a stage, so each is a few dozen triangles: grass
blades are three-sided spikes, stems three-sided prisms, petals flat polygons, mushroom caps
six-sided cones. Run it again after changing a shape: python3 scripts/decor_models.py
"""
import math
import os

from flat_gltf import write_flat_model

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "models", "decor")

GRASS_DARK = [0.27, 0.47, 0.22, 1]
GRASS_LIGHT = [0.56, 0.74, 0.34, 1]
STEM = [0.30, 0.55, 0.22, 1]
TRUNK = [0.92, 0.88, 0.78, 1]
CAP = [0.80, 0.50, 0.30, 1]
PETALS = {"White": [0.97, 0.96, 0.92, 1], "Yellow": [0.98, 0.85, 0.25, 1], "Pink": [0.93, 0.55, 0.72, 1]}
HEARTS = {"White": [0.98, 0.85, 0.25, 1], "Yellow": [0.80, 0.62, 0.40, 1], "Pink": [0.97, 0.96, 0.92, 1]}


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def facing(tri, outward):
    """The triangle wound counter-clockwise seen from the side `outward` points to."""
    n = cross(sub(tri[1], tri[0]), sub(tri[2], tri[0]))
    return tri if sum(n[i] * outward[i] for i in range(3)) >= 0 else [tri[0], tri[2], tri[1]]


def ring(centre, radius, sides, y, turn=0.0):
    return [[centre[0] + radius * math.cos(turn + 2 * math.pi * k / sides), y,
             centre[2] + radius * math.sin(turn + 2 * math.pi * k / sides)] for k in range(sides)]


def spike(base, radius, tip, sides=3, turn=0.0):
    """Side faces of a pyramid from a ring at the base up to `tip`."""
    pts = ring(base, radius, sides, base[1], turn)
    tris = []
    for k in range(sides):
        a, b = pts[k], pts[(k + 1) % sides]
        mid = [(a[i] + b[i]) / 2 for i in range(3)]
        tris.append(facing([a, b, tip], sub(mid, base)))
    return tris


def prism(base, radius, height, sides=3, turn=0.0):
    low = ring(base, radius, sides, base[1], turn)
    high = ring(base, radius, sides, base[1] + height, turn)
    tris = []
    for k in range(sides):
        a, b, c, d = low[k], low[(k + 1) % sides], high[(k + 1) % sides], high[k]
        out = sub([(a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2], [base[0], 0, base[2]])
        tris += [facing([a, b, c], out), facing([a, c, d], out)]
    return tris


def disc(centre, radius, sides, up=True, turn=0.0):
    pts = ring(centre, radius, sides, centre[1], turn)
    return [facing([centre, pts[k], pts[(k + 1) % sides]], [0, 1 if up else -1, 0]) for k in range(sides)]


def cone(base, radius, height, sides=6):
    tip = [base[0], base[1] + height, base[2]]
    return spike(base, radius, tip, sides) + disc(base, radius, sides, up=False)


def write(name, parts):
    """parts: list of (colour, triangles)."""
    write_flat_model(os.path.join(OUT, name + ".gltf"), name, parts, "scripts/decor_models.py")


def blades(specs):
    """specs: (x, z, height, lean x, lean z, turn)."""
    return [t for x, z, h, lx, lz, turn in specs for t in spike([x, 0, z], 0.035, [x + lx, h, z + lz], 3, turn)]


def flower(x, z, height, petals, heart, leaf_side):
    stem = prism([x, 0, z], 0.012, height, 3)
    top = [x, height, z]
    petal = disc(top, 0.085, 8) + disc([x, height - 0.004, z], 0.085, 8, up=False)
    middle = spike(top, 0.028, [x, height + 0.025, z], 5)
    leaf = spike([x, 0.02, z], 0.02, [x + 0.07 * leaf_side, 0.1, z + 0.02], 3)
    return [(STEM, stem + leaf), (petals, petal), (heart, middle)]


def merge(parts):
    by_colour = {}
    for colour, tris in parts:
        by_colour.setdefault(tuple(colour), []).extend(tris)
    return [(list(c), t) for c, t in by_colour.items()]


def main():
    os.makedirs(OUT, exist_ok=True)
    write("GrassTuft", [
        (GRASS_DARK, blades([(0, 0, 0.26, 0.0, 0.01, 0.3), (-0.06, 0.01, 0.21, -0.06, 0.0, 1.1)])),
        (GRASS_LIGHT, blades([(0.06, 0.02, 0.2, 0.06, 0.01, 0.7), (0.0, -0.06, 0.18, 0.0, -0.06, 2.0)])),
    ])
    write("GrassTall", [
        (GRASS_DARK, blades([(0, 0, 0.38, 0.0, 0.02, 0.2), (-0.07, 0.02, 0.32, -0.09, 0.0, 1.3),
                             (0.02, 0.07, 0.24, 0.01, 0.08, 0.5)])),
        (GRASS_LIGHT, blades([(0.07, 0.02, 0.3, 0.08, 0.0, 0.9), (0.01, -0.07, 0.28, 0.0, -0.08, 1.7)])),
    ])
    for name, colour in PETALS.items():
        write("Flower" + name, merge(flower(0, 0, 0.22, colour, HEARTS[name], 1) +
                                     flower(0.12, 0.07, 0.16, colour, HEARTS[name], -1)))
    write("Mushrooms", merge([
        (TRUNK, prism([0, 0, 0], 0.025, 0.11, 6)), (CAP, cone([0, 0.1, 0], 0.085, 0.07)),
        (TRUNK, prism([0.1, 0, 0.05], 0.02, 0.07, 6)), (CAP, cone([0.1, 0.065, 0.05], 0.06, 0.05)),
    ]))


if __name__ == "__main__":
    main()
