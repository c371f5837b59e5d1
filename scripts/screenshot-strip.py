#!/usr/bin/env python3
"""Makes a strip of frames from one scripted run: the game is run once per frame (a seed and an
input script give the same run every time) under a virtual X server, each picture is cut to a
box, enlarged and laid out in rows. Run from the repository root after a release build; it
needs only the standard library and xvfb-run.

  scripts/screenshot-strip.py --scene PlayerDemo --input docs/screenshots/player-walk-run.json \
      --frames 40,48,56 --box 560,230,220,200 --scale 2 --columns 6 --out strip.png

A --box given several times cuts the rows in turn (the last one serves the rows after it), for
a camera that lags behind a faster run.
"""
import argparse
import concurrent.futures
import os
import struct
import subprocess
import sys
import tempfile
import zlib

BINARY = "build/release/app/tidewell"
GAP = 4  # white pixels between the pictures


def read_png(path):
    """The pixels of an 8-bit RGB or RGBA picture, as rows of RGB bytes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA pictures without interlacing")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(rgb)
        else:
            rows.append(line)
    return width, height, rows


def cut(rows, box, scale):
    x, y, w, h = box
    out = []
    for row in rows[y:y + h]:
        part = row[x * 3:(x + w) * 3]
        wide = bytearray()
        for i in range(w):
            wide += part[i * 3:i * 3 + 3] * scale
        out.extend([wide] * scale)
    return out


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shoot(args, frame, folder):
    picture = os.path.join(folder, "%d.png" % frame)
    command = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", BINARY, "--scene", args.scene,
               "--data-dir", os.path.join(folder, "data-%d" % frame), "--screenshot", picture, "--frames", str(frame)]
    if args.input:
        command += ["--input", args.input]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return picture


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--scene", required=True)
    parser.add_argument("--input")
    parser.add_argument("--frames", required=True, help="frame numbers, comma-separated")
    parser.add_argument("--box", required=True, action="append",
                        help="x,y,width,height of the part of each picture (once per row, or once)")
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    frames = [int(f) for f in args.frames.split(",")]
    boxes = [[int(v) for v in box.split(",")] for box in args.box]
    if any(len(b) != 4 or b[2:] != boxes[0][2:] for b in boxes):
        sys.exit("screenshot-strip: every --box is x,y,width,height, all of one size")
    if not os.path.exists(BINARY):
        sys.exit("screenshot-strip: no %s (build the release first)" % BINARY)
    with tempfile.TemporaryDirectory() as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            pictures = list(pool.map(lambda f: shoot(args, f, folder), frames))
        columns = min(args.columns, len(pictures))
        parts = [cut(read_png(p)[2], boxes[min(i // columns, len(boxes) - 1)], args.scale) for i, p in enumerate(pictures)]
    w, h = boxes[0][2] * args.scale, boxes[0][3] * args.scale
    width = columns * w + (columns - 1) * GAP
    white = bytearray(b"\xff" * (width * 3))
    rows = []
    for start in range(0, len(parts), columns):
        if rows:
            rows.extend(bytearray(white) for _ in range(GAP))
        group = parts[start:start + columns]
        for y in range(h):
            line = bytearray()
            for i in range(columns):
                if i:
                    line += b"\xff" * (GAP * 3)
                line += group[i][y] if i < len(group) else b"\xff" * (w * 3)
            rows.append(line)
    write_png(args.out, width, rows)


if __name__ == "__main__":
    main()
