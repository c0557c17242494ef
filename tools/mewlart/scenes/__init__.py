"""Scene files of every screen (docs/formats.md), laid out for how the game places
and moves their nodes."""
from ..art.ui import LIP
from ..scene import button, sprite


def ja(folder, name):
    return f"text/Japanese/{folder}/{name}"


def body_centre(ctx, picture):
    """Where a caption sits on a button picture, in the button's own coordinates: the
    middle of its face, above the lip."""
    w, h = ctx.size(picture)
    return w / 2, h - (2 + (h - LIP - 4) / 2)


def pill_button(ctx, base, tag, position, caption=None, caption_tag=None, z=None, id=None, scale=None):
    """A button from button/<base>.png and its pressed picture, with a caption sprite
    centred on its face."""
    normal = base + ".png"
    kids = []
    if caption is not None:
        cx, cy = body_centre(ctx, normal)
        kids.append(sprite(file=caption, tag=caption_tag, position=[cx, cy]))
    return button(normal, base + "_down.png", tag=tag, position=position, z=z, id=id, scale=scale, children=kids)


def fit(ctx, paths, max_w, max_h=None):
    """A scale that keeps the largest of the pictures within max_w x max_h, or None
    when they fit as they are."""
    w = max(ctx.size(p)[0] for p in paths)
    h = max(ctx.size(p)[1] for p in paths)
    s = max_w / w if w > max_w else 1.0
    if max_h is not None and h * s > max_h:
        s = max_h / h
    return None if s >= 1.0 else round(s, 3)


def text_sprite(ctx, folder, name, max_w=None, max_h=None, english_folder=None, **kw):
    """The Japanese picture of a caption, scaled down when it or its English twin would
    not fit."""
    ja_path = f"text/Japanese/{folder}/{name}"
    en_path = f"text/English/{english_folder or folder}/{name}"
    scale = fit(ctx, [ja_path, en_path], max_w, max_h) if max_w else None
    if scale is not None and "scale" not in kw:
        kw["scale"] = scale
    return sprite(file=ja_path, **kw)


def digit_row(frame_fmt, text, right_x, y, digit_w, scale=1.0):
    """Digit sprites spelling text, right-aligned so the last one ends at right_x."""
    out = []
    step = digit_w * scale
    for i, ch in enumerate(reversed(text)):
        out.append(sprite(frame=frame_fmt % ch, position=[right_x - step * (i + 0.5), y], scale=scale if scale != 1 else None))
    return out
