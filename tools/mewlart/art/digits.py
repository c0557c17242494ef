"""Digit pictures: one frame per character, drawn with a rounded font and soft outline."""
from ..palette import LINE, INK, WHITE
from ..svg import Doc

FONT = 'font-family="Quicksand" font-weight="bold"'


def glyph(ch, w, h, prefix, fill, outline=LINE, stroke=8, size=None, white_rim=0, baseline=0.78, dy=0):
    doc = Doc(w, h, prefix=prefix)
    size = size or h * 0.92
    x, y = w / 2, h * baseline + dy
    text = {"-": "\u2013"}.get(ch, ch)
    paint = fill
    if isinstance(fill, list):
        paint = doc.linear(fill, x1=0, y1=0, x2=0, y2=1)
    out = []
    if white_rim:
        out.append(f'<text x="{x}" y="{y}" {FONT} font-size="{size:.1f}" text-anchor="middle" fill="{WHITE}" '
                   f'stroke="{WHITE}" stroke-width="{stroke + white_rim * 2}" stroke-linejoin="round">{text}</text>')
    out.append(f'<text x="{x}" y="{y}" {FONT} font-size="{size:.1f}" text-anchor="middle" fill="{outline}" '
               f'stroke="{outline}" stroke-width="{stroke}" stroke-linejoin="round">{text}</text>')
    out.append(f'<text x="{x}" y="{y}" {FONT} font-size="{size:.1f}" text-anchor="middle" fill="{paint}">{text}</text>')
    doc.add(*out)
    return doc


DIGITS = "0123456789"

SCORE = [(0, "#ffffff"), (0.55, "#ffffff"), (1, "#ffd9e6")]
COMBO = [(0, "#fff1f6"), (0.45, "#ffb3c8"), (1, "#ff7fa6")]
TALLY = [(0, "#fff6cf"), (0.5, "#ffd66e"), (1, "#f2a93b")]
BEST = [(0, "#f5efff"), (0.5, "#cdb8ff"), (1, "#9d83e6")]


def score_frames():
    fr = {f"scoreNum{c}.png": glyph(c, 54, 78, f"sn{c}", SCORE, stroke=9) for c in DIGITS}
    fr["scoreNumm.png"] = glyph("m", 54, 78, "snm", SCORE, stroke=9, size=62)
    return fr


def combo_frames():
    return {f"combo{c}.png": glyph(c, 72, 100, f"cb{c}", COMBO, stroke=9, white_rim=4) for c in DIGITS}


def tally_frames():
    return {f"gameScore{c}.png": glyph(c, 76, 104, f"gs{'m' if c == '-' else c}", TALLY, stroke=9, white_rim=3)
            for c in DIGITS + "-"}


def best_frames():
    return {f"bestNum{c}.png": glyph(c, 52, 72, f"bn{'m' if c == '-' else c}", BEST, stroke=8)
            for c in DIGITS + "-"}


PROP_W, PROP_H = 44, 60


def prop_charmap():
    """The stock digits as a character map for text atlases (item 44 x 60, from '0')."""
    doc = Doc(PROP_W * 10, PROP_H, prefix="pn")
    for i, c in enumerate(DIGITS):
        g = glyph(c, PROP_W, PROP_H, f"pn{c}", "#ffffff", outline=INK, stroke=8)
        doc.defs += g.defs
        doc.add(f'<g transform="translate({i * PROP_W},0)">' + "".join(g.body) + "</g>")
    return doc


def small_sign(ch, w, h, prefix, fill=WHITE, outline=LINE, stroke=7, size=None):
    return glyph(ch, w, h, prefix, fill, outline=outline, stroke=stroke, size=size)
