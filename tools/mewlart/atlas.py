"""Sprite sheets: frames (each a Doc) packed on shelves into one atlas picture, with
the property list that names every frame's rectangle (docs/formats.md)."""
from . import plist
from .svg import Doc, nested

PAD = 2
MAX_SIDE = 2048


class Sheet:
    def __init__(self, plist_path, texture_path, matte=None):
        """matte: colour under the atlas's transparent pixels (see svg.with_matte)."""
        self.plist_path = plist_path
        self.texture_path = texture_path
        self.matte = matte
        self.frames = {}  # name -> Doc

    def add(self, name, doc):
        if name in self.frames:
            raise ValueError(f"{self.plist_path}: frame {name} twice")
        self.frames[name] = doc
        return self

    def pack(self):
        """Shelf packing, tallest first; answers (width, height, {name: (x, y, w, h)})."""
        items = sorted(self.frames.items(), key=lambda kv: (-kv[1].h, -kv[1].w, kv[0]))
        area = sum((d.w + PAD) * (d.h + PAD) for _, d in items)
        widest = max(d.w for _, d in items) + 2 * PAD
        width = 64
        while width < widest or width * width < area * 1.15:
            width *= 2
        width = min(max(width, widest), MAX_SIDE)
        rects = {}
        x = y = PAD
        shelf_h = 0
        for name, d in items:
            if x + d.w + PAD > width:
                x = PAD
                y += shelf_h + PAD
                shelf_h = 0
            rects[name] = (x, y, d.w, d.h)
            x += d.w + PAD
            shelf_h = max(shelf_h, d.h)
        height = y + shelf_h + PAD
        if height > MAX_SIDE:
            raise ValueError(f"{self.plist_path}: atlas {width}x{height} too tall")
        return width, height, rects

    def build(self, renderer, files):
        width, height, rects = self.pack()
        doc = Doc(width, height, prefix="atlas")
        for name, (x, y, _, _) in sorted(rects.items()):
            doc.add(nested(self.frames[name], x, y))
        renderer.add(self.texture_path, doc, matte=self.matte)
        frames = {}
        for name in sorted(rects):
            x, y, w, h = rects[name]
            frames[name] = {"x": x, "y": y, "w": w, "h": h}
        files[self.plist_path] = plist.dumps({"frames": frames,
                                              "metadata": {"texture": self.texture_path}})
        return rects
