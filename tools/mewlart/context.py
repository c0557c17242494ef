"""What one run of the generator knows: where resources go, the pictures and sheets
made so far (with their design sizes), and the text files to write."""
import os

from .svg import Renderer
from .textpics import TextPictures


class Context:
    def __init__(self, resources):
        self.resources = resources
        self.renderer = Renderer(resources)
        self.files = {}        # resource path -> text
        self.pictures = {}     # resource path -> (design w, design h, density)
        self.frames = {}       # frame name -> (sheet plist path, w, h)
        self.sheets = {}       # plist path -> texture path
        self.text = TextPictures(resources)

    def picture(self, path, doc, density=1, view=None):
        """Renders doc as the picture at path; density 2 stores it at half size."""
        w, h = (view[2], view[3]) if view else (doc.w, doc.h)
        if density == 1:
            self.renderer.add(path, doc, view=view)
        else:
            self.renderer.add(path, doc, out_w=round(w / density), out_h=round(h / density), view=view)
        self.pictures[path] = (w, h, density)
        return path

    def sheet(self, sheet):
        rects = sheet.build(self.renderer, self.files)
        self.sheets[sheet.plist_path] = sheet.texture_path
        x = max(r[0] + r[2] for r in rects.values())
        y = max(r[1] + r[3] for r in rects.values())
        width, height, _ = sheet.pack()
        self.pictures[sheet.texture_path] = (width, height, 1)
        for name, (_, _, w, h) in rects.items():
            if name in self.frames:
                raise ValueError(f"frame {name} in two sheets")
            self.frames[name] = (sheet.plist_path, w, h)

    def size(self, path):
        """Design size of a picture made here or a text picture."""
        if path in self.pictures:
            w, h, _ = self.pictures[path]
            return w, h
        if path.startswith("text/"):
            return self.text.size(path)
        raise KeyError(path)

    def frame(self, name):
        _, w, h = self.frames[name]
        return w, h

    def write(self, path, text):
        if path in self.files:
            raise ValueError(f"{path} written twice")
        self.files[path] = text

    def flush(self):
        for rel, text in sorted(self.files.items()):
            out = os.path.join(self.resources, rel)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            old = None
            if os.path.exists(out):
                with open(out, encoding="utf-8") as fh:
                    old = fh.read()
            if old != text:
                with open(out, "w", encoding="utf-8") as fh:
                    fh.write(text)
