"""Writes an 8-bit RGBA PNG with the standard library only; shared by the sprite scripts."""
import struct
import zlib


def write_png(path, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a) bytes."""
    width, height = len(pixels[0]), len(pixels)
    rows = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
