#!/usr/bin/env python3
"""Generates the nine design tables in assets/CfgDataJson/ and docs/board-outlines.md.

The tables are the game's design data; this script is their one source, and its output is
committed so that a fresh checkout runs without it. Run it from anywhere:

    python3 tools/gen_tables.py

Boards. Every map has 20 cells around a closed loop. A map's outline is one of four shapes
(SHAPES below); the board widgets of the UI package place cell i of map m at the coordinates of
outline OUTLINE_OF_MAP[m], so the package and the FaceList of each map come from the same numbers.
Coordinates are the top-left corner of each 140 x 140 cell component in the local space of the
1080 x 1160 board component. Cell 0 is the bottom-left corner of a rectangular loop (the bottom of
the oval) and moving forward runs right along the bottom, up the right side, left along the top
and down the left side.

Facing. FaceList[i] is the token's facing while it stands on cell i of a forward move: 1 when the
next cell (i + 1) lies to the right, 0 when it lies to the left. Where the next cell lies straight
above or below, the token keeps the facing it arrived with (that of the nearest earlier cell
with a sideways step). The game turns the token left for 0 (a negative horizontal scale) and
right otherwise, and mirrors that on backward moves.

Cells. Each map is a line of 20 tokens: S start, N coin cell, E rest (nothing happens),
A<n> go ahead n, B<n> go back n (stored negative, "-2", so the board shows the sign), T free
re-roll, R<k> random reward from pool k, M rebuild the board (its target map is chosen so that the
same cell of the target is a coin cell, which keeps rebuilds from chaining), Z bomb. The script
refuses a layout whose go-ahead or go-back cell sends the token onto another go-ahead, go-back
or bomb cell.
"""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_DIR = os.path.join(ROOT, "assets", "CfgDataJson")
DOC_PATH = os.path.join(ROOT, "docs", "board-outlines.md")

CELLS_PER_MAP = 20
MAP_COUNT = 20
CELL_SIZE = 140
BOARD_W, BOARD_H = 1080, 1160

# --- board outlines ------------------------------------------------------------------------------


def ring(cols, rows, x0, y0, step_x, step_y):
    """Cells on the border of a cols x rows grid, from the bottom-left corner, forward order."""
    bottom = [(c, rows - 1) for c in range(cols)]
    right = [(cols - 1, r) for r in range(rows - 2, -1, -1)]
    top = [(c, 0) for c in range(cols - 2, -1, -1)]
    left = [(0, r) for r in range(1, rows - 1)]
    cells = bottom + right + top + left
    assert len(cells) == CELLS_PER_MAP, (cols, rows)
    return [(x0 + c * step_x, y0 + r * step_y) for c, r in cells]


def oval(rx, ry):
    """20 cells evenly spaced by arc length on an ellipse, from the bottom, moving right first."""
    cx, cy = BOARD_W / 2, BOARD_H / 2
    samples = 20000
    # Parameter t runs from the bottom (90 degrees) down through the right side and the top.
    pts = [(cx + rx * math.cos(math.radians(90 - 360 * k / samples)),
            cy + ry * math.sin(math.radians(90 - 360 * k / samples))) for k in range(samples + 1)]
    lengths = [0.0]
    for a, b in zip(pts, pts[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1]
    out, j = [], 0
    for i in range(CELLS_PER_MAP):
        want = total * i / CELLS_PER_MAP
        while lengths[j] < want:
            j += 1
        x, y = pts[j]
        out.append((round(x - CELL_SIZE / 2), round(y - CELL_SIZE / 2)))
    return out


SHAPES = {
    "square": ring(6, 6, 70, 110, 160, 160),
    "wide": ring(7, 5, 20, 110, 150, 200),
    "tall": ring(4, 8, 110, 6, 240, 144),
    "oval": oval(450, 500),
}
SHAPE_ORDER = ["square", "wide", "tall", "oval"]
OUTLINE_OF_MAP = {m: SHAPE_ORDER[(m - 1) % len(SHAPE_ORDER)] for m in range(1, MAP_COUNT + 1)}


def face_list(cells):
    """Facing per cell as described at the top: 1 right, 0 left."""
    n = len(cells)
    faces = [None] * n
    for i in range(n):
        dx = cells[(i + 1) % n][0] - cells[i][0]
        if abs(dx) >= 1:
            faces[i] = 1 if dx > 0 else 0
    for i in range(n):
        if faces[i] is None:
            k = i
            while faces[k % n] is None:
                k -= 1
            faces[i] = faces[k % n]
    return faces


for shape, cells in SHAPES.items():
    for x, y in cells:
        assert 0 <= x <= BOARD_W - CELL_SIZE and 0 <= y <= BOARD_H - CELL_SIZE, (shape, x, y)

# --- cell kinds, icons, items, rewards -----------------------------------------------------------

# CellType values of the game.
NONE, START, NORMAL, REFRESH, GOBACK, GOAHEAD, TRYAGAIN, RANDOM, BOMB = range(9)

# Cell kind records: id, CellType, name, description, icon id, weight in a weighted roll.
CELL_KINDS = {
    "S": (1, START, "起点", "起点:每次向前经过起点算作一圈,可领取单圈奖励", 30, 10),
    "N": (2, NORMAL, "金币", "停在这里可获得5金币", 31, 10),
    "M": (3, REFRESH, "重建地形", "停在这里会重建地形,并获得5金币", 32, 5),
    "B": (4, GOBACK, "后退", "停在这里会后退几步,使用跳跃卡可以跳过", 33, 6),
    "A": (5, GOAHEAD, "前进", "停在这里会前进几步,到达后再得5金币", 34, 10),
    "T": (6, TRYAGAIN, "再来一次", "停在这里可免费再投掷一次,并获得5金币", 35, 8),
    "R": (7, RANDOM, "神秘宝箱", "停在这里可获得5金币和一份随机奖励", 36, 8),
    "Z": (8, BOMB, "炸弹锅", "锅里有炸弹!扣除10金币,3秒内使用拆弹卡可以免于回到起点", 37, 3),
    "E": (9, NONE, "歇脚亭", "在这里歇歇脚,什么也不会发生", 38, 6),
}

# Icon rows: id -> (resource name, UI package). Fixed ids are named by the game's code.
ICONS = {
    1: ("icon_dice", "Common"),
    2: ("icon_dice_piece", "Common"),
    3: ("icon_coin", "Common"),
    6: ("token_stand", "HomePage"),
    7: ("token_jump", "HomePage"),
    9: ("btn_roll_dice", "HomePage"),
    10: ("btn_composite", "HomePage"),
    11: ("card_remove_bomb", "HomePage"),
    13: ("card_jump_over", "HomePage"),
    14: ("card_add_point", "HomePage"),
    15: ("card_refresh", "HomePage"),
    22: ("btn_ad_dice", "HomePage"),
    30: ("cell_start", "HomePage"),
    31: ("cell_coin", "HomePage"),
    32: ("cell_refresh", "HomePage"),
    33: ("cell_go_back", "HomePage"),
    34: ("cell_go_ahead", "HomePage"),
    35: ("cell_try_again", "HomePage"),
    36: ("cell_random_box", "HomePage"),
    37: ("cell_bomb", "HomePage"),
    38: ("cell_rest", "HomePage"),
    40: ("plat_grass", "HomePage"),
    41: ("plat_sand", "HomePage"),
    42: ("plat_stone", "HomePage"),
    43: ("plat_snow", "HomePage"),
    44: ("plat_candy", "HomePage"),
}
PLATFORM_THEMES = [40, 41, 42, 43, 44]

ITEMS = [
    (1, "骰子", "投掷一次消耗一个骰子", 1),
    (2, "骰子碎片", "集齐6个碎片可以合成一个骰子", 2),
    (3, "跳跃卡", "停在后退格时使用,不再后退,改为前进一格", 13),
    (4, "刷新卡", "使用后随机更换一张新地图", 15),
    (5, "拆弹卡", "踩到炸弹时使用,在爆炸前拆除炸弹", 11),
    (6, "强心针", "使用后下一次投掷的点数翻倍", 14),
    (7, "金币", "游戏积分,点击金币可以生成兑换码", 3),
]

DICE, PIECE, JUMP, REFRESH_CARD, REMOVE, ADD_POINT, COIN = range(1, 8)
REWARDS = [
    (1, DICE, 1), (2, DICE, 2), (3, DICE, 3), (4, DICE, 5), (5, DICE, 10),
    (6, PIECE, 1), (7, PIECE, 2), (8, PIECE, 3),
    (9, JUMP, 1), (10, REFRESH_CARD, 1), (11, REMOVE, 1), (12, ADD_POINT, 1),
    (13, COIN, 10), (14, COIN, 20), (15, COIN, 50), (16, COIN, 100),
    (17, DICE, 8), (18, REMOVE, 2), (19, COIN, 200), (20, DICE, 15),
]

# Random reward pools: id -> [(reward id, rate)]. Each entry is drawn with equal chance; the
# rates record how often the designer would like each to come.
POOLS = {
    1: [(1, 20), (6, 25), (7, 20), (13, 20), (14, 15)],
    2: [(9, 20), (10, 20), (11, 25), (12, 15), (7, 20)],
    3: [(3, 25), (4, 15), (15, 20), (11, 20), (8, 20)],
    4: [(5, 10), (16, 15), (12, 25), (14, 25), (2, 25)],
}

# Lap records, one per map: after every fifth lap the lap-count reward is paid and the board
# becomes the record's map. One-lap rewards keep the dice coming; lap-count rewards alternate
# between dice, coins and bomb cards.
ONE_LAP_REWARDS = [2, 3, 14, 3]
LAP_COUNT_REWARDS = [5, 16, 18, 20, 19]
TURNS = [(k, k % MAP_COUNT + 1, LAP_COUNT_REWARDS[(k - 1) % len(LAP_COUNT_REWARDS)],
          ONE_LAP_REWARDS[(k - 1) % len(ONE_LAP_REWARDS)]) for k in range(1, MAP_COUNT + 1)]

SOUNDS = [
    (1, "GoAhead", 2, False), (2, "BgMusic", 1, True), (3, "BombFuse", 2, True),
    (4, "Step", 2, False), (5, "TryAgain", 2, False), (6, "GoBack", 2, False),
    (7, "CoinArrive", 2, False), (8, "CellBuild", 2, False), (9, "RefreshCard", 2, False),
    (10, "RandomReward", 2, False), (11, "RemoveBomb", 2, False), (12, "JumpOver", 2, False),
]

START_WORDS = [
    "掷出骰子,开启今天的好运之旅!",
    "向前绕地图一圈,就能领取单圈奖励哦。",
    "踩到炸弹别慌张,三秒内使用拆弹卡!",
    "集齐6个骰子碎片,可以合成一个新骰子。",
    "每走完5圈,会有丰厚奖励和全新地形。",
    "金币越多越厉害,点击金币还能生成兑换码。",
    "遇到后退格?用跳跃卡轻松跳过!",
]

# Early maps are gentle (one bomb, small pools); later ones hold more bombs and richer boxes.
MAPS = [
    "S N N A2 N R1 N N T N B1 N N R2 N E Z N N M",
    "S N A3 N N N R1 N B2 N T N N Z N R2 N A2 N M",
    "S N R1 N A2 N N Z N T N B2 N N R2 N N M N E",
    "S A2 N N R2 N B1 N T N N Z N A3 N R1 N M N N",
    "S N N R1 N Z N A2 N T N N B2 N R2 N M N E N",
    "S N A2 N R2 N N B3 N T N Z N N A2 N R1 M N N",
    "S N Z N A3 N R1 N N T B2 N N R2 N Z N M N N",
    "S N R2 N B1 N A2 N T N Z N R1 N N B2 N M N N",
    "S N A2 N R3 N Z N T N B2 N N R2 N A3 N N M Z",
    "S N N R3 N B2 N T N A2 N R2 N Z N B1 N M N N",
    "S N Z N A2 N R3 N T N B3 N R2 N Z N A2 N M N",
    "S N R3 N N B2 Z N A3 N T N R4 N B1 N Z N M N",
    "S N A3 N Z N R3 N B2 N T N N R4 Z N A2 N M N",
    "S Z N R3 N A2 N T N B3 N Z N R4 N A2 N M N E",
    "S N R4 N B2 N Z A2 N T N R3 N Z N B3 N M N N",
    "S N A2 N R4 Z N T N B2 N Z N R3 N A3 N N M Z",
    "S N Z R4 N A3 N N T Z N B3 N R3 N Z N M A2 N",
    "S N R4 N Z N B1 N A2 N T Z N R3 N B3 N M N Z",
    "S Z N R4 N A2 N T Z N B1 N R3 N Z A2 N M N N",
    "S N Z R4 N B2 A2 N T Z N R4 N B2 Z N A2 N M E",
]


def parse_layouts():
    layouts = []
    for m, line in enumerate(MAPS, start=1):
        tokens = line.split()
        assert len(tokens) == CELLS_PER_MAP, (m, len(tokens))
        assert tokens[0] == "S" and "S" not in tokens[1:], m
        layouts.append(tokens)
    return layouts


def move_target(index, token):
    steps = int(token[1:])
    return (index + steps) % CELLS_PER_MAP if token[0] == "A" else (index - steps) % CELLS_PER_MAP


def refresh_target(layouts, m, index):
    """The first map after m whose cell at index is a coin cell."""
    for k in range(1, MAP_COUNT):
        target = (m - 1 + k) % MAP_COUNT + 1
        if layouts[target - 1][index] == "N":
            return target
    raise AssertionError(f"no rebuild target for map {m} cell {index}")


def build_maps(layouts):
    maps = []
    for m, tokens in enumerate(layouts, start=1):
        platform = PLATFORM_THEMES[(m - 1) % len(PLATFORM_THEMES)]
        cells = []
        for i, token in enumerate(tokens):
            kind = CELL_KINDS[token[0]]
            p2 = ""
            if token[0] in "AB":
                target = layouts[m - 1][move_target(i, token)][0]
                assert target not in "ABZ", (m, i, token, target)
                steps = int(token[1:])
                assert steps >= 1, (m, i)
                p2 = str(steps) if token[0] == "A" else str(-steps)
            elif token[0] == "R":
                pool = int(token[1:])
                assert pool in POOLS, (m, i)
                p2 = str(pool)
            elif token[0] == "M":
                p2 = str(refresh_target(layouts, m, i))
            cells.append({"RollCellId": kind[0], "Weight": kind[5], "Parameter1": str(platform),
                          "Parameter2": p2})
        faces = face_list(SHAPES[OUTLINE_OF_MAP[m]])
        maps.append({"Id": m, "Cells": cells, "FaceList": faces})
    return maps


def tables():
    layouts = parse_layouts()
    return {
        "rollmap": build_maps(layouts),
        "rollcell": [{"Id": k[0], "CellType": k[1], "Name": k[2], "Desc": k[3], "Icon": k[4]}
                     for k in sorted(CELL_KINDS.values())],
        "rollitem": [{"Id": i, "Name": n, "Desc": d, "Icon": c} for i, n, d, c in ITEMS],
        "rollreward": [{"Id": i, "RewardItemId": item, "Count": n} for i, item, n in REWARDS],
        "rollromdomreward": [{"Id": i, "Rewards": [{"RollRewardId": r, "Rate": rate}
                                                   for r, rate in entries]}
                             for i, entries in sorted(POOLS.items())],
        "rollturn": [{"Id": i, "MapId": m, "TurnsRewardId": t, "OneRewardId": o}
                     for i, m, t, o in TURNS],
        "audio": [{"Id": i, "Name": n, "AudioType": t, "IsLoop": loop}
                  for i, n, t, loop in SOUNDS],
        "icon": [{"Id": i, "ResName": r, "PackageName": p} for i, (r, p) in sorted(ICONS.items())],
        "rollstartwords": [{"Id": i, "Desc": d} for i, d in enumerate(START_WORDS, start=1)],
    }


def write_json(name, records):
    # One record per line keeps diffs small; the maps are long and get one line per cell.
    path = os.path.join(TABLE_DIR, name + ".json")
    with open(path, "w", encoding="utf-8") as out:
        out.write("[\n")
        for n, record in enumerate(records):
            if name == "rollmap":
                out.write('  {"Id": %d, "Cells": [\n' % record["Id"])
                cells = [json.dumps(c, ensure_ascii=False) for c in record["Cells"]]
                out.write(",\n".join("    " + c for c in cells))
                out.write('\n  ], "FaceList": %s}' % json.dumps(record["FaceList"]))
            else:
                out.write("  " + json.dumps(record, ensure_ascii=False))
            out.write(",\n" if n + 1 < len(records) else "\n")
        out.write("]\n")


def write_doc():
    lines = [
        "# Board outlines",
        "",
        "Generated by `tools/gen_tables.py`; edit the script, not this page.",
        "",
        "Every board map has 20 cells on a closed loop. The board component is 1080 x 1160 design",
        "units; each cell component is 140 x 140 and the coordinates below are its top-left corner",
        "in the board's local space. Cell 0 (the start cell) is the bottom-left corner of a",
        "rectangular loop and the bottom of the oval; moving forward runs right along the bottom,",
        "up the right side, left along the top and down the left side.",
        "",
        "`FaceList[i]` is the token's facing on cell i of a forward move: 1 when cell i + 1 lies to",
        "the right, 0 when it lies to the left; where cell i + 1 lies straight above or below, the",
        "token keeps the facing it arrived with. The game turns the token left (negative",
        "horizontal scale) for 0 and right otherwise.",
        "",
        "Page p of the board's `m_mapShape` controller shows map p + 1 and places the cells at the",
        "coordinates of that map's outline.",
        "",
        "| Map ids | Outline |",
        "|---|---|",
    ]
    for shape in SHAPE_ORDER:
        ids = [str(m) for m, s in OUTLINE_OF_MAP.items() if s == shape]
        lines.append(f"| {', '.join(ids)} | {shape} |")
    for shape in SHAPE_ORDER:
        cells = SHAPES[shape]
        faces = face_list(cells)
        lines += ["", f"## {shape}", "", "| Cell | x | y | Face |", "|---|---|---|---|"]
        for i, (x, y) in enumerate(cells):
            lines.append(f"| {i} | {x} | {y} | {faces[i]} |")
    with open(DOC_PATH, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    os.makedirs(TABLE_DIR, exist_ok=True)
    for name, records in tables().items():
        write_json(name, records)
    write_doc()


if __name__ == "__main__":
    main()
