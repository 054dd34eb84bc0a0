#!/usr/bin/env python3
"""Makes the dice animation's skeleton: assets/Anim/Shaizi/shaizi.json (format: docs/anim.md).

The die is thrown in from above, tumbles while it falls (it turns one and a half times and rolls
over its edges: each roll squeezes it along its own axis and shows a new face at the thinnest
moment), lands with a squash, bounces once, rolls onto its final face and settles. Its shadow
grows and darkens as it comes down, and two puffs of dust rise where it lands. "point1" to
"point6" share that motion and differ in the faces shown; each ends on its point and lasts
DURATION seconds.

Bones (y down, degrees clockwise):
    root                  the die's resting centre (the middle of the loader's 50 x 50 box)
      shadow              on the ground below the die
      puffL, puffR        the dust, either side of the shadow
      jump                the height of the throw and the bounce
        squash            at the die's bottom edge, so squash and stretch keep it on the ground
          spin            back at the die's centre: the turn
            roll          the squeeze of rolling over an edge, along the turned die's axis

The output is deterministic. Run from anywhere:
    python3 tools/gen_dice_anim.py [--out FILE]
"""

import argparse
import json
import os
import re

DURATION = 0.9
HALF = 92            # half the die's side in design units (the body picture is 200 x 200)
GROUND = HALF + 6    # where the shadow lies, below the die's centre
PACKAGE = "ui://Dice/"

# The throw: height above the resting place (negative is up) at each time, a fall under gravity
# with one bounce.
FALL = [(0.0, -260), (0.1, -244), (0.2, -195), (0.3, -114), (0.4, 0),
        (0.455, -50), (0.51, -66), (0.565, -50), (0.62, 0)]
# Squash and stretch of the die (x, y) at its bottom edge.
SQUASH = [(0.0, 1, 1), (0.3, 0.94, 1.07), (0.38, 0.9, 1.12), (0.42, 1.2, 0.78),
          (0.5, 0.97, 1.04), (0.6, 0.96, 1.05), (0.64, 1.1, 0.88), (0.72, 0.98, 1.02),
          (0.8, 1, 1)]
# The turn, slowing to a stop upright (540 degrees: every face looks the same upside down).
SPIN = [(0.0, -30), (0.1, 110), (0.2, 240), (0.3, 350), (0.4, 440), (0.51, 505), (0.62, 532),
        (0.72, 540)]
# Rolls over an edge: the die thins to ROLL_THIN along its axis and a new face comes up.
ROLL_TIMES = [0.06, 0.15, 0.24, 0.33, 0.52]
ROLL_THIN = 0.42
ROLL_HALF_WIDTH = 0.04


def faces_for(point):
    """The faces shown before the final one: never the final face, never the same twice running
    (opposite faces of a die add up to 7, so a roll never shows the face opposite the last)."""
    order = [(point + step) % 6 + 1 for step in (2, 4, 1, 3, 0)]
    faces = []
    last = None
    for f in order:
        if f == point or f == last or (last and f + last == 7):
            continue
        faces.append(f)
        last = f
    while len(faces) < len(ROLL_TIMES):
        for f in range(1, 7):
            if f != point and f != faces[-1] and f + faces[-1] != 7:
                faces.append(f)
                break
    faces = faces[: len(ROLL_TIMES)]
    if faces[-1] + point == 7 or faces[-1] == point:
        faces[-1] = next(f for f in range(1, 7)
                         if f not in (point, 7 - point, faces[-2], 7 - faces[-2]))
    return faces


def r(v):
    return round(v, 4)


def animation(point):
    faces = faces_for(point)
    roll = [{"time": 0.0, "x": 1, "y": 1}]
    for t in ROLL_TIMES:
        roll.append({"time": r(t - ROLL_HALF_WIDTH), "x": 1, "y": 1})
        roll.append({"time": r(t), "x": 1, "y": ROLL_THIN})
        roll.append({"time": r(t + ROLL_HALF_WIDTH), "x": 1, "y": 1})
    # The face that starts the throw, then a new one at the thinnest moment of every roll.
    face = [{"time": 0.0, "name": "face%d" % faces[0]}]
    for t, f in zip(ROLL_TIMES, faces[1:] + [point]):
        face.append({"time": r(t), "name": "face%d" % f})
    shadow_scale, shadow_color = [], []
    for t, y in FALL:
        near = 1 + y / 260 * 0.55  # 1 on the ground, 0.45 at the top of the throw
        shadow_scale.append({"time": r(t), "x": r(near), "y": r(near)})
        shadow_color.append({"time": r(t), "color": "#FFFFFF%02X" % round(255 * (0.25 + 0.75 * near))})
    puffs = {}
    for bone, direction in (("puffL", -1), ("puffR", 1)):
        puffs[bone] = {
            "translate": [{"time": 0.0, "x": 0}, {"time": 0.4, "x": 0},
                          {"time": 0.75, "x": direction * 46, "y": -18}],
            "scale": [{"time": 0.0, "x": 0.4, "y": 0.4}, {"time": 0.4, "x": 0.4, "y": 0.4},
                      {"time": 0.75, "x": 1.25, "y": 1.1}],
        }
    puff_color = [{"time": 0.0, "color": "#FFFFFF00"}, {"time": 0.4, "color": "#FFFFFF00"},
                  {"time": 0.46, "color": "#FFFFFFD0"}, {"time": 0.8, "color": "#FFFFFF00"}]
    return {
        "duration": DURATION,
        "bones": {
            "jump": {"translate": [{"time": r(t), "y": y} for t, y in FALL]},
            "squash": {"scale": [{"time": r(t), "x": x, "y": y} for t, x, y in SQUASH]},
            "spin": {"rotate": [{"time": r(t), "angle": a} for t, a in SPIN]},
            "roll": {"scale": roll},
            "shadow": {"scale": shadow_scale},
            **puffs,
        },
        "slots": {
            "face": {"attachment": face},
            "shadow": {"color": shadow_color},
            "puffL": {"color": puff_color},
            "puffR": {"color": puff_color},
        },
    }


def skeleton():
    attachments = {
        "shadow": {"picture": PACKAGE + "shadow", "width": 200, "height": 56},
        "puff": {"picture": PACKAGE + "puff", "width": 72, "height": 48},
        "body": {"picture": PACKAGE + "body", "width": 200, "height": 200},
    }
    for f in range(1, 7):
        attachments["face%d" % f] = {"picture": PACKAGE + "face%d" % f, "width": 200, "height": 200}
    return {
        "bones": [
            {"name": "root"},
            {"name": "shadow", "parent": "root", "y": GROUND},
            {"name": "puffL", "parent": "root", "x": -HALF, "y": GROUND - 14},
            {"name": "puffR", "parent": "root", "x": HALF, "y": GROUND - 14},
            {"name": "jump", "parent": "root"},
            {"name": "squash", "parent": "jump", "y": HALF},
            {"name": "spin", "parent": "squash", "y": -HALF},
            {"name": "roll", "parent": "spin"},
        ],
        "attachments": attachments,
        "slots": [
            {"name": "shadow", "bone": "shadow", "attachment": "shadow"},
            {"name": "puffL", "bone": "puffL", "attachment": "puff", "color": "#FFFFFF00"},
            {"name": "puffR", "bone": "puffR", "attachment": "puff", "color": "#FFFFFF00"},
            {"name": "body", "bone": "roll", "attachment": "body"},
            {"name": "face", "bone": "roll", "attachment": "face1"},
        ],
        "animations": {"point%d" % p: animation(p) for p in range(1, 7)},
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "Anim", "Shaizi",
                                                      "shaizi.json"))
    out = parser.parse_args().out
    os.makedirs(os.path.dirname(out), exist_ok=True)
    text = json.dumps(skeleton(), indent=1)
    # One line per key, bone, slot and attachment: diffable and short enough to edit by hand.
    flat = re.compile(r"\{[^{}\[\]]*\}")
    text = flat.sub(lambda m: re.sub(r"\s*\n\s*", " ", m.group(0)), text)
    text = re.sub(r"\{ ", "{", text)
    text = re.sub(r"(\S) \}", r"\1}", text)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
