#!/usr/bin/env python3
"""Writes the career's range scenes (assets/scenes/<world>.json) and the level screen
(assets/ui/levels.json) from the drill tables below.

Each scene: the persistent controllers, the string database, console, HUD, touch controls, the
player, sky and light, ambience, and a LevelControl with one world (registry world 0) whose
levels are the drills in career order: registry level l = career level l = enter point l. The
lobby behind the firing line (registry level 0, no lane active) holds the weapon rack and the pad
that opens level 1.

Run from the repository root, then index the saveable objects:
    python3 scripts/make-worlds.py
    build/test/app/tarvex-save/tarvex-save index --assets assets
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# build indices of the world scenes (0 menu, 1 practice range, then the worlds, example last)
SCENE_INDEX = {1: 2, 2: 3, 3: 4, 4: 5, 5: 6}
SCENE_FILE = {1: "indoor_range", 2: "plates_range", 3: "targets_range", 4: "outdoor_range", 5: "desert_range"}
SCENE_NAME = {1: "Indoor Range", 2: "Plates Range", 3: "Targets Range", 4: "Outdoor Range", 5: "Desert Range"}
MONEY = {1: [0, 50, 100, 150], 2: [0, 60, 120, 180], 3: [0, 75, 150, 225], 4: [0, 100, 200, 300],
         5: [0, 125, 250, 375]}
MISSILE_MONEY = [0, 200, 400, 600]
# world panels: worlds opened by the ratings of the worlds before them
REQUIRED = {2: ([1], [1.0]), 3: ([2], [1.0]), 4: ([3], [1.5]), 5: ([4], [2.0])}

# levels per world (the world rating averages over all of them, built or not)
LEVEL_COUNT = {1: 12, 2: 13, 3: 9, 4: 11, 5: 13}
CARRIER_DISTANCES = [3, 10, 15, 30, 50, 75, 100]
MIN_AMMO = {"A": -2, "P": -1, "D": -2}

# world 1: (level, slot id, start ids, kind, distance, amplitude of the mover (0: still), targets)
WORLD1 = [
    (1, 105, [102, 103, 104], "A", 10, 0, 1),
    (2, 106, [103, 104], "A", 10, 1.5, 1),
    (3, 107, [103, 104], "A", 15, 2, 1),
    (4, 108, [103, 104], "A", 30, 3, 1),
    (5, 111, [109, 110], "P", 30, 0, 1),
    (6, 112, [109, 110], "P", 30, 3, 1),
    (7, 113, [110], "P", 50, 0, 1),
    (8, 114, [110], "P", 50, 4, 1),
    (9, 115, [115], "D", 15, 0, 12),
    (10, 116, [110], "P", 75, 0, 2),
    (11, 117, [110], "P", 100, 0, 2),
    (12, 118, [110], "P", 100, 5, 2),
]

WEAPONS = [("pistol", 1), ("revolver", 2), ("rifle", 3), ("smg", 4), ("boltRifle", 5), ("shotgun", 6)]


def strings_table():
    with open(os.path.join(ASSETS, "text", "strings.json"), encoding="utf-8") as f:
        data = json.load(f)
    return {s["id"]: (s["en"], s.get("pt", s["en"]), s.get("ru", s["en"])) for s in data["strings"]}


STRINGS = strings_table()


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def box(name, pos, size, material=None, color=None, collider=True, shadows=True, uv=None, extra=None, unlit=False):
    r = {"type": "MeshRenderer", "mesh": "box", "size": list(size)}
    if material:
        r["material"] = material
    if color:
        r["color"] = list(color)
    if uv:
        r["uvScale"] = list(uv)
    if not shadows:
        r["castShadows"] = False
    if unlit:
        r["unlit"] = True
    comps = [r]
    if collider:
        c = {"type": "BoxCollider", "size": list(size)}
        if extra:
            c.update(extra)
        comps.append(c)
    return {"name": name, "position": list(pos), "components": comps}


def mover_speed(distance):
    """Across-lane speed of a mover, m/s."""
    if distance <= 30:
        return 1.0
    if distance <= 125:
        return 1.5
    return 2.0


# ---- scene frame -----------------------------------------------------------------------------------

def frame_objects(world, career_slot_index, ambience_index, env, sun):
    """The objects every world scene carries before its level registry."""
    return [
        {"template": "shell/controllers", "name": "Controllers",
         "overrides": [{"path": "Career", "components": [{"type": "SaveObj"}]}]},
        {"name": "Physics", "components": [{"type": "CollisionMatrix", "ignore": [[8, 9], [9, 9], [8, 10], [9, 10]]}]},
        {"template": "ui/string_data_base", "name": "StringDataBase"},
        {"template": "ui/console", "name": "Console"},
        {"template": "weapons/hud", "name": "WeaponHUD"},
        {"name": "Ambience", "components": [{"type": "SndObj", "modeReceiver": 2, "backgroundIndex": ambience_index}]},
        {"name": "TouchInPlay", "components": [{"type": "EnableAndroidGUI", "axisGUI": [-1], "buttonsGUI": [-1]}]},
        {"name": "StartPlay", "components": [{"type": "GameMode", "modeReceiver": 2, "gameModeTo": 1}]},
        {"name": "EnterRange", "components": [{"type": "SndObj", "modeReceiver": 2, "musicIndex": 0},
                                              {"type": "CursorLock", "runOnEnable": True, "lockOnEnable": True}]},
        {"template": "shell/level_nav_panel", "name": "LevelNavPanel"},
        {"name": "Environment", "components": [dict({"type": "Environment"}, **env)]},
        {"name": "Air", "components": [{"type": "RangeAtmosphere", "temperature": 15, "pressure": 1013.25,
                                         "altitude": 120}]},
        {"name": "Sun", "rotation": sun["rotation"], "components": [{"type": "Light", "intensity": sun["intensity"]}]},
    ]


def player(pos):
    return {"template": "player/player", "name": "Player", "position": list(pos),
            "overrides": [{"path": "Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
                          {"path": "Camera/WeaponSlot", "components": [{"type": "WeaponSlot"}]}],
            "components": [{"type": "SaveObj", "stringLabel": "Player", "playerFPSS": ["Player"]}]}


def weapon_rack(root, xs, z):
    """A table per weapon behind the firing line, its pad (step on it to take the weapon) in front."""
    racks = []
    for i, ((model, index), x) in enumerate(zip(WEAPONS, xs)):
        racks.append({"name": "Rack%d" % (i + 1), "position": [x, 0, z], "children": [
            {"name": "Table", "position": [0, 0.45, 0],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": "wood", "size": [1.0, 0.9, 0.7]},
                            {"type": "BoxCollider", "size": [1.0, 0.9, 0.7]}]},
            {"name": "Weapon", "position": [0, 0.95, 0], "rotation": [0, 0, 0],
             "components": [{"type": "MeshRenderer", "mesh": model}]},
            {"name": "Pad", "position": [0, 1, 1.0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 2, 0.9]},
                            {"type": "WeaponObj", "modeReceiver": 8, "wepIndex": index}]},
            {"name": "Mat", "position": [0, 0.01, 1.0],
             "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.35, 0.3, 0.25, 1],
                             "size": [1.0, 0.02, 0.9]}]}]})
    pads = ["%s/WeaponRack/Rack%d/Pad" % (root, i + 1) for i in range(len(racks))]
    return {"name": "WeaponRack", "components": [{"type": "SaveObj", "stringLabel": "WeaponRack",
                                                  "triggerActionBases": pads}], "children": racks}


def sign(path, slot_id, world, level):
    """The lane's sign at the top of the screen while the lane is open: level number and slot text."""
    en, pt, ru = STRINGS[slot_id]
    head = "%d-%d  " % (world, level)
    return {"name": "Sign", "components": [
        {"type": "Canvas", "sortingOrder": 5},
        {"type": "StringGUI", "isActive": True, "onEnableUpdate": True, "texts": [path + "/Sign/Panel/Text"],
         "stringLanguages": [{"strings": [head + en]}, {"strings": [head + pt]}, {"strings": [head + ru]}]}],
        "children": [{"name": "Panel", "components": [rect((0, 1), (0, 1), (12, -12), (430, 62), (0, 1)),
                                                      {"type": "Image", "color": [0.05, 0.06, 0.07, 0.6],
                                                       "raycastTarget": False}],
                      "children": [{"name": "Text", "components": [
                          rect((0, 0), (1, 1), (0, 0), (-16, -8)),
                          {"type": "Text", "text": head + en, "fontSize": 18, "alignment": 3,
                           "color": [0.95, 0.9, 0.75, 1], "wrap": True, "raycastTarget": False}]}]}]}


def target_cam(pos, fov, far):
    return {"name": "TargetCam", "active": False, "position": list(pos),
            "components": [{"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.1, "farClipPlane": far,
                            "renderToTexture": True, "textureWidth": 512, "textureHeight": 512},
                           {"type": "TargetCAM", "clearGUI": False}]}


def message_lists(slot_id, start_ids):
    return {"byStringDataBase": 1, "showMsg": True,
            "startMsgs": ["+01%d" % slot_id] + ["+01%d" % i for i in start_ids] + ["+01101"],
            "finalMsgs": ["+01100"]}


def chain(level, last):
    if level < last:
        return {"goToIndex": True, "nextWorld": -1, "nextLevel": level + 1, "nextEnterPoint": level + 1}
    return {"openLevelScreen": True}


# ---- world 1: the indoor range ----------------------------------------------------------------------

LANE_W1 = 3.0


def w1_lane_x(level):
    return (level - 6.5) * LANE_W1


def paper_row(lane, row, kind, distance, amplitude, count):
    """A carrier under the lane's counter: a rail on the ceiling, a trolley carrying the target(s) and,
    for a mover, its two ends and the MovePingPong running the target between them."""
    level = row
    counter = lane + "/Lane%dCounter" % level
    trolley = counter + "/Carrier/Trolley"
    children = []
    zones = []
    if amplitude > 0:
        speed = mover_speed(distance)
        target = {"template": "targets/paper_bullseye", "name": "Target",
                  "children": [box("Hanger", (0, 2.15, 0.01), (0.04, 0.9, 0.04), "gunMetal", collider=False),
                               target_cam((0, 1.3, -1.6), 24, 60)]}
        children += [target,
                     {"name": "EndL", "position": [-amplitude, 0, 0]},
                     {"name": "EndR", "position": [amplitude, 0, 0]},
                     {"name": "Mover", "components": [{"type": "MovePingPong", "moveObj": trolley + "/Target",
                                                       "fromObj": trolley + "/EndL", "toObj": trolley + "/EndR",
                                                       "translateFactor": round(speed / (2 * amplitude), 5),
                                                       "t1": 0.5}]},
                     box("Track", (0, 2.62, 0), (2 * amplitude + 0.4, 0.05, 0.08), "gunMetal", collider=False)]
        cam = trolley + "/Target/TargetCam"
        zones.append(trolley + "/Target")
    else:
        offsets = [0.0] if count == 1 else [-0.4, 0.4]
        for i, x in enumerate(offsets):
            name = "Target" if count == 1 else "Target%d" % (i + 1)
            children.append({"template": "targets/paper_bullseye", "name": name, "position": [x, 0, 0],
                             "children": [box("Hanger", (0, 2.15, 0.01), (0.04, 0.9, 0.04), "gunMetal",
                                              collider=False)]})
        children.append(target_cam((0, 1.3, -1.6 if count == 1 else -3.2), 24, 60))
        cam = trolley + "/TargetCam"
    index = CARRIER_DISTANCES.index(distance)
    carrier = {"name": "Carrier", "components": [{"type": "TargetCarrier", "carrier": trolley, "index": index,
                                                   "allowKey": False, "distances": CARRIER_DISTANCES}],
               "children": [box("Rail", (0, 2.66, 51.5), (0.06, 0.06, 103), "gunMetal", collider=False,
                                shadows=False),
                            {"name": "Trolley", "position": [0, 0, distance], "children": children}]}
    return carrier, cam, index


def popup_row(lane, level):
    """Twelve pop-up plates 10 to 20 m out, each raised once in turn, one at a time."""
    counter = lane + "/Lane%dCounter" % level
    plates = []
    spots = [(-2.4, 10), (1.8, 11), (-0.6, 12), (2.6, 13), (-1.8, 14), (0.4, 15),
             (-2.8, 16), (1.2, 17), (-1.0, 18), (2.2, 19), (-0.2, 20), (-2.0, 12.5)]
    names = ["PopUp%d" % (i + 1) for i in range(len(spots))]
    for i, (x, z) in enumerate(spots):
        others = [counter + "/" + n + "/Plate" for n in names if n != names[i]]
        plates.append({"template": "targets/hinged_popup", "name": names[i], "position": [x, 0, z],
                       "overrides": [{"path": "Plate", "components": [
                           {"type": "TargetHit", "points": 1, "msgString": "82", "byStringDataBase": 82,
                            "maxDeltaTime": 0.05},
                           {"type": "TargetPlate", "autoReset": False, "randomEnable": True, "autoDisable": True,
                            "disableDelay": 2, "disableDelayRandom": 0, "enableDelay": 1, "enableDelayRandom": 0.5,
                            "avoidOther": True, "avoidPlates": others}]}]})
    zones = [counter + "/" + n + "/Plate" for n in names]
    return plates, zones


def world1_lane(level, slot_id, start_ids, kind, distance, amplitude, count, root, last):
    lane = root + "/World/Lane%d" % level
    x = w1_lane_x(level)
    counter = {"name": "Lane%dCounter" % level, "components": []}
    drill = {"type": "DrillScript", "runOnEnable": True, "callResults": True, "autoSave": True,
             "world": 1, "level": level, "moneyArray": MONEY[1], "minAmmo": MIN_AMMO[kind],
             "lookTo": lane + "/LookTo", "targetCount": lane + "/Lane%dCounter" % level, "clearHoles": True}
    drill.update(message_lists(slot_id, start_ids))
    drill.update(chain(level, last))
    look_height = 1.3
    if kind in ("A", "P"):
        carrier, cam, index = paper_row(lane, level, kind, distance, amplitude, count)
        counter["children"] = [carrier]
        drill.update({"targetCAM": cam, "useTargetCarrier": True, "targetCarrier": lane + "/Lane%dCounter/Carrier" % level,
                      "carrierIndex": index, "resultsCarrierIndex": 0})
        if kind == "A":
            counter["components"] = [{"type": "TargetCount", "useMagazine": True, "magMultiplier": 2,
                                      "allowReloadCases": True, "maxUnitaryPointRef": 5}]
        else:
            counter["components"] = [{"type": "TargetCount", "useMagazine": True, "magMultiplier": 1,
                                      "allowReloadCases": True, "maxUnitaryPointRef": 5 * count,
                                      "percentageMode": True, "bothMode": True, "percentageShowOnly": True}]
            if count > 1:
                # two targets: every shot may score on either, the best attainable is one bull a shot
                counter["components"][0]["maxUnitaryPointRef"] = 5
    else:  # D: pop-up plates
        plates, zones = popup_row(lane, level)
        counter["children"] = plates
        counter["components"] = [{"type": "TargetCount", "useMagazine": False, "updateMaxRef": False,
                                  "fixedShots": 0, "maxPointRef": 12, "maxUnitaryPointRef": 1, "useTimer": True,
                                  "timerTime": 60, "resetOnReload": False, "allowReloadCases": True,
                                  "targetPlateBroadCast": lane + "/Lane%dCounter" % level}]
        cam = lane + "/TargetCam"
        drill.update({"targetCAM": cam, "useTargetHit": True, "targetHits": zones})
        look_height = 0.6
        distance = 15
    children = [counter,
                {"name": "LookTo", "position": [0, look_height, distance]},
                {"name": "View", "position": [0, 1, -0.7],
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2, 1.2]},
                                {"type": "TargetViewTrigger", "targetCount": lane + "/Lane%dCounter" % level,
                                 "enableTargetCAM": [cam], "disableTargetCAM": [cam]}]},
                {"name": "Drill", "components": [drill]},
                sign(lane, slot_id, 1, level)]
    if kind == "D":
        children.append(dict(target_cam((0, 1.6, 4), 40, 40), rotation=[8, 0, 0]))
    # lanes start inactive: the registry opens one at a time (an open lane starts its drill)
    return {"name": "Lane%d" % level, "position": [x, 0, 0], "active": False,
            "components": [{"type": "LevelNavigation", "worldIndex": 0, "levelIndex": level,
                            "enterPoints": {"useEnterPoint": True, "thisPlayerFPS": "Player"}},
                           {"type": "SaveObj", "stringLabel": "Lane%d" % level}],
            "children": children}


def indoor_hall():
    """A 110 m hall: concrete floor, walls, a ceiling with light strips and baffles, booths, a backstop."""
    half = 20.5
    parts = [
        box("Floor", (0, -0.1, 48), (2 * half, 0.2, 116), "concrete", uv=(8, 24), extra={"bounciness": 0.5}),
        box("WallL", (-half - 0.2, 3, 48), (0.4, 6.4, 116), "concrete", uv=(24, 2), shadows=False),
        box("WallR", (half + 0.2, 3, 48), (0.4, 6.4, 116), "concrete", uv=(24, 2), shadows=False),
        box("WallBack", (0, 3, -10.2), (2 * half + 0.8, 6.4, 0.4), "concrete", uv=(8, 2), shadows=False),
        box("Ceiling", (0, 6.1, 48), (2 * half + 0.8, 0.2, 116), "roof", shadows=False),
        box("Backstop", (0, 3, 107), (2 * half, 6, 2), "rubber", uv=(8, 2)),
        box("BackstopSteel", (0, 3, 108.3), (2 * half, 6.4, 0.6), "steel", shadows=False),
        box("Apron", (0, 0.05, 104), (2 * half, 0.1, 4), "sand", uv=(8, 1), extra={"bounciness": 0.3}),
    ]
    # baffles: angled panels below the ceiling every 12 m, high enough to stay above every line of fire
    for i, z in enumerate(range(8, 104, 12)):
        b = box("Baffle%d" % i, (0, 4.9, z), (2 * half, 1.2, 0.12), "darkWood", shadows=False)
        b["rotation"] = [-30, 0, 0]
        parts.append(b)
    # light strips on the ceiling
    for i, z in enumerate(range(-6, 106, 8)):
        parts.append(box("Lights%d" % i, (0, 5.98, z), (2 * half - 2, 0.04, 0.5), color=(1, 0.98, 0.9, 1),
                         collider=False, shadows=False, unlit=True))
    # the firing line: booths, their roof and the lobby floor marking
    line = []
    for level in range(1, 13):
        x = w1_lane_x(level)
        line.append({"name": "Booth%d" % level, "position": [x, 0, 0], "components": [
            {"type": "MeshRenderer", "mesh": "booth", "size": [1.25, 1, 1]},
            {"type": "BoxCollider", "center": [0, 1.0, 0.35], "size": [2.96, 0.05, 0.5], "bounciness": 0.3},
            {"type": "BoxCollider", "center": [-1.5, 1.0, 0.05], "size": [0.04, 2.0, 1.1]},
            {"type": "BoxCollider", "center": [1.5, 1.0, 0.05], "size": [0.04, 2.0, 1.1]},
            {"type": "BoxCollider", "center": [0, 0.5, 0.58], "size": [2.96, 1.0, 0.03]}]})
        # lane dividers painted on the floor out to 100 m
        line.append(box("Divider%d" % level, (x + LANE_W1 / 2, 0.004, 51), (0.05, 0.01, 100),
                        color=(0.9, 0.85, 0.3, 1), collider=False, shadows=False))
    line.append(box("LineRoof", (0, 3.2, -0.6), (2 * half, 0.12, 3.0), "roof", collider=False, shadows=False))
    line.append(box("LobbyFloor", (0, 0.005, -5.5), (2 * half, 0.01, 9), "rubber", collider=False, uv=(8, 2)))
    parts.append({"name": "FiringLine", "children": line})
    return parts


def lobby_pad(root, x):
    """The pad behind booth 1 that takes a player from the lobby to level 1."""
    return {"name": "ToLevel1", "position": [x, 1, -2.4], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 2, 0.8]},
        {"type": "LevelObj", "modeReceiver": 8, "navByIndex": True, "worldIndex": 0, "levelIndex": 1,
         "enterIndex": 1, "fadeScreen": True}],
        "children": [box("Mat", (0, -0.99, 0), (1.4, 0.02, 0.8), color=(0.85, 0.7, 0.3, 1), collider=False)]}


def world1_scene():
    root = "Indoor"
    last = len(WORLD1)
    lanes = [world1_lane(*row, root=root, last=last) for row in WORLD1]
    enter = [None] + ["%s/EnterPoints/Lane%d" % (root, row[0]) for row in WORLD1]
    xs = [w1_lane_x(i + 1) for i in range(len(WEAPONS))]
    world = {"name": "World", "children": indoor_hall() + [weapon_rack(root + "/World", xs, -7.2),
                                                             lobby_pad(root + "/World", w1_lane_x(1))] + lanes}
    registry = {"name": root, "components": [{"type": "LevelControl", "worldIndex": 0, "levelIndex": 0,
                                              "enterIndex": 0, "worlds": [root + "/World"], "enterPoints": enter}],
                "children": [{"name": "EnterPoints", "children": [
                    {"name": "Lane%d" % row[0], "position": [w1_lane_x(row[0]), 1.0, -0.7]} for row in WORLD1]},
                    world]}
    env = {"skyZenith": [0.32, 0.33, 0.35], "skyHorizon": [0.42, 0.42, 0.42], "skyGround": [0.25, 0.24, 0.22],
           "ambientSky": [0.75, 0.74, 0.7], "ambientGround": [0.45, 0.43, 0.4], "ambientIntensity": 1.2}
    objects = frame_objects(1, 0, 1, env, {"rotation": [60, -20, 0], "intensity": 0.55})
    objects += [registry, player((w1_lane_x(1), 1.0, -4.5))]
    return {"name": SCENE_NAME[1], "objects": objects}


# ---- level screen -----------------------------------------------------------------------------------

WORLD_TITLES = {1: ("INDOOR RANGE", "ESTANDE COBERTO", "КРЫТЫЙ ТИР"),
                2: ("PLATES", "PLACAS", "ПЛАСТИНЫ"),
                3: ("TARGETS", "ALVOS", "МИШЕНИ"),
                4: ("OUTDOOR RANGE", "ESTANDE EXTERNO", "ОТКРЫТЫЙ ТИР"),
                5: ("DESERT", "DESERTO", "ПУСТЫНЯ")}


def level_rows():
    """(world, level, minAmmo) of every drill built so far."""
    rows = {1: [(r[0], MIN_AMMO[r[3]]) for r in WORLD1]}
    return rows


def bar(path, pos, size, fill_color):
    return {"name": "Bar", "components": [rect((0.5, 0.5), (0.5, 0.5), pos, size),
                                           {"type": "Image", "color": [0.2, 0.2, 0.22, 1], "raycastTarget": False},
                                           {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1,
                                            "fillRect": path + "/Bar/Fill"}],
            "children": [{"name": "Fill", "components": [rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)),
                                                         {"type": "Image", "color": list(fill_color),
                                                          "raycastTarget": False}]}]}


def medal(name, color):
    return {"name": name, "active": False, "components": [rect((1, 0.5), (1, 0.5), (-14, 0), (20, 20)),
                                                          {"type": "Image", "color": list(color),
                                                           "raycastTarget": False, "sprite": "ui/touch/knob"}]}


def level_slot(world, level, min_ammo, y):
    path = "Worlds/World%d/Slots/Level%d" % (world, level)
    return {"name": "Level%d" % level, "components": [
        rect((0.5, 1), (0.5, 1), (0, y), (224, 34)),
        {"type": "Image", "color": [0.16, 0.17, 0.19, 1], "raycastTarget": True},
        {"type": "Button", "normalColor": [1, 1, 1, 0.9], "highlightedColor": [1, 1, 1, 1],
         "pressedColor": [0.8, 0.8, 0.8, 1], "disabledColor": [0.45, 0.45, 0.45, 0.6],
         "onClick": {"calls": [{"target": path, "component": "Lev_Slot", "method": "click"}]}},
        {"type": "Lev_Slot", "world": world, "level": level, "minAmmo": min_ammo, "sceneObj": path,
         "levelTxt": path + "/Number", "locked": path + "/Locked", "unlocked": path + "/New",
         "gold": path + "/Gold", "silver": path + "/Silver", "bronze": path + "/Bronze",
         "rateSlider": path + "/Bar"},
        {"type": "SceneLoad", "sceneIndex": SCENE_INDEX[world], "worldIndex": 0, "levelIndex": level,
         "enterIndex": level}],
        "children": [
            {"name": "Number", "components": [rect((0, 0.5), (0, 0.5), (22, 0), (36, 30)),
                                              {"type": "Text", "text": str(level), "fontSize": 20, "alignment": 4,
                                               "color": [1, 1, 1, 1], "wrap": False, "raycastTarget": False}]},
            bar(path, (8, 0), (120, 12), (0.95, 0.75, 0.25, 1)),
            {"name": "New", "active": False, "components": [rect((1, 0.5), (1, 0.5), (-14, 0), (12, 12)),
                                                            {"type": "Image", "color": [0.4, 0.85, 1, 1],
                                                             "raycastTarget": False}]},
            medal("Gold", (1, 0.8, 0.2, 1)), medal("Silver", (0.8, 0.82, 0.86, 1)), medal("Bronze", (0.8, 0.5, 0.25, 1)),
            {"name": "Locked", "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                              {"type": "Image", "color": [0.05, 0.05, 0.06, 0.75],
                                               "raycastTarget": False}],
             "children": [{"name": "Lock", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (16, 16)),
                                                          {"type": "Image", "color": [0.6, 0.6, 0.62, 1],
                                                           "raycastTarget": False}]}]}]}


def world_panel(world, rows, x):
    path = "Worlds/World%d" % world
    slots = [level_slot(world, level, ammo, -40 - 38 * i) for i, (level, ammo) in enumerate(rows)]
    panel = {"type": "Lev_Current", "world": world, "fromLevel": 1, "toLevel": LEVEL_COUNT[world],
             "rateSlider": path + "/Bar", "locked": path + "/Locked"}
    if world in REQUIRED:
        panel["requiredWorlds"], panel["requiredRatings"] = REQUIRED[world]
    else:
        panel["requireConditions"] = False
    if rows:
        panel["firstLev_Slot"] = path + "/Slots/Level1"
    en = WORLD_TITLES[world][0]
    return {"name": "World%d" % world, "components": [
        rect((0.5, 1), (0.5, 1), (x, -70), (240, 570), (0.5, 1)),
        {"type": "Image", "color": [0.09, 0.1, 0.11, 0.95], "raycastTarget": True}, panel],
        "children": [
            {"name": "Title", "components": [rect((0.5, 1), (0.5, 1), (0, -18), (232, 30)),
                                             {"type": "Text", "text": "%d  %s" % (world, en), "fontSize": 20,
                                              "alignment": 4, "color": [0.95, 0.85, 0.5, 1], "wrap": False,
                                              "raycastTarget": False}]},
            bar(path, (0, 260), (200, 10), (0.45, 0.9, 0.45, 1)),
            {"name": "Slots", "components": [rect((0, 0), (1, 1), (0, -24), (0, -24))], "children": slots},
            {"name": "Locked", "active": False, "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                               {"type": "Image", "color": [0.03, 0.03, 0.04, 0.82],
                                                                "raycastTarget": True}],
             "children": [{"name": "Lock", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (40, 40)),
                                                          {"type": "Image", "color": [0.6, 0.6, 0.62, 1],
                                                           "raycastTarget": False}]}]}]}


def levels_screen():
    rows = level_rows()
    panels = [world_panel(w, rows.get(w, []), -500 + 250 * (w - 1)) for w in range(1, 6)]
    titles = ["Worlds/World%d/Title" % w for w in range(1, 6)]
    langs = []
    for li in range(3):
        langs.append({"strings": ["%d  %s" % (w, WORLD_TITLES[w][li]) for w in range(1, 6)] +
                     [("LEVELS", "NÍVEIS", "УРОВНИ")[li], ("BACK", "VOLTAR", "НАЗАД")[li]]})
    return {"name": "Levels", "active": False, "components": [
        {"type": "Canvas", "sortingOrder": 28},
        {"type": "StringGUI", "isActive": True, "onEnableUpdate": True, "texts": titles + ["Heading", "Back/Caption"],
         "stringLanguages": langs},
        {"type": "CursorLock", "runOnEnable": True, "unlockOnEnable": True, "runOnDisable": True,
         "lockOnDisable": True},
        {"type": "GameMode", "modeReceiver": 2, "gameModeTo": 0, "onDisable": True, "disableGameModeTo": 1}],
        "children": [
            {"name": "Backdrop", "components": [rect((0, 0), (1, 1), (0, 0), (0, 0)),
                                                {"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": True}]},
            {"name": "Heading", "components": [rect((0.5, 1), (0.5, 1), (0, -36), (600, 44)),
                                               {"type": "Text", "text": "LEVELS", "fontSize": 32, "alignment": 4,
                                                "color": [0.95, 0.85, 0.5, 1], "wrap": False,
                                                "raycastTarget": False}]},
            {"name": "Worlds", "components": [rect((0, 0), (1, 1), (0, 0), (0, 0))], "children": panels},
            {"name": "Back", "components": [
                rect((0.5, 0), (0.5, 0), (0, 34), (170, 46)),
                {"type": "Image", "color": [0.85, 0.7, 0.3, 1], "raycastTarget": True},
                {"type": "Button", "normalColor": [1, 1, 1, 0.85], "highlightedColor": [1, 1, 1, 1],
                 "pressedColor": [0.8, 0.8, 0.8, 1], "disabledColor": [0.45, 0.45, 0.45, 0.6],
                 "onClick": {"calls": [{"target": "Back", "component": "ActionObj", "method": "TriggerAction"}]}},
                {"type": "ActionObj", "modeReceiver": 0, "disableObjs": [""]}],
             "children": [{"name": "Caption", "components": [
                 rect((0, 0), (1, 1), (0, 0), (0, 0)),
                 {"type": "Text", "text": "BACK", "fontSize": 22, "alignment": 4, "color": [1, 1, 1, 1],
                  "wrap": False, "raycastTarget": False}]}]}]}


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write(os.path.join(ASSETS, "scenes", SCENE_FILE[1] + ".json"), world1_scene())
    write(os.path.join(ASSETS, "ui", "levels.json"), levels_screen())
    return 0


if __name__ == "__main__":
    sys.exit(main())
