"""The pictures of the UI package "HomePage" (and the three item pictures of "Common"), drawn as
SVG for tools/gen_homepage.py. Each function returns one Svg; pictures() names them all.

Sizes are design units and match the boxes of HomePage.json that show them, so nothing is
stretched out of shape.
"""

import atexit
import functools
import math
import os
import random
import re
import shutil
import subprocess
import tempfile

from homepage_svg import Svg, lighten, num, star_points

HERE = os.path.dirname(os.path.abspath(__file__))
LOGIN_TITLE = os.path.join(os.path.dirname(HERE), "assets", "UIPackage", "LoginPage", "title.svg")


@functools.lru_cache(maxsize=None)
def _svg_title_tool():
    """tools/svg_title.cpp built with g++ and freetype into a private temporary folder (made
    for this run only, so nothing another user left in /tmp is ever run)."""
    folder = tempfile.mkdtemp(prefix="rollgame-svg-title-")
    atexit.register(shutil.rmtree, folder, True)
    exe = os.path.join(folder, "svg_title")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "freetype2"], check=True,
                           capture_output=True, text=True).stdout.split()
    subprocess.run(["g++", "-std=c++20", "-O2", os.path.join(HERE, "svg_title.cpp"), *flags,
                    "-o", exe], check=True)
    return exe


@functools.lru_cache(maxsize=None)
def glyph_path(text, size, width, height):
    """The outline of `text` in the game's font as one SVG path, centred in width x height."""
    out = subprocess.run([_svg_title_tool(), text, str(size), str(width), str(height)],
                         check=True, capture_output=True, text=True).stdout
    return re.findall(r' d="([^"]*)"', out)[-1]


def login_title_path():
    """The game's title (the login page's picture) as one SVG path, 900 x 260."""
    with open(LOGIN_TITLE, encoding="utf-8") as f:
        return re.findall(r' d="([^"]*)"', f.read())[-1]


def title_text(s, d, transform, top="#fff7c2", mid="#ffd04a", bottom="#ff8f1f",
               edge="#6a1f7a", height=260, edge_width=16):
    """Draws a glyph path with a soft shadow, a dark edge and a golden fill."""
    g = s.linear(0, 0, 0, height, [(0.25, top), (0.55, mid), (0.8, bottom)])
    with s.group(transform=transform):
        s.path(d, fill="#2a0f3d", fill_opacity=0.45, stroke="#2a0f3d", stroke_opacity=0.45,
               stroke_width=edge_width + 2, stroke_linejoin="round", transform="translate(0 10)")
        s.path(d, fill=edge, stroke=edge, stroke_width=edge_width, stroke_linejoin="round")
        s.path(d, fill=g)


# --- shared pieces ---------------------------------------------------------------------------------

def die_face(s, x, y, size, pips, face="#ffffff", shade="#e6e0f5", pip="#3a2a5c", rot=0,
             body="#b7a8e6", shadow=True):
    """A die seen from the front at (x, y), size x size, with `pips` pips, rotated rot degrees."""
    cx, cy = x + size / 2, y + size / 2
    r = size * 0.2
    with s.group(transform=f"rotate({num(rot)} {num(cx)} {num(cy)})"):
        if shadow:
            s.rect(x + size * 0.04, y + size * 0.1, size, size, r, fill="#1a1038", fill_opacity=0.3)
        s.rect(x, y + size * 0.06, size, size * 0.96, r, fill=body)
        g = s.linear(0, y, 0, y + size, [(0, face), (1, shade)])
        s.rect(x, y, size, size * 0.94, r, fill=g)
        s.rect(x + size * 0.12, y + size * 0.06, size * 0.76, size * 0.2, size * 0.1, fill="#ffffff",
               fill_opacity=0.55)
        pr = size * 0.095
        a, b, c = x + size * 0.27, x + size * 0.5, x + size * 0.73
        d, e, f = y + size * 0.25, y + size * 0.47, y + size * 0.69
        spots = {1: [(b, e)], 2: [(a, d), (c, f)], 3: [(a, d), (b, e), (c, f)],
                 4: [(a, d), (c, d), (a, f), (c, f)], 5: [(a, d), (c, d), (b, e), (a, f), (c, f)],
                 6: [(a, d), (c, d), (a, e), (c, e), (a, f), (c, f)]}[pips]
        for px, py in spots:
            col = "#e8322e" if pips == 1 else pip
            s.circle(px, py, pr * (1.25 if pips == 1 else 1), fill=col)


def coin(s, cx, cy, r, tilt=1.0):
    """A gold coin with a rim and a star."""
    s.ellipse(cx, cy + r * 0.12, r, r * tilt, fill="#b36b00")
    g = s.linear(0, cy - r, 0, cy + r, [(0, "#fff3a0"), (0.5, "#ffcc33"), (1, "#f39c12")])
    s.ellipse(cx, cy, r, r * tilt, fill=g, stroke="#a86200", stroke_width=max(1.5, r * 0.06))
    s.ellipse(cx, cy, r * 0.74, r * 0.74 * tilt, fill="none", stroke="#e09a1a",
              stroke_width=max(1, r * 0.07))
    pts = [(cx + (px - cx), cy + (py - cy) * tilt) for px, py in star_points(cx, cy, r * 0.48,
                                                                            r * 0.2)]
    s.poly(pts, fill="#fff6c8", stroke="#d98d0b", stroke_width=max(1, r * 0.03))
    s.ellipse(cx - r * 0.35, cy - r * 0.45 * tilt, r * 0.22, r * 0.1 * tilt, fill="#ffffff",
              fill_opacity=0.7, transform=f"rotate(-30 {num(cx - r * 0.35)} {num(cy - r * 0.45)})")


def glossy_rect(s, x, y, w, h, r, top, bottom, edge, depth=10, shine=True):
    """A raised rounded button face: a darker base below, the face, a shine on top."""
    s.rect(x, y + depth, w, h - depth, r, fill=edge)
    g = s.linear(0, y, 0, y + h - depth, [(0, top), (1, bottom)])
    s.rect(x, y, w, h - depth, r, fill=g)
    if shine:
        sh = s.linear(0, y, 0, y + (h - depth) * 0.5, [(0, ("#ffffff", 0.6)), (1, ("#ffffff", 0))])
        s.rect(x + r * 0.5, y + 6, w - r, (h - depth) * 0.45, min(r, (h - depth) * 0.22), fill=sh)
    s.rect(x + 1.5, y + 1.5, w - 3, h - depth - 3, r, fill="none", stroke="#ffffff",
           stroke_opacity=0.55, stroke_width=3)


def times_sign(s, cx, cy, size, color="#ffffff"):
    d = size / 2
    s.path(f"M{num(cx - d)} {num(cy - d)} L{num(cx + d)} {num(cy + d)} M{num(cx + d)} {num(cy - d)} "
           f"L{num(cx - d)} {num(cy + d)}", stroke=color, stroke_width=size * 0.28,
           stroke_linecap="round", fill="none")


def sparkle(s, cx, cy, r, color="#ffffff", opacity=1.0):
    pts = star_points(cx, cy, r, r * 0.28, n=4, rot=-90)
    s.poly(pts, fill=color, fill_opacity=opacity)


# --- background ------------------------------------------------------------------------------------

def home_bg():
    s = Svg(1080, 1920)
    rnd = random.Random(11)
    sky = s.linear(0, 0, 0, 560, [(0, "#4db6ff"), (0.6, "#8fd8ff"), (1, "#c8f1ff")])
    s.rect(0, 0, 1080, 1920, fill=sky)
    s.circle(930, 90, 160, fill=s.radial(930, 90, 160, [(0, ("#fffbe0", 0.9)), (1, ("#fffbe0", 0))]))
    for cx, cy, k in ((150, 120, 1.0), (600, 70, 0.8), (860, 300, 0.9), (330, 330, 0.7)):
        for dx, dy, rr in ((-60, 10, 46), (-10, -18, 58), (50, 4, 48), (95, 18, 34), (-100, 24, 30)):
            s.ellipse(cx + dx * k, cy + dy * k, rr * k * 1.15, rr * k * 0.9, fill="#ffffff",
                      fill_opacity=0.85)
        s.ellipse(cx, cy + 30 * k, 150 * k, 22 * k, fill="#ffffff", fill_opacity=0.85)
    # Hills.
    s.path("M0 330 Q140 240 300 290 Q460 220 640 280 Q820 230 1080 290 L1080 520 L0 520 Z",
           fill="#b4e88a")
    s.path("M0 380 Q200 310 420 360 Q640 300 860 350 Q980 330 1080 350 L1080 560 L0 560 Z",
           fill="#9bdb72")
    for x, y, r in ((70, 350, 34), (120, 340, 26), (960, 330, 30), (1010, 345, 24)):
        s.circle(x, y, r, fill="#6fbf4e")
    meadow = s.linear(0, 400, 0, 1920, [(0, "#8ad466"), (0.5, "#74c657"), (1, "#5cb046")])
    s.path("M0 420 Q270 380 540 400 Q810 380 1080 420 L1080 1920 L0 1920 Z", fill=meadow)
    # Grass tufts and flowers, kept off the plaza.
    for _ in range(140):
        x, y = rnd.uniform(0, 1080), rnd.uniform(440, 1500)
        if (x - 540) ** 2 / 300 ** 2 + (y - 932) ** 2 / 285 ** 2 < 1:
            continue
        if rnd.random() < 0.6:
            s.path(f"M{num(x)} {num(y)} q-6 -16 -12 -18 M{num(x)} {num(y)} q0 -18 2 -22 "
                   f"M{num(x)} {num(y)} q6 -14 12 -16", stroke="#4e9f36", stroke_width=3,
                   fill="none", stroke_linecap="round")
        else:
            col = rnd.choice(["#ffffff", "#fff27a", "#ff9ccf", "#ffd0a0"])
            for k in range(5):
                a = math.radians(72 * k)
                s.circle(x + 6 * math.cos(a), y + 6 * math.sin(a), 4.5, fill=col)
            s.circle(x, y, 3.5, fill="#f5a623")
    # The plaza in the middle of every board outline: the die lands here.
    s.ellipse(540, 950, 290, 272, fill="#4c9a38", fill_opacity=0.35)
    plaza = s.radial(540, 900, 300, [(0, "#fbf0cf"), (0.8, "#efdcab"), (1, "#e2c98c")])
    s.ellipse(540, 932, 284, 266, fill=plaza, stroke="#c9a764", stroke_width=8)
    s.ellipse(540, 932, 236, 220, fill="none", stroke="#d9bd7d", stroke_width=5,
              stroke_dasharray="18 14")
    s.poly(star_points(540, 932, 200, 46, n=4), fill="#ead3a0")
    s.poly(star_points(540, 932, 140, 34, n=4, rot=-45), fill="#efdcb0")
    title_text(s, login_title_path(), "translate(279 862) scale(0.58)")
    # The dock under the cards and buttons.
    dock = s.linear(0, 1506, 0, 1920, [(0, "#4a4fb8"), (1, "#2a2d78")])
    s.path("M0 1550 Q0 1508 44 1508 L1036 1508 Q1080 1508 1080 1550 L1080 1920 L0 1920 Z",
           fill="#23265f")
    s.path("M0 1556 Q0 1514 44 1514 L1036 1514 Q1080 1514 1080 1556 L1080 1920 L0 1920 Z",
           fill=dock)
    s.rect(30, 1522, 1020, 6, 3, fill="#ffffff", fill_opacity=0.25)
    return s


# --- platforms (icons 40-44) -----------------------------------------------------------------------

def platform(kind):
    s = Svg(140, 140)
    rnd = random.Random(kind)
    s.ellipse(70, 128, 62, 10, fill="#1d3a12", fill_opacity=0.3)
    styles = {
        "grass": ("#8be05f", "#5cbf3a", "#9a6433", "#6e4421"),
        "sand": ("#fbe7a6", "#eac36c", "#d29a52", "#a8733a"),
        "stone": ("#d5dae3", "#a9b1c0", "#7b8494", "#596170"),
        "snow": ("#ffffff", "#d9efff", "#8cc7ee", "#5e9fd0"),
        "candy": ("#ffc4e3", "#ff8fc8", "#ff5fa8", "#c7357a"),
    }
    top, top2, side, side2 = styles[kind]
    sg = s.linear(0, 60, 0, 132, [(0, side), (1, side2)])
    s.rect(6, 30, 128, 98, 24, fill=sg)
    if kind == "candy":
        for k in range(-2, 8):
            x = 6 + k * 22
            s.path(f"M{x} 128 L{x + 10} 128 L{x + 34} 96 L{x + 24} 96 Z", fill="#ffffff",
                   fill_opacity=0.55)
        s.rect(6, 30, 128, 98, 24, fill="none", stroke=side2, stroke_width=3)
    if kind == "grass":
        for _ in range(7):
            x, y = rnd.uniform(18, 122), rnd.uniform(112, 122)
            s.ellipse(x, y, 4, 3, fill="#5a3818")
    if kind == "stone":
        for x in (24, 58, 92):
            s.rect(x, 110, 26, 12, 5, fill="#6a7282")
    tg = s.linear(0, 8, 0, 112, [(0, top), (1, top2)])
    s.rect(6, 6, 128, 104, 24, fill=tg)
    s.rect(8, 8, 124, 100, 22, fill="none", stroke="#ffffff", stroke_opacity=0.6, stroke_width=3)
    if kind == "grass":
        for x in range(14, 130, 12):
            s.path(f"M{x} 108 l4 10 l4 -10 Z", fill=top2)
        for _ in range(8):
            x, y = rnd.uniform(20, 120), rnd.uniform(20, 96)
            s.path(f"M{num(x)} {num(y)} l-3 -7 M{num(x)} {num(y)} l3 -8", stroke="#4ea42f",
                   stroke_width=2.5, stroke_linecap="round")
    elif kind == "sand":
        for y in (30, 58, 86):
            s.path(f"M18 {y} q20 -8 40 0 t40 0 t34 0", stroke="#d9ad55", stroke_width=3,
                   fill="none", stroke_linecap="round")
        s.circle(108, 40, 4, fill="#ffffff", fill_opacity=0.8)
    elif kind == "stone":
        for (x, y, w, h) in ((16, 16, 46, 30), (66, 14, 58, 32), (14, 52, 34, 26), (52, 52, 44, 30),
                             (100, 52, 26, 28), (18, 82, 56, 20), (78, 84, 46, 18)):
            s.rect(x, y, w, h, 8, fill="#e4e8ee", fill_opacity=0.55, stroke="#8c95a5",
                   stroke_width=2)
    elif kind == "snow":
        for x, r in ((24, 11), (50, 8), (76, 12), (104, 9), (124, 7)):
            s.ellipse(x, 110, r, r + 5, fill="#ffffff")
        for _ in range(6):
            x, y = rnd.uniform(20, 120), rnd.uniform(18, 94)
            s.circle(x, y, 2.5, fill="#b5dcf7")
        s.ellipse(44, 30, 22, 8, fill="#ffffff", fill_opacity=0.9)
    elif kind == "candy":
        cols = ["#ffffff", "#ffe45c", "#7fe0ff", "#9cff8a", "#c38bff"]
        for _ in range(16):
            x, y, a = rnd.uniform(20, 120), rnd.uniform(18, 96), rnd.uniform(0, 180)
            s.rect(x - 6, y - 2, 12, 4.5, 2, fill=rnd.choice(cols),
                   transform=f"rotate({num(a)} {num(x)} {num(y)})")
    return s


# --- cell kinds (icons 30-38) ----------------------------------------------------------------------

def cell_start():
    s = Svg(100, 100)
    s.ellipse(44, 90, 32, 7, fill="#000000", fill_opacity=0.22)
    s.path("M10 84 L80 84 L88 94 L18 94 Z", fill="#1c7a30")
    s.path("M10 78 L80 78 L88 88 L18 88 Z", fill="#2fd25a", stroke="#1c7a30", stroke_width=2.5,
           stroke_linejoin="round")
    s.rect(20, 8, 9, 80, 4, fill="#6a3d16")
    s.rect(21.5, 10, 3, 74, 1.5, fill="#c08a52")
    s.circle(24.5, 8, 7.5, fill="#ffcc33", stroke="#b57d09", stroke_width=2)

    # A waving chequered flag: each square's corners follow the same gentle wave.
    x0, y0, w, h, cols, rows = 29, 14, 66, 44, 5, 4

    def at(u, v):
        x = x0 + u * w
        return x, y0 + v * h + 5 * math.sin(u * math.pi * 1.6) - 2 * u

    edge = [at(u / 20, 0) for u in range(21)] + [at(1 - u / 20, 1) for u in range(21)]
    s.poly([(x + 2, y + 4) for x, y in edge], fill="#000000", fill_opacity=0.25)
    s.poly(edge, fill="#ffffff")
    for r in range(rows):
        for c in range(cols):
            if (r + c) % 2:
                continue
            u0, u1, v0, v1 = c / cols, (c + 1) / cols, r / rows, (r + 1) / rows
            pts = [at(u0 + (u1 - u0) * k / 4, v0) for k in range(5)]
            pts += [at(u1 - (u1 - u0) * k / 4, v1) for k in range(5)]
            s.poly(pts, fill="#262626")
    s.poly(edge, fill="none", stroke="#262626", stroke_width=2.5, stroke_linejoin="round")
    return s


def cell_coin():
    s = Svg(100, 100)
    s.ellipse(50, 90, 36, 7, fill="#000000", fill_opacity=0.2)
    for k, (cx, cy) in enumerate(((34, 74), (34, 62), (34, 50))):
        s.ellipse(cx, cy + 4, 25, 10, fill="#7a4300")
        s.ellipse(cx, cy, 24, 9, fill="#ffcc33", stroke="#8a5200", stroke_width=2.5)
    coin(s, 62, 54, 30)
    sparkle(s, 86, 20, 9)
    return s


def cell_refresh():
    s = Svg(100, 100)
    s.ellipse(50, 92, 34, 6, fill="#000000", fill_opacity=0.2)
    s.circle(50, 50, 42, fill="#1aa3c8")
    s.circle(50, 50, 38, fill=s.linear(0, 10, 0, 90, [(0, "#6fe3ff"), (1, "#1b9ed8")]))
    s.rect(33, 36, 34, 28, 6, fill="#8be05f", stroke="#3e8f24", stroke_width=2.5)
    s.path("M38 56 l8 -10 l6 6 l5 -8 l6 10 Z", fill="#3e8f24")
    for rot in (0, 180):
        with s.group(transform=f"rotate({rot} 50 50)"):
            s.path("M20 44 A31 31 0 0 1 72 26", stroke="#ffffff", stroke_width=8, fill="none",
                   stroke_linecap="round")
            s.poly([(62, 14), (84, 24), (66, 38)], fill="#ffffff")
    return s


def cell_arrow(back):
    s = Svg(100, 100)
    main, dark, badge = (("#ff6b4a", "#b3261e", "#b3261e") if back
                         else ("#46d16a", "#1e8a3a", "#1e8a3a"))
    s.ellipse(44, 90, 34, 7, fill="#000000", fill_opacity=0.2)
    with s.group(transform="translate(100 0) scale(-1 1)" if back else None):
        g = s.linear(0, 10, 0, 80, [(0, lighten(main, 0.3)), (1, main)])
        arrow = "M8 30 L44 30 L44 12 L84 44 L44 76 L44 58 L8 58 Z"
        s.path(arrow, fill=dark, transform="translate(0 5)")
        s.path(arrow, fill=g, stroke=dark, stroke_width=3, stroke_linejoin="round")
        s.path("M12 34 L48 34 L48 22", stroke="#ffffff", stroke_opacity=0.6, stroke_width=4,
               fill="none", stroke_linecap="round")
    s.circle(78, 72, 24, fill="#ffffff")
    s.circle(78, 72, 21, fill=badge)
    return s


def cell_try_again():
    s = Svg(100, 100)
    s.ellipse(50, 92, 34, 6, fill="#000000", fill_opacity=0.2)
    die_face(s, 28, 28, 44, 6, face="#fff1d6", shade="#ffd58a", body="#e09a3a", pip="#7a3d0a",
             shadow=False)
    s.path("M16 62 A36 36 0 1 1 80 76", stroke="#ff8a1f", stroke_width=9, fill="none",
           stroke_linecap="round")
    s.poly([(68, 70), (92, 70), (86, 94)], fill="#ff8a1f")
    return s


def cell_random_box():
    s = Svg(100, 100)
    s.ellipse(50, 92, 38, 7, fill="#000000", fill_opacity=0.22)
    body = s.linear(0, 40, 0, 90, [(0, "#b46cff"), (1, "#7b2fd6")])
    s.rect(14, 44, 72, 44, 8, fill=body, stroke="#4d1694", stroke_width=3)
    lid = s.linear(0, 26, 0, 48, [(0, "#d7a6ff"), (1, "#9b4cf0")])
    s.rect(8, 28, 84, 22, 7, fill=lid, stroke="#4d1694", stroke_width=3)
    s.rect(42, 28, 16, 60, 3, fill="#ffd23f", stroke="#c78f00", stroke_width=2)
    s.path("M50 28 C36 6 18 14 30 26 Z M50 28 C64 6 82 14 70 26 Z", fill="#ffd23f",
           stroke="#c78f00", stroke_width=2.5)
    s.path("M36 56 Q36 44 50 44 Q64 44 64 55 Q64 63 54 66 L54 71", stroke="#ffffff",
           stroke_width=7, fill="none", stroke_linecap="round", stroke_linejoin="round")
    s.circle(54, 81, 4.5, fill="#ffffff")
    sparkle(s, 88, 30, 8, "#fff6a8")
    sparkle(s, 12, 74, 6, "#fff6a8")
    return s


def cell_bomb():
    s = Svg(100, 100)
    s.ellipse(50, 92, 40, 7, fill="#000000", fill_opacity=0.25)
    # The bomb in the pot.
    s.circle(50, 44, 26, fill=s.radial(42, 36, 30, [(0, "#5a5f73"), (1, "#14161f")]))
    s.ellipse(41, 34, 8, 5, fill="#ffffff", fill_opacity=0.6, transform="rotate(-35 41 34)")
    s.rect(56, 14, 14, 12, 3, fill="#3a3d4a", transform="rotate(30 63 20)")
    s.path("M66 14 Q74 4 82 8", stroke="#8a6a3a", stroke_width=3.5, fill="none",
           stroke_linecap="round")
    s.poly(star_points(84, 8, 11, 4, n=6), fill="#ffcf3a")
    s.poly(star_points(84, 8, 6, 2.5, n=6), fill="#ff5a1f")
    # The pot.
    pot = s.linear(0, 50, 0, 92, [(0, "#e8413a"), (1, "#9c1c16")])
    s.path("M8 54 L92 54 Q90 88 50 90 Q10 88 8 54 Z", fill=pot, stroke="#5e0f0b", stroke_width=3,
           stroke_linejoin="round")
    s.rect(4, 50, 92, 10, 5, fill="#ff6a5a", stroke="#5e0f0b", stroke_width=3)
    s.rect(0, 58, 10, 8, 4, fill="#5e0f0b")
    s.rect(90, 58, 10, 8, 4, fill="#5e0f0b")
    s.path("M22 70 Q30 80 44 80", stroke="#ffffff", stroke_opacity=0.45, stroke_width=4,
           fill="none", stroke_linecap="round")
    return s


def cell_rest():
    s = Svg(100, 100)
    s.ellipse(50, 92, 40, 7, fill="#000000", fill_opacity=0.2)
    s.rect(14, 82, 72, 8, 3, fill="#b58a5a")
    for x in (22, 70):
        s.rect(x, 40, 8, 44, 2, fill="#c0392b", stroke="#7a1f16", stroke_width=2)
    s.rect(30, 64, 40, 7, 2, fill="#8a5a2b")
    s.rect(32, 70, 5, 12, 1, fill="#8a5a2b")
    s.rect(63, 70, 5, 12, 1, fill="#8a5a2b")
    roof = s.linear(0, 10, 0, 46, [(0, "#3fbf7f"), (1, "#1f8a55")])
    s.path("M50 8 Q60 22 96 36 Q84 42 78 40 L22 40 Q16 42 4 36 Q40 22 50 8 Z", fill=roof,
           stroke="#0f5a35", stroke_width=3, stroke_linejoin="round")
    s.rect(16, 38, 68, 7, 3, fill="#ffcf3a", stroke="#b57d09", stroke_width=2)
    s.circle(50, 8, 5, fill="#ffcf3a", stroke="#b57d09", stroke_width=2)
    # Steam of a cup of tea on the bench.
    s.rect(44, 54, 12, 10, 3, fill="#ffffff", stroke="#8a5a2b", stroke_width=1.5)
    s.path("M47 52 q-3 -5 0 -9 M53 52 q3 -5 0 -9", stroke="#ffffff", stroke_width=2, fill="none",
           stroke_linecap="round")
    return s


# --- token (icons 6, 7): a chick facing right --------------------------------------------------------

def token(jumping):
    s = Svg(110, 136)
    lift = 22 if jumping else 0
    s.ellipse(55, 128, 30 if not jumping else 22, 7 if not jumping else 5, fill="#000000",
              fill_opacity=0.28)
    with s.group(transform=f"translate(0 {-lift})"):
        cy = 80
        if not jumping:
            for x in (44, 64):
                s.path(f"M{x} 112 l0 12 m-6 0 l12 0", stroke="#f28a1a", stroke_width=5,
                       stroke_linecap="round", fill="none")
        else:
            s.path("M44 112 q-4 8 -10 10 M64 112 q4 8 10 10", stroke="#f28a1a", stroke_width=5,
                   stroke_linecap="round", fill="none")
        body = s.radial(46, 60, 62, [(0, "#fff3a6"), (0.6, "#ffd43b"), (1, "#f5a300")])
        ry = 44 if not jumping else 47
        rx = 42 if not jumping else 39
        s.ellipse(54, cy, rx + 3, ry + 3, fill="#b86e00")
        s.ellipse(54, cy, rx, ry, fill=body)
        # Tuft and cap.
        s.path("M50 38 q-6 -14 4 -18 q-2 10 6 16", fill="#ffd43b", stroke="#b86e00",
               stroke_width=2.5)
        s.path("M24 52 Q30 28 58 30 Q84 32 88 52 Q56 44 24 52 Z", fill="#ff4f5e",
               stroke="#a51d2b", stroke_width=3, stroke_linejoin="round")
        s.path("M84 50 Q100 50 104 56 Q92 58 82 56 Z", fill="#e0303f", stroke="#a51d2b",
               stroke_width=2.5, stroke_linejoin="round")
        s.circle(54, 30, 6, fill="#ffffff", stroke="#a51d2b", stroke_width=2)
        # Face (to the right).
        s.ellipse(72, 70, 8, 10, fill="#2a1a10")
        s.circle(74.5, 66.5, 3.2, fill="#ffffff")
        s.ellipse(84, 86, 8, 5, fill="#ff8aa0", fill_opacity=0.7)
        s.path("M88 74 L106 80 L88 88 Z", fill="#ff9a1f", stroke="#c25e00", stroke_width=2.5,
               stroke_linejoin="round")
        # Wing.
        if jumping:
            s.path("M30 74 Q6 54 10 40 Q26 50 40 70 Z", fill="#ffc21a", stroke="#b86e00",
                   stroke_width=2.5, stroke_linejoin="round")
        else:
            s.path("M28 78 Q14 94 30 104 Q44 96 42 80 Z", fill="#ffc21a", stroke="#b86e00",
                   stroke_width=2.5, stroke_linejoin="round")
    if jumping:
        for x, y in ((14, 116), (96, 112)):
            sparkle(s, x, y, 8, "#ffffff", 0.9)
    return s


# --- dice and items --------------------------------------------------------------------------------

def icon_dice():
    s = Svg(100, 100)
    die_face(s, 12, 10, 76, 5, rot=-8)
    return s


def icon_dice_piece():
    s = Svg(100, 100)
    s.ellipse(50, 90, 34, 6, fill="#000000", fill_opacity=0.2)
    shard = [(16, 24), (70, 12), (84, 46), (62, 54), (70, 80), (30, 86), (12, 60)]
    s.poly([(x + 3, y + 6) for x, y in shard], fill="#8c7cc8")
    g = s.linear(0, 10, 0, 90, [(0, "#ffffff"), (1, "#ddd5f6")])
    s.poly(shard, fill=g, stroke="#7a68c0", stroke_width=3, stroke_linejoin="round")
    s.path("M62 54 L48 50 L40 62", stroke="#7a68c0", stroke_width=2.5, fill="none",
           stroke_linecap="round")
    for x, y in ((34, 34), (56, 28), (32, 66)):
        s.circle(x, y, 7, fill="#3a2a5c")
    sparkle(s, 88, 14, 8, "#ffe27a")
    return s


def icon_coin():
    s = Svg(100, 100)
    coin(s, 50, 50, 42)
    return s


def btn_roll_dice():
    s = Svg(150, 130)
    die_face(s, 14, 30, 78, 3, face="#ffffff", shade="#ffd9d2", body="#e8685a", pip="#c0262b",
             rot=-14)
    die_face(s, 64, 22, 70, 5, rot=12)
    sparkle(s, 16, 18, 10, "#fff6a8")
    sparkle(s, 136, 110, 8, "#fff6a8")
    return s


def btn_composite():
    s = Svg(120, 110)
    die_face(s, 30, 24, 62, 6, rot=0, shadow=True)
    for (x, y, a) in ((12, 22, -30), (98, 30, 25), (20, 88, 15)):
        s.poly([(x - 10, y - 6), (x + 8, y - 10), (x + 10, y + 6), (x - 4, y + 10)],
               fill="#ffffff", stroke="#7a68c0", stroke_width=2.5, stroke_linejoin="round",
               transform=f"rotate({a} {x} {y})")
    sparkle(s, 100, 88, 9, "#ffe27a")
    return s


def btn_ad_dice():
    s = Svg(120, 110)
    s.rect(8, 14, 104, 74, 14, fill="#25306e")
    scr = s.linear(0, 20, 0, 82, [(0, "#62d2ff"), (1, "#3a7bff")])
    s.rect(14, 20, 92, 62, 10, fill=scr)
    s.path("M44 96 L76 96", stroke="#25306e", stroke_width=8, stroke_linecap="round")
    s.path("M60 88 L60 96", stroke="#25306e", stroke_width=8)
    s.poly([(48, 34), (48, 68), (76, 51)], fill="#ffffff")
    die_face(s, 74, 54, 40, 2, rot=14, shadow=False)
    return s


def card(kind):
    """An item card, 124 x 156: a framed picture in the card's colour."""
    s = Svg(124, 156)
    colors = {"jump": ("#6ee07a", "#23a04a"), "refresh": ("#6cc8ff", "#2a78e0"),
              "remove": ("#ff8a7a", "#d93a30"), "add": ("#e29bff", "#9a3ee0")}
    c1, c2 = colors[kind]
    s.rect(4, 8, 116, 146, 16, fill="#000000", fill_opacity=0.25)
    s.rect(2, 2, 116, 146, 16, fill="#ffffff")
    s.rect(8, 8, 104, 134, 12, fill=s.linear(0, 8, 0, 142, [(0, c1), (1, c2)]))
    rays = s.radial(60, 70, 60, [(0, ("#ffffff", 0.55)), (1, ("#ffffff", 0))])
    s.circle(60, 70, 56, fill=rays)
    s.rect(8, 8, 104, 134, 12, fill="none", stroke=lighten(c2, -0.3), stroke_width=3)
    for x, y in ((18, 18), (102, 18), (18, 132), (102, 132)):
        s.circle(x, y, 3.5, fill="#ffffff", fill_opacity=0.8)
    if kind == "jump":
        s.rect(44, 100, 32, 28, 6, fill="#ff6b4a", stroke="#8a1f10", stroke_width=3)
        s.path("M68 114 L52 114 M52 114 l7 -6 M52 114 l7 6", stroke="#ffffff", stroke_width=3.5,
               stroke_linecap="round", fill="none")
        arc = "M18 124 Q60 8 96 112"
        s.path(arc, stroke="#1a5a2a", stroke_width=14, fill="none", stroke_linecap="round")
        s.path(arc, stroke="#ffffff", stroke_width=8, fill="none", stroke_linecap="round")
        s.poly([(84, 104), (106, 98), (100, 124)], fill="#ffffff", stroke="#1a5a2a",
               stroke_width=3, stroke_linejoin="round")
        for x, y in ((30, 34), (92, 40)):
            sparkle(s, x, y, 8, "#ffffff", 0.9)
    elif kind == "refresh":
        s.rect(36, 52, 48, 40, 8, fill="#8be05f", stroke="#2e7a1a", stroke_width=3)
        s.path("M42 86 l12 -16 l8 8 l8 -12 l10 20 Z", fill="#2e7a1a")
        for rot in (0, 180):
            with s.group(transform=f"rotate({rot} 60 72)"):
                s.path("M22 66 A40 40 0 0 1 88 40", stroke="#ffffff", stroke_width=9,
                       fill="none", stroke_linecap="round")
                s.poly([(76, 28), (102, 38), (80, 56)], fill="#ffffff")
    elif kind == "remove":
        s.circle(60, 78, 28, fill=s.radial(52, 70, 32, [(0, "#5a5f73"), (1, "#14161f")]))
        s.ellipse(50, 66, 8, 5, fill="#ffffff", fill_opacity=0.6, transform="rotate(-35 50 66)")
        s.rect(66, 44, 14, 12, 3, fill="#3a3d4a", transform="rotate(30 73 50)")
        s.path("M76 44 Q82 34 88 36", stroke="#8a6a3a", stroke_width=4, fill="none",
               stroke_linecap="round")
        s.circle(60, 78, 44, fill="none", stroke="#ffffff", stroke_width=9)
        s.line(30, 48, 90, 108, stroke="#ffffff", stroke_width=9, stroke_linecap="round")
    elif kind == "add":
        with s.group(transform="rotate(-40 60 74)"):
            s.rect(50, 36, 20, 60, 5, fill="#e8f7ff", stroke="#4a2a7a", stroke_width=3)
            s.rect(52, 60, 16, 34, 3, fill="#ff4f7b")
            s.rect(44, 94, 32, 8, 3, fill="#4a2a7a")
            s.rect(56, 102, 8, 18, 2, fill="#4a2a7a")
            s.rect(46, 118, 28, 7, 3, fill="#4a2a7a")
            s.path("M60 36 L60 16", stroke="#4a2a7a", stroke_width=4, stroke_linecap="round")
        s.circle(88, 118, 20, fill="#ffcf3a", stroke="#b57d09", stroke_width=3)
        s.path("M78 110 L86 118 M86 110 L78 118", stroke="#7a3d00", stroke_width=3.5,
               stroke_linecap="round")
        s.path("M89 110 Q89 106 93 106 Q98 106 98 110 Q98 113 89 122 L98 122", stroke="#7a3d00",
               stroke_width=3.5, fill="none", stroke_linecap="round", stroke_linejoin="round")
    return s


# --- HUD -------------------------------------------------------------------------------------------

def reward_panel():
    s = Svg(340, 172)
    s.rect(4, 38, 332, 132, 28, fill="#1b2466")
    body = s.linear(0, 34, 0, 166, [(0, "#5670e6"), (1, "#3346b0")])
    s.rect(4, 32, 332, 132, 28, fill=body, stroke="#1b2466", stroke_width=4)
    s.rect(14, 40, 312, 40, 20, fill="#ffffff", fill_opacity=0.14)
    s.circle(68, 114, 50, fill=s.radial(68, 114, 50, [(0, ("#fff6c8", 0.8)),
                                                      (1, ("#fff6c8", 0))]))
    times_sign(s, 134, 116, 18)
    s.rect(40, 10, 260, 50, 25, fill="#a8430f")
    s.rect(40, 4, 260, 50, 25, fill=s.linear(0, 4, 0, 54, [(0, "#ffb35c"), (1, "#f0651f")]),
           stroke="#fff0c4", stroke_opacity=0.7, stroke_width=3)
    return s


def turns_badge():
    s = Svg(180, 180)
    s.circle(90, 96, 84, fill="#000000", fill_opacity=0.2)
    s.poly(star_points(90, 90, 88, 74, n=16, rot=0), fill="#f5a300")
    s.circle(90, 90, 76, fill=s.linear(0, 14, 0, 166, [(0, "#fff0a0"), (1, "#ffb820")]),
             stroke="#b86e00", stroke_width=4)
    s.circle(90, 90, 62, fill="#fff8e0", stroke="#e59a10", stroke_width=4)
    for k in range(12):
        a = math.radians(30 * k)
        s.circle(90 + 69 * math.cos(a), 90 + 69 * math.sin(a), 3.2, fill="#fff8e0")
    return s


def score_bg():
    s = Svg(430, 110)
    s.rect(40, 14, 386, 86, 43, fill="#1b2466", fill_opacity=0.8, stroke="#ffffff",
           stroke_opacity=0.7, stroke_width=4)
    s.rect(60, 22, 340, 26, 13, fill="#ffffff", fill_opacity=0.12)
    return s


def btn_info():
    s = Svg(64, 64)
    s.circle(32, 34, 28, fill="#1d5fb0")
    s.circle(32, 31, 28, fill=s.linear(0, 3, 0, 59, [(0, "#7cd0ff"), (1, "#2f8ef0")]),
             stroke="#ffffff", stroke_width=4)
    s.circle(32, 18, 5, fill="#ffffff")
    s.rect(27, 27, 10, 24, 4, fill="#ffffff")
    return s


def btn_desc():
    s = Svg(110, 110)
    s.circle(55, 59, 50, fill="#5a2a9a")
    s.circle(55, 54, 50, fill=s.linear(0, 4, 0, 104, [(0, "#c08bff"), (1, "#7a3fe0")]),
             stroke="#ffffff", stroke_width=4)
    s.path("M42 30 Q42 16 56 16 Q70 16 70 29 Q70 38 60 42 L58 50", stroke="#ffffff",
           stroke_width=9, fill="none", stroke_linecap="round", stroke_linejoin="round")
    s.circle(57.5, 62, 5.5, fill="#ffffff")
    return s


def side_btn_bg():
    s = Svg(220, 196)
    glossy_rect(s, 0, 0, 220, 196, 36, "#a58bff", "#6a45dc", "#3b2390", depth=12)
    s.rect(20, 144, 180, 40, 20, fill="#2a1a70", fill_opacity=0.5)
    return s


def roll_btn_bg():
    s = Svg(480, 200)
    glossy_rect(s, 0, 0, 480, 200, 64, "#ffd45c", "#f2711c", "#a8430f", depth=14)
    s.rect(196, 120, 262, 56, 28, fill="#7a2e08", fill_opacity=0.45)
    times_sign(s, 220, 148, 18)
    return s


def card_slot():
    s = Svg(240, 184)
    s.rect(0, 4, 240, 180, 26, fill="#1c1f5a")
    s.rect(0, 0, 240, 178, 26, fill=s.linear(0, 0, 0, 178, [(0, "#6a74e0"), (1, "#4650b8")]),
           stroke="#ffffff", stroke_opacity=0.35, stroke_width=3)
    return s


def card_btn_bg():
    s = Svg(228, 172)
    s.ellipse(70, 88, 70, 82, fill=s.radial(70, 88, 80, [(0, ("#ffffff", 0.45)),
                                                         (1, ("#ffffff", 0))]))
    s.rect(134, 104, 90, 56, 28, fill="#1c1f5a", fill_opacity=0.6)
    times_sign(s, 150, 132, 13)
    return s


# --- overlays and pop-ups --------------------------------------------------------------------------

def start_dim():
    s = Svg(1080, 1920)
    s.rect(0, 0, 1080, 1920, fill="#0d1030", fill_opacity=0.82)
    s.circle(540, 760, 560, fill=s.radial(540, 760, 560, [(0, ("#7a5cff", 0.55)),
                                                          (1, ("#7a5cff", 0))]))
    # The phrase's plate.
    s.rect(50, 872, 980, 236, 60, fill="#000000", fill_opacity=0.3)
    s.rect(50, 862, 980, 236, 60, fill=s.linear(0, 862, 0, 1098, [(0, ("#3a2f8a", 0.95)),
                                                                 (1, ("#241c62", 0.95))]),
           stroke="#ffd36b", stroke_width=5)
    for x, y, r in ((120, 862, 22), (960, 1098, 18), (200, 1098, 12), (880, 862, 14)):
        sparkle(s, x, y, r, "#ffe27a")
    for x, y, r in ((180, 420, 20), (900, 520, 26), (260, 1300, 16), (820, 1260, 22),
                    (540, 300, 14)):
        sparkle(s, x, y, r, "#ffffff", 0.8)
    return s


def start_dice():
    s = Svg(280, 280)
    for k in range(12):
        a = math.radians(30 * k)
        x1, y1 = 140 + 60 * math.cos(a), 140 + 60 * math.sin(a)
        s.poly([(x1, y1), (140 + 138 * math.cos(a - 0.1), 140 + 138 * math.sin(a - 0.1)),
                (140 + 138 * math.cos(a + 0.1), 140 + 138 * math.sin(a + 0.1))],
               fill="#ffe27a", fill_opacity=0.45)
    s.circle(140, 140, 110, fill=s.radial(140, 140, 110, [(0, ("#fff6c8", 0.7)),
                                                          (1, ("#fff6c8", 0))]))
    die_face(s, 60, 56, 160, 6, rot=-10)
    sparkle(s, 46, 50, 16)
    sparkle(s, 236, 218, 12)
    return s


def dim_bg():
    s = Svg(108, 192)
    s.rect(0, 0, 108, 192, fill="#06081e", fill_opacity=0.66)
    return s


def confirm_panel():
    s = paper_panel(760, 700, header=84)
    title_text(s, glyph_path("使用道具", 54, 728, 84), "translate(16 16)", height=84,
               edge="#2a2f8a", edge_width=8)
    return s


def paper_panel(w, h, header=None):
    """A cream pop-up panel with a wooden rim; header: the height of a coloured top band."""
    s = Svg(w, h)
    s.rect(6, 14, w - 12, h - 16, 44, fill="#000000", fill_opacity=0.3)
    s.rect(0, 0, w, h - 8, 44, fill=s.linear(0, 0, 0, h, [(0, "#ffb35c"), (1, "#e0641e")]))
    s.rect(16, 16, w - 32, h - 40, 32, fill=s.linear(0, 16, 0, h, [(0, "#fffaf0"),
                                                                 (1, "#ffeccc")]))
    if header:
        s.path(f"M16 {16 + header} L16 48 Q16 16 48 16 L{w - 48} 16 Q{w - 16} 16 {w - 16} 48 "
               f"L{w - 16} {16 + header} Z", fill=s.linear(0, 16, 0, 16 + header,
                                                          [(0, "#7f8bff"), (1, "#4e5ad6")]))
    s.rect(3, 3, w - 6, h - 14, 42, fill="none", stroke="#fff3d0", stroke_opacity=0.7,
           stroke_width=3)
    return s


def directions_dim():
    """The directions page's backdrop, with the ribbon its title sits on."""
    s = Svg(1080, 1920)
    s.rect(0, 0, 1080, 1920, fill="#06081e", fill_opacity=0.7)
    y0, y1 = 168, 282
    for side in (-1, 1):
        x = 540 + side * 360
        tail = [(x, y0 + 22), (x + side * 90, y0 + 22), (x + side * 60, (y0 + y1) / 2 + 20),
                (x + side * 90, y1 + 18), (x, y1 + 18)]
        s.poly(tail, fill="#c2410c", stroke="#7a2306", stroke_width=4, stroke_linejoin="round")
    s.rect(170, y0 + 8, 740, y1 - y0, 24, fill="#7a2306")
    s.rect(170, y0, 740, y1 - y0, 24, fill=s.linear(0, y0, 0, y1, [(0, "#ffb35c"),
                                                                  (1, "#ef5f1c")]),
           stroke="#fff0c4", stroke_opacity=0.8, stroke_width=4)
    s.rect(196, y0 + 10, 688, 30, 15, fill="#ffffff", fill_opacity=0.25)
    for x in (230, 850):
        sparkle(s, x, (y0 + y1) / 2, 18, "#fff6c8")
    return s


def directions_panel():
    s = paper_panel(940, 1420)
    s.path("M60 1210 L880 1210", stroke="#e7c48f", stroke_width=4, stroke_dasharray="16 12",
           stroke_linecap="round")
    die_face(s, 700, 1250, 96, 5, rot=-12)
    die_face(s, 790, 1262, 84, 2, face="#ffffff", shade="#ffd9d2", body="#e8685a",
             pip="#c0262b", rot=14)
    return s


def card_detail_bg():
    s = Svg(220, 260)
    s.circle(110, 120, 110, fill=s.radial(110, 120, 110, [(0, ("#ffe680", 0.9)),
                                                          (1, ("#ffe680", 0))]))
    for k in range(8):
        a = math.radians(45 * k + 22)
        sparkle(s, 110 + 96 * math.cos(a), 120 + 96 * math.sin(a), 7, "#ffffff", 0.8)
    s.rect(96, 196, 120, 56, 28, fill="#4e5ad6", stroke="#ffffff", stroke_width=3)
    times_sign(s, 116, 224, 14)
    return s


def colored_button(top, bottom, edge):
    s = Svg(270, 110)
    glossy_rect(s, 0, 0, 270, 110, 50, top, bottom, edge, depth=10)
    return s


def btn_close_bg():
    s = Svg(96, 96)
    s.circle(48, 52, 42, fill="#8a1f16")
    s.circle(48, 47, 42, fill=s.linear(0, 5, 0, 89, [(0, "#ff8a6a"), (1, "#e8322e")]),
             stroke="#ffffff", stroke_width=5)
    return s


def icon_close():
    s = Svg(96, 96)
    s.path("M31 30 L65 64 M65 30 L31 64", stroke="#ffffff", stroke_width=12,
           stroke_linecap="round")
    return s


def check_box():
    s = Svg(80, 80)
    s.rect(4, 8, 72, 70, 16, fill="#b07a3a")
    s.rect(4, 4, 72, 70, 16, fill="#ffffff", stroke="#c98b46", stroke_width=5)
    return s


def check_tick():
    s = Svg(80, 80)
    s.path("M18 40 L34 56 L66 20", stroke="#2fb64b", stroke_width=12, fill="none",
           stroke_linecap="round", stroke_linejoin="round")
    return s


def ad_video():
    s = Svg(900, 1100)
    s.rect(0, 0, 900, 1100, 36, fill="#111433")
    bg = s.linear(0, 0, 0, 1000, [(0, "#ff5fa8"), (0.5, "#9a4cff"), (1, "#3a2aa8")])
    s.rect(12, 12, 876, 1000, 28, fill=bg)
    def to_edge(a, cx=450, cy=470, x0=26, y0=26, x1=874, y1=998):
        """Where a ray from (cx, cy) at angle a leaves the box, so no ray pokes out of it."""
        dx, dy = math.cos(a), math.sin(a)
        t = min((x1 - cx) / dx if dx > 1e-9 else (x0 - cx) / dx if dx < -1e-9 else 1e9,
                (y1 - cy) / dy if dy > 1e-9 else (y0 - cy) / dy if dy < -1e-9 else 1e9)
        return cx + t * dx, cy + t * dy

    for k in range(16):
        a = math.radians(22.5 * k)
        s.poly([(450, 470), to_edge(a - 0.08), to_edge(a + 0.08)], fill="#ffffff",
               fill_opacity=0.09)
    s.circle(450, 470, 300, fill=s.radial(450, 470, 300, [(0, ("#fff3a6", 0.7)),
                                                          (1, ("#fff3a6", 0))]))
    die_face(s, 300, 300, 300, 6, face="#fffdf5", shade="#ffe0a0", body="#e89a2a", pip="#d8232a",
             rot=-12)
    die_face(s, 120, 620, 150, 3, rot=18)
    die_face(s, 640, 610, 140, 5, face="#ffffff", shade="#ffd2cc", body="#e8685a", pip="#c0262b",
             rot=-20)
    for x, y, r in ((150, 200, 30), (760, 170, 36), (780, 420, 20), (110, 460, 22),
                    (460, 150, 18), (560, 840, 26)):
        sparkle(s, x, y, r, "#ffffff", 0.95)
    for x, y, r in ((250, 880, 12), (700, 880, 14), (420, 240, 10)):
        s.circle(x, y, r, fill="#fff27a")
    # The product's name and slogan, and a "new" burst.
    title_text(s, glyph_path("幸运骰子", 150, 900, 200), "translate(0 70)", height=200,
               edge="#5a1a8a", edge_width=18)
    title_text(s, glyph_path("一掷好运来!", 76, 900, 110), "translate(0 780)", height=110,
               top="#ffffff", mid="#fff2b0", bottom="#ffd23f", edge="#3a2aa8", edge_width=12)
    s.poly(star_points(790, 330, 74, 58, n=14, rot=0), fill="#ffd23f", stroke="#c77800",
           stroke_width=4)
    s.circle(790, 330, 50, fill="#ff4f3a")
    sparkle(s, 790, 330, 32, "#ffffff")
    # Tag behind the title text, player controls at the bottom.
    s.rect(20, 14, 160, 56, 28, fill="#000000", fill_opacity=0.45)
    s.rect(12, 900, 876, 112, fill="#000000", fill_opacity=0.35)
    # The progress bar's track; the stand-in ad draws its fill over it as the countdown runs
    # (src/game/Desktop/AdView.cpp).
    s.rect(40, 950, 820, 14, 7, fill="#ffffff", fill_opacity=0.35)
    s.poly([(52, 916), (52, 940), (72, 928)], fill="#ffffff", fill_opacity=0.9)
    s.rect(40, 1030, 820, 50, 25, fill="#ffd23f")
    s.rect(40, 1030, 820, 24, 12, fill="#ffffff", fill_opacity=0.35)
    s.path(glyph_path("立即体验", 36, 900, 50), fill="#7a3d00", transform="translate(0 1030)")
    return s


# --- effects: the bomb's fuse and explosion, the token's puffs, the composite glow -----------------

def fx_fuse_bit():
    """One twist of the burning fuse's rope; the game strings them along the fuse's curve."""
    s = Svg(20, 20)
    s.circle(10, 10, 8, fill="#6e4b22")
    s.circle(10, 9, 6.5, fill=s.radial(8, 7, 8, [(0, "#d9ab62"), (1, "#9a6c33")]))
    s.path("M4.5 12.5 Q10 4 15.5 7.5", stroke="#5a3a16", stroke_width=2, fill="none",
           stroke_linecap="round")
    return s


def fx_spark():
    """The fuse's burning end: a hot star with a white core and a few flying sparks."""
    s = Svg(60, 60)
    s.circle(30, 30, 26, fill=s.radial(30, 30, 26, [(0, ("#ffd23a", 0.8)), (1, ("#ff7a1f", 0))]))
    s.poly(star_points(30, 30, 26, 9, n=8, rot=-90), fill="#ff7a1f")
    s.poly(star_points(30, 30, 18, 7, n=8, rot=-67.5), fill="#ffd23a")
    s.circle(30, 30, 7, fill="#ffffff")
    for x, y, r in ((8, 12, 2.5), (52, 9, 2), (54, 48, 2.5), (6, 46, 2)):
        s.circle(x, y, r, fill="#fff3a0")
    return s


def fx_burst():
    """The explosion: a ragged fireball over a ring of smoke, with a few flying chips of pot."""
    s = Svg(300, 300)
    rnd = random.Random("burst")
    for k in range(10):
        a = math.radians(k * 36 + rnd.uniform(-8, 8))
        x, y = 150 + 112 * math.cos(a), 150 + 112 * math.sin(a)
        s.circle(x, y, rnd.uniform(26, 36), fill="#6b6f80", fill_opacity=0.55)
    outer = [(150 + (138 if i % 2 == 0 else 88) * math.cos(math.radians(i * 15)),
              150 + (138 if i % 2 == 0 else 88) * math.sin(math.radians(i * 15)))
             for i in range(24)]
    s.poly(outer, fill=s.radial(150, 150, 138, [(0, "#ffb02e"), (1, "#e8322a")]),
           stroke="#a3160f", stroke_width=4, stroke_linejoin="round")
    s.poly(star_points(150, 150, 96, 58, n=10, rot=-72),
           fill=s.radial(150, 150, 96, [(0, "#fff6b0"), (1, "#ffc21a")]))
    s.circle(150, 150, 40, fill="#ffffff", fill_opacity=0.9)
    for x, y, a in ((46, 58, 20), (250, 70, -35), (262, 222, 50), (58, 246, -15)):
        s.rect(x - 9, y - 6, 18, 12, 3, fill="#c4281f", stroke="#5e0f0b", stroke_width=2,
               transform=f"rotate({a} {x} {y})")
    for x, y in ((92, 36), (214, 30), (280, 150), (20, 160), (150, 282)):
        sparkle(s, x, y, 10, "#fff3a0")
    return s


def fx_puff():
    """A puff of dust: where the token vanishes, and where it appears again."""
    s = Svg(180, 140)
    s.ellipse(90, 124, 70, 10, fill="#000000", fill_opacity=0.15)
    for x, y, r in ((50, 86, 34), (130, 86, 34), (90, 96, 38), (64, 56, 32), (116, 54, 34),
                    (90, 40, 30)):
        s.circle(x, y + 3, r, fill="#9aa0b4")
        s.circle(x, y, r, fill=s.radial(x - r * 0.3, y - r * 0.35, r * 1.3,
                                        [(0, "#ffffff"), (1, "#d6d9e6")]))
    for x, y in ((20, 40), (160, 30), (30, 118)):
        s.circle(x, y, 7, fill="#eef0f7")
    return s


def fx_glow():
    """A soft golden glow with a few rays, drawn behind 合成骰子 while it can combine."""
    s = Svg(320, 300)
    cx, cy = 160, 150
    # One gradient about the middle serves every ray: each fades out toward its tip.
    ray = s.radial(cx, cy, 146, [(0, ("#fff3a0", 0.7)), (1, ("#fff3a0", 0))])
    for k in range(12):
        s.path(f"M{cx} {cy} L{cx - 16} {cy - 146} L{cx + 16} {cy - 146} Z", fill=ray,
               transform=f"rotate({k * 30} {cx} {cy})")
    s.circle(cx, cy, 150, fill=s.radial(cx, cy, 150, [(0, ("#fff6c0", 0.95)),
                                                      (0.55, ("#ffd23a", 0.6)),
                                                      (1, ("#ff9f1a", 0))]))
    return s


def pictures():
    """name -> (Svg, package folder)."""
    h = {
        "home_bg": home_bg(),
        "token_stand": token(False), "token_jump": token(True),
        "btn_roll_dice": btn_roll_dice(), "btn_composite": btn_composite(),
        "btn_ad_dice": btn_ad_dice(),
        "card_remove_bomb": card("remove"), "card_jump_over": card("jump"),
        "card_add_point": card("add"), "card_refresh": card("refresh"),
        "cell_start": cell_start(), "cell_coin": cell_coin(), "cell_refresh": cell_refresh(),
        "cell_go_back": cell_arrow(True), "cell_go_ahead": cell_arrow(False),
        "cell_try_again": cell_try_again(), "cell_random_box": cell_random_box(),
        "cell_bomb": cell_bomb(), "cell_rest": cell_rest(),
        "plat_grass": platform("grass"), "plat_sand": platform("sand"),
        "plat_stone": platform("stone"), "plat_snow": platform("snow"),
        "plat_candy": platform("candy"),
        "reward_panel": reward_panel(), "turns_badge": turns_badge(), "score_bg": score_bg(),
        "btn_info": btn_info(), "btn_desc": btn_desc(), "side_btn_bg": side_btn_bg(),
        "roll_btn_bg": roll_btn_bg(), "card_slot": card_slot(), "card_btn_bg": card_btn_bg(),
        "start_dim": start_dim(), "start_dice": start_dice(), "dim_bg": dim_bg(),
        "panel_confirm": confirm_panel(),
        "panel_detail": paper_panel(760, 820, header=96),
        "panel_directions": directions_panel(), "directions_dim": directions_dim(),
        "card_detail_bg": card_detail_bg(),
        "btn_green": colored_button("#8ef06a", "#2fb64b", "#1c7a30"),
        "btn_gray": colored_button("#d8dce6", "#9aa2b4", "#5f6678"),
        "btn_close_bg": btn_close_bg(), "icon_close": icon_close(),
        "check_box": check_box(), "check_tick": check_tick(),
        "ad_video": ad_video(),
        "fx_fuse_bit": fx_fuse_bit(), "fx_spark": fx_spark(), "fx_burst": fx_burst(),
        "fx_puff": fx_puff(), "fx_glow": fx_glow(),
    }
    out = {name: (svg, "HomePage") for name, svg in h.items()}
    for name, svg in (("icon_dice", icon_dice()), ("icon_dice_piece", icon_dice_piece()),
                      ("icon_coin", icon_coin())):
        out[name] = (svg, "Common")
    return out
