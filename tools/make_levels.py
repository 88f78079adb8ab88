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


DEPOSIT_COLORS = {"iron": [0.55, 0.5, 0.48], "gold": [0.85, 0.66, 0.2], "crystal": [0.45, 0.75, 0.95]}
# Gold and crystal glow a little of their own, so they are found in the dark.
ORE_MATERIALS = {"gold": "gold_ore", "crystal": "crystal"}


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


def mesh(kind, size, color, material, center=None, shadow=False, variant=None):
    # How the object looks: a generated shape filling `size` around `center`, lit by the lights.
    m = {"type": "MeshRenderer", "mesh": kind, "size": [round(v, 3) for v in size]}
    if center:
        m["center"] = [round(v, 3) for v in center]
    if variant is not None:
        m["variant"] = variant
    m["color"] = color
    m["material"] = {"asset": f"materials/{material}.json"}
    if shadow:
        m["castsBlobShadow"] = True
    return m


def spread(rng, count, z_min, z_max, x_half, taken, min_gap):
    points = []
    while len(points) < count:
        p = (rng.uniform(-x_half, x_half), rng.uniform(z_min, z_max))
        if all(math.dist(p, q) >= min_gap for q in taken + points):
            points.append(p)
    return points


# Floor zones by object id prefix: the zone kind (0 pays in, 1 the upgrade store).
ZONE_KINDS = {"turret_slot_": 0, "farm_": 0, "upgrade_store": 1, "unlockable_": 0}


def add_interactive_zones(objects):
    # The camp's floor zones become interactive zones: their view element is the zone template,
    # and their trigger (moved first among their box colliders, so that a reference by type finds
    # it) is the zone's collider for the presence tests.
    for o in objects:
        kind = next((k for prefix, k in ZONE_KINDS.items() if o["id"].startswith(prefix)), None)
        if kind is None:
            continue
        element = next(c for c in o["components"] if c["type"] == "ViewElement")
        element["type"] = "InteractiveZoneTemplate"
        element["interactiveZoneType"] = kind
        element["canBeOccupied"] = False
        element["interactiveZonesConfig"] = {"asset": "config/interactive_zones_config.json"}
        boxes = [c for c in o["components"] if c["type"] == "BoxCollider"]
        trigger = next(c for c in boxes if c.get("isTrigger"))
        o["components"].remove(trigger)
        o["components"].insert(o["components"].index(boxes[0]) if boxes[0] is not trigger else 1, trigger)
        o["components"].append({"type": "ColliderRef", "objectCollider": {"ref": f"{o['id']}/BoxCollider"}})
        element["_components"].append({"ref": f"{o['id']}/ColliderRef"})


# What each floor zone's pad says, by object id prefix, and where on the pad it stands (metres
# towards the camera from the zone's middle, clear of what is built there).
ZONE_LABELS = {"turret_slot_": ("Turret", 1.0), "farm_": ("Farm", 2.5), "upgrade_store": ("Store", 0.0)}


# The worn track the enemies walk, a little lighter than the field, so that under the moon the
# way to the gate reads in the dark (metres wide; colour).
PATH_WIDTH = 2.4
PATH_COLOR = [0.5, 0.45, 0.38]


def add_path_marks(objects):
    # One flat strip a leg of the enemies' path, from the field's edge to the gate's outer face
    # (the strips stop there: the camp has its own floor).
    at = {o["id"]: o for o in objects}
    camp, gate = at["camp"]["position"], at["gate"]["position"]
    gate_face = camp[2] + gate[2] + 0.5
    points = [o["position"] for o in objects if o.get("parent") == "enemy_path"]
    for i, (a, b) in enumerate(zip(points, points[1:])):
        if b[2] < gate_face:
            t = (a[2] - gate_face) / (a[2] - b[2])
            b = [a[0] + (b[0] - a[0]) * t, 0, gate_face]
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz)
        if length < 0.1:
            continue
        # Each strip runs on a little so the legs meet without gaps at the bends.
        objects.append(obj(f"path_mark_{i}", f"PathMark{i}", "enemy_path", ((a[0] + b[0]) / 2, 0, (a[2] + b[2]) / 2),
                           [mesh("plane", [PATH_WIDTH, 0, length + PATH_WIDTH / 2], PATH_COLOR, "ground",
                                 center=[0, 0.012, 0])],
                           rotation=[0, round(math.degrees(math.atan2(dx, dz)), 2), 0]))


def add_zone_labels(objects):
    # A zone says what it is: a short text pinned over its pad, on a canvas of its own under the
    # screens, so that it follows the pad as the camera moves.
    for o in list(objects):
        label = next((v for prefix, v in ZONE_LABELS.items() if o["id"].startswith(prefix)), None)
        if label is None:
            continue
        text, towards_camera = label
        canvas, name = f"{o['id']}_label_canvas", f"{o['id']}_label"
        objects.append(obj(canvas, "ZoneLabelCanvas", o["id"], (0, 0, 0),
                           [{"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5,
                             "sortingOrder": -2, "raycasterEnabled": False},
                            {"type": "RectTransform"},
                            {"type": "WorldPointLabel", "_label": {"ref": f"{name}/Text"},
                             "_offset": [0, 0.05, -towards_camera]}]))
        objects.append(obj(name, "ZoneLabel", canvas, (0, 0, 0),
                           [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                             "sizeDelta": [140, 36]},
                            {"type": "Text", "text": text, "fontSize": 24, "alignment": 4,
                             "color": [0.92, 0.88, 0.78], "raycastTarget": False}]))


# What a turret slot accepts until the turrets set their own prices: iron first, then gold and
# crystal, each up to its limit, and no more than the slot's whole capacity.
SLOT_STORABLE = [0, 1, 2]
SLOT_LIMITS = {0: 20, 1: 10, 2: 5}
SLOT_CAPACITY = 30
# Where the paid units pile up on a slot's pad: one pile by each corner of the base.
SLOT_PILES = ((-0.9, -0.9), (0.9, -0.9), (-0.9, 0.9), (0.9, 0.9))


def add_storages(objects):
    # Every turret slot is a storage the player pays its stack into while standing on the pad:
    # its own saved inventory, the units it was paid kept visibly on piles by the base.
    for o in list(objects):
        if not o["name"].startswith("TurretSlot"):
            continue
        oid = o["id"]
        piles = []
        for j, (x, z) in enumerate(SLOT_PILES):
            objects.append(obj(f"{oid}_pile_{j}", f"SlotPile{j}", oid, (x, 0.15, z), []))
            piles.append({"ref": f"{oid}_pile_{j}"})
        o["components"] += [
            {"type": "InventoryComponent", "fixedInventoryId": oid, "resourceTypeIdsOfWhatInventoryCanStore": SLOT_STORABLE,
             "maxInventoryCapacityWithoutUpgrades": SLOT_CAPACITY,
             "resourceStorageLimitsByTypes": [{"resourceTypeId": t, "maxAmount": n} for t, n in SLOT_LIMITS.items()],
             "resourcesConfig": {"asset": "config/resources_config.json"}, "shouldSaveInventory": True},
            {"type": "StackResourceStorage"},
            {"type": "PileResourceStorageVisualizationComponent", "piles": piles, "itemsOnPileYOffset": 0.24},
            {"type": "PlayerCanPutTagComponent"}]
        element = next(c for c in o["components"] if c["type"] == "InteractiveZoneTemplate")
        element["_components"] += [{"ref": f"{oid}/InventoryComponent"}, {"ref": f"{oid}/StackResourceStorage"},
                                   {"ref": f"{oid}/PileResourceStorageVisualizationComponent"},
                                   {"ref": f"{oid}/PlayerCanPutTagComponent"}]


# The id of the upgrade store's screen (on the store layer).
UPGRADE_STORE_SCREEN = 0


def add_upgrade_store(objects):
    # Standing on the store's pad opens its screen.
    store = next(o for o in objects if o["id"] == "upgrade_store")
    store["components"].append({"type": "UpgradesStoreComponent", "_upgradeStoreId": UPGRADE_STORE_SCREEN})
    element = next(c for c in store["components"] if c["type"] == "InteractiveZoneTemplate")
    element["_components"].append({"ref": "upgrade_store/UpgradesStoreComponent"})


PLAYER_TEMPLATE = ROOT.parent / "templates" / "player.json"
# Layers whose solid colliders the walkers go round.
OBSTACLE_LAYERS = ("Building", "Deposit")


def add_navigation_and_player(objects, root, camp):
    # The ground is the walkable surface, baked when the level wakes; buildings, turret bases and
    # deposits stand in it as obstacles (each takes its shape from its first solid collider, and
    # a mined-out deposit switches its obstacle off). The player's character, copied from its
    # template, starts in the camp a little behind the gate, facing it.
    ground = next(o for o in objects if o["id"] == "ground")
    ground["components"] += [
        {"type": "NavMeshSurface", "cellSize": 0.5, "agentRadius": 0.4, "ground": {"ref": "ground/BoxCollider"}},
        {"type": "NavMeshBaker", "navMesh": {"ref": "ground/NavMeshSurface"}}]
    for o in objects:
        solid = any(c["type"].endswith("Collider") and not c.get("isTrigger") for c in o["components"])
        if o.get("layer") in OBSTACLE_LAYERS and solid:
            o["components"].append({"type": "NavMeshObstacle"})
    player = json.loads(PLAYER_TEMPLATE.read_text())["objects"]
    player[0]["parent"] = root
    player[0]["position"] = [camp[0], 0, camp[1] + 2]
    objects.extend(player)


RESOURCES_CONFIG = ROOT.parent / "config" / "resources_config.json"
# Deposit kinds by object id prefix: their mineable id in the resources configuration.
MINEABLE_IDS = {"iron_": 0, "gold_": 1, "crystal_": 2}
# How a deposit looks at each destruction stage, as a share of its full rock; the last is the
# mined-out rubble, flat enough to walk over.
STAGE_SHAPES = ((1.0, 1.0), (0.8, 0.75), (0.6, 0.5), (0.85, 0.15))
# Where a deposit's drops land: this far (metres) beyond its rock, clear of the rock and the
# rubble, on an arc of this many degrees facing the miner, so that they lie apart, in view and
# within the miner's pickup reach.
DROP_CLEARANCE = 0.45
DROP_ARC = 120


def add_mining(objects):
    # Deposits become mineable: their health is their kind's (the first stage limit), their rock
    # is split into one child per destruction stage (only the first shown), and their navigation
    # obstacle goes when they are mined out. The rock is solid only while it stands: its collider
    # sits on the stages before the rubble, so a mined-out deposit stops no walker, and the
    # obstacle takes the rock's circle as authored (its collider comes and goes with the stages).
    # A hit flashes every stage's rock white for a moment (its visual parts).
    # The player swings a pick on a child of its own, whose animation reports the hit; its
    # crossbow (from the player's template) plays the shot, whose animation reports the release.
    health = {m["mineableId"]: m["health"] for m in json.loads(RESOURCES_CONFIG.read_text())["mineableParameters"]}
    for o in list(objects):
        kind = next((k for prefix, k in MINEABLE_IDS.items() if o["id"].startswith(prefix)), None)
        if kind is None or not any(c["type"] == "ViewElement" for c in o["components"]):
            continue
        element = next(c for c in o["components"] if c["type"] == "ViewElement")
        rock = next(c for c in o["components"] if c["type"] == "MeshRenderer")
        body = next(c for c in o["components"] if c["type"] == "SphereCollider")
        o["components"].remove(rock)
        o["components"].remove(body)
        o["components"] = [c for c in o["components"] if c["type"] != "NavMeshObstacle"]
        o["components"].append({"type": "NavMeshObstacle", "useCollider": False, "shape": 0,
                                "center": body["center"], "radius": body["radius"]})
        stages = []
        for s, (wide, high) in enumerate(STAGE_SHAPES):
            part = dict(rock)
            part["size"] = [round(rock["size"][0] * wide, 3), round(rock["size"][1] * high, 3),
                            round(rock["size"][2] * wide, 3)]
            part["center"] = [0, round(part["size"][1] / 2, 3), 0]
            solid = [dict(body)] if s < len(STAGE_SHAPES) - 1 else []
            stage = obj(f"{o['id']}_stage_{s}", f"RockStage{s}", o["id"], (0, 0, 0), [part] + solid, layer=o.get("layer"))
            stage["active"] = s == 0
            objects.append(stage)
            stages.append({"_parts": [{"ref": stage["id"]}]})
        # Chips of the rock's colour burst from it at every hit.
        objects.append(obj(f"{o['id']}_chips", "RockChips", o["id"], (0, rock["size"][1] * 0.6, 0),
                           [{"type": "ParticleSystem", "mesh": "rock", "material": rock["material"],
                             "color": rock["color"], "endColor": rock["color"], "size": 0.18, "endSize": 0.05,
                             "lifetime": 0.5, "speed": 3.5, "spread": 60, "gravity": 9, "burst": 6,
                             "maxParticles": 24}]))
        o["components"] += [
            {"type": "MineableComponent", "_mineableType": kind},
            {"type": "MineableVisualComponent", "_stages": stages,
             "_navMeshObstacle": {"ref": f"{o['id']}/NavMeshObstacle"},
             "_mineVFX": {"ref": f"{o['id']}_chips/ParticleSystem"},
             "_dropDistance": round(body["radius"] + DROP_CLEARANCE, 2), "_dropArc": DROP_ARC,
             "_hitMaterial": {"asset": "materials/hit_flash.json"},
             "_resourcesConfig": {"asset": "config/resources_config.json"}},
            {"type": "VisualPartsComponent",
             "_visualParts": [{"MeshRenderer": {"ref": f"{o['id']}_stage_{s}/MeshRenderer"}}
                              for s in range(len(STAGE_SHAPES))]},
            {"type": "HealthComponent", "_healthValue": health[kind]}]
        element["_components"] += [{"ref": f"{o['id']}/MineableComponent"},
                                   {"ref": f"{o['id']}/MineableVisualComponent"},
                                   {"ref": f"{o['id']}/VisualPartsComponent"},
                                   {"ref": f"{o['id']}/HealthComponent"}]
    player = next((o for o in objects if o["id"] == "player"), None)
    if player is None:
        return
    objects.append(obj("player_pick", "PlayerPick", "player", (0.35, 1.0, 0.2),
                       [{"type": "Animator", "controller": {"asset": "animation/player_mining_controller.json"}},
                        {"type": "MiningAnimationsEventTrigger"},
                        mesh("box", [0.08, 0.08, 0.7], [0.45, 0.4, 0.36], "stone", center=[0, 0, 0.35])]))
    player["components"].append({"type": "PlayerVisualComponent", "_animator": {"ref": "player_pick/Animator"},
                                 "_shootAnimator": {"ref": "player_gun/Animator"}})
    element = next(c for c in player["components"] if c["type"] == "ViewElement")
    element["_components"] += [{"ref": "player/PlayerVisualComponent"}, {"ref": "player_pick/MiningAnimationsEventTrigger"}]


# The quarry south of the camp: a fenced group of gold deposits, opened by paying its unlockable
# zone at the fence's north side, close enough to the camp's heart to lie in its first light. The
# fence belongs to the zone, so it goes when the zone is paid; the quarry's lamp is what the zone
# guards, lit once it opens.
QUARRY = (0.0, -35.5)     # the middle of the fenced square
QUARRY_HALF = 3.5         # half the fence's side (metres)
QUARRY_DEPOSITS = ((-1.8, -1.0), (1.8, -1.2), (0.0, 1.3))
FENCE_HEIGHT = 1.2
FENCE_THICKNESS = 0.3


def add_unlockable_quarry(objects, root, unlockable_id, deposit_scale):
    qx, qz = QUARRY
    zone = f"unlockable_{unlockable_id}"
    part = f"quarry_{unlockable_id}"  # the ids of the zone's parts (not zones themselves)
    pad = (qx, qz + QUARRY_HALF + 1.7)
    objects.append(obj(zone, "QuarryUnlockZone", root, (pad[0], 0, pad[1]),
                       [view(), {"type": "BoxCollider", "size": [3, 1, 3], "isTrigger": True},
                        mesh("plane", [3, 0, 3], [0.5, 0.42, 0.22], "marker", center=[0, 0.02, 0])],
                       layer="Zone"))
    # The fence, as the zone's children: four sides, each a solid segment walkers go round.
    h = QUARRY_HALF
    sides = (((0, -h), (2 * h, FENCE_THICKNESS)), ((0, h), (2 * h, FENCE_THICKNESS)),
             ((-h, 0), (FENCE_THICKNESS, 2 * h)), ((h, 0), (FENCE_THICKNESS, 2 * h)))
    for i, ((dx, dz), (sx, sz)) in enumerate(sides):
        local = (qx + dx - pad[0], 0, qz + dz - pad[1])
        objects.append(obj(f"{part}_fence_{i}", f"QuarryFence{i}", zone, local,
                           [{"type": "BoxCollider", "center": [0, FENCE_HEIGHT / 2, 0], "size": [sx, FENCE_HEIGHT, sz]},
                            mesh("box", [sx, FENCE_HEIGHT, sz], [0.42, 0.3, 0.18], "stone",
                                 center=[0, FENCE_HEIGHT / 2, 0])], layer="Building"))
    lamp = f"{part}_lamp"
    objects.append(obj(lamp, "QuarryLamp", root, (qx, 2.5, qz),
                       [light([1.0, 0.8, 0.5], 1.2, 8),
                        mesh("cylinder", [0.2, 2.5, 0.2], [0.3, 0.28, 0.26], "stone", center=[0, -1.25, 0]),
                        mesh("sphere", [0.45, 0.45, 0.45], [1.0, 0.8, 0.5], "lamp_glow")]))
    radius = round(deposit_scale * 1.0, 2)
    for i, (dx, dz) in enumerate(QUARRY_DEPOSITS):
        objects.append(obj(f"gold_quarry_{i}", f"QuarryGoldDeposit{i}", root, (qx + dx, 0, qz + dz),
                           [view(),
                            {"type": "SphereCollider", "center": [0, radius, 0], "radius": radius},
                            mesh("rock", [2 * radius, 1.6 * radius, 2 * radius], DEPOSIT_COLORS["gold"], "stone",
                                 center=[0, 0.8 * radius, 0], variant=(i + 1) % 4)],
                           rotation=[0, 45 * i, 0], layer="Deposit"))
    # The price over the pad, with the paid part as a bar under it.
    canvas, label = f"{part}_label_canvas", f"{part}_label"
    objects.append(obj(canvas, "UnlockLabelCanvas", zone, (0, 0, 0),
                       [{"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5,
                         "sortingOrder": -2, "raycasterEnabled": False},
                        {"type": "RectTransform"},
                        {"type": "WorldPointLabel", "_label": {"ref": f"{label}/Text"}, "_offset": [0, 0.05, 0]}]))
    objects.append(obj(label, "UnlockPrice", canvas, (0, 0, 0),
                       [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                         "sizeDelta": [120, 36]},
                        {"type": "Text", "text": "", "fontSize": 28, "alignment": 4,
                         "color": [1.0, 0.86, 0.45], "raycastTarget": False}]))
    objects.append(obj(f"{part}_bar", "UnlockBar", label, (0, 0, 0),
                       [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                         "anchoredPosition": [0, -2], "sizeDelta": [0, 10]},
                        {"type": "Image", "color": [0.12, 0.1, 0.08, 0.85], "raycastTarget": False}]))
    objects.append(obj(f"{part}_fill", "UnlockFill", f"{part}_bar", (0, 0, 0),
                       [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                        {"type": "Image", "color": [1.0, 0.78, 0.3, 1], "fillMethod": 0, "fillAmount": 0,
                         "raycastTarget": False}]))
    zone_object = next(o for o in objects if o["id"] == zone)
    zone_object["components"].append(
        {"type": "UnlockProgressComponent", "unlockableId": unlockable_id,
         "unlockablesConfig": {"asset": "config/unlockables_config.json"},
         "objectsToUnlock": [{"ref": lamp}],
         "remainingCostText": {"ref": f"{label}/Text"}, "progressFill": {"ref": f"{part}_fill/Image"}})
    element = next(c for c in zone_object["components"] if c["type"] == "ViewElement")
    element["_components"].append({"ref": f"{zone}/UnlockProgressComponent"})


# The farm stands east of the camp, outside the camp's own safe zone, inside the second one.
FARM = (17, 0, -5)
CAMP_CONFIG = ROOT.parent / "config" / "camps_config.json"
# Where each safe zone stands (metres from the camp's middle; None: beside the crystal deposit
# nearest the camp) and how bright its lamp is. Their sizes are the camp configuration's.
SAFE_ZONES = (((0, 0), 0.8), ((17, -1), 0.7), (None, 0.7))
# Metres from a zone's middle towards the camp where a dead player reappears.
SPAWN_OFFSET = 2.0


def add_safe_zones(objects, camp):
    # Round safe zones: the camp's own (open from the start, holding the gate, the store and the
    # turret slots), one by the farm and one at a crystal outpost. Each has a lit disc whose scale
    # is its diameter, a lamp that only an open zone shows, a small dark marker while locked, a
    # trigger the player opens it with, and the point where a dead player reappears.
    config = json.loads(CAMP_CONFIG.read_text())
    lock_radius = config["SafeZoneLockedDiameter"] / 2
    crystals = [o for o in objects if o["id"].startswith("crystal_")]
    for i, (at, intensity) in enumerate(SAFE_ZONES):
        if at is None:
            rock = min(crystals, key=lambda o: math.dist((o["position"][0], o["position"][2]), camp))
            x, z = rock["position"][0] - camp[0], rock["position"][2] - camp[1]
            towards = math.hypot(x, z)
            at = (x - 4 * x / towards, z - 4 * z / towards)
        diameters = config["SafeZonesParameters"][i]["Diameters"]
        zid = f"safe_zone_{i}"
        back = math.hypot(*at)
        spawn = (0, 0) if back == 0 else (-SPAWN_OFFSET * at[0] / back, -SPAWN_OFFSET * at[1] / back)
        objects.append(obj(zid, f"SafeZone{i}", "camp", (at[0], 0, at[1]),
                           [{"type": "ViewElement", "_components": [{"ref": f"{zid}/SafeZoneComponent"},
                                                                    {"ref": f"{zid}/TriggerListener"},
                                                                    {"ref": f"{zid}/SpawnPointComponent"}]},
                            {"type": "SphereCollider", "radius": lock_radius, "isTrigger": True},
                            {"type": "SafeZoneComponent", "_safeZoneId": i, "_maskTransform": {"ref": f"{zid}_disc"},
                             "_lockedObject": {"ref": f"{zid}_locked"}, "_unlockedObject": {"ref": f"{zid}_open"}},
                            {"type": "TriggerListener"},
                            {"type": "SpawnPointComponent", "_spawnPointTransform": {"ref": f"{zid}_spawn"}}],
                           layer="Zone"))
        objects.append(obj(f"{zid}_disc", "SafeZoneDisc", zid, (0, 0.01, 0),
                           [mesh("cylinder", [1, 0.004, 1], [0.46, 0.4, 0.3], "marker")]))
        lamp = obj(f"{zid}_open", "SafeZoneLamp", zid, (0, 3, 0),
                   [light([1.0, 0.85, 0.6], intensity, diameters[0] / 2 + 2)])
        lamp["active"] = False
        objects.append(lamp)
        locked = obj(f"{zid}_locked", "SafeZoneMarker", zid, (0, 0, 0),
                     [mesh("cylinder", [0.3, 1.2, 0.3], [0.3, 0.28, 0.26], "stone", center=[0, 0.6, 0])])
        locked["active"] = False
        objects.append(locked)
        objects.append(obj(f"{zid}_spawn", "SafeZoneSpawnPoint", zid, (spawn[0], 0, spawn[1]), []))


# The farm's house stands east of its pad, so the pad is open ground: the carriers start on it and
# the player takes the farm's stock standing there. A small field of iron and gold lies south of
# it (metres from the camp's middle), where its carriers mine.
FARM_HOUSE = (4.5, 0, 0)
FARM_FIELD = (("iron", (-5, -9)), ("iron", (2, -11)), ("iron", (8, -9)), ("gold", (-6, -3)), ("gold", (10, -3)))
# What the farm keeps: every kind its carriers can mine, with room for a few loads.
FARM_STORABLE = [0, 1, 2]
FARM_CAPACITY = 60
FARM_PILES = ((-1.8, -1.8), (1.8, -1.8), (-1.8, 1.8), (1.8, 1.8))
FARM_WORKER_ICONS = 3


def add_farm_field(objects, root, camp, deposit_scale):
    farm = next(o for o in objects if o["id"] == "farm_0")
    solid = next(c for c in farm["components"] if c["type"] == "BoxCollider" and not c.get("isTrigger"))
    house = next(c for c in farm["components"] if c["type"] == "MeshRenderer" and c["mesh"] == "box")
    farm["components"].remove(solid)
    farm["components"].remove(house)
    farm["layer"] = "Zone"
    objects.append(obj("farmhouse_0", "FarmHouse0", "farm_0", FARM_HOUSE,
                       [{"type": "BoxCollider", "center": [0, 1, 0], "size": [3, 2, 3]},
                        mesh("box", [3, 2, 3], [0.36, 0.42, 0.24], "stone", center=[0, 1, 0])], layer="Building"))
    for i, (kind, (x, z)) in enumerate(FARM_FIELD):
        radius = round(deposit_scale * {"iron": 0.9, "gold": 1.0}[kind], 2)
        at = (camp[0] + FARM[0] + x, 0, camp[1] + FARM[2] + z)
        objects.append(obj(f"{kind}_farm_{i}", f"{kind.capitalize()}FarmDeposit{i}", root, at,
                           [view(),
                            {"type": "SphereCollider", "center": [0, radius, 0], "radius": radius},
                            mesh("rock", [2 * radius, 1.6 * radius, 2 * radius], DEPOSIT_COLORS[kind],
                                 ORE_MATERIALS.get(kind, "stone"), center=[0, 0.8 * radius, 0], variant=i % 4)],
                           rotation=[0, 30 * i, 0], layer="Deposit"))


def add_farm_workings(objects):
    # The farm is a storage its carriers put into and the player takes from, standing on its pad;
    # its panel over the house shows its level, its workers and the price of the next level.
    farm = next(o for o in objects if o["id"] == "farm_0")
    piles = []
    for j, (x, z) in enumerate(FARM_PILES):
        objects.append(obj(f"farm_0_pile_{j}", f"FarmPile{j}", "farm_0", (x, 0.15, z), []))
        piles.append({"ref": f"farm_0_pile_{j}"})
    canvas, panel = "farm_0_panel_canvas", "farm_0_panel"
    farm["components"] += [
        {"type": "InventoryComponent", "fixedInventoryId": "farm_0", "resourceTypeIdsOfWhatInventoryCanStore": FARM_STORABLE,
         "maxInventoryCapacityWithoutUpgrades": FARM_CAPACITY,
         "resourcesConfig": {"asset": "config/resources_config.json"}, "shouldSaveInventory": True},
        {"type": "StackResourceStorage"},
        {"type": "PileResourceStorageVisualizationComponent", "piles": piles, "itemsOnPileYOffset": 0.24},
        {"type": "EmployeeCanPutTagComponent"},
        {"type": "ResourceStorageForPlayerComponent"},
        {"type": "FarmComponent"},
        {"type": "FarmVisualComponent", "_upgradeButton": {"ref": f"{panel}_button/Button"},
         "_upgradeCost": {"ref": f"{panel}_cost/Text"}, "_levelText": {"ref": f"{panel}/Text"},
         "_carrierIcons": [{"ref": f"{panel}_icon_{i}/Image"} for i in range(FARM_WORKER_ICONS)],
         "_inactiveCarrierIcon": "", "_activeCarrierIcon": "",
         "_inactiveCarrierColor": [0.25, 0.24, 0.22, 0.9], "_activeCarrierColor": [0.95, 0.8, 0.45, 1]}]
    element = next(c for c in farm["components"] if c["type"] == "InteractiveZoneTemplate")
    element["_components"] += [{"ref": f"farm_0/{t}"} for t in (
        "InventoryComponent", "StackResourceStorage", "PileResourceStorageVisualizationComponent",
        "EmployeeCanPutTagComponent", "ResourceStorageForPlayerComponent", "FarmComponent", "FarmVisualComponent")]
    objects.append(obj(canvas, "FarmPanelCanvas", "farm_0", (0, 0, 0),
                       [{"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5,
                         "sortingOrder": -2},
                        {"type": "RectTransform"},
                        {"type": "WorldPointLabel", "_label": {"ref": f"{panel}/Text"},
                         "_offset": [FARM_HOUSE[0], 2.8, 0]}]))
    objects.append(obj(panel, "FarmPanel", canvas, (0, 0, 0),
                       [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                         "sizeDelta": [150, 30]},
                        {"type": "Text", "text": "Farm", "fontSize": 24, "alignment": 4,
                         "color": [0.92, 0.88, 0.78], "raycastTarget": False}]))
    for i in range(FARM_WORKER_ICONS):
        objects.append(obj(f"{panel}_icon_{i}", f"FarmWorkerIcon{i}", panel, (0, 0, 0),
                           [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
                             "anchoredPosition": [(i - (FARM_WORKER_ICONS - 1) / 2) * 26, -4], "sizeDelta": [20, 20]},
                            {"type": "Image", "color": [0.25, 0.24, 0.22, 0.9], "raycastTarget": False}]))
    objects.append(obj(f"{panel}_button", "FarmUpgradeButton", panel, (0, 0, 0),
                       [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
                         "anchoredPosition": [0, -30], "sizeDelta": [96, 34]},
                        {"type": "Image", "color": [0.2, 0.45, 0.2, 0.95]},
                        {"type": "Button"}]))
    objects.append(obj(f"{panel}_cost", "FarmUpgradeCost", f"{panel}_button", (0, 0, 0),
                       [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                        {"type": "Text", "text": "", "fontSize": 22, "alignment": 4,
                         "color": [1.0, 0.86, 0.45], "raycastTarget": False}]))


# The gate's planks, from the top: each third of its health lost takes one row away; the posts
# and the sill stay to the end.
GATE_PLANK_ROWS = ((2.3, 2.9), (1.5, 2.1), (0.6, 1.3))


def add_camp_rules(objects):
    # The camp's rules on its objects: the gate's health and its damage stages, the slots of its
    # buildings, who is tested against the safe zones, and the player's light.
    by_id = {o["id"]: o for o in objects}
    health = json.loads(CAMP_CONFIG.read_text())["BaseHealth"]
    gate = by_id["gate"]
    gate["components"] = [c for c in gate["components"] if c["type"] != "MeshRenderer"]
    gate["components"] += [{"type": "GateComponent"}, {"type": "HealthComponent", "_healthValue": int(health)},
                           {"type": "GateVisualComponent", "_visualDestructionStages": []}]
    stages = gate["components"][-1]["_visualDestructionStages"]
    wood = [0.5, 0.34, 0.2]
    for row, (low, high) in enumerate(GATE_PLANK_ROWS):
        pid = f"gate_planks_{row}"
        objects.append(obj(pid, "GatePlanks", "gate", (0, (low + high) / 2, 0),
                           [mesh("box", [5.2, high - low, 0.5], wood, "stone")]))
        stages.append({"_parts": [{"ref": pid}]})
    frame = []
    for x in (-2.75, 2.75):
        fid = f"gate_post_{'l' if x < 0 else 'r'}"
        objects.append(obj(fid, "GatePost", "gate", (x, 1.6, 0),
                           [mesh("box", [0.5, 3.2, 0.8], [0.38, 0.26, 0.16], "stone")]))
        frame.append({"ref": fid})
    objects.append(obj("gate_sill", "GateSill", "gate", (0, 0.2, 0),
                       [mesh("box", [5.2, 0.4, 0.7], [0.38, 0.26, 0.16], "stone")]))
    frame.append({"ref": "gate_sill"})
    stages.append({"_parts": frame})
    gate["components"][0]["_components"] += [{"ref": "gate/GateComponent"}, {"ref": "gate/HealthComponent"},
                                              {"ref": "gate/GateVisualComponent"}]
    for o in objects:
        element = next((c for c in o.get("components", []) if c["type"] in ("ViewElement", "InteractiveZoneTemplate")), None)
        if element is None:
            continue
        slot = None
        if o["id"].startswith("turret_slot_") or o["id"].startswith("farm_"):
            slot = int(o["id"].rsplit("_", 1)[1])
        elif o["id"] != "upgrade_store" and o["id"] != "player":
            continue
        o["components"].append({"type": "NeedCheckSafeZoneTagComponent"})
        element["_components"].append({"ref": f"{o['id']}/NeedCheckSafeZoneTagComponent"})
        if slot is not None:
            o["components"].append({"type": "BuildingIdComponent", "_id": slot})
            element["_components"].append({"ref": f"{o['id']}/BuildingIdComponent"})
    add_player_light(objects)
    # The store smokes while its zone is usable.
    store = by_id["upgrade_store"]
    objects.append(obj("upgrade_store_smoke", "StoreSmoke", "upgrade_store", (1.2, 0.2, 1.2),
                       [{"type": "ParticleSystem", "mesh": "sphere", "material": {"asset": "materials/lamp_glow.json"},
                         "color": [0.7, 0.7, 0.75], "endColor": [0.3, 0.3, 0.35], "size": 0.25, "endSize": 0.6,
                         "lifetime": 1.6, "speed": 0.8, "spread": 15, "gravity": -0.5, "rate": 6, "looping": True,
                         "maxParticles": 16}]))
    store["components"].append({"type": "UpgradeStoreVisualComponent", "_smokeParticles": {"ref": "upgrade_store_smoke"}})
    next(c for c in store["components"] if c["type"] == "InteractiveZoneTemplate")["_components"].append(
        {"ref": "upgrade_store/UpgradeStoreVisualComponent"})


def add_player_light(objects):
    # The player carries a lit disc with a lamp on it; its health is its light (1 = full), and it
    # remembers where it started, to reappear there when no safe zone is open.
    # (Runs after add_mining, which gives the player its PlayerVisualComponent.)
    player = next((o for o in objects if o["id"] == "player"), None)
    if player is None:
        return
    objects.append(obj("player_light", "PlayerLight", "player", (0, 0.02, 0),
                       [mesh("cylinder", [1, 0.004, 1], [0.5, 0.44, 0.32], "marker"),
                        light([1.0, 0.82, 0.55], 0.9, 7.5)]))
    player["components"] += [
        {"type": "PlayerLightComponent", "_maskTransform": {"ref": "player_light"},
         "_gameConfig": {"asset": "config/game_config.json"}},
        {"type": "SpawnPositionComponent"},
        {"type": "HealthComponent", "_healthValue": 1}]
    # Its body's animator walks with the joystick.
    visual = next(c for c in player["components"] if c["type"] == "PlayerVisualComponent")
    visual["_bodyAnimator"] = {"ref": "player/Animator"}
    element = next(c for c in player["components"] if c["type"] == "ViewElement")
    element["_components"] += [{"ref": "player/PlayerLightComponent"}, {"ref": "player/SpawnPositionComponent"},
                               {"ref": "player/HealthComponent"}]


def add_enemy_path(objects):
    # The enemies walk the path's waypoints in order; the gate hears them arrive through its
    # trigger listener (its solid box against their triggers).
    path = next(o for o in objects if o["id"] == "enemy_path")
    waypoints = [o for o in objects if o.get("parent") == "enemy_path" and o["id"].startswith("waypoint_")]
    path["components"] = [{"type": "ViewElement", "_components": [{"ref": "enemy_path/NavigationPointsComponent"}]},
                          {"type": "NavigationPointsComponent",
                           "_navigationPoints": [{"ref": w["id"]} for w in waypoints]}]
    gate = next(o for o in objects if o["id"] == "gate")
    gate["components"].append({"type": "TriggerListener"})
    gate["components"][0]["_components"].append({"ref": "gate/TriggerListener"})


# A turret's look per level, from the first built: (tower height, tower width, colour, barrels,
# barrel length). Each level stands taller, with more and longer barrels.
TURRET_LEVELS = ((0.5, 0.8, [0.46, 0.44, 0.42], 1, 0.8), (0.75, 0.85, [0.5, 0.4, 0.3], 1, 0.95),
                 (1.0, 0.9, [0.62, 0.5, 0.28], 2, 1.05), (1.25, 0.95, [0.75, 0.62, 0.3], 2, 1.15),
                 (1.5, 1.0, [0.4, 0.62, 0.78], 3, 1.25))
PRICE_ICON_COLORS = [{"resourceId": 0, "color": [0.66, 0.72, 0.8]}, {"resourceId": 1, "color": [1, 0.7, 0.12]},
                     {"resourceId": 2, "color": [0.45, 0.8, 0.95]}]


def add_turrets(objects):
    # Each slot becomes a turret: a cap on its base while not built (warm inside the lit camp,
    # dark outside), one look per level with a gun that turns and a muzzle that flashes, the
    # price counters and the activation bar under its pad's label, and a level panel above it.
    # Its bolts come from the muzzle of the level shown; its inventory is named as its saves are.
    for o in [o for o in objects if o["id"].startswith("turret_slot_") and o.get("parent") == "camp"]:
        oid = o["id"]
        slot = int(oid.rsplit("_", 1)[1])
        inventory = next(c for c in o["components"] if c["type"] == "InventoryComponent")
        inventory["fixedInventoryId"] = f"turret_inventory_{slot}"
        inventory["maxInventoryCapacityWithoutUpgrades"] = -1
        # The slot loads its saved payment once it knows the price it pays towards (its saved
        # level's next one): loaded against the first level's price, a payment beyond it was cut.
        inventory["loadOnSpawn"] = False
        for cap, color in (("in", [0.7, 0.55, 0.3]), ("out", [0.2, 0.2, 0.22])):
            objects.append(obj(f"{oid}_base_{cap}", f"TurretBase{cap.capitalize()}", oid, (0, 1.0, 0),
                               [mesh("cylinder", [0.7, 0.12, 0.7], color, "stone", center=[0, 0.06, 0])]))
        visuals = []
        for k, (height, width, color, barrels, length) in enumerate(TURRET_LEVELS):
            lid = f"{oid}_level_{k}"
            tower = obj(lid, f"TurretLevel{k}", oid, (0, 1.0, 0),
                        [mesh("cylinder", [width, height, width], color, "metal", center=[0, height / 2, 0],
                              shadow=True)])
            tower["active"] = False
            objects.append(tower)
            gid = f"{lid}_gun"
            gun = obj(gid, "TurretGun", oid, (0, 1.0 + height + 0.2, 0),
                      [mesh("box", [0.55, 0.35, 0.55], [c * 0.8 for c in color], "metal")])
            gun["active"] = False
            for b in range(barrels):
                x = (b - (barrels - 1) / 2) * 0.18
                gun["components"].append(mesh("box", [0.09, 0.09, length], [0.22, 0.22, 0.24], "metal",
                                              center=[x, 0.02, length / 2]))
            if k == 0:
                gun["components"].append({"type": "RotationObjectComponent"})
            objects.append(gun)
            muzzle = f"{gid}_muzzle"
            objects.append(obj(muzzle, "Muzzle", gid, (0, 0.02, length + 0.05), []))
            flash = obj(f"{gid}_flash", "MuzzleFlash", muzzle, (0, 0, 0.1),
                        [mesh("sphere", [0.35, 0.35, 0.5], [1, 0.8, 0.4], "lamp_glow")])
            flash["active"] = False
            objects.append(flash)
            visuals.append({"Gun": {"ref": gid}, "ShootingPoint": {"ref": muzzle}, "VisualParts": [{"ref": lid}],
                            "Flash": {"ref": flash["id"]}})
        # The level panel over the turret.
        canvas, panel = f"{oid}_level_canvas", f"{oid}_level_text"
        objects.append(obj(canvas, "TurretLevelCanvas", oid, (0, 0, 0),
                           [{"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5,
                             "sortingOrder": -2, "raycasterEnabled": False},
                            {"type": "RectTransform"},
                            {"type": "WorldPointLabel", "_label": {"ref": f"{panel}/Text"}, "_offset": [0, 3.6, 0]},
                            {"type": "TurretLevelDataUI", "_upgradeTextColor": [0.45, 0.95, 0.45, 1],
                             "_levelText": {"ref": f"{panel}/Text"}, "_damageText": {"ref": f"{oid}_damage/Text"},
                             "_attackSpeedText": {"ref": f"{oid}_reload/Text"}}]))
        objects.append(obj(panel, "TurretLevel", canvas, (0, 0, 0),
                           [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5],
                             "sizeDelta": [110, 26]},
                            {"type": "Text", "text": "", "fontSize": 20, "alignment": 4, "color": [1, 0.9, 0.6],
                             "raycastTarget": False}]))
        for row, (name, label) in enumerate((("damage", "DMG"), ("reload", "RLD"))):
            objects.append(obj(f"{oid}_{name}", f"Turret{label}", panel, (0, 0, 0),
                               [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                 "pivot": [0.5, 1], "anchoredPosition": [0, -row * 20], "sizeDelta": [130, 20]},
                                {"type": "Text", "text": "", "fontSize": 15, "alignment": 4,
                                 "color": [0.9, 0.9, 0.86], "raycastTarget": False}]))
        # The price counters and the activation bar under the pad's label.
        label = f"{oid}_label"
        objects.append(obj(f"{oid}_bar", "TurretBar", label, (0, 0, 0),
                           [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                             "anchoredPosition": [0, -2], "sizeDelta": [-20, 8]},
                            {"type": "Image", "color": [0.12, 0.1, 0.08, 0.85], "raycastTarget": False}]))
        objects.append(obj(f"{oid}_fill", "TurretFill", f"{oid}_bar", (0, 0, 0),
                           [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                            {"type": "Image", "color": [1.0, 0.78, 0.3, 1], "fillMethod": 0, "fillAmount": 0,
                             "raycastTarget": False}]))
        objects.append(obj(f"{oid}_prices", "TurretPrices", label, (0, 0, 0),
                           [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 1],
                             "anchoredPosition": [0, -12], "sizeDelta": [104, 84]}]))
        o["components"] += [
            {"type": "TurretComponent"},
            {"type": "TurretVisualComponent", "_inSafeZoneBaseVisual": {"ref": f"{oid}_base_in"},
             "_outSafeZoneBaseVisual": {"ref": f"{oid}_base_out"}, "_levelVisuals": visuals,
             "_turretLevelDataUI": {"ref": f"{canvas}/TurretLevelDataUI"},
             "_campsConfig": {"asset": "config/camps_config.json"}},
            {"type": "ShootingUnitComponent", "_shootingPoint": {"ref": f"{oid}_level_0_gun_muzzle"},
             "_projectileTemplate": {"asset": "templates/projectile.json"},
             "_shootingConfig": {"asset": "config/shooting_config.json"}, "_shootParticleType": 1},
            {"type": "ResourcesCounterComponent", "_parent": {"ref": f"{oid}_prices"},
             "_counterTemplate": {"asset": "ui/templates/price_counter.json"},
             "_resourcesConfig": {"asset": "config/resources_config.json"},
             "_fillingImage": {"ref": f"{oid}_fill/Image"}, "_iconColors": PRICE_ICON_COLORS},
            {"type": "TriggerListener"}, {"type": "TriggerExitListener"}]
        element = next(c for c in o["components"] if c["type"] == "InteractiveZoneTemplate")
        element["_components"] += [{"ref": f"{oid}/TurretComponent"}, {"ref": f"{oid}/TurretVisualComponent"},
                                   {"ref": f"{oid}/ShootingUnitComponent"},
                                   {"ref": f"{oid}_level_0_gun/RotationObjectComponent"},
                                   {"ref": f"{oid}/ResourcesCounterComponent"}, {"ref": f"{oid}/TriggerListener"},
                                   {"ref": f"{oid}/TriggerExitListener"}]


# The width of a turret slot's base (metres), under the 3 m pad.
TURRET_BASE = 1.0


def level(number, seed, lamp_color, deposit_scale, path_sway, unlockable_id):
    rng = random.Random(seed)
    root = f"level_{number:02d}"
    camp = (0.0, -26.0)
    objects = [
        obj(root, f"Level{number:02d}", None, (0, 0, 0), []),
        obj("ground", "Ground", root, (0, -0.5, 0),
            [{"type": "BoxCollider", "size": [60, 1, 80]},
             mesh("box", [60, 1, 80], [0.3, 0.27, 0.24], "ground")], layer="Ground"),
        obj("camp", "Camp", root, (camp[0], 0, camp[1]),
            # The camp's packed-earth floor, a little lighter than the field around it.
            [mesh("cylinder", [20, 0.01, 20], [0.38, 0.33, 0.27], "ground", center=[0, 0.005, 0])]),
        obj("gate", "Gate", "camp", (0, 0, 12),
            [view(), {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [6, 3, 1]},
             mesh("box", [6, 3, 1], [0.5, 0.34, 0.2], "stone", center=[0, 1.5, 0])], layer="Building"),
    ]
    # The camp's lamps light the way to the gate.
    for i, x in enumerate((-4, 4)):
        objects.append(obj(f"lamp_{i}", f"Lamp{i}", "camp", (x, 2.5, 11),
                           [light(lamp_color, 1.6, 9),
                            mesh("cylinder", [0.2, 2.5, 0.2], [0.3, 0.28, 0.26], "stone", center=[0, -1.25, 0]),
                            mesh("sphere", [0.45, 0.45, 0.45], lamp_color, "lamp_glow")]))
    # Four turret slots in front of the gate. The player pays in standing on the slot's pad, so
    # the turret's base stays small enough that the ground round it, once the walkers' radius and
    # the walkable grid's cells are taken off, still lies inside the pad's trigger. The row stands
    # 3.5 m short of the gate's face, so a player sliding along the gate walks out past its ends
    # instead of jamming between it and a base.
    for i, (x, z) in enumerate(((-7, 8), (-3, 8), (3, 8), (7, 8))):
        objects.append(obj(f"turret_slot_{i}", f"TurretSlot{i}", "camp", (x, 0, z),
                           [view(),
                            {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [TURRET_BASE, 1, TURRET_BASE]},
                            {"type": "BoxCollider", "size": [3, 1, 3], "isTrigger": True},
                            mesh("cylinder", [TURRET_BASE, 1, TURRET_BASE], [0.45, 0.44, 0.42], "stone",
                                 center=[0, 0.5, 0]),
                            mesh("plane", [3, 0, 3], [0.3, 0.3, 0.34], "marker", center=[0, 0.02, 0])],
                           layer="Building"))
    objects.append(obj("upgrade_store", "UpgradeStoreZone", "camp", (-6, 0, 0),
                       [view(), {"type": "BoxCollider", "size": [3, 1, 3], "isTrigger": True},
                        mesh("plane", [3, 0, 3], [0.25, 0.32, 0.45], "marker", center=[0, 0.02, 0])],
                       layer="Zone"))
    objects.append(obj("farm_0", "Farm0", "camp", FARM,
                       [view(), {"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 4]},
                        {"type": "BoxCollider", "size": [6, 1, 6], "isTrigger": True},
                        mesh("box", [4, 2, 4], [0.36, 0.42, 0.24], "stone", center=[0, 1, 0]),
                        mesh("plane", [6, 0, 6], [0.3, 0.34, 0.26], "marker", center=[0, 0.02, 0])],
                       layer="Building"))
    # Deposits from the camp outwards: iron near, gold further, crystal far.
    taken = [(0.0, -14.0)]
    kinds = (("iron", 10, -10, 4), ("gold", 6, 6, 20), ("crystal", 4, 22, 36))
    for kind, count, z_min, z_max in kinds:
        for i, (x, z) in enumerate(spread(rng, count, z_min, z_max, 26, taken, 5)):
            taken.append((x, z))
            radius = round(deposit_scale * {"iron": 0.9, "gold": 1.0, "crystal": 1.2}[kind], 2)
            objects.append(obj(f"{kind}_{i}", f"{kind.capitalize()}Deposit{i}", root, (x, 0, z),
                               [view(),
                                {"type": "SphereCollider", "center": [0, radius, 0], "radius": radius},
                                mesh("rock", [2 * radius, 1.6 * radius, 2 * radius], DEPOSIT_COLORS[kind],
                                     ORE_MATERIALS.get(kind, "stone"),
                                     center=[0, 0.8 * radius, 0], variant=i % 4)],
                               rotation=[0, rng.randrange(0, 360, 15), 0], layer="Deposit"))
    # The enemies' path: from the north edge, swaying, to just behind the gate.
    objects.append(obj("enemy_path", "EnemyPath", root, (0, 0, 0), []))
    for i in range(7):
        t = i / 6
        z = 38 - t * (38 - (camp[1] + 10))
        x = path_sway * math.sin(t * math.pi * 2) * (1 - t)
        objects.append(obj(f"waypoint_{i}", f"Waypoint{i}", "enemy_path", (x, 0, z), []))
    add_unlockable_quarry(objects, root, unlockable_id, deposit_scale)
    add_farm_field(objects, root, camp, deposit_scale)
    add_safe_zones(objects, camp)
    add_interactive_zones(objects)
    add_zone_labels(objects)
    add_storages(objects)
    add_upgrade_store(objects)
    add_path_marks(objects)
    add_navigation_and_player(objects, root, camp)
    add_mining(objects)
    add_camp_rules(objects)
    add_farm_workings(objects)
    add_enemy_path(objects)
    add_turrets(objects)
    return {"objects": objects}


def main():
    ROOT.mkdir(parents=True, exist_ok=True)
    levels = {
        1: level(1, seed=11, lamp_color=[1.0, 0.7, 0.4], deposit_scale=1.0, path_sway=8, unlockable_id=0),
        2: level(2, seed=23, lamp_color=[0.7, 0.8, 1.0], deposit_scale=1.15, path_sway=12, unlockable_id=1),
    }
    for number, data in levels.items():
        path = ROOT / f"level_{number:02d}.json"
        # One object a line: the file reads as a list of the level's objects.
        lines = ",\n".join("  " + json.dumps(o) for o in data["objects"])
        path.write_text('{\n "objects": [\n' + lines + "\n ]\n}\n")
        print(f"wrote {path.relative_to(ROOT.parent.parent)} ({len(data['objects'])} objects)")


if __name__ == "__main__":
    main()
