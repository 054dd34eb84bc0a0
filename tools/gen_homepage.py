#!/usr/bin/env python3
"""Generates the UI package "HomePage": assets/UIPackage/HomePage.json and its pictures in
assets/UIPackage/HomePage/, plus the three item pictures the Icon table places in "Common"
(assets/UIPackage/Common/icon_*.svg; Common.json lists them by hand).

The output is committed, so a checkout runs without this script. Run it from anywhere:

    python3 tools/gen_homepage.py

Titles inside pictures are glyph outlines of the game's font, made by tools/svg_title.cpp,
which the script builds on first use (it needs g++ and the freetype development files).

The game binds the package's widgets by child index and controller index, so the order of
every `children` list below is a contract with the code: do not reorder, only restyle. The
board's 20 controller pages come from the board outlines of tools/gen_tables.py (the same
numbers as docs/board-outlines.md and the maps' FaceList).

Layout of the board screen (design units, 1080 x 1920):
    36..146    coin counter (left), directions button (right)
    162..342   one-lap reward, lap counter, lap-count reward
    352..1512  the board (1080 x 1160)
    1516..1700 the four item cards
    1706..1906 fragment button, roll button, ad button
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ beside the sources

import gen_tables  # noqa: E402  (the board outlines)
import homepage_art as art  # noqa: E402

ROOT = os.path.dirname(HERE)
PACKAGE_DIR = os.path.join(ROOT, "assets", "UIPackage")
PICTURE_DIR = os.path.join(PACKAGE_DIR, "HomePage")
COMMON_DIR = os.path.join(PACKAGE_DIR, "Common")

BOARD_Y = 352
CELL = gen_tables.CELL_SIZE

WHITE = "#FFFFFF"
CREAM = "#FFF6DC"
INK = "#4A2A10"
GOLD = "#FFE27A"


# --- child helpers ---------------------------------------------------------------------------------

def child(type_, name, x=0, y=0, w=None, h=None, **extra):
    c = {"type": type_, "name": name, "x": x, "y": y}
    if w is not None:
        c["width"] = w
    if h is not None:
        c["height"] = h
    c.update(extra)
    return c


def text(name, x, y, w, h, value, size, color=WHITE, align="center", valign="middle",
         bold=True, single=True, **extra):
    return child("text", name, x, y, w, h, text=value, fontSize=size, color=color, bold=bold,
                 align=align, valign=valign, autoSize="none", singleLine=single, **extra)


def loader(name, x, y, w, h, url="", fill="scale", **extra):
    c = child("loader", name, x, y, w, h, fill=fill, **extra)
    if url:
        c["url"] = url
    return c


def image(name, src, x=0, y=0, w=None, h=None, **extra):
    return child("image", name, x, y, w, h, src=src, **extra)


def comp(name, src, x=0, y=0, **extra):
    return child("component", name, x, y, src=src, **extra)


def button(name, src, x=0, y=0, **extra):
    return child("button", name, x, y, src=src, **extra)


COMMON_COIN = "ui://Common/icon_coin"


# --- components ------------------------------------------------------------------------------------

def components():
    c = {}

    # Background: one painted picture (sky, meadow, the plaza inside the board, the bottom dock).
    c["HomeBg"] = {
        "width": 1080, "height": 1920, "opaque": False,
        "children": [image("bg", "home_bg", relation="stretch")],
    }

    # Lap reward display (one-lap and lap-count): 0 look, 1 lap text, 2 reward icon, 3 count.
    c["RewardPanel"] = {
        "width": 340, "height": 172, "opaque": False,
        "children": [
            image("panel", "reward_panel"),
            text("reward", 172, 8, 140, 50, "奖励", 34, color=CREAM, align="left"),
        ],
    }
    for name, laps in (("OneTurnRewardComp", "单圈"), ("TurnsRewardComp", "5圈")):
        c[name] = {
            "width": 340, "height": 172, "opaque": False,
            "children": [
                comp("look", "RewardPanel"),
                text("turnText", 20, 8, 150, 50, laps, 34, color=GOLD, align="right"),
                loader("rewardIcon", 22, 68, 92, 92),
                text("count", 148, 70, 186, 88, "0", 52, align="left"),
            ],
        }

    # Lap counter: 0 look, 1 the two-line count ("12\n圈").
    c["TurnsComp"] = {
        "width": 180, "height": 180, "opaque": False,
        "children": [
            image("badge", "turns_badge"),
            text("turnsText", 10, 22, 160, 124, "0\n圈", 44, color=INK, single=False,
                 lineSpacing=-6),
        ],
    }

    # Coins: 0 look, 1 the coin button (icon, count), 2 the detail button.
    c["CoinComp"] = {
        "kind": "button", "width": 330, "height": 110,
        "children": [
            loader("coinIcon", 8, 5, 100, 100, url=COMMON_COIN),
            text("count", 116, 12, 210, 86, "0", 52, align="left"),
        ],
    }
    c["DetailBtn"] = {
        "kind": "button", "width": 64, "height": 64,
        "children": [image("img", "btn_info")],
    }
    c["ScoreComp"] = {
        "width": 430, "height": 110, "opaque": False,
        "children": [
            loader("bg", 0, 0, 430, 110, url="score_bg", fill="scaleFree"),
            button("coinIcon", "CoinComp", 0, 0),
            button("detailBtn", "DetailBtn", 352, 23),
        ],
    }

    c["DescBtn"] = {
        "kind": "button", "width": 110, "height": 110,
        "children": [
            image("face", "btn_desc"),
            text("label", 0, 70, 110, 36, "玩法", 28, color=WHITE),
        ],
    }

    # Bottom buttons. UI_CommonBtn / UI_RollBtn: 0 face, 1 item icon, 2 label (unbound), 3 count.
    def side_button(label, count):
        return {
            "kind": "button", "width": 220, "height": 196,
            "children": [
                loader("bg", 0, 0, 220, 196, url="side_btn_bg", fill="scaleFree"),
                loader("itemIcon", 55, 10, 110, 100),
                text("label", 0, 108, 220, 38, label, 30, color=CREAM),
                text("itemCount", 10, 144, 200, 44, count, 34),
            ],
        }
    c["CompositeBtn"] = side_button("合成骰子", "0/6")
    c["AdBtn"] = side_button("看广告", "赠送骰子")
    c["RollBtn"] = {
        "kind": "button", "width": 480, "height": 200,
        "children": [
            loader("bg", 0, 0, 480, 200, url="roll_btn_bg", fill="scaleFree"),
            loader("itemIcon", 26, 28, 150, 130),
            text("label", 186, 22, 270, 92, "投掷", 76),
            text("itemCount", 232, 118, 200, 58, "0", 44, align="left"),
        ],
    }
    c["RollBtnComp"] = {
        "width": 1080, "height": 200, "opaque": False,
        "children": [
            button("btnComposite", "CompositeBtn", 24, 2),
            button("btnRoll", "RollBtn", 300, 0),
            button("btnAd", "AdBtn", 836, 2, pivot=[0.5, 0.5]),
        ],
    }

    # Item cards. UI_CardItem: 0 look (unbound), 1 use button, 2 detail button.
    c["CardUseBtn"] = {
        "kind": "button", "width": 228, "height": 172,
        "children": [
            loader("bg", 0, 0, 228, 172, url="card_btn_bg", fill="scaleFree"),
            loader("itemIcon", 8, 8, 124, 156),
            text("count", 160, 104, 64, 56, "0", 36, align="left"),
        ],
    }
    for key, name in (("JumpOver", "跳跃卡"), ("Refresh", "刷新卡"), ("Remove", "拆弹卡"),
                      ("AddPoint", "强心针")):
        c["CardLook" + key] = {
            "width": 240, "height": 184, "opaque": False,
            "children": [
                image("slot", "card_slot"),
                text("name", 132, 68, 104, 36, name, 30, color=CREAM),
            ],
        }
        c["CardItem" + key] = {
            "width": 240, "height": 184, "opaque": False,
            "children": [
                comp("look", "CardLook" + key),
                button("useBtn", "CardUseBtn", 6, 6),
                button("detailBtn", "DetailBtn", 172, 4),
            ],
        }
    c["ItemComp"] = {
        "width": 1080, "height": 184, "opaque": False,
        "children": [
            comp("jumpOverCard", "CardItemJumpOver", 24, 0),
            comp("refreshCard", "CardItemRefresh", 288, 0),
            comp("removeCard", "CardItemRemove", 552, 0),
            comp("addPointCard", "CardItemAddPoint", 816, 0),
        ],
    }

    # One board cell. Controller c_add: 0 plain, 1 step count shown, 2 start cell (stand panel).
    c["PlatItem"] = {
        "width": CELL, "height": CELL, "opaque": False,
        "controllers": [{"name": "c_add", "pages": ["plain", "steps", "start"], "selected": 0}],
        "children": [
            loader("plat", 0, 0, CELL, CELL),
            loader("standPanel", 10, -4, 120, 120, visible=False,
                   pages={"c_add": [{"visible": False}, {"visible": False}, {"visible": True}]}),
            loader("item", 20, 6, 100, 100,
                   pages={"c_add": [{"visible": True}, {"visible": True}, {"visible": False}]}),
            text("number", 72, 54, 52, 48, "", 32, visible=False,
                 pages={"c_add": [{"visible": False}, {"visible": True}, {"visible": False}]}),
        ],
    }

    # The board: children 0-19 are cells in the fixed (not cell) order, child 20 the token.
    # The token's box is zero wide and TOKEN_BOX_H high, its picture drawn at its own size and
    # centred on the box: the game puts the box at (cell x + 70, cell y + box height / 2), which
    # centres the token on the cell with its feet on the platform's top.
    c["MapComp"] = {
        "width": gen_tables.BOARD_W, "height": gen_tables.BOARD_H, "opaque": False,
        "controllers": [{"name": "mapShape", "pages": gen_tables.MAP_COUNT, "selected": 0}],
        "children": board_children(),
    }

    # Opening overlay: 0 dim look, 1 die icon, 2 the phrase.
    c["StartPage"] = {
        "width": 1080, "height": 1920,
        "children": [
            image("dim", "start_dim", relation="stretch"),
            loader("shaiziIcon", 400, 560, 280, 280, url="start_dice", relation="centerX"),
            text("content", 70, 880, 940, 220, "掷出骰子,开启今天的好运之旅!", 52, single=False,
                 relation="centerX"),
        ],
    }

    # On a screen of another shape everything but the background keeps to the middle.
    mid = {"relation": "centerX"}
    c["RollView"] = {
        "width": 1080, "height": 1920,
        "children": [
            comp("bg", "HomeBg", relation="stretch"),
            comp("oneTurnReward", "OneTurnRewardComp", 24, 170, **mid),
            comp("turnsReward", "TurnsRewardComp", 716, 170, **mid),
            comp("map", "MapComp", 0, BOARD_Y, **mid),
            button("descBtn", "DescBtn", 946, 36, **mid),
            comp("turnsComp", "TurnsComp", 450, 164, **mid),
            comp("score", "ScoreComp", 24, 36, **mid),
            child("graph", "rewardRoot", 490, 880, 100, 100, **mid),
            comp("rollBtnComp", "RollBtnComp", 0, 1706, **mid),
            comp("itemComp", "ItemComp", 0, 1516, **mid),
            child("animation", "shaizi", 390, 780, 300, 300, visible=False, **mid),
            comp("startComp", "StartPage", 0, 0, relation="stretch"),
        ],
    }

    popups(c)
    for definition in c.values():
        pressable(definition)
    return c


# A held button shrinks about its middle: its "button" controller's page 1 ("down") scales every
# child by PRESS_SCALE toward the button's centre, page 0 ("up") puts them back. Tick boxes keep
# their own "button" controller (the tick).
PRESS_SCALE = 0.92


def pressable(definition):
    if definition.get("kind") != "button" or definition.get("mode", "common") != "common":
        return
    assert not any(ctrl["name"] == "button" for ctrl in definition.get("controllers", []))
    definition.setdefault("controllers", []).append(
        {"name": "button", "pages": ["up", "down"], "selected": 0})
    cx, cy = definition["width"] / 2, definition["height"] / 2
    for kid in definition["children"]:
        assert "button" not in kid.get("pages", {})
        x, y = kid.get("x", 0), kid.get("y", 0)
        sx, sy = kid.get("scale", [1, 1])
        # A child scales about its pivot, which stays put: move that point toward the middle.
        px, py = kid.get("pivot", [0, 0])
        ox, oy = (px * kid["width"], py * kid["height"]) if "pivot" in kid else (0, 0)
        down = {"x": round(cx + (x + ox - cx) * PRESS_SCALE - ox, 2),
                "y": round(cy + (y + oy - cy) * PRESS_SCALE - oy, 2),
                "scale": [round(sx * PRESS_SCALE, 4), round(sy * PRESS_SCALE, 4)]}
        kid.setdefault("pages", {})["button"] = [{"x": x, "y": y, "scale": [sx, sy]}, down]


TOKEN_BOX_H = 50


def board_children():
    # Child index k holds cell CELL_OF_CHILD[k] (UI_Map's fixed table).
    cell_of_child = [10, 11, 9, 12, 8, 7, 6, 5, 13, 14, 15, 16, 17, 18, 19, 4, 3, 2, 1, 0]
    first = gen_tables.SHAPES[gen_tables.OUTLINE_OF_MAP[1]]
    kids = []
    for cell in cell_of_child:
        pages = []
        for m in range(1, gen_tables.MAP_COUNT + 1):
            x, y = gen_tables.SHAPES[gen_tables.OUTLINE_OF_MAP[m]][cell]
            pages.append({"x": x, "y": y})
        x0, y0 = first[cell]
        kids.append(comp(f"cellItem{cell}", "PlatItem", x0, y0, pages={"mapShape": pages}))
    x0, y0 = first[0]
    kids.append(loader("player", x0 + CELL / 2, y0 + TOKEN_BOX_H / 2, 0, TOKEN_BOX_H, fill="none",
                       touchable=False))
    return kids


def popups(c):
    # Shared pieces.
    c["CardDetail"] = {  # UI_ItemCardDetail: 0 bg, 1 icon, 2 count
        "kind": "button", "width": 220, "height": 260,
        "children": [
            loader("bg", 0, 0, 220, 260, url="card_detail_bg", fill="scaleFree"),
            loader("itemIcon", 30, 20, 160, 200),
            text("count", 132, 198, 84, 52, "0", 40, align="left"),
        ],
    }
    c["CloseBtn"] = {  # UI_CLoseBtn: 0 look (unbound), 1 the close icon
        "kind": "button", "width": 96, "height": 96,
        "children": [image("bg", "btn_close_bg"), image("closeIcon", "icon_close")],
    }

    def plain_button(label, face):
        return {
            "kind": "button", "width": 270, "height": 110,
            "children": [image("face", face), text("title", 0, 0, 270, 100, label, 44)],
        }
    c["ConfirmUseBtn"] = plain_button("使用", "btn_green")
    c["ConfirmCancelBtn"] = plain_button("取消", "btn_gray")

    c["ConfirmComp"] = {
        "width": 760, "height": 700,
        "children": [
            loader("bg", 0, 0, 760, 700, url="panel_confirm", fill="scaleFree"),
            button("cardItem", "CardDetail", 270, 108),
            text("useText", 40, 376, 680, 64, "要使用这张道具卡吗?", 40, color=INK),
            button("confirmBtn", "ConfirmUseBtn", 410, 464),
            button("cancelBtn", "ConfirmCancelBtn", 80, 464),
            text("timerText", 40, 600, 680, 56, "3秒后关闭", 34, color="#8A5A2A"),
        ],
    }
    c["ConfirmPage"] = {
        "width": 1080, "height": 1920,
        "children": [
            image("dim", "dim_bg", 0, 0, 1080, 1920, relation="stretch"),
            comp("confirmComp", "ConfirmComp", 160, 600, relation="centerX"),
        ],
    }

    c["DetailComp"] = {
        "width": 760, "height": 820,
        "children": [
            loader("bg", 0, 0, 760, 820, url="panel_detail", fill="scaleFree"),
            text("itemName", 40, 34, 680, 72, "道具", 52, color=WHITE),
            button("cardItem", "CardDetail", 270, 140),
            text("descText", 60, 420, 640, 240, "", 38, color=INK, single=False),
            text("closeText", 40, 716, 680, 56, "点击空白处关闭", 32, color="#8A5A2A"),
        ],
    }
    c["ItemDetailPage"] = {
        "width": 1080, "height": 1920,
        "children": [
            loader("blackBg", 0, 0, 1080, 1920, url="dim_bg", fill="scaleFree",
                   relation="stretch"),
            comp("detailComp", "DetailComp", 160, 540, relation="centerX"),
        ],
    }

    c["CheckBox"] = {  # a tick box: its "button" controller shows the tick while selected
        "kind": "button", "mode": "check", "width": 460, "height": 84,
        "controllers": [{"name": "button", "pages": ["up", "selected"], "selected": 0}],
        "children": [
            image("box", "check_box", 0, 2),
            image("tick", "check_tick", 0, 2, visible=False,
                  pages={"button": [{"visible": False}, {"visible": True}]}),
            text("title", 96, 0, 364, 84, "不再自动显示", 38, color=INK, align="left"),
        ],
    }
    c["DirectionsComp"] = {
        "width": 940, "height": 1530,
        "children": [
            text("titleText", 0, 0, 940, 110, "游戏玩法", 64, color=WHITE),
            loader("bg", 0, 110, 940, 1420, url="panel_directions", fill="scaleFree"),
            text("descText", 60, 180, 820, 1120, DIRECTIONS, 36, color=INK, align="left",
                 valign="top", bold=False, single=False, lineSpacing=16),
            button("checkBox", "CheckBox", 60, 1346),
            button("closeBtn", "CloseBtn", 850, 70),
        ],
    }
    c["DirectionsView"] = {
        "width": 1080, "height": 1920,
        "children": [
            loader("blackBg", 0, 0, 1080, 1920, url="directions_dim", fill="scaleFree",
                   relation="stretch"),
            comp("directionsComp", "DirectionsComp", 70, 170, relation="centerX"),
        ],
    }

    # Desktop stand-in of a rewarded video ad: 0 dim, 1 the video, 2 title, 3 countdown,
    # 4 close button (UI_CLoseBtn shape), 5 hint.
    c["AdView"] = {
        "width": 1080, "height": 1920,
        "children": [
            loader("dim", 0, 0, 1080, 1920, url="dim_bg", fill="scaleFree", relation="stretch"),
            loader("video", 90, 400, 900, 1100, url="ad_video", fill="scaleFree",
                   relation="centerX"),
            text("title", 110, 414, 160, 56, "广告", 34, relation="centerX"),
            text("countdown", 90, 1520, 900, 64, "5秒后可领取奖励", 40, relation="centerX"),
            button("closeBtn", "CloseBtn", 880, 300, relation="centerX"),
            text("hint", 90, 1600, 900, 64, "看完广告可获得10~20个骰子", 40, color=GOLD,
                 relation="centerX"),
        ],
    }


DIRECTIONS = "\n".join([
    "【投掷】点击「投掷」消耗1个骰子,掷出几点就向前走几格。",
    "【格子】金币格得5金币;前进格、后退格按格上的数字移动;再来一次可以免费再掷;"
    "神秘宝箱送随机奖励;重建地形会换一张新地图;炸弹锅扣10金币,3秒内不拆弹就要回到起点。"
    "点一下格子可以查看说明。",
    "【圈数】每向前经过起点算一圈,领取单圈奖励;每满5圈再领圈数奖励,并换上全新地形。",
    "【道具卡】跳跃卡:在后退格使用,不再后退;刷新卡:随机换一张地图;"
    "拆弹卡:踩到炸弹时拆除炸弹;强心针:下一次投掷的点数翻倍。",
    "【碎片】集齐6个骰子碎片,点击「合成骰子」就能合成1个骰子。",
    "【广告】骰子不够时,点击「看广告」可获得10~20个骰子。",
    "【兑换码】金币是你的积分,点击金币即可复制兑换码,在下一款游戏中兑换道具。",
])


PICTURE_SIZES = {}  # filled by write_pictures: name -> (w, h)


def write_pictures():
    os.makedirs(PICTURE_DIR, exist_ok=True)
    for name, (svg, folder) in art.pictures().items():
        PICTURE_SIZES[name] = (svg.w, svg.h, folder)
        target = PICTURE_DIR if folder == "HomePage" else COMMON_DIR
        with open(os.path.join(target, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(svg.text())


def write_package():
    pictures = {}
    for name, (w, h, folder) in sorted(PICTURE_SIZES.items()):
        if folder == "HomePage":
            pictures[name] = {"file": f"HomePage/{name}.svg", "width": w, "height": h}
    package = {
        "name": "HomePage",
        "dependencies": [{"name": "Common"}],
        "pictures": pictures,
        "components": components(),
    }
    with open(os.path.join(PACKAGE_DIR, "HomePage.json"), "w", encoding="utf-8") as out:
        json.dump(package, out, ensure_ascii=False, indent=1)
        out.write("\n")


def main():
    write_pictures()
    write_package()


if __name__ == "__main__":
    main()
