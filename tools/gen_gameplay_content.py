#!/usr/bin/env python3
"""Writes the gameplay scene's content: the composite models of the forms, enemies, vehicles, buildings
and pickups; their materials and procedural skins; the state machines and clips of the animal, the
dragon, the two transformation models, the enemies, the coin and the intro fly-over; the gameplay prefabs
(pickups, effects, enemies, traffic, buildings, projectiles); and the outdoor level with the player forms,
cameras, controls and the scene set-up, added to the "GamePlay" scene. Run from the repository root:

    python3 tools/gen_gameplay_content.py

The scene's level controller, its canvas panels, the per-level objects and the sound controller are
authored by hand: this script reads the scene, keeps them as they are, and replaces only what it adds
itself, so running it twice gives the same file. The output is committed; the game loads the files,
never this script."""
import copy
import json
import math
import os
import random

from make_render_textures import write_png as png_file

CONTENT = "content"
SCENE = "scenes/GamePlay.json"
MODELS = "models"
MATS = "materials"
TEX = "textures"
ICONS = TEX + "/icons"
BUTTON_FACE = ICONS + "/ButtonRound.png"
ROUNDED = "textures/ui/Rounded.json"      # rounded panel face (tools/make_render_textures.py)
HIT_EDGE = "textures/ui/HitEdge.json"     # red glow at the screen's edges
HIT_SOUND = "sounds/PlayerHit.wav"        # written by gen_robot_content.py
PREFABS = "prefabs/gameplay"
ANIM = "animation/gameplay"
CLIPS = ANIM + "/clips"
ROBOT_PREFABS = ["prefabs/robot/Robot%d.json" % i for i in range(4)]

CLICK = "sounds/ButtonClick.wav"
STEP_L = "sounds/FootstepLeft.wav"
STEP_R = "sounds/FootstepRight.wav"

# Layers of the game's layer table.
DEFAULT, WATER, UI, LOOSE, PLAYER, ENEMY, ENEMY_VEHICLE = 0, 4, 5, 8, 9, 10, 11

LEVELS = 6
LEVEL_POINTS = [100, 150, 200, 250, 300, 400]
# The robot's start pose per level: on the roads near the middle of the map, far from the water.
SPAWNS = [((0, 0.05, -12), 0), ((-6, 0.05, -30), 20), ((6, 0.05, -45), -15),
          ((-80, 0.05, -10), 90), ((0, 0.05, -60), 0), ((80, 0.05, -20), -90)]

ENEMY_HIP = (0.22, 0.85, 0)  # where the enemy robot's legs hang from (mirrored for the left one)
WORLD_HALF = 150            # the ground is 300 x 300 metres
ROADS = [-80, 0, 80]        # roads run along X and along Z at these offsets
ROAD_WIDTH = 10
PAVEMENT = 3                # paving beside each road, metres wide
PAVEMENT_TOP = 0.14         # just above the roads' tops (0.1 and 0.12 m), low enough to walk over


# ---------------------------------------------------------------- writing

def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(dumps(data))
        f.write("\n")


def dumps(value, indent=0):
    """JSON with 4-space indents that keeps short lists and objects on one line."""
    flat = json.dumps(value)
    if len(flat) + indent <= 120 or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 4)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 4) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(v, indent + 4) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write_png(path, width, height, pixel):
    """A small RGBA picture under content; pixel(x, y) gives (r, g, b, a) with y from the top."""
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    png_file(full, width, height, pixel)


# ---------------------------------------------------------------- object helpers

def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    for key in ("tag", "layer", "active"):
        if key in extra:
            o[key] = extra.pop(key)
    if "transform" in extra:
        o["transform"] = extra.pop("transform")
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def tf(position=(0, 0, 0), rotation=None, scale=None):
    t = {"position": [round(v, 3) for v in position]}
    if rotation:
        t["rotation"] = list(rotation)
    if scale:
        t["scale"] = list(scale)
    return t


def renderer(model=None, materials=None, mesh=None, static=False):
    """A mesh renderer; `static` for what stays put (ground, roads, buildings, props): the game draws those
    merged by material."""
    c = {"type": "MeshRenderer"}
    if mesh:
        c["mesh"] = mesh
    if model:
        c["model"] = "%s/%s.json" % (MODELS, model)
    if materials:
        c["materials"] = ["%s/%s.json" % (MATS, m) for m in materials]
    if static:
        c["isStatic"] = True
    return c


def mat(name):
    return "%s/%s.json" % (MATS, name)


def box(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size), "center": list(center)}
    if trigger:
        c["isTrigger"] = True
    return c


def sphere(radius, trigger=False, center=None):
    c = {"type": "SphereCollider", "radius": radius}
    if trigger:
        c["isTrigger"] = True
    if center:
        c["center"] = list(center)
    return c


def particles(rate, speed, lifetime, angle, start, end, size=0.3, end_size=1.0, looping=True, play=True,
              burst=0, material="Sparks", gravity=0.0, radius=0.0, world=False, duration=None):
    c = {"type": "ParticleSystem", "looping": looping, "playOnAwake": play, "emissionRate": rate,
         "startSpeed": speed, "startLifetime": lifetime, "startSize": size, "endSize": end_size,
         "shapeAngle": angle, "startColor": start, "endColor": end, "material": mat(material)}
    if burst:
        c["burstCount"] = burst
    if gravity:
        c["gravityModifier"] = gravity
    if radius:
        c["shapeRadius"] = radius
    if world:
        c["simulationSpace"] = "World"
    if duration is not None:
        c["duration"] = duration
    return c


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=None):
    c = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        c["pivot"] = list(pivot)
    return c


def text(value, size, color="#ffffff", align="MiddleCenter", bold=True):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "bold": bold,
            "raycastTarget": False}


def ui(name, components, children=None, active=True):
    return obj(name, components, children, layer=UI, active=active)


def label(value, size=24):
    return ui("Label", [rect((0, 0), (1, 1)), text(value, size)])


def button(name, anchor, pos, size, ops, color="#ffffff99", caption=None, sprite=None, extra=None, active=True):
    image = {"type": "Image", "color": color}
    # Square buttons without a picture of their own are round action buttons, the others rounded panels.
    if sprite or size[0] == size[1]:
        image["sprite"] = sprite or BUTTON_FACE
        image["preserveAspect"] = True
    else:
        image["sprite"] = ROUNDED
        image["imageType"] = "Sliced"
    comps = [rect(anchor, anchor, pos, size), image]
    if ops is not None:
        comps.append({"type": "Button", "onClick": ops})
    comps += extra or []
    return ui(name, comps, [label(caption, 22)] if caption else None, active=active)


def hotkey(name):
    """Lets the configuration's button `name` (config/input.json) press the on-screen button it sits on."""
    return {"type": "KeyButton", "buttonName": name}


def op(target, component, name, arg=None):
    b = {"target": target, "component": component, "op": name}
    if arg is not None:
        b["arg"] = arg
    return b


def stick(parent, name, anchor, pos, size=260, horizontal="Horizontal", vertical="Vertical", extra=None):
    knob = ui("Knob", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (size * 0.4, size * 0.4)),
                       {"type": "Image", "color": "#ffffffb0", "sprite": BUTTON_FACE, "raycastTarget": False}])
    return ui(name, [rect(anchor, anchor, pos, (size, size)),
                     {"type": "Image", "color": "#ffffff40", "sprite": BUTTON_FACE}] + (extra or []) +
              [{"type": "TouchJoystick", "horizontalAxis": horizontal, "verticalAxis": vertical,
                "handle": {"path": parent + "/" + name + "/Knob", "component": "RectTransform"}}], [knob])


def health_bar(name, pos=(220, -40)):
    back = ui(name + "Back", [rect((0, 1), (0, 1), pos, (366, 34)),
                              {"type": "Image", "color": "#0d1b2ab0", "sprite": ROUNDED, "imageType": "Sliced",
                               "raycastTarget": False}])
    fill = ui(name, [rect((0, 1), (0, 1), pos, (360, 28)),
                     {"type": "Image", "color": "#3ddc84", "imageType": "Filled", "fillMethod": "Horizontal",
                      "raycastTarget": False},
                     {"type": "FillTint"}])
    return [back, fill]


def damage_flash():
    # Red glow along the screen's edges and a knock, played as the flash shows.
    return ui("DamageFlash", [rect((0, 0), (1, 1)),
                              {"type": "Image", "sprite": HIT_EDGE, "imageType": "Sliced", "raycastTarget": False},
                              {"type": "AudioSource", "clip": HIT_SOUND, "playOnAwake": True}],
              active=False)


# ---------------------------------------------------------------- textures, icons, materials

ROBOT_SKINS = [("#8fb4d9", "#dfe9f3"), ("#e59866", "#5b2c17"), ("#6fcf97", "#1e5631"), ("#a98bd6", "#2e1a47")]
ANIMAL_SKINS = [("#f4f4f4", "#111111"), ("#e67e22", "#1b1b1b"), ("#c9b18a", "#5d4630"), ("#7fb3d5", "#1a2a3a")]
CAR_SKINS = [("#c0392b", "#f1c40f"), ("#2471a3", "#ecf0f1"), ("#1e8449", "#111111"), ("#7d3c98", "#f5b7b1")]


def textures():
    def blend(a, b, t):
        ca, cb = [int(a[k:k + 2], 16) for k in (1, 3, 5)], [int(b[k:k + 2], 16) for k in (1, 3, 5)]
        return "#" + "".join("%02x" % int(round(x + (y - x) * t)) for x, y in zip(ca, cb))

    # Painted metal: the robot's colour with a faint mottle of its second colour, so the panels and
    # bevels of the model carry the look rather than the grain.
    for i, (a, b) in enumerate(ROBOT_SKINS):
        write("%s/RobotSkin%d.json" % (TEX, i), {"generator": "noise", "size": [64, 64], "colors": [a, blend(a, b, 0.18)],
                                                  "seed": 31 + i})
    for i, (a, b) in enumerate(ANIMAL_SKINS):
        write("%s/AnimalSkin%d.json" % (TEX, i), {"generator": "stripes", "size": [64, 64], "colors": [a, b],
                                                   "cells": 10 + 2 * i})
    for i, (a, b) in enumerate(CAR_SKINS):
        write("%s/CarSkin%d.json" % (TEX, i), {"generator": "stripes", "size": [64, 64], "colors": [a, a, b, a],
                                                "cells": 4})
    write(TEX + "/Terrain.json", {"generator": "noise", "size": [128, 128], "colors": ["#5f7f45", "#78964f"], "seed": 3})
    write(TEX + "/Asphalt.json", {"generator": "noise", "size": [64, 64], "colors": ["#3b3f44", "#4a4f55"], "seed": 5})
    write(TEX + "/Windows.json", {"generator": "checker", "size": [64, 64], "colors": ["#b7c4cf", "#34495e"], "cells": 4})
    write(TEX + "/Rubble.json", {"generator": "noise", "size": [64, 64], "colors": ["#6e6259", "#998b7c"], "seed": 9})
    write(TEX + "/WaterRipples.json", {"generator": "noise", "size": [64, 64], "colors": ["#1f6fa8", "#2e86c1"], "seed": 13})
    write(TEX + "/Scales.json", {"generator": "checker", "size": [64, 64], "colors": ["#1e6b52", "#17503e"], "cells": 16})
    write(TEX + "/Camo.json", {"generator": "noise", "size": [64, 64], "colors": ["#4b5320", "#6b7030"], "seed": 17})


def town_pictures():
    """The town's surfaces, drawn as pictures: asphalt with its lane markings, paving slabs, a facade of
    two storeys by two window bays, and a gravel roof. Each tiles seamlessly."""
    def grain(x, y, seed, spread):
        h = (x * 73856093) ^ (y * 19349663) ^ (seed * 83492791)
        h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
        return ((h & 0xFFFF) / 65535.0 - 0.5) * spread

    def clamp(c):
        return tuple(max(0, min(255, int(round(v)))) for v in c) + (255,)

    # The road: x across its width (10 m), y along it (one tile is 7.5 m); white edge lines, a dashed centre.
    def road(x, y):
        u, v = (x + 0.5) / 128, (y + 0.5) / 128
        g = 62 + grain(x, y, 1, 22) + grain(x // 4, y // 4, 2, 10)
        if 0.2 < u < 0.3 or 0.7 < u < 0.8:  # worn, darker where the tyres run
            g -= 6
        c = (g, g + 1, g + 4)
        if 0.055 < u < 0.075 or 0.925 < u < 0.945 or (0.49 < u < 0.51 and v < 0.4):
            w = 212 + grain(x, y, 3, 30)
            c = (w, w, w - 6)
        return clamp(c)

    write_png(TEX + "/Road.png", 128, 128, road)

    # Paving: four by four slabs with dark joints; one tile is 3 m.
    def pavement(x, y):
        cell = 32
        jx, jy = x % cell, y % cell
        k = (x // cell) * 7 + (y // cell) * 13
        g = 168 + grain(x, y, 4, 16) + (k % 5 - 2) * 4
        if jx < 2 or jy < 2:
            g = 112 + grain(x, y, 5, 10)
        return clamp((g, g - 2, g - 6))

    write_png(TEX + "/Pavement.png", 128, 128, pavement)

    # A facade: two bays by two storeys (one tile is 6 m by 6 m), windows with frames, sills and a band
    # at each floor; light, so each building's material colour tints it.
    def facade(x, y):
        cx, cy = x % 64, y % 64
        g = 228 + grain(x, y, 6, 10)
        c = (g, g, g)
        if cy < 4:  # the band between storeys
            c = (188, 188, 192)
        elif 12 <= cx < 52 and 16 <= cy < 52:
            if cx < 15 or cx >= 49 or cy < 19 or cy >= 49 or 31 <= cx < 33:
                c = (70, 76, 84)  # frame and mullion
            else:  # glass with a diagonal sheen
                t = ((cx - 15) + (cy - 19)) / 64.0
                sheen = 40 if 0.35 < t < 0.5 else 0
                c = (62 + 70 * t + sheen, 92 + 70 * t + sheen, 122 + 60 * t + sheen)
        elif 12 <= cx < 52 and 52 <= cy < 56:
            c = (244, 244, 244)  # sill
        return clamp(c)

    write_png(TEX + "/Facade.png", 128, 128, facade)

    def gravel(x, y):
        g = 96 + grain(x, y, 7, 40) + grain(x // 3, y // 3, 8, 18)
        return clamp((g, g, g + 3))

    write_png(TEX + "/Gravel.png", 64, 64, gravel)

    # Planks of a crate: boards with dark gaps and a grain along them.
    def planks(x, y):
        board = y // 16
        g = grain(x // 8, y, 9 + board, 18) + grain(x, y, 10, 10)
        c = (170 + g, 118 + g * 0.8, 62 + g * 0.5)
        if y % 16 < 2:
            c = (70, 45, 22)
        return clamp(c)

    write_png(TEX + "/Planks.png", 64, 64, planks)


def icon(kind):
    """Switch-button icons drawn as simple silhouettes on a round badge."""
    size = 64
    badge = {"car": (231, 76, 60), "robot": (52, 152, 219), "animal": (39, 174, 96), "failed": (192, 57, 43)}[kind]

    def inside(x, y):
        u, v = x / size, y / size
        if kind == "failed":  # a cross: the level's game-over reason
            return 0.25 < u < 0.75 and 0.25 < v < 0.75 and (abs(u - v) < 0.08 or abs(u + v - 1) < 0.08)
        if kind == "car":
            body = 0.15 < u < 0.85 and 0.45 < v < 0.65
            cabin = 0.3 < u < 0.68 and 0.3 < v < 0.46
            wheel = any((u - cx) ** 2 + (v - 0.67) ** 2 < 0.011 for cx in (0.3, 0.7))
            return body or cabin or wheel
        if kind == "robot":
            head = 0.34 < u < 0.66 and 0.16 < v < 0.38
            torso = 0.28 < u < 0.72 and 0.42 < v < 0.7
            legs = (0.32 < u < 0.45 or 0.55 < u < 0.68) and 0.7 < v < 0.86
            arms = (0.16 < u < 0.25 or 0.75 < u < 0.84) and 0.42 < v < 0.64
            return head or torso or legs or arms
        body = 0.28 < u < 0.74 and 0.4 < v < 0.58
        neck = 0.68 < u < 0.8 and 0.22 < v < 0.45
        head = 0.72 < u < 0.9 and 0.18 < v < 0.3
        legs = any(a < u < a + 0.07 for a in (0.3, 0.42, 0.56, 0.66)) and 0.56 < v < 0.82
        tail = 0.18 < u < 0.3 and 0.4 < v < 0.46
        return body or neck or head or legs or tail

    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if d > size / 2 - 1:
            return (0, 0, 0, 0)
        if d > size / 2 - 4:
            return (255, 255, 255, 255)
        if inside(x, y):
            return (255, 255, 255, 255)
        return badge + (235,)

    write_png("%s/Icon%s.png" % (ICONS, kind.capitalize()), size, size, pixel)


def round_badge():
    """The face of the on-screen action buttons and sticks: a white disc with a lighter rim, tinted by
    each button's colour, with soft edges."""
    size = 128
    r = size / 2 - 1

    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        cover = max(0.0, min(1.0, r - d + 0.5))
        if cover <= 0:
            return (0, 0, 0, 0)
        shade = 255 if d > r - 6 else 205
        return (shade, shade, shade, int(round(255 * cover)))

    write_png(BUTTON_FACE, size, size, pixel)


def materials():
    def m(name, shader="Standard", color="#ffffff", texture=None, scale=None, **extra):
        data = {"shader": shader, "color": color}
        if texture:
            data["mainTexture"] = "%s/%s" % (TEX, texture if texture.endswith(".png") else texture + ".json")
        if scale:
            data["mainTextureScale"] = list(scale)
        data.update(extra)
        write("%s/%s.json" % (MATS, name), data)

    # Skinned materials: the marker in the name picks the skin of the chosen robot.
    m("RobotArmor_robot", color="#ffffff", texture="RobotSkin0")
    m("CarBody_car", color="#ffffff", texture="CarSkin0")
    m("AnimalHide_animal", color="#ffffff", texture="AnimalSkin0")
    m("CarGlass", color="#1b2631")
    m("Tyre", color="#17202a")
    m("Chrome", color="#d5dbdb")
    m("Headlight", shader="Unlit", color="#fef9e7")
    m("AnimalDark", color="#2b2b2b")
    m("AnimalEye", shader="Unlit", color="#f9e79f")
    m("DragonScale", color="#ffffff", texture="Scales")
    m("DragonWing", color="#7b241c")
    m("DragonEye", shader="Unlit", color="#f4d03f")
    m("EnemyArmor", color="#5d6d7e", texture="Camo")
    m("EnemyJoint", color="#1c2833")
    m("EnemyVisor", shader="Unlit", color="#ff3b30")
    m("EnemyBikeBody", color="#922b21")
    m("EnemyVehicleBody", color="#ffffff", texture="Camo")
    m("TrafficRed", color="#cb4335")
    m("TrafficYellow", color="#f4d03f")
    m("TrafficWhite", color="#ecf0f1")
    # "_WorldTiling" (metres per tile) lays a texture out by world position, so one material covers
    # objects of any size at the same scale (buildings, paving, grass).
    m("Terrain", color="#ffffff", texture="Terrain", scale=[60, 60], floats={"_WorldTiling": 5})
    # Road pieces all run along their own X: across the texture is the road's width, along it 7.5 m.
    m("Road", color="#ffffff", texture="Road.png", scale=[1, 40])
    m("RoadLine", shader="Unlit", color="#f7dc6f")
    m("Pavement", color="#ffffff", texture="Pavement.png", floats={"_WorldTiling": 3})
    m("Water", shader="Particles/Alpha", color="#2e86c1c8", texture="WaterRipples", scale=[6, 6])
    m("BuildingWall", color="#dfe6ee", texture="Facade.png", scale=[2, 3], floats={"_WorldTiling": 6})
    m("BuildingWallWarm", color="#f0d9b5", texture="Facade.png", scale=[2, 3], floats={"_WorldTiling": 6})
    m("BuildingRoof", color="#aab2ba", texture="Gravel.png", floats={"_WorldTiling": 4})
    m("TailLight", shader="Unlit", color="#e8322a")
    m("Crate", color="#ffffff", texture="Planks.png")
    m("CrateFrame", color="#6e4a26")
    m("Rubble", color="#ffffff", texture="Rubble", scale=[2, 2])
    m("Gold", color="#f1c40f")
    m("HealthWhite", color="#fdfefe")
    m("HealthRed", shader="Unlit", color="#e74c3c")
    m("Barrel", color="#b03a2e")
    m("Fire", shader="Particles/Additive", color="#ff8c1a")
    m("Smoke", shader="Particles/Alpha", color="#5f5f5f")
    m("Tracer", shader="Particles/Additive", color="#ff5e3a")
    m("Rocket", color="#7b7d7d")
    m("Missile", color="#f0f3f4")
    # The robot's shot trail, one per robot.
    for i, colour in enumerate(["#7fdcff", "#ffb36b", "#7dff9a", "#d9a6ff"]):
        m("ShotTrail%d" % i, shader="Particles/Additive", color=colour)
    # Skies by sky index: day (authored by hand), dusk, night. Each brings its own light: the sun's colour,
    # strength and angle, the ambient light and the haze of distance.
    write(MATS + "/SkyDusk.json", {"shader": "Skybox/Gradient",
                                    "colors": {"_SkyColor": "#3b2c5e", "_HorizonColor": "#f39c5a",
                                               "_GroundColor": "#3e2f2a", "_SunColor": "#ffa05a",
                                               "_AmbientColor": "#4a3c4c", "_FogColor": "#b57a62"},
                                    "floats": {"_Exponent": 0.8, "_SunIntensity": 0.95, "_SunPitch": 14,
                                               "_SunYaw": -70, "_FogDensity": 0.005}})
    write(MATS + "/SkyNight.json", {"shader": "Skybox/Gradient",
                                     "colors": {"_SkyColor": "#050a1a", "_HorizonColor": "#1f2d4d",
                                                "_GroundColor": "#0b0d12", "_SunColor": "#8fa8e0",
                                                "_AmbientColor": "#141a2b", "_FogColor": "#141d33"},
                                     "floats": {"_Exponent": 1.2, "_SunIntensity": 0.32, "_SunPitch": 55,
                                                "_SunYaw": 30, "_FogDensity": 0.0065}})


# ---------------------------------------------------------------- models

def part(name, shape, position, scale, material=0, rotation=None):
    p = {"name": name, "shape": shape, "position": [round(v, 3) for v in position],
         "scale": [round(v, 3) for v in scale], "material": material}
    if rotation:
        p["rotation"] = list(rotation)
    return p


def model(name, mats, parts):
    write("%s/%s.json" % (MODELS, name), {"materials": [mat(x) for x in mats], "parts": parts})


def wheels(x, z_front, z_back, y, radius, width, material):
    out = []
    for label_, px, pz in (("WheelFL", -x, z_front), ("WheelFR", x, z_front), ("WheelRL", -x, z_back),
                           ("WheelRR", x, z_back)):
        out.append(part(label_, "Cylinder", (px, y, pz), (radius * 2, width / 2, radius * 2), material, [0, 0, 90]))
    return out


def models():
    # The animal: a zebra-like four-legged body, its hide carries the "_animal" skin.
    legs = []
    for side, x in (("L", -0.28), ("R", 0.28)):
        for end, z in (("Front", 0.65), ("Back", -0.65)):
            legs.append(part("Leg" + end + side, "Cylinder", (x, 0.45, z), (0.16, 0.45, 0.16), 0))
            legs.append(part("Hoof" + end + side, "Cylinder", (x, 0.05, z), (0.18, 0.05, 0.18), 1))
    model("Animal", ["AnimalHide_animal", "AnimalDark", "AnimalEye"], [
        part("Torso", "Capsule", (0, 1.05, 0), (0.75, 0.9, 0.7), 0, [90, 0, 0]),
        part("Neck", "Cylinder", (0, 1.45, 0.85), (0.32, 0.45, 0.32), 0, [-40, 0, 0]),
        part("Mane", "Cube", (0, 1.6, 0.78), (0.08, 0.25, 0.7), 1, [-40, 0, 0]),
        part("Head", "Cube", (0, 1.72, 1.25), (0.3, 0.32, 0.55), 0, [20, 0, 0]),
        part("Muzzle", "Cube", (0, 1.6, 1.5), (0.24, 0.22, 0.22), 1, [20, 0, 0]),
        part("EarL", "Cube", (-0.1, 1.98, 1.12), (0.06, 0.18, 0.04), 1),
        part("EarR", "Cube", (0.1, 1.98, 1.12), (0.06, 0.18, 0.04), 1),
        part("EyeL", "Sphere", (-0.15, 1.8, 1.32), (0.06, 0.06, 0.06), 2),
        part("EyeR", "Sphere", (0.15, 1.8, 1.32), (0.06, 0.06, 0.06), 2),
        part("Tail", "Cylinder", (0, 1.05, -0.95), (0.06, 0.3, 0.06), 1, [35, 0, 0]),
    ] + legs)

    # The car form: body, cabin, four wheels; body panels carry the "_car" skin.
    model("Car", ["CarBody_car", "CarGlass", "Tyre", "Chrome", "Headlight"], [
        part("Body", "Cube", (0, 0.75, 0), (1.9, 0.55, 4.2), 0),
        part("Hood", "Cube", (0, 1.05, 1.35), (1.8, 0.12, 1.3), 0),
        part("Cabin", "Cube", (0, 1.35, -0.3), (1.7, 0.6, 2.0), 0),
        part("Windshield", "Cube", (0, 1.35, 0.72), (1.6, 0.5, 0.05), 1, [-25, 0, 0]),
        part("SideWindows", "Cube", (0, 1.38, -0.3), (1.72, 0.38, 1.8), 1),
        part("BumperFront", "Cube", (0, 0.55, 2.12), (1.95, 0.22, 0.15), 3),
        part("BumperBack", "Cube", (0, 0.55, -2.12), (1.95, 0.22, 0.15), 3),
        part("LightL", "Cube", (-0.65, 0.82, 2.11), (0.35, 0.14, 0.05), 4),
        part("LightR", "Cube", (0.65, 0.82, 2.11), (0.35, 0.14, 0.05), 4),
    ] + wheels(0.95, 1.35, -1.35, 0.4, 0.4, 0.35, 2))

    # The dragon: a body with neck, head, jaw, legs and tail; the wings are separate animated objects.
    model("Dragon", ["DragonScale", "DragonWing", "DragonEye"], [
        part("Body", "Capsule", (0, 1.6, 0), (1.3, 1.5, 1.2), 0, [90, 0, 0]),
        part("Belly", "Capsule", (0, 1.35, 0.1), (1.0, 1.2, 0.9), 1, [90, 0, 0]),
        part("Neck", "Cylinder", (0, 2.3, 1.5), (0.45, 0.8, 0.45), 0, [-45, 0, 0]),
        part("Head", "Cube", (0, 2.9, 2.2), (0.6, 0.5, 0.9), 0),
        part("Jaw", "Cube", (0, 2.68, 2.35), (0.5, 0.16, 0.8), 1),
        part("HornL", "Cylinder", (-0.2, 3.25, 1.95), (0.08, 0.25, 0.08), 1, [-40, 0, 0]),
        part("HornR", "Cylinder", (0.2, 3.25, 1.95), (0.08, 0.25, 0.08), 1, [-40, 0, 0]),
        part("EyeL", "Sphere", (-0.3, 3.0, 2.45), (0.1, 0.1, 0.1), 2),
        part("EyeR", "Sphere", (0.3, 3.0, 2.45), (0.1, 0.1, 0.1), 2),
        part("Tail1", "Cylinder", (0, 1.5, -1.7), (0.45, 0.7, 0.45), 0, [70, 0, 0]),
        part("Tail2", "Cylinder", (0, 1.2, -2.9), (0.25, 0.7, 0.25), 0, [80, 0, 0]),
        part("LegFL", "Cylinder", (-0.5, 0.6, 0.8), (0.3, 0.6, 0.3), 0),
        part("LegFR", "Cylinder", (0.5, 0.6, 0.8), (0.3, 0.6, 0.3), 0),
        part("LegBL", "Cylinder", (-0.55, 0.6, -0.7), (0.35, 0.6, 0.35), 0),
        part("LegBR", "Cylinder", (0.55, 0.6, -0.7), (0.35, 0.6, 0.35), 0),
    ])
    model("DragonWing", ["DragonWing", "DragonScale"], [
        part("Bone", "Cylinder", (0, 0, 1.4), (0.15, 1.4, 0.15), 1, [0, 0, 90]),
        part("Membrane", "Cube", (0, -0.05, 1.2), (0.05, 1.2, 2.6), 0, [0, 0, 90]),
    ])

    # The enemy robot on foot: a heavier, darker robot with shoulder spikes and a red visor.
    with open(os.path.join(CONTENT, MODELS, "Robot.json")) as f:
        robot = json.load(f)
    parts = copy.deepcopy(robot["parts"])
    for p in parts:
        if p["name"] in ("Torso", "Head"):
            p["scale"] = [round(p["scale"][0] * 1.15, 3), p["scale"][1], round(p["scale"][2] * 1.1, 3)]
    parts += [part("SpikeL", "Cube", (-0.62, 2.08, 0), (0.12, 0.3, 0.12), 1, [0, 0, 25]),
              part("SpikeR", "Cube", (0.62, 2.08, 0), (0.12, 0.3, 0.12), 1, [0, 0, -25]),
              part("Backpack", "Cube", (0, 1.6, -0.35), (0.6, 0.6, 0.25), 1)]
    # The legs are their own model, hung from the hips, so the run clip can swing them.
    leg_names = ("Thigh", "Knee", "Shin", "Foot")
    leg = [dict(q, position=[0, round(q["position"][1] - ENEMY_HIP[1], 3), q["position"][2]])
           for q in parts if q["name"].startswith("Left") and q["name"][4:] in leg_names]
    parts = [q for q in parts if not any(q["name"] in ("Left" + n, "Right" + n) for n in leg_names)]
    model("EnemyRobot", ["EnemyArmor", "EnemyJoint", "EnemyVisor"], parts)
    model("EnemyLeg", ["EnemyArmor", "EnemyJoint"], leg)

    model("EnemyBike", ["EnemyBikeBody", "Tyre", "Chrome", "EnemyJoint", "EnemyVisor"], [
        part("Frame", "Cube", (0, 0.75, 0), (0.35, 0.35, 1.6), 0),
        part("Tank", "Capsule", (0, 1.0, 0.3), (0.4, 0.35, 0.4), 0, [90, 0, 0]),
        part("Seat", "Cube", (0, 1.0, -0.35), (0.32, 0.1, 0.6), 3),
        part("Fork", "Cylinder", (0, 0.75, 0.8), (0.08, 0.45, 0.08), 2, [-25, 0, 0]),
        part("Bars", "Cylinder", (0, 1.2, 0.65), (0.05, 0.4, 0.05), 2, [0, 0, 90]),
        part("WheelF", "Cylinder", (0, 0.38, 0.85), (0.76, 0.08, 0.76), 1, [0, 0, 90]),
        part("WheelB", "Cylinder", (0, 0.38, -0.75), (0.76, 0.1, 0.76), 1, [0, 0, 90]),
        part("RiderBody", "Cube", (0, 1.5, -0.25), (0.45, 0.6, 0.3), 3, [15, 0, 0]),
        part("RiderHead", "Sphere", (0, 2.0, -0.1), (0.3, 0.3, 0.3), 3),
        part("RiderVisor", "Cube", (0, 2.02, 0.05), (0.22, 0.07, 0.03), 4),
        part("Gun", "Cube", (0.3, 1.1, 0.6), (0.1, 0.1, 0.6), 2),
    ])

    model("EnemyVehicle", ["EnemyVehicleBody", "Tyre", "Chrome", "EnemyJoint", "EnemyVisor"], [
        part("Chassis", "Cube", (0, 0.9, 0), (2.3, 0.7, 4.6), 0),
        part("Cab", "Cube", (0, 1.6, 0.9), (2.1, 0.8, 1.6), 0),
        part("Windows", "Cube", (0, 1.7, 1.72), (1.9, 0.45, 0.05), 3),
        part("Bed", "Cube", (0, 1.35, -1.2), (2.2, 0.2, 2.0), 3),
        part("Turret", "Cylinder", (0, 1.6, -1.2), (1.0, 0.2, 1.0), 3),
        part("RocketPod", "Cube", (0, 2.0, -1.1), (1.0, 0.5, 1.4), 0),
        part("PodMouth", "Cube", (0, 2.0, -0.38), (0.8, 0.3, 0.05), 4),
        part("Guard", "Cube", (0, 0.8, 2.35), (2.2, 0.4, 0.2), 2),
    ] + wheels(1.15, 1.5, -1.5, 0.5, 0.5, 0.45, 1))

    def traffic(name, body, tall, extra=()):
        cabin_h = 0.9 if tall else 0.55
        cabin_z, cabin_l = (-0.1, 3.6) if tall else (-0.4, 2.3)
        top = 1.05 + cabin_h
        model(name, [body, "CarGlass", "Tyre", "Chrome", "Headlight", "TailLight"], [
            part("Body", "Cube", (0, 0.75, 0), (1.9, 0.6, 4.4), 0),
            part("Skirt", "Cube", (0, 0.5, 0), (1.96, 0.16, 3.6), 3),
            part("Cabin", "Cube", (0, 1.05 + cabin_h / 2, cabin_z), (1.8, cabin_h, cabin_l), 0),
            part("Roof", "Cube", (0, top + 0.03, cabin_z), (1.7, 0.06, cabin_l - 0.15), 0),
            part("Glass", "Cube", (0, 1.1 + cabin_h / 2, 0.78 if not tall else 1.7), (1.7, cabin_h * 0.7, 0.05), 1),
            part("RearGlass", "Cube", (0, 1.1 + cabin_h / 2, cabin_z - cabin_l / 2 - 0.01), (1.6, cabin_h * 0.6, 0.04), 1),
            part("SideGlass", "Cube", (0, 1.1 + cabin_h / 2, cabin_z), (1.82, cabin_h * 0.6, cabin_l - 0.4), 1),
            part("Bumper", "Cube", (0, 0.5, 2.22), (1.95, 0.2, 0.12), 3),
            part("BumperBack", "Cube", (0, 0.5, -2.22), (1.95, 0.2, 0.12), 3),
            part("Grille", "Cube", (0, 0.72, 2.21), (0.8, 0.18, 0.03), 2),
            part("LightL", "Cube", (-0.65, 0.8, 2.21), (0.3, 0.12, 0.04), 4),
            part("LightR", "Cube", (0.65, 0.8, 2.21), (0.3, 0.12, 0.04), 4),
            part("TailL", "Cube", (-0.7, 0.85, -2.21), (0.28, 0.12, 0.04), 5),
            part("TailR", "Cube", (0.7, 0.85, -2.21), (0.28, 0.12, 0.04), 5),
        ] + [p(top) for p in extra] + wheels(0.95, 1.4, -1.4, 0.38, 0.38, 0.3, 2)
          + [part(w + "Hub", "Cylinder", (x, 0.38, z), (0.4, 0.16, 0.4), 3, [0, 0, 90])
             for w, x, z in (("FL", -0.96, 1.4), ("FR", 0.96, 1.4), ("RL", -0.96, -1.4), ("RR", 0.96, -1.4))])

    traffic("TrafficCar", "TrafficRed", False)
    traffic("TrafficVan", "TrafficWhite", True,
            [lambda top: part("Stripe", "Cube", (0, 0.95, -0.1), (1.92, 0.12, 4.2), 5)])
    # The taxi's sign on its roof, the van's stripe along its sides.
    traffic("TrafficTaxi", "TrafficYellow", False,
            [lambda top: part("Sign", "Cube", (0, top + 0.16, -0.4), (0.7, 0.22, 0.3), 4),
             lambda top: part("SignBase", "Cube", (0, top + 0.06, -0.4), (0.8, 0.04, 0.4), 2)])

    # Buildings: the whole look (unit footprint, scaled by the object) and the collapsed heap.
    floors = []
    for k in range(4):
        floors.append(part("Ledge%d" % k, "Cube", (0, 0.25 * (k + 1), 0), (1.04, 0.012, 1.04), 1))
    model("Building", ["BuildingWall", "BuildingRoof"], [
        part("Walls", "Cube", (0, 0.5, 0), (1, 1, 1), 0),
        part("Roof", "Cube", (0, 1.01, 0), (1.05, 0.02, 1.05), 1),
        part("Tank", "Cylinder", (0.25, 1.06, 0.2), (0.15, 0.05, 0.15), 1),
    ] + floors)
    model("BuildingWarm", ["BuildingWallWarm", "BuildingRoof"], [
        part("Walls", "Cube", (0, 0.5, 0), (1, 1, 1), 0),
        part("Roof", "Cube", (0, 1.01, 0), (1.05, 0.02, 1.05), 1),
    ] + floors)
    rng = random.Random(21)
    heap = [part("Heap", "Cube", (0, 0.06, 0), (1.1, 0.12, 1.1), 0)]
    for k in range(10):
        heap.append(part("Chunk%d" % k, "Cube", (rng.uniform(-0.4, 0.4), rng.uniform(0.1, 0.22), rng.uniform(-0.4, 0.4)),
                         (rng.uniform(0.15, 0.35), rng.uniform(0.06, 0.16), rng.uniform(0.15, 0.35)),
                         k % 2, [rng.uniform(-20, 20), rng.uniform(0, 180), rng.uniform(-20, 20)]))
    model("BuildingCollapsed", ["Rubble", "BuildingWall"], heap)

    model("Coin", ["Gold"], [
        part("Disc", "Cylinder", (0, 0, 0), (0.7, 0.06, 0.7), 0, [90, 0, 0]),
        part("Rim", "Cylinder", (0, 0, 0), (0.55, 0.08, 0.55), 0, [90, 0, 0]),
    ])
    model("HealthPack", ["HealthWhite", "HealthRed"], [
        part("Case", "Cube", (0, 0, 0), (0.8, 0.5, 0.6), 0),
        part("CrossH", "Cube", (0, 0, 0.305), (0.45, 0.13, 0.02), 1),
        part("CrossV", "Cube", (0, 0, 0.305), (0.13, 0.4, 0.02), 1),
        part("CrossTopH", "Cube", (0, 0.255, 0), (0.45, 0.02, 0.13), 1),
        part("CrossTopV", "Cube", (0, 0.255, 0), (0.13, 0.02, 0.4), 1),
        part("Handle", "Cube", (0, 0.32, 0), (0.3, 0.06, 0.08), 1),
    ])
    # A crate: planked sides inside a frame of posts and rims.
    frame = []
    for k, (x, z) in enumerate(((-1, -1), (-1, 1), (1, -1), (1, 1))):
        frame.append(part("Post%d" % k, "Cube", (0.46 * x, 0.5, 0.46 * z), (0.1, 1.0, 0.1), 1))
    for k, y in enumerate((0.04, 0.96)):
        frame += [part("RimX%d" % k, "Cube", (0, y, 0), (1.0, 0.08, 0.98), 1),
                  part("RimZ%d" % k, "Cube", (0, y, 0), (0.98, 0.08, 1.0), 1)]
    model("Crate", ["Crate", "CrateFrame"], [part("Box", "Cube", (0, 0.5, 0), (0.9, 0.9, 0.9), 0),
                                             part("Brace", "Cube", (0, 0.5, 0), (0.94, 0.12, 0.94), 1)] + frame)
    model("Barrel", ["Barrel", "Chrome"], [
        part("Drum", "Cylinder", (0, 0.6, 0), (0.7, 0.6, 0.7), 0),
        part("RingTop", "Cylinder", (0, 1.0, 0), (0.72, 0.03, 0.72), 1),
        part("RingLow", "Cylinder", (0, 0.25, 0), (0.72, 0.03, 0.72), 1),
    ])


# ---------------------------------------------------------------- clips and state machines

def key(t, v):
    return {"time": round(t, 3), "value": [round(x, 3) for x in v] if isinstance(v, (list, tuple)) else v}


def curve(path, position=None, rotation=None):
    c = {"path": path}
    if position:
        c["position"] = [key(t, v) for t, v in position]
    if rotation:
        c["rotation"] = [key(t, v) for t, v in rotation]
    return c


def clip(name, length, curves=None, loop=False, events=None, velocity=None, turn=None):
    c = {"name": name, "length": length, "loop": loop}
    if curves:
        c["curves"] = curves
    if velocity is not None or turn is not None:
        rm = {}
        if velocity is not None:
            rm["velocity"] = [key(0, velocity)]
        if turn is not None:
            rm["turn"] = [key(0, turn)]
        c["rootMotion"] = rm
    if events:
        c["events"] = events
    path = "%s/%s.json" % (CLIPS, name)
    write(path, c)
    return path


def cond(param, mode, threshold=None):
    c = {"parameter": param, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def state(name, clip_path, transitions=None, speed=None):
    s = {"name": name, "clip": clip_path}
    if speed is not None:
        s["speed"] = speed
    if transitions:
        s["transitions"] = transitions
    return s


def go(to, conditions=None, exit_time=None, duration=0.15):
    t = {"to": to, "duration": duration}
    if conditions:
        t["conditions"] = conditions
    if exit_time is not None:
        t["exitTime"] = exit_time
    return t


def controller(name, params, states, default, any_state=None):
    layer = {"name": "Base", "defaultState": default, "states": states}
    if any_state:
        layer["anyState"] = any_state
    path = "%s/%s.controller.json" % (ANIM, name)
    write(path, {"parameters": params, "layers": [layer]})
    return path


def p(name, kind, default=None):
    d = {"name": name, "type": kind}
    if default is not None:
        d["default"] = default
    return d


# Poses of the transformation models: part -> (robot pose, other pose); (position, rotation) each.
ROBOT_POSE = {
    "Torso": ((0, 1.55, 0), (0, 0, 0)), "Head": ((0, 2.25, 0), (0, 0, 0)),
    "ArmL": ((-0.66, 1.35, 0), (0, 0, 8)), "ArmR": ((0.66, 1.35, 0), (0, 0, -8)),
    "LegL": ((-0.22, 0.5, 0), (0, 0, 0)), "LegR": ((0.22, 0.5, 0), (0, 0, 0)),
}
CAR_POSE = {
    "Torso": ((0, 1.0, -0.3), (90, 0, 0)), "Head": ((0, 0.85, -1.5), (0, 0, 0)),
    "ArmL": ((-0.75, 0.75, 0.7), (90, 0, 0)), "ArmR": ((0.75, 0.75, 0.7), (90, 0, 0)),
    "LegL": ((-0.45, 0.65, -1.1), (90, 0, 0)), "LegR": ((0.45, 0.65, -1.1), (90, 0, 0)),
    "Hood": ((0, 1.05, 1.35), (0, 0, 0)), "Roof": ((0, 1.5, -0.3), (0, 0, 0)),
    "SideL": ((-0.95, 0.8, 0), (0, 0, 0)), "SideR": ((0.95, 0.8, 0), (0, 0, 0)),
    "WheelFL": ((-0.95, 0.4, 1.35), (0, 0, 90)), "WheelFR": ((0.95, 0.4, 1.35), (0, 0, 90)),
    "WheelRL": ((-0.95, 0.4, -1.35), (0, 0, 90)), "WheelRR": ((0.95, 0.4, -1.35), (0, 0, 90)),
}
CAR_PARTS_IN_ROBOT = {  # where the car's panels and wheels sit on the robot: on its back and limbs
    "Hood": ((0, 1.6, -0.45), (90, 0, 0)), "Roof": ((0, 1.9, -0.4), (80, 0, 0)),
    "SideL": ((-0.78, 1.35, -0.1), (0, 0, 0)), "SideR": ((0.78, 1.35, -0.1), (0, 0, 0)),
    "WheelFL": ((-0.85, 1.95, -0.1), (0, 0, 90)), "WheelFR": ((0.85, 1.95, -0.1), (0, 0, 90)),
    "WheelRL": ((-0.3, 0.25, -0.3), (0, 0, 90)), "WheelRR": ((0.3, 0.25, -0.3), (0, 0, 90)),
}
ANIMAL_POSE = {
    "Torso": ((0, 1.05, 0), (90, 0, 0)), "Head": ((0, 1.7, 1.25), (20, 0, 0)),
    "ArmL": ((-0.28, 0.5, 0.65), (0, 0, 0)), "ArmR": ((0.28, 0.5, 0.65), (0, 0, 0)),
    "LegL": ((-0.28, 0.5, -0.65), (0, 0, 0)), "LegR": ((0.28, 0.5, -0.65), (0, 0, 0)),
    "Neck": ((0, 1.45, 0.85), (-40, 0, 0)), "Hide": ((0, 1.1, 0), (0, 0, 0)),
    "Tail": ((0, 1.05, -0.95), (35, 0, 0)), "Mane": ((0, 1.6, 0.78), (-40, 0, 0)),
}
ANIMAL_PARTS_IN_ROBOT = {
    "Neck": ((0, 1.9, -0.35), (0, 0, 0)), "Hide": ((0, 1.55, -0.32), (90, 0, 0)),
    "Tail": ((0, 1.2, -0.4), (160, 0, 0)), "Mane": ((0, 2.0, -0.3), (0, 0, 0)),
}


def morph_clip(name, start, end, length):
    """Every part slides and turns from its start pose to its end pose, overshooting a little."""
    curves = []
    for path in sorted(set(start) | set(end)):
        (p0, r0), (p1, r1) = start[path], end[path]
        mid_p = [a + (b - a) * 0.5 for a, b in zip(p0, p1)]
        mid_p[1] += 0.35  # parts lift while they move
        curves.append(curve(path, position=[(0, p0), (length * 0.5, mid_p), (length, p1)],
                            rotation=[(0, r0), (length, r1)]))
    return clip(name, length, curves)


def pose_clip(name, pose):
    return clip(name, 1.0, [curve(pth, position=[(0, pp)], rotation=[(0, rr)]) for pth, (pp, rr) in sorted(pose.items())],
                loop=True)


def animations():
    out = {}
    # Transformation models.
    robot_car = dict(ROBOT_POSE, **CAR_PARTS_IN_ROBOT)
    out["RobotToCar"] = controller("RobotToCar", [p("ToCar", "trigger"), p("ToRobot", "trigger")], [
        state("Robot", pose_clip("CarModelRobotPose", robot_car)),
        state("ToCar", morph_clip("ToCar", robot_car, CAR_POSE, 1.6), [go("Car", exit_time=1.0, duration=0.05)]),
        state("Car", pose_clip("CarModelCarPose", CAR_POSE)),
        state("ToRobot", morph_clip("CarToRobot", CAR_POSE, robot_car, 1.6), [go("Robot", exit_time=1.0, duration=0.05)]),
    ], "Robot", [go("ToCar", [cond("ToCar", "If")], duration=0.05), go("ToRobot", [cond("ToRobot", "If")], duration=0.05)])
    robot_animal = dict(ROBOT_POSE, **ANIMAL_PARTS_IN_ROBOT)
    out["RobotToAnimal"] = controller("RobotToAnimal", [p("ToAnimal", "trigger"), p("ToRobot", "trigger")], [
        state("Robot", pose_clip("AnimalModelRobotPose", robot_animal)),
        state("ToAnimal", morph_clip("ToAnimal", robot_animal, ANIMAL_POSE, 1.6),
              [go("Animal", exit_time=1.0, duration=0.05)]),
        state("Animal", pose_clip("AnimalModelAnimalPose", ANIMAL_POSE)),
        state("ToRobot", morph_clip("AnimalToRobot", ANIMAL_POSE, robot_animal, 1.6),
              [go("Robot", exit_time=1.0, duration=0.05)]),
    ], "Robot", [go("ToAnimal", [cond("ToAnimal", "If")], duration=0.05),
                 go("ToRobot", [cond("ToRobot", "If")], duration=0.05)])

    # The animal: walk when the stick is pushed, gallop while running, jump and breathe fire.
    bob = lambda n, length, h, a: curve("Body", position=[(0, (0, 0, 0)), (length / 2, (0, h, 0)), (length, (0, 0, 0))],
                                        rotation=[(0, (0, 0, 0)), (length / 2, (a, 0, 0)), (length, (0, 0, 0))])
    walk = [bob("Walk", 0.8, 0.06, 2)]
    out["Animal"] = controller("Animal", [p("Forward", "float", 0), p("StartRun", "bool", False), p("Jump", "trigger"),
                                          p("Attack", "trigger")], [
        state("Idle", clip("AnimalIdle", 2.0, [bob("Idle", 2.0, 0.02, 0)], loop=True),
              [go("Walk", [cond("Forward", "Greater", 0.05)]), go("Walk", [cond("Forward", "Less", -0.05)]),
               go("Run", [cond("StartRun", "If")])]),
        state("Walk", clip("AnimalWalk", 0.8, walk, loop=True),
              [go("Idle", [cond("Forward", "Less", 0.05), cond("Forward", "Greater", -0.05)]),
               go("Run", [cond("StartRun", "If")])]),
        state("Run", clip("AnimalRun", 0.5, [bob("Run", 0.5, 0.15, 6)], loop=True),
              [go("Idle", [cond("StartRun", "IfNot")])]),
        state("Jump", clip("AnimalJump", 0.8, [curve("Body", position=[(0, (0, 0, 0)), (0.4, (0, 0.9, 0)), (0.8, (0, 0, 0))],
                                                      rotation=[(0, (0, 0, 0)), (0.3, (-15, 0, 0)), (0.8, (0, 0, 0))])]),
              [go("Idle", exit_time=0.95, duration=0.1)]),
        state("Attack", clip("AnimalFire", 2.0, [curve("Body", rotation=[(0, (0, 0, 0)), (0.3, (-8, 0, 0)), (2.0, (0, 0, 0))])],
                             events=[{"time": 0.3, "function": "DoAttack"}, {"time": 1.8, "function": "StopAttack"}]),
              [go("Idle", exit_time=0.95, duration=0.1)]),
    ], "Idle", [go("Jump", [cond("Jump", "If")], duration=0.05), go("Attack", [cond("Attack", "If")], duration=0.05)])

    # The dragon: flies by the root motion of its clips, turns, breathes fire and spits fire balls.
    flap = lambda length, up, down: [
        curve("WingL", rotation=[(0, (0, 0, -up)), (length / 2, (0, 0, down)), (length, (0, 0, -up))]),
        curve("WingR", rotation=[(0, (0, 0, up)), (length / 2, (0, 0, -down)), (length, (0, 0, up))])]
    out["Dragon"] = controller("Dragon", [p("Forward", "float", 0), p("Turn", "float", 0), p("Attack", "trigger"),
                                          p("AttackBall", "trigger")], [
        state("Hover", clip("DragonHover", 1.6, flap(1.6, 20, 10), loop=True),
              [go("Fly", [cond("Forward", "Greater", 0.1)]), go("Back", [cond("Forward", "Less", -0.1)]),
               go("TurnLeft", [cond("Turn", "Less", -0.1)]), go("TurnRight", [cond("Turn", "Greater", 0.1)])]),
        state("Fly", clip("DragonFly", 0.9, flap(0.9, 35, 25), loop=True, velocity=(0, 0, 9)),
              [go("Hover", [cond("Forward", "Less", 0.1)]), go("FlyLeft", [cond("Turn", "Less", -0.1)]),
               go("FlyRight", [cond("Turn", "Greater", 0.1)])]),
        state("FlyLeft", clip("DragonFlyLeft", 0.9, flap(0.9, 35, 25), loop=True, velocity=(0, 0, 8), turn=-60),
              [go("Fly", [cond("Turn", "Greater", -0.1)]), go("Hover", [cond("Forward", "Less", 0.1)])]),
        state("FlyRight", clip("DragonFlyRight", 0.9, flap(0.9, 35, 25), loop=True, velocity=(0, 0, 8), turn=60),
              [go("Fly", [cond("Turn", "Less", 0.1)]), go("Hover", [cond("Forward", "Less", 0.1)])]),
        state("Back", clip("DragonBack", 1.2, flap(1.2, 25, 15), loop=True, velocity=(0, 0, -3)),
              [go("Hover", [cond("Forward", "Greater", -0.1)])]),
        state("TurnLeft", clip("DragonTurnLeft", 1.2, flap(1.2, 25, 15), loop=True, turn=-70),
              [go("Hover", [cond("Turn", "Greater", -0.1)]), go("Fly", [cond("Forward", "Greater", 0.1)])]),
        state("TurnRight", clip("DragonTurnRight", 1.2, flap(1.2, 25, 15), loop=True, turn=70),
              [go("Hover", [cond("Turn", "Less", 0.1)]), go("Fly", [cond("Forward", "Greater", 0.1)])]),
        state("Breath", clip("DragonBreath", 1.0, flap(1.0, 20, 10) + [
            curve("Body", rotation=[(0, (0, 0, 0)), (0.25, (-10, 0, 0)), (1.0, (0, 0, 0))])],
            events=[{"time": 0.25, "function": "DoAttack"}]), [go("Hover", exit_time=0.95, duration=0.1)]),
        state("FireBall", clip("DragonFireBall", 0.8, flap(0.8, 20, 10) + [
            curve("Body", rotation=[(0, (0, 0, 0)), (0.3, (12, 0, 0)), (0.8, (0, 0, 0))])],
            events=[{"time": 0.3, "function": "Fire"}]), [go("Hover", exit_time=0.95, duration=0.1)]),
    ], "Hover", [go("Breath", [cond("Attack", "If")], duration=0.05),
                 go("FireBall", [cond("AttackBall", "If")], duration=0.05)])

    # Enemy robot on foot: "Run" and "Shoot" from its behaviour, "Dead" at death, "Hit" from player shots.
    legs = lambda length, a: [curve("Body/LegL", rotation=[(0, (a, 0, 0)), (length / 2, (-a, 0, 0)), (length, (a, 0, 0))]),
                              curve("Body/LegR", rotation=[(0, (-a, 0, 0)), (length / 2, (a, 0, 0)), (length, (-a, 0, 0))])]
    enemy_params = [p("Run", "bool", False), p("Shoot", "bool", False), p("Dead", "bool", False), p("Hit", "trigger")]
    dead_t = go("Dead", [cond("Dead", "If")], duration=0.1)
    out["EnemyRobot"] = controller("EnemyRobot", enemy_params, [
        state("Idle", clip("EnemyIdle", 2.0, [curve("Body", position=[(0, (0, 0, 0)), (1, (0, 0.03, 0)), (2, (0, 0, 0))])],
                           loop=True),
              [go("Run", [cond("Run", "If"), cond("Shoot", "IfNot")]), go("Shoot", [cond("Shoot", "If")])]),
        state("Run", clip("EnemyRun", 0.7, legs(0.7, 30) + [curve("Body", rotation=[(0, (8, 0, 0))])], loop=True),
              [go("Idle", [cond("Run", "IfNot")]), go("Shoot", [cond("Shoot", "If")])]),
        state("Shoot", clip("EnemyShoot", 0.4, [curve("Body/Gun", position=[(0, (0.55, 1.35, 0.35)), (0.1, (0.55, 1.35, 0.25)),
                                                                            (0.4, (0.55, 1.35, 0.35))])], loop=True),
              [go("Run", [cond("Shoot", "IfNot"), cond("Run", "If")]), go("Idle", [cond("Shoot", "IfNot"), cond("Run", "IfNot")])]),
        state("Hit", clip("EnemyHit", 0.35, [curve("Body", rotation=[(0, (0, 0, 0)), (0.12, (-12, 0, 0)), (0.35, (0, 0, 0))])]),
              [go("Idle", exit_time=0.95, duration=0.05)]),
        state("Dead", clip("EnemyDead", 1.0, [curve("Body", position=[(0, (0, 0, 0)), (1.0, (0, 0.2, -0.6))],
                                                    rotation=[(0, (0, 0, 0)), (1.0, (-85, 0, 0))])])),
    ], "Idle", [dead_t, go("Hit", [cond("Hit", "If"), cond("Dead", "IfNot")], duration=0.05)])

    # Enemy bike: it rides; its gun is always ready (EnemyWeaponAim reads "Shoot").
    out["EnemyBike"] = controller("EnemyBike", [p("Shoot", "bool", True)], [
        state("Ride", clip("BikeRide", 0.6, [curve("Body", position=[(0, (0, 0, 0)), (0.3, (0, 0.04, 0)), (0.6, (0, 0, 0))])],
                           loop=True)),
    ], "Ride")
    out["EnemyVehicle"] = controller("EnemyVehicle", enemy_params, [
        state("Drive", clip("VehicleDrive", 0.5, [curve("Body", position=[(0, (0, 0, 0)), (0.25, (0, 0.03, 0)), (0.5, (0, 0, 0))])],
                            loop=True)),
    ], "Drive", [go("Drive", [cond("Hit", "If")], duration=0.05)])

    out["Coin"] = controller("Coin", [], [
        state("Spin", clip("CoinSpin", 1.5, [curve("Mesh", rotation=[(0, (0, 0, 0)), (0.75, (0, 180, 0)), (1.5, (0, 360, 0))],
                                                   position=[(0, (0, 0, 0)), (0.75, (0, 0.15, 0)), (1.5, (0, 0, 0))])],
                           loop=True))], "Spin")
    out["CutScene"] = controller("CutScene", [], [state("FlyOver", flyover_clip())], "FlyOver")
    return out


def flyover_clip():
    """The intro: 55 s around the city, low over the roads, up past the towers, down to the start point."""
    points = [
        (0, (-140, 60, -140), (20, 45, 0)), (8, (-60, 52, -125), (22, 20, 0)), (16, (40, 48, -110), (20, -20, 0)),
        (24, (120, 55, -40), (24, -70, 0)), (32, (110, 46, 60), (20, -140, 0)), (40, (20, 52, 120), (26, 160, 0)),
        (47, (-70, 46, 40), (24, 120, 0)), (55, (0, 6, -30), (8, 0, 0)),
    ]
    return clip("CutSceneFlyOver", 55.0, [curve("Camera", position=[(t, p_) for t, p_, _ in points],
                                                rotation=[(t, r) for t, _, r in points])])


# ---------------------------------------------------------------- prefabs

def self_destroying(name, comps, lifetime, children=None):
    return {"object": obj(name, comps + [{"type": "Destroy", "lifetime": lifetime}], children)}


def prefab(name, data):
    path = "%s/%s.json" % (PREFABS, name)
    write(path, data)
    return path


def explosion_object(name, active=True, big=True):
    """A fireball that swells and fades, a white-hot flash at its heart, sparks and debris thrown wide and
    falling, and smoke that rises and lingers after."""
    scale = 1.0 if big else 0.6
    return obj(name, [particles(0, 9 * scale, 0.9, 80, [1, 0.75, 0.3, 1], [0.6, 0.1, 0, 0], size=1.6 * scale, end_size=2.8,
                                looping=False, burst=int(70 * scale), material="Fire", world=True, duration=1)],
               [obj("Flash", [particles(0, 1.5, 0.22, 90, [1, 1, 0.85, 1], [1, 0.6, 0.2, 0], size=4.5 * scale, end_size=1.6,
                                        looping=False, burst=6, material="Fire", world=True, duration=0.3)]),
                obj("Sparks", [particles(0, 16 * scale, 1.1, 75, [1, 0.9, 0.5, 1], [1, 0.35, 0.05, 0], size=0.22, end_size=0.4,
                                         looping=False, burst=int(60 * scale), world=True, duration=1.2, gravity=0.9)]),
                obj("Debris", [particles(0, 8 * scale, 1.4, 60, [0.15, 0.13, 0.12, 1], [0.1, 0.1, 0.1, 0], size=0.3, end_size=0.8,
                                         looping=False, burst=int(25 * scale), material="Smoke", world=True, duration=1.5,
                                         gravity=1.2)]),
                obj("Smoke", [particles(0, 3 * scale, 2.6, 60, [0.35, 0.33, 0.32, 0.85], [0.2, 0.2, 0.2, 0], size=1.8 * scale,
                                        end_size=3.5, looping=False, burst=int(35 * scale), material="Smoke", world=True,
                                        duration=2, gravity=-0.05)])],
               active=active, transform=tf(rotation=[-90, 0, 0]))


# A pickup's trigger is a column from a little above the pickup down to 2.2 m below it. A dead enemy's
# drop hangs 2 m above the spot where it fell, higher than the car (its colliders top at about 1.5 m)
# and the animal (about 1.55 m) reach; the column takes it down to the ground so that every form picks
# up every drop by driving or walking through it. Pickups placed lower simply reach into the ground.
PICKUP_REACH_BELOW = 2.2
PICKUP_REACH_ABOVE = 0.4


def pickup_trigger(width, depth):
    height = PICKUP_REACH_BELOW + PICKUP_REACH_ABOVE
    return box((width, height, depth), (0, PICKUP_REACH_ABOVE - height / 2, 0), trigger=True)


def prefabs():
    out = {}
    out["Coin"] = prefab("Coin", {"object": obj("Coin", [pickup_trigger(1.4, 1.4),
                                                          {"type": "Animator", "controller": "%s/Coin.controller.json" % ANIM}],
                                               [obj("Mesh", [renderer("Coin")])], tag="Coin")})
    out["HealthPack"] = prefab("HealthPack", {"object": obj("HealthPack", [pickup_trigger(0.9, 0.8),
                                                                           renderer("HealthPack", static=True)], tag="HealthPack")})
    out["DeathSparks"] = prefab("DeathSparks", self_destroying("DeathSparks", [
        particles(0, 7, 0.8, 90, [0.6, 0.9, 1, 1], [0.2, 0.4, 1, 0], size=0.35, end_size=0.2, looping=False, burst=70,
                  world=True, duration=1, gravity=0.6)], 2.0))
    out["DeathSmoke"] = prefab("DeathSmoke", self_destroying("DeathSmoke", [
        particles(0, 2.5, 2.0, 50, [0.3, 0.3, 0.3, 0.9], [0.15, 0.15, 0.15, 0], size=1.4, end_size=3, looping=False, burst=35,
                  material="Smoke", world=True, duration=2, gravity=-0.05)], 3.0))
    out["DeathFlash"] = prefab("DeathFlash", self_destroying("DeathFlash", [
        particles(0, 5, 0.5, 90, [1, 1, 0.7, 1], [1, 0.4, 0.1, 0], size=1.0, end_size=2.5, looping=False, burst=25,
                  material="Fire", world=True, duration=0.5)], 1.5))
    boom = explosion_object("Explosion")
    boom["components"].append({"type": "Destroy", "lifetime": 2.5})
    out["Explosion"] = prefab("Explosion", {"object": boom})
    # A shot's hit: a short bright flash and a spray of sparks that fall.
    out["BulletHit"] = prefab("BulletHit", self_destroying("BulletHit", [
        particles(0, 7, 0.35, 70, [1, 0.9, 0.5, 1], [1, 0.3, 0, 0], size=0.16, end_size=0.5, looping=False, burst=22,
                  world=True, duration=0.4, gravity=0.8)],
        0.6, [obj("Flash", [particles(0, 0.5, 0.1, 90, [1, 1, 0.8, 1], [1, 0.5, 0.1, 0], size=1.1, end_size=0.5, looping=False,
                                      burst=3, material="Fire", world=True, duration=0.15)])]))

    # Projectile templates.
    out["EnemyBullet"] = prefab("EnemyBullet", {"object": obj("EnemyBullet", [
        {"type": "RayShoot", "Enemy": True, "Damage": 8, "Range": 90, "LifeTime": 0.12,
         "Explosion": "%s/BulletHit.json" % PREFABS, "Trail": {"path": "EnemyBullet", "component": "LineRenderer"},
         "IgnoreTag": ["Enemy", "EnemyCar"], "TargetTag": ["Player"]},
        {"type": "LineRenderer", "startWidth": 0.06, "endWidth": 0.03, "startColor": [1, 0.6, 0.3, 1],
         "endColor": [1, 0.2, 0.1, 0.4], "materials": [mat("Tracer")]},
    ], tag="EnemyShot")})
    out["Rocket"] = prefab("Rocket", {"object": obj("Rocket", [
        {"type": "Rigidbody", "mass": 2, "useGravity": False},
        sphere(0.25),
        {"type": "WeaponProjectile", "Speed": 32, "LifeTime": 0},
        {"type": "Damage", "Explosive": True, "ExplosionRadius": 6, "ExplosionForce": 600, "Damage": 40,
         "TimeActive": 5, "IgnoreTag": ["Enemy", "EnemyCar"], "isPlayer": False},
        renderer(mesh="Capsule", materials=["Rocket"]),
    ], [obj("Flame", [particles(60, 2, 0.3, 10, [1, 0.7, 0.2, 1], [1, 0.2, 0, 0], size=0.4, material="Fire", world=True)],
            transform=tf((0, 0, -0.5), rotation=[0, 180, 0]))],
        tag="EnemyShot", transform=tf(scale=(0.3, 0.3, 0.3)))})
    out["Bomb"] = prefab("Bomb", {"object": obj("Bomb", [
        {"type": "Rigidbody", "mass": 8},
        sphere(0.35),
        {"type": "WeaponProjectile", "Speed": 16, "LifeTime": 0},
        {"type": "Damage", "Explosive": True, "ExplosionRadius": 8, "ExplosionForce": 900, "Damage": 60,
         "TimeActive": 4, "IgnoreTag": ["Enemy", "EnemyCar"], "isPlayer": False},
        renderer(mesh="Sphere", materials=["EnemyJoint"]),
    ], tag="EnemyShot", transform=tf(scale=(0.7, 0.7, 0.7)))})
    out["Missile"] = prefab("Missile", {"object": obj("Missile", [
        {"type": "Rigidbody", "mass": 2, "useGravity": False},
        sphere(0.3),
        {"type": "WeaponProjectile", "Speed": 45, "Homing": True, "TurnSpeed": 140, "LifeTime": 0},
        {"type": "Damage", "Explosive": True, "isPlayer": True, "ExplosionRadius": 9, "ExplosionForce": 1200, "Damage": 150,
         "TimeActive": 4, "IgnoreTag": ["Player", "PlayerCar"]},
        renderer(mesh="Capsule", materials=["Missile"]),
    ], [obj("Flame", [particles(80, 2, 0.35, 8, [0.7, 0.9, 1, 1], [0.3, 0.5, 1, 0], size=0.5, material="Fire", world=True)],
            transform=tf((0, 0, -0.6), rotation=[0, 180, 0]))],
        tag="PlayerShot", transform=tf(scale=(0.35, 0.35, 0.35)))})
    out["FireBall"] = prefab("FireBall", {"object": obj("FireBall", [
        {"type": "Rigidbody", "mass": 2, "useGravity": False},
        sphere(0.6),
        {"type": "WeaponProjectile", "Speed": 30, "LifeTime": 0},
        {"type": "Damage", "Explosive": True, "isPlayer": True, "ExplosionRadius": 7, "ExplosionForce": 800, "Damage": 120,
         "TimeActive": 3, "IgnoreTag": ["Player", "PlayerCar"]},
        particles(90, 0.5, 0.4, 180, [1, 0.6, 0.1, 1], [1, 0.1, 0, 0], size=1.2, material="Fire", world=True),
    ], tag="PlayerShot")})

    # Enemies. Each carries a world-space health bar above it.
    def bar(height, width=1.4):
        return obj("HealthBar", [{"type": "Canvas", "renderMode": "WorldSpace"},
                                 rect((0.5, 0.5), (0.5, 0.5), (0, 0), (140, 16)), {"type": "FaceCamera"}],
                   [ui("Back", [rect((0, 0), (1, 1)), {"type": "Image", "color": "#000000b0"}]),
                    ui("Fill", [rect((0, 0), (1, 1), (0, 0), (-4, -4)),
                                {"type": "Image", "color": "#e74c3c", "imageType": "Filled", "fillMethod": "Horizontal"}])],
                   layer=UI, transform=tf((0, height, 0), scale=(width / 140, width / 140, 1)))

    def hb(root):
        return {"path": root + "/HealthBar/Fill", "component": "Image"}

    def marker(colour):
        return {"type": "MiniMapMarker", "iconColor": colour, "iconSize": 12}

    gun = obj("Gun", [renderer(mesh="Cube", materials=["EnemyJoint"]),
                      {"type": "WeaponLauncher", "Projectile": "%s/EnemyBullet.json" % PREFABS, "FireRate": 0.7,
                       "Muzzle": "EnemyRobot/Body/Gun/Muzzle", "Spread": 2.5}],
              [obj("Muzzle", [particles(0, 1, 0.05, 20, [1, 0.8, 0.3, 1], [1, 0.3, 0, 0], size=0.3, looping=False, play=False)],
                   transform=tf((0, 0, 0.45)))],
              transform=tf((0.55, 1.35, 0.35), scale=(0.12, 0.12, 0.7)))
    body_legs = [obj("LegL", [renderer("EnemyLeg")], transform=tf((-ENEMY_HIP[0], ENEMY_HIP[1], 0))),
                 obj("LegR", [renderer("EnemyLeg")], transform=tf((ENEMY_HIP[0], ENEMY_HIP[1], 0)))]
    out["EnemyRobot"] = prefab("EnemyRobot", {"object": obj("EnemyRobot", [
        {"type": "Rigidbody", "mass": 90, "isKinematic": True},
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2.7, "center": [0, 1.35, 0]},
        {"type": "NavMeshAgent", "speed": 3.5, "angularSpeed": 240, "acceleration": 12, "radius": 0.6, "height": 2.7,
         "stoppingDistance": 1.5},
        {"type": "Animator", "controller": "%s/EnemyRobot.controller.json" % ANIM},
        {"type": "Robot_AI", "Detection_Radius": 55, "Attack_Radius": 22, "wanderRadius": 25, "wanderTimer": 5},
        {"type": "EnemyHealthManager", "Health": 120, "TotalHealth": 120, "HB": hb("EnemyRobot"), "scoreReward": 25},
        marker([1, 0.2, 0.15, 1]),
        {"type": "EnemyWeaponAim"},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
    ], [obj("Body", [renderer("EnemyRobot")], body_legs + [gun]), bar(3.2)], tag="Enemy", layer=ENEMY)})

    bike_gun = obj("Gun", [{"type": "WeaponLauncher", "Projectile": "%s/EnemyBullet.json" % PREFABS, "FireRate": 1.1,
                            "Muzzle": "EnemyBike/Body/Gun", "Spread": 4}], transform=tf((0.3, 1.1, 1.0)))
    out["EnemyBike"] = prefab("EnemyBike", {"object": obj("EnemyBike", [
        {"type": "Rigidbody", "mass": 250, "isKinematic": True},
        box((0.8, 1.6, 2.2), (0, 0.9, 0)),
        {"type": "NavMeshAgent", "speed": 3.5, "angularSpeed": 180, "acceleration": 14, "radius": 0.7, "height": 2,
         "stoppingDistance": 2},
        {"type": "Animator", "controller": "%s/EnemyBike.controller.json" % ANIM},
        {"type": "Robot_AI", "Is_Bike": True, "Detection_Radius": 70, "Attack_Radius": 18, "wanderRadius": 35,
         "wanderTimer": 4},
        {"type": "EnemyHealthManager", "Health": 160, "TotalHealth": 160, "HB": hb("EnemyBike"), "EnemyCar": True,
         "explosion": "EnemyBike/Explosion", "scoreReward": 35},
        marker([1, 0.55, 0.1, 1]),
        {"type": "EnemyWeaponAim"},
    ], [obj("Body", [renderer("EnemyBike")], [bike_gun]), bar(2.7), explosion_object("Explosion", active=False, big=False)],
        tag="EnemyCar", layer=ENEMY_VEHICLE)})

    pod = obj("RocketPod", [{"type": "WeaponLauncher", "Projectile": "%s/Rocket.json" % PREFABS, "FireRate": 4,
                             "Muzzle": "EnemyVehicle/Body/RocketPod", "Spread": 3}], transform=tf((0, 2.1, -0.2)))
    mortar = obj("Mortar", [{"type": "WeaponLauncher", "Projectile": "%s/Bomb.json" % PREFABS, "FireRate": 8,
                             "Muzzle": "EnemyVehicle/Body/Mortar", "Spread": 6}], transform=tf((0, 2.3, -1.6), rotation=[-25, 0, 0]))
    out["EnemyVehicle"] = prefab("EnemyVehicle", {"object": obj("EnemyVehicle", [
        {"type": "Rigidbody", "mass": 3000, "isKinematic": True},
        box((2.4, 2.2, 4.8), (0, 1.1, 0)),
        {"type": "NavMeshAgent", "speed": 3.5, "angularSpeed": 90, "acceleration": 6, "radius": 1.6, "height": 2.5,
         "stoppingDistance": 4},
        {"type": "Animator", "controller": "%s/EnemyVehicle.controller.json" % ANIM},
        {"type": "Robot_AI", "Detection_Radius": 90, "Attack_Radius": 45, "wanderRadius": 40, "wanderTimer": 6},
        {"type": "EnemyHealthManager", "Health": 400, "TotalHealth": 400, "HB": hb("EnemyVehicle"), "EnemyCar": True,
         "explosion": "EnemyVehicle/Explosion", "scoreReward": 60},
        marker([1, 0.1, 0.6, 1]),
        {"type": "EnemyWeaponAim"},
    ], [obj("Body", [renderer("EnemyVehicle")], [pod, mortar]), bar(3.6, 2.2), explosion_object("Explosion", active=False)],
        tag="EnemyCar", layer=ENEMY_VEHICLE)})

    # Traffic: the health sits two levels below the root, on the hull that carries the collider.
    for name, mdl in (("TrafficVehicle", "TrafficCar"), ("TrafficVan", "TrafficVan"), ("TrafficTaxi", "TrafficTaxi")):
        out[name] = prefab(name, {"object": obj(name, [{"type": "Rigidbody", "mass": 1200, "isKinematic": True},
                                                      {"type": "WaypointRider", "movementSpeed": 7}], [
            obj("Body", children=[
                obj("Hull", [box((2.0, 2.0 if mdl == "TrafficVan" else 1.6, 4.5), (0, 1.0, 0)), renderer(mdl),
                             {"type": "EnemyHealthManager", "Health": 80, "TotalHealth": 80, "TrafficCar": True,
                              "explosion": name + "/Body/Hull/Explosion", "scoreReward": 10}],
                    [explosion_object("Explosion", active=False)], tag="EnemyCar", layer=ENEMY_VEHICLE)])])})

    # A destructible building: a unit model scaled by its object; the collapsed heap is the first child.
    for name, mdl in (("Building", "Building"), ("BuildingWarm", "BuildingWarm")):
        out[name] = prefab(name, {"object": obj(name, [
            renderer(mdl, static=True),
            # The standing building's own shape is its collider, for physics and the explosions that can
            # bring it down; it goes with the building when it collapses.
            {"type": "MeshCollider"},
            {"type": "MeshColliderSource"},
            {"type": "NavMeshObstacle", "shape": "Box", "center": [0, 0.5, 0], "size": [1.05, 1, 1.05]},
            {"type": "EnemyHealthManager", "Health": 300, "TotalHealth": 300, "isBuilding": True, "destSound": CLICK},
        ], [obj("Collapsed", [renderer("BuildingCollapsed", static=True)], active=False)], tag="Building")})

    out["Barrel"] = prefab("Barrel", {"object": obj("Barrel", [
        {"type": "Rigidbody", "mass": 25}, {"type": "CapsuleCollider", "radius": 0.36, "height": 1.2, "center": [0, 0.6, 0]},
        renderer("Barrel", static=True)], layer=LOOSE)})
    out["Crate"] = prefab("Crate", {"object": obj("Crate", [
        {"type": "Rigidbody", "mass": 20}, box((1, 1, 1), (0, 0.5, 0)), renderer("Crate", static=True)],
        layer=LOOSE, transform=tf(scale=(1.1, 1.1, 1.1)))})
    return out


# ---------------------------------------------------------------- the level

def ground():
    # Every road piece runs along its own X (those along Z are turned), so one material with its lane
    # markings fits them all; paving runs beside each road between the crossings.
    roads, paving = [], []
    for k, off in enumerate(ROADS):
        roads.append(obj("RoadX%d" % k, [renderer(mesh="Cube", materials=["Road"], static=True)],
                         transform=tf((0, 0.05, off), scale=(WORLD_HALF * 2, 0.1, ROAD_WIDTH))))
        roads.append(obj("RoadZ%d" % k, [renderer(mesh="Cube", materials=["Road"], static=True)],
                         transform=tf((off, 0.06, 0), rotation=[0, 90, 0], scale=(WORLD_HALF * 2, 0.12, ROAD_WIDTH))))
    half = ROAD_WIDTH / 2
    stops = [-WORLD_HALF] + [c for off in ROADS for c in (off, off)] + [WORLD_HALF]
    for k, off in enumerate(ROADS):
        for side in (-1, 1):
            across = off + side * (half + PAVEMENT / 2)
            for j in range(0, len(stops), 2):
                a, b = stops[j], stops[j + 1]
                # Along X the paving reaches the crossing road's edge and takes the corners; along Z it
                # stops at the paving beside the crossing road.
                for axis, inset in (("X", half), ("Z", half + PAVEMENT)):
                    lo = a if a == -WORLD_HALF else a + inset
                    hi = b if b == WORLD_HALF else b - inset
                    mid, length = (lo + hi) / 2, hi - lo
                    pos = (mid, PAVEMENT_TOP / 2, across) if axis == "X" else (across, PAVEMENT_TOP / 2, mid)
                    size = (length, PAVEMENT_TOP, PAVEMENT) if axis == "X" else (PAVEMENT, PAVEMENT_TOP, length)
                    paving.append(obj("Paving%s%d_%d_%d" % (axis, k, side + 1, j // 2),
                                      [renderer(mesh="Cube", materials=["Pavement"], static=True)], transform=tf(pos, scale=size)))
    edge = []
    for name, pos, size in (("North", (0, 2, WORLD_HALF + 1), (WORLD_HALF * 2 + 4, 4, 2)),
                            ("South", (0, 2, -WORLD_HALF - 1), (WORLD_HALF * 2 + 4, 4, 2)),
                            ("East", (WORLD_HALF + 1, 2, 0), (2, 4, WORLD_HALF * 2 + 4)),
                            ("West", (-WORLD_HALF - 1, 2, 0), (2, 4, WORLD_HALF * 2 + 4))):
        edge.append(obj("Wall" + name, [box(size)], transform=tf(pos)))
    return [obj("Ground", [
        renderer(mesh="Cube", materials=["Terrain"], static=True),
        box((1, 1, 1)),
        {"type": "NavMeshSource", "shape": "Box", "size": [1, 1, 1]},
    ], transform=tf((0, -0.5, 0), scale=(WORLD_HALF * 2, 1, WORLD_HALF * 2))),
        obj("Roads", children=roads), obj("Paving", children=paving), obj("Edge", children=edge)]


def free_spot(x, z, half):
    """True when a square of this half size keeps clear of the roads, the start area and the goals."""
    for off in ROADS:
        if abs(x - off) < ROAD_WIDTH / 2 + half + 3 or abs(z - off) < ROAD_WIDTH / 2 + half + 3:
            return False
    if -20 < x < 45 and -70 < z < 90:  # start points and the levels' finish points
        return False
    for (wx, wz, wh) in WATERS:
        if abs(x - wx) < wh + half + 4 and abs(z - wz) < wh + half + 4:
            return False
    return abs(x) + half < WORLD_HALF - 4 and abs(z) + half < WORLD_HALF - 4


WATERS = [(-112, 112, 18), (118, -115, 14), (-40, 128, 8)]


def buildings():
    rng = random.Random(7)
    out = []
    blocks = [-120, -40, 40, 120]
    n = 0
    for bx in blocks:
        for bz in blocks:
            for dx, dz in ((-14, -14), (14, 14), (-14, 14), (14, -14)):
                w = rng.choice([10, 12, 14])
                x, z = bx + dx, bz + dz
                if not free_spot(x, z, w / 2) or rng.random() < 0.35:
                    continue
                h = rng.choice([12, 18, 24, 30, 40])
                kind = "Building" if rng.random() < 0.6 else "BuildingWarm"
                out.append({"prefab": "%s/%s.json" % (PREFABS, kind), "name": "Building%02d" % n,
                            "transform": tf((x, 0, z), rotation=[0, rng.choice([0, 90]), 0], scale=(w, h, w))})
                n += 1
    return obj("Buildings", children=out)


def waters():
    out = []
    for k, (x, z, half) in enumerate(WATERS):
        out.append(obj("Water%d" % k, [
            renderer(mesh="Cube", materials=["Water"], static=True),
            box((1, 30, 1), (0, 0, 0), trigger=True),
            {"type": "NavMeshSource", "shape": "Box", "size": [1, 40, 1], "area": 1},
        ], tag="Water", layer=WATER, transform=tf((x, 0.06, z), scale=(half * 2, 0.1, half * 2))))
    return obj("Water", children=out)


def loose_bodies():
    rng = random.Random(11)
    out = []
    spots = [(12, 8), (-12, 20), (15, -25), (-14, -40), (70, 12), (-70, 15), (88, -70), (-88, 70), (12, 95), (-12, -95),
             (60, -88), (-60, 88), (95, 10), (-95, -14)]
    for k, (x, z) in enumerate(spots):
        kind = "Barrel" if k % 2 else "Crate"
        for j in range(rng.choice([1, 2, 3])):
            out.append({"prefab": "%s/%s.json" % (PREFABS, kind), "name": "%s%02d_%d" % (kind, k, j),
                        "transform": tf((x + j * 1.3, 0.05 + (0 if kind == "Barrel" else j * 0.0), z + rng.uniform(-0.5, 0.5)),
                                        rotation=[0, rng.uniform(0, 90), 0])})
    return obj("LooseBodies", children=out)


def waypoints():
    loop = [(-80, 0, -80), (80, 0, -80), (80, 0, 80), (-80, 0, 80), (-80, 0, -80), (80, 0, -80), (80, 0, 80),
            (-80, 0, 80), (-80, 0, -80)]
    out = [obj("Point%02d" % k, [{"type": "Waypoint"}], transform=tf((x + 2.5, y, z + 2.5))) for k, (x, y, z) in enumerate(loop)]
    return obj("Waypoints", [{"type": "WaypointManager"}], out)


def traffic():
    """Cars go round the ring road, each starting towards a different corner."""
    out = []
    for k, (name, start, index, yaw) in enumerate((("TrafficVehicle", (-77.5, 0, -77.5), 1, 90),
                                                   ("TrafficVan", (82.5, 0, -20), 2, 0),
                                                   ("TrafficTaxi", (20, 0, 82.5), 3, -90))):
        out.append({"prefab": "%s/%s.json" % (PREFABS, name), "name": "%s%d" % (name, k),
                    "transform": tf(start, rotation=[0, yaw, 0]),
                    "overrides": [{"path": "", "component": "WaypointRider", "field": "_targetWaypoint", "value": index}]})
    return obj("Traffic", children=out)


def level_additions(level):
    """Pickups placed in a level, a coin trail along the first road ahead of the start point."""
    (sx, sy, sz), yaw = SPAWNS[level - 1]
    out = []
    fwd = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    for k in range(5):
        d = 6 + 3 * k
        out.append({"prefab": "%s/Coin.json" % PREFABS, "name": "Coin%d" % (k + 1),
                    "transform": tf((sx + fwd[0] * d, 1.2, sz + fwd[1] * d))})
    out.append({"prefab": "%s/HealthPack.json" % PREFABS, "name": "HealthPack1",
                "transform": tf((sx + fwd[0] * 24 + 4, 0.6, sz + fwd[1] * 24))})
    return out


# ---------------------------------------------------------------- forms

FORMS_UI = "GameUI"
# The car and the animal switch; hidden when any form dies, so no form comes back at zero health.
FORM_SWITCHES = [FORMS_UI + "/TransformBtn1", FORMS_UI + "/TransformBtn2"]
# What else goes when a form dies: the shared movement stick and the pause button, so nothing that
# still looks pressable stays on screen until the loss screen and under it.
AT_DEATH = [FORMS_UI + "/Joystick", "Canvas/PauseButton"]


def robot_copies():
    """The four robots, copied from their prefabs into the scene with the form, camera and controls switched
    off: the lineup switches on the chosen one. Paths inside a prefab start at its root; here they start
    at the scene root, so they are rewritten. The on-screen controls move into the gameplay UI, which
    stays hidden until play starts. Returns the robots' parent and the four sets of controls."""
    entries, copies, controls = [], [], []
    for i, path in enumerate(ROBOT_PREFABS):
        with open(os.path.join(CONTENT, path)) as f:
            root = json.load(f)["object"]
        name = "RobotPlayer%d" % i
        base = "Robots/" + name
        ui_base = "%s/RobotControls%d" % (FORMS_UI, i)

        def rewrite(v):
            if isinstance(v, str):
                if v == "RobotPlayer/RobotControls" or v.startswith("RobotPlayer/RobotControls/"):
                    return ui_base + v[len("RobotPlayer/RobotControls"):]
                if v == "RobotPlayer":
                    return base
                if v.startswith("RobotPlayer/"):
                    return base + v[len("RobotPlayer"):]
                return v
            if isinstance(v, list):
                return [rewrite(x) for x in v]
            if isinstance(v, dict):
                return {k: (rewrite(x) if k != "name" else x) for k, x in v.items()}
            return v

        root = rewrite(root)
        root["name"] = name
        by_name = {c["name"]: c for c in root["children"]}
        # The form switches are the gameplay UI's two buttons, not the prefab's empty slot: shooting mode
        # hides them (the car switch as the controller's own button, the animal switch with the other
        # controls), and so does the robot's death.
        slot = ui_base + "/TransformButton"
        for comp in by_name["Robot"]["components"]:
            if comp["type"] == "PlayerController":
                comp["TransformBtn"] = FORM_SWITCHES[0]
                comp["disableControlles"] = comp["disableControlles"] + FORM_SWITCHES[1:]
            if comp["type"] == "HealthManager":
                # The robot's own stick is off in this scene: the shared one goes instead.
                hidden = [c for c in comp["disableControlles"] if c not in (slot, ui_base + "/Joystick")]
                comp["disableControlles"] = hidden + FORM_SWITCHES + AT_DEATH
        by_name["RobotControls"]["children"] = [c for c in by_name["RobotControls"]["children"]
                                                if c["name"] != "TransformButton"]
        for child in ("Robot", "CameraRig", "RobotControls"):
            by_name[child]["active"] = False
        robot = by_name["Robot"]
        for c in robot["children"]:
            if c["name"] == "Body":
                for comp in c["components"]:
                    if comp["type"] == "MeshRenderer":
                        comp["materials"][0] = mat("RobotArmor_robot")
        # The shared movement stick of the gameplay UI drives the robot; its own stick stays off.
        for c in by_name["RobotControls"]["children"]:
            if c["name"] == "Joystick":
                c["active"] = False
            if c["name"] == "MissileButton":
                for comp in c["components"]:
                    if comp["type"] == "Button":
                        comp["onClick"] = [op(base + "/Robot/MissileLauncher", "WeaponLauncher", "Fire")]
        # The robot's missile launcher and the carrier of its shot trail.
        robot["children"].append(obj("MissileLauncher", [
            {"type": "WeaponLauncher", "Projectile": "%s/Missile.json" % PREFABS, "FireRate": 2.5,
             "TargetTags": ["Enemy", "EnemyCar"], "TargetRange": 120}], transform=tf((0, 2.6, 0.8))))
        for c in robot["children"]:
            if c["name"] == "Body":
                upper = [x for x in c["children"] if x["name"] == "UpperBody"][0]
                spawn = [x for x in upper["children"] if x["name"] == "BulletSpawnPoint"][0]
                spawn["children"].append(obj("ShotTrail", [
                    {"type": "TrailRenderer", "time": 0.12, "startWidth": 0.12, "endWidth": 0, "minVertexDistance": 0.2,
                     "materials": [mat("ShotTrail%d" % i)]}], active=False))
        robot["components"].append({"type": "WaterCollision", "coin": CLICK, "hp": CLICK})
        panel = by_name["RobotControls"]
        panel["name"] = "RobotControls%d" % i
        root["children"] = [c for c in root["children"] if c is not panel]
        controls.append(panel)
        copies.append(root)
        entries.append({"Form": base + "/Robot", "Camera": base + "/CameraRig", "Controls": ui_base,
                        "TrailCarrier": base + "/Robot/Body/UpperBody/BulletSpawnPoint/ShotTrail"})
    lineup = {"type": "RobotLineup", "Robots": entries, "Manager": "GamePlayManager", "Switcher": "FormSwitch",
              "Spawner": "GamePlayManager", "Map": "MiniMap"}
    return obj("Robots", [lineup], copies), controls


def animal_form():
    ctl = FORMS_UI + "/AnimalControls"
    return obj("Animal", [
        {"type": "Rigidbody", "mass": 180, "constraints": 80, "angularDrag": 4},
        box((0.9, 1.5, 2.3), (0, 0.75, 0.1)),  # its bottom at the feet, where the ground ray starts
        {"type": "Animator", "controller": "%s/Animal.controller.json" % ANIM, "applyRootMotion": True},
        {"type": "AnimalController", "Mask": ["Default"], "m_GroundCheckDistance": 0.35, "speedforward": 6,
         "speedTurn": 2.5, "speedRun": 7, "rotationSpeed": 90, "fireParticle": "Animal/Mouth/Fire",
         "m_Rigidbody": {"path": "Animal", "component": "Rigidbody"},
         "m_Animator": {"path": "Animal", "component": "Animator"},
         "fireCollider": "Animal/Mouth/FireVolume"},
        {"type": "HealthManager", "playerHealth": 1000, "MaxHealth": 1000, "Zebra": True,
         "playerHealthSlider": {"path": ctl + "/HealthBar", "component": "Image"}, "DamagImg": ctl + "/DamageFlash",
         "disableControlles": [ctl] + FORM_SWITCHES + AT_DEATH},
        {"type": "WaterCollision", "coin": CLICK, "hp": CLICK},
        {"type": "AudioSource", "playOnAwake": False},
    ], [
        obj("Body", [renderer("Animal")]),
        obj("Mouth", children=[
            obj("Fire", [particles(70, 11, 0.6, 12, [1, 0.8, 0.3, 1], [1, 0.15, 0, 0], size=0.5, end_size=2.2, play=False,
                                   material="Fire", world=True)]),
            obj("FireVolume", [box((2, 2, 7), (0, 0, 3.5), trigger=True), {"type": "FireDamage", "damage": 40}],
                active=False),
        ], transform=tf((0, 1.6, 1.6))),
        # Running into enemies tramples them; loose bodies fly aside.
        obj("Trample", [box((1.2, 1.2, 0.6), (0, 0, 0), trigger=True), {"type": "CollisionCheck"}],
            transform=tf((0, 1.0, 1.4))),
    ], tag="Player", layer=PLAYER, active=False, transform=tf((0, 0.05, -12)))


def car_form():
    ctl = FORMS_UI + "/CarControls"
    wheel_list = [{"position": [x, 0.55, z], "steered": z > 0, "driven": z < 0, "braked": True}
                  for x, z in ((-0.95, 1.35), (0.95, 1.35), (-0.95, -1.35), (0.95, -1.35))]
    return obj("Car", [
        {"type": "Rigidbody", "mass": 1200, "angularDrag": 0.5},
        box((1.9, 1.0, 4.3), (0, 0.95, 0)),
        {"type": "Vehicle", "wheels": wheel_list, "wheelRadius": 0.4, "suspensionRestLength": 0.3,
         "suspensionStiffness": 30, "frictionSlip": 9, "rollInfluence": 0.05, "maxEngineForce": 4000,
         "maxBrakeForce": 150, "maxSteerAngle": 32},
        # The stick (or W/S, A/D) drives it; Jump is the hand brake.
        {"type": "CarUserControl"},
        {"type": "HealthManager", "playerHealth": 1000, "MaxHealth": 1000, "Car": True,
         "playerHealthSlider": {"path": ctl + "/HealthBar", "component": "Image"}, "DamagImg": ctl + "/DamageFlash",
         "disableControlles": [ctl] + FORM_SWITCHES + AT_DEATH, "blast": "Car/Blast"},
        {"type": "WaterCollision", "coin": CLICK, "hp": CLICK},
        {"type": "AudioSource", "playOnAwake": False},
    ], [
        obj("Body", [renderer("Car")]),
        # The front bumper crushes enemies it drives into and throws loose bodies away.
        obj("Bumper", [box((2.1, 1.2, 0.8), (0, 0, 0), trigger=True), {"type": "CollisionCheck"}],
            transform=tf((0, 0.9, 2.4))),
        explosion_object("Blast", active=False),
    ], tag="PlayerCar", layer=PLAYER, active=False, transform=tf((0, 0.3, -12)))


def transformation_model(name, pose, other_parts, controller_path):
    """A separate model that plays the switch: robot parts and the other form's panels as animated children."""
    robot_parts = {"Torso": ("Cube", (0.9, 0.8, 0.5), "RobotArmor_robot"), "Head": ("Cube", (0.5, 0.4, 0.45), "RobotArmor_robot"),
                   "ArmL": ("Capsule", (0.24, 0.5, 0.24), "RobotArmor_robot"), "ArmR": ("Capsule", (0.24, 0.5, 0.24), "RobotArmor_robot"),
                   "LegL": ("Cylinder", (0.28, 0.5, 0.28), "RobotJoint"), "LegR": ("Cylinder", (0.28, 0.5, 0.28), "RobotJoint")}
    children = []
    for part_name, (shape, scale, material) in list(robot_parts.items()) + list(other_parts.items()):
        position, rotation = pose[part_name]
        children.append(obj(part_name, [renderer(mesh=shape, materials=[material])],
                            transform=tf(position, rotation=list(rotation), scale=scale)))
    children.append(obj("Visor", [renderer(mesh="Cube", materials=["RobotVisor"])],
                        transform=tf((0, 2.28, 0.24), scale=(0.38, 0.1, 0.02))))
    # While the switch plays, no form camera is on: the model brings its own.
    children.append(obj("ModelCamera", [{"type": "Camera", "fieldOfView": 55}, {"type": "AudioListener"}],
                        tag="MainCamera", transform=tf((3.2, 3.2, -5.5), rotation=[22, -30, 0])))
    return obj(name, [{"type": "Animator", "controller": controller_path},
                      {"type": "AudioSource", "playOnAwake": False}], children, active=False)


def forms_cameras():
    car_cam = obj("CarCamera", [{"type": "Camera", "fieldOfView": 62},
                                {"type": "SmoothFollow", "target": "Car", "distance": 9, "height": 4, "rotationDamping": 3,
                                 "heightDamping": 2}, {"type": "AudioListener"}],
                  tag="MainCamera", active=False, transform=tf((0, 4, -21)))
    animal_cam = obj("AnimalCamera", [{"type": "Camera", "fieldOfView": 60},
                                      {"type": "SmoothFollow", "target": "Animal", "distance": 6.5, "height": 3.2,
                                       "rotationDamping": 4, "heightDamping": 3}, {"type": "AudioListener"}],
                     tag="MainCamera", active=False, transform=tf((0, 3, -18)))
    return [car_cam, animal_cam]


def dragon(level_path):
    # The dragon waits, hovering, until the robot climbs on: then the stick flies it (DragonRide switches
    # its DragonAniamtor on) and its attack buttons show.
    root = level_path + "/Dragon"
    controls = root + "/DragonControls"
    return obj("Dragon", [
        {"type": "Animator", "controller": "%s/Dragon.controller.json" % ANIM, "applyRootMotion": True},
        {"type": "DragonAniamtor", "enabled": False, "m_animator": {"path": root, "component": "Animator"},
         "damageCollider": root + "/Head/BreathVolume", "fireAttack": root + "/Head/Breath"},
        {"type": "DragonRide", "forms": {"path": "FormSwitch", "component": "Transformation"},
         "flight": {"path": root, "component": "DragonAniamtor"}, "saddle": root + "/Saddle",
         "rideButton": controls + "/RideButton", "landButton": controls + "/LandButton",
         "attackButtons": controls + "/Attacks", "rideDistance": 6, "landOffset": 3.5},
        {"type": "WeaponLauncher", "Projectile": "%s/FireBall.json" % PREFABS, "FireRate": 1.5,
         "Muzzle": root + "/Head/Mouth"},
        box((2.4, 2.6, 5), (0, 1.7, 0)),
    ], [
        obj("Body", [renderer("Dragon")]),
        obj("WingL", [renderer("DragonWing")], transform=tf((-0.6, 2.3, 0.1), rotation=[0, -90, 0])),
        obj("WingR", [renderer("DragonWing")], transform=tf((0.6, 2.3, 0.1), rotation=[0, 90, 0])),
        obj("Saddle", transform=tf((0, 3.0, -0.6))),
        obj("Head", children=[
            obj("Breath", [particles(90, 14, 0.7, 10, [1, 0.85, 0.3, 1], [1, 0.1, 0, 0], size=0.7, end_size=3.5, play=False,
                                     material="Fire", world=True)], active=False),
            obj("BreathVolume", [box((3, 3, 11), (0, 0, 5.5), trigger=True), {"type": "FireDamage", "damage": 60}],
                active=False),
            # Fire balls fly where the dragon looks, down onto the road some 25 m ahead; they start clear of
            # its own body, which would set them off at once.
            obj("Mouth", transform=tf((0, 0, 1.3), rotation=[10, 0, 0])),
        ], transform=tf((0, 2.85, 2.7))),
        obj("Crush", [box((2.6, 2.0, 5.2), (0, 0, 0), trigger=True), {"type": "CollisionCheck"}],
            transform=tf((0, 1.6, 0))),
        ui("DragonControls", [{"type": "Canvas", "sortingOrder": 1}, rect((0, 0), (1, 1))], [
            button("RideButton", (0.5, 0), (0, 70), (220, 70), [op(root, "DragonRide", "Ride")],
                   color="#7b241cd0", caption="Ride the dragon", active=False, extra=[hotkey("Dragon")]),
            # Where the form-switch buttons are, which are put away during the ride.
            button("LandButton", (1, 1), (-200, -62), (190, 80), [op(root, "DragonRide", "Land")],
                   color="#7b241cd0", caption="Land", active=False, extra=[hotkey("Dragon")]),
            ui("Attacks", [rect((0, 0), (1, 1))], [
                button("BreathButton", (1, 0), (-150, 150), (150, 150), [op(root, "DragonAniamtor", "fireAtatck")],
                       color="#e67e22c0", caption="Breath", extra=[hotkey("Breath")]),
                button("FireBallButton", (1, 0), (-340, 90), (110, 110), [op(root, "DragonAniamtor", "fireBallAttack")],
                       color="#c0392bc0", caption="Ball", extra=[hotkey("FireBall")]),
            ], active=False),
        ]),
    ], transform=tf((55, 2, -32), rotation=[0, 20, 0]))


def gameplay_ui(robot_controls):
    icon_path = lambda k: "%s/Icon%s.png" % (ICONS, k)
    animal = ui("AnimalControls", [rect((0, 0), (1, 1))], [
        stick(FORMS_UI + "/AnimalControls", "Stick", (0, 0), (200, 200)),
        stick(FORMS_UI + "/AnimalControls", "TurnStick", (1, 0), (-560, 130), size=180, horizontal="Rotate", vertical=""),
        button("RunButton", (1, 0), (-170, 300), (110, 110), [op("Animal", "AnimalController", "Run")],
               color="#27ae60d9", caption="Run"),
        button("WalkButton", (1, 0), (-290, 300), (110, 110), [op("Animal", "AnimalController", "StopRun")],
               color="#16a085d9", caption="Walk"),
        button("JumpButton", (1, 0), (-290, 160), (110, 110), [op("Animal", "AnimalController", "Jump")],
               color="#2e86c1d9", caption="Jump", extra=[hotkey("Jump")]),
        button("FireButton", (1, 0), (-160, 160), (140, 140), [op("Animal", "AnimalController", "FireAttack")],
               color="#e67e22c0", caption="Fire", extra=[hotkey("FireBullets")]),
    ] + health_bar("HealthBar") + [damage_flash()], active=False)
    car = ui("CarControls", [rect((0, 0), (1, 1))], [
        stick(FORMS_UI + "/CarControls", "Stick", (0, 0), (200, 200)),
    ] + health_bar("HealthBar") + [damage_flash()], active=False)
    return ui(FORMS_UI, [rect((0, 0), (1, 1)), {"type": "Canvas", "sortingOrder": -1}], [
        ui("ScoreText", [rect((0, 1), (0, 1), (220, -90), (400, 40)), text("Score: 0/0", 28, align="MiddleLeft")]),
        # The goal line stays in the left column, clear of the objective in the centre.
        ui("GoalText", [rect((0, 1), (0, 1), (190, -126), (340, 44)), text("", 18, "#fdebd0", align="MiddleLeft")]),
        ui("AnimText", [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (300, 80)), text("0", 56, "#f4d03f")], active=False),
        stick(FORMS_UI, "Joystick", (0, 0), (200, 200), extra=[{"type": "CanvasGroup"}]),
        button("TransformBtn1", (1, 1), (-150, -62), (90, 90), [op("FormSwitch", "Transformation", "TransformOptionOne")],
               sprite=icon_path("Car"), color="#ffffff", extra=[hotkey("CarForm")]),
        button("TransformBtn2", (1, 1), (-250, -62), (90, 90), [op("FormSwitch", "Transformation", "TransformOptionTwo")],
               sprite=icon_path("Animal"), color="#ffffff", extra=[hotkey("AnimalForm")]),
    ] + robot_controls + [animal, car], active=False)


def minimap():
    return ui("MiniMap", [{"type": "Canvas", "enabled": False, "sortingOrder": -1}, rect((0, 0), (1, 1))], [
        ui("Frame", [rect((0, 1), (0, 1), (140, -262), (196, 196)), {"type": "Image", "color": "#ffffffc0"}]),
        ui("Map", [rect((0, 1), (0, 1), (140, -262), (188, 188)), {"type": "Image", "color": "#1b2631d8"},
                   {"type": "MiniMap", "worldRange": 90, "rotateWithTarget": True}], [
            ui("Self", [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (14, 14)),
                        {"type": "Image", "color": "#3ddc84", "raycastTarget": False}])]),
    ])


def tutorial_screen():
    return ui("TutorialScreen", [rect((0, 0), (1, 1)), {"type": "Image", "color": "#000000b0"}, {"type": "PanelSwitch"}], [
        ui("Title", [rect((0.5, 0.5), (0.5, 0.5), (0, 160), (900, 80)), text("Animal form", 48, "#3ddc84")]),
        ui("Message", [rect((0.5, 0.5), (0.5, 0.5), (0, 30), (900, 160)),
                       text("Push the stick to walk, Run to gallop, Fire to breathe flames at enemies. "
                            "Tap the robot button to change back.", 26, bold=False)]),
        button("CloseButton", (0.5, 0.5), (0, -130), (220, 70), [op("Canvas/TutorialScreen", "PanelSwitch", "Hide")],
               color="#27ae60", caption="OK"),
    ], active=False)


def cut_scene():
    return obj("CutScene", [{"type": "Animator", "controller": "%s/CutScene.controller.json" % ANIM}], [
        obj("Camera", [{"type": "Camera", "fieldOfView": 55, "depth": 2}, {"type": "AudioListener"}],
            tag="MainCamera", transform=tf((-140, 60, -140), rotation=[20, 45, 0])),
        ui("Caption", [{"type": "Canvas", "sortingOrder": 2}, rect((0, 0), (1, 1))], [
            ui("Bar", [rect((0, 0), (1, 0), (0, 50), (0, 100)), {"type": "Image", "color": "#000000a0"}]),
            ui("Text", [rect((0, 0), (1, 0), (0, 50), (0, 100)),
                        text("Enemy machines have taken the city. Transform, fight, survive.", 30)]),
            button("SkipButton", (1, 0), (-130, 160), (200, 64), [op("GamePlayManager", "GamePlayManager", "SkipCutScene")],
                   color="#0d1b2ac0", caption="Skip  \uf050"),
        ]),
    ], active=False)


def manager(points):
    robot0 = "Robots/RobotPlayer0"
    enemy = lambda n: "%s/%s.json" % (PREFABS, n)
    return obj("GamePlayManager", [
        {"type": "GamePlayManager",
         "SpawnPoints": ["SpawnPoints/Level%d" % (k + 1) for k in range(LEVELS)],
         "Player": robot0 + "/Robot", "Animal": "Animal", "Car": "Car", "RobotToCar": "RobotToCar",
         "RobotToAnimal": "RobotToAnimal", "ins": {"path": FORMS_UI + "/GoalText", "component": "Text"},
         "RobotTextures": ["%s/RobotSkin%d.json" % (TEX, i) for i in range(4)],
         "AnimalTextures": ["%s/AnimalSkin%d.json" % (TEX, i) for i in range(4)],
         "CarTextures": ["%s/CarSkin%d.json" % (TEX, i) for i in range(4)],
         "LevelPoints": points,
         "Effects": [enemy("DeathSparks"), enemy("DeathSmoke"), enemy("DeathFlash")],
         "AnimText": {"path": FORMS_UI + "/AnimText", "component": "Text"},
         "healthPack": enemy("HealthPack"), "coin": enemy("Coin"),
         "bulletCannon": robot0 + "/Robot/Body/UpperBody/BulletSpawnPoint/ShotTrail",
         "bulletmat": [mat("ShotTrail%d" % i) for i in range(4)],
         "skyMat": [mat("SkyDay"), mat("SkyDusk"), mat("SkyNight")],
         "cutSceneObj": "CutScene", "canvasObj": FORMS_UI, "minimapObj": "MiniMap", "robotCam": robot0 + "/CameraRig"},
        {"type": "Enemy_Wave_Spawner",
         "Enemy_types": [enemy("EnemyRobot"), enemy("EnemyRobot"), enemy("EnemyBike")],
         "Enemy_typesBus": [enemy("EnemyVehicle"), enemy("EnemyBike"), enemy("EnemyBike")],
         "Enemy_typesRobot": [enemy("EnemyRobot")],
         "Enemy_typesWar": [enemy("EnemyRobot"), enemy("EnemyVehicle"), enemy("EnemyBike"), enemy("EnemyRobot")],
         "Player": robot0 + "/Robot", "scoreText": {"path": FORMS_UI + "/ScoreText", "component": "Text"}},
        {"type": "AudioSource", "playOnAwake": False},
    ])


def form_switch():
    robot0 = "Robots/RobotPlayer0"
    icon_path = lambda k: "%s/Icon%s.png" % (ICONS, k)
    return obj("FormSwitch", [{
        "type": "Transformation", "RobotPlayer": True, "AnimalPlayer": False, "CarPlayer": False,
        "PlayerCamera": robot0 + "/CameraRig", "CarCamera": "CarCamera", "AnimalCamera": "AnimalCamera",
        "Player": robot0 + "/Robot", "Car": "Car", "Animal": "Animal",
        "PlayerControl": FORMS_UI + "/RobotControls0", "CarControl": FORMS_UI + "/CarControls",
        "AnimalControl": FORMS_UI + "/AnimalControls", "Joystick": FORMS_UI + "/Joystick",
        "TransformBtn1": FORMS_UI + "/TransformBtn1", "TransformBtn2": FORMS_UI + "/TransformBtn2",
        "tutorialScreen": "Canvas/TutorialScreen", "RobotToCar": "RobotToCar", "RobotToAnimal": "RobotToAnimal",
        "CarTrnsfrm": icon_path("Car"), "RobotTrnsfrm": icon_path("Robot"), "AnimalTrnsfrm": icon_path("Animal"),
        "map": "MiniMap/Map", "Sound": [CLICK, STEP_L, STEP_R], "currentPlayer": robot0 + "/Robot"}])


def environment():
    return obj("Environment", [{"type": "SceneEnvironment", "skybox": mat("SkyDay"), "ambientLight": [0.42, 0.44, 0.48, 1]}],
               [obj("Sun", [{"type": "Light", "lightType": "Directional", "color": [1, 0.96, 0.88, 1], "intensity": 1.05}],
                    transform=tf((0, 50, 0), rotation=[50, -35, 0]))])


# Root objects this script owns in the scene, and the children it adds to hand-authored objects.
OWNED_ROOTS = ["Environment", "World", "Waypoints", "SpawnPoints", "GamePlayManager", "WeaponPool", "FormSwitch",
               "Robots", "Animal", "Car", "RobotToCar", "RobotToAnimal", "CarCamera", "AnimalCamera", "CutScene",
               FORMS_UI, "MiniMap"]
LEVEL_CHILDREN = ["Coin%d" % k for k in range(1, 6)] + ["HealthPack1", "Dragon"]
CANVAS_CHILDREN = ["TutorialScreen"]


def scene():
    full = os.path.join(CONTENT, SCENE)
    with open(full) as f:
        data = json.load(f)
    objects = [o for o in data["objects"] if o.get("name") not in OWNED_ROOTS]
    for o in objects:
        if o.get("name") == "Levels":
            for k, level in enumerate(o["children"]):
                level["children"] = [c for c in level["children"] if c.get("name") not in LEVEL_CHILDREN]
                level["children"] += level_additions(k + 1)
                if k + 1 == LEVELS:
                    level["children"].append(dragon("Levels/Level%d" % (k + 1)))
        if o.get("name") == "Canvas":
            o["children"] = [c for c in o["children"] if c.get("name") not in CANVAS_CHILDREN]
            o["children"].append(tutorial_screen())
            for comp in o["components"]:
                if comp["type"] == "Canvas":
                    comp["sortingOrder"] = 10  # result screens and pause menu above every control
    robots, robot_controls = robot_copies()
    spawn_points = obj("SpawnPoints", children=[
        obj("Level%d" % (k + 1), transform=tf(pos, rotation=[0, yaw, 0])) for k, (pos, yaw) in enumerate(SPAWNS)])
    world = obj("World", children=ground() + [buildings(), waters(), loose_bodies(), traffic()])
    car_parts = {"Hood": ("Cube", (1.8, 0.12, 1.3), "CarBody_car"), "Roof": ("Cube", (1.7, 0.1, 1.9), "CarBody_car"),
                 "SideL": ("Cube", (0.1, 0.6, 3.8), "CarBody_car"), "SideR": ("Cube", (0.1, 0.6, 3.8), "CarBody_car"),
                 "WheelFL": ("Cylinder", (0.8, 0.17, 0.8), "Tyre"), "WheelFR": ("Cylinder", (0.8, 0.17, 0.8), "Tyre"),
                 "WheelRL": ("Cylinder", (0.8, 0.17, 0.8), "Tyre"), "WheelRR": ("Cylinder", (0.8, 0.17, 0.8), "Tyre")}
    animal_parts = {"Neck": ("Cylinder", (0.32, 0.45, 0.32), "AnimalHide_animal"),
                    "Hide": ("Capsule", (0.78, 0.95, 0.72), "AnimalHide_animal"),
                    "Tail": ("Cylinder", (0.06, 0.3, 0.06), "AnimalDark"), "Mane": ("Cube", (0.08, 0.25, 0.7), "AnimalDark")}
    added = [
        environment(), world, waypoints(), spawn_points,
        manager(LEVEL_POINTS),
        obj("WeaponPool", [{"type": "WeaponObjectPool", "maxPerTemplate": 256}]),
        form_switch(), robots, animal_form(), car_form(),
        transformation_model("RobotToCar", dict(ROBOT_POSE, **CAR_PARTS_IN_ROBOT), car_parts,
                             "%s/RobotToCar.controller.json" % ANIM),
        transformation_model("RobotToAnimal", dict(ROBOT_POSE, **ANIMAL_PARTS_IN_ROBOT), animal_parts,
                             "%s/RobotToAnimal.controller.json" % ANIM),
    ] + forms_cameras() + [cut_scene(), gameplay_ui(robot_controls), minimap()]
    data["objects"] = objects + added
    write(SCENE, data)


def layers():
    path = os.path.join(CONTENT, "config/layers.json")
    with open(path) as f:
        table = json.load(f)
    for number, name in (("8", "Loose"), ("10", "Enemy"), ("11", "EnemyVehicle")):
        table["layers"].setdefault(number, name)
    with open(path, "w") as f:
        json.dump(table, f, indent=4)
        f.write("\n")


if __name__ == "__main__":
    textures()
    town_pictures()
    for kind in ("car", "robot", "animal", "failed"):
        icon(kind)
    round_badge()
    materials()
    models()
    animations()
    prefabs()
    scene()
    layers()
