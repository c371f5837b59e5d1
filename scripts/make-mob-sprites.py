#!/usr/bin/env python3
"""Draws the mob kinds' pictures shown on the enemy pointers, assets/sprites/mobs/*.png: a
front view of each model in its colours, with a light rim so that dark parts still stand out
on the pointer's dark disc. Run from the repository root; it needs only the standard library."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from spritepng import write_png  # noqa: E402

SIZE = 64
SCALE = 4  # samples per pixel along each axis
GRID = SIZE * SCALE
RIM = 1.5  # pixels
RIM_COLOR = (0.93, 0.95, 1.0)


def rgb(r, g, b):
    return (r, g, b)


# Shapes: inside(u, v) over [0, 1]^2 with v up.
def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry, degrees=0.0):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def inside(u, v):
        x, y = u - cx, v - cy
        a, b = x * c + y * s, -x * s + y * c
        return (a / rx) ** 2 + (b / ry) ** 2 <= 1.0

    return inside


def polygon(points):
    def inside(u, v):
        hit = False
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[i - 1]
            if (y0 > v) != (y1 > v) and u < x0 + (v - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    return inside


def segment(a, b, r):
    def inside(u, v):
        dx, dy = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((u - a[0]) * dx + (v - a[1]) * dy) / (dx * dx + dy * dy)))
        return (u - a[0] - t * dx) ** 2 + (v - a[1] - t * dy) ** 2 <= r * r

    return inside


def arc(cx, cy, radius, width, start, end):
    """A band along a circle between two angles (degrees, counter-clockwise from +u)."""

    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        if abs(d - radius) > width / 2:
            return False
        a = math.degrees(math.atan2(v - cy, u - cx)) % 360
        return start <= a <= end if start <= end else a >= start or a <= end

    return inside


def mirrored(make):
    """A shape and its mirror across u = 0.5: make(sign) builds one side."""
    left, right = make(-1), make(1)
    return lambda u, v: left(u, v) or right(u, v)


def render(layers, path):
    """layers: (colour, shape) from back to front. The union gets a light rim."""
    colour = [[None] * GRID for _ in range(GRID)]
    for gy in range(GRID):
        v = 1.0 - (gy + 0.5) / GRID
        for gx in range(GRID):
            u = (gx + 0.5) / GRID
            for c, shape in layers:
                if shape(u, v):
                    colour[gy][gx] = c
    # The rim: samples outside the picture within RIM pixels of it.
    reach = int(round(RIM * SCALE))
    offsets = [(dx, dy) for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1) if dx * dx + dy * dy <= reach * reach]
    rim = [[False] * GRID for _ in range(GRID)]
    for gy in range(GRID):
        for gx in range(GRID):
            if colour[gy][gx] is not None:
                continue
            for dx, dy in offsets:
                x, y = gx + dx, gy + dy
                if 0 <= x < GRID and 0 <= y < GRID and colour[y][x] is not None:
                    rim[gy][gx] = True
                    break
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SCALE):
                for sx in range(SCALE):
                    gy, gx = y * SCALE + sy, x * SCALE + sx
                    c = colour[gy][gx] or (RIM_COLOR if rim[gy][gx] else None)
                    if c is not None:
                        r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1.0
            n = SCALE * SCALE
            if a == 0.0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(255 * r / a), round(255 * g / a), round(255 * b / a), round(255 * a / n)))
        pixels.append(row)
    write_png(path, pixels)


BLACK = rgb(0.06, 0.06, 0.07)
GLOW = rgb(1.0, 0.88, 0.3)
BONE = rgb(0.96, 0.91, 0.78)
WOOD = rgb(0.5, 0.31, 0.15)
TAN = rgb(0.8, 0.56, 0.26)


def grunt():
    red = rgb(0.86, 0.3, 0.24)
    return [
        (WOOD, segment((0.78, 0.16), (0.88, 0.46), 0.045)),
        (WOOD, ellipse(0.88, 0.56, 0.085, 0.13, -8)),
        (BONE, mirrored(lambda s: polygon([(0.45 + s * 0.12, 0.66), (0.45 + s * 0.26, 0.62), (0.45 + s * 0.3, 0.92)]))),
        (red, ellipse(0.45, 0.42, 0.33, 0.31)),
        (BLACK, mirrored(lambda s: ellipse(0.45 + s * 0.12, 0.47, 0.075, 0.045, s * 25))),
        (BLACK, ellipse(0.45, 0.28, 0.12, 0.035)),
        (BONE, mirrored(lambda s: polygon([(0.45 + s * 0.05, 0.27), (0.45 + s * 0.11, 0.27), (0.45 + s * 0.09, 0.34)]))),
    ]


def archer():
    teal, hood = rgb(0.13, 0.45, 0.38), rgb(0.12, 0.34, 0.28)
    return [
        (teal, polygon([(0.2, 0.06), (0.8, 0.06), (0.5, 0.62)])),
        (hood, polygon([(0.3, 0.52), (0.5, 0.95), (0.7, 0.52)])),
        (hood, ellipse(0.5, 0.52, 0.2, 0.17)),
        (GLOW, mirrored(lambda s: ellipse(0.5 + s * 0.075, 0.55, 0.04, 0.03))),
        (BONE, segment((0.28, 0.1), (0.28, 0.7), 0.012)),
        (TAN, arc(0.06, 0.4, 0.37, 0.06, 305, 55)),
    ]


def bomber():
    navy, metal, flame = rgb(0.24, 0.27, 0.38), rgb(0.62, 0.64, 0.7), rgb(1.0, 0.42, 0.1)
    return [
        (TAN, segment((0.5, 0.7), (0.62, 0.82), 0.03)),
        (flame, polygon([(0.56, 0.8), (0.72, 0.82), (0.7, 0.98)])),
        (GLOW, circle(0.65, 0.84, 0.07)),
        (metal, polygon([(0.39, 0.62), (0.61, 0.62), (0.6, 0.74), (0.4, 0.74)])),
        (navy, circle(0.5, 0.38, 0.32)),
        (rgb(0.4, 0.44, 0.58), ellipse(0.38, 0.52, 0.09, 0.06, 35)),
        (GLOW, mirrored(lambda s: ellipse(0.5 + s * 0.12, 0.34, 0.05, 0.065))),
    ]


def bat():
    purple, wing = rgb(0.46, 0.36, 0.75), rgb(0.3, 0.22, 0.55)
    return [
        (wing, mirrored(lambda s: polygon([
            (0.5, 0.58), (0.5 + s * 0.48, 0.74), (0.5 + s * 0.4, 0.46), (0.5 + s * 0.3, 0.5),
            (0.5 + s * 0.22, 0.36), (0.5, 0.42)]))),
        (purple, mirrored(lambda s: polygon([(0.5 + s * 0.06, 0.66), (0.5 + s * 0.2, 0.66), (0.5 + s * 0.18, 0.86)]))),
        (purple, circle(0.5, 0.5, 0.19)),
        (GLOW, mirrored(lambda s: circle(0.5 + s * 0.08, 0.54, 0.04))),
    ]


def wasp():
    yellow, wing = rgb(0.95, 0.78, 0.12), rgb(0.84, 0.93, 1.0)
    return [
        (BLACK, polygon([(0.45, 0.16), (0.55, 0.16), (0.5, 0.02)])),
        (yellow, ellipse(0.5, 0.34, 0.17, 0.23)),
        (BLACK, lambda u, v: ellipse(0.5, 0.34, 0.17, 0.23)(u, v) and (0.26 < v < 0.31 or 0.39 < v < 0.44)),
        (wing, mirrored(lambda s: ellipse(0.5 + s * 0.26, 0.66, 0.2, 0.08, s * 28))),
        (BLACK, circle(0.5, 0.64, 0.13)),
        (GLOW, mirrored(lambda s: circle(0.5 + s * 0.055, 0.66, 0.03))),
    ]


for name, layers in (("Grunt", grunt()), ("Archer", archer()), ("Bomber", bomber()), ("Bat", bat()), ("Wasp", wasp())):
    render(layers, f"assets/sprites/mobs/{name}.png")
