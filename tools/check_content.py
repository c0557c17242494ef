#!/usr/bin/env python3
"""Checks resources/ against docs/formats.md and the content manifest: every scene
file, sprite sheet, picture and particle file the game loads, every tag and kind it
looks up, every frame name, every timeline range, and the texture budget.

python3 tools/check_content.py [--manifest PATH] [--resources DIR]
Exit code 0 when nothing is wrong (missing text pictures are warnings only while the
text generator has not made them), 1 otherwise."""
import argparse
import glob
import json
import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from mewlart import png  # noqa: E402

HUB_SHEETS = ["number/scoreNum.plist", "drop/bell.plist", "drop/ufo.plist"]
BUDGET = 120 * 1024 * 1024
TYPES = {"Node", "Sprite", "Button", "PageView", "ListView", "ScrollView", "Slider", "Layout", "TextAtlas", "Particles"}
SETTINGS = {"Sprite": "sprite", "Button": "button", "PageView": "pageView", "ListView": "list", "ScrollView": "list",
            "Slider": "slider", "Layout": "layout", "TextAtlas": "textAtlas", "Particles": "particles"}
NODE_KEYS = {"type", "id", "tag", "name", "position", "anchor", "size", "scale", "rotation", "visible", "opacity",
             "color", "z", "flipX", "flipY", "children"} | set(SETTINGS.values())
KIND_TYPES = {"sprite": {"Sprite"}, "button": {"Button"}, "node": TYPES, "layout": {"Layout"}, "pageView": {"PageView"},
              "listView": {"ListView"}, "slider": {"Slider"}, "textAtlas": {"TextAtlas"}}
PROPS = {"position", "scale", "rotation", "opacity", "color", "visible", "frame"}
PARTICLE_KEYS = {
    "totalParticles", "emissionRate", "duration", "life", "lifeVariance", "startSize", "startSizeVariance", "endSize",
    "endSizeVariance", "startColor", "startColorVariance", "endColor", "endColorVariance", "speed", "speedVariance",
    "angle", "angleVariance", "gravityX", "gravityY", "positionVarianceX", "positionVarianceY", "startSpin",
    "startSpinVariance", "endSpin", "endSpinVariance", "texture", "additive"}
COLOUR_KEYS = {"startColor", "startColorVariance", "endColor", "endColorVariance"}


class Report:
    def __init__(self):
        self.errors = []
        self.warnings = []

    def error(self, where, what):
        self.errors.append(f"{where}: {what}")

    def warn(self, where, what):
        self.warnings.append(f"{where}: {what}")


def is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def is_pair(v):
    return isinstance(v, list) and len(v) == 2 and all(is_num(x) for x in v)


# --- property lists ---------------------------------------------------------------------

def plist_value(el):
    t = el.tag
    if t == "dict":
        out = {}
        kids = list(el)
        for k, v in zip(kids[0::2], kids[1::2]):
            if k.tag != "key":
                raise ValueError("dict entry without key")
            out[k.text or ""] = plist_value(v)
        return out
    if t == "array":
        return [plist_value(x) for x in el]
    if t == "integer":
        return int(el.text)
    if t == "real":
        return float(el.text)
    if t == "string":
        return el.text or ""
    if t == "true":
        return True
    if t == "false":
        return False
    raise ValueError(f"unknown plist element {t}")


def read_plist(path):
    root = ET.parse(path).getroot()
    if root.tag != "plist" or len(root) != 1:
        raise ValueError("not a property list")
    return plist_value(root[0])


class Resources:
    def __init__(self, root, rep):
        self.root = root
        self.rep = rep
        self.sheets = {}
        self.density = {}
        path = os.path.join(root, "textures.json")
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                self.density = json.load(fh).get("density", {})

    def exists(self, rel):
        return os.path.exists(os.path.join(self.root, rel))

    def picture_size(self, rel):
        w, h = png.size_of(os.path.join(self.root, rel))
        # density 2 marks a picture stored at half resolution: it covers twice its pixels
        d = self.density.get(rel, 1)
        return w * d, h * d

    def sheet(self, rel):
        """{frame name: (w, h) in design units} of a sprite sheet, checked once."""
        if rel in self.sheets:
            return self.sheets[rel]
        frames = {}
        self.sheets[rel] = frames
        if not self.exists(rel):
            self.rep.error(rel, "sprite sheet missing")
            return frames
        try:
            data = read_plist(os.path.join(self.root, rel))
        except (ET.ParseError, ValueError) as e:
            self.rep.error(rel, f"unreadable property list: {e}")
            return frames
        meta = data.get("metadata", {})
        tex = meta.get("texture")
        scale = meta.get("scale", 1)
        if not isinstance(tex, str) or not self.exists(tex):
            self.rep.error(rel, f"metadata.texture {tex!r} missing")
            return frames
        tw, th = png.size_of(os.path.join(self.root, tex))
        for name, r in sorted(data.get("frames", {}).items()):
            if not isinstance(r, dict) or not all(isinstance(r.get(k), int) for k in "xywh"):
                self.rep.error(rel, f"frame {name}: x, y, w, h must be integers")
                continue
            if r["x"] < 0 or r["y"] < 0 or r["w"] <= 0 or r["h"] <= 0 or r["x"] + r["w"] > tw or r["y"] + r["h"] > th:
                self.rep.error(rel, f"frame {name}: rectangle outside {tex} ({tw}x{th})")
            frames[name] = (r["w"] * scale, r["h"] * scale)
        return frames


# --- scene files --------------------------------------------------------------------------

class SceneFile:
    def __init__(self, rel, res, rep):
        self.rel, self.res, self.rep = rel, res, rep
        self.doc = None
        self.ids = {}
        self.nodes = []   # (path, node, ancestors tags)
        self.frames = {}
        self.count = 0
        path = os.path.join(res.root, rel)
        if not os.path.exists(path):
            rep.error(rel, "scene file missing")
            return
        if os.path.getsize(path) > 8 * 1024 * 1024:
            rep.error(rel, "larger than 8 MiB")
        try:
            with open(path, encoding="utf-8") as fh:
                self.doc = json.load(fh)
        except (ValueError, UnicodeDecodeError) as e:
            rep.error(rel, f"not JSON: {e}")
            return
        self.check_top()

    def err(self, where, what):
        self.rep.error(f"{self.rel} {where}", what)

    def check_top(self):
        d = self.doc
        if not isinstance(d, dict):
            self.err("", "top level is not an object")
            self.doc = None
            return
        if d.get("format") != "mewlchime-scene":
            self.err("format", 'must be "mewlchime-scene"')
        if d.get("version") != 1:
            self.err("version", "must be 1")
        for k in d:
            if k not in ("format", "version", "sheets", "root", "timeline"):
                self.err(k, "unknown key")
        sheets = d.get("sheets", [])
        if not isinstance(sheets, list) or not all(isinstance(s, str) for s in sheets):
            self.err("sheets", "expected an array of strings")
            sheets = []
        self.sheets = sheets
        for s in sheets:
            self.frames.update(self.res.sheet(s))
        self.hub_frames = {}
        for s in HUB_SHEETS:
            self.hub_frames.update(self.res.sheet(s))
        if not isinstance(d.get("root"), dict):
            self.err("root", "required node missing")
            self.doc = None
            return
        self.node(d["root"], "root", 1, [])
        if self.count > 10000:
            self.err("root", "more than 10,000 nodes")
        tl = d.get("timeline")
        if tl is not None:
            self.timeline(tl)

    def node(self, n, where, depth, ancestors):
        self.count += 1
        if depth > 64:
            self.err(where, "nested deeper than 64 levels")
            return
        if not isinstance(n, dict):
            self.err(where, "expected an object")
            return
        t = n.get("type")
        if t not in TYPES:
            self.err(f"{where}.type", f"unknown type {t!r}")
            return
        for k in n:
            if k not in NODE_KEYS:
                self.err(f"{where}.{k}", "unknown key")
            elif k in SETTINGS.values() and SETTINGS.get(t) != k:
                self.err(f"{where}.{k}", f"settings of another type on a {t}")
        if "id" in n:
            if not isinstance(n["id"], str):
                self.err(f"{where}.id", "expected a string")
            elif n["id"] in self.ids:
                self.err(f"{where}.id", f"id {n['id']!r} used twice")
            else:
                self.ids[n["id"]] = n
        if "tag" in n and (not isinstance(n["tag"], int) or isinstance(n["tag"], bool)):
            self.err(f"{where}.tag", "expected an integer")
        if "name" in n and not isinstance(n["name"], str):
            self.err(f"{where}.name", "expected a string")
        for k in ("position", "anchor", "size"):
            if k in n:
                if not is_pair(n[k]):
                    self.err(f"{where}.{k}", "expected [x, y]")
                elif any(abs(x) > 100000 for x in n[k]):
                    self.err(f"{where}.{k}", "outside +/-100,000")
        if "scale" in n and not (is_num(n["scale"]) or is_pair(n["scale"])):
            self.err(f"{where}.scale", "expected a number or [sx, sy]")
        if "rotation" in n and not is_num(n["rotation"]):
            self.err(f"{where}.rotation", "expected a number")
        for k in ("visible", "flipX", "flipY"):
            if k in n and not isinstance(n[k], bool):
                self.err(f"{where}.{k}", "expected true or false")
        if "opacity" in n and not (is_num(n["opacity"]) and 0 <= n["opacity"] <= 255):
            self.err(f"{where}.opacity", "expected 0..255")
        if "color" in n and not (isinstance(n["color"], list) and len(n["color"]) == 3
                                 and all(isinstance(c, int) and 0 <= c <= 255 for c in n["color"])):
            self.err(f"{where}.color", "expected [r, g, b] of 0..255")
        if "z" in n and not isinstance(n["z"], int):
            self.err(f"{where}.z", "expected an integer")
        if t in ("Layout", "PageView", "ListView", "ScrollView") and "size" not in n:
            self.err(where, f"a {t} needs a size")
        self.settings(n, t, where)
        self.nodes.append((where, n, list(ancestors)))
        kids = n.get("children", [])
        if not isinstance(kids, list):
            self.err(f"{where}.children", "expected an array")
            return
        if t == "PageView" and not all(isinstance(c, dict) and c.get("type") == "Layout" for c in kids):
            self.err(f"{where}.children", "pages must be Layouts")
        for i, c in enumerate(kids):
            self.node(c, f"{where}.children[{i}]", depth + 1, ancestors + [n])

    def picture(self, where, rel):
        if not isinstance(rel, str):
            self.err(where, "expected a picture path")
        elif not self.res.exists(rel):
            if rel.startswith("text/"):
                self.rep.warn(f"{self.rel} {where}", f"text picture {rel} not made yet")
            else:
                self.err(where, f"picture {rel} missing")

    def frame(self, where, name):
        if name not in self.frames and name not in self.hub_frames:
            self.err(where, f"frame {name!r} is in none of the file's sheets")

    def settings(self, n, t, where):
        key = SETTINGS.get(t)
        s = n.get(key) if key else None
        if key and key in n and not isinstance(s, dict):
            self.err(f"{where}.{key}", "expected an object")
            return
        if t == "Sprite" and s:
            if "frame" in s:
                self.frame(f"{where}.sprite.frame", s["frame"])
            elif "file" in s:
                self.picture(f"{where}.sprite.file", s["file"])
            else:
                self.err(f"{where}.sprite", "needs frame or file")
        elif t == "Button":
            if not s or "normal" not in s:
                self.err(f"{where}.button", "needs a normal picture")
                return
            src = s.get("source", "file")
            for k in ("normal", "pressed", "disabled"):
                if k in s:
                    if src == "frame":
                        self.frame(f"{where}.button.{k}", s[k])
                    else:
                        self.picture(f"{where}.button.{k}", s[k])
            if "zoom" in s and not is_num(s["zoom"]):
                self.err(f"{where}.button.zoom", "expected a number")
        elif t == "Slider":
            if not s:
                self.err(f"{where}.slider", "missing")
                return
            for k in ("bar", "progress", "ball"):
                self.picture(f"{where}.slider.{k}", s.get(k))
            if "percent" in s and not (is_num(s["percent"]) and 0 <= s["percent"] <= 100):
                self.err(f"{where}.slider.percent", "expected 0..100")
        elif t == "TextAtlas":
            if not s:
                self.err(f"{where}.textAtlas", "missing")
                return
            self.picture(f"{where}.textAtlas.charMap", s.get("charMap"))
            if not isinstance(s.get("text"), str):
                self.err(f"{where}.textAtlas.text", "expected a string")
            for k in ("itemWidth", "itemHeight"):
                if not (isinstance(s.get(k), int) and s[k] > 0):
                    self.err(f"{where}.textAtlas.{k}", "expected a positive integer")
            if not (isinstance(s.get("startChar"), str) and len(s["startChar"]) == 1):
                self.err(f"{where}.textAtlas.startChar", "expected one character")
            elif self.res.exists(s.get("charMap", "")):
                w, h = png.size_of(os.path.join(self.res.root, s["charMap"]))
                cols = w // s["itemWidth"]
                rows = h // s["itemHeight"]
                need = max((ord(c) - ord(s["startChar"]) for c in "0123456789"), default=0) + 1
                if cols * rows < need:
                    self.err(f"{where}.textAtlas", "character map does not hold the digits")
        elif t == "Particles":
            if not s or not isinstance(s.get("file"), str) or not self.res.exists(s["file"]):
                self.err(f"{where}.particles.file", "particle file missing")
        elif t in ("ListView", "ScrollView") and s:
            if "innerSize" in s and not is_pair(s["innerSize"]):
                self.err(f"{where}.list.innerSize", "expected [w, h]")
        elif t == "Layout" and s:
            if "backgroundColor" in s and not (isinstance(s["backgroundColor"], list) and len(s["backgroundColor"]) == 3):
                self.err(f"{where}.layout.backgroundColor", "expected [r, g, b]")

    def timeline(self, tl):
        if not isinstance(tl, dict):
            self.err("timeline", "expected an object or null")
            return
        dur = tl.get("duration")
        if not (isinstance(dur, int) and 0 <= dur <= 100000):
            self.err("timeline.duration", "expected a frame number 0..100,000")
            return
        tracks = tl.get("tracks", [])
        if not isinstance(tracks, list) or len(tracks) > 1000:
            self.err("timeline.tracks", "expected at most 1,000 tracks")
            return
        for i, tr in enumerate(tracks):
            w = f"timeline.tracks[{i}]"
            target = tr.get("target")
            if target not in self.ids:
                self.err(f"{w}.target", f"no node with id {target!r}")
                continue
            prop = tr.get("property")
            if prop not in PROPS:
                self.err(f"{w}.property", f"unknown property {prop!r}")
                continue
            keys = tr.get("keys", [])
            if not isinstance(keys, list) or not keys or len(keys) > 10000:
                self.err(f"{w}.keys", "expected 1 to 10,000 keys")
                continue
            last = -1
            node = self.ids[target]
            for j, k in enumerate(keys):
                kw = f"{w}.keys[{j}]"
                fr = k.get("frame")
                if not isinstance(fr, int) or fr < 0 or fr > dur:
                    self.err(f"{kw}.frame", f"expected a frame 0..{dur}")
                    continue
                if fr <= last:
                    self.err(f"{kw}.frame", "keys out of frame order")
                last = fr
                v = k.get("value")
                ok = {"position": is_pair, "scale": is_pair, "rotation": is_num,
                      "opacity": lambda x: is_num(x) and 0 <= x <= 255,
                      "color": lambda x: isinstance(x, list) and len(x) == 3,
                      "visible": lambda x: isinstance(x, bool), "frame": lambda x: isinstance(x, str)}[prop](v)
                if not ok:
                    self.err(f"{kw}.value", f"wrong value for {prop}")
                if prop == "frame" and isinstance(v, str):
                    if node.get("type") != "Sprite":
                        self.err(f"{kw}.value", "frame track on a node that is not a sprite")
                    self.frame(f"{kw}.value", v)

    # --- lookups as the game does them ---
    def find(self, tag):
        """First node with the tag in pre-order (children in z-order, then file order)."""
        def walk(n, anc):
            if n.get("tag", -1) == tag:
                return n, anc
            kids = n.get("children", [])
            order = sorted(range(len(kids)), key=lambda i: (kids[i].get("z", 0), i))
            for i in order:
                r = walk(kids[i], anc + [n])
                if r:
                    return r
            return None
        return walk(self.doc["root"], []) if self.doc else None


def check_manifest(manifest, res, rep):
    scenes = {}
    for rel, entry in sorted(manifest["sceneFiles"].items()):
        sf = SceneFile(rel, res, rep)
        scenes[rel] = sf
        if sf.doc is None:
            continue
        for want in entry.get("nodes", []):
            found = sf.find(want["tag"])
            if not found:
                rep.error(rel, f"no node with tag {want['tag']} ({want['role']})")
                continue
            n, anc = found
            if n["type"] not in KIND_TYPES[want["kind"]]:
                rep.error(rel, f"tag {want['tag']} is a {n['type']}, wanted {want['kind']}")
            if want.get("underTag") is not None and not any(a.get("tag") == want["underTag"] for a in anc):
                rep.error(rel, f"tag {want['tag']} is not under tag {want['underTag']}")
        tl = entry.get("timeline")
        have = sf.doc.get("timeline")
        if tl:
            if not have:
                rep.error(rel, "needs a timeline")
            else:
                dur = have.get("duration", -1)
                if dur < tl["minLastFrame"]:
                    rep.error(rel, f"timeline ends at {dur}, needs {tl['minLastFrame']}")
                for a, b in tl["ranges"]:
                    if not (0 <= a <= b <= dur):
                        rep.error(rel, f"timeline range {a}-{b} outside 0-{dur}")
    # rules the manifest derives from the lookups
    bg = scenes.get("background/background.csb")
    if bg and bg.doc and bg.find(100):
        rep.error(bg.rel, "must contain no tag 100 (the house text is searched from its root)")
    dy = scenes.get("pauseLayer/dyButton.csb")
    if dy and dy.doc:
        for tag in (257, 282, 300, 301, 302, 303):
            if dy.find(tag):
                rep.error(dy.rel, f"reuses tag {tag} of pauseLayer.csb (it sits under panel 257)")
    kitty = scenes.get("kittyAction/kitty_01.csb")
    if kitty and kitty.doc and "kittyAction01_01.png" not in kitty.frames:
        rep.error(kitty.rel, "its sheets must bring the frame kittyAction01_01.png")
    game = scenes.get("gameScene/gameLayer.csb")
    if game and game.doc and "scoreNumm.png" not in {**game.frames, **game.hub_frames}:
        rep.error(game.rel, "scoreNumm.png must be in the cache when the game scene is built")
    bn = scenes.get("background/buildingNode.csb")
    if bn and bn.doc:
        found = bn.find(212)
        if found:
            n = found[0]
            h = n.get("size", [0, 0])[1] if "size" in n else res.picture_size(n["sprite"]["file"])[1]
            top = n.get("position", [0, 0])[1] + h / 2
            if not (900 <= top <= 1020):
                rep.error(bn.rel, f"tag 212's top edge is at {top:.0f}; about 960 expected")
            rep.info.append(f"houseTopY (tag 212 top edge): {top:.1f} -> background scroll {3840 / top:.3f} per frame")
    # the climbing background must cover 7680 + a window's height
    bgn = scenes.get("background/backgroundNode.csb")
    if bgn and bgn.doc:
        top = 0
        for where, n, anc in bgn.nodes:
            if n["type"] == "Sprite" and "file" in n.get("sprite", {}) and res.exists(n["sprite"]["file"]):
                w, h = res.picture_size(n["sprite"]["file"])
                ay = n.get("anchor", [0.5, 0.5])[1]
                top = max(top, n.get("position", [0, 0])[1] + (1 - ay) * h)
        rep.info.append(f"climbing background reaches {top:.0f} (needs 7680 + window height)")
        if top < 7680 + 1920:
            rep.error(bgn.rel, f"covers only up to {top:.0f}; 9600 needed")
    # sheets and frames the game names
    for rel, entry in manifest["spriteSheets"].items():
        frames = res.sheet(rel)
        for name in entry["frames"]:
            if name not in frames:
                rep.error(rel, f"frame {name} missing")
    for fr in manifest["spriteFrames"]:
        if fr["sheet"] and fr["name"] not in res.sheet(fr["sheet"]):
            rep.error(fr["sheet"], f"frame {fr['name']} missing")
    for pic in manifest["pictures"]:
        if not res.exists(pic["path"]):
            (rep.warn if pic["path"].startswith("text/") else rep.error)(pic["path"], "picture missing")
    for p in manifest["particles"]:
        check_particles(p["path"], res, rep)
    return scenes


def check_particles(rel, res, rep):
    if not res.exists(rel):
        rep.error(rel, "particle file missing")
        return
    try:
        d = read_plist(os.path.join(res.root, rel))
    except (ET.ParseError, ValueError) as e:
        rep.error(rel, f"unreadable: {e}")
        return
    for k, v in d.items():
        if k not in PARTICLE_KEYS:
            rep.error(rel, f"unknown key {k}")
        elif k in COLOUR_KEYS:
            if not (isinstance(v, list) and len(v) == 4 and all(is_num(x) and 0 <= x <= 1 for x in v)):
                rep.error(rel, f"{k}: expected four reals 0..1")
        elif k == "texture":
            if not isinstance(v, str) or not res.exists(v):
                rep.error(rel, f"texture {v!r} missing")
        elif k == "additive":
            if not isinstance(v, bool):
                rep.error(rel, "additive: expected true/false")
        elif not is_num(v):
            rep.error(rel, f"{k}: expected a number")
    tp = d.get("totalParticles")
    if not (isinstance(tp, int) and 1 <= tp <= 10000):
        rep.error(rel, "totalParticles must be an integer 1..10000")
    for k in ("life", "texture"):
        if k not in d:
            rep.error(rel, f"{k} missing")


def check_textures(res, rep):
    total = 0
    for path in sorted(glob.glob(os.path.join(res.root, "**", "*.png"), recursive=True)):
        rel = os.path.relpath(path, res.root)
        try:
            w, h = png.size_of(path)
        except ValueError as e:
            rep.error(rel, str(e))
            continue
        if w > 4096 or h > 4096:
            rep.error(rel, f"{w}x{h} is larger than 4096 pixels")
        total += w * h * 4
    for rel, d in res.density.items():
        if not res.exists(rel):
            rep.error("textures.json", f"density for missing picture {rel}")
        elif d not in (1, 2):
            rep.error("textures.json", f"{rel}: density {d}")
    rep.info.append(f"all textures together: {total / (1024 * 1024):.1f} MiB of RGBA pixels (budget 120 MiB)")
    if total > BUDGET:
        rep.error("resources", f"textures use {total / (1024 * 1024):.1f} MiB, over the 120 MiB budget")


def run(resources, manifest):
    """Checks the resources folder against the manifest; answers the report."""
    rep = Report()
    rep.info = []
    res = Resources(resources, rep)
    check_manifest(manifest, res, rep)
    # every other scene file too
    for path in sorted(glob.glob(os.path.join(resources, "**", "*.csb"), recursive=True)):
        rel = os.path.relpath(path, resources)
        if rel not in manifest["sceneFiles"]:
            SceneFile(rel, res, rep)
    check_textures(res, rep)
    return rep


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    root = os.path.dirname(HERE)
    ap.add_argument("--resources", default=os.path.join(root, "resources"))
    ap.add_argument("--manifest", default=os.path.join(os.path.dirname(root), "shared", "content-manifest.json"))
    ap.add_argument("--quiet", action="store_true", help="print no warnings")
    args = ap.parse_args()
    with open(args.manifest, encoding="utf-8") as fh:
        manifest = json.load(fh)
    rep = run(args.resources, manifest)
    for line in rep.info:
        print("info:", line)
    if not args.quiet:
        for w in sorted(set(rep.warnings)):
            print("warning:", w)
    for e in rep.errors:
        print("error:", e)
    print(f"check_content: {len(rep.errors)} errors, {len(set(rep.warnings))} warnings")
    return 1 if rep.errors else 0


if __name__ == "__main__":
    sys.exit(main())
