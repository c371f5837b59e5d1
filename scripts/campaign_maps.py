#!/usr/bin/env python3
"""Writes the Tiled maps of levels 3 to 6 (assets/maps/Level3-1.tmj ... Level6-5.tmj).

Each level has a setting of its own (ground and obstacle pieces, decoration set) and a mix of
mobs; each stage is a field split by a channel of water (holes: only flying mobs cross it
outside the bridges), with spawner groups on the far side, a lighthouse and a wagon on a loop
near the start, and pots in the quiet corners. The fifth stage of a level ends with a large
final group. The maps are plain Tiled JSON and can be edited in Tiled afterwards; running
this again overwrites them.

    python3 scripts/campaign_maps.py
"""

import json
import os
import random
from collections import deque

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
MOBS = "templates/mobs/"

SETTINGS = {
    # level (one-based): ground piece, obstacle piece, floor decoration, flower-bed decoration
    3: ("maps/pieces/GroundMarsh.json", "maps/pieces/ObstacleMarsh.json",
        ["GrassTall"] * 4 + ["GrassTuft"] * 3 + ["Mushrooms"] * 3 + ["Pebbles"],
        ["Mushrooms", "GrassTall", "FlowerWhite"]),
    4: ("maps/pieces/GroundDunes.json", "maps/pieces/ObstacleDunes.json",
        ["Pebbles"] * 2 + ["Rock"] + ["GrassTuft"] * 3 + ["FlowerYellow"] * 2,
        ["FlowerYellow", "Pebbles", "GrassTuft"]),
    5: ("maps/pieces/GroundFrost.json", "maps/pieces/ObstacleFrost.json",
        ["Pebbles"] + ["FlowerWhite"] * 3 + ["GrassTuft"] * 2,
        ["FlowerWhite", "Pebbles"]),
    6: ("maps/pieces/GroundEmber.json", "maps/pieces/ObstacleEmber.json",
        ["Rock"] + ["Pebbles"] * 2 + ["Mushrooms"] * 3 + ["GrassTall"],
        ["Mushrooms", "Rock", "Pebbles"]),
}

# Per level and stage: the spawner groups, each a list of spawners, each a list of waves
# (count, mob, seconds). A spawner written with "air" stands over the water.
G, B, A, W, X = "Grunt", "Bat", "Archer", "Wasp", "Bomber"


def waves(level, stage):
    """The groups of a stage: later levels bring more mobs and a harder mix, the fifth stage a
    large final group."""
    n = lambda base: base  # the same groups through a level; its fifth stage adds the final one
    mix = {  # two kinds of group, taking turns
        3: (  # the marsh: flyers over the water
            [("land", [(n(4), G, 10), (n(2), A, 8)]), ("air", [(n(3), B, 8)])],
            [("land", [(n(3), G, 8), (1, W, 8)]), ("air", [(n(3), B, 8), (1, W, 6)])],
        ),
        4: (  # the dunes: bombers and archers
            [("land", [(n(4), G, 10), (1, X, 6)]), ("land", [(n(3), A, 8)])],
            [("air", [(n(3), B, 8)]), ("land", [(1, X, 6), (n(3), G, 8)])],
        ),
        5: (  # the frost: ranged mobs from both sides
            [("land", [(n(2), A, 8), (n(3), G, 10)]), ("air", [(n(2), W, 8), (1, B, 4)])],
            [("land", [(2, X, 6), (n(2), A, 8)]), ("air", [(n(3), B, 8)])],
        ),
        6: (  # the ember: everything at once
            [("land", [(n(3), G, 10), (1, X, 6)]), ("air", [(n(2), W, 8)])],
            [("land", [(n(3), A, 8), (n(2), G, 8)]), ("air", [(n(3), B, 8), (1, W, 6)])],
        ),
    }[level]
    groups = [mix[i % 2] for i in range(3 if stage in (2, 3) else 2)]  # 2, 2, 3, 3 groups, and 2 before the boss
    if (level, stage) == (6, 1):
        # The ember's second stage has its bridges at the edges, a long way round for the player:
        # each of its spawners brings one archer, wasp and bomber fewer.
        groups = [[(where, [(count - 1, mob, seconds) if mob in (A, W, X) else (count, mob, seconds)
                            for count, mob, seconds in spawner]) for where, spawner in group] for group in groups]
    if stage == 4:  # the boss: a large final group from every side
        big = 2
        groups.append([
            ("land", [(big + 2, G, 18), (1, X, 10)]),
            ("land", [(big + 1, G, 14), (1 if level not in (4, 5) else 0, A, 14)]),  # the dunes and the frost: no archer, a bat fewer
            ("air", [(big + (1 if level not in (4, 5) else 0), B, 14)]),
        ])
    return groups


def wave_text(spawner_waves):
    return "; ".join(f"{count} x {MOBS}{mob}.json over {seconds}" for count, mob, seconds in spawner_waves)


def build(level, stage):
    rng = random.Random(level * 10 + stage)
    width, height = 18 + 2 * stage, 12 + stage
    ground = [[1] * width for _ in range(height)]
    obstacles = [[0] * width for _ in range(height)]
    mid = height // 2
    # The channel: two columns of water a little right of the middle, with two bridges.
    cx = width // 2 + 1
    bridges = {2, height - 3} if stage % 2 == 0 else {mid - 3, mid + 3}
    for r in range(height):
        if r in bridges:
            continue
        for c in (cx, cx + 1):
            ground[r][c] = 0
    start, end = (1, mid), (width - 2, mid)
    lighthouse = (4, mid - 2)
    second_lighthouse = (8, mid)
    loop = [(2, mid + 1), (6, mid + 1), (6, mid + 3), (2, mid + 3), (2, mid + 1)]
    reserved = {start, end, lighthouse, second_lighthouse} | {(c, r) for c in range(2, 7) for r in range(mid + 1, mid + 4)}
    # Pillars on the far side and near the channel: cover and a longer walk.
    pillars = []
    for _ in range(4 + stage):
        c = rng.randrange(cx + 3, width - 3)
        r = rng.randrange(1, height - 1)
        pillars.append((c, r))
    for _ in range(2):
        pillars.append((rng.randrange(8, cx - 1), rng.randrange(1, height - 1)))
    for (c, r) in pillars:
        near_fixed = any(abs(c - x) + abs(r - y) <= 2 for (x, y) in reserved | {end})
        if not near_fixed and ground[r][c]:
            obstacles[r][c] = 1
    # Spawners: land ones on the far edge, air ones over the water.
    land_spots = [(width - 1, 0), (width - 1, height - 1), (width - 1, mid - 3), (width - 3, 0), (width - 3, height - 1)]
    air_spots = [(cx, 0), (cx + 1, height - 1), (cx, mid), (cx + 1, 1)]
    for (c, r) in land_spots:
        obstacles[r][c] = 0
    pots = [(0, 0), (0, height - 1), (cx - 3, height - 1)]
    for (c, r) in pots + [(1, 0), (0, 1), (1, height - 1), (0, height - 2)]:
        obstacles[r][c] = 0
    check_walkable(ground, obstacles, width, height, name=f"Level{level}-{stage + 1}")

    objects = []
    next_id = [1]

    def add(kind, name, cell, props=None, polyline=None):
        c, r = cell
        o = {"height": 0, "id": next_id[0], "name": name, "point": polyline is None, "rotation": 0, "type": kind,
             "visible": True, "width": 0, "x": c * 32 + 16.0, "y": r * 32 + 16.0}
        if polyline is not None:
            del o["point"]
            o["polyline"] = [{"x": (pc - c) * 32.0, "y": (pr - r) * 32.0} for (pc, pr) in polyline]
        if props:
            o["properties"] = props
        next_id[0] += 1
        objects.append(o)

    add("start", "Start", start)
    add("end", "End", end)
    land_i = air_i = 0
    groups = waves(level, stage)
    for index, group in enumerate(groups):
        for where, spawner_waves in group:
            if where == "land":
                cell = land_spots[land_i % len(land_spots)]
                land_i += 1
            else:
                cell = air_spots[air_i % len(air_spots)]
                air_i += 1
            props = [{"name": "index", "type": "int", "value": index},
                     {"name": "waves", "type": "string", "value": wave_text(spawner_waves)}]
            if index > 0:
                # The final group of a fifth stage pauses longer between its waves: a long fight.
                final = stage == 4 and index == len(groups) - 1
                props.append({"name": "wavesInterval", "type": "float", "value": 7.0 if final else 4.0})
            add("spawner", f"Spawner{next_id[0]}", cell, props)
    add("essential", "Lighthouse", lighthouse)
    if stage >= 2:  # a second lighthouse ahead of the start from the third stage on
        add("essential", "Lighthouse", second_lighthouse)
    add("essential", f"Wagon{next_id[0]}", loop[0],
        [{"name": "pointDelay", "type": "float", "value": 2.0}, {"name": "speed", "type": "float", "value": 1.0}],
        polyline=loop)
    # From the third stage on the pots lean to health: the fights get long.
    bonuses = [{"name": "bonuses", "type": "string",
                "value": "templates/pickups/Health.json; templates/pickups/Health.json; templates/pickups/Gem.json; "
                         "templates/pickups/Coin.json"}] if stage >= 2 else None
    for cell in pots[: 3 if stage >= 2 else 2]:
        add("pot", "Pot", cell, bonuses)

    piece, obstacle_piece, floor, beds = SETTINGS[level]
    decoration = []
    decor = lambda names: "; ".join(f"templates/decor/{n}.json" for n in names)
    decoration.append({"height": 0, "id": 101, "name": "Floor decoration", "point": True, "rotation": 0,
                       "type": "decoration", "visible": True, "width": 0, "x": 16.0, "y": 16.0,
                       "properties": [{"name": "deviation", "type": "float", "value": 0.35},
                                      {"name": "indent", "type": "float", "value": 0.3},
                                      {"name": "objects", "type": "string", "value": decor(floor)},
                                      {"name": "step", "type": "float", "value": 1.2}]})
    # A bed of the setting's plants in the open strip before the channel.
    bed = find_bed(ground, obstacles, reserved, 8, cx - 1, height)
    if bed:
        c, r = bed
        decoration.append({"height": 64.0, "id": 102, "name": "Bed", "rotation": 0, "type": "decorationArea",
                           "visible": True, "width": 64.0, "x": c * 32.0, "y": r * 32.0,
                           "properties": [{"name": "deviation", "type": "float", "value": 0.12},
                                          {"name": "indent", "type": "float", "value": 0.2},
                                          {"name": "objects", "type": "string", "value": decor(beds)},
                                          {"name": "step", "type": "float", "value": 0.45}]})
    layer = lambda grid, lid, name: {"data": [v for row in grid for v in row], "height": height, "id": lid,
                                     "name": name, "opacity": 1, "type": "tilelayer", "visible": True,
                                     "width": width, "x": 0, "y": 0}
    obstacle_grid = [[2 if v else 0 for v in row] for row in obstacles]
    return {
        "compressionlevel": -1, "height": height, "infinite": False,
        "layers": [layer(ground, 1, "ground"), layer(obstacle_grid, 2, "obstacles"),
                   {"draworder": "topdown", "id": 3, "name": "markers", "objects": objects, "opacity": 1,
                    "type": "objectgroup", "visible": True, "x": 0, "y": 0},
                   {"draworder": "topdown", "id": 4, "name": "decoration", "objects": decoration, "opacity": 1,
                    "type": "objectgroup", "visible": True, "x": 0, "y": 0}],
        "nextlayerid": 5, "nextobjectid": 103, "orientation": "orthogonal",
        "properties": [{"name": "groundPiece", "type": "string", "value": piece},
                       {"name": "obstaclePiece", "type": "string", "value": obstacle_piece}],
        "renderorder": "right-down", "tiledversion": "1.8.2", "tileheight": 32,
        "tilesets": [{"firstgid": 1, "source": "tiles.tsj"}], "tilewidth": 32, "type": "map", "version": "1.8",
        "width": width,
    }


def find_bed(ground, obstacles, reserved, c0, c1, height):
    for r in range(1, height - 2):
        for c in range(c0, c1 - 1):
            cells = [(c + dc, r + dr) for dc in (0, 1) for dr in (0, 1)]
            if all(ground[y][x] and not obstacles[y][x] and (x, y) not in reserved for (x, y) in cells):
                return (c, r)
    return None


def check_walkable(ground, obstacles, width, height, name):
    """Every open ground cell reaches every other one on foot (walking mobs find the essentials)."""
    open_cells = {(c, r) for r in range(height) for c in range(width) if ground[r][c] and not obstacles[r][c]}
    first = next(iter(open_cells))
    seen, todo = {first}, deque([first])
    while todo:
        c, r = todo.popleft()
        for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            if n in open_cells and n not in seen:
                seen.add(n)
                todo.append(n)
    if seen != open_cells:
        raise SystemExit(f"{name}: {len(open_cells - seen)} open cells cannot be reached on foot")


def main():
    for level in range(3, 7):
        for stage in range(5):
            path = os.path.join(ROOT, "maps", f"Level{level}-{stage + 1}.tmj")
            with open(path, "w") as out:
                json.dump(build(level, stage), out, indent=1)
                out.write("\n")


if __name__ == "__main__":
    main()
