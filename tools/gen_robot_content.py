#!/usr/bin/env python3
"""Writes the robot player's content: its state machine, clips, clip-override tables, the four robot
prefabs (robot, camera rig and on-screen controls in one object) and the robot's footstep sounds. Run
from the repository root:

    python3 tools/gen_robot_content.py

The output is committed; the game loads the files, never this script."""
import json
import math
import os
import random
import struct
import wave

ANIM = "animation/robot"
CLIPS = ANIM + "/clips"
PREFABS = "prefabs/robot"
CONTROLLER = ANIM + "/Robot.controller.json"

SOUNDS = "sounds"
FOOTSTEPS = {"left": SOUNDS + "/FootstepLeft.wav", "right": SOUNDS + "/FootstepRight.wav"}
HIT_SOUND = SOUNDS + "/PlayerHit.wav"  # every player form's hit sound; the gameplay generator uses it too
SOUND_RATE = 16000

ATTACK_ROWS = ["Melee1", "Melee2", "MeleeSpecial", "Sword1", "Sword2", "SwordSpecial"]
SPECIAL_ROWS = ["Special%d" % n for n in range(1, 11)]


def write(path, data):
    full = os.path.join("content", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def rot_curve(path, keys):
    return {"path": path, "rotation": [{"time": t, "value": v} for t, v in keys]}


# ---------------------------------------------------------------- sounds

def footstep(seed, thump_hz):
    """A heavy metal foot: a low thump that falls in pitch, a short scrape of noise, a faint ring."""
    rng = random.Random(seed)
    n = int(SOUND_RATE * 0.18)
    out = []
    phase = 0.0
    noise = 0.0
    for i in range(n):
        t = i / SOUND_RATE
        phase += 2 * math.pi * thump_hz * (1.0 - 0.45 * min(1.0, t / 0.08)) / SOUND_RATE
        thump = math.sin(phase) * math.exp(-28.0 * t)
        noise = 0.6 * noise + 0.4 * rng.uniform(-1.0, 1.0)  # softened white noise
        scrape = noise * math.exp(-70.0 * t)
        ring = math.sin(2 * math.pi * 1320 * t) * math.exp(-40.0 * t)
        attack = min(1.0, t / 0.002)
        out.append(attack * (0.7 * thump + 0.35 * scrape + 0.06 * ring))
    return out


def hit(seed):
    """Being hit: a dull metal knock with a short crackle, falling in pitch."""
    rng = random.Random(seed)
    n = int(SOUND_RATE * 0.22)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SOUND_RATE
        phase += 2 * math.pi * (220.0 - 400.0 * min(t, 0.2)) / SOUND_RATE
        knock = math.sin(phase) * math.exp(-18.0 * t)
        crackle = rng.uniform(-1.0, 1.0) * math.exp(-45.0 * t)
        attack = min(1.0, t / 0.002)
        out.append(attack * (0.6 * knock + 0.3 * crackle))
    return out


def write_wave(path, samples):
    full = os.path.join("content", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SOUND_RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, x)) * 32767)) for x in samples))


def sounds():
    write_wave(FOOTSTEPS["left"], footstep(11, 95.0))
    write_wave(FOOTSTEPS["right"], footstep(12, 88.0))
    write_wave(HIT_SOUND, hit(13))


# ---------------------------------------------------------------- clips

def swing(path, length, axis_deg):
    """A limb that swings out and back."""
    return rot_curve(path, [(0, [0, 0, 0]), (length * 0.4, axis_deg), (length, [0, 0, 0])])


def clips():
    out = {}
    out["Idle"] = {"name": "Idle", "length": 2.0, "loop": True,
                   "curves": [rot_curve("Body/UpperBody/LeftHand", [(0, [0, 0, 0]), (1.0, [4, 0, 0]), (2.0, [0, 0, 0])])]}
    out["Walk"] = {"name": "Walk", "length": 1.0, "loop": True,
                   "curves": [swing("Body/RightKick", 1.0, [30, 0, 0]), swing("Body/LeftKick", 1.0, [-30, 0, 0])],
                   "rootMotion": {"velocity": [{"time": 0, "value": [0, 0, 2.0]}]},
                   "events": [{"time": 0.25, "function": "LeftFoot"}, {"time": 0.75, "function": "RightFoot"}]}
    out["Jump"] = {"name": "Jump", "length": 0.8, "loop": False,
                   "curves": [swing("Body/RightKick", 0.8, [-40, 0, 0]), swing("Body/LeftKick", 0.8, [-40, 0, 0])]}
    # Coming down: legs reaching for the ground, arms out for balance.
    out["Fall"] = {"name": "Fall", "length": 1.0, "loop": True,
                   "curves": [rot_curve("Body/RightKick", [(0, [15, 0, 0])]), rot_curve("Body/LeftKick", [(0, [-10, 0, 0])]),
                              rot_curve("Body/UpperBody/LeftHand", [(0, [0, 0, -35])]),
                              rot_curve("Body/UpperBody/RightHand", [(0, [0, 0, 35])])]}
    out["Dead"] = {"name": "Dead", "length": 1.2, "loop": False,
                   "curves": [rot_curve("Body", [(0, [0, 0, 0]), (1.2, [-85, 0, 0])])]}
    out["AimPose"] = {"name": "AimPose", "length": 1.0, "loop": True,
                      "curves": [rot_curve("Body/UpperBody/RightHand", [(0, [-80, 0, 0])])]}
    out["ShootPose"] = {"name": "ShootPose", "length": 0.2, "loop": True,
                        "curves": [rot_curve("Body/UpperBody/RightHand", [(0, [-80, 0, 0]), (0.1, [-84, 0, 0]),
                                                                          (0.2, [-80, 0, 0])])]}
    # Placeholders: their names are what the override tables replace.
    for row in ATTACK_ROWS + SPECIAL_ROWS:
        out[row] = {"name": row, "length": 0.6, "loop": False}
    # The robots' own attacks.
    out["Punch"] = {"name": "Punch", "length": 0.5, "curves": [swing("Body/UpperBody/RightHand", 0.5, [-90, 0, 0])]}
    out["Jab"] = {"name": "Jab", "length": 0.4, "curves": [swing("Body/UpperBody/LeftHand", 0.4, [-90, 0, 0])]}
    out["Kick"] = {"name": "Kick", "length": 0.6, "curves": [swing("Body/RightKick", 0.6, [-90, 0, 0])]}
    out["SideKick"] = {"name": "SideKick", "length": 0.6, "curves": [swing("Body/LeftKick", 0.6, [-90, 0, -20])]}
    for name, length, t_on in (("SwordSlash", 0.7, 0.1), ("SwordSweep", 0.8, 0.15), ("SwordSpin", 1.0, 0.1)):
        out[name] = {"name": name, "length": length,
                     "curves": [swing("Body/UpperBody/Sword", length, [0, -80, 0])],
                     "events": [{"time": t_on, "function": "ShowTrail", "arg": 0.5},
                                {"time": length * 0.8, "function": "HideTrail"}]}
    # The fists meet the ground at 0.4 s: the camera shakes with the blow.
    out["GroundSlam"] = {"name": "GroundSlam", "length": 1.0,
                         "curves": [swing("Body/UpperBody/RightHand", 1.0, [-150, 0, 0]),
                                    swing("Body/UpperBody/LeftHand", 1.0, [-150, 0, 0])],
                         "events": [{"time": 0.4, "function": "ShakeCamera", "arg": "0.15 0.3"}]}
    out["SpinKick"] = {"name": "SpinKick", "length": 1.0,
                       "curves": [rot_curve("Body", [(0, [0, 0, 0]), (0.5, [0, 180, 0]), (1.0, [0, 360, 0])]),
                                  swing("Body/RightKick", 1.0, [-90, 0, 0])]}
    out["RocketPunch"] = {"name": "RocketPunch", "length": 0.9,
                          "curves": [swing("Body/UpperBody/RightHand", 0.9, [-100, 0, 0])]}
    # The training dummy's body rocks back when punched.
    out["DummyFlinch"] = {"name": "DummyFlinch", "length": 0.35, "loop": False,
                          "curves": [swing("Body", 0.35, [0, 0, -10])]}
    for name, clip in out.items():
        write("%s/%s.json" % (CLIPS, name), clip)


# ---------------------------------------------------------------- state machine

def cond(param, mode, threshold=None):
    c = {"parameter": param, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def attack_transitions():
    """From the ground states into the attacks: "Special" (0..9, drawn every frame) varies the combination."""
    out = []
    for flag, rows in (("Melee", ATTACK_ROWS[:3]), ("Sword", ATTACK_ROWS[3:])):
        out.append({"to": rows[0], "duration": 0.05, "conditions": [cond(flag, "If"), cond("Special", "Less", 5)]})
        out.append({"to": rows[1], "duration": 0.05,
                    "conditions": [cond(flag, "If"), cond("Special", "Greater", 4), cond("Special", "Less", 9)]})
        out.append({"to": rows[2], "duration": 0.05, "conditions": [cond(flag, "If"), cond("Special", "Equals", 9)]})
    return out


def controller():
    params = [
        {"name": "Forward", "type": "float", "default": 0},
        {"name": "Turn", "type": "float", "default": 0},
        {"name": "OnGround", "type": "bool", "default": True},
        {"name": "Jump", "type": "float", "default": 0},
        {"name": "JumpLeg", "type": "float", "default": 0},
        {"name": "Special", "type": "int"},
        {"name": "SpecialBase", "type": "int"},
        {"name": "Melee", "type": "bool"},
        {"name": "Sword", "type": "bool"},
        {"name": "Aim", "type": "bool"},
        {"name": "Shoot", "type": "bool"},
        {"name": "Dead", "type": "trigger"},
    ]
    airborne = {"to": "Airborne", "duration": 0.1, "conditions": [cond("OnGround", "IfNot")]}
    states = [
        # Standing and walking are one state, blended by "Forward": the robot can jump while it walks.
        {"name": "Grounded", "blend": {"parameter": "Forward", "motions": [
            {"clip": CLIPS + "/Idle.json", "threshold": 0}, {"clip": CLIPS + "/Walk.json", "threshold": 0.5}]},
         "transitions": [airborne] + attack_transitions()},
        # In the air, by "Jump" (the vertical speed): the tuck of the take-off, then the fall.
        {"name": "Airborne", "blend": {"parameter": "Jump", "motions": [
            {"clip": CLIPS + "/Fall.json", "threshold": -3}, {"clip": CLIPS + "/Jump.json", "threshold": 1}]},
         "transitions": [{"to": "Grounded", "duration": 0.1, "conditions": [cond("OnGround", "If")]}]},
        {"name": "Dead", "clip": CLIPS + "/Dead.json"},
    ]
    for row in ATTACK_ROWS:
        states.append({"name": row, "clip": "%s/%s.json" % (CLIPS, row),
                       "hooks": [{"type": "AttackBehaviour"}],
                       "transitions": [{"to": "Grounded", "exitTime": 0.95, "duration": 0.05}]})
    any_state = [{"to": "Dead", "canTransitionToSelf": False, "conditions": [cond("Dead", "If")]}]
    for n, row in enumerate(SPECIAL_ROWS, start=1):
        states.append({"name": row, "clip": "%s/%s.json" % (CLIPS, row),
                       "hooks": [{"type": "AnimatorBehaviourSpecial"}],
                       "transitions": [{"to": "Grounded", "exitTime": 0.95, "duration": 0.05}]})
        any_state.append({"to": row, "canTransitionToSelf": False, "duration": 0.05,
                          "conditions": [cond("SpecialBase", "Equals", n)]})
    upper = {"name": "UpperBody", "weight": 1, "ikPass": True, "defaultState": "Relaxed",
             "states": [
                 {"name": "Relaxed", "clip": None,
                  "transitions": [{"to": "Aim", "duration": 0.1, "conditions": [cond("Aim", "If")]}]},
                 {"name": "Aim", "clip": CLIPS + "/AimPose.json",
                  "transitions": [{"to": "Shoot", "duration": 0.05, "conditions": [cond("Shoot", "If")]},
                                  {"to": "Relaxed", "duration": 0.1, "conditions": [cond("Aim", "IfNot")]}]},
                 {"name": "Shoot", "clip": CLIPS + "/ShootPose.json",
                  "transitions": [{"to": "Aim", "duration": 0.05, "conditions": [cond("Shoot", "IfNot")]}]},
             ]}
    write(CONTROLLER, {"parameters": params,
                       "layers": [{"name": "Base", "defaultState": "Grounded", "states": states,
                                   "anyState": any_state}, upper],
                       "ik": {"LeftHand": {"upper": "Body/UpperBody", "lower": "Body/UpperBody/LeftHand",
                                           "end": "Body/UpperBody/LeftHand/LeftGrip"},
                              "RightHand": {"upper": "Body/UpperBody", "lower": "Body/UpperBody/RightHand",
                                            "end": "Body/UpperBody/RightHand/RightGrip"}}})


def dummy_controller():
    """The training dummy of the robot test level: stands, and flinches on the "Hit" trigger of a punch."""
    write(ANIM + "/Dummy.controller.json", {
        "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Dead", "type": "bool"}],
        "layers": [{"name": "Base", "defaultState": "Idle", "states": [
            {"name": "Idle", "transitions": [{"to": "Flinch", "conditions": [cond("Hit", "If")]}]},
            {"name": "Flinch", "clip": CLIPS + "/DummyFlinch.json",
             "transitions": [{"to": "Idle", "exitTime": 0.9, "duration": 0.05}]},
        ]}]})


# ---------------------------------------------------------------- robot models

MODELS = "models"
BODY, JOINT, GLOW = 0, 1, 2  # material slots of a robot model: skinned armour, dark joints, glowing eyes


def part(name, shape, position, scale, material=BODY, rotation=None):
    p = {"name": name, "shape": shape, "position": [round(v, 3) for v in position],
         "scale": [round(v, 3) for v in scale], "material": material}
    if rotation:
        p["rotation"] = [round(v, 3) for v in rotation]
    return p


def block(name, position, size, material=BODY, bevel=0.05, rotation=None):
    """A box with its twelve edges cut back: three crossed boxes, each short of the full size on two axes,
    so every edge shows a lit step instead of a sharp corner."""
    x, y, z = size
    c = min(bevel, x / 3, y / 3, z / 3)
    return [part(name, "Cube", position, (x, y - 2 * c, z - 2 * c), material, rotation),
            part(name + "BevelY", "Cube", position, (x - 2 * c, y, z - 2 * c), material, rotation),
            part(name + "BevelZ", "Cube", position, (x - 2 * c, y - 2 * c, z), material, rotation)]


def mirrored(make):
    """Parts for both sides: `make(side, sign)` with sign -1 on the left (-X) and +1 on the right."""
    return make("Left", -1) + make("Right", 1)


def limbs(shoulder, hip, arm, leg, fist, foot):
    """Arms and legs hanging from the shoulders and hips: shoulder and elbow joints, upper arm, forearm,
    hand; thigh, knee, shin, ankle, foot. Sizes are widths (metres); the heights follow the joints."""
    sx, sy = shoulder
    hx, hy = hip

    def side(label, s):
        out = [part(label + "Shoulder", "Sphere", (s * sx, sy, 0), (arm * 1.6,) * 3, JOINT),
               part(label + "UpperArm", "Capsule", (s * (sx + 0.04), sy - 0.35, 0), (arm, 0.25, arm), BODY, [0, 0, -s * 6]),
               part(label + "Elbow", "Sphere", (s * (sx + 0.07), sy - 0.62, 0.02), (arm * 0.95,) * 3, JOINT),
               part(label + "Forearm", "Cylinder", (s * (sx + 0.08), sy - 0.85, 0.05), (arm * 1.05, 0.2, arm * 1.05), BODY),
               part(label + "Hand", "Cube", (s * (sx + 0.08), sy - 1.12, 0.07), (fist, fist * 1.1, fist), JOINT),
               part(label + "Thigh", "Cylinder", (s * hx, hy - 0.25, 0), (leg, 0.2, leg), BODY),
               part(label + "Knee", "Sphere", (s * hx, hy - 0.5, 0.03), (leg * 0.85,) * 3, JOINT),
               part(label + "Shin", "Cylinder", (s * hx, hy - 0.72, 0), (leg * 0.95, 0.2, leg * 0.95), BODY),
               part(label + "KneePlate", "Cube", (s * hx, hy - 0.55, leg * 0.45), (leg * 0.7, 0.2, 0.06), BODY, [-10, 0, 0])]
        out += block(label + "Foot", (s * hx, 0.07, 0.08), (foot[0], 0.14, foot[1]), JOINT, 0.03)
        return out

    return mirrored(side)


def eyes(y, z, spread, size, shape="Sphere"):
    return mirrored(lambda label, s: [part(label + "Eye", shape, (s * spread, y, z), size, GLOW)])


def robot_scout():
    """Robot 0, the all-rounder: a square chest with a glowing band, a helmet with a visor and an antenna."""
    parts = [part("Pelvis", "Cube", (0, 1.0, 0), (0.6, 0.22, 0.38), JOINT)]
    parts += block("Torso", (0, 1.58, 0), (0.9, 0.72, 0.5), BODY, 0.07)
    parts += block("Abdomen", (0, 1.17, 0.02), (0.6, 0.2, 0.4), BODY, 0.04)
    parts += [part("ChestPanel", "Cube", (0, 1.62, 0.255), (0.6, 0.4, 0.03), JOINT),
              part("ChestLight", "Cube", (0, 1.66, 0.275), (0.46, 0.08, 0.02), GLOW),
              part("Vent", "Cube", (0, 1.5, 0.275), (0.3, 0.05, 0.02), BODY)]
    parts += mirrored(lambda label, s: block(label + "Pad", (s * 0.56, 1.98, 0), (0.36, 0.16, 0.46), BODY, 0.04))
    parts += [part("Neck", "Cylinder", (0, 2.0, 0), (0.2, 0.08, 0.2), JOINT)]
    parts += block("Head", (0, 2.26, 0), (0.46, 0.38, 0.42), BODY, 0.06)
    parts += [part("Visor", "Cube", (0, 2.28, 0.215), (0.38, 0.12, 0.02), JOINT),
              part("VisorGlow", "Cube", (0, 2.28, 0.23), (0.32, 0.06, 0.01), GLOW),
              part("Antenna", "Cylinder", (0.15, 2.6, -0.05), (0.03, 0.15, 0.03), JOINT),
              part("AntennaTip", "Sphere", (0.15, 2.77, -0.05), (0.07, 0.07, 0.07), GLOW)]
    parts += limbs((0.6, 1.87), (0.22, 0.95), 0.22, 0.26, 0.22, (0.28, 0.44))
    return parts


def robot_brawler():
    """Robot 1, the heavy kicker: a barrel chest, dome shoulders, a sunken head with one slit eye, exhausts."""
    parts = [part("Pelvis", "Cube", (0, 1.0, 0), (0.8, 0.26, 0.45), JOINT)]
    parts += block("Torso", (0, 1.6, 0), (1.15, 0.8, 0.62), BODY, 0.1)
    parts += [part("Belly", "Cylinder", (0, 1.22, 0.02), (0.7, 0.1, 0.5), JOINT),
              part("ChestPlate", "Cube", (0, 1.66, 0.32), (0.8, 0.5, 0.04), BODY, [-6, 0, 0]),
              part("Core", "Cylinder", (0, 1.68, 0.345), (0.2, 0.02, 0.2), GLOW, [90, 0, 0])]
    parts += mirrored(lambda label, s: [part(label + "Dome", "Sphere", (s * 0.72, 1.95, 0), (0.55, 0.5, 0.55), BODY),
                                        part(label + "DomeRim", "Cylinder", (s * 0.72, 1.8, 0), (0.58, 0.03, 0.58), JOINT),
                                        part(label + "Exhaust", "Cylinder", (s * 0.3, 2.05, -0.34), (0.14, 0.22, 0.14), JOINT),
                                        part(label + "ExhaustTip", "Cylinder", (s * 0.3, 2.28, -0.34), (0.1, 0.02, 0.1), GLOW)])
    parts += block("Head", (0, 2.12, 0.06), (0.42, 0.3, 0.4), BODY, 0.05)
    parts += [part("Brow", "Cube", (0, 2.22, 0.27), (0.46, 0.06, 0.06), JOINT),
              part("Slit", "Cube", (0, 2.13, 0.265), (0.32, 0.05, 0.02), GLOW),
              part("Jaw", "Cube", (0, 2.0, 0.22), (0.3, 0.08, 0.08), JOINT)]
    parts += limbs((0.75, 1.8), (0.27, 0.95), 0.3, 0.34, 0.34, (0.36, 0.52))
    return parts


def robot_duelist():
    """Robot 2, the swordsman: slim and tall, a tapered chest, a pointed helmet with a V of eyes, fins."""
    parts = [part("Pelvis", "Cube", (0, 1.02, 0), (0.48, 0.2, 0.32), JOINT)]
    parts += block("Torso", (0, 1.68, 0), (0.72, 0.5, 0.42), BODY, 0.06)
    parts += block("Waist", (0, 1.3, 0), (0.42, 0.3, 0.3), BODY, 0.04)
    parts += mirrored(lambda label, s: [part(label + "ChestCut", "Cube", (s * 0.22, 1.52, 0.16), (0.3, 0.3, 0.1), BODY,
                                             [0, 0, s * 35]),
                                        part(label + "Fin", "Cube", (s * 0.22, 1.9, -0.26), (0.06, 0.5, 0.3), JOINT,
                                             [-25, 0, s * 12]),
                                        part(label + "Blade", "Cube", (s * 0.7, 1.05, -0.08), (0.04, 0.45, 0.16), GLOW),
                                        part(label + "Eye", "Cube", (s * 0.08, 2.3, 0.2), (0.14, 0.04, 0.02), GLOW,
                                             [0, 0, -s * 18])])
    parts += [part("ChestLine", "Cube", (0, 1.72, 0.215), (0.05, 0.36, 0.02), GLOW),
              part("Neck", "Cylinder", (0, 2.02, 0), (0.16, 0.08, 0.16), JOINT)]
    parts += block("Head", (0, 2.26, 0), (0.34, 0.32, 0.38), BODY, 0.05)
    parts += [part("Crest", "Cube", (0, 2.47, -0.02), (0.06, 0.18, 0.42), BODY, [15, 0, 0]),
              part("Faceplate", "Cube", (0, 2.2, 0.19), (0.26, 0.12, 0.03), JOINT)]
    parts += limbs((0.5, 1.9), (0.18, 0.95), 0.17, 0.2, 0.17, (0.22, 0.46))
    return parts


def robot_titan():
    """Robot 3, the puncher: a broad heavy frame with a horned head, a shoulder cannon and a glowing core."""
    parts = [part("Pelvis", "Cube", (0, 1.0, 0), (0.7, 0.26, 0.42), JOINT)]
    parts += block("Torso", (0, 1.62, 0), (1.0, 0.82, 0.56), BODY, 0.08)
    parts += [part("CoreRing", "Cylinder", (0, 1.64, 0.285), (0.34, 0.03, 0.34), JOINT, [90, 0, 0]),
              part("Core", "Sphere", (0, 1.64, 0.29), (0.22, 0.22, 0.1), GLOW),
              part("Collar", "Cylinder", (0, 2.04, 0), (0.62, 0.06, 0.5), JOINT),
              part("Cannon", "Cylinder", (0.45, 2.25, -0.05), (0.16, 0.35, 0.16), JOINT, [90, 0, 0]),
              part("CannonMount", "Cube", (0.45, 2.12, -0.1), (0.22, 0.14, 0.3), BODY),
              part("CannonMouth", "Cylinder", (0.45, 2.25, 0.31), (0.1, 0.01, 0.1), GLOW, [90, 0, 0])]
    parts += block("Backpack", (0, 1.66, -0.36), (0.7, 0.6, 0.2), JOINT, 0.04)
    parts += mirrored(lambda label, s: block(label + "Pad", (s * 0.66, 1.97, 0), (0.44, 0.22, 0.56), BODY, 0.05)
                      + [part(label + "Horn", "Cube", (s * 0.2, 2.55, 0), (0.07, 0.3, 0.07), JOINT, [0, 0, -s * 30])])
    parts += block("Head", (0, 2.3, 0.02), (0.44, 0.4, 0.44), BODY, 0.06)
    parts += eyes(2.33, 0.23, 0.1, (0.09, 0.07, 0.03), "Cube")
    parts += [part("Mouth", "Cube", (0, 2.18, 0.225), (0.24, 0.04, 0.02), JOINT)]
    parts += limbs((0.68, 1.86), (0.24, 0.95), 0.27, 0.3, 0.3, (0.32, 0.48))
    return parts


ROBOT_MODELS = [robot_scout, robot_brawler, robot_duelist, robot_titan]
# The glow of each robot's eyes and lights.
GLOWS = [("RobotGlow0", "#5ff3ff"), ("RobotGlow1", "#ffb13b"), ("RobotGlow2", "#8dff5a"), ("RobotGlow3", "#ff5ad9")]


def robot_models():
    for index, make in enumerate(ROBOT_MODELS):
        name, colour = GLOWS[index]
        write("materials/%s.json" % name, {"shader": "Unlit", "color": colour, "mainTexture": "textures/Glow.json"})
        write("%s/Robot%d.json" % (MODELS, index),
              {"materials": [ROBOTS[index]["material"], "materials/RobotJoint.json", "materials/%s.json" % name],
               "parts": make()})


# ---------------------------------------------------------------- robots

# index: attack type, base attacks (row, hit box, clip, damage), specials (hit box, clip, damage), body material
ROBOTS = [
    {"attack": "Melee", "material": "materials/RobotBody_robot.json",
     "base": [("Melee1", "RightHand", "Punch", 20), ("Melee2", "LeftHand", "Jab", 15), ("MeleeSpecial", "RightKick", "Kick", 30)],
     "specials": [("RightHand", "GroundSlam", 60), ("RightKick", "SpinKick", 50), ("RightHand", "RocketPunch", 70)]},
    {"attack": "Melee", "material": "materials/RobotBody_hammer.json",
     "base": [("Melee1", "RightKick", "Kick", 25), ("Melee2", "LeftKick", "SideKick", 25), ("MeleeSpecial", "RightHand", "Punch", 35)],
     "specials": [("RightKick", "SpinKick", 55), ("RightHand", "GroundSlam", 60), ("LeftKick", "SpinKick", 50)]},
    {"attack": "Sword", "material": "materials/RobotBody_viper.json",
     "base": [("Sword1", "Sword", "SwordSlash", 35), ("Sword2", "Sword", "SwordSweep", 30), ("SwordSpecial", "Sword", "SwordSpin", 50)],
     "specials": [("Sword", "SwordSpin", 80), ("Sword", "SwordSlash", 70), ("RightKick", "SpinKick", 50)]},
    {"attack": "Melee", "material": "materials/RobotBody_phantom.json",
     "base": [("Melee1", "RightHand", "Punch", 30), ("Melee2", "RightKick", "Kick", 30), ("MeleeSpecial", "LeftHand", "Jab", 40)],
     "specials": [("RightHand", "RocketPunch", 90), ("RightHand", "GroundSlam", 70), ("RightKick", "SpinKick", 60)]},
]

ROOT = "RobotPlayer"
ROBOT = ROOT + "/Robot"
RIG = ROOT + "/CameraRig"
UI = ROOT + "/RobotControls"


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def tf(position=(0, 0, 0), rotation=None):
    t = {"position": list(position)}
    if rotation:
        t["rotation"] = list(rotation)
    return t


def hit_box_damage(kind):
    """A hit box's component; its damage is what a special hit sends before any attack has set one."""
    return {"type": "HitBoxDamage", "Type": kind, "DamageAmount": 20, "LayerNumber": 10}


def sphere_trigger(radius, center=None):
    c = {"type": "SphereCollider", "isTrigger": True, "radius": radius}
    if center:
        c["center"] = list(center)
    return c


# Where a limb's hit box sits, from the joint its attack clips turn (shoulder or hip). The clips swing
# the joint forward about its x axis, so the fist or foot, hanging below the joint at rest, sweeps up
# through the space in front of the robot's chest and ends about 1.2 m ahead of it: the robot hits what
# it faces, within reach (its own capsule has a radius of 0.45 m, an enemy robot's 0.5 m).
FIST_REACH = 1.2      # metres from the shoulder to the centre of the fist's volume
FIST_RADIUS = 0.35
FOOT_REACH = 1.05     # metres from the hip to the centre of the foot's volume
FOOT_RADIUS = 0.45


def fist_box(side):
    """A hand's hit box: the shoulder sits out at the side; the fist drives in towards the chest line."""
    return sphere_trigger(FIST_RADIUS, (-0.55 * side, -FIST_REACH, 0))


def foot_box(side):
    return sphere_trigger(FOOT_RADIUS, (-0.1 * side, -FOOT_REACH, 0.15))


def particles(rate, speed, lifetime, angle, colour, looping=True, play=False, size=0.1):
    return {"type": "ParticleSystem", "looping": looping, "playOnAwake": play, "emissionRate": rate,
            "startSpeed": speed, "startLifetime": lifetime, "startSize": size, "shapeAngle": angle,
            "startColor": colour, "endColor": [colour[0], colour[1], colour[2], 0], "material": "materials/Sparks.json"}


def robot_object(index, traits):
    sword = traits["attack"] == "Sword"
    hands = [
        obj("RightHand", [fist_box(1), hit_box_damage("RightHand")],
            [obj("RightGrip", transform=tf((0, -0.2, 0)))], layer=9, transform=tf((0.7, 1.05, 0.05))),
        obj("LeftHand", [fist_box(-1), hit_box_damage("LeftHand")],
            [obj("LeftGrip", transform=tf((0, -0.2, 0)))], layer=9, transform=tf((-0.7, 1.05, 0.05))),
    ]
    if sword:
        # Held forward from the right hand; the swings sweep it leftwards across the robot's front.
        hands.append(obj("Sword", [{"type": "BoxCollider", "isTrigger": True, "size": [0.12, 0.12, 1.5],
                                    "center": [0, 0, 0.75]},
                                   hit_box_damage("Sword"),
                                   {"type": "TrailRenderer", "emitting": False, "time": 0.25, "startWidth": 0.3,
                                    "materials": ["materials/SwordTrail.json"]},
                                   {"type": "SwordTrail"}],
                         layer=9, transform=tf((0.55, 1.0, 0.35))))
    upper = obj("UpperBody", children=hands + [
        obj("Gun", [{"type": "MeshRenderer", "mesh": "Cube", "materials": ["materials/RobotJoint.json"]}],
            active=False, transform={"position": [0.75, 1.1, 0.4], "scale": [0.15, 0.15, 0.6]}),
        obj("BulletSpawnPoint", children=[
            obj("Bullets", [particles(5, 40, 0.6, 2, [1, 0.9, 0.4, 1]),
                            {"type": "ParticleCollision", "collidesWith": ["Default", "Enemy", "EnemyVehicle"],
                             "maxCollisionEvents": 16},
                            {"type": "BulletScript", "hitEffect": ROBOT + "/HitSparks"}]),
            # The flash at the barrel while firing: big, short-lived, hot.
            obj("Muzzle", [particles(45, 3, 0.07, 35, [1, 0.85, 0.4, 1], size=0.55) | {"endSize": 0.3}]),
        ], transform=tf((0.75, 1.1, 0.75))),
        # Shooting mode looks over the right shoulder at the height of the head: the robot stands in the
        # lower left of the view, the crosshair in the screen centre clear of its head and shoulder pad,
        # and the aim, 0.65 m right of the robot's middle, still meets what stands straight ahead.
        obj("CamMount", transform=tf((0.65, 1.45, -3.9))),
    ], transform=tf((0, 1.0, 0)))
    body = obj("Body", [{"type": "MeshRenderer", "model": "%s/Robot%d.json" % (MODELS, index),
                         "materials": [traits["material"], "materials/RobotJoint.json",
                                       "materials/%s.json" % GLOWS[index][0]]}],
               [upper,
                obj("RightKick", [foot_box(1), hit_box_damage("RightKick")],
                    layer=9, transform=tf((0.22, 1.0, 0))),
                obj("LeftKick", [foot_box(-1), hit_box_damage("LeftKick")],
                    layer=9, transform=tf((-0.22, 1.0, 0)))],
               layer=9)
    base = [{"ClipName": row, "Type": box, "Clip": "%s/%s.json" % (CLIPS, clip), "Damage": dmg}
            for row, box, clip, dmg in traits["base"]]
    specials = [{"ClipName": SPECIAL_ROWS[k], "Type": box, "Clip": "%s/%s.json" % (CLIPS, clip), "Damage": dmg}
                for k, (box, clip, dmg) in enumerate(traits["specials"])]
    overrides = "%s/Robot%d.overrides.json" % (ANIM, index)
    controller_fields = {
        "type": "PlayerController", "Attack": traits["attack"], "EnemyLayer": 10, "maxSpecialState": len(specials),
        "overrideController": overrides, "BaseAttackAnimationOverrideController": base,
        "SpecialAnimationOverrideController": specials,
        "Trail": {"path": ROBOT + "/Body/UpperBody/Sword", "component": "SwordTrail"} if sword else None,
        "PunchButton": UI + "/PunchButton", "FireBulletButton": UI + "/FireBulletButton",
        "fireModeBtn": {"path": UI + "/FireModeButton", "component": "Button"},
        "touchPannal": UI + "/TouchPanel", "stompButton": UI + "/StompButton", "missileButton": UI + "/MissileButton",
        "TransformBtn": UI + "/TransformButton", "jumpBtn": UI + "/JumpButton",
        "disableControlles": [UI + "/SpecialButton"], "overRideSprite": None,
        "gunMesh": ROBOT + "/Body/UpperBody/Gun", "crossHair": UI + "/CrossHair",
        "muzzle": {"path": ROBOT + "/Body/UpperBody/BulletSpawnPoint/Muzzle", "component": "ParticleSystem"},
        "bullets": {"path": ROBOT + "/Body/UpperBody/BulletSpawnPoint/Bullets", "component": "ParticleSystem"},
        "bulletSpawnPoint": ROBOT + "/Body/UpperBody/BulletSpawnPoint", "fireRate": 5, "DamageShooting": 30,
        "layerMask": ["Default", "Enemy", "EnemyVehicle"], "Range": 120,
        "Red": [1, 0.15, 0.1, 1], "Green": [0.2, 1, 0.3, 1],
        "playerUperBody": ROBOT + "/Body/UpperBody", "uperBodyRotation": [0, 0, 0],
        "dumyUperRotation": ROBOT + "/DumyUperRotation", "camShakeBackSpeed": 4,
        "mainCam": RIG, "camTargetObject": [ROBOT, ROBOT + "/Body/UpperBody/CamMount"],
        "leftFootStep": FOOTSTEPS["left"], "rightFootStep": FOOTSTEPS["right"],
    }
    robot = obj("Robot", [
        {"type": "Rigidbody", "mass": 80, "constraints": 112},
        {"type": "CapsuleCollider", "radius": 0.45, "height": 2.6, "center": [0, 1.3, 0]},
        {"type": "Animator", "controller": CONTROLLER, "overrideController": overrides, "applyRootMotion": True},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
        {"type": "ThirdPersonCharacter", "Mask": ["Default"], "m_GroundCheckDistance": 0.3},
        {"type": "ThirdPersonUserControl", "m_Cam": RIG, "rotationSpeed": 120},
        controller_fields,
        {"type": "HealthManager", "playerHealth": 1000, "MaxHealth": 1000,
         "playerHealthSlider": {"path": UI + "/HealthBar", "component": "Image"}, "DamagImg": UI + "/DamageFlash",
         "disableControlles": [UI + "/PunchButton", UI + "/FireModeButton", UI + "/StompButton", UI + "/SpecialButton",
                               UI + "/JumpButton", UI + "/TransformButton", UI + "/Joystick"],
         "robot": True, "bulletParticles": [ROBOT + "/Body/UpperBody/BulletSpawnPoint/Bullets",
                                            ROBOT + "/Body/UpperBody/BulletSpawnPoint/Muzzle"]},
        {"type": "JumpPower", "partcile": ROBOT + "/LandingBlast", "colider": ROBOT + "/LandingVolume"},
        {"type": "IKControl",
         "LeftHandIK": {"PositionWeight": 1, "RotationWeight": 1, "Target": ROBOT + "/Body/UpperBody/Gun"},
         "RightHandIK": {"PositionWeight": 1, "RotationWeight": 1, "Target": ROBOT + "/Body/UpperBody/Gun"}},
    ], [
        body,
        obj("DumyUperRotation", transform=tf((0, 2.0, 0))),
        obj("LandingBlast", [particles(0, 6, 0.5, 80, [1, 0.8, 0.5, 1], looping=False, play=True)
                             | {"burstCount": 40}], active=False),
        obj("LandingVolume", [sphere_trigger(2.5)], active=False, layer=9),
        obj("HitSparks", [particles(0, 6, 0.35, 70, [1, 1, 0.6, 1], looping=False, size=0.18)
                          | {"burstCount": 26, "simulationSpace": "World", "gravityModifier": 0.8, "endSize": 0.4}]),
    ], tag="Player", layer=9)
    return robot


BUTTON_FACE = "textures/icons/ButtonRound.png"  # drawn by gen_gameplay_content.py
ROUNDED = "textures/ui/Rounded.json"   # rounded panel face (tools/make_render_textures.py)
HIT_EDGE = "textures/ui/HitEdge.json"  # red glow at the screen's edges

# Button colours by action.
RED, ORANGE, AMBER, BLUE, PURPLE, BROWN, GREY = ("#e74c3cd9", "#e67e22d9", "#f39c12d9", "#2e86c1d9", "#8e44add9",
                                                 "#a0522dd9", "#7f8c8dd9")


def button(name, extra=None, active=True, pos=(0, 0), size=(140, 140), caption=None, children=None, color=GREY):
    """A round action button anchored at the bottom-right corner; pos is its centre from the corner."""
    comps = [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": list(pos),
              "sizeDelta": list(size)},
             {"type": "Image", "color": color, "sprite": BUTTON_FACE, "preserveAspect": True}]
    kids = list(children or [])
    if caption:
        kids.insert(0, obj("Label", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Text", "text": caption, "fontSize": 22, "alignment": "MiddleCenter",
                                      "color": "#ffffff", "bold": True, "raycastTarget": False}], layer=5))
    return obj(name, comps + (extra or []), kids or None, active=active, layer=5)


def hotkey(name):
    """Lets the configuration's button `name` (config/input.json) press the on-screen button it sits on."""
    return {"type": "KeyButton", "buttonName": name}


def cooldown(button_name, kind):
    """The overlay child of an ability button: a filled image and the cooldown that locks the button."""
    path = UI + "/" + button_name
    return obj("Cooldown", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                            {"type": "Image", "enabled": False, "color": [0, 0, 0, 0.5], "sprite": BUTTON_FACE,
                             "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0,
                             "raycastTarget": False},
                            {"type": kind, "delay": 0.5,
                             "FillImage": {"path": path + "/Cooldown", "component": "Image"},
                             "SpecialButton": {"path": path, "component": "Button"}}],
               layer=5)


def stomp_special(traits):
    """The special the stomp button starts: the robot's ground slam, else its first special (1-based)."""
    for k, (_, clip, _) in enumerate(traits["specials"]):
        if clip == "GroundSlam":
            return k + 1
    return 1


def controls(traits):
    fire = {"type": "TouchButton", "buttonName": "FireBullets"}
    return obj("RobotControls", [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
                                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
               [
                   # The aiming area is first, so it lies under every button: a press on a button is the
                   # button's, a press elsewhere on the right aims.
                   obj("TouchPanel", [{"type": "RectTransform", "anchorMin": [0.4, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "Image", "color": [1, 1, 1, 0]},
                                      {"type": "TouchLookArea"}], active=False, layer=5),
                   button("PunchButton", [fire], pos=(-150, 150), size=(150, 150), color=RED, caption="Sword" if traits.get("attack") == "Sword" else "Punch"),
                   button("FireBulletButton", [fire, {"type": "Button", "onClick": [
                       {"target": ROBOT, "component": "PlayerController", "op": "ShootBullet"}]}],
                          active=False, pos=(-150, 150), size=(150, 150), color=ORANGE, caption="Fire"),
                   button("FireModeButton", [{"type": "Button", "onClick": [
                       {"target": ROBOT, "component": "PlayerController", "op": "GroundShootingMode"}]}, hotkey("Gun")],
                          pos=(-320, 235), size=(96, 96), color=AMBER, caption="Gun"),
                   button("SpecialButton", [{"type": "Button", "onClick": [
                       {"target": ROBOT, "component": "PlayerController", "op": "SpecialAttack"},
                       {"target": UI + "/SpecialButton/Cooldown", "component": "CountDown", "op": "StartTimer", "arg": 6}]},
                                          hotkey("Special")],
                          pos=(-200, 320), size=(110, 110), color=PURPLE, caption="Special",
                          children=[cooldown("SpecialButton", "CountDown")]),
                   button("StompButton", [{"type": "Button", "onClick": [
                       {"target": ROBOT, "component": "PlayerController", "op": "SpecialAttack",
                        "arg": stomp_special(traits)},
                       {"target": UI + "/StompButton/Cooldown", "component": "CountDownStomp", "op": "StartTimer",
                        "arg": 8}]}, hotkey("Stomp")],
                          pos=(-80, 340), size=(100, 100), color=BROWN, caption="Stomp",
                          children=[cooldown("StompButton", "CountDownStomp")]),
                   button("MissileButton", [{"type": "Button"}], active=False, pos=(-460, 170), size=(96, 96),
                          caption="Missile"),
                   # The form-switch buttons belong to the gameplay scene; shooting mode hides and shows this slot.
                   obj("TransformButton", [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                                            "sizeDelta": [0, 0]}], layer=5),
                   button("JumpButton", [{"type": "TouchButton", "buttonName": "Jump"}], pos=(-340, 90), size=(110, 110),
                          color=BLUE, caption="Jump"),
                   obj("Joystick", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                     "anchoredPosition": [200, 200], "sizeDelta": [260, 260]},
                                    {"type": "Image", "color": [1, 1, 1, 0.3], "sprite": BUTTON_FACE},
                                    {"type": "TouchJoystick"}], layer=5),
                   obj("CrossHair", [{"type": "RectTransform", "sizeDelta": [48, 48]},
                                     {"type": "Image", "color": [0.2, 1, 0.3, 1], "sprite": "textures/ui/IconCrosshair.json",
                                      "raycastTarget": False}],
                       active=False, layer=5),
                   obj("HealthBarBack", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                          "anchoredPosition": [220, -40], "sizeDelta": [366, 34]},
                                         {"type": "Image", "color": "#0d1b2ab0", "sprite": ROUNDED, "imageType": "Sliced",
                                          "raycastTarget": False}], layer=5),
                   obj("HealthBar", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                      "anchoredPosition": [220, -40], "sizeDelta": [360, 28]},
                                     {"type": "Image", "color": [0.24, 0.86, 0.4, 1], "imageType": "Filled",
                                      "fillMethod": "Horizontal", "raycastTarget": False},
                                     {"type": "FillTint"}], layer=5),
                   # A hit: red glow along the screen's edges and a knock (the source plays as it shows).
                   obj("DamageFlash", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                       {"type": "Image", "sprite": HIT_EDGE, "imageType": "Sliced", "raycastTarget": False},
                                       {"type": "AudioSource", "clip": HIT_SOUND, "playOnAwake": True}],
                       active=False, layer=5),
               ], layer=5)


def rig():
    return obj("CameraRig", [
        {"type": "FollowCamera", "Target": ROBOT, "smooth": 0.3, "distance": 6, "height": 2.2, "Angle": 15,
         "lineOfSightMask": ["Default"]},
        {"type": "SmoothMouseLook", "enabled": False, "playerObj": ROBOT},
        {"type": "ShakeObject"},
    ], [obj("Pivot", children=[obj("MainCamera", [{"type": "Camera", "fieldOfView": 60}, {"type": "AudioListener"}], tag="MainCamera")])],
        transform=tf((0, 3, -6)))


def robots():
    for index, traits in enumerate(ROBOTS):
        clips_table = {row: "%s/%s.json" % (CLIPS, clip) for row, _, clip, _ in traits["base"]}
        for k, (_, clip, _) in enumerate(traits["specials"]):
            clips_table[SPECIAL_ROWS[k]] = "%s/%s.json" % (CLIPS, clip)
        write("%s/Robot%d.overrides.json" % (ANIM, index), {"controller": CONTROLLER, "clips": clips_table})
        write("%s/Robot%d.json" % (PREFABS, index),
              {"object": obj(ROOT, children=[robot_object(index, traits), rig(), controls(traits)])})


if __name__ == "__main__":
    sounds()
    clips()
    controller()
    dummy_controller()
    robots()
    robot_models()
