#!/usr/bin/env python3
"""Draws the pointer widgets' pictures (white shapes on transparent, tinted in the templates):
assets/sprites/Arrow.png, a wedge pointing up, and assets/sprites/Shield.png, the essential's
mark. Run from the repository root; it needs only the standard library."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from spritepng import write_png  # noqa: E402

SIZE = 64
SAMPLES = 4  # per axis, for smooth edges


def write_coverage(path, coverage):
    # White, with the coverage as alpha; coverage rows are bottom first.
    write_png(path, [[(255, 255, 255, a) for a in coverage[SIZE - 1 - y]] for y in range(SIZE)])


def rasterise(inside):
    """Coverage 0..255 of a shape given as inside(u, v) over [0, 1]^2, v up."""
    grid = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (x + (sx + 0.5) / SAMPLES) / SIZE
                    v = (y + (sy + 0.5) / SAMPLES) / SIZE
                    hits += inside(u, v)
            row.append(round(255 * hits / (SAMPLES * SAMPLES)))
        grid.append(row)
    return grid


def arrow(u, v):
    # A wedge: tip at the top centre, base across the bottom with a notch.
    if v < 0.08 or v > 0.94:
        return False
    half = 0.46 * (0.94 - v) / 0.86
    notch = 0.22 * (1.0 - abs(u - 0.5) / 0.46)
    return abs(u - 0.5) <= half and v >= 0.08 + notch


def shield(u, v):
    x = abs(u - 0.5)
    if v > 0.92 or v < 0.06:
        return False
    if v >= 0.5:
        return x <= 0.40 - 0.08 * ((v - 0.5) / 0.42) ** 4
    # The lower half narrows in a curve to the point.
    return x <= 0.40 * ((v - 0.06) / 0.44) ** 0.6


write_coverage("assets/sprites/Arrow.png", rasterise(arrow))
write_coverage("assets/sprites/Shield.png", rasterise(shield))
