#!/usr/bin/env python3
"""Renders the game's text pictures from texts.json into resources/text/.

Each text is drawn as SVG <text> by rsvg-convert (fontconfig finds the fonts),
then cropped to what was drawn, so a sprite that takes the picture's full size
keeps the layout. Quicksand Bold draws English, MotoyaLMaru Japanese.

Also renders the requests of the art engineer in tools/text_requests.json
([{"path", "en", "ja", optional "style"/"align"}]); an entry of texts.json wins
over a request for the same path.

Usage: make_text.py [--out DIR] [--only SUBSTRING] [--check]
  --check  renders into a scratch folder and compares with the committed files.
Exit status 1 on any error (bad entry, missing font or glyph, tool failure).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TEXTS = os.path.join(HERE, "texts.json")
REQUESTS = os.path.join(REPO, "tools", "text_requests.json")
OUT = os.path.join(REPO, "resources", "text")
CONVERT = "/usr/bin/convert"  # the real ImageMagick (a stand-in may shadow it on PATH)

LANGUAGES = {"en": "English", "ja": "Japanese"}
FONTS = {
    "en": {"family": "Quicksand", "weight": "bold", "match": "Quicksand:bold"},
    "ja": {"family": "MotoyaLMaru", "weight": "normal", "match": "MotoyaLMaru"},
}

INK = "#5a3a4a"       # dark plum-brown text
OUTLINE = "#ffffff"   # white outline, reads on every pastel button
RIM = "#5a3a4a"       # outer rim of the sticker styles
# MotoyaLMaru has a single light weight: a thin stroke in the text colour brings
# it up to the weight of Quicksand Bold.
JA_EMBOLDEN = 0.035   # stroke width as a share of the font size

# size: font size in px (design units); outline: white outline width in px;
# ja_scale: Japanese glyphs fill the em box, so they are set a little smaller;
# line: line height as a share of the size; head: size of a first-line heading.
STYLES = {
    "logo": {"size": 150, "outline": 12, "rim": 4, "fill": ("#ff9dbb", "#ffb98c"), "shadow": 8, "ja_scale": 0.7},
    "title": {"size": 88, "outline": 10, "shadow": 6, "ja_scale": 0.86},
    "combo": {"size": 88, "outline": 9, "rim": 3, "fill": ("#ffd66e", "#ffa070"), "shadow": 5, "ja_scale": 0.88},
    "caption": {"size": 68, "outline": 9, "ja_scale": 0.88},
    "label": {"size": 58, "outline": 8, "ja_scale": 0.9},
    "plate": {"size": 44, "outline": 6, "ja_scale": 0.88},
    "small": {"size": 44, "outline": 7, "ja_scale": 0.9},
    "body": {"size": 42, "outline": 6, "ja_scale": 0.9, "line": 1.4},
    "help": {"size": 40, "outline": 6, "ja_scale": 0.9, "line": 1.38, "head": 52},
    "terms": {"size": 38, "outline": 5, "ja_scale": 0.9, "line": 1.4, "head": 54},
}
PAD = 2               # transparent border kept around the drawing
GAP = 0.45            # an empty line adds this share of a line


class TextError(Exception):
    pass


def run(cmd, what):
    try:
        res = subprocess.run(cmd, capture_output=True, check=False)
    except OSError as e:
        raise TextError(f"{what}: cannot run {cmd[0]}: {e}")
    if res.returncode != 0:
        raise TextError(f"{what}: {cmd[0]} failed: {res.stderr.decode(errors='replace').strip()}")
    return res.stdout.decode()


def font_charset(lang):
    """Set of code points the language's font covers; refuses a fallback font."""
    want = FONTS[lang]
    out = run(["fc-match", "-f", "%{file}\n%{family}", want["match"]], "font lookup")
    path, family = (out.split("\n") + [""])[:2]
    if want["family"] not in family.split(","):
        raise TextError(f"font {want['family']!r} not installed (fontconfig offers {family!r}); "
                        "run scripts/install-deps.sh with MEWLCHIME_CONTENT_TOOLS=1")
    ranges = run(["fc-query", "--format", "%{charset}", path], "font charset")
    cover = set()
    for part in ranges.split():
        lo, _, hi = part.partition("-")
        cover.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    return cover


def load_entries():
    try:
        with open(TEXTS, encoding="utf-8") as f:
            texts = json.load(f)["texts"]
    except (OSError, ValueError, KeyError) as e:
        raise TextError(f"{TEXTS}: {e}")
    entries = dict(texts)
    if os.path.exists(REQUESTS):
        try:
            with open(REQUESTS, encoding="utf-8") as f:
                requests = json.load(f)
            if not isinstance(requests, list):
                raise ValueError("expected a list")
        except (OSError, ValueError) as e:
            raise TextError(f"{REQUESTS}: {e}")
        for i, req in enumerate(requests):
            if not isinstance(req, dict) or not all(isinstance(req.get(k), str) for k in ("path", "en", "ja")):
                raise TextError(f"{REQUESTS}: entry {i} needs string path, en and ja")
            path = normalise(req["path"])
            if path in entries:
                print(f"make_text: request {req['path']} already in texts.json, kept that one")
                continue
            entries[path] = {k: v for k, v in req.items() if k != "path"}
            entries[path].setdefault("style", "caption")
    for path, e in entries.items():
        if not path.endswith(".png") or path.startswith("/") or ".." in path.split("/"):
            raise TextError(f"{path}: not a picture path under text/<Language>/")
        if e.get("style") not in STYLES:
            raise TextError(f"{path}: unknown style {e.get('style')!r}")
        if e.get("align", "center") not in ("left", "center"):
            raise TextError(f"{path}: align must be left or center")
        for lang in LANGUAGES:
            if not isinstance(e.get(lang), str) or not e[lang].strip():
                raise TextError(f"{path}: missing {lang} text")
    return entries


def normalise(path):
    """'text/English/a/b.png', 'text/Japanese/a/b.png' and 'a/b.png' all name 'a/b.png'."""
    parts = path.strip("/").split("/")
    if len(parts) > 2 and parts[0] == "text" and parts[1] in LANGUAGES.values():
        parts = parts[2:]
    return "/".join(parts)


def build_svg(entry, lang, view=None):
    """SVG source of one text. view = (x, y, w, h) crops it; None draws it on a
    canvas large enough for any text."""
    style = STYLES[entry["style"]]
    font = FONTS[lang]
    scale = style["ja_scale"] if lang == "ja" else 1.0
    size = style["size"] * scale
    line_factor = style.get("line", 1.25)
    outline = style["outline"]
    align = entry.get("align", "center")
    lines = entry[lang].split("\n")

    canvas_w = 4000
    x = 200 if align == "left" else canvas_w / 2
    anchor = "start" if align == "left" else "middle"
    rows = []  # (text, font size, baseline y)
    y = 100.0
    gap = 0.0
    for i, text in enumerate(lines):
        fs = style["head"] * scale if i == 0 and "head" in style else size
        if not text.strip():
            gap += size * line_factor * GAP
            continue
        if rows:
            # baseline to baseline, weighted towards the lower line's size
            y += line_factor * (0.35 * rows[-1][1] + 0.65 * fs) + gap
        else:
            y += fs
        gap = 0.0
        rows.append((text, fs, y))
    canvas_h = int(y + size + 200)

    defs = []
    filt = ""
    if style.get("shadow"):
        sh = style["shadow"]
        defs.append(
            f'<filter id="shadow" filterUnits="userSpaceOnUse" x="0" y="0" width="{canvas_w}" height="{canvas_h}">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{sh * 0.5:g}"/>'
            f'<feOffset dx="0" dy="{sh}" result="blur"/>'
            f'<feFlood flood-color="{INK}" flood-opacity="0.35"/>'
            f'<feComposite in2="blur" operator="in"/>'
            f'<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
        filt = ' filter="url(#shadow)"'

    body = []
    for n, (text, fs, by) in enumerate(rows):
        t = escape(text)
        common = (f'x="{x:g}" y="{by:g}" font-family="{font["family"]}" font-weight="{font["weight"]}" '
                  f'font-size="{fs:g}" text-anchor="{anchor}" xml:space="preserve"')
        ow = outline * fs / size
        bolden = fs * JA_EMBOLDEN if lang == "ja" else 0.0
        rim = style.get("rim", 0) * fs / size
        # Back to front: white outline, then (sticker styles) a plum line hugging
        # the glyphs, then the face. The plum line is a stroke on the glyph edge,
        # so counters and apertures get the same line as the outside.
        layers = [f'<text {common} fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{2 * (ow + rim):g}" '
                  f'stroke-linejoin="round">{t}</text>']
        if rim:
            layers.append(f'<text {common} fill="{RIM}" stroke="{RIM}" stroke-width="{2 * rim + bolden:g}" '
                          f'stroke-linejoin="round">{t}</text>')
        fill = INK
        if "fill" in style:
            top, bottom = style["fill"]
            gid = f"fill{n}"
            defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{by - fs * 0.75:g}" '
                        f'x2="0" y2="{by + fs * 0.1:g}"><stop offset="0" stop-color="{top}"/>'
                        f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
            fill = f"url(#{gid})"
        bold = f' stroke="{fill}" stroke-width="{bolden:g}" stroke-linejoin="round"' if bolden else ""
        layers.append(f'<text {common} fill="{fill}"{bold}>{t}</text>')
        body.append("".join(layers))

    if view is None:
        vx, vy, vw, vh = 0, 0, canvas_w, canvas_h
    else:
        vx, vy, vw, vh = view
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{vw}" height="{vh}" viewBox="{vx} {vy} {vw} {vh}">'
            f'<defs>{"".join(defs)}</defs><g{filt}>{"".join(body)}</g></svg>\n')


def render(svg, png, what):
    src = png + ".svg"
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg)
    run(["rsvg-convert", "-f", "png", "-o", png, src], what)
    os.remove(src)


def drawn_box(png, what):
    """(x, y, w, h) of the non-transparent pixels of a picture."""
    out = run([CONVERT, png, "-alpha", "extract", "-threshold", "0", "-format", "%@", "info:"], what).strip()
    try:
        size, x, y = out.replace("+", " ").split()
        w, h = (int(v) for v in size.split("x"))
        return int(x), int(y), w, h
    except ValueError:
        raise TextError(f"{what}: cannot read the drawn area ({out!r})")


def make_one(path, entry, lang, out_root, scratch):
    what = f"text/{LANGUAGES[lang]}/{path}"
    big = os.path.join(scratch, "whole.png")
    render(build_svg(entry, lang), big, what)
    x, y, w, h = drawn_box(big, what)
    if w <= 1 or h <= 1:
        raise TextError(f"{what}: nothing was drawn")
    dest = os.path.join(out_root, LANGUAGES[lang], path)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    render(build_svg(entry, lang, (x - PAD, y - PAD, w + 2 * PAD, h + 2 * PAD)), dest, what)
    return w + 2 * PAD, h + 2 * PAD


def generate(out_root, only=None, quiet=False):
    entries = load_entries()
    cover = {lang: font_charset(lang) for lang in LANGUAGES}
    for path, e in entries.items():
        for lang in LANGUAGES:
            missing = sorted({c for c in e[lang] if c != "\n" and ord(c) not in cover[lang]})
            if missing:
                raise TextError(f"{path}: {FONTS[lang]['family']} has no glyph for {''.join(missing)!r}")
    sizes = {}
    with tempfile.TemporaryDirectory() as scratch:
        for path in sorted(entries):
            if only and only not in path:
                continue
            for lang in LANGUAGES:
                sizes[(lang, path)] = make_one(path, entries[path], lang, out_root, scratch)
                if not quiet:
                    w, h = sizes[(lang, path)]
                    print(f"{w:5d} x {h:4d}  text/{LANGUAGES[lang]}/{path}")
    return sizes


def check():
    """Renders afresh and compares byte for byte with the committed pictures."""
    with tempfile.TemporaryDirectory() as fresh:
        sizes = generate(fresh, quiet=True)
        bad = []
        for lang, path in sizes:
            rel = os.path.join(LANGUAGES[lang], path)
            a, b = os.path.join(fresh, rel), os.path.join(OUT, rel)
            if not os.path.exists(b) or open(a, "rb").read() != open(b, "rb").read():
                bad.append(rel)
        for rel in bad:
            print(f"make_text: differs from a fresh render: resources/text/{rel}")
        print(f"make_text: {len(sizes) - len(bad)} of {len(sizes)} pictures match")
        return not bad


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--only", help="render only paths containing this")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    for tool in ("rsvg-convert", "fc-match", "fc-query"):
        if not shutil.which(tool):
            print(f"make_text: {tool} not found; run scripts/install-deps.sh with MEWLCHIME_CONTENT_TOOLS=1",
                  file=sys.stderr)
            return 1
    if not os.access(CONVERT, os.X_OK):
        print(f"make_text: {CONVERT} not found (package imagemagick)", file=sys.stderr)
        return 1
    try:
        if args.check:
            return 0 if check() else 1
        generate(args.out, args.only)
    except TextError as e:
        print(f"make_text: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
