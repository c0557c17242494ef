"""SVG documents written by code, and their rendering to PNG with rsvg-convert.

A Doc is a picture in pixel units with y pointing down (as in SVG). Gradient ids are
made from the document's prefix and a counter, so several documents can be nested in
one atlas picture without clashes and every run writes the same text."""
import base64
import os
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

from . import png


def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    ra, rb = hexrgb(a), hexrgb(b)
    return rgbhex([x + (y - x) * t for x, y in zip(ra, rb)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def f(v):
    """A number as short, stable text."""
    if isinstance(v, int):
        return str(v)
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


class Doc:
    def __init__(self, w, h, prefix="g"):
        self.w, self.h = w, h
        self.prefix = prefix
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, kind="i"):
        self._n += 1
        return f"{self.prefix}{kind}{self._n}"

    def add(self, *items):
        self.body.extend(items)
        return self

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("l")
        s = "".join(_stop(o, c) for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="{units}" x1="{f(x1)}" y1="{f(y1)}" '
                         f'x2="{f(x2)}" y2="{f(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("r")
        s = "".join(_stop(o, c) for o, c in stops)
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="{units}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" '
                         f'fx="{f(fx)}" fy="{f(fy)}">{s}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        fid = self.uid("b")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{shape}</clipPath>')
        return f"url(#{cid})"

    def inner(self):
        return "<defs>" + "".join(self.defs) + "</defs>" + "".join(self.body)

    def svg(self, out_w=None, out_h=None, view=None):
        """The document as SVG text; view (x, y, w, h) shows only part of it."""
        vx, vy, vw, vh = view if view else (0, 0, self.w, self.h)
        ow = vw if out_w is None else out_w
        oh = vh if out_h is None else out_h
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{f(ow)}" height="{f(oh)}" viewBox="{f(vx)} {f(vy)} {f(vw)} {f(vh)}">'
                + self.inner() + "</svg>")


def _stop(offset, colour):
    if isinstance(colour, tuple):
        c, a = colour
        return f'<stop offset="{f(offset)}" stop-color="{c}" stop-opacity="{f(a)}"/>'
    return f'<stop offset="{f(offset)}" stop-color="{colour}"/>'


def nested(doc, x, y):
    """doc placed at (x, y) of a larger picture, clipped to its own box."""
    return (f'<svg x="{f(x)}" y="{f(y)}" width="{f(doc.w)}" height="{f(doc.h)}" '
            f'viewBox="0 0 {f(doc.w)} {f(doc.h)}" overflow="hidden">' + doc.inner() + "</svg>")


def data_uri(png_bytes):
    return "data:image/png;base64," + base64.b64encode(png_bytes).decode("ascii")


# --- rendering -----------------------------------------------------------------------

def render_bytes(svg_text, out_w, out_h, matte=None):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        with open(src, "w", encoding="utf-8") as fh:
            fh.write(svg_text)
        res = subprocess.run(["rsvg-convert", "-w", str(out_w), "-h", str(out_h), src],
                             check=True, capture_output=True)
    data = png.clean(res.stdout)
    if png.size_of_bytes(data) != (out_w, out_h):
        raise RuntimeError(f"rsvg-convert made {png.size_of_bytes(data)}, wanted {(out_w, out_h)}")
    if matte is not None:
        data = with_matte(data, matte)
    return data


def with_matte(data, colour):
    """The picture with colour (hex) under its fully transparent pixels. rsvg-convert
    leaves black there, which a linear filter blends into the edges of light shapes
    when they are scaled up; under white pieces that are tinted later, white is right."""
    w, h, px = png.decode_rgba(data)
    r, g, b = hexrgb(colour)
    for i in range(0, len(px), 4):
        if px[i + 3] == 0:
            px[i], px[i + 1], px[i + 2] = r, g, b
    return png.encode_rgba(w, h, px)


class Renderer:
    """Collects pictures to render and renders them in parallel (the output does not
    depend on the order)."""

    def __init__(self, root):
        self.root = root
        self.jobs = {}

    def add(self, rel_path, doc, out_w=None, out_h=None, view=None, matte=None):
        """matte: colour to put under fully transparent pixels (None keeps rsvg's black)."""
        vw, vh = (view[2], view[3]) if view else (doc.w, doc.h)
        ow = vw if out_w is None else out_w
        oh = vh if out_h is None else out_h
        if rel_path in self.jobs:
            raise ValueError(f"{rel_path} made twice")
        self.jobs[rel_path] = (doc.svg(ow, oh, view), int(ow), int(oh), matte)

    def run(self, workers=None):
        def one(item):
            rel, (text, w, h, matte) = item
            data = render_bytes(text, w, h, matte)
            out = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            old = None
            if os.path.exists(out):
                with open(out, "rb") as fh:
                    old = fh.read()
            if old != data:
                with open(out, "wb") as fh:
                    fh.write(data)
            return rel
        with ThreadPoolExecutor(max_workers=workers or os.cpu_count()) as pool:
            done = list(pool.map(one, sorted(self.jobs.items())))
        return done
