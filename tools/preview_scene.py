#!/usr/bin/env python3
"""Draws scene files the way the game shows them, without the engine: for looking at
layouts while the engine is being written.

  python3 tools/preview_scene.py FILE.csb[@FRAME] [more files...] -o out.png
  python3 tools/preview_scene.py --screen start -o out.png   (a whole screen, see SCREENS)

Files are drawn one over another in a 1080 x 1920 window (--height for others), each at
the origin unless a screen places it; FRAME picks the timeline frame shown. Code-made
placements of the screens (panels centred, logo at 0.8 H, pause buttons on their
panel...) are imitated for a 1920-high window."""
import argparse
import base64
import copy
import json
import math
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from mewlart import png  # noqa: E402
from mewlart.svg import render_bytes  # noqa: E402
from check_content import read_plist  # noqa: E402

RES = os.path.join(os.path.dirname(HERE), "resources")
HUB = ["number/scoreNum.plist", "drop/bell.plist", "drop/ufo.plist"]


def mul(a, b):
    a0, a1, a2, a3, a4, a5 = a
    b0, b1, b2, b3, b4, b5 = b
    return (a0 * b0 + a2 * b1, a1 * b0 + a3 * b1, a0 * b2 + a2 * b3, a1 * b2 + a3 * b3,
            a0 * b4 + a2 * b5 + a4, a1 * b4 + a3 * b5 + a5)


def T(x, y):
    return (1, 0, 0, 1, x, y)


def S(x, y):
    return (x, 0, 0, y, 0, 0)


def R(deg):  # clockwise in a y-up space
    r = math.radians(-deg)
    return (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)


class Assets:
    def __init__(self):
        self.frames = {}
        self.images = {}
        self.density = {}
        p = os.path.join(RES, "textures.json")
        if os.path.exists(p):
            self.density = json.load(open(p)).get("density", {})
        for s in HUB:
            self.sheet(s)

    def sheet(self, rel):
        d = read_plist(os.path.join(RES, rel))
        tex = d["metadata"]["texture"]
        scale = d["metadata"].get("scale", 1)
        for name, r in d["frames"].items():
            self.frames[name] = (tex, r["x"], r["y"], r["w"], r["h"], scale)

    def image(self, rel):
        if rel not in self.images:
            path = os.path.join(RES, rel)
            if not os.path.exists(path):
                self.images[rel] = None
            else:
                data = open(path, "rb").read()
                w, h = png.size_of_bytes(data)
                self.images[rel] = ("data:image/png;base64," + base64.b64encode(data).decode(), w, h)
        return self.images[rel]

    def picture_size(self, rel):
        im = self.image(rel)
        if not im:
            return None
        d = self.density.get(rel, 1)
        return im[1] * d, im[2] * d


def value_at(keys, frame, stepped):
    if frame < keys[0]["frame"]:
        return None
    prev = keys[0]
    for k in keys[1:]:
        if k["frame"] > frame:
            if stepped or prev.get("tween", True) is False:
                return prev["value"]
            t = (frame - prev["frame"]) / (k["frame"] - prev["frame"])
            a, b = prev["value"], k["value"]
            if isinstance(a, list):
                return [x + (y - x) * t for x, y in zip(a, b)]
            return a + (b - a) * t
        prev = k
    return prev["value"]


class Drawer:
    def __init__(self, assets, height):
        self.a = assets
        self.H = height
        self.out = []
        self.defs = []
        self.n = 0
        self.page = 0

    def uid(self):
        self.n += 1
        return f"i{self.n}"

    def screen(self, m):
        return mul((1, 0, 0, -1, 0, self.H), m)

    def content_size(self, n):
        t = n["type"]
        if "size" in n:
            return tuple(n["size"])
        if t == "Sprite":
            s = n.get("sprite") or {}
            if "frame" in s and s["frame"] in self.a.frames:
                _, _, _, w, h, sc = self.a.frames[s["frame"]]
                return w * sc, h * sc
            if "file" in s:
                sz = self.a.picture_size(s["file"])
                return sz or (200, 60)
        if t == "Button":
            sz = self.a.picture_size(n["button"]["normal"])
            return sz or (200, 100)
        if t == "TextAtlas":
            ta = n["textAtlas"]
            return len(ta["text"]) * ta["itemWidth"], ta["itemHeight"]
        if t == "Slider":
            sz = self.a.picture_size(n["slider"]["bar"])
            return sz or (300, 30)
        return 0, 0

    def draw(self, n, parent_m, opacity=1.0):
        if not n.get("visible", True):
            return
        t = n["type"]
        w, h = self.content_size(n)
        default_anchor = [0, 0] if t in ("Node", "Layout", "ListView", "ScrollView", "PageView") else [0.5, 0.5]
        ax, ay = n.get("anchor", default_anchor)
        sc = n.get("scale", 1)
        sx, sy = (sc, sc) if not isinstance(sc, list) else sc
        px, py = n.get("position", [0, 0])
        m = mul(parent_m, mul(T(px, py), mul(R(n.get("rotation", 0)), mul(S(sx, sy), T(-ax * w, -ay * h)))))
        op = opacity * n.get("opacity", 255) / 255
        if n.get("flipX") or n.get("flipY"):
            fm = mul(m, mul(T(w / 2, h / 2), mul(S(-1 if n.get("flipX") else 1, -1 if n.get("flipY") else 1), T(-w / 2, -h / 2))))
        else:
            fm = m
        colour = n.get("color")
        if t == "Sprite":
            s = n.get("sprite") or {}
            if "frame" in s:
                self.frame_image(s["frame"], fm, w, h, op, colour)
            elif "file" in s:
                self.file_image(s["file"], fm, w, h, op, colour)
        elif t == "Button":
            self.file_image(n["button"]["normal"], fm, w, h, op, None)
        elif t == "Layout":
            lay = n.get("layout") or {}
            if "backgroundColor" in lay:
                r, g, b = lay["backgroundColor"]
                a = lay.get("backgroundOpacity", 255) / 255 * op
                self.out.append(f'<g transform="matrix({self.mat(m)})"><rect width="{w}" height="{h}" '
                                f'fill="rgb({r},{g},{b})" fill-opacity="{a:.3f}"/></g>')
        elif t == "TextAtlas":
            ta = n["textAtlas"]
            im = self.a.image(ta["charMap"])
            if im:
                cols = im[1] // ta["itemWidth"]
                for i, ch in enumerate(ta["text"]):
                    k = ord(ch) - ord(ta["startChar"])
                    cx, cy = (k % cols) * ta["itemWidth"], (k // cols) * ta["itemHeight"]
                    self.crop(im, cx, cy, ta["itemWidth"], ta["itemHeight"],
                              mul(m, T(i * ta["itemWidth"], 0)), ta["itemWidth"], ta["itemHeight"], op, None)
        elif t == "Slider":
            sl = n["slider"]
            self.file_image(sl["bar"], m, w, h, op, None)
            pct = sl.get("percent", 0) / 100
            bs = self.a.picture_size(sl["ball"]) or (50, 50)
            self.file_image(sl["ball"], mul(m, T(w * pct - bs[0] / 2, h / 2 - bs[1] / 2)), bs[0], bs[1], op, None)
        elif t == "Particles":
            self.out.append(f'<g transform="matrix({self.mat(m)})"><circle r="14" fill="#ffffff" fill-opacity="0.6" '
                            f'stroke="#ff00ff" stroke-width="3"/></g>')
        kids = n.get("children", [])
        order = sorted(range(len(kids)), key=lambda i: (kids[i].get("z", 0), i))
        if t == "PageView":
            clip = self.clip_rect(m, w, h)
            self.out.append(f'<g clip-path="url(#{clip})">')
            inner = mul(m, T(-self.page * w, 0))
            for i in order:
                self.draw(kids[i], inner, op)
            self.out.append("</g>")
            return
        if t in ("ListView", "ScrollView"):
            iw, ih = (n.get("list") or {}).get("innerSize", [w, h])
            clip = self.clip_rect(m, w, h)
            self.out.append(f'<g clip-path="url(#{clip})">')
            inner = mul(m, T(0, h - ih))
            for i in order:
                self.draw(kids[i], inner, op)
            self.out.append("</g>")
            return
        for i in order:
            self.draw(kids[i], m, op)

    def clip_rect(self, m, w, h):
        cid = self.uid()
        self.defs.append(f'<clipPath id="{cid}"><rect transform="matrix({self.mat(m)})" width="{w}" height="{h}"/></clipPath>')
        return cid

    def mat(self, m):
        return " ".join(f"{v:.4f}" for v in self.screen(m))

    def tint(self, colour):
        if not colour or list(colour) == [255, 255, 255]:
            return ""
        fid = self.uid()
        r, g, b = (c / 255 for c in colour)
        self.defs.append(f'<filter id="{fid}"><feColorMatrix type="matrix" values="{r:.3f} 0 0 0 0 0 {g:.3f} 0 0 0 '
                         f'0 0 {b:.3f} 0 0 0 0 0 1 0"/></filter>')
        return f' filter="url(#{fid})"'

    def crop(self, im, x, y, cw, ch, m, w, h, op, colour):
        uri, iw, ih = im
        flip = mul(m, mul(T(0, h), S(1, -1)))
        self.out.append(f'<g transform="matrix({self.mat(flip)})" opacity="{op:.3f}"{self.tint(colour)}>'
                        f'<svg width="{w}" height="{h}" viewBox="{x} {y} {cw} {ch}" preserveAspectRatio="none">'
                        f'<image href="{uri}" width="{iw}" height="{ih}"/></svg></g>')

    def frame_image(self, name, m, w, h, op, colour):
        if name not in self.a.frames:
            return self.missing(name, m, w, h)
        tex, x, y, fw, fh, _ = self.a.frames[name]
        self.crop(self.a.image(tex), x, y, fw, fh, m, w, h, op, colour)

    def file_image(self, rel, m, w, h, op, colour):
        im = self.a.image(rel)
        if not im:
            return self.missing(rel, m, w, h)
        self.crop(im, 0, 0, im[1], im[2], m, w, h, op, colour)

    def missing(self, label, m, w, h):
        flip = mul(m, mul(T(0, h), S(1, -1)))
        self.out.append(f'<g transform="matrix({self.mat(flip)})"><rect width="{w}" height="{h}" fill="#ffffff" '
                        f'fill-opacity="0.5" stroke="#ff0066" stroke-width="3" stroke-dasharray="8 6"/>'
                        f'<text x="6" y="{min(h - 6, 30)}" font-size="22" fill="#ff0066">{os.path.basename(label)}</text></g>')


def load(rel, frame=None, assets=None):
    doc = json.load(open(os.path.join(RES, rel), encoding="utf-8"))
    for s in doc.get("sheets", []):
        assets.sheet(s)
    root = doc["root"]
    tl = doc.get("timeline")
    if tl and frame is not None:
        ids = {}

        def walk(n):
            if "id" in n:
                ids[n["id"]] = n
            for c in n.get("children", []):
                walk(c)
        walk(root)
        for tr in tl["tracks"]:
            v = value_at(tr["keys"], frame, tr["property"] in ("visible", "frame"))
            if v is None:
                continue
            n = ids[tr["target"]]
            if tr["property"] == "frame":
                n["sprite"] = {"frame": v}
            else:
                n[tr["property"]] = v
    return root


def english(n):
    s = n.get("sprite") or {}
    if "file" in s and s["file"].startswith("text/Japanese/"):
        s["file"] = "text/English/" + s["file"][len("text/Japanese/"):]
    for c in n.get("children", []):
        english(c)


def find(n, tag):
    if n.get("tag") == tag:
        return n
    for c in n.get("children", []):
        r = find(c, tag)
        if r:
            return r
    return None


# A screen: files drawn in order, each (file, position, edits) where edits are applied to
# the loaded tree first, imitating what the game's code does to it in a 1920-high window.
def _centre(tag):
    return lambda root: find(root, tag).update(position=[540, 960])


def _attach(child_file, tag, frame=0):
    def edit(root, assets):
        panel = find(root, tag)
        sub = load(child_file, frame, assets)
        w, h = Drawer(assets, 1920).content_size(panel)
        sub["position"] = [w / 2, h / 2]
        panel.setdefault("children", []).append(sub)
    return edit


SCREENS = {
    "start": [("background/background.csb", None), ("background/houseNode.csb", None),
              ("startScene/logoNode.csb", lambda r: r.update(position=[540, 1536])), ("startScene/buttonNode.csb", None)],
    "terms1": [("background/background.csb", None), ("background/houseNode.csb", None),
               ("startScene/logoNode.csb", lambda r: r.update(position=[540, 1536])), ("startScene/buttonNode.csb", None),
               ("startScene/treatyLayer1.csb", _centre(32))],
    "terms2": [("background/background.csb", None), ("background/houseNode.csb", None),
               ("startScene/logoNode.csb", lambda r: r.update(position=[540, 1536])), ("startScene/buttonNode.csb", None),
               ("startScene/treatyLayer2.csb", _centre(32))],
    "pause": [("background/background.csb", None), ("background/buildingNode.csb", None),
              ("background/houseNode.csb", None), ("gameScene/gameLayer.csb", None),
              ("pauseLayer/pauseLayer.csb", "pause")],
    "over": [("background/background.csb", None), ("background/houseNode.csb", None), ("overLayer/overLayer.csb", "over")],
    "help": [("background/background.csb", None), ("background/houseNode.csb", None), ("helpScene/helpLayer.csb", None)],
    "help2": [("background/background.csb", None), ("background/houseNode.csb", None), ("helpScene/helpLayer.csb", "page1")],
    "props": [("background/background.csb", None), ("background/houseNode.csb", None),
              ("shopScene/propUse/propUseLayer.csb", "props")],
    "props2": [("background/background.csb", None), ("background/houseNode.csb", None),
               ("shopScene/propUse/propUseLayer.csb", "props2")],
    "shop1": [("background/background.csb", None), ("background/houseNode.csb", None), ("shopScene/shop/shopLayer1.csb", None)],
    "shop3": [("background/background.csb", None), ("background/houseNode.csb", None), ("shopScene/shop/shopLayer3.csb", None),
              ("shopScene/shop/noticeLayer.csb", None)],
    "game": [("background/backgroundNode.csb", None), ("background/background.csb", None),
             ("background/buildingNode.csb", None), ("background/houseNode.csb", None), ("gameScene/gameLayer.csb", "game")],
}


def special(kind, root, assets, drawer):
    if kind == "pause":
        find(root, 257)["position"] = [540, 960]
        _attach("pauseLayer/dyButton.csb", 257)(root, assets)
    elif kind == "over":
        for tag, digits in ((1863, "120"), (1007, "3000"), (612, "4520"), (1008, "128800")):
            t = find(root, tag)
            w, h = drawer.content_size(t)
            fmt = "gameScore%s.png" if tag in (1863, 1007) else "bestNum%s.png"
            kids = t.setdefault("children", [])
            for i, ch in enumerate(reversed(digits)):
                dw = assets.frames[fmt % ch][3]
                x = (-w / 2 - i * dw) if tag == 1863 else -(i + 1) * dw
                kids.append({"type": "Sprite", "position": [x, h / 2], "sprite": {"frame": fmt % ch}})
    elif kind == "page1":
        drawer.page = 1
    elif kind in ("props", "props2"):
        for slot, text in enumerate(("12", "0", "1000", "3", "25")):
            find(root, 5000 + slot)["textAtlas"]["text"] = text
        find(root, 221)["visible"] = True
        drawer.page = 1 if kind == "props2" else 0
    elif kind == "game":
        # score and height digits as the game adds them, a life icon, the kitty and bells
        for tag, digits in ((101, "12300"), (100, "245")):
            t = find(root, tag)
            w, h = drawer.content_size(t)
            kids = t.setdefault("children", [])
            x = 0
            for i, ch in enumerate(digits):
                dw = assets.frames["scoreNum%s.png" % ch][3]
                x = w + dw * (i + 0.5)
                kids.append({"type": "Sprite", "position": [x, h / 2], "sprite": {"frame": "scoreNum%s.png" % ch}})
            if tag == 100:
                mw = assets.frames["scoreNumm.png"][3]
                kids.append({"type": "Sprite", "position": [x + mw, h / 2], "sprite": {"frame": "scoreNumm.png"}})
        find(root, 55)["visible"] = True
        kitty = load("kittyAction/kitty_01.csb", 69, assets)
        kitty.update(position=[540, 420], scale=0.5)
        extra = [kitty]
        for k, (x, y, rot) in zip((1, 2, 3, 4, 5, 1), ((300, 1000, 12), (760, 1180, -20), (480, 1380, 5), (820, 1640, 25),
                                                       (220, 1500, -15), (600, 800, 0))):
            extra.append({"type": "Sprite", "position": [x, y], "anchor": [0.5, 1], "scale": 0.6, "rotation": rot,
                          "sprite": {"frame": f"bell{k}.png"}})
        bird = load("birdFly/birdFly.csb", 5, assets)
        bird.update(position=[900, 1300], scale=0.6)
        extra.append(bird)
        fx = load("crashEffect/pinkCrashEffect.csb", 8, assets)
        fx.update(position=[300, 700], scale=2.0)
        extra.append(fx)
        combo = load("gameScene/batterShow.csb", None, assets)
        w11 = drawer.content_size(find(combo, 11))[0]
        combo.update(position=[1080 - w11 * 0.8, 1536], scale=0.7)
        num = load("gameScene/comboNum.csb", 20, assets)
        anchor = find(num, 44)
        anchor["children"] = [{"type": "Sprite", "position": [-(72 * (i + 1)), 0], "sprite": {"frame": f"combo{c}.png"}}
                              for i, c in enumerate(reversed("12"))]
        combo["children"].append(num)
        extra.append(combo)
        root.setdefault("children", []).extend(extra)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="*")
    ap.add_argument("--screen", choices=sorted(SCREENS))
    ap.add_argument("--frame", type=int, default=0, help="timeline frame of a screen's files")
    ap.add_argument("--height", type=int, default=1920)
    ap.add_argument("--zoom", type=float, default=0.5)
    ap.add_argument("--english", action="store_true",
                    help="show the English text pictures, as the game swaps them in when the language is not Japanese")
    ap.add_argument("-o", "--out", required=True)
    args = ap.parse_args()
    assets = Assets()
    d = Drawer(assets, args.height)
    items = []
    if args.screen:
        items = [(f, args.frame, e) for f, e in SCREENS[args.screen]]
    for spec in args.files:
        f, _, fr = spec.partition("@")
        items.append((f, int(fr) if fr else 0, None))
    d.out.append(f'<rect width="1080" height="{args.height}" fill="#202020"/>')
    for f, fr, edit in items:
        root = load(f, fr, assets)
        if args.english:
            english(root)
        if callable(edit):
            edit(root)
        elif isinstance(edit, str):
            special(edit, root, assets, d)
        d.draw(root, (1, 0, 0, 1, 0, 0))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="{args.height}" viewBox="0 0 1080 {args.height}">'
           f'<defs>{"".join(d.defs)}</defs>{"".join(d.out)}</svg>')
    data = render_bytes(svg, int(1080 * args.zoom), int(args.height * args.zoom))
    with open(args.out, "wb") as fh:
        fh.write(data)


if __name__ == "__main__":
    main()
