"""Small SVG writing helpers for tools/gen_homepage.py.

The game's SVG rasteriser draws paths, rects, circles, ellipses, polygons and linear / radial
gradients, with transforms and opacity; it has no <text>, no <use>, no filters and no clipping.
Everything here stays inside that set.
"""

import math


def num(v):
    """A coordinate as short text: 12, 12.5, never 12.000001."""
    r = round(v, 1)
    return str(int(r)) if r == int(r) else str(r)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append(f'{name}="{num(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


class Svg:
    """One picture: defs (gradients) and a body of shapes, written in drawing order."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return f"{stem}{self._ids}"

    def linear(self, x1, y1, x2, y2, stops):
        gid = self.uid("g")
        s = "".join(self._stop(o, c) for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" {attrs(x1=x1, y1=y1, x2=x2, y2=y2)} '
                         f'gradientUnits="userSpaceOnUse">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        gid = self.uid("r")
        s = "".join(self._stop(o, c) for o, c in stops)
        self.defs.append(f'<radialGradient id="{gid}" {attrs(cx=cx, cy=cy, r=r, fx=fx, fy=fy)} '
                         f'gradientUnits="userSpaceOnUse">{s}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stop(offset, color):
        if isinstance(color, tuple):
            c, a = color
            return f'<stop offset="{offset}" stop-color="{c}" stop-opacity="{a}"/>'
        return f'<stop offset="{offset}" stop-color="{color}"/>'

    def add(self, text):
        self.body.append(text)

    def rect(self, x, y, w, h, r=0, **kw):
        self.add(f'<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None, **kw)}/>')

    def circle(self, cx, cy, r, **kw):
        self.add(f'<circle {attrs(cx=cx, cy=cy, r=r, **kw)}/>')

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add(f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw)}/>')

    def path(self, d, **kw):
        self.add(f'<path d="{d}" {attrs(**kw)}/>')

    def poly(self, pts, **kw):
        p = " ".join(f"{num(x)},{num(y)}" for x, y in pts)
        self.add(f'<polygon points="{p}" {attrs(**kw)}/>')

    def line(self, x1, y1, x2, y2, **kw):
        self.add(f'<line {attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw)}/>')

    def group(self, transform=None, opacity=None):
        return _Group(self, transform, opacity)

    def text(self):
        d = "".join(self.defs)
        b = "\n  ".join(self.body)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n  <defs>{d}</defs>\n  {b}\n</svg>\n')


class _Group:
    def __init__(self, svg, transform, opacity):
        self.svg, self.transform, self.opacity = svg, transform, opacity

    def __enter__(self):
        self.svg.add(f'<g {attrs(transform=self.transform, opacity=self.opacity)}>')
        return self.svg

    def __exit__(self, *exc):
        self.svg.add("</g>")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def lighten(hex_color, amount):
    """Mixes a #RRGGBB colour toward white (amount > 0) or black (amount < 0)."""
    r, g, b = (int(hex_color[i:i + 2], 16) for i in (1, 3, 5))
    t = 255 if amount > 0 else 0
    a = abs(amount)
    mix = [round(c + (t - c) * a) for c in (r, g, b)]
    return "#" + "".join(f"{c:02x}" for c in mix)
