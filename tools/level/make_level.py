#!/usr/bin/env python3
"""Writes assets/scenes/level0.json, the game's level, from the layout below.

The scene file is committed; run this after changing the layout:
    python3 tools/level/make_level.py
`--check` writes nothing and fails when the committed file differs from what this script makes.
`--crowding N --out FILE` writes a variant with N times the enemies and bystanders (each placed
N times a few metres apart along the track) for the scaling benchmark; the game never loads it.
Everything placed here uses templates under assets/resources, so the level stays a short list.
"""
import argparse
import json
import math
import os
import sys

import scenery

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
OUT = os.path.join(ROOT, "assets", "scenes", "level0.json")

LAYERS = {"8": "Ground", "9": "GroundUpOrDown", "10": "Door", "11": "Player", "12": "PlayerTriggerArea",
          "13": "Enemy", "14": "Ragdoll"}
# Limp characters and loose props meet only the ground and each other: nothing loose touches the chase.
RAGDOLL_IGNORES = ["Default", "GroundUpOrDown", "Door", "Player", "PlayerTriggerArea", "Enemy"]
WIDTH = 10.0          # track width
END_Z = 960.0         # end-of-track marker
END_POS_Z = 975.0     # where the finale puts the crowd
TRACK_END_Z = 1150.0  # the track runs on past the score grids
CROWDING = 1          # copies of every enemy and bystander entry (benchmark variants only)


def crowded(entries, spacing):
    """Each entry CROWDING times, the copies spacing metres further along the track."""
    if CROWDING == 1:
        return entries
    out = []
    for e in entries:
        for k in range(CROWDING):
            c = json.loads(json.dumps(e))
            if k:
                c["name"] = "%s x%d" % (e["name"], k)
                x, y, z = c["position"]
                # The same height over whatever the track is at the new spot.
                c["position"] = [x, surface_y(z + k * spacing) + y - surface_y(z), z + k * spacing]
            out.append(c)
    return out


# The walkable tops of the ground pieces, (z0, z1, y at z0, y at z1), filled in as track() builds
# them; surface_y() places everything that stands on the track.
SURFACES = []


def surface_y(z):
    """Height of the highest walkable top at z; an error where the track has no floor."""
    tops = [y0 + (y1 - y0) * (z - z0) / (z1 - z0) for z0, z1, y0, y1 in SURFACES if z0 <= z <= z1]
    if not tops:
        raise SystemExit("make_level.py: nothing to stand on at z %.1f" % z)
    return max(tops)


def mesh(kind, material):
    return [{"type": "MeshFilter", "mesh": kind}, {"type": "MeshRenderer", "material": material}]


def ground_box(name, z0, z1, top=0.0, material="materials/Track"):
    """A flat piece whose top surface is at `top`, from z0 to z1."""
    SURFACES.append((z0, z1, top, top))
    return {"name": name, "layer": "Ground", "position": [0, top - 0.5, (z0 + z1) / 2],
            "scale": [WIDTH, 1, z1 - z0],
            "components": [{"type": "BoxCollider"}] + mesh("Box", material)}


def ramp(name, z0, length, degrees, base=0.0, up=True):
    """A straight ramp starting at z0 on height `base`; climbing when up, else descending."""
    a = math.radians(degrees)
    dz = length * math.cos(a)
    dy = length * math.sin(a) * (1 if up else -1)
    # The box's top face runs from (z0, base) to (z0 + dz, base + dy): centre it half a
    # thickness below that face.
    cx = z0 + dz / 2
    cy = base + dy / 2 - 0.5 * math.cos(a)
    cz_shift = 0.5 * math.sin(a) * (1 if up else -1)
    pitch = -degrees if up else degrees  # positive x rotation pitches the nose down
    SURFACES.append((z0, z0 + dz, base, base + dy))
    return {"name": name, "layer": "Ground", "position": [0, cy, cx + cz_shift], "rotation": [pitch, 0, 0],
            "scale": [WIDTH, 1, length],
            "components": [{"type": "BoxCollider"}] + mesh("Box", "materials/scenery/Ramp")}


def slope_marker(name, z, state):
    return {"name": name, "layer": "GroundUpOrDown", "position": [0, 10, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [WIDTH + 4, 40, 1]},
                           {"type": "UpOrDownGround", "state": state}]}


def gate(kind, z):
    return {"name": "Gate " + kind, "layer": "Door", "position": [0, surface_y(z), z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [WIDTH + 2, 40, 1.5],
                            "center": [0, 15, 0]},
                           {"type": "Door", "kind": kind}],
            "children": [{"template": "models/Gate" + kind, "name": "Model"}]}


def humanoid(name, position, material, run_speed=None, animator_bools=None):
    comps = [{"type": "Animator", "bools": animator_bools or {"isMove": True, "isOnGround": True}},
             {"type": "CharacterPose"}]
    if run_speed is not None:
        comps[0]["speed"] = run_speed
    return {"template": "models/Humanoid", "name": name, "position": position, "components": comps,
            # The shirt, sleeves and all: the shop's colours dress the whole of it.
            "overrides": [{"path": part, "components": [{"type": "MeshRenderer", "material": material}]}
                          for part in ("Torso/Chest", "ArmL/ArmL Mesh", "ArmR/ArmR Mesh")] +
                         [{"path": "Head", "children": [POLICE_CAP]}]}


# The pursuers' silhouette: a navy peaked cap with a gold badge.
POLICE_CAP = {"name": "PoliceCap", "position": [0, 0.35, 0], "scale": [0.39, 0.08, 0.39],
              "components": mesh("Cylinder", "materials/Navy"),
              "children": [{"name": "Brim", "position": [0, -0.5, 0.45], "scale": [0.9, 0.4, 0.6],
                            "components": mesh("Box", "materials/Dark")},
                           {"name": "Badge", "position": [0, 0.2, 0.5], "scale": [0.25, 0.9, 0.05],
                            "components": mesh("Box", "materials/Gold")}]}


def vehicle_body(name, model, riders, active, extra_children=(), size=1.0, offset=(0, 0, 0)):
    # The first rider's animator is the one the crowd controller drives (the first found depth
    # first), so riders come before the vehicle; the trail sits on the body, above the riders.
    # The vehicle is drawn larger than life so it reads at the head of the crowd; the riders keep
    # their places (their hands are where the handcuffs are thrown from).
    children = list(riders)
    if model:
        children.append({"template": "models/" + model, "name": "Vehicle", "scale": [size] * 3,
                         "position": list(offset),
                         "components": [{"type": "Animator", "bools": {"isMove": True}}, {"type": "VehiclePose"}]})
    children += list(extra_children)
    return {"name": name, "active": active,
            "components": [{"type": "TrailRenderer", "time": 0.35, "startWidth": 0.6, "endWidth": 0.0,
                            "startColor": [1, 1, 1, 0.7], "endColor": [1, 1, 1, 0]}],
            "children": children}


# The thrower of each vehicle kind: (body, rider path below the body).
THROWERS = {"Run": ("Normal", "Leader"), "Motor": ("Motor", "Rider"), "Car": ("Car", "Gunner"),
            "Air": ("Air", "Pilot"), "Rocket": ("Rocket", "Astronaut")}


def rope_fields():
    fields = {}
    for prefix, (body, rider) in THROWERS.items():
        hand = "Crowd/%s/%s/ArmR/HandR" % (body, rider)
        fields[prefix + "Rope"] = hand + "/Rope"
        fields[prefix + "RopeEnd"] = hand + "/Rope/Rest/End"
        fields["handTra" + prefix] = hand
    return fields


def with_rope(rider):
    """Hangs a throwing rope kit at the rider's right hand."""
    rider.setdefault("overrides", []).append(
        {"path": "ArmR/HandR", "children": [{"template": "RopeKit", "name": "Rope"}]})
    return rider


def crowd():
    blue = "PlayerBlue"  # the shirt the shop dresses the crowd in (CrowdLook)
    normal_riders = [with_rope(humanoid("Leader", [0, 0, 0], blue, run_speed=1.0))]
    for i, (x, z) in enumerate([(-0.9, -0.8), (0.9, -0.8), (0, -1.6)]):
        normal_riders.append(humanoid("Runner%d" % i, [x, 0, z], blue, run_speed=1.5))
    shield = {"name": "ShieldFx", "position": [0, 1, 0],
              "components": [{"type": "ParticleSystem", "duration": 1.0, "looping": False,
                              "playOnAwake": False, "startLifetime": 0.8, "startSpeed": 3,
                              "startSize": 0.4, "startColor": "#66CCFFFF", "maxParticles": 60}]}
    bodies = [
        vehicle_body("Normal", None, normal_riders, True),
        vehicle_body("Motor", "Motorbike", [with_rope(humanoid("Rider", [0, 0.45, -0.2], blue))], False,
                     size=1.7, offset=(0, -0.2, 0.3)),
        vehicle_body("Car", "Car", [humanoid("Driver", [-0.4, 0.35, 0.1], blue),
                                    with_rope(humanoid("Gunner", [0.4, 0.35, 0.1], blue))], False, [shield],
                     size=1.5, offset=(0, 0, 0.6)),
        vehicle_body("Air", "Aircraft", [with_rope(humanoid("Pilot", [0, 0.5, 0.2], blue))], False, size=1.3,
                     offset=(0, 0, 0.4)),
        vehicle_body("Rocket", "Rocket", [with_rope(humanoid("Astronaut", [0, 0.6, -0.4], blue))], False,
                     size=1.7, offset=(0, -0.45, 1.0)),
    ]
    root = {
        "name": "Crowd", "layer": "Player", "position": [0, 0, 0],
        "components": [
            {"type": "Rigidbody", "mass": 1, "constraints": ["FreezeRotation"],
             "collisionDetectionMode": "Continuous"},
            {"type": "BoxCollider", "size": [1.2, 1, 1.2], "center": [0, 0.5, 0], "friction": 0},
            {"type": "PlayersMove",
             "Normal": "Crowd/Normal", "Motor": "Crowd/Motor", "Car": "Crowd/Car", "Air": "Crowd/Air",
             "Rocket": "Crowd/Rocket", "FxPrefab": {"template": "fx_player"},
             "shouKaoPrefab": {"template": "ShouKao"}, "fx_shouKao": {"template": "fx_shouKao"},
             "audioThrow": "audio/data/throw", "audioCatch": "audio/data/catch",
             "audioVehicleChange": "audio/data/vehicle_change", "audioLanding": "audio/data/landing",
             **rope_fields()},
            {"type": "ArrestAndRopeCon", "enemiesTra": "Crowd/enemiesTra"},
            {"type": "ItemCollector"},
        ],
        "children": bodies + [
            {"name": "TriggerArea", "layer": "PlayerTriggerArea", "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [WIDTH, 3, 4]}]},
            {"name": "enemiesTra", "position": [0, 0, -2]},
            {"name": "camera_endShow", "active": False, "position": [9, 6, 4], "rotation": [25, -115, 0],
             "components": [{"type": "VirtualCamera", "priority": 20}]},
            {"name": "camera_FinalShow", "active": False, "position": [0, 7, 24], "rotation": [14, 180, 0],
             "components": [{"type": "VirtualCamera", "priority": 30}]},
        ],
    }
    return root


def track():
    pieces = []
    # Ground pieces are long so that seams do not count as landings.
    # Flat pieces run a unit on under the ramps that rise from them: no seam at a ramp's foot.
    pieces.append(ground_box("Ground Start", -30, 151))
    pieces.append(slope_marker("Up Marker 1", 140, "UpGround"))
    pieces.append(ramp("Ramp Up 1", 150, 22, 15))
    pieces.append(slope_marker("Down Marker 1", 190, "DownGround"))
    pieces.append(ground_box("Ground 2", 168, 331))
    pieces.append(slope_marker("Up Marker 2", 322, "UpGround"))
    pieces.append(ramp("Ramp Up 2", 330, 20, 16))
    top2 = 20 * math.sin(math.radians(16))
    plat_z0 = 330 + 20 * math.cos(math.radians(16))
    pieces.append(ground_box("Platform", plat_z0, plat_z0 + 90, top=top2, material="materials/scenery/Deck"))
    pieces.append(slope_marker("Down Marker 2", plat_z0 + 85, "DownGround"))
    pieces.append(ramp("Ramp Down", plat_z0 + 90, 20, 16, base=top2, up=False))
    pieces.append(ground_box("Ground 3", plat_z0 + 105, 640))
    pieces.append(slope_marker("Up Marker 3", 632, "UpGround"))
    pieces.append(ramp("Ramp Up 3", 640, 24, 14))
    pieces.append(slope_marker("Down Marker 3", 680, "DownGround"))
    pieces.append(ground_box("Ground 4", 662, TRACK_END_Z))
    # One gate of each kind, each spanning the whole track.
    pieces.append(gate("Motor", 70))
    pieces.append(gate("Car", 260))
    pieces.append(gate("Air", plat_z0 + 40))
    pieces.append(gate("Rocket", 560))
    pieces.append(gate("Normal", 800))
    # Out of sight below the track's sides: what is thrown off the track lands here and comes to
    # rest instead of falling for ever. Only loose bodies meet it (it is on their layer).
    pieces.append({"name": "Loose Floor", "layer": "Ragdoll", "position": [0, -4.5, (TRACK_END_Z - 30) / 2 - 15],
                   "scale": [120, 1, TRACK_END_Z + 60], "components": [{"type": "BoxCollider"}]})
    pieces.append({"name": "End", "position": [0, 0, END_Z]})
    pieces.append({"name": "EndPos", "position": [0, 0, END_POS_Z]})
    return {"name": "Track", "children": [ground_holder(pieces)] + pieces}


def ground_holder(pieces):
    """Moves the ground pieces out of `pieces` under the ground holder: the raised sections (ramps
    and the platform) as its first child, the flat ground as its second."""
    bridge = [p for p in pieces if p.get("layer") == "Ground" and not p["name"].startswith("Ground")]
    ground = [p for p in pieces if p.get("layer") == "Ground" and p["name"].startswith("Ground")]
    pieces[:] = [p for p in pieces if p.get("layer") != "Ground"]
    return {"name": "Grounds", "components": [{"type": "GroundManager"}],
            "children": [{"name": "Bridge", "children": bridge}, {"name": "Ground", "children": ground}]}


def speed_lines():
    """The speed-line spawner rides on a rope anchor, which keeps its start offset from the crowd
    (translation only): the lines it spawns are its children, so they stay level with the crowd
    while it climbs and dives, and stream back along the track on their own."""
    return {"name": "Rope Anchor", "position": [0, 0, 0], "components": [{"type": "RopeParentPos"}],
            "children": [{"template": "SceneMoveFast", "name": "SceneMoveFast"}]}






def surroundings():
    top2 = 20 * math.sin(math.radians(16))
    plat_z0 = 330 + 20 * math.cos(math.radians(16))
    ramps = [(150, 22, 15, 0.0, True), (330, 20, 16, 0.0, True), (plat_z0 + 90, 20, 16, top2, False),
             (640, 24, 14, 0.0, True)]
    return scenery.surroundings(WIDTH / 2, -60, TRACK_END_Z + 40, (plat_z0 - 4, plat_z0 + 94), ramps,
                                (plat_z0, plat_z0 + 90, top2), 2.0, END_Z)


RUNNER_DRAG = 0.45


def runners():
    """The fleeing enemies, spread ahead of the crowd; the one furthest back is pursued first."""
    out = []
    # Off-centre runners drop their explosives beside the crowd's line; the central ones do not.
    # Each starts on flat ground: the first ramp (z 150..171) has no floor under it.
    spots = [(35, -4), (55, 4), (80, -4), (105, 4), (135, -4), (145, 4), (190, 0), (220, -4),
             (250, 4), (280, -4)]
    for i, (z, x) in enumerate(spots):
        out.append({"template": "EnemyRunner", "name": "Runner %d" % i, "layer": "Enemy",
                    "position": [x, surface_y(z), z], "components": [{"type": "Rigidbody", "drag": RUNNER_DRAG, "collisionDetectionMode": "Discrete"}]})
    return {"name": "Runners", "children": crowded(out, 3.0)}


def bystanders_and_pickups():
    """Friendly groups on ground stretches, hostile bystanders where a careless line loses members,
    money and a diamond along the track, and the enemy registry near the end."""
    out = []
    groups = [{"template": "NPC Group", "name": "Bystanders %d" % i, "position": [0, surface_y(z), z]}
              for i, z in enumerate([40, 110, 230, 300, 500, 830, 880])]
    out += crowded(groups, 6.0)
    hostiles = [{"template": "NpcEnemy", "name": "Hostile %d" % i, "position": [x, surface_y(z) + 1, z]}
                for i, (z, x) in enumerate([(95, 0), (250, -2), (520, 1.5), (860, -1)])]
    out += crowded(hostiles, 4.0)
    # A pickup floats one unit over whatever the crowd runs on there (the platform, a ramp).
    for i, z in enumerate(range(30, int(END_Z) - 20, 60)):
        x = (-2.5, 0, 2.5)[i % 3]
        kind = "Item Diamond" if z == 450 else "Item Money"
        out.append({"template": kind, "name": "Pickup %d" % i, "position": [x, surface_y(z) + 1, z]})
    out.append({"template": "EnemyManager", "name": "EnemyManager", "position": [0, 0, 995]})
    return out


def finale_grids():
    """The row of score grids past the end position; cages alternate left and right, the last
    grid takes every remaining prisoner."""
    out = []
    for i in range(8):
        last = i == 7
        tpl = "ScoreGrid" if i % 2 == 0 else "ScoreGridRight"
        entry = {"template": tpl, "name": "Grid %d" % i, "position": [0, 0, END_POS_Z + 8 + i * 9]}
        if last:
            entry["components"] = [{"type": "ScoreGrid", "isEnd": True}]
        out.append(entry)
    return {"name": "Score Grids", "children": out}


def ui_entries():
    # The screen root with its pages and widgets, and the click-circle canvas; their bindings to
    # scene objects (replay, pause, options) live in this file.
    with open(os.path.join(os.path.dirname(__file__), "ui_entries.json"), encoding="utf-8") as f:
        return json.load(f)


def scene():
    objects = [
        {"name": "Scene Settings",
         "components": [{"type": "RenderSettings", "fog": True, "fogStartDistance": 60, "fogEndDistance": 220,
                         "fogColor": [0.78, 0.88, 1.0, 1]},
                        {"type": "PostProcessVolume", "profile": "quality/Quality Medium", "weight": 1}]},
        {"name": "Sun", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "intensity": 1.0, "color": [1, 0.97, 0.9, 1]}]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 7, -12], "rotation": [20, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 400}, {"type": "AudioListener"}]},
        {"name": "Run Camera", "position": [0, 8, -11], "rotation": [28, 0, 0],
         "components": [{"type": "VirtualCamera", "priority": 10, "follow": "Crowd",
                         "followOffset": [0, 8, -11], "damping": 0.15}, {"type": "CameraFeel"}]},
        {"name": "CameraManager",
         "components": [{"type": "CameraManager", "main": "Main Camera", "postProcessVolume": "Scene Settings"}]},
        {"name": "GameManager", "position": [0, 0, 0],
         "components": [{"type": "GameManager", "endTra": "Track/End", "endPos": "Track/EndPos",
                         "camera_player": "Run Camera", "camera_endShow": "Crowd/camera_endShow",
                         "camera_FinalShow": "Crowd/camera_FinalShow",
                         "Fill": "UIGame/AreaAdapter/PageGame/ProgressBar/Fill",
                         "music": "audio/data/music_loop"}]},
        {"name": "PlayersGroupPoint",
         "components": [{"type": "PlayersGroupPoint", "CharacterNumber": 100, "range": [3.6, 0, 9]}]},
        # Half-metre cells: bystanders need no finer edges, and the bake at load takes a third of the time.
        {"name": "Navigation", "components": [{"type": "NavMeshSurface", "layers": ["Ground"], "cellSize": 0.5}]},
        {"name": "Physics Settings",
         "components": [{"type": "LayerCollisionMatrix", "ignore": [{"a": "Player", "b": "Enemy"}] +
                         [{"a": "Ragdoll", "b": other} for other in RAGDOLL_IGNORES]}]},
        track(),
        finale_grids(),
    ] + surroundings() + [
        crowd(),
        runners(),
        speed_lines(),
        {"template": "SuoDing", "name": "SuoDing"},
    ] + bystanders_and_pickups() + ui_entries()
    return {"settings": {"gravity": [0, -9.81, 0], "fixedStep": 0.02, "layers": LAYERS}, "objects": objects}


def scene_text():
    return json.dumps(scene(), indent=1, ensure_ascii=False) + "\n"


def main():
    global CROWDING
    parser = argparse.ArgumentParser(description="Writes the level's scene file.")
    parser.add_argument("--check", action="store_true", help="compare with the committed file; write nothing")
    parser.add_argument("--crowding", type=int, default=1, help="copies of every enemy and bystander")
    parser.add_argument("--out", default=OUT, help="the scene file to write")
    args = parser.parse_args()
    if args.crowding < 1:
        parser.error("--crowding must be at least 1")
    if args.check and (args.crowding != 1 or args.out != OUT):
        parser.error("--check compares the shipped level only")
    CROWDING = args.crowding
    text = scene_text()
    if args.check:
        try:
            with open(OUT, "rb") as f:
                committed = f.read()
        except OSError as e:
            sys.exit("make_level: %s: %s" % (os.path.normpath(OUT), e.strerror))
        if committed != text.encode("utf-8"):
            sys.exit("make_level: %s differs from what tools/level/make_level.py makes; run it and commit"
                     % os.path.normpath(OUT))
        print("make_level:", os.path.normpath(OUT), "is up to date")
        return
    scenery.write_templates()
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.normpath(args.out))


if __name__ == "__main__":
    main()
