"""The level's surroundings and track furniture: grass banks, water, trees, houses, fences, kerbs,
a distant skyline, the start line and gantry, the finish arch, and the supports under ramps and
the raised platform. Nothing here has a collider: it is looked at, never touched.

Parts are grouped into stretches along the track; each stretch carries a StaticBatch, so it is
drawn as a couple of merged meshes and culled as one. Repeated things (trees, houses, fence and
kerb runs) are templates under assets/resources/scenery, written by write_templates().
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
TEMPLATES = os.path.join(ROOT, "assets", "resources", "scenery")
MATERIALS = os.path.join(ROOT, "assets", "resources", "materials")

# Bright, saturated, low-poly: every colour here is one material, baked into vertex colours.
COLOURS = {
    "Grass": [0.42, 0.78, 0.30], "GrassDark": [0.33, 0.66, 0.26], "Sand": [0.96, 0.86, 0.58],
    "Water": [0.22, 0.62, 0.95], "WaterDeep": [0.16, 0.50, 0.88], "Bark": [0.50, 0.32, 0.20],
    "Leaf": [0.30, 0.72, 0.25], "LeafLight": [0.52, 0.85, 0.28], "Pine": [0.16, 0.55, 0.32],
    "Rock": [0.62, 0.64, 0.70], "Wall": [0.98, 0.92, 0.80], "WallPink": [0.98, 0.72, 0.70],
    "WallBlue": [0.70, 0.85, 0.98], "Roof": [0.90, 0.32, 0.25], "RoofBlue": [0.25, 0.45, 0.80],
    "Window": [0.55, 0.80, 0.98], "Paint": [0.97, 0.97, 0.97], "Kerb": [0.92, 0.20, 0.22],
    "Concrete": [0.80, 0.80, 0.84], "Hill": [0.45, 0.70, 0.55], "Tower": [0.72, 0.80, 0.92],
    "TowerDark": [0.58, 0.66, 0.82], "Ramp": [1.00, 0.62, 0.10], "Deck": [0.74, 0.62, 0.96],
    "Checker": [0.12, 0.12, 0.16], "Banner": [0.20, 0.45, 0.95], "Balloon": [1.00, 0.30, 0.55],
    "Gold": [1.00, 0.80, 0.15],
}

STRETCH = 50.0     # metres of track per merged batch of near scenery
FAR_STRETCH = 200.0  # the same for water, hills and towers
NEAR_DRAW = 150.0  # near scenery this far from the camera is lost in the fog: not drawn


def write_materials():
    for name, rgb in COLOURS.items():
        path = os.path.join(MATERIALS, "scenery", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"type": "Material", "color": rgb + [1]}, f)
            f.write("\n")


def part(mesh, material, pos, scale, rot=None, name="p"):
    o = {"name": name, "position": [round(v, 3) for v in pos], "scale": [round(v, 3) for v in scale],
         "components": [{"type": "MeshFilter", "mesh": mesh},
                        {"type": "MeshRenderer", "material": "materials/scenery/" + material,
                         "castShadows": False}]}
    if rot:
        o["rotation"] = [round(v, 2) for v in rot]
    return o


def place(template, pos, rot_y=0.0, scale=1.0):
    o = {"template": "scenery/" + template, "name": template, "position": [round(v, 3) for v in pos]}
    if rot_y:
        o["rotation"] = [0, round(rot_y, 1), 0]
    if scale != 1.0:
        o["scale"] = [round(scale, 3)] * 3
    return o


# ------------------------------------------------------------------------------------- templates

def templates():
    t = {}
    t["TreeRound"] = [part("Cylinder", "Bark", [0, 0.8, 0], [0.35, 0.8, 0.35]),
                      part("Sphere", "Leaf", [0, 2.6, 0], [2.3, 2.0, 2.3]),
                      part("Sphere", "LeafLight", [0.45, 3.3, -0.2], [1.4, 1.2, 1.4])]
    t["Pine"] = [part("Cylinder", "Bark", [0, 0.6, 0], [0.3, 0.6, 0.3]),
                 part("Cone", "Pine", [0, 2.1, 0], [2.6, 2.2, 2.6]),
                 part("Cone", "Pine", [0, 3.4, 0], [1.9, 1.9, 1.9]),
                 part("Cone", "Pine", [0, 4.5, 0], [1.2, 1.5, 1.2])]
    t["Bush"] = [part("Sphere", "LeafLight", [0, 0.4, 0], [1.4, 1.0, 1.4]),
                 part("Sphere", "Leaf", [0.6, 0.3, 0.3], [0.9, 0.7, 0.9])]
    t["Rock"] = [part("Sphere", "Rock", [0, 0.3, 0], [1.8, 1.1, 1.4], [0, 20, 8]),
                 part("Sphere", "Rock", [0.8, 0.15, 0.5], [0.8, 0.6, 0.7])]
    for name, wall, roof in (("House", "Wall", "Roof"), ("HousePink", "WallPink", "RoofBlue"),
                             ("HouseBlue", "WallBlue", "Roof")):
        # Faces -x: the door looks at the track when placed on the right; turned 180 on the left.
        t[name] = [part("Box", wall, [0, 1.5, 0], [4, 3, 4.5]),
                   part("Box", roof, [0, 3.0, 0], [3.0, 3.0, 4.9], [0, 0, 45]),
                   part("Box", "Checker", [-2.02, 0.8, 0.6], [0.05, 1.6, 0.9]),
                   part("Box", "Window", [-2.02, 1.9, -1.2], [0.05, 0.8, 0.9]),
                   part("Box", "Window", [-2.02, 1.9, 1.8], [0.05, 0.8, 0.5]),
                   part("Box", "Concrete", [1.0, 4.2, 1.2], [0.5, 1.4, 0.5])]
    # A 10 m run of fence along z, and a 10 m run of kerb blocks, red and white.
    fence = [part("Box", "Paint", [0, 0.5, -5 + 2.5 * i], [0.15, 1.0, 0.15]) for i in range(4)]
    fence += [part("Box", "Paint", [0, y, 0], [0.08, 0.12, 10]) for y in (0.45, 0.85)]
    t["Fence10"] = fence
    t["Kerb10"] = [part("Box", "Kerb" if i % 2 == 0 else "Paint", [0, 0.12, -4 + 2 * i], [0.5, 0.24, 2])
                   for i in range(5)]
    return t


def write_templates():
    write_materials()
    os.makedirs(TEMPLATES, exist_ok=True)
    for name, parts in templates().items():
        with open(os.path.join(TEMPLATES, name + ".json"), "w", encoding="utf-8") as f:
            json.dump({"template": {"name": name, "children": parts}}, f, indent=1)
            f.write("\n")


# ------------------------------------------------------------------------------------- the level

class Stretches:
    """Parts sorted into stretches along the track by their z, each stretch one StaticBatch: near
    ones short and dropped beyond the fog, far ones (water, hills, towers) long and always drawn."""

    def __init__(self, z0, z1):
        self.z0 = z0
        self.near = [[] for _ in range(int(math.ceil((z1 - z0) / STRETCH)) + 1)]
        self.far = [[] for _ in range(int(math.ceil((z1 - z0) / FAR_STRETCH)) + 1)]

    def add(self, entry, far=False):
        bins, length = (self.far, FAR_STRETCH) if far else (self.near, STRETCH)
        i = int((entry["position"][2] - self.z0) // length)
        bins[max(0, min(i, len(bins) - 1))].append(entry)

    def objects(self):
        near = [{"name": "Scenery %d" % i,
                 "components": [{"type": "StaticBatch", "lowDetail": True, "bakeLighting": True,
                                "drawDistance": NEAR_DRAW}],
                 "children": b} for i, b in enumerate(self.near) if b]
        far = [{"name": "Scenery Far %d" % i, "components": [{"type": "StaticBatch", "lowDetail": True, "bakeLighting": True}],
                "children": b} for i, b in enumerate(self.far) if b]
        return near + far


def banks(s, z0, z1, water_gaps, half_width):
    """Grass banks either side of the track with a sandy edge, water beyond; the banks open
    where a river crosses (water_gaps: list of (z0, z1))."""
    z = z0
    while z < z1:
        zn = min(z + STRETCH, z1)
        pieces = [(z, zn)]
        for g0, g1 in water_gaps:
            nxt = []
            for a, b in pieces:
                if b <= g0 or a >= g1:
                    nxt.append((a, b))
                    continue
                if a < g0:
                    nxt.append((a, g0))
                if b > g1:
                    nxt.append((g1, b))
            pieces = nxt
        for a, b in pieces:
            for side in (-1, 1):
                x_in = half_width + 0.3
                s.add(part("Box", "Grass", [side * (x_in + 17.5), -0.7, (a + b) / 2], [35, 0.8, b - a]))
                s.add(part("Box", "Sand", [side * (x_in + 36), -0.95, (a + b) / 2], [3.5, 0.5, b - a]))
        for side in (-1, 1):
            s.add(part("Box", "Water", [side * 160, -1.45, (z + zn) / 2], [240, 0.4, zn - z]), far=True)
        z = zn
    for g0, g1 in water_gaps:  # the river under the bridge
        s.add(part("Box", "WaterDeep", [0, -1.5, (g0 + g1) / 2], [2 * half_width + 80, 0.4, g1 - g0]))


def roadside(s, rng, z0, z1, half_width, skip, structures):
    """Kerbs and fences along the track's flat stretches; trees, bushes, rocks and houses on the
    banks; all kept out of the river and clear of the structures."""
    def free(z, pad=0.0):
        return all(not (a - pad <= z <= b + pad) for a, b in skip)

    z = z0
    while z + 10 <= z1:
        if free(z + 5, 6):
            for side in (-1, 1):
                s.add(place("Kerb10", [side * (half_width + 0.25), 0, z + 5]))
                s.add(place("Fence10", [side * (half_width + 2.2), -0.3, z + 5]))
        z += 10
    for side in (-1, 1):
        z = z0 + rng.uniform(0, 4)
        while z < z1:
            if free(z, 4):
                x = side * rng.uniform(half_width + 4.5, half_width + 12)
                kind = rng.choice(["TreeRound", "TreeRound", "Pine", "Pine", "Bush", "Rock"])
                s.add(place(kind, [x, -0.3, z], rng.uniform(0, 360), rng.uniform(0.8, 1.3)))
                if rng.random() < 0.5:
                    x = side * rng.uniform(half_width + 14, half_width + 34)
                    kind = rng.choice(["TreeRound", "Pine", "Pine"])
                    s.add(place(kind, [x, -0.3, z + rng.uniform(-3, 3)], rng.uniform(0, 360),
                                rng.uniform(1.0, 1.6)))
            elif rng.random() < 0.3:
                x = side * rng.uniform(half_width + 8, half_width + 40)
                s.add(place("Rock", [x, -1.3, z], rng.uniform(0, 360), rng.uniform(1.0, 2.0)))
            z += rng.uniform(7, 12)
    # Houses in small groups, doors to the track.
    z = z0 + 30
    while z < z1:
        if free(z, 12):
            for side in (-1, 1):
                if rng.random() < 0.7:
                    kind = rng.choice(["House", "HousePink", "HouseBlue"])
                    x = side * rng.uniform(half_width + 16, half_width + 28)
                    s.add(place(kind, [x, -0.3, z + rng.uniform(-6, 6)], 0 if side > 0 else 180,
                                rng.uniform(0.9, 1.2)))
        z += rng.uniform(45, 75)


def skyline(s, rng, z0, z1):
    """Far hills and towers either side; fog softens them into the sky."""
    z = z0
    while z < z1:
        for side in (-1, 1):
            x = side * rng.uniform(200, 240)
            s.add(part("Sphere", "Hill", [x, -4, z], [rng.uniform(80, 120), rng.uniform(35, 60), rng.uniform(60, 90)]),
                  far=True)
            for _ in range(3):
                h = rng.uniform(30, 80)
                tx = side * rng.uniform(150, 190)
                tz = z + rng.uniform(-35, 35)
                s.add(part("Box", rng.choice(["Tower", "TowerDark"]), [tx, h / 2 - 1.5, tz],
                           [rng.uniform(8, 14), h, rng.uniform(8, 14)]), far=True)
        z += 70


def start_line(s, z, half_width):
    w = 2 * half_width
    squares = 10
    for row in range(2):
        for i in range(squares):
            if (i + row) % 2 == 0:
                s.add(part("Box", "Checker", [-half_width + (i + 0.5) * w / squares, 0.01, z + row * 0.8],
                           [w / squares, 0.04, 0.8]))
    s.add(part("Box", "Paint", [0, 0.005, z + 0.4], [w, 0.03, 1.6]))
    gantry(s, z + 4, half_width, "Banner", 11.5)


def gantry(s, z, half_width, banner, height):
    for side in (-1, 1):
        x = side * (half_width + 1.2)
        s.add(part("Cylinder", "Paint", [x, height / 2, z], [0.7, height / 2, 0.7]))
        s.add(part("Sphere", "Balloon", [x, height + 0.9, z], [1.6, 1.9, 1.6]))
    s.add(part("Box", banner, [0, height, z], [2 * half_width + 3, 1.8, 0.5]))
    # A checkered strip along the banner's lower edge.
    n = 16
    for i in range(n):
        if i % 2 == 0:
            s.add(part("Box", "Checker", [-(half_width + 1.5) + (i + 0.5) * (2 * half_width + 3) / n,
                                          height - 0.7, z - 0.28], [(2 * half_width + 3) / n, 0.4, 0.05]))


def finish_arch(s, z, half_width):
    height = 13.0
    for side in (-1, 1):
        x = side * (half_width + 1.5)
        for k in range(6):  # striped pillars
            s.add(part("Box", "Gold" if k % 2 == 0 else "Paint", [x, k * height / 6 + height / 12, z],
                       [1.2, height / 6, 1.2]))
        for k, dy in enumerate((0.0, 1.4, 2.6)):
            s.add(part("Sphere", "Balloon" if k != 1 else "Banner",
                       [x + side * 0.3 * k, height + 0.8 + dy, z], [1.5, 1.7, 1.5]))
    span = 2 * half_width + 4.2
    s.add(part("Box", "Kerb", [0, height, z], [span, 2.2, 0.8]))
    n = 14
    for i in range(n):
        for row in range(2):
            if (i + row) % 2 == 0:
                s.add(part("Box", "Checker", [-span / 2 + (i + 0.5) * span / n, height - 0.55 + row * 1.1, z - 0.42],
                           [span / n, 1.1, 0.05]))
    w = 2 * half_width
    for row in range(2):
        for i in range(10):
            if (i + row) % 2 == 0:
                s.add(part("Box", "Checker", [-half_width + (i + 0.5) * w / 10, 0.01, z + row * 0.8],
                           [w / 10, 0.04, 0.8]))


def ramp_supports(s, z0, length, degrees, base, half_width, up=True):
    """Pillars and cross beams under a ramp, from the ground up to its underside, and a floor
    under the open wedge."""
    a = math.radians(degrees)
    dz, dy = length * math.cos(a), length * math.sin(a)
    n = max(2, int(dz // 5))
    for i in range(1, n + 1):
        t = i / n
        z = z0 + dz * t - 0.4
        top = (base + dy * t if up else base - dy * t) - 1.0
        bottom = -1.5 if not up else 0.0
        if top - bottom < 0.6:
            continue
        for side in (-1, 1):
            s.add(part("Box", "Concrete", [side * (half_width - 0.8), (top + bottom) / 2, z],
                       [0.6, top - bottom, 0.6]))
        s.add(part("Box", "Concrete", [0, top - 0.25, z], [2 * half_width - 1.2, 0.4, 0.5]))
    # Chevrons on the running surface point the way up.
    if up:
        for i in range(1, int(length // 4)):
            d = i * 4.0
            z = z0 + d * math.cos(a)
            y = base + d * math.sin(a) + 0.02
            for side in (-1, 1):
                s.add(part("Box", "Paint", [side * 1.6, y, z], [3.6, 0.04, 0.5], [-degrees, side * 35, 0]))


def platform_supports(s, z0, z1, top, half_width):
    z = z0 + 5
    while z < z1:
        for side in (-1, 1):
            s.add(part("Cylinder", "Concrete", [side * (half_width - 1.0), (top - 1.0 - 1.5) / 2 - 1.5 + 1.5, z],
                       [1.2, (top - 1.0 + 1.5) / 2, 1.2]))
        s.add(part("Box", "Concrete", [0, top - 1.4, z], [2 * half_width, 0.8, 1.0]))
        z += 15
    for side in (-1, 1):  # low parapets with white caps along the deck
        s.add(part("Box", "Deck", [side * (half_width + 0.2), top + 0.2, (z0 + z1) / 2], [0.4, 0.4, z1 - z0]))
        s.add(part("Box", "Paint", [side * (half_width + 0.2), top + 0.45, (z0 + z1) / 2], [0.45, 0.1, z1 - z0]))


def surroundings(half_width, z0, z1, river, ramps, platform, start_z, finish_z, seed=18):
    """Everything around the track, as a list of scene objects (one per 100 m stretch).
    river: (z0, z1) of the water under the platform; ramps: (z0, length, degrees, base, up) each;
    platform: (z0, z1, top)."""
    rng = random.Random(seed)
    s = Stretches(z0, z1)
    banks(s, z0, z1, [river], half_width)
    skip = [river] + [(r[0] - 2, r[0] + r[1] + 2) for r in ramps]
    roadside(s, rng, z0, z1, half_width, skip, ramps)
    skyline(s, rng, z0 - 40, z1 + 60)
    start_line(s, start_z, half_width)
    finish_arch(s, finish_z, half_width)
    for r in ramps:
        ramp_supports(s, r[0], r[1], r[2], r[3], half_width, r[4])
    platform_supports(s, platform[0], platform[1], platform[2], half_width)
    # Under the jump ramps the track shows no hole.
    for r in ramps:
        if r[4] and r[3] == 0:
            s.add(part("Box", "Concrete", [0, -0.56, r[0] + r[1] / 2], [2 * half_width, 1, r[1]]))
    return s.objects()
