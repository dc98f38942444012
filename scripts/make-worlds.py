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
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

SCENE_FILE = {1: "indoor_range", 2: "plates_range", 3: "targets_range", 4: "outdoor_range", 5: "desert_range"}


def scene_indices():
    """The build index of each world's scene, read from the scene list."""
    with open(os.path.join(ASSETS, "scenes", "scenes.json"), encoding="utf-8") as f:
        built = json.load(f)["scenes"]
    missing = [SCENE_FILE[w] for w in SCENE_FILE if "scenes/%s.json" % SCENE_FILE[w] not in built]
    if missing:
        sys.exit("scenes/scenes.json does not list " + ", ".join(missing))
    return {w: built.index("scenes/%s.json" % SCENE_FILE[w]) for w in SCENE_FILE}


# build indices of the world scenes, as the level screen's buttons load them
SCENE_INDEX = scene_indices()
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

# the ambience loops of the sound controller's background list
AMBIENCE_OUTDOOR, AMBIENCE_INDOOR = 1, 2

WEAPONS = [("pistol", 1), ("revolver", 2), ("rifle", 3), ("smg", 4), ("boltRifle", 5), ("shotgun", 6)]


def strings_table():
    with open(os.path.join(ASSETS, "text", "strings.json"), encoding="utf-8") as f:
        data = json.load(f)
    return {s["id"]: (s["en"], s.get("pt", s["en"]), s.get("ru", s["en"])) for s in data["strings"]}


STRINGS = strings_table()


def rect(amin, amax, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def screen_button(name, x, color, caption):
    """A 170 x 46 button at the bottom of a screen, x pixels right of the middle, with its caption."""
    return {"name": name, "components": [
                rect((0.5, 0), (0.5, 0), (x, 34), (170, 46)),
                {"type": "Image", "color": color, "raycastTarget": True},
                {"type": "Button", "normalColor": [1, 1, 1, 0.85], "highlightedColor": [1, 1, 1, 1],
                 "pressedColor": [0.8, 0.8, 0.8, 1], "disabledColor": [0.45, 0.45, 0.45, 0.6]}],
            "children": [{"name": "Caption", "components": [
                rect((0, 0), (1, 1), (0, 0), (0, 0)),
                {"type": "Text", "text": caption, "fontSize": 22, "alignment": 4, "color": [1, 1, 1, 1],
                 "wrap": False, "raycastTarget": False}]}]}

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


def weapon_rack(root, xs, z, weapons=WEAPONS):
    """A table per weapon behind the firing line, its pad (step on it to take the weapon) in front."""
    racks = []
    for i, ((model, index), x) in enumerate(zip(weapons, xs)):
        racks.append({"name": "Rack%d" % (i + 1), "position": [x, 0, z], "children": [
            {"name": "Table", "position": [0, 0.45, 0],
             "components": [{"type": "MeshRenderer", "mesh": "box", "material": "wood", "size": [1.0, 0.9, 0.7]},
                            {"type": "BoxCollider", "size": [1.0, 0.9, 0.7]}]},
            {"name": "Weapon", "position": [0, 0.97, 0], "rotation": [0, 0, 90],
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "material": "steel",
                             "size": [0.11, 1.2, 0.11]}]} if model == "launcher" else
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
    """The lane's sign at the top of the screen while the lane is open and no career screen is up:
    level number and slot text."""
    en, pt, ru = STRINGS[slot_id]
    head = "%d-%d  " % (world, level)
    return {"name": "Sign", "components": [
        {"type": "Canvas", "sortingOrder": 5},
        # off while the results or another career screen is up: it would show through their panels
        {"type": "CareerScreenHide"},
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


def scaled_bullseye(name, pos, k):
    """The paper bullseye at k times its size, standing so that its centre stays 1.3 m up."""
    t = {"template": "targets/paper_bullseye", "name": name, "position": [pos[0], round(pos[1] + 1.3 * (1 - k), 3), pos[2]]}
    if k != 1:
        t["scale"] = [k, k, k]
    return t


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
        # a larger bullseye beyond 50 m (count is its scale), its centre kept at 1.3 m
        target = scaled_bullseye("Target", (0, 0, 0), count)
        # the hanger from the face's top edge up to the trolley's track, in the target's own scale
        k = count
        top = 1.3 + 0.25 * k
        length = 2.62 - top
        root_y = 1.3 * (1 - k)
        target["children"] = [box("Hanger", (0, round((top + length / 2 - root_y) / k, 4), 0.01 / k),
                                  (round(0.04 / k, 4), round(length / k, 4), round(0.04 / k, 4)), "gunMetal",
                                  collider=False)]
        children.append(target)
        children.append(target_cam((0, 1.3, -1.6 * count), 24, 60))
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
                           plate_zone(1, {"maxDeltaTime": 0.05}),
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
                                      "allowReloadCases": True, "maxUnitaryPointRef": 5,
                                      "percentageMode": True, "bothMode": True, "percentageShowOnly": True}]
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
        # the lamps of the strip: pools of warm light on the floor below it
        for j, x in enumerate((-13.5, 0, 13.5)):
            parts.append({"name": "Lamp%d_%d" % (i, j), "position": [x, 5.6, z], "components": [
                {"type": "PointLight", "color": [1, 0.94, 0.82, 1], "intensity": 0.6, "range": 9}]})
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
    objects = frame_objects(1, 0, AMBIENCE_INDOOR, env, {"rotation": [60, -20, 0], "intensity": 0.55})
    objects += [registry, player((w1_lane_x(1), 1.0, -4.5))]
    return {"name": SCENE_NAME[1], "objects": objects}


# ---- outdoor worlds: shared pieces ----------------------------------------------------------------------

LANE_OUT = 4.0


def out_lane_x(level, count):
    return (level - (count + 1) / 2.0) * LANE_OUT


def plate_size(distance):
    """Knock-down plate width: 0.2 m to 50 m, growing to 0.6 m at 500 m."""
    if distance <= 50:
        return 0.2
    return round(0.2 + (min(distance, 500) - 50) * 0.4 / 450, 3)


def zone(points, msg, extra=None):
    z = {"type": "TargetHit", "points": points, "msgString": str(msg), "byStringDataBase": msg,
         "hitSND": "sounds/impact_steel.wav"}
    if extra:
        z.update(extra)
    return z


# string 82 is stored with its Portuguese variant after a slash in every language, so plate zones
# carry the three variants themselves, as the plate templates do, instead of the id
PLATE_MSG = "Plate Hit!/Placa Atingida!/\u041f\u043b\u0430\u0441\u0442\u0438\u043d\u0443 \u041f\u043e\u043f\u0430\u043b!"


def plate_zone(points, extra=None):
    z = {"type": "TargetHit", "points": points, "msgString": PLATE_MSG, "byStringDataBase": 0,
         "hitSND": "sounds/impact_steel.wav"}
    if extra:
        z.update(extra)
    return z


def knockdown_plate(name, pos, size):
    """A steel plate hinged at its foot, leaning 5 degrees towards the shooter; a hit knocks it down
    and it stays down until the lane resets. Counted once (the zone closes 0.05 s after its hit)."""
    h = round(size * 1.5, 3)
    mass = 3.0
    return {"name": name, "tag": "Target", "position": list(pos), "components": [
        {"type": "Rigidbody", "mass": mass, "angularDrag": 0.2},
        {"type": "BoxCollider", "size": [size, h, 0.012], "center": [0, round(h / 2 + 0.02, 3), 0]},
        plate_zone(5, {"disableOnHits": 1, "maxDeltaTime": 0.05}),
        {"type": "HingeJoint", "axis": [-1, 0, 0], "useLimits": True, "minLimit": -90, "maxLimit": 5,
         "useSpring": True, "spring": round(100 * (size / 0.2) ** 2, 1), "damper": 1, "targetPosition": 5},
        {"type": "TargetPlate", "autoReset": False}],
        "children": [{"name": "Face", "position": [0, round(h / 2 + 0.02, 3), 0],
                      "components": [{"type": "MeshRenderer", "mesh": "box", "material": "orangeSteel",
                                      "size": [size, h, 0.012]}]}]}


def plate_bank(name, pos, size, count=5):
    """`count` knock-down plates on a beam, 1.6 plate widths apart."""
    gap = round(size * 1.6, 3)
    width = gap * (count - 1) + size + 0.3
    kids = [box("LegL", (-width / 2 + 0.05, 0.42, 0.05), (0.06, 0.84, 0.06), "paintedSteel"),
            box("LegR", (width / 2 - 0.05, 0.42, 0.05), (0.06, 0.84, 0.06), "paintedSteel"),
            box("Beam", (0, 0.84, 0.05), (width, 0.08, 0.08), "paintedSteel")]
    plates = []
    for i in range(count):
        x = round((i - (count - 1) / 2) * gap, 3)
        kids.append(knockdown_plate("Plate%d" % i, (x, 0.9, -0.03), size))
        plates.append("Plate%d" % i)
    return {"name": name, "position": list(pos), "children": kids}, plates, width


def board(name, pos, size=(0.3, 0.45)):
    """A plywood board on two stakes, scored once."""
    w, h = size
    return {"name": name, "position": list(pos), "children": [
        box("StakeL", (-w / 2 + 0.03, 0.5, 0.02), (0.04, 1.0, 0.04), "wood"),
        box("StakeR", (w / 2 - 0.03, 0.5, 0.02), (0.04, 1.0, 0.04), "wood"),
        {"name": "Board", "tag": "Target", "position": [0, 1.0 + h / 2, 0], "components": [
            {"type": "MeshRenderer", "mesh": "box", "material": "plywood", "size": [w, h, 0.02]},
            {"type": "BoxCollider", "size": [w, h, 0.02]},
            dict(zone(5, 64, {"disableOnHits": 1, "maxDeltaTime": 0.05}), hitSND="sounds/impact_wood.wav")]}]}


def outdoor_ground(width, length, ground, count):
    """Ground, side berms carried to the backstop, a backstop berm, a back fence, and the firing line."""
    half = width / 2.0
    parts = [
        box("Ground", (0, -0.1, length / 2 - 20), (width + 40, 0.2, length + 40), ground,
            uv=((width + 40) / 5, (length + 40) / 5), extra={"bounciness": 0.5}),
        {"name": "BermL", "position": [-half - 3, 0, length / 2], "components": [
            {"type": "MeshRenderer", "mesh": "berm", "size": [length / 40.0, 1, 1]},
            {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [6, 3, length]}]},
        {"name": "BermR", "position": [half + 3, 0, length / 2], "components": [
            {"type": "MeshRenderer", "mesh": "berm", "size": [length / 40.0, 1, 1]},
            {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [6, 3, length]}]},
        box("Backstop", (0, 5, length + 4), (width + 12, 10, 8), "earth", uv=(10, 2)),
        box("BackstopApron", (0, -0.05, length - 2), (width + 12, 0.1, 6), "earth", extra={"bounciness": 0.2}),
        {"name": "FenceBack", "position": [0, 0, -19.5], "components": [
            {"type": "MeshRenderer", "mesh": "fence", "size": [(width + 12) / 10.0, 1, 1]},
            {"type": "BoxCollider", "center": [0, 1.25, 0], "size": [width + 12, 2.5, 0.3]}]},
        {"name": "FenceL", "position": [-half - 6, 0, 0], "rotation": [0, 90, 0], "components": [
            {"type": "MeshRenderer", "mesh": "fence", "size": [4, 1, 1]},
            {"type": "BoxCollider", "center": [0, 1.25, 0], "size": [40, 2.5, 0.3]}]},
        {"name": "FenceR", "position": [half + 6, 0, 0], "rotation": [0, 90, 0], "components": [
            {"type": "MeshRenderer", "mesh": "fence", "size": [4, 1, 1]},
            {"type": "BoxCollider", "center": [0, 1.25, 0], "size": [40, 2.5, 0.3]}]},
    ]
    line = []
    for level in range(1, count + 1):
        x = out_lane_x(level, count)
        line.append({"name": "Booth%d" % level, "position": [x, 0, 0], "components": [
            {"type": "MeshRenderer", "mesh": "booth", "size": [1.25, 1, 1]},
            {"type": "BoxCollider", "center": [0, 1.0, 0.35], "size": [2.96, 0.05, 0.5], "bounciness": 0.3},
            {"type": "BoxCollider", "center": [-1.5, 1.0, 0.05], "size": [0.04, 2.0, 1.1]},
            {"type": "BoxCollider", "center": [1.5, 1.0, 0.05], "size": [0.04, 2.0, 1.1]},
            {"type": "BoxCollider", "center": [0, 0.5, 0.58], "size": [2.96, 1.0, 0.03]}]})
    line.append(box("Roof", (0, 3.2, -0.5), (width + 4, 0.12, 6), "roof", collider=False))
    line.append(box("Floor", (0, -0.015, -4.5), (width + 4, 0.04, 14), "concrete", uv=(width / 4, 3),
                    extra={"bounciness": 0.5}))
    parts.append({"name": "FiringLine", "children": line})
    return parts


def plain_lane(world, level, count, root, slot_id, start_ids, counter_comp, targets, zones, distance,
               look, cam_pos, cam_fov, last, min_ammo, extra_drill=None):
    """A lane of an outdoor world: counter with its targets, view trigger, target camera, drill, sign."""
    lane = root + "/World/Lane%d" % level
    counter_name = "Lane%dCounter" % level
    counter_path = lane + "/" + counter_name
    counter_comp = dict(counter_comp)
    counter_comp["targetPlateBroadCast"] = counter_path
    cam = lane + "/TargetCam"
    drill = {"type": "DrillScript", "runOnEnable": True, "callResults": True, "autoSave": True,
             "world": world, "level": level, "moneyArray": MONEY[world], "minAmmo": min_ammo,
             "lookTo": lane + "/LookTo", "targetCount": counter_path, "clearHoles": True, "targetCAM": cam}
    if zones:
        drill.update({"useTargetHit": True, "targetHits": [counter_path + "/" + z for z in zones]})
    drill.update(message_lists(slot_id, start_ids))
    drill.update(chain(level, last))
    if extra_drill:
        drill.update(extra_drill)
    far = max(60, cam_pos[2] - distance + 80) if False else 80
    flags = []
    if extra_drill and extra_drill.get("useWind"):
        flags = [wind_flag("Flag%d" % i, (1.8, 0, z), lane + "/Drill") for i, z in enumerate((30, 150))]
    children = flags + [{"name": counter_name, "components": [counter_comp], "children": targets},
                {"name": "LookTo", "position": [0, look, distance]},
                {"name": "View", "position": [0, 1, -0.7],
                 "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 2, 1.2]},
                                {"type": "TargetViewTrigger", "targetCount": counter_path,
                                 "enableTargetCAM": [cam], "disableTargetCAM": [cam]}]},
                dict(target_cam(cam_pos, cam_fov, far), rotation=[3, 0, 0]),
                {"name": "Drill", "components": [drill]},
                sign(lane, slot_id, world, level)]
    return {"name": "Lane%d" % level, "position": [out_lane_x(level, count), 0, 0], "active": False,
            "components": [{"type": "LevelNavigation", "worldIndex": 0, "levelIndex": level,
                            "enterPoints": {"useEnterPoint": True, "thisPlayerFPS": "Player"}},
                           {"type": "SaveObj", "stringLabel": "Lane%d" % level}],
            "children": children}


def wind_flag(name, pos, drill_path):
    """A pole beside the lane with its flag streaming downwind: the cloth follows the drill's wind."""
    cloth = {"name": "Flag", "position": [0.03, 4.0, 0],
             "components": [{"type": "WindFlag", "drill": drill_path, "clothSize": [1.0, 0.6],
                             "color": [0.95, 0.45, 0.1, 1]}]}
    return {"name": name, "position": list(pos),
            "children": [box("Pole", (0, 2, 0), (0.05, 4, 0.05), "gunMetal", collider=False), cloth]}


# percentage counter of the steel drills: two magazines, each shot's points as a share of 5
STEEL_COUNTER = {"type": "TargetCount", "useMagazine": True, "magMultiplier": 2, "allowReloadCases": True,
                 "maxUnitaryPointRef": 5, "percentageMode": True}


def outdoor_scene(world, root, lanes_fn, count, length, ground, env=None, launcher=False, side=0.0):
    """`side`: metres of ground added outside the outer lanes on each side, inside the berms."""
    last = count
    lanes = lanes_fn(root, last)
    enter = [None] + ["%s/EnterPoints/Lane%d" % (root, l) for l in range(1, count + 1)]
    width = count * LANE_OUT
    weapons = WEAPONS + ([("launcher", 7)] if launcher else [])
    xs = [out_lane_x(1, count) + 4 * i for i in range(len(weapons))]
    world_obj = {"name": "World", "children": outdoor_ground(width + 2 * side, length, ground, count) +
                 [weapon_rack(root + "/World", xs, -7.2, weapons), lobby_pad(root + "/World", out_lane_x(1, count))] +
                 lanes}
    registry = {"name": root, "components": [{"type": "LevelControl", "worldIndex": 0, "levelIndex": 0,
                                              "enterIndex": 0, "worlds": [root + "/World"], "enterPoints": enter}],
                "children": [{"name": "EnterPoints", "children": [
                    {"name": "Lane%d" % l, "position": [out_lane_x(l, count), 1.0, -0.7]}
                    for l in range(1, count + 1)]}, world_obj]}
    objects = frame_objects(world, 0, AMBIENCE_OUTDOOR, env or {}, {"rotation": [50, -30, 0], "intensity": 1.1})
    objects += [registry, player((out_lane_x(1, count), 1.0, -4.5))]
    return {"name": SCENE_NAME[world], "objects": objects}


# ---- world 2: the plates range ---------------------------------------------------------------------------

# (level, slot id, start ids, kind, distance)
WORLD2 = [(1, 150, [150], "T", 15), (2, 151, [151], "R", 15)] + \
    [(l, 150 + l, [152], "B", d) for l, d in zip(range(3, 14), [50, 75, 100] + list(range(150, 501, 50)))]


def world2_lanes(root, last):
    lanes = []
    for level, slot_id, start_ids, kind, distance in WORLD2:
        if kind == "T":
            zones = ["Tree/Paddle%d" % i for i in range(6)]
            over = [{"path": "Paddle%d" % i, "components": [plate_zone(5, {"disableOnHits": 1, "maxDeltaTime": 0.05})]}
                    for i in range(6)]
            targets = [{"template": "targets/dueling_tree", "name": "Tree", "position": [0, 0, distance],
                        "overrides": over}]
            look, cam, fov = 1.2, (0, 1.25, distance - 4), 30
        else:
            size = plate_size(distance)
            bank, plates, width = plate_bank("Bank", (0, 0, distance), size)
            zones = ["Bank/" + p for p in plates]
            targets = [bank]
            if kind == "R":
                targets += [board("BoardL", (-1.9, 0, distance + 1)), board("BoardC", (0, 0.2, distance + 2.5)),
                            board("BoardR", (1.9, 0, distance + 1))]
                zones += ["BoardL/Board", "BoardC/Board", "BoardR/Board"]
                width = 4.4
            look = 0.9 + size * 0.8
            back = max(4.0, width / 0.4)
            cam, fov = (0, look + 0.1, distance - back), 26
        lanes.append(plain_lane(2, level, len(WORLD2), root, slot_id, start_ids, STEEL_COUNTER, targets, zones,
                                distance, look, cam, fov, last, -2))
    return lanes


def world2_scene():
    # the far banks (five 0.6 m plates, 4.7 m) are wider than a lane: the outer lane's bank needs
    # ground beyond the lane before the berm, or its end plate starts inside the berm and is shoved
    return outdoor_scene(2, "Plates", world2_lanes, len(WORLD2), 530, "gravel", side=1.0)


# ---- world 3: the targets range ----------------------------------------------------------------------

# (level, slot id, start ids, kind, distances, mover amplitude, shots, seconds, targets)
WORLD3 = [
    (1, 180, [182], "Q", [25], 0, 2, 15, 1),
    (2, 181, [182], "Q", [50], 4, 2, 15, 1),
    (3, 188, [110], "Q", [75], 0, 2, 30, 2),
    (4, 189, [190], "Q", [50], 4, 3, 15, 1),
    (5, 191, [191], "Q", [100], 0, 2, 60, 2),
    (6, 184, [183], "N", [100], 0, 0, 0, 1),
    (7, 185, [183], "N", [50, 100, 150, 200], 0, 0, 0, 4),
    (8, 186, [183], "NM", [125], 5, 0, 0, 1),
    (9, 187, [187], "H", [10, 15], 0, 0, 30, 6),
]

PLAIN_COUNTER = {"type": "TargetCount", "useMagazine": True, "magMultiplier": 2, "allowReloadCases": True,
                 "maxUnitaryPointRef": 5}


def nato_popup(lane_counter, name, pos, group):
    """A NATO silhouette on a hinge behind a low pit wall: it comes up after 2 +- 1 s, stays 4 s and
    drops, again and again; in a group only one is up at a time. The wall (0.4 m) hides the
    silhouette lying down behind it and leaves the risen one's body in view from 0.4 m up."""
    plate = lane_counter + "/" + name + "/Plate"
    others = [lane_counter + "/" + n + "/Plate" for n in group if n != name]
    tp = {"type": "TargetPlate", "isActive": False, "autoReset": True, "randomEnable": True, "autoDisable": True,
          "disableDelay": 4, "disableDelayRandom": 0, "enableDelay": 2, "enableDelayRandom": 1,
          "avoidOther": len(others) > 0, "avoidPlates": others, "targetHit": plate, "hostageHit": plate + "/Head"}
    return {"name": name, "position": list(pos), "children": [
        box("PitWall", (0, 0.2, -0.6), (1.5, 0.4, 0.3), "concrete", uv=(1.5, 0.4)),
        {"name": "Plate", "tag": "Target", "position": [0, 0.3, 0], "components": [
            {"type": "Rigidbody", "mass": 5, "angularDrag": 0.3},
            {"type": "BoxCollider", "size": [0.94, 0.56, 0.02], "center": [0, 0.28, 0]},
            {"type": "TargetHit", "points": 5, "msgString": "64", "byStringDataBase": 64,
             "hitSND": "sounds/impact_paper.wav"},
            {"type": "HingeJoint", "axis": [-1, 0, 0], "useLimits": True, "minLimit": -90, "maxLimit": 5,
             "useSpring": True, "spring": 400, "damper": 6, "targetPosition": -90},
            tp],
            "children": [
                {"name": "Head", "tag": "Target", "position": [0, 0.76, 0], "components": [
                    {"type": "BoxCollider", "size": [0.26, 0.34, 0.02]},
                    {"type": "TargetHit", "points": 5, "msgString": "68", "byStringDataBase": 68,
                     "hitSND": "sounds/impact_paper.wav"}]},
                {"name": "Face", "position": [0, -0.2, 0.012], "components": [{"type": "MeshRenderer",
                                                                             "mesh": "natoTarget"}]}]}]}


def frame_target(name, pos):
    """A paper bullseye on its frame."""
    return {"template": "targets/paper_bullseye", "name": name, "position": list(pos)}


def world3_lanes(root, last):
    count = len(WORLD3)
    lanes = []
    for level, slot_id, start_ids, kind, dists, amp, shots, secs, ntargets in WORLD3:
        lane = root + "/World/Lane%d" % level
        counter_path = lane + "/Lane%dCounter" % level
        d = dists[-1] if kind != "H" else 12.5
        zones = []
        if kind == "Q":
            counter = {"type": "TargetCount", "useMagazine": False, "fixedShots": shots, "useTimer": True,
                       "timerTime": secs, "resetOnReload": False, "allowReloadCases": True,
                       "maxUnitaryPointRef": 5}
            if amp > 0:
                targets = [frame_target("Target", (0, 0, d)),
                           {"name": "EndL", "position": [-amp, 0, d]}, {"name": "EndR", "position": [amp, 0, d]},
                           {"name": "Mover", "components": [{"type": "MovePingPong",
                                                             "moveObj": counter_path + "/Target",
                                                             "fromObj": counter_path + "/EndL",
                                                             "toObj": counter_path + "/EndR",
                                                             "translateFactor": round(mover_speed(d) / (2 * amp), 5),
                                                             "t1": 0.5}]}]
                cam, fov = (0, 1.3, d - 14), 40
            elif ntargets > 1:
                targets = [scaled_bullseye("Target", (0, 0, d), ntargets)]
                cam, fov = (0, 1.3, d - 1.6 * ntargets), 24
            else:
                targets = [frame_target("Target", (0, 0, d))]
                cam, fov = (0, 1.3, d - 1.6), 24
            look = 1.3
            min_ammo = shots
        elif kind == "N":
            names = ["PopUp%d" % (i + 1) for i in range(len(dists))]
            xs = [0.0] if len(dists) == 1 else [-1.2, 1.2, -0.4, 0.4]
            targets = [nato_popup(counter_path, n, (x, 0, dd), names) for n, x, dd in zip(names, xs, dists)]
            counter = PLAIN_COUNTER
            look = 0.65  # the middle of the risen body above the pit wall
            cam, fov = ((0, 1.0, d - 5), 26) if len(dists) == 1 else ((0, 2.5, 30), 20)
            min_ammo = -2
        elif kind == "NM":
            targets = [{"template": "targets/nato_silhouette", "name": "Target", "position": [0, 0, d]},
                       {"name": "EndL", "position": [-amp, 0, d]}, {"name": "EndR", "position": [amp, 0, d]},
                       {"name": "Mover", "components": [{"type": "MovePingPong", "moveObj": counter_path + "/Target",
                                                         "fromObj": counter_path + "/EndL",
                                                         "toObj": counter_path + "/EndR",
                                                         "translateFactor": round(mover_speed(d) / (2 * amp), 5),
                                                         "t1": 0.5}]}]
            counter = PLAIN_COUNTER
            look, cam, fov = 0.7, (0, 1.0, d - 20), 34
            min_ammo = -2
        else:  # H: the hostage bay
            spots = [(-2.0, 10), (0.0, 10.5), (2.0, 10), (-1.0, 13), (1.0, 13.5), (-2.2, 15)]
            targets = []
            for i, (x, z) in enumerate(spots):
                over = [{"path": "BadGuy", "components": [{"type": "TargetHit", "disableOnHits": 1,
                                                           "maxDeltaTime": 0.05}]}]
                if i in (1, 4):  # two of the hostages are girls
                    over.append({"path": "Hostage", "components": [{"type": "TargetHit", "msgString": "66",
                                                                    "byStringDataBase": 66}]})
                targets.append({"template": "targets/hostage_target", "name": "Pair%d" % (i + 1),
                                "position": [x, 0, z], "overrides": over})
                zones.append("Pair%d/BadGuy" % (i + 1))
            targets += [box("BayWallL", (-3.2, 1.2, 12.5), (0.05, 2.4, 7), "plywood"),
                        box("BayWallR", (3.2, 1.2, 12.5), (0.05, 2.4, 7), "plywood"),
                        box("BayBack", (0, 1.2, 16.2), (6.5, 2.4, 0.05), "plywood")]
            counter = {"type": "TargetCount", "useMagazine": False, "updateMaxRef": False, "fixedShots": 0,
                       "maxPointRef": 30, "maxUnitaryPointRef": 5, "useTimer": True, "timerTime": 30,
                       "resetOnReload": False, "allowReloadCases": True}
            look, cam, fov = 1.2, (0, 1.6, 4), 50
            min_ammo = -2
        lanes.append(plain_lane(3, level, count, root, slot_id, start_ids, counter, targets, zones, d, look, cam,
                                fov, last, min_ammo))
    return lanes


def world3_scene():
    # the hostage bay of the last lane is 6.5 m wide: the right berm must stand clear of it
    scene = outdoor_scene(3, "Targets", world3_lanes, len(WORLD3), 240, "grass", side=2.0)
    return scene


# ---- worlds 4 and 5: gongs, gas bottles, the bottle on a barrel, long precision, the missile lane ----------

# Wind from a named side: lanes shoot north (+z), east (+x) on the right; the wind blows from that side.
WIND_DIR = {"NW": [1, 0, -1], "SE": [-1, 0, 1], "SW": [1, 0, 1]}


def wind_speed(distance):
    """m/s of a quartering wind (its cross component 1/sqrt 2 of it) that drifts the .308 across the
    lane 0.5 m at 400 m or 0.6 m at 500 m, as the game's .308 flies (G7 0.200 from 860 m/s; the lag
    rule, drift = cross wind x (flight time - distance / muzzle speed), gives 7.3 and 5.2 m/s, some 8 %
    too much against the flight itself)."""
    return 6.76 if distance < 450 else 4.98


def gong_size(distance):
    """Gong diameter: 0.3 m at 100 m to 0.6 m at 500 m."""
    return round(0.3 + (min(max(distance, 100), 500) - 100) * 0.3 / 400, 3)


def gong(name, pos, size):
    """The hinged gong, struck three times to count as hit; it swings and is armed again 0.3 s later."""
    c = round(-(0.05 + size / 2), 3)
    return {"template": "targets/hinged_gong", "name": name, "position": list(pos), "overrides": [
        {"path": "Gong", "components": [
            {"type": "BoxCollider", "size": [round(size * 0.886, 3), round(size * 0.886, 3), 0.015], "center": [0, c, 0]},
            {"type": "TargetHit", "points": 5, "msgString": "67", "byStringDataBase": 67, "disableOnHits": 3,
             "useDisableHitsMode": True}]},
        {"path": "Gong/Face", "position": [0, c, 0],
         "components": [{"type": "MeshRenderer", "size": [size, 0.02, size]}]}]}


def gas_bottle(lane_counter, name, pos, joules):
    """A gas bottle standing on the ground: a projectile with at least `joules` explodes it (the flash
    books its zone), a weaker one only rings it."""
    path = lane_counter + "/" + name
    return {"name": name, "position": list(pos), "children": [
        {"name": "Bottle", "tag": "Target", "position": [0, 0.45, 0], "components": [
            {"type": "Rigidbody", "mass": 25, "angularDrag": 0.5},
            {"type": "CapsuleCollider", "radius": 0.15, "height": 0.9},
            {"type": "MeshRenderer", "mesh": "capsule", "material": "paintedSteel", "color": [0.85, 0.2, 0.15, 1],
             "size": [0.3, 0.9, 0.3]},
            {"type": "HitSndOld", "joulesToActivate": joules, "createFlash": True,
             "flashPreFab": "missiles/explosion", "doExploForce": True, "power": 400, "radius": 4,
             # "#1": a component reference names the object's first component after its transform
             "callTargetHit": path + "/Bottle/Zone#1", "hitSND": "sounds/impact_steel.wav"}],
         "children": [{"name": "Zone", "components": [
             {"type": "TargetHit", "points": 5, "msgString": "77", "byStringDataBase": 77, "exploOnlyMode": True,
              "receiveExplo": True, "disableOnHits": 1, "hitSND": "sounds/impact_steel.wav"}]}]},
        {"name": "Reset", "components": [{"type": "ResetRb", "resetTo": 0, "rb": [path + "/Bottle"],
                                           "initPos": [[0, 0.45, 0]], "initRot": [[0, 0, 0]]}]}]}


def bottle_on_barrel(lane_counter, name, pos):
    """A bottle standing on a barrel: the bottle is worth 5, the barrel -5; the drill ends when the
    bottle reaches the ground (the spot round and behind the barrel books nothing)."""
    path = lane_counter + "/" + name
    return {"name": name, "position": list(pos), "children": [
        {"name": "Barrel", "tag": "Target", "position": [0, 0.45, 0], "components": [
            {"type": "MeshRenderer", "mesh": "cylinder", "material": "paintedSteel", "color": [0.2, 0.35, 0.6, 1],
             "size": [0.58, 0.9, 0.58]},
            {"type": "BoxCollider", "size": [0.52, 0.9, 0.52]},
            {"type": "TargetHit", "points": -5, "msgString": "76", "byStringDataBase": 76,
             "hitSND": "sounds/impact_steel.wav"}]},
        {"name": "Bottle", "tag": "Target", "position": [0, 1.05, 0], "components": [
            {"type": "Rigidbody", "mass": 1.5, "angularDrag": 0.1},
            # a flat-bottomed box: a capsule would roll off its rounded end
            {"type": "BoxCollider", "size": [0.08, 0.3, 0.08]},
            {"type": "MeshRenderer", "mesh": "capsule", "material": "polymer", "color": [0.3, 0.6, 0.25, 1],
             "size": [0.08, 0.3, 0.08]},
            {"type": "TargetHit", "points": 5, "msgString": "73", "byStringDataBase": 73, "disableOnHits": 1,
             "maxDeltaTime": 0.05},
            {"type": "TorqueBullet"}]},
        # the ground the bottle falls on: round the barrel and far behind it, as a clean hit
        # carries the bottle some metres downrange before it lands and slides
        {"name": "Spot", "position": [0, 0.1, 3.5], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [4, 0.2, 10]},
            {"type": "TargetHit", "points": 0, "useTargetSpotMode": True, "tagString": "Target", "disableOnHits": 0,
             "showMsg": False, "playSnd": False}]},
        {"name": "Reset", "components": [{"type": "ResetRb", "resetTo": 0, "rb": [path + "/Bottle"],
                                           "initPos": [[0, 1.05, 0]], "initRot": [[0, 0, 0]]}]}]}


def nato_on_mover(counter_path, name, d, amp, x):
    target = counter_path + "/" + name
    return [{"template": "targets/nato_silhouette", "name": name, "position": [x, 0, d]},
            {"name": name + "L", "position": [x - amp, 0, d]}, {"name": name + "R", "position": [x + amp, 0, d]},
            {"name": name + "Mover", "components": [{"type": "MovePingPong", "moveObj": target,
                                                     "fromObj": target + "L", "toObj": target + "R",
                                                     "translateFactor": round(mover_speed(d) / (2 * amp), 5),
                                                     "t1": 0.5}]}]


PERCENT_COUNTER = {"type": "TargetCount", "useMagazine": True, "magMultiplier": 1, "allowReloadCases": True,
                   "maxUnitaryPointRef": 5, "percentageMode": True}
PRECISION_COUNTER = {"type": "TargetCount", "useMagazine": True, "magMultiplier": 1, "allowReloadCases": True,
                     "maxUnitaryPointRef": 5, "percentageMode": True, "bothMode": True, "percentageShowOnly": True}

# (level, slot id, start ids, kind, distances, scale or joules, amplitude, wind, shots, seconds)
WORLD4 = [(l, 199 + l, [199 + l], "G", [d], 0, 0, None, 0, 0) for l, d in zip(range(1, 6), [100, 150, 200, 250, 300])] + [
    (6, 205, [205, 207], "X", [150], 1000, 0, None, 0, 0),
    (7, 206, [206, 207], "X", [300], 1800, 0, None, 0, 0),
    (8, 210, [110], "P", [100], 2, 0, None, 0, 0),
    (9, 211, [110], "P", [200], 3, 0, None, 0, 0),
    (10, 212, [110], "P", [300], 3, 0, None, 0, 0),
    (11, 213, [213], "O", [100], 0, 0, None, 0, 0),
]
WORLD5 = [
    (1, 214, [214], "G", [400], 0, 0, None, 0, 0),
    (2, 215, [215], "G", [400], 0, 0, "NW", 0, 0),
    (3, 216, [216], "G", [500], 0, 0, None, 0, 0),
    (4, 217, [217], "G", [500], 0, 0, "SE", 0, 0),
    (5, 220, [183], "N", [200, 300, 400, 500], 0, 0, None, 0, 0),
    (6, 221, [183], "NM", [200, 300, 400, 500], 0, 8, None, 0, 0),
    (7, 222, [183], "N", [200, 300, 400, 500], 0, 0, "SW", 0, 0),
    (8, 225, [110], "P", [300], 3, 0, None, 0, 0),
    (9, 226, [110], "P", [400], 4, 0, None, 0, 0),
    (10, 227, [110], "P", [500], 4, 0, None, 0, 0),
    (11, 228, [110], "P", [500], 4, 0, "SW", 0, 0),
    (12, 230, [230], "Q", [300], 3, 0, None, 3, 60),
    (13, 231, [231], "M", [300, 600], 0, 0, None, 0, 0),
]


def min_ammo_of(kind, shots=0):
    return {"G": -2, "X": -1, "P": -1, "O": 3, "N": -2, "NM": -2, "Q": shots, "M": -1}[kind]


def long_lanes(world, table, root, last):
    count = len(table)
    lanes = []
    for level, slot_id, start_ids, kind, dists, arg, amp, wind, shots, secs in table:
        lane = root + "/World/Lane%d" % level
        counter_path = lane + "/Lane%dCounter" % level
        d = dists[-1]
        zones = []
        extra = {}
        if wind:
            extra = {"useWind": True, "windDir": WIND_DIR[wind], "windVel": wind_speed(d)}
        if kind == "M":
            x = out_lane_x(level, count)
            lanes.append(missile_level(root, level, count, slot_id, start_ids, last, x))
            continue
        if kind == "G":
            size = gong_size(d)
            targets = [gong("Gong", (0, 0, d), size)]
            zones = ["Gong/Gong"]
            counter = STEEL_COUNTER
            look, cam, fov = 1.65 - size / 2, (0, 1.4, d - 6), 20
        elif kind == "X":
            targets = [gas_bottle(counter_path, "GasBottle", (0, 0, d), arg)]
            zones = ["GasBottle/Bottle/Zone"]
            counter = dict(PERCENT_COUNTER, resetRb=counter_path + "/GasBottle/Reset#1")
            look, cam, fov = 0.45, (0, 0.8, d - 6), 20
        elif kind == "O":
            targets = [bottle_on_barrel(counter_path, "BottleBarrel", (0, 0, d))]
            zones = ["BottleBarrel/Spot"]
            counter = {"type": "TargetCount", "useMagazine": False, "updateMaxRef": False, "fixedShots": 3,
                       "maxPointRef": 5, "maxUnitaryPointRef": 5, "allowNegativePoints": True,
                       "resetRb": counter_path + "/BottleBarrel/Reset#1"}
            look, cam, fov = 1.05, (0, 1.2, d - 3), 20
        elif kind in ("P", "Q"):
            targets = [scaled_bullseye("Target", (0, 0, d), arg)]
            if kind == "P":
                counter = PRECISION_COUNTER
            else:
                counter = {"type": "TargetCount", "useMagazine": False, "fixedShots": shots, "useTimer": True,
                           "timerTime": secs, "resetOnReload": False, "allowReloadCases": True,
                           "maxUnitaryPointRef": 5}
            look, cam, fov = 1.3, (0, 1.3, d - 1.8 * arg), 24
        else:  # N pop-ups or NM movers, four at 200 to 500 m
            xs = [-1.5, 1.5, -0.5, 0.5]
            names = ["Nato%d" % (i + 1) for i in range(len(dists))]
            if kind == "N":
                targets = [nato_popup(counter_path, n, (x, 0, dd), names) for n, x, dd in zip(names, xs, dists)]
            else:
                targets = []
                for n, x, dd in zip(names, [0, 0, 0, 0], dists):
                    targets += nato_on_mover(counter_path, n, dd, amp, x)
            counter = PLAIN_COUNTER
            look, cam, fov = 0.8, (0, 3, 120), 12
        lanes.append(plain_lane(world, level, count, root, slot_id, start_ids, counter, targets, zones, d, look, cam,
                                fov, last, min_ammo_of(kind, shots), extra))
    return lanes


def missile_level(root, level, count, slot_id, start_ids, last, x):
    """The missile lane as the world's last level: its drill runs when the level opens, pays the
    missile lane's money and opens the level screen."""
    lane = root + "/World/Lane%d" % level
    drill = {"type": "DrillScript", "runOnEnable": True, "callResults": True, "autoSave": True, "world": 5,
             "level": level, "moneyArray": MISSILE_MONEY, "minAmmo": -1}
    drill.update(message_lists(slot_id, start_ids))
    drill.update(chain(level, last))
    return {"name": "Lane%d" % level, "active": False,
            "components": [{"type": "LevelNavigation", "worldIndex": 0, "levelIndex": level,
                            "enterPoints": {"useEnterPoint": True, "thisPlayerFPS": "Player"}},
                           {"type": "SaveObj", "stringLabel": "Lane%d" % level}],
            "children": [{"template": "missiles/missile_lane", "name": "MissileLane", "position": [x - 12, 0, 0],
                          "overrides": [{"path": "Drill", "components": [drill]},
                                        {"path": "StartPad", "active": False},
                                        {"path": "Booth", "active": False}]},
                         sign(lane, slot_id, 5, level)]}


def world4_scene():
    return outdoor_scene(4, "Outdoor", lambda root, last: long_lanes(4, WORLD4, root, last), len(WORLD4), 330,
                         "grass")


def world5_scene():
    env = {"skyZenith": [0.2, 0.42, 0.78], "skyHorizon": [0.85, 0.82, 0.72], "skyGround": [0.7, 0.6, 0.45],
           "cloudCover": 0.05}
    scene = outdoor_scene(5, "Desert", lambda root, last: long_lanes(5, WORLD5, root, last), len(WORLD5), 620,
                          "sand", env=env, launcher=True)
    # rock outcrops outside the berms, out to the backstop
    rocks = []
    for i, (x, z, w, h) in enumerate([(-48, 40, 9, 4), (52, 90, 12, 6), (-60, 170, 14, 7), (45, 240, 8, 3.5),
                                      (-44, 320, 10, 5), (58, 380, 16, 8), (-52, 450, 12, 6), (47, 520, 9, 4.5),
                                      (-58, 590, 18, 9), (55, 610, 14, 7)]):
        r = box("Rock%d" % i, (x, h / 2 - 0.3, z), (w, h, w * 0.8), "earth", uv=(2, 1))
        r["rotation"] = [0, (i * 37) % 90, 0]
        rocks.append(r)
    registry = [o for o in scene["objects"] if o["name"] == "Desert"][0]
    world = [c for c in registry["children"] if c["name"] == "World"][0]
    world["children"].insert(0, {"name": "Rocks", "children": rocks})
    return scene


# ---- level screen -----------------------------------------------------------------------------------

WORLD_TITLES = {1: ("INDOOR RANGE", "ESTANDE COBERTO", "КРЫТЫЙ ТИР"),
                2: ("PLATES", "PLACAS", "ПЛАСТИНЫ"),
                3: ("TARGETS", "ALVOS", "МИШЕНИ"),
                4: ("OUTDOOR RANGE", "ESTANDE EXTERNO", "ОТКРЫТЫЙ ТИР"),
                5: ("DESERT", "DESERTO", "ПУСТЫНЯ")}


def level_rows():
    """(world, level, minAmmo) of every drill built so far."""
    rows = {1: [(r[0], MIN_AMMO[r[3]]) for r in WORLD1], 2: [(r[0], -2) for r in WORLD2],
            3: [(r[0], r[6] if r[3] == "Q" else -2) for r in WORLD3],
            4: [(r[0], min_ammo_of(r[3], r[8])) for r in WORLD4],
            5: [(r[0], min_ammo_of(r[3], r[8])) for r in WORLD5]}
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
                     [("LEVELS", "NÍVEIS", "УРОВНИ")[li], ("BACK", "VOLTAR", "НАЗАД")[li],
                      ("WEAPONS", "ARMAS", "ОРУЖИЕ")[li]]})
    return {"name": "Levels", "active": False, "components": [
        {"type": "Canvas", "sortingOrder": 28},
        {"type": "StringGUI", "isActive": True, "onEnableUpdate": True, "texts": titles + ["Heading", "Back/Caption", "Weapons/Caption"],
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
            # closing goes through the career (which keeps what is shown); the persistent controllers
            # give the click, as they hold the career
            screen_button("Back", 0, [0.85, 0.7, 0.3, 1], "BACK"),
            # the weapon shop; its click is given by the persistent controllers, which hold the career
            screen_button("Weapons", 200, [0.3, 0.55, 0.8, 1], "WEAPONS")]}


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write(os.path.join(ASSETS, "scenes", SCENE_FILE[1] + ".json"), world1_scene())
    write(os.path.join(ASSETS, "scenes", SCENE_FILE[2] + ".json"), world2_scene())
    write(os.path.join(ASSETS, "scenes", SCENE_FILE[3] + ".json"), world3_scene())
    write(os.path.join(ASSETS, "scenes", SCENE_FILE[4] + ".json"), world4_scene())
    write(os.path.join(ASSETS, "scenes", SCENE_FILE[5] + ".json"), world5_scene())
    write(os.path.join(ASSETS, "ui", "levels.json"), levels_screen())
    return 0


if __name__ == "__main__":
    sys.exit(main())
