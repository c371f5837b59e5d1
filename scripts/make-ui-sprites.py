#!/usr/bin/env python3
"""Draws the item panels' small pictures: assets/sprites/Coin.png (the money glyph, drawn in
place of "@" in every text, in its own colours), assets/sprites/Gem.png (the gem price, in
its own colours), and white shapes tinted in the templates: assets/sprites/Hammer.png (an
empty tower slot) and assets/sprites/Check.png (a taken tower). Run from the repository
root; it needs only the standard library."""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from spritepng import write_png  # noqa: E402

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges


def paint(shade):
    """Averages shade(u, v) -> (r, g, b, a) in 0..1, or None outside, over [0, 1]^2, v up;
    rows from the top, as write_png takes them."""
    image = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (x + (sx + 0.5) / SAMPLES) / SIZE
                    v = (y + (sy + 0.5) / SAMPLES) / SIZE
                    c = shade(u, v)
                    if c is None:
                        continue
                    r, g, b, a = c
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(255 * min(1.0, acc[i] / acc[3])) for i in range(3)) + (round(255 * alpha),))
        image.append(row)
    return image[::-1]


def white(inside):
    return lambda u, v: (1, 1, 1, 1) if inside(u, v) else None


def coin(u, v):
    dx, dy = u - 0.5, v - 0.5
    r = math.hypot(dx, dy)
    if r > 0.47:
        return None
    light = 0.5 + 0.5 * (-(dx - dy) / 0.47)  # lit from the top left
    if r > 0.40:  # the rim
        k = 0.75 + 0.25 * light
        return (0.78 * k, 0.52 * k, 0.08 * k, 1)
    if r > 0.33:  # the raised ring inside the rim
        k = 0.85 + 0.15 * (1 - light)
        return (1.0 * k, 0.80 * k, 0.22 * k, 1)
    # The face with a tall embossed bar, the coin's mark.
    if abs(dx) < 0.07 and abs(dy) < 0.20:
        return (0.86, 0.58, 0.10, 1)
    k = 0.92 + 0.08 * light
    return (1.0 * k, 0.86 * k, 0.30 * k, 1)


def gem(u, v):
    # A cut gem: a flat crown over a pointed pavilion, the facets shaded apart.
    x = u - 0.5
    if 0.62 <= v <= 0.86:
        half = 0.42 - 0.16 * (v - 0.62) / 0.24
        if abs(x) > half:
            return None
        facet = 0.85 if abs(x) < half * 0.4 else (1.0 if x < 0 else 0.7)
        return (0.55 * facet, 0.95 * facet, 1.0 * facet, 1)
    if 0.10 <= v < 0.62:
        half = 0.42 * (v - 0.10) / 0.52
        if abs(x) > half:
            return None
        facet = 1.15 if x < -half * 0.35 else (0.85 if x > half * 0.35 else 1.0)
        return (min(1, 0.20 * facet), min(1, 0.70 * facet), min(1, 0.90 * facet), 1)
    return None


def hammer(u, v):
    # A hammer leaning to the right: a head with a flat face and a claw, on a long handle.
    c, s = math.cos(math.radians(-38)), math.sin(math.radians(-38))
    x, y = u - 0.5, v - 0.5
    x, y = x * c - y * s, x * s + y * c
    handle = abs(x) <= 0.055 and -0.44 <= y <= 0.16
    face = -0.30 <= x <= -0.04 and 0.10 <= y <= 0.30
    neck = -0.04 <= x <= 0.10 and 0.14 <= y <= 0.28
    # The claw curves down and away on the other side.
    cx, cy = x - 0.10, y - 0.06
    r = math.hypot(cx, cy)
    claw = x >= 0.10 and 0.12 <= r <= 0.22 and cy >= -0.02 and cx >= 0.0
    return handle or face or neck or claw


def check(u, v):
    # A thick tick: a short stroke down to the right, a long one up to the right.
    def near_segment(ax, ay, bx, by, width):
        px, py = u - ax, v - ay
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - t * dx, py - t * dy) <= width
    return near_segment(0.16, 0.52, 0.40, 0.26, 0.08) or near_segment(0.40, 0.26, 0.86, 0.78, 0.08)


write_png("assets/sprites/Coin.png", paint(coin))
write_png("assets/sprites/Gem.png", paint(gem))
write_png("assets/sprites/Hammer.png", paint(white(hammer)))
write_png("assets/sprites/Check.png", paint(white(check)))
