#!/usr/bin/env python3
"""Writes the enemy templates assets/templates/enemies/<kind>.json.

Four kinds told apart at a glance by size, build and colour; every one has eyes that glow in the
dark. An enemy is a root (its trigger, kinematic body and the rules' components), a body that falls
over when it dies, a point at its chest that projectiles aim at, and a burst of sparks when hit.
The root's animator walks it (animation/enemy_walk.json: the body bobs and waddles, the feet
step), paced by the enemy's speed and by its kind's stride (WALK_PACE); every renderer is one of
a visual part but the eyes, so a hit flashes the enemy white and death greys it while its eyes
keep their glow (they mark an enemy in the dark, until the body has sunk).
Run it after changing a look and commit the output: the game reads only the JSON.

    python3 tools/make_enemies.py
"""
import json
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the level maker leaves no cache in tools/
from make_levels import mesh  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "templates" / "enemies"

# kind: (height, width, body mesh, colour, eye colour, extras)
KINDS = {
    "simple": (1.5, 0.8, "capsule", [0.42, 0.16, 0.14], [1, 0.3, 0.2], []),
    "fast": (1.1, 0.55, "capsule", [0.2, 0.36, 0.16], [1.0, 0.9, 0.2], ["tail"]),
    "heavy": (2.0, 1.3, "box", [0.36, 0.3, 0.26], [1, 0.45, 0.1], ["shoulders"]),
    "boss": (3.0, 2.0, "capsule", [0.34, 0.12, 0.42], [0.9, 0.2, 1.0], ["horns", "shoulders"]),
}
# Walk cycles per second at full speed, against the clip's own (one cycle in its length): the
# small fast one scurries, the big ones stride.
WALK_PACE = {"simple": 1.0, "fast": 1.6, "heavy": 0.75, "boss": 0.6}


def template(kind):
    height, width, body_mesh, color, eye, extras = KINDS[kind]
    head = width * 0.7
    objects = [
        {"id": "enemy", "name": f"Enemy{kind.capitalize()}", "layer": "Enemy",
         "components": [
             {"type": "ViewElement", "_components": [
                 {"ref": "enemy/EnemyComponent"}, {"ref": "enemy/TargetPointComponent"},
                 {"ref": "enemy/EnemyVisualComponent"}, {"ref": "enemy/HealthComponent"},
                 {"ref": "enemy/NeedCheckSafeZoneTagComponent"}, {"ref": "enemy/TriggerListener"},
                 {"ref": "enemy/ColliderRef"}, {"ref": "enemy/VisualPartsComponent"}]},
             {"type": "SphereCollider", "center": [0, round(height / 2, 3), 0], "radius": round(width * 0.6, 3),
              "isTrigger": True},
             {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
             {"type": "EnemyComponent"},
             {"type": "TargetPointComponent", "_pointTransform": {"ref": "aim"}},
             {"type": "Animator", "controller": {"asset": "animation/enemy_walk_controller.json"},
              "speed": WALK_PACE[kind]},
             {"type": "EnemyVisualComponent", "_body": {"ref": "body"}, "_animator": {"ref": "enemy/Animator"},
              "_hitParticles": {"ref": "sparks"}, "_hitMaterial": {"asset": "materials/hit_flash.json"},
              "_deathMaterial": {"asset": "materials/death.json"},
              "_enemiesConfig": {"asset": "config/enemies_config.json"}},
             {"type": "HealthComponent", "_healthValue": 1},
             {"type": "NeedCheckSafeZoneTagComponent"},
             {"type": "TriggerListener"},
             {"type": "ColliderRef", "objectCollider": {"ref": "enemy/SphereCollider"}}]},
        {"id": "body", "name": "Body", "parent": "enemy",
         "components": [mesh(body_mesh, [width, height - head * 0.6, width], color, "stone",
                             center=[0, (height - head * 0.6) / 2, 0], shadow=True)]},
        {"id": "head", "name": "Head", "parent": "body", "position": [0, round(height - head * 0.5, 3), 0],
         "components": [mesh("sphere", [head, head, head], [c * 0.85 for c in color], "stone")]},
        {"id": "aim", "name": "Aim", "parent": "enemy", "position": [0, round(height * 0.55, 3), 0]},
        {"id": "sparks", "name": "HitSparks", "parent": "enemy", "position": [0, round(height * 0.55, 3), 0],
         "components": [{"type": "ParticleSystem", "mesh": "sphere", "material": {"asset": "materials/lamp_glow.json"},
                         "color": [1, 0.8, 0.4], "endColor": [1, 0.3, 0.1], "size": 0.14, "endSize": 0.03,
                         "lifetime": 0.3, "speed": 4, "spread": 70, "gravity": 6, "burst": 6, "maxParticles": 12}]},
    ]
    # Feet under the body's front and back edge, stepping in turn (the walk clip moves them along
    # and up; their sideways place is the kind's).
    for side, x in (("left", -1), ("right", 1)):
        objects.append({"id": f"foot_{side}", "name": f"Foot{side.capitalize()}", "parent": "body",
                        "position": [round(x * width * 0.24, 3), 0, 0],
                        "components": [mesh("box", [width * 0.3, 0.12, width * 0.5], [c * 0.6 for c in color], "stone",
                                            center=[0, 0.06, 0])]})
    for side, x in (("left", -1), ("right", 1)):
        objects.append({"id": f"eye_{side}", "name": f"Eye{side.capitalize()}", "parent": "head",
                        "position": [round(x * head * 0.22, 3), round(head * 0.08, 3), round(head * 0.45, 3)],
                        "components": [mesh("box", [head * 0.26, head * 0.17, 0.08], eye, "enemy_eyes")]})
    if "horns" in extras:
        for side, x in (("left", -1), ("right", 1)):
            objects.append({"id": f"horn_{side}", "name": "Horn", "parent": "head",
                            "position": [round(x * head * 0.4, 3), round(head * 0.5, 3), 0],
                            "rotation": [0, 0, -25 * x],
                            "components": [mesh("cylinder", [0.15, head * 0.7, 0.15], [0.85, 0.8, 0.7], "stone",
                                                center=[0, head * 0.35, 0])]})
    if "shoulders" in extras:
        objects.append({"id": "shoulders", "name": "Shoulders", "parent": "body",
                        "position": [0, round(height * 0.62, 3), 0],
                        "components": [mesh("box", [width * 1.5, width * 0.35, width * 0.6],
                                            [c * 0.7 for c in color], "stone")]})
    if "tail" in extras:
        objects.append({"id": "tail", "name": "Tail", "parent": "body", "position": [0, round(height * 0.3, 3), -0.3],
                        "rotation": [-40, 0, 0],
                        "components": [mesh("box", [0.1, 0.1, 0.6], color, "stone", center=[0, 0, -0.3])]})
    parts = [{"MeshRenderer": {"ref": f"{o['id']}/MeshRenderer"}}
             for o in objects
             if any(c["type"] == "MeshRenderer" for c in o.get("components", [])) and not o["id"].startswith("eye_")]
    objects[0]["components"].append({"type": "VisualPartsComponent", "_visualParts": parts})
    return {"objects": objects}


def main():
    ROOT.mkdir(parents=True, exist_ok=True)
    for kind in KINDS:
        path = ROOT / f"{kind}.json"
        lines = ",\n".join("  " + json.dumps(o) for o in template(kind)["objects"])
        path.write_text('{\n "objects": [\n' + lines + "\n ]\n}\n")
        print(f"wrote {path.relative_to(ROOT.parent.parent.parent)}")


if __name__ == "__main__":
    main()
