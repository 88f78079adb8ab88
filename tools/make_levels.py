#!/usr/bin/env python3
"""Writes the level templates assets/levels/level_01.json and level_02.json.

The two levels share one layout (a camp in the south of a dark 60 x 80 m field, deposits spread
northwards: iron near the camp, gold further, crystal far; the enemy path from the north edge to
just behind the gate) and differ in their numbers. Run it after changing the layout and commit the
output: the game reads only the JSON.

    python3 tools/make_levels.py
"""
import json
import math
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "levels"


def obj(oid, name, parent, position, components, rotation=None, layer=None):
    o = {"id": oid, "name": name}
    if parent:
        o["parent"] = parent
    o["position"] = [round(v, 2) for v in position]
    if rotation:
        o["rotation"] = rotation
    if layer:
        o["layer"] = layer
    o["components"] = components
    return o


def view():
    # Every level object that becomes an entity carries a view element; the parts of the game
    # that give it behaviour add their view components to its list.
    return {"type": "ViewElement", "_components": []}


def light(color, intensity, range_):
    return {"type": "Light", "color": color, "intensity": intensity, "range": range_}


def spread(rng, count, z_min, z_max, x_half, taken, min_gap):
    points = []
    while len(points) < count:
        p = (rng.uniform(-x_half, x_half), rng.uniform(z_min, z_max))
        if all(math.dist(p, q) >= min_gap for q in taken + points):
            points.append(p)
    return points


def level(number, seed, lamp_color, deposit_scale, path_sway):
    rng = random.Random(seed)
    root = f"level_{number:02d}"
    camp = (0.0, -26.0)
    objects = [
        obj(root, f"Level{number:02d}", None, (0, 0, 0), []),
        obj("ground", "Ground", root, (0, -0.5, 0),
            [{"type": "BoxCollider", "size": [60, 1, 80]}], layer="Ground"),
        obj("camp", "Camp", root, (camp[0], 0, camp[1]), []),
        obj("gate", "Gate", "camp", (0, 0, 12),
            [view(), {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [6, 3, 1]}], layer="Building"),
    ]
    # The camp's lamps light the way to the gate.
    for i, x in enumerate((-4, 4)):
        objects.append(obj(f"lamp_{i}", f"Lamp{i}", "camp", (x, 2.5, 11), [light(lamp_color, 1.6, 9)]))
    # Safe zones of growing size around the camp; the first is open at start.
    for i, diameter in enumerate((12, 20, 30)):
        objects.append(obj(f"safe_zone_{i}", f"SafeZone{i}", "camp", (0, 0, 0),
                           [view(),
                            {"type": "SphereCollider", "radius": diameter / 2, "isTrigger": True},
                            light([1.0, 0.85, 0.6], 1.2, diameter / 2 + 2)], layer="Zone"))
    # Four turret slots in front of the gate.
    for i, (x, z) in enumerate(((-7, 9), (-3, 10), (3, 10), (7, 9))):
        objects.append(obj(f"turret_slot_{i}", f"TurretSlot{i}", "camp", (x, 0, z),
                           [view(),
                            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1.6, 1, 1.6]},
                            {"type": "BoxCollider", "size": [3, 1, 3], "isTrigger": True}], layer="Building"))
    objects.append(obj("upgrade_store", "UpgradeStoreZone", "camp", (-6, 0, 0),
                       [view(), {"type": "BoxCollider", "size": [3, 1, 3], "isTrigger": True}],
                       layer="Zone"))
    objects.append(obj("farm_0", "Farm0", "camp", (9, 0, -2),
                       [view(), {"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 4]},
                        {"type": "BoxCollider", "size": [6, 1, 6], "isTrigger": True}], layer="Building"))
    # Deposits from the camp outwards: iron near, gold further, crystal far.
    taken = [(0.0, -14.0)]
    kinds = (("iron", 10, -10, 4), ("gold", 6, 6, 20), ("crystal", 4, 22, 36))
    for kind, count, z_min, z_max in kinds:
        for i, (x, z) in enumerate(spread(rng, count, z_min, z_max, 26, taken, 5)):
            taken.append((x, z))
            radius = round(deposit_scale * {"iron": 0.9, "gold": 1.0, "crystal": 1.2}[kind], 2)
            objects.append(obj(f"{kind}_{i}", f"{kind.capitalize()}Deposit{i}", root, (x, 0, z),
                               [view(),
                                {"type": "SphereCollider", "center": [0, radius, 0], "radius": radius}],
                               rotation=[0, rng.randrange(0, 360, 15), 0], layer="Deposit"))
    # The enemies' path: from the north edge, swaying, to just behind the gate.
    objects.append(obj("enemy_path", "EnemyPath", root, (0, 0, 0), []))
    for i in range(7):
        t = i / 6
        z = 38 - t * (38 - (camp[1] + 10))
        x = path_sway * math.sin(t * math.pi * 2) * (1 - t)
        objects.append(obj(f"waypoint_{i}", f"Waypoint{i}", "enemy_path", (x, 0, z), []))
    return {"objects": objects}


def main():
    ROOT.mkdir(parents=True, exist_ok=True)
    levels = {
        1: level(1, seed=11, lamp_color=[1.0, 0.7, 0.4], deposit_scale=1.0, path_sway=8),
        2: level(2, seed=23, lamp_color=[0.7, 0.8, 1.0], deposit_scale=1.15, path_sway=12),
    }
    for number, data in levels.items():
        path = ROOT / f"level_{number:02d}.json"
        # One object a line: the file reads as a list of the level's objects.
        lines = ",\n".join("  " + json.dumps(o) for o in data["objects"])
        path.write_text('{\n "objects": [\n' + lines + "\n ]\n}\n")
        print(f"wrote {path.relative_to(ROOT.parent.parent)} ({len(data['objects'])} objects)")


if __name__ == "__main__":
    main()
