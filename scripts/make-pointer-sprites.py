#!/usr/bin/env python3
"""Draws the pointer widgets' pictures (white shapes on transparent, tinted in the templates):
assets/sprites/Arrow.png, a wedge pointing up, and assets/sprites/Shield.png, the essential's
mark. Run from the repository root; it needs only the standard library."""
import struct
import zlib

SIZE = 64
SAMPLES = 4  # per axis, for smooth edges


def write_png(path, coverage):
    rows = b""
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            a = coverage[SIZE - 1 - y][x]  # coverage rows are bottom first
            row += bytes([255, 255, 255, a])
        rows += bytes(row)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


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


write_png("assets/sprites/Arrow.png", rasterise(arrow))
write_png("assets/sprites/Shield.png", rasterise(shield))
