#!/usr/bin/env python3
"""Builds the shared city of the game scenes: content/templates/City.json and its textures.

    python3 scripts/make_city.py            # writes content/templates/City.json, content/textures/*.png
                                            # and the street graph, content/config/streets.json
    python3 scripts/make_city.py --check    # only lists what the city would cover, writes nothing

The same file comes out on every run (fixed seed). The streets follow a grid centred on the
start square; buildings (each with a box collider of its own size) fill the blocks between
them. Every place the game scenes and the scenario scripts use on the ground (finish and
hazard triggers, quest targets, checkpoints, blocker points, vehicles, teleport spots) is
read from those files, from the templates the scenes' roots copy and from the level templates
their levels copy, and kept clear, and so are the streets the scenarios drive and every
helicopter ring run, under which buildings stay low. Only the standard library is used.
"""
import json
import math
import os
import random
import re
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
GAME_SCENES = ["Gameplay1", "Gameplay11", "Gameplay12"]

# --- layout ---------------------------------------------------------------------------------

# Street centre lines as (centre, width, low end, high end) along the other axis.
SIDEWALK = 3.0
X_STREETS = [(-156, 12, -116, 184), (-116, 12, -184, 184), (-76, 12, -184, 184), (-36, 12, -184, 184),
             (4, 28, -184, 184), (44, 12, -184, 184), (84, 12, -184, 184), (124, 12, -184, 184)]
Z_STREETS = [(-156, 12, -116, 146), (-116, 12, -184, 146), (-76, 12, -184, 146), (-36, 12, -184, 146),
             (4, 12, -184, -30), (4, 12, 38, 146), (44, 12, -184, 146), (84, 12, -184, 146),
             (124, 12, -184, 146), (164, 12, -184, 146)]
CITY_WEST, CITY_EAST, CITY_SOUTH, CITY_NORTH = -184.0, 146.0, -184.0, 184.0
QUAY_EDGE = 152.0  # water beyond it
# A solid barrier round the streets' ends: vehicles stop at it, and only what flies over it
# reaches the world edge's triggers beyond (the quay wall closes the harbour side).
CITY_LIMIT = 187.0

# The diagonal avenue through the levels' finish line, from the main avenue to the north.
DIAGONAL_FROM, DIAGONAL_TO, DIAGONAL_WIDTH = (8.9, 43.4), (89.3, 164.0), 14.0
LANE_WIDTH = 8.0  # lanes across parks to the places off the streets

START_SQUARE = (-30.0, 38.0, -30.0, 38.0)  # x0, x1, z0, z1: open paving round the start
STATION = (27.0, 37.0, -27.0, 3.0)  # the police station on the start square
PLANTER_COLLIDER_HEIGHT = 2.0  # metres: above any car's body
# The gap between the lots of a block. With the buildings' insets (up to 1.5 m) an alley stays
# narrower than a car (1.8 m): a car that drove into one wedged between the corners where two
# alleys cross, nose up the wall.
ALLEY = 0.2
STADIUM = (-153.0, -153.0, 25.0, 20.0)  # centre x, z, half extents
PARK_TREES_PER_100M2 = 0.28

BUILDING_COLOURS = [
    [0.86, 0.80, 0.70], [0.78, 0.62, 0.52], [0.70, 0.74, 0.80], [0.90, 0.88, 0.82],
    [0.62, 0.66, 0.70], [0.80, 0.70, 0.58], [0.72, 0.80, 0.74], [0.92, 0.84, 0.66],
    [0.66, 0.58, 0.56], [0.84, 0.74, 0.78], [0.58, 0.62, 0.66], [0.95, 0.93, 0.90],
]
LAND = [0.60, 0.60, 0.58, 1]
GRASS = [0.36, 0.55, 0.30, 1]
PATH = [0.72, 0.66, 0.54, 1]
ASPHALT = [0.245, 0.245, 0.27, 1]  # the road texture's ground colour

# --- keep-clear places ----------------------------------------------------------------------


def read_template(name):
    with open(os.path.join(CONTENT, "templates", name + ".json")) as f:
        return json.load(f)


def scene_roots(scene):
    """The roots of a game scene as the game builds them: a root that copies a template is read
    from the template file, with the copy's own name and pose and what it adds. Copies further
    down (a vehicle, a checkpoint) are each one place, as they are."""
    with open(os.path.join(CONTENT, "scenes", scene + ".json")) as f:
        roots = json.load(f)["objects"]
    for root in roots:
        if "template" not in root:
            yield root
            continue
        part = read_template(root["template"])
        own = ("name", "tag", "active", "position", "rotation", "scale")
        part.update({key: root[key] for key in own if key in root})
        for key in ("components", "children"):
            part[key] = part.get(key, []) + root.get(key, [])
        yield part


def level_places(obj):
    """A copy of a level template holds the level's places (targets, checkpoints, blocker
    points): they are read from the template. Other copies are one place each."""
    if "template" not in obj:
        return obj.get("children", [])
    part = read_template(obj["template"])
    if not any(c.get("type") == "TimeManager" for c in part.get("components", [])):
        return obj.get("children", [])
    return part.get("children", []) + obj.get("children", [])


def world_points(objects, parent=(0.0, 0.0, 0.0), skip=("City",), run=None):
    """Every object's world position (rotation and scale of parents are never used by the
    game scenes for ground objects, so positions add up), with the object that holds it."""
    for obj in objects:
        name = obj.get("name", obj.get("template", ""))
        if parent == (0.0, 0.0, 0.0) and name in skip:
            continue
        p = obj.get("position", [0, 0, 0])
        here = (parent[0] + p[0], parent[1] + p[1], parent[2] + p[2])
        if any(c.get("type") == "UiRect" for c in obj.get("components", [])):
            continue
        yield name, obj, here, run
        yield from world_points(level_places(obj), here, skip, obj)


def keep_clear():
    """(x, z, radius) circles no building or tree may touch, and the helicopter's ring runs,
    each from the helipad through its rings in order."""
    circles, runs = [], {}
    for scene in GAME_SCENES:
        for name, obj, (x, y, z), run in world_points(scene_roots(scene)):
            template = obj.get("template", "")
            has_trigger = any(c.get("type") == "BoxCollider" for c in obj.get("components", []))
            if "Camera" in name or template in ("Game UI", "Sound Manager", "Quest HUD", "Guide Arrow"):
                continue
            if y > 5.0:
                if template == "Checkpoint Ring":
                    runs.setdefault(id(run), []).append((x, y, z))
                continue
            if template or has_trigger or name == "Reward Spawn":
                circles.append((x, z, 10.0 if template in ("Police Car", "Tank", "Police Helicopter") else 9.0))
    scripts = os.path.join(ROOT, "tests", "scenarios")
    for file in sorted(os.listdir(scripts)):
        with open(os.path.join(scripts, file)) as f:
            for line in f:
                m = re.match(r'\s*teleport\s+("[^"]+"|\S+)\s+(\S+)\s+(\S+)\s+(\S+)', line)
                if m and float(m.group(3)) < 5.0:
                    circles.append((float(m.group(2)), float(m.group(4)), 8.0))
    start = (-4.0, 0.0, -16.0)  # the patrol helicopter's pad
    flights = []
    for rings in runs.values():
        if [start] + rings not in flights:  # the first mode's levels are in two scenes
            flights.append([start] + rings)
    return circles, flights


def rect_circle_gap(rect, x, z):
    x0, x1, z0, z1 = rect
    dx = max(x0 - x, 0.0, x - x1)
    dz = max(z0 - z, 0.0, z - z1)
    return math.hypot(dx, dz)


def segment_distance(px, pz, a, b):
    ax, az = a
    bx, bz = b
    vx, vz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * vx + (pz - az) * vz) / (vx * vx + vz * vz)))
    return math.hypot(px - (ax + t * vx), pz - (az + t * vz)), t


def rect_segment_gap(rect, a, b):
    x0, x1, z0, z1 = rect
    corners = [(x0, z0), (x1, z0), (x0, z1), (x1, z1), ((x0 + x1) / 2, (z0 + z1) / 2)]
    best = min(segment_distance(cx, cz, a, b)[0] for cx, cz in corners)
    # a segment crossing the rectangle
    for i in range(41):
        t = i / 40
        px, pz = a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])
        best = min(best, rect_circle_gap(rect, px, pz))
    return best


class Clearance:
    def __init__(self):
        self.circles, self.flights = keep_clear()
        self.legs = [leg for flight in self.flights for leg in zip(flight, flight[1:])]

    def blocked(self, rect, margin=0.0):
        if any(rect_circle_gap(rect, x, z) < r + margin for x, z, r in self.circles):
            return True
        if rect_segment_gap(rect, DIAGONAL_FROM, DIAGONAL_TO) < DIAGONAL_WIDTH / 2 + SIDEWALK + margin:
            return True
        x0, x1, z0, z1 = START_SQUARE
        return rect[0] < x1 and rect[1] > x0 and rect[2] < z1 and rect[3] > z0

    def height_limit(self, rect):
        """Buildings under a helicopter ring run stay 8 m under it."""
        limit = 99.0
        for a, b in self.legs:
            cx, cz = (rect[0] + rect[1]) / 2, (rect[2] + rect[3]) / 2
            gap = rect_segment_gap(rect, (a[0], a[2]), (b[0], b[2]))
            if gap < 22.0:
                _, t = segment_distance(cx, cz, (a[0], a[2]), (b[0], b[2]))
                limit = min(limit, a[1] + t * (b[1] - a[1]) - 8.0)
        return limit


# --- objects --------------------------------------------------------------------------------


def r2(v):
    return round(v, 2)


def mesh(mesh_name, color=None, **extra):
    c = {"type": "MeshView", "mesh": mesh_name}
    if color is not None:
        c["color"] = [r2(v) for v in color]
    c.update(extra)
    return c


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if position is not None:
        o["position"] = [r2(v) for v in position]
    if rotation is not None:
        o["rotation"] = [r2(v) for v in rotation]
    if scale is not None:
        o["scale"] = [r2(v) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def static_box(size, center):
    return {"type": "BoxCollider", "size": [r2(v) for v in size], "center": [r2(v) for v in center]}


def building(name, x, z, width, depth, height, colour, yaw=0.0):
    # the model is 10 x 20 x 10 standing on its origin; the collider is the same box
    return obj(name, [x, 0, z], [0, yaw, 0] if yaw else None, [width / 10, height / 20, depth / 10],
               [mesh("building", colour + [1]), static_box([10, 20, 10], [0, 10, 0])])


def road(name, x, z, width, length, yaw, y, repeats_across=1):
    tex = {"texture": "textures/road.png", "textureScale": [repeats_across, r2(length / 12.0)]}
    return obj(name, [x, y, z], [0, yaw, 0] if yaw else None, [width, 1, length],
               [mesh("plane", [1, 1, 1, 1], **tex)])


def spans_between(streets, low, high, at=None):
    """The stretches of [low, high] between the streets that reach `at` (all of them if None)."""
    cuts = sorted({(c - w / 2, c + w / 2) for c, w, a, b in streets if at is None or a <= at <= b})
    spans, start = [], low
    for lo, hi in cuts:
        if lo > start:
            spans.append((start, lo))
        start = max(start, hi)
    if start < high:
        spans.append((start, high))
    return spans


def on_street(x, z):
    """On a street or its sidewalks, the diagonal avenue or the start square."""
    if any(abs(x - c) <= w / 2 + SIDEWALK and a <= z <= b for c, w, a, b in X_STREETS):
        return True
    if any(abs(z - c) <= w / 2 + SIDEWALK and a <= x <= b for c, w, a, b in Z_STREETS):
        return True
    if segment_distance(x, z, DIAGONAL_FROM, DIAGONAL_TO)[0] <= DIAGONAL_WIDTH / 2 + SIDEWALK:
        return True
    x0, x1, z0, z1 = START_SQUARE
    return x0 <= x <= x1 and z0 <= z <= z1


def street_blocks():
    """Rectangles between the street edges (x0, x1, z0, z1), sidewalks included: rows between
    the z streets, then columns between the x streets that cross each row."""
    return [(x0, x1, z0, z1)
            for z0, z1 in spans_between(Z_STREETS, CITY_SOUTH, CITY_NORTH)
            for x0, x1 in spans_between(X_STREETS, CITY_WEST, CITY_EAST, (z0 + z1) / 2)]


def split(lo, hi, gap=ALLEY):
    length = hi - lo
    n = 1 if length < 21 else 2
    size = (length - gap * (n - 1)) / n
    return [(lo + i * (size + gap), lo + i * (size + gap) + size) for i in range(n)]


def build(check_only=False):
    rng = random.Random(20240611)
    clear = Clearance()
    roads, blocks_out, trees, lamps = [], [], [], []
    counts = {"buildings": 0, "parks": 0}

    # streets
    for i, (c, w, a, b) in enumerate(X_STREETS):
        roads.append(road(f"Avenue {i + 1}", c, (a + b) / 2, w, b - a, 0, 0.04, 2 if w > 20 else 1))
    for i, (c, w, a, b) in enumerate(Z_STREETS):
        roads.append(road(f"Street {i + 1}", (a + b) / 2, c, w, b - a, 90, 0.03))
    # crossings in plain asphalt, so the markings of one street stop at the other
    crossing = 0
    for xc, xw, xa, xb in X_STREETS:
        for zc, zw, za, zb in Z_STREETS:
            if xa <= zc <= xb and za <= xc <= zb:
                crossing += 1
                roads.append(obj(f"Crossing {crossing}", [xc, 0.045, zc], None, [xw, 1, zw], [mesh("plane", ASPHALT)]))
    (dx0, dz0), (dx1, dz1) = DIAGONAL_FROM, DIAGONAL_TO
    diag_len = math.hypot(dx1 - dx0, dz1 - dz0)
    diag_yaw = math.degrees(math.atan2(dx1 - dx0, dz1 - dz0))
    roads.append(road("Harbour Road", (dx0 + dx1) / 2, (dz0 + dz1) / 2, DIAGONAL_WIDTH, diag_len, diag_yaw, 0.06))

    stadium_rect = (STADIUM[0] - STADIUM[2] - 6, STADIUM[0] + STADIUM[2] + 6,
                    STADIUM[1] - STADIUM[3] - 6, STADIUM[1] + STADIUM[3] + 6)

    for bi, (x0, x1, z0, z1) in enumerate(street_blocks()):
        if x1 - x0 < 8 or z1 - z0 < 8:
            continue
        if x0 >= 128:  # the harbour's warehouse row is built below
            continue
        if x0 < stadium_rect[1] and x1 > stadium_rect[0] and z0 < stadium_rect[3] and z1 > stadium_rect[2]:
            continue
        sx0, sx1, sz0, sz1 = START_SQUARE
        if x0 >= sx0 and x1 <= sx1 and z0 >= sz0 and z1 <= sz1:  # paved, furnished below
            continue
        inner = (x0 + SIDEWALK, x1 - SIDEWALK, z0 + SIDEWALK, z1 - SIDEWALK)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        # taller towards the middle of the city, lower at its edges
        downtown = max(0.0, 1.0 - math.hypot(cx - 30, cz - 40) / 170.0)
        merged = rng.random() < 0.25
        lots = [(a, b, c, d) for a, b in ([(inner[0], inner[1])] if merged else split(inner[0], inner[1]))
                for c, d in ([(inner[2], inner[3])] if merged else split(inner[2], inner[3]))]
        kept, dropped = [], []
        for lot in lots:
            if clear.blocked(lot, 1.0):
                dropped.append(lot)
                continue
            limit = clear.height_limit(lot)
            height = min(rng.uniform(10, 22) + downtown * rng.uniform(8, 30), limit)
            if height < 7.0:
                dropped.append(lot)
                continue
            kept.append((lot, height))
        name = f"Block {bi + 1}"
        children = []
        if not kept:
            # a block left open becomes a park: lawn, paths, trees clear of the kept places
            counts["parks"] += 1
            children.append(obj("Lawn", [cx, 0.02, cz], None, [inner[1] - inner[0], 1, inner[3] - inner[2]],
                                [mesh("plane", GRASS)]))
            children.append(obj("Path", [cx, 0.025, cz], [0, 45 if rng.random() < 0.5 else -45, 0],
                                [2.5, 1, math.hypot(inner[1] - inner[0], inner[3] - inner[2])],
                                [mesh("plane", PATH)]))
            # a place in the park away from the streets gets a lane across the park to it
            lanes = sorted({pz for px, pz, _ in clear.circles
                            if x0 < px < x1 and z0 < pz < z1 and not on_street(px, pz)})
            for li, lz in enumerate(lanes):
                children.append(road(f"Lane {li + 1}", cx, lz, LANE_WIDTH, x1 - x0, 90, 0.035))
            area = (inner[1] - inner[0]) * (inner[3] - inner[2])
            for t in range(int(area / 100 * PARK_TREES_PER_100M2)):
                tx, tz = rng.uniform(inner[0] + 2, inner[1] - 2), rng.uniform(inner[2] + 2, inner[3] - 2)
                on_lane = any(abs(tz - lz) < LANE_WIDTH / 2 + 1.5 for lz in lanes)
                if not on_lane and not clear.blocked((tx - 1.5, tx + 1.5, tz - 1.5, tz + 1.5)):
                    s = rng.uniform(0.8, 1.3)
                    children.append(obj(f"Tree {t + 1}", [tx, 0, tz], [0, rng.uniform(0, 360), 0], [s, s, s],
                                        [mesh("tree")]))
        else:
            for li, (lot, height) in enumerate(kept):
                inset = rng.uniform(0.0, 1.5)
                w, d = lot[1] - lot[0] - inset, lot[3] - lot[2] - inset
                counts["buildings"] += 1
                children.append(building(f"Building {li + 1}", (lot[0] + lot[1]) / 2, (lot[2] + lot[3]) / 2,
                                         w, d, height, rng.choice(BUILDING_COLOURS)))
            for li, lot in enumerate(dropped):
                lx, lz = (lot[0] + lot[1]) / 2, (lot[2] + lot[3]) / 2
                children.append(obj(f"Yard {li + 1}", [lx, 0.02, lz], None, [lot[1] - lot[0], 1, lot[3] - lot[2]],
                                    [mesh("plane", GRASS)]))
            # one street tree at a free corner of the block
            corners = [(x0 + 1.5, z0 + 1.5), (x1 - 1.5, z1 - 1.5), (x0 + 1.5, z1 - 1.5), (x1 - 1.5, z0 + 1.5)]
            rng.shuffle(corners)
            for tx, tz in corners:
                if not clear.blocked((tx - 1.5, tx + 1.5, tz - 1.5, tz + 1.5)):
                    trees.append(obj(f"Tree {len(trees) + 1}", [tx, 0, tz], [0, rng.uniform(0, 360), 0], None,
                                     [mesh("tree")]))
                    break
        blocks_out.append(obj(name, children=children))

    # the main avenue: trees and lamps along both sidewalks, out of the start square and the kept places
    c, w = X_STREETS[4][0], X_STREETS[4][1]
    for side, yaw in ((-1, 90), (1, -90)):
        x = c + side * (w / 2 + 1.5)
        for k, z in enumerate(range(-176, 184, 12)):
            spot = (x - 1.5, x + 1.5, z - 1.5, z + 1.5)
            if START_SQUARE[2] - 4 < z < START_SQUARE[3] + 4 or any(
                    rect_circle_gap(spot, px, pz) < 3.0 for px, pz, _ in clear.circles):
                continue
            if k % 2:
                lamps.append(obj(f"Lamp {len(lamps) + 1}", [x, 0, z], [0, yaw, 0], None, [mesh("lamp post")]))
            else:
                trees.append(obj(f"Tree {len(trees) + 1}", [x, 0, z], [0, rng.uniform(0, 360), 0], None,
                                 [mesh("tree")]))
    # lamps along the diagonal, both sides
    for k in range(1, int(diag_len // 16)):
        t = k * 16 / diag_len
        px, pz = dx0 + t * (dx1 - dx0), dz0 + t * (dz1 - dz0)
        ux, uz = (dz1 - dz0) / diag_len, -(dx1 - dx0) / diag_len  # to the right of the road
        side = 1 if k % 2 else -1
        lx, lz = px + side * ux * (DIAGONAL_WIDTH / 2 + 1.2), pz + side * uz * (DIAGONAL_WIDTH / 2 + 1.2)
        if any(math.hypot(lx - qx, lz - qz) < 5.0 for qx, qz, _ in clear.circles):
            continue
        lamps.append(obj(f"Lamp {len(lamps) + 1}", [lx, 0, lz], [0, diag_yaw - 90 * side, 0], None,
                         [mesh("lamp post")]))

    city = [
        obj("Land", [(QUAY_EDGE - 200) / 2, 0, 0], None, [QUAY_EDGE + 200, 1, 400], [mesh("plane", LAND)]),
        obj("Streets", children=roads),
        obj("Blocks", children=blocks_out),
        obj("Street Trees", children=trees),
        obj("Street Lamps", children=lamps),
        start_square(rng),
        harbour(rng),
        stadium(),
        city_limit(),
        balloon(),
    ]
    if check_only:
        print(f"{counts['buildings']} buildings, {counts['parks']} parks, {len(trees)} street trees, "
              f"{len(lamps)} lamps; {len(clear.circles)} kept places, flights {clear.flights}")
    return city, counts


def start_square(rng):
    """The paved square round the start: the police station, planters, lamps."""
    x0, x1, z0, z1 = STATION
    w, d = x1 - x0, z1 - z0
    children = [
        obj("Police Station", [(x0 + x1) / 2, 0, (z0 + z1) / 2], None, [w / 10, 0.55, d / 10],
            [mesh("building", [0.9, 0.92, 0.96, 1]), static_box([10, 20, 10], [0, 10, 0])]),
        obj("Station Band", [(x0 + x1) / 2, 9.2, (z0 + z1) / 2], None, [w + 0.3, 1.2, d + 0.3],
            [mesh("box", [0.1, 0.25, 0.8, 1])]),
        obj("Station Sign", [x0 - 0.25, 6.5, (z0 + z1) / 2], [0, 90, 0], [8, 1.6, 0.3],
            [mesh("box", [0.1, 0.25, 0.8, 1])]),
        obj("Station Sign Light", [x0 - 0.45, 6.5, (z0 + z1) / 2], [0, 90, 0], [6, 0.5, 0.1],
            [mesh("box", [0.95, 0.95, 1, 1])]),
        obj("Helipad", [-4, 0.03, -16], None, [12, 1, 12], [mesh("cylinder", [0.3, 0.3, 0.32, 1])]),
        obj("Helipad Mark", [-4, 0.09, -16], None, [8, 0.02, 8], [mesh("cylinder", [0.95, 0.8, 0.2, 1])]),
        obj("Helipad Centre", [-4, 0.1, -16], None, [6.6, 0.02, 6.6], [mesh("cylinder", [0.3, 0.3, 0.32, 1])]),
    ]
    # A car that hits a knee-high box rides up onto it and hangs there with its wheels off the
    # ground, beyond reverse: a planter's collider stands as tall as a car, so a car glances off
    # it as off a building. The planter box is 0.6 high; its collider is in the box's units.
    wall = PLANTER_COLLIDER_HEIGHT / 0.6
    for i, (x, z) in enumerate([(-28, -28), (-28, 36), (36, 36), (36, 8), (-28, 8), (25, -28)]):
        children.append(obj(f"Planter {i + 1}", [x, 0.3, z], None, [2.6, 0.6, 2.6],
                            [mesh("box", [0.5, 0.48, 0.45, 1]), static_box([1, wall, 1], [0, (wall - 1) / 2, 0])]))
        children.append(obj(f"Planter Tree {i + 1}", [x, 0.6, z], None, [0.8, 0.8, 0.8], [mesh("tree")]))
    for i, (x, z, yaw) in enumerate([(-28, -10, 90), (-28, 24, 90), (36, 22, -90)]):
        children.append(obj(f"Lamp {i + 1}", [x, 0, z], [0, yaw, 0], None, [mesh("lamp post")]))
    return obj("Start Square", children=children)


def harbour(rng):
    """Warehouses and container stacks on the quay; the quay wall keeps vehicles out of the water."""
    children = []
    children.append(obj("Water", [QUAY_EDGE + 75, -0.1, 0], None, [150, 1, 400],
                        [mesh("plane", [0.55, 0.75, 0.9, 1], texture="textures/water.png", textureScale=[18, 48]),
                         {"type": "UVscroll", "scrollSpeedX": 0.03, "scrollSpeedY": 0.015}]))
    children.append(obj("Quay Wall", [QUAY_EDGE - 0.5, 0.6, 0], None, [1, 1.2, 400],
                        [mesh("box", [0.55, 0.53, 0.5, 1]), static_box([1, 1, 1], [0, 0, 0])]))
    z = CITY_SOUTH + 6
    i = 0
    while z < CITY_NORTH - 20:
        long = rng.uniform(24, 34)
        i += 1
        colour = rng.choice([[0.62, 0.55, 0.48], [0.55, 0.6, 0.62], [0.7, 0.66, 0.58]])
        children.append(building(f"Warehouse {i}", 138, z + long / 2, 13, long, rng.uniform(7, 10), colour))
        z += long + 10
    palette = [[0.75, 0.2, 0.15], [0.15, 0.4, 0.7], [0.2, 0.55, 0.3], [0.85, 0.6, 0.1], [0.5, 0.5, 0.55]]
    for s, zc in enumerate(range(-170, 180, 48)):
        stack = rng.randint(1, 3)
        for level in range(stack):
            children.append(obj(f"Container {s + 1}-{level + 1}", [149 - 1.3, 1.3 + 2.6 * level, zc + rng.uniform(-1, 1)],
                                [0, rng.uniform(-4, 4), 0], [2.4, 2.6, 6.0],
                                [mesh("box", rng.choice(palette) + [1]), static_box([1, 1, 1], [0, 0, 0])]))
    for k, zc in enumerate(range(-160, 180, 80)):
        children.append(obj(f"Boat {k + 1}", [QUAY_EDGE + 14 + rng.uniform(0, 20), 0.2, zc], [0, rng.uniform(-20, 20), 0],
                            None, [], [
                                obj("Hull", [0, 0.3, 0], None, [4, 1.2, 12], [mesh("box", [0.9, 0.9, 0.92, 1])]),
                                obj("Cabin", [0, 1.4, -1.5], None, [2.8, 1.4, 4], [mesh("box", [0.2, 0.3, 0.5, 1])]),
                            ]))
    for k, zc in enumerate(range(-150, 180, 100)):
        children.append(obj(f"Crane {k + 1}", [QUAY_EDGE - 3, 0, zc], None, None, [], [
            obj("Leg West", [-2, 9, 0], None, [0.8, 18, 0.8], [mesh("box", [0.9, 0.55, 0.1, 1]),
                                                              static_box([1, 1, 1], [0, 0, 0])]),
            obj("Leg East", [2, 9, 0], None, [0.8, 18, 0.8], [mesh("box", [0.9, 0.55, 0.1, 1]),
                                                             static_box([1, 1, 1], [0, 0, 0])]),
            obj("Jib", [8, 18.4, 0], None, [24, 1, 1.2], [mesh("box", [0.9, 0.55, 0.1, 1])]),
        ]))
    return obj("Harbour", children=children)


def balloon():
    """A hot-air balloon rising slowly over the park west of the start square."""
    return obj("Balloon", [-62, 28, 62], None, None, [{"type": "Test"}], [
        obj("Envelope", [0, 4, 0], None, [7, 8, 7], [mesh("sphere", [0.9, 0.3, 0.15, 1])]),
        obj("Stripe", [0, 4, 0], None, [7.1, 2, 7.1], [mesh("sphere", [0.98, 0.85, 0.2, 1])]),
        obj("Basket", [0, -1.2, 0], None, [1.6, 1.2, 1.6], [mesh("box", [0.55, 0.38, 0.2, 1])]),
    ])


def city_limit():
    """Red and white barriers on the north, south and west limits, solid like the buildings."""
    children = []
    half = CITY_LIMIT + 0.5
    sides = [("North", [(QUAY_EDGE - half) / 2, 0, CITY_LIMIT], QUAY_EDGE + half, 0),
             ("South", [(QUAY_EDGE - half) / 2, 0, -CITY_LIMIT], QUAY_EDGE + half, 0),
             ("West", [-CITY_LIMIT, 0, 0], 2 * half, 90)]
    for name, (x, y, z), length, yaw in sides:
        children.append(obj(f"{name} Barrier", [x, y, z], [0, yaw, 0] if yaw else None, None,
                            [static_box([length, 1.6, 1.0], [0, 0.8, 0])], [
                                obj("Wall", [0, 0.55, 0], None, [length, 1.1, 1.0], [mesh("box", [0.92, 0.92, 0.9, 1])]),
                                obj("Band", [0, 1.35, 0], None, [length, 0.5, 1.02], [mesh("box", [0.85, 0.12, 0.1, 1])]),
                            ]))
    return obj("City Limit", children=children)


def stadium():
    """An oval of stands round a pitch in the south-west corner."""
    cx, cz, ax, az = STADIUM
    children = [
        obj("Pitch", [cx, 0.03, cz], None, [2 * ax - 8, 1, 2 * az - 8], [mesh("plane", [0.3, 0.6, 0.28, 1])]),
        obj("Centre Line", [cx, 0.04, cz], None, [0.3, 1, 2 * az - 10], [mesh("plane", [0.95, 0.95, 0.95, 1])]),
    ]
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n
        x, z = cx + ax * math.sin(a), cz + az * math.cos(a)
        # the stand faces the pitch: its local +Z points inwards
        yaw = math.degrees(math.atan2(cx - x, cz - z))
        seg = 2 * math.pi * math.hypot(ax, az) / math.sqrt(2) / n + 1.5
        children.append(obj(f"Stand {i + 1}", [x, 0, z], [0, yaw, 0], None, [static_box([seg, 8, 8], [0, 4, -1])], [
            obj("Lower", [0, 2.5, 0], None, [seg, 5, 6], [mesh("box", [0.8, 0.8, 0.82, 1])]),
            obj("Upper", [0, 6, -2], None, [seg, 4, 4], [mesh("box", [0.75, 0.15, 0.15, 1])]),
        ]))
    children.append(obj("Roof Ring", [cx, 10.2, cz], None, [2 * ax + 10, 0.4, 2 * az + 10],
                        [mesh("cylinder", [0.85, 0.85, 0.88, 0.35])]))
    return obj("Stadium", children=children)


# --- textures -------------------------------------------------------------------------------

# --- street graph ---------------------------------------------------------------------------
# What traffic and pedestrians follow, written to content/config/streets.json: lanes (right-hand
# traffic) between junctions, turning paths across each junction, the signal phase and stop line
# of every lane that ends at one, the crossings beside it, and the sidewalk paths between the
# junctions' corners. The diagonal harbour road carries no traffic: lanes and sidewalks that
# would cross it stop short instead.

LANE = 3.5          # lane width
CROSSING = 3.0      # zebra stripe just outside each junction
STOP_GAP = 0.5      # stop line this far before the crossing
CITY_SPEED = 11.0   # m/s, about 40 km/h
SIGNAL_GREEN, SIGNAL_AMBER = 12.0, 3.0


def lanes_each_way(width):
    return max(1, int(width // (2 * LANE * 1.6)))


def junctions():
    """(x, z, half width along x, half width along z, x street index, z street index)."""
    found = []
    for xi, (xc, xw, xa, xb) in enumerate(X_STREETS):
        for zi, (zc, zw, za, zb) in enumerate(Z_STREETS):
            if xa <= zc <= xb and za <= xc <= zb:
                found.append((xc, zc, xw / 2, zw / 2, xi, zi))
    return found


def crosses_diagonal(a, b):
    """Whether the segment a-b meets the harbour road's band where it has left the avenue it
    branches off (inside that avenue the two are one carriageway)."""
    avenue_east = next(c + w / 2 for c, w, _, _ in X_STREETS if c - w / 2 <= DIAGONAL_FROM[0] <= c + w / 2)
    steps = max(2, int(math.hypot(b[0] - a[0], b[1] - a[1]) / 1.0))
    for i in range(steps + 1):
        t = i / steps
        x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        gap, along = segment_distance(x, z, DIAGONAL_FROM, DIAGONAL_TO)
        leaves_at = DIAGONAL_FROM[0] + (DIAGONAL_TO[0] - DIAGONAL_FROM[0]) * along
        if gap <= DIAGONAL_WIDTH / 2 and leaves_at > avenue_east + SIDEWALK:
            return True
    return False


def street_arm_exists(nodes, j, ax, az):
    """Whether the street goes on from junction j towards (ax, az)."""
    x, z, hx, hz, xi, zi = nodes[j]
    if ax == 0:
        _, _, low, high = X_STREETS[xi]
        return low < z - hz if az < 0 else high > z + hz
    _, _, low, high = Z_STREETS[zi]
    return low < x - hx if ax < 0 else high > x + hx


def adjacent(nodes, j, k):
    """Two junctions of one street with no other junction of it between them."""
    (x, z, _, _, xi, zi), (x2, z2, _, _, xi2, zi2) = nodes[j], nodes[k]
    if xi == xi2:
        return not any(n[4] == xi and min(z, z2) < n[1] < max(z, z2) for n in nodes)
    return not any(n[5] == zi and min(x, x2) < n[0] < max(x, x2) for n in nodes)


PARKED = ("Police Car", "Police Bike", "Tank", "Police Helicopter", "Tank Depot")


def parked_vehicles():
    """Where the game scenes park their vehicles: no lane runs through one."""
    return [(x, z) for scene in GAME_SCENES for name, o, (x, y, z), _ in world_points(scene_roots(scene))
            if y < 5.0 and (o.get("template") in PARKED or name in PARKED)]


def street_graph():
    circles, _ = keep_clear()
    parked = parked_vehicles()
    nodes = junctions()
    lanes, turns, crossings, walk_points, walks = [], [], [], [], []
    ways = {}       # lane -> lanes each way on its street
    ends_at = {}    # junction -> lanes arriving
    starts_at = {}  # junction -> lanes leaving

    def keep_clear_spans(a, b):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        dx, dz = (b[0] - a[0]) / length, (b[1] - a[1]) / length
        spans = []
        for cx, cz, r in circles:
            along = (cx - a[0]) * dx + (cz - a[1]) * dz
            off = abs((cx - a[0]) * dz - (cz - a[1]) * dx)
            if off < r and -r < along < length + r:
                half = math.sqrt(r * r - off * off)
                spans.append([r2(max(0.0, along - half)), r2(min(length, along + half))])
        merged = []
        for span in sorted(spans):
            if merged and span[0] <= merged[-1][1]:
                merged[-1][1] = max(merged[-1][1], span[1])
            else:
                merged.append(span)
        return merged

    def add_street(axis, index, centre, width, low, high):
        # the junctions along this street, in order, as (position along, half extent, junction id)
        along = sorted((n[1] if axis == "x" else n[0], n[3] if axis == "x" else n[2], j)
                       for j, n in enumerate(nodes) if (n[4] if axis == "x" else n[5]) == index)
        stops = [(low, 0.0, None)] + along + [(high, 0.0, None)]
        per_way = lanes_each_way(width)
        for (p0, h0, j0), (p1, h1, j1) in zip(stops, stops[1:]):
            s0, s1 = p0 + h0, p1 - h1  # street between the junction boxes
            if s1 - s0 < 2 * CROSSING + 4:
                continue
            for forward in (True, False):
                for k in range(per_way):
                    offset = (k + 0.5) * LANE * (1 if forward else -1)
                    # right-hand traffic: +z traffic keeps to +x, +x traffic keeps to -z
                    if axis == "x":
                        a, b = (centre + offset, s0), (centre + offset, s1)
                    else:
                        a, b = (s0, centre - offset), (s1, centre - offset)
                    if not forward:
                        a, b = b, a
                    if crosses_diagonal(a, b) or any(segment_distance(x, z, a, b)[0] < LANE / 2 + 1.5 for x, z in parked):
                        continue
                    start_j, end_j = (j0, j1) if forward else (j1, j0)
                    lane = {"id": len(lanes), "points": [[r2(a[0]), r2(a[1])], [r2(b[0]), r2(b[1])]],
                            "speed": CITY_SPEED, "rank": k}
                    if end_j is not None:
                        length = math.hypot(b[0] - a[0], b[1] - a[1])
                        lane["junction"] = end_j
                        lane["phase"] = 0 if axis == "x" else 1
                        lane["stopLine"] = r2(length - CROSSING - STOP_GAP)
                        ends_at.setdefault(end_j, []).append(lane)
                    if start_j is not None:
                        starts_at.setdefault(start_j, []).append(lane)
                    spans = keep_clear_spans(a, b)
                    if spans:
                        lane["keepClear"] = spans
                    lanes.append(lane)
                    ways[lane["id"]] = per_way

    for i, (c, w, a, b) in enumerate(X_STREETS):
        add_street("x", i, c, w, a, b)
    for i, (c, w, a, b) in enumerate(Z_STREETS):
        add_street("z", i, c, w, a, b)

    def heading(lane):
        (ax, az), (bx, bz) = lane["points"][0], lane["points"][-1]
        length = math.hypot(bx - ax, bz - az)
        return (bx - ax) / length, (bz - az) / length

    # turning paths: from every lane into a junction to every lane out of it on another arm
    # (no U-turns), straight on in the same rank, turns from the rank nearest the turn
    for j in range(len(nodes)):
        for into in ends_at.get(j, []):
            dx, dz = heading(into)
            for out in starts_at.get(j, []):
                ox, oz = heading(out)
                dot, cross = dx * ox + dz * oz, dx * oz - dz * ox
                if dot < -0.5:
                    continue
                kind = "straight" if dot > 0.5 else ("right" if cross < 0 else "left")
                ranks = (into["rank"], out["rank"])
                if kind == "straight" and ranks[0] != ranks[1]:
                    continue
                if kind == "left" and ranks != (0, 0):
                    continue
                if kind == "right" and ranks != (ways[into["id"]] - 1, ways[out["id"]] - 1):
                    continue
                p0, p2 = into["points"][-1], out["points"][0]
                if kind == "straight":
                    control = [(p0[0] + p2[0]) / 2, (p0[1] + p2[1]) / 2]
                else:  # where the two lane lines meet
                    control = [p0[0], p2[1]] if abs(dx) < 0.5 else [p2[0], p0[1]]
                points = []
                for i in range(7):
                    t = i / 6
                    points.append([r2((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * control[0] + t * t * p2[0]),
                                   r2((1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * control[1] + t * t * p2[1])])
                turns.append({"from": into["id"], "to": out["id"], "kind": kind, "points": points})

    # each junction's corners on the sidewalks, the crossings over its arms between them and the
    # sidewalk paths from corner to corner along the streets
    corner_of = {}
    for j, (x, z, hx, hz, _, _) in enumerate(nodes):
        for sx in (-1, 1):
            for sz in (-1, 1):
                corner_of[(j, sx, sz)] = len(walk_points)
                walk_points.append([r2(x + sx * (hx + SIDEWALK / 2)), r2(z + sz * (hz + SIDEWALK / 2))])
        arms = {(0, 1): 0, (0, -1): 0, (1, 0): 1, (-1, 0): 1}  # an arm along z crosses on phase 1
        for (ax, az), phase_of_street in arms.items():
            if not street_arm_exists(nodes, j, ax, az):
                continue
            if ax == 0:
                a, b = corner_of[(j, -1, az)], corner_of[(j, 1, az)]
            else:
                a, b = corner_of[(j, ax, -1)], corner_of[(j, ax, 1)]
            crossings.append({"junction": j, "from": a, "to": b, "phase": 1 - phase_of_street})
    for j, (x, z, hx, hz, xi, zi) in enumerate(nodes):
        for k, (x2, z2, hx2, hz2, xi2, zi2) in enumerate(nodes):
            if k <= j:
                continue
            same_x, same_z = xi == xi2, zi == zi2
            if not (same_x or same_z) or not adjacent(nodes, j, k):
                continue
            for side in (-1, 1):
                if same_x:
                    low, high = (j, k) if z < z2 else (k, j)
                    a, b = corner_of[(low, side, 1)], corner_of[(high, side, -1)]
                else:
                    low, high = (j, k) if x < x2 else (k, j)
                    a, b = corner_of[(low, 1, side)], corner_of[(high, -1, side)]
                if not crosses_diagonal(walk_points[a], walk_points[b]):
                    walks.append([a, b])
    signals = {"green": SIGNAL_GREEN, "amber": SIGNAL_AMBER}
    return {"signals": signals,
            "junctions": [{"position": [r2(x), r2(z)], "size": [r2(2 * hx), r2(2 * hz)]} for x, z, hx, hz, _, _ in nodes],
            "lanes": lanes, "turns": turns, "corners": walk_points, "crossings": crossings, "sidewalks": walks}


def write_png(path, width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def road_pixel(noise):
    # 64 x 64: asphalt with solid edge lines and a dashed centre line, dashes along the rows
    def pixel(x, y):
        n = noise[(x * 7 + y * 13) % len(noise)]
        if 2 <= x <= 3 or 60 <= x <= 61:
            return (205, 205, 200, 255)
        if 31 <= x <= 32 and y < 32:
            return (225, 215, 150, 255)
        v = 58 + n
        return (v, v, v + 4, 255)
    return pixel


def water_pixel(x, y):
    t = 2 * math.pi / 64
    w = math.sin(x * t * 2 + math.sin(y * t) * 2) * 0.5 + math.sin(y * t * 3 + math.cos(x * t * 2)) * 0.5
    v = int(20 * w)
    return (max(0, 40 + v), max(0, 90 + v), min(255, 140 + v), 255)


def main():
    check_only = "--check" in sys.argv
    city, _ = build(check_only)
    # what the vehicles and the officer stand on (tagged for the game's ground checks)
    ground = {"name": "Ground", "tag": "Ground", "position": [0, -0.5, 0],
              "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]}
    # the traffic and passers-by on the street graph, at the density the setting asks for, and the HUD map
    traffic = {"name": "Traffic", "components": [{"type": "CityTraffic"}, {"type": "CityPedestrians"}, {"type": "CityMap"}]}
    template = {"name": "City", "children": [ground, {"template": "World Edge", "name": "World Edge"}, traffic] + city}
    if check_only:
        return
    with open(os.path.join(CONTENT, "templates", "City.json"), "w") as f:
        f.write(json.dumps(template, separators=(",", ":")).replace('{"name"', '\n{"name"') + "\n")
    with open(os.path.join(CONTENT, "config", "streets.json"), "w") as f:
        graph = street_graph()
        f.write("{" + ",\n".join(f'"{key}":' + json.dumps(value, separators=(",", ":")) for key, value in graph.items()) + "}\n")
    textures = os.path.join(CONTENT, "textures")
    os.makedirs(textures, exist_ok=True)
    rng = random.Random(7)
    noise = [rng.randint(-5, 5) for _ in range(97)]
    write_png(os.path.join(textures, "road.png"), 64, 64, road_pixel(noise))
    write_png(os.path.join(textures, "water.png"), 64, 64, water_pixel)


if __name__ == "__main__":
    main()
