#!/usr/bin/env python3
"""Writes the portal's, the pickups' and the spawners' models in assets/models/props/ (glTF).

They are made like the towers (scripts/tower_models.py, whose shapes, palette and writer they
use): one palette-coloured mesh a model, so each is one draw. Their forms are chosen to read at
phone size from the game's camera: the portal a tall stone arch of bevelled blocks with a pale
keystone on two steps; the spawner a low round well of dark stone, glowing purple runes on its
rim and a black pit inside, so a place mobs climb out of never looks like a way out; the coin a
disc with a raised rim and a star stamped on both faces; the gem cut in facets of two tones; the
health pickup a bevelled heart with a white shine.

Coordinates are the game's (+X right, +Y up, +Z forward, metres). The output is the same byte
for byte on every run: python3 scripts/prop_models.py (--check only compares, for the tests).
"""
import math
import os
import sys

# The shared shapes come from the towers' generator beside this file; no bytecode is left there.
sys.dont_write_bytecode = True
import tower_models as tm  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "models", "props")
GENERATOR = "scripts/prop_models.py"


def upright(outline, z0, z1, colour, bevel=0.0, top=None):
    """An outline drawn in the XY plane (across, up), given thickness from z0 to z1 with both
    faces closed: its front (toward -Z, the camera's side) coloured `top`."""
    part = tm.prism(outline, -z1, -z0, colour, bevel=bevel, top=top, under=True, bevel_under=bevel > 0,
                    centre=centroid(outline))
    return tm.turned(part, "x", -90)


def centroid(outline):
    return (sum(p[0] for p in outline) / len(outline), sum(p[1] for p in outline) / len(outline))


def voussoir(r0, r1, a0, a1, centre_y, colour, depth, bevel, top=None):
    """One wedge block of an arch between radii r0 and r1, angles a0..a1 (degrees from +X)."""
    outline = []
    for r, a in ((r0, a0), (r1, a0), (r1, a1), (r0, a1)):
        t = math.radians(a)
        outline.append((r * math.cos(t), centre_y + r * math.sin(t)))
    return upright(outline, -depth / 2, depth / 2, colour, bevel, top)


# ---- the portal -------------------------------------------------------------------------------

def portal_arch():
    """A round-headed stone arch round the glow (whose quad spans x +-0.39, y 0.05 to 1.65):
    bevelled jamb blocks on plinths, seven wedge blocks over the top and a pale keystone
    standing proud, on two broad steps."""
    part = tm.box((1.7, 0.1, 0.95), "stoneDark", 0.03, at=(0, 0.05, 0), top="stone")
    part += tm.box((1.3, 0.08, 0.62), "stoneDark", 0.025, at=(0, 0.14, 0), top="stone")
    spring = 1.22
    for side in (-1, 1):
        part += tm.box((0.34, 0.16, 0.4), "stoneDark", 0.03, at=(0.58 * side, 0.26, 0), top="stone")
        # The jamb in three courses, each a little apart in tone, so it reads as laid blocks.
        for k, (y0, y1) in enumerate(((0.34, 0.66), (0.66, 0.96), (0.96, spring))):
            colour = "stone" if k % 2 == 0 else "stoneDark"
            part += tm.box((0.24, y1 - y0 - 0.01, 0.3), colour, 0.025, at=(0.56 * side, (y0 + y1) / 2, 0))
    blocks = 7
    for k in range(blocks):
        a0 = 180.0 * k / blocks + 0.6
        a1 = 180.0 * (k + 1) / blocks - 0.6
        if k == blocks // 2:
            # The keystone: taller, pale and standing forward of the ring.
            part += voussoir(0.4, 0.84, a0, a1, spring, "stoneLight", 0.4, 0.03)
            # A glowing diamond set in its face, the colour of the way through.
            gem = tm.turned(tm.cap(tm.polygon(4, 0.075), 0.0, 1, "glow", (0, 0)), "x", -90)
            part += tm.moved(gem, [0, spring + 0.66, -0.201])
        else:
            part += voussoir(0.43, 0.7, a0, a1, spring, "stone" if k % 2 else "stoneDark", 0.3, 0.025)
    return part


# ---- the spawner ----------------------------------------------------------------------------

def spawner_well():
    """A low round well, its base at 0: a dark stone rim with purple runes glowing on its top
    and outside, a black pit inside (radius 0.5 before the template's 1.1 widening)."""
    sides = 12
    part = tm.lathe([(0.5, 0.0, "stoneDark"), (0.5, 0.17, "stoneDark", "crease"), (0.46, 0.21, "stone", "crease"),
                     (0.35, 0.21, "stoneDark", "crease"), (0.33, 0.12, "purpleDark", "crease"),
                     (0.24, 0.08, "black"), (0.0, 0.06, "black")], sides, turn=math.pi / sides)
    # Runes: short glowing strokes cut into the rim's top, every other one crossed.
    for k in range(6):
        a = 360.0 * k / 6 + 15

        def rune():
            strokes = tm.cap(tm.rect(0.025, 0.08), 0.0, 1, "purple", (0, 0))
            if k % 2 == 0:
                strokes += tm.turned(tm.cap(tm.rect(0.025, 0.06), 0.0, 1, "purple", (0, 0)), "y", 60)
            return strokes
        part += tm.placed(rune(), at=(0.405 * math.sin(math.radians(a)), 0.212, 0.405 * math.cos(math.radians(a))),
                          turns=(("y", a),))
        # The same mark on the rim's outside, upright.
        mark = tm.turned(tm.cap(tm.rect(0.03, 0.07), 0.0, 1, "purple", (0, 0)), "x", 90)
        part += tm.placed(mark, at=(0.502 * math.sin(math.radians(a + 30)), 0.09, 0.502 * math.cos(math.radians(a + 30))),
                          turns=(("y", a + 30),))
    # A ring of glow just inside the lip, where the pit's light catches.
    part += tm.moved(tm.torus(0.34, 0.03, "purple", sides, 3), [0, 0.205, 0])
    return part


# ---- the pickups ----------------------------------------------------------------------------

def star(points, outer, inner, turn=math.pi / 2):
    out = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = turn + math.pi * k / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def coin():
    """A gold coin facing -Z: a raised rim round a darker sunk face, a star stamped on each side."""
    part = upright(tm.polygon(16, 0.28), -0.045, 0.045, "gold", 0.02, top="gold")
    for front in (1, -1):
        face = tm.cap(tm.polygon(16, 0.21), 0.0, 1, "strawDark", (0, 0))
        stamp = tm.prism(star(5, 0.15, 0.065), 0.0, 0.012, "tan", top="gold")
        piece = tm.turned(face + stamp, "x", -90)
        if front < 0:
            piece = tm.turned(piece, "y", 180)
        part += tm.moved(piece, [0, 0, -0.047 * front])
    return part


def gem():
    """A cut gem round Y: a table on top, a crown of facets down to the girdle and a long point
    below, neighbouring facets in two tones so the cut shows as it turns."""
    sides = 8
    rings = [(0.0, 0.13), (0.13, 0.13), (0.23, 0.02), (0.23, -0.02), (0.0, -0.36)]
    part = []
    for k in range(sides):
        t0, t1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
        tm_ = (t0 + t1) / 2
        for band, ((r0, y0), (r1, y1)) in enumerate(zip(rings, rings[1:])):
            colour = "glow" if (k + band) % 2 else "crystal"
            p = lambda r, y, t: [r * math.cos(t), y, r * math.sin(t)]
            slope = [y0 - y1, r1 - r0]
            outward = [slope[0] * math.cos(tm_), slope[1], slope[0] * math.sin(tm_)]
            if band == 0:
                outward = [0, 1, 0]
            a, b, c, d = p(r0, y0, t0), p(r0, y0, t1), p(r1, y1, t1), p(r1, y1, t0)
            if r0 > 1e-9:
                part.append(tm.tri(a, b, c, outward, colour))
            if r1 > 1e-9:
                part.append(tm.tri(a, c, d, outward, colour))
    return part


def heart():
    """A bevelled red heart facing -Z, a white shine on its upper left lobe."""
    outline = []
    for k in range(28):
        t = 2 * math.pi * k / 28
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        outline.append((x * 0.0185, y * 0.0185 + 0.02))
    # The notch at the top is a point the fan must not start from: fan from inside instead.
    part = tm.turned(tm.prism(outline, -0.06, 0.06, "redDark", bevel=0.03, top="red", under=True, bevel_under=True,
                              centre=(0.0, 0.0)), "x", -90)
    shine = tm.turned(tm.cap(tm.polygon(6, 0.045), 0.0, 1, "white", (0, 0)), "x", -90)
    part += tm.moved(shine, [-0.14, 0.1, -0.061])
    return part


MODELS = {
    "PortalArch": portal_arch,
    "SpawnerWell": spawner_well,
    "Coin": coin, "Gem": gem, "Heart": heart,
}


def main(args):
    return tm.run(args, MODELS, OUT, GENERATOR, GENERATOR)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
