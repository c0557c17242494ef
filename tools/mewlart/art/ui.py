"""Buttons, panels, icons and small pieces of the menus."""
import math

from ..palette import LINE, INK, WHITE, PINK, PINK_DEEP, GOLD, GOLD_DEEP, MINT, MINT_DEEP, SKY, SKY_DEEP, \
    LILAC, LILAC_DEEP, PEACH, PEACH_DEEP, PANEL, PANEL_EDGE, RED, RED_DEEP
from ..svg import Doc, f, darken, lighten, mix

COLOURS = {
    "pink": (PINK, PINK_DEEP), "gold": (GOLD, GOLD_DEEP), "mint": (MINT, MINT_DEEP), "sky": (SKY, SKY_DEEP),
    "lilac": (LILAC, LILAC_DEEP), "peach": (PEACH, PEACH_DEEP), "red": (RED, RED_DEEP),
    # the red bell's card and pack: a paler red, so the bell itself still stands out on it
    "rose": ("#ff9ca8", RED_DEEP),
    "cream": ("#fff6ea", "#f0cdb4"),
}
LIP = 12  # depth of a button's lower lip in px


def pill(w, h, colour, pressed=False, prefix="pill", radius=None):
    """A bubbly pill button; the pressed picture sinks onto its lip and darkens."""
    light, deep = COLOURS[colour]
    if pressed:
        light, deep = mix(light, deep, 0.35), darken(deep, 0.08)
    doc = Doc(w, h, prefix=prefix)
    r = radius if radius is not None else (h - LIP) / 2
    sink = LIP - 4 if pressed else 0
    body_h = h - LIP - 4
    top = 2 + sink
    fill = doc.linear([(0, lighten(light, 0.35)), (0.5, light), (1, mix(light, deep, 0.5))])
    out = [
        f'<rect x="3" y="{f(LIP + 1)}" width="{w - 6}" height="{f(body_h)}" rx="{f(r)}" fill="{darken(deep, 0.12)}" '
        f'stroke="{LINE}" stroke-width="5"/>',
        f'<rect x="3" y="{f(top)}" width="{w - 6}" height="{f(body_h)}" rx="{f(r)}" fill="{fill}" stroke="{LINE}" stroke-width="5"/>',
        f'<rect x="{f(r * 0.6 + 6)}" y="{f(top + 10)}" width="{f(w - r * 1.2 - 12)}" height="{f(body_h * 0.26)}" '
        f'rx="{f(body_h * 0.13)}" fill="{WHITE}" opacity="0.55"/>',
        f'<circle cx="{f(w - r * 0.7)}" cy="{f(top + body_h * 0.32)}" r="{f(body_h * 0.07)}" fill="{WHITE}" opacity="0.8"/>',
    ]
    doc.add(*out)
    return doc


def round_button(d, colour, icon, pressed=False, prefix="rb"):
    light, deep = COLOURS[colour]
    if pressed:
        light, deep = mix(light, deep, 0.35), darken(deep, 0.08)
    doc = Doc(d, d + LIP, prefix=prefix)
    sink = LIP - 4 if pressed else 0
    c = d / 2
    r = d / 2 - 4
    fill = doc.radial([(0, lighten(light, 0.45)), (0.7, light), (1, mix(light, deep, 0.6))], cx=0.4, cy=0.32, r=0.75)
    out = [
        f'<circle cx="{c}" cy="{f(c + LIP)}" r="{f(r)}" fill="{darken(deep, 0.12)}" stroke="{LINE}" stroke-width="5"/>',
        f'<circle cx="{c}" cy="{f(c + sink)}" r="{f(r)}" fill="{fill}" stroke="{LINE}" stroke-width="5"/>',
        f'<ellipse cx="{f(c - r * 0.3)}" cy="{f(c + sink - r * 0.5)}" rx="{f(r * 0.34)}" ry="{f(r * 0.16)}" fill="{WHITE}" '
        f'opacity="0.6" transform="rotate(-25 {f(c - r * 0.3)} {f(c + sink - r * 0.5)})"/>',
        f'<g transform="translate({f(c)},{f(c + sink)}) scale({f(d / 140)})">{ICONS[icon]}</g>',
    ]
    doc.add(*out)
    return doc


_W = f'fill="{WHITE}" stroke="{LINE}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'
ICONS = {
    "pause": f'<rect x="-24" y="-28" width="17" height="56" rx="7" {_W}/><rect x="7" y="-28" width="17" height="56" rx="7" {_W}/>',
    "sound": (f'<path d="M-34,-12 H-18 L2,-30 V30 L-18,12 H-34 Z" {_W}/>'
              f'<path d="M12,-14 Q22,0 12,14 M22,-26 Q40,0 22,26" fill="none" stroke="{LINE}" stroke-width="7" stroke-linecap="round"/>'
              f'<path d="M12,-14 Q22,0 12,14 M22,-26 Q40,0 22,26" fill="none" stroke="{WHITE}" stroke-width="3" stroke-linecap="round"/>'),
    "back": f'<path d="M-30,0 L2,-30 V-14 H30 V14 H2 V30 Z" {_W}/>',
    "left": f'<path d="M-26,0 L14,-32 V32 Z" {_W}/>',
    "right": f'<path d="M26,0 L-14,-32 V32 Z" {_W}/>',
    "close": (f'<path d="M-22,-22 L22,22 M22,-22 L-22,22" stroke="{LINE}" stroke-width="20" stroke-linecap="round"/>'
              f'<path d="M-22,-22 L22,22 M22,-22 L-22,22" stroke="{WHITE}" stroke-width="10" stroke-linecap="round"/>'),
    "one": (f'<text x="0" y="22" font-family="Quicksand" font-weight="bold" font-size="64" text-anchor="middle" fill="{LINE}" '
            f'stroke="{LINE}" stroke-width="10" stroke-linejoin="round">1</text>'
            f'<text x="0" y="22" font-family="Quicksand" font-weight="bold" font-size="64" text-anchor="middle" fill="{WHITE}">1</text>'),
    "two": (f'<text x="0" y="22" font-family="Quicksand" font-weight="bold" font-size="64" text-anchor="middle" fill="{LINE}" '
            f'stroke="{LINE}" stroke-width="10" stroke-linejoin="round">2</text>'
            f'<text x="0" y="22" font-family="Quicksand" font-weight="bold" font-size="64" text-anchor="middle" fill="{WHITE}">2</text>'),
    "none": "",
}


def panel(w, h, colour="pink", ears=True, prefix="panel", ribbon=True):
    """A rounded panel with a soft border; ears=True gives it a kitten's ears on top."""
    light, deep = COLOURS[colour]
    ear_h = 70 if ears else 0
    doc = Doc(w, h, prefix=prefix)
    top = ear_h
    body_h = h - top - 10
    fill = doc.linear([(0, "#fffdfa"), (1, "#fff2ee")])
    out = []
    if ears:
        for x0, sgn in ((90, 1), (w - 90, -1)):
            ear = (f"M{f(x0 - 60 * sgn)},{f(top + 50)} Q{f(x0 - 40 * sgn)},{f(8)} {f(x0 + 10 * sgn)},{f(6)} "
                   f"Q{f(x0 + 60 * sgn)},{f(top * 0.4)} {f(x0 + 90 * sgn)},{f(top + 40)} Z")
            inner = (f"M{f(x0 - 34 * sgn)},{f(top + 36)} Q{f(x0 - 24 * sgn)},{f(26)} {f(x0 + 6 * sgn)},{f(24)} "
                     f"Q{f(x0 + 40 * sgn)},{f(top * 0.55)} {f(x0 + 60 * sgn)},{f(top + 34)} Z")
            out.append(f'<path d="{ear}" fill="#fffdfa" stroke="{LINE}" stroke-width="6" stroke-linejoin="round"/>')
            out.append(f'<path d="{inner}" fill="{light}"/>')
    out += [
        f'<rect x="5" y="{top + 8}" width="{w - 10}" height="{body_h}" rx="56" fill="{darken(light, 0.08)}" opacity="0.6"/>',
        f'<rect x="5" y="{top}" width="{w - 10}" height="{body_h}" rx="56" fill="{fill}" stroke="{LINE}" stroke-width="6"/>',
        f'<rect x="24" y="{top + 19}" width="{w - 48}" height="{body_h - 38}" rx="40" fill="none" stroke="{light}" '
        f'stroke-width="8" stroke-dasharray="2 18" stroke-linecap="round"/>',
    ]
    if ribbon:
        out.append(f'<path d="M{w / 2 - 70},{top + 4} q35,-30 70,0 q35,-30 70,0 q-35,30 -70,0 q-35,30 -70,0 Z" '
                   f'fill="{light}" stroke="{LINE}" stroke-width="5" stroke-linejoin="round"/>')
        out.append(f'<circle cx="{w / 2}" cy="{top + 4}" r="14" fill="{deep}" stroke="{LINE}" stroke-width="5"/>')
    doc.add(*out)
    return doc


def plate(w, h, colour="cream", opacity=0.85, prefix="plate"):
    light, deep = COLOURS[colour]
    doc = Doc(w, h, prefix=prefix)
    doc.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{f((h - 8) / 2)}" fill="{light}" '
            f'fill-opacity="{f(opacity)}" stroke="{LINE}" stroke-width="5" stroke-opacity="0.8"/>')
    return doc


def card(w, h, colour, pressed=False, prefix="card"):
    """A square-ish card button (props, packs)."""
    light, deep = COLOURS[colour]
    if pressed:
        light, deep = mix(light, deep, 0.3), darken(deep, 0.05)
    doc = Doc(w, h, prefix=prefix)
    sink = LIP - 4 if pressed else 0
    bh = h - LIP - 4
    fill = doc.linear([(0, lighten(light, 0.55)), (1, lighten(light, 0.1))])
    out = [
        f'<rect x="3" y="{LIP + 1}" width="{w - 6}" height="{bh}" rx="36" fill="{darken(deep, 0.1)}" stroke="{LINE}" stroke-width="5"/>',
        f'<rect x="3" y="{2 + sink}" width="{w - 6}" height="{bh}" rx="36" fill="{fill}" stroke="{LINE}" stroke-width="5"/>',
        f'<rect x="16" y="{14 + sink}" width="{w - 32}" height="{bh - 24}" rx="26" fill="none" stroke="{WHITE}" stroke-width="5" opacity="0.8"/>',
    ]
    doc.add(*out)
    return doc


def check_mark(d=92):
    doc = Doc(d, d, prefix="check")
    c = d / 2
    doc.add(f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="{PINK_DEEP}" stroke="{LINE}" stroke-width="5"/>',
            f'<path d="M{c - 20},{c + 2} L{c - 5},{c + 17} L{c + 22},{c - 14}" fill="none" stroke="{WHITE}" '
            f'stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>')
    return doc


def sound_off(d=120):
    doc = Doc(d, d, prefix="soff")
    doc.add(f'<path d="M{d * 0.2},{d * 0.2} L{d * 0.8},{d * 0.8}" stroke="{LINE}" stroke-width="22" stroke-linecap="round"/>',
            f'<path d="M{d * 0.2},{d * 0.2} L{d * 0.8},{d * 0.8}" stroke="{RED_DEEP}" stroke-width="12" stroke-linecap="round"/>')
    return doc


def life_icon(d=84):
    doc = Doc(d, d, prefix="life")
    s = d / 100
    fill = doc.radial([(0, "#ffe3ec"), (0.6, PINK), (1, PINK_DEEP)], cx=0.4, cy=0.3, r=0.8)
    doc.add(f'<g transform="scale({s:.3f})"><path d="M50,92 C18,70 4,52 4,32 C4,16 17,6 31,6 C40,6 46,11 50,18 '
            f'C54,11 60,6 69,6 C83,6 96,16 96,32 C96,52 82,70 50,92 Z" fill="{fill}" stroke="{LINE}" stroke-width="6" stroke-linejoin="round"/>'
            f'<ellipse cx="30" cy="28" rx="10" ry="6" fill="{WHITE}" opacity="0.7" transform="rotate(-30 30 28)"/>'
            f'<path d="M50,34 C42,34 40,42 40,48 C40,54 36,58 34,60 H66 C64,58 60,54 60,48 C60,42 58,34 50,34 Z" fill="{GOLD}" stroke="{LINE}" stroke-width="3.5"/>'
            f'<circle cx="50" cy="63" r="4" fill="{GOLD_DEEP}" stroke="{LINE}" stroke-width="2.5"/></g>')
    return doc


def rays(d=760, colour="#fff1b8"):
    doc = Doc(d, d, prefix="rays")
    c = d / 2
    g = doc.radial([(0, (colour, 0.85)), (0.6, (colour, 0.35)), (1, (colour, 0))], cx=c, cy=c, r=c, units="userSpaceOnUse")
    out = []
    n = 16
    for i in range(n):
        a0 = (i - 0.22) * 2 * math.pi / n
        a1 = (i + 0.22) * 2 * math.pi / n
        out.append(f'<path d="M{c},{c} L{c + c * math.cos(a0):.1f},{c + c * math.sin(a0):.1f} '
                   f'L{c + c * math.cos(a1):.1f},{c + c * math.sin(a1):.1f} Z" fill="{g}"/>')
    glow = doc.radial([(0, (WHITE, 0.9)), (1, (WHITE, 0))])
    out.append(f'<circle cx="{c}" cy="{c}" r="{c * 0.45:.1f}" fill="{glow}"/>')
    doc.add(f'<g>' + "".join(out) + "</g>")
    return doc


def deco_star(d=70, colour=GOLD, prefix="dstar"):
    doc = Doc(d, d, prefix=prefix)
    c = d / 2
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = (c - 6) if i % 2 == 0 else (c - 6) * 0.5
        pts.append(f"{c + rr * math.cos(a):.1f},{c + rr * math.sin(a):.1f}")
    doc.add(f'<path d="M{" L".join(pts)} Z" fill="{colour}" stroke="{LINE}" stroke-width="5" stroke-linejoin="round"/>',
            f'<circle cx="{c - 6}" cy="{c - 6}" r="{d * 0.06:.1f}" fill="{WHITE}" opacity="0.8"/>')
    return doc


def slider_bar(w, h, colour, prefix):
    light, deep = COLOURS[colour]
    doc = Doc(w, h, prefix=prefix)
    doc.add(f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{(h - 6) / 2}" fill="{light}" stroke="{LINE}" stroke-width="4"/>')
    return doc


def slider_ball(d=60):
    doc = Doc(d, d, prefix="sball")
    c = d / 2
    g = doc.radial([(0, WHITE), (0.7, PINK), (1, PINK_DEEP)], cx=0.4, cy=0.35, r=0.7)
    doc.add(f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="{g}" stroke="{LINE}" stroke-width="5"/>')
    return doc


def halo(d=480):
    """The revive halo: a ring of warm light with sparkles, clear in the middle so the
    kitty shows through."""
    doc = Doc(d, d, prefix="halo")
    c = d / 2
    g = doc.radial([(0, ("#fff6cf", 0.15)), (0.35, ("#fff6cf", 0.2)), (0.62, ("#ffe27a", 0.75)), (0.75, ("#fff1b8", 0.5)),
                    (1, ("#fff1b8", 0))])
    out = [f'<circle cx="{c}" cy="{c}" r="{c}" fill="{g}"/>']
    for i in range(8):
        a = i * math.pi / 4 + 0.3
        x, y = c + c * 0.72 * math.cos(a), c + c * 0.72 * math.sin(a)
        r = 18 if i % 2 else 12
        t = r * 0.22
        out.append(f'<path d="M{x:.1f},{y - r:.1f} Q{x + t:.1f},{y - t:.1f} {x + r:.1f},{y:.1f} Q{x + t:.1f},{y + t:.1f} '
                   f'{x:.1f},{y + r:.1f} Q{x - t:.1f},{y + t:.1f} {x - r:.1f},{y:.1f} Q{x - t:.1f},{y - t:.1f} {x:.1f},{y - r:.1f} Z" '
                   f'fill="#ffffff"/>')
    doc.add(*out)
    return doc
