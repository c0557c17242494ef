"""Scene files (docs/formats.md): node trees, sheets and timelines as JSON."""
import json

ORDER = ["type", "id", "tag", "name", "position", "anchor", "size", "scale", "rotation", "visible",
         "opacity", "color", "z", "flipX", "flipY", "sprite", "button", "pageView", "list", "slider",
         "layout", "textAtlas", "particles", "children"]


def _num(v):
    if isinstance(v, float):
        r = round(v, 3)
        return int(r) if r == int(r) else r
    if isinstance(v, (list, tuple)):
        return [_num(x) for x in v]
    if isinstance(v, dict):
        return {k: _num(x) for k, x in v.items()}
    return v


def node(kind, children=None, **kw):
    n = {"type": kind}
    for k, v in kw.items():
        if v is None:
            continue
        n[k] = _num(v)
    if children:
        n["children"] = [c for c in children if c is not None]
    return {k: n[k] for k in ORDER if k in n}


def group(children=None, **kw):
    return node("Node", children, **kw)


def sprite(frame=None, file=None, children=None, **kw):
    settings = None
    if frame is not None:
        settings = {"frame": frame}
    elif file is not None:
        settings = {"file": file}
    return node("Sprite", children, sprite=settings, **kw)


def button(normal, pressed=None, disabled=None, source=None, zoom=None, children=None, **kw):
    b = {"normal": normal}
    if pressed:
        b["pressed"] = pressed
    if disabled:
        b["disabled"] = disabled
    if source:
        b["source"] = source
    if zoom is not None:
        b["zoom"] = zoom
    return node("Button", children, button=b, **kw)


def layout(size, children=None, color=None, opacity=None, clip=None, **kw):
    settings = {}
    if color is not None:
        settings["backgroundColor"] = list(color)
        if opacity is not None:
            settings["backgroundOpacity"] = opacity
    if clip is not None:
        settings["clip"] = clip
    return node("Layout", children, size=size, layout=settings, **kw)


def page_view(size, pages, **kw):
    return node("PageView", pages, size=size, pageView={}, **kw)


def list_view(size, inner_size, children, bounce=True, kind="ListView", **kw):
    return node(kind, children, size=size, list={"innerSize": list(inner_size), "bounce": bounce}, **kw)


def slider(bar, progress, ball, percent=0, **kw):
    return node("Slider", None, slider={"bar": bar, "progress": progress, "ball": ball, "percent": percent}, **kw)


def text_atlas(text, char_map, item_w, item_h, start="0", **kw):
    return node("TextAtlas", None, textAtlas={"text": text, "charMap": char_map, "itemWidth": item_w,
                                              "itemHeight": item_h, "startChar": start}, **kw)


def particles(file, **kw):
    return node("Particles", None, particles={"file": file}, **kw)


class Timeline:
    def __init__(self, duration):
        self.duration = duration
        self.tracks = []

    def track(self, target, prop, keys):
        """keys: list of (frame, value) or (frame, value, tween)."""
        out = []
        for k in keys:
            key = {"frame": k[0], "value": _num(k[1])}
            if len(k) > 2 and k[2] is False:
                key["tween"] = False
            out.append(key)
        frames = [k["frame"] for k in out]
        if frames != sorted(frames) or len(set(frames)) != len(frames):
            raise ValueError(f"track {target}.{prop}: keys out of order")
        self.tracks.append({"target": target, "property": prop, "keys": out})
        return self

    def json(self):
        return {"duration": self.duration, "tracks": self.tracks}


def scene_file(root, sheets=None, timeline=None):
    doc = {"format": "mewlchime-scene", "version": 1}
    if sheets:
        doc["sheets"] = list(sheets)
    doc["root"] = root
    doc["timeline"] = timeline.json() if timeline is not None else None
    return dumps(doc) + "\n"


def dumps(v, indent=0):
    """JSON for reading and editing by hand: short objects and arrays on one line."""
    flat = json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 100 or not isinstance(v, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [f"{pad}{json.dumps(k)}: {dumps(x, indent + 2)}" for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(x, indent + 2) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
