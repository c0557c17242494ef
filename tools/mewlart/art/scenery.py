"""Scenery: the still town at dusk, the tall climbing sky in stacked pieces, the
kitty's house, the tall building, clouds and planets."""
import math
import random

from ..palette import LINE, INK, PINK, PINK_DEEP, GOLD, GOLD_DEEP, WHITE, MINT, MINT_DEEP, LILAC, PEACH
from ..svg import Doc, f, darken, lighten, mix
from . import sky

TOWN_H = 2400        # the still background's height in design units (taller than 1920
                     # so tall windows are covered too)
PIECE_H = 1920       # one piece of the climbing sky
PIECES_FROM = 1920   # the climbing sky starts where the town's own sky still covers it
PIECE_COUNT = 5      # 1920 .. 11520
STREET = 130         # world height of the kerb: the kitty stands on it


def _house(x, base, w, h, wall, roof, window="#ffe6a0", y_of=None, door=True, chimney=False, rng=None):
    """A simple pastel house standing at world height base; answers SVG."""
    Y = y_of
    top = base + h
    roof_h = w * 0.45
    out = []
    if chimney:
        out.append(f'<rect x="{f(x + w * 0.68)}" y="{f(Y(top + roof_h * 0.8))}" width="{f(w * 0.12)}" '
                   f'height="{f(roof_h * 0.6)}" fill="{darken(roof, 0.1)}"/>')
    out.append(f'<rect x="{f(x)}" y="{f(Y(top))}" width="{f(w)}" height="{f(h)}" fill="{wall}"/>')
    out.append(f'<path d="M{f(x - 10)},{f(Y(top))} L{f(x + w / 2)},{f(Y(top + roof_h))} L{f(x + w + 10)},{f(Y(top))} Z" '
               f'fill="{roof}"/>')
    rows = max(1, int(h // 90))
    cols = max(1, int(w // 70))
    for r in range(rows):
        for c in range(cols):
            if rng and rng.random() < 0.25:
                continue
            wx = x + (c + 0.5) * w / cols - 13
            wy = top - 30 - r * 90
            if door and r == rows - 1 and c == cols // 2 and wy - 60 < base + 40:
                continue
            out.append(f'<rect x="{f(wx)}" y="{f(Y(wy))}" width="26" height="34" rx="8" fill="{window}"/>')
    if door:
        dx = x + w / 2 - 18
        out.append(f'<rect x="{f(dx)}" y="{f(Y(base + 64))}" width="36" height="64" rx="14" fill="{darken(wall, 0.25)}"/>')
    return "".join(out)


def town():
    """The still background: a small town at dusk (background.csb)."""
    doc = Doc(1080, TOWN_H, prefix="town")
    Y = lambda wy: TOWN_H - wy
    rng = random.Random(7)
    out = [f'<rect width="1080" height="{TOWN_H}" fill="{sky.gradient(doc, TOWN_H)}"/>']
    # first stars of the evening
    for _ in range(40):
        x, y = rng.uniform(0, 1080), rng.uniform(1500, 2250)
        r = rng.uniform(1.5, 3.5)
        out.append(f'<circle cx="{f(x)}" cy="{f(Y(y))}" r="{f(r)}" fill="#ffffff" opacity="{f(rng.uniform(0.35, 0.8))}"/>')
    # the setting sun's glow
    sun = doc.radial([(0, ("#fff6e0", 0.95)), (0.25, ("#ffe1c4", 0.7)), (1, ("#ffd2c0", 0))])
    out.append(f'<circle cx="780" cy="{Y(520)}" r="620" fill="{sun}"/>')
    out.append(f'<circle cx="780" cy="{Y(560)}" r="90" fill="#fff3dc" opacity="0.9"/>')
    # soft clouds in the evening sky
    for cx, cy, s, o in ((190, 1250, 1.0, 0.55), (860, 1500, 0.8, 0.45), (420, 1800, 0.6, 0.35), (980, 980, 0.7, 0.5)):
        out.append(_puff(cx, Y(cy), s, "#fff0f4", o))
    # far hills
    pts = [(0, 560)]
    for i in range(13):
        pts.append((i * 90 + 45, 600 + 70 * math.sin(i * 0.9 + 0.5)))
    pts.append((1080, 590))
    out.append(f'<path d="{_smooth(pts, Y)}" fill="#e7b0cf"/>')
    pts2 = [(0, 470)] + [(i * 120 + 60, 500 + 50 * math.sin(i * 1.3 + 2)) for i in range(9)] + [(1080, 480)]
    out.append(f'<path d="{_smooth(pts2, Y)}" fill="#dca2c6"/>')
    # far skyline, mauve, with a little bell tower
    far = "#c994bd"
    x = -20
    while x < 1080:
        w = rng.choice([80, 100, 120, 90])
        h = rng.choice([140, 180, 220, 160, 260])
        out.append(_house(x, 260, w, h, far, darken(far, 0.08), window="#ffe9b0", y_of=Y, door=False, rng=rng))
        x += w + rng.choice([6, 14, 22])
    out.append(f'<rect x="590" y="{Y(720)}" width="70" height="460" fill="{darken(far, 0.05)}"/>')
    out.append(f'<path d="M580,{Y(720)} L625,{Y(830)} L670,{Y(720)} Z" fill="{darken(far, 0.12)}"/>')
    out.append(f'<path d="M606,{Y(640)} q19,-40 38,0 v26 h-38 Z" fill="#ffe9b0"/>')
    out.append(f'<circle cx="625" cy="{Y(624)}" r="9" fill="{GOLD}"/>')
    # near houses, pastel
    for x, w, h, wall, roof in ((440, 150, 250, "#ffe2d2", "#f49cb0"), (610, 130, 190, "#e1f1ea", "#7fc7b0"),
                                 (760, 170, 300, "#efe4ff", "#a793e6"), (950, 150, 230, "#fff1d6", "#f5a47e")):
        out.append(_house(x, STREET, w, h, wall, roof, y_of=Y, chimney=True, rng=rng))
    # round trees
    for x, r in ((420, 60), (590, 48), (745, 56), (935, 50), (1060, 62)):
        out.append(f'<rect x="{x - 8}" y="{Y(STREET + 60)}" width="16" height="60" fill="#b98a7a"/>')
        out.append(f'<circle cx="{x}" cy="{Y(STREET + 60 + r * 0.8)}" r="{r}" fill="#9fd9c0"/>')
        out.append(f'<circle cx="{x - r * 0.3:.0f}" cy="{Y(STREET + 60 + r * 1.1):.0f}" r="{r * 0.45:.0f}" fill="#c4ecd9"/>')
    # street and kerb
    out.append(f'<rect x="0" y="{Y(STREET)}" width="1080" height="{STREET}" fill="#f2d3d3"/>')
    out.append(f'<rect x="0" y="{Y(STREET)}" width="1080" height="14" fill="#e2b4c2"/>')
    for i in range(0, 1080, 90):
        out.append(f'<rect x="{i + 6}" y="{Y(STREET - 26)}" width="78" height="8" rx="4" fill="#f8e3e1"/>')
    out.append(f'<rect x="0" y="{Y(40)}" width="1080" height="40" fill="#e9c2c8"/>')
    # street lamps
    for x in (520, 1030):
        glow = doc.radial([(0, ("#fff4c8", 0.9)), (1, ("#fff4c8", 0))])
        out.append(f'<circle cx="{x}" cy="{Y(STREET + 230)}" r="90" fill="{glow}"/>')
        out.append(f'<rect x="{x - 5}" y="{Y(STREET + 220)}" width="10" height="220" rx="5" fill="#8c6b86"/>')
        out.append(f'<circle cx="{x}" cy="{Y(STREET + 232)}" r="18" fill="#fff1b0" stroke="#8c6b86" stroke-width="5"/>')
    doc.add(*out)
    return doc


def _smooth(pts, Y):
    """A hill line through pts (world units), closed down to the street."""
    d = f"M0,{f(Y(0))} L{f(pts[0][0])},{f(Y(pts[0][1]))}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        d += f" Q{f(x0)},{f(Y(y0))} {f(mx)},{f(Y(my))}"
    d += f" L{f(pts[-1][0])},{f(Y(pts[-1][1]))} L1080,{f(Y(0))} Z"
    return d


def _puff(cx, cy, s, colour, opacity, shade=None):
    """A soft cloud of overlapping circles centred at (cx, cy) (picture units)."""
    blobs = [(-120, 10, 70), (-60, -30, 90), (20, -50, 105), (100, -20, 85), (160, 15, 60), (20, 20, 90), (-80, 25, 70)]
    out = []
    if shade:
        out.append("".join(f'<circle cx="{f(cx + dx * s)}" cy="{f(cy + dy * s + 14 * s)}" r="{f(r * s)}" fill="{shade}"/>'
                           for dx, dy, r in blobs))
    out.append("".join(f'<circle cx="{f(cx + dx * s)}" cy="{f(cy + dy * s)}" r="{f(r * s)}" fill="{colour}"/>'
                       for dx, dy, r in blobs))
    return f'<g opacity="{f(opacity)}">' + "".join(out) + "</g>"


def climb_sky():
    """The tall sky of the climb, from world height PIECES_FROM up to the last piece."""
    top = PIECES_FROM + PIECE_H * PIECE_COUNT
    height = top - PIECES_FROM
    doc = Doc(1080, height, prefix="climb")
    Y = lambda wy: top - wy
    rng = random.Random(11)
    out = [f'<rect width="1080" height="{height}" fill="{sky.gradient(doc, top)}"/>']
    # stars: few low down, many in space
    for _ in range(900):
        y = rng.uniform(5200, top)
        density = min(1.0, (y - 5200) / 2600)
        if rng.random() > density:
            continue
        x = rng.uniform(0, 1080)
        r = rng.choice([1.6, 2.0, 2.4, 3.0, 3.6])
        col = rng.choice(["#ffffff", "#ffffff", "#fff3c4", "#dfe8ff", "#ffe0ec"])
        out.append(f'<circle cx="{f(x)}" cy="{f(Y(y))}" r="{f(r)}" fill="{col}" opacity="{f(rng.uniform(0.5, 1))}"/>')
    for _ in range(40):
        y = rng.uniform(6400, top)
        x = rng.uniform(30, 1050)
        out.append(_twinkle(x, Y(y), rng.uniform(8, 16), "#fffbe8"))
    # stage 1: snowy mountains rising out of the evening mist
    out.append(_mountains(doc, Y, rng))
    # stage 2: banks of cloud
    for cx, cy, s in ((160, 4100, 1.5), (900, 4300, 1.8), (520, 4750, 1.3), (60, 5100, 1.6), (980, 5350, 1.2),
                      (420, 5600, 1.0), (760, 3900, 1.1)):
        out.append(_puff(cx, Y(cy), s, "#ffffff", 0.85, shade="#d6dcf7"))
    # stage 3: the moon
    out.append(_moon(doc, 760, Y(6900), 230))
    # stage 4: space with planets and a soft nebula
    neb = doc.radial([(0, ("#c49cf0", 0.38)), (0.5, ("#9c7ad9", 0.16)), (1, ("#7a5ac0", 0))])
    out.append(f'<ellipse cx="380" cy="{Y(9000)}" rx="520" ry="300" fill="{neb}" transform="rotate(-20 380 {Y(9000)})"/>')
    neb2 = doc.radial([(0, ("#f0a0c8", 0.3)), (1, ("#f0a0c8", 0))])
    out.append(f'<ellipse cx="820" cy="{Y(10300)}" rx="420" ry="260" fill="{neb2}"/>')
    out.append(_ringed_planet(doc, 250, Y(8350), 120, "#ffc9a8", "#f59a8a", "#fff0c8"))
    out.append(_plain_planet(doc, 880, Y(9250), 70, "#a9e8d2", "#5fb8a0"))
    out.append(_plain_planet(doc, 200, Y(10450), 90, "#cdb8ff", "#8f72d9"))
    out.append(_ringed_planet(doc, 760, Y(11050), 60, "#aed9ff", "#6f9fe0", "#ffffff"))
    doc.add(*out)
    return doc, top


def _twinkle(x, y, r, colour):
    t = r * 0.2
    return (f'<path d="M{f(x)},{f(y - r)} Q{f(x + t)},{f(y - t)} {f(x + r)},{f(y)} Q{f(x + t)},{f(y + t)} {f(x)},{f(y + r)} '
            f'Q{f(x - t)},{f(y + t)} {f(x - r)},{f(y)} Q{f(x - t)},{f(y - t)} {f(x)},{f(y - r)} Z" fill="{colour}" opacity="0.9"/>')


def _mountains(doc, Y, rng):
    out = []
    base = 2350
    ranges = [
        # peaks (x, world y, half width), colour, snow
        ([(-40, 3050, 380), (300, 3250, 420), (660, 3080, 380), (980, 3300, 420), (1200, 3000, 340)], "#bdb6ea", "#f7f5ff"),
        ([(120, 2880, 400), (500, 2960, 400), (840, 2850, 360), (1120, 2930, 380)], "#a3a2df", "#ffffff"),
    ]
    for peaks, colour, snow in ranges:
        fill = doc.linear([(0, lighten(colour, 0.15)), (0.55, colour), (1, (sky.colour_at(2500), 0.2))],
                          x1=0, y1=0, x2=0, y2=1)
        shade = darken(colour, 0.08)
        for x, y, hw in peaks:
            h = y - base
            lx, rx = x - hw, x + hw
            d = (f"M{f(lx)},{f(Y(base))} Q{f(x - hw * 0.5)},{f(Y(base + h * 0.75))} {f(x - 18)},{f(Y(y - 10))} "
                 f"Q{f(x)},{f(Y(y + 8))} {f(x + 18)},{f(Y(y - 10))} Q{f(x + hw * 0.5)},{f(Y(base + h * 0.75))} {f(rx)},{f(Y(base))} Z")
            out.append(f'<path d="{d}" fill="{fill}"/>')
            # the shadowed right flank
            d2 = (f"M{f(x + 18)},{f(Y(y - 10))} Q{f(x + hw * 0.5)},{f(Y(base + h * 0.75))} {f(rx)},{f(Y(base))} "
                  f"L{f(x + hw * 0.25)},{f(Y(base))} Q{f(x + hw * 0.12)},{f(Y(base + h * 0.6))} {f(x + 18)},{f(Y(y - 10))} Z")
            out.append(f'<path d="{d2}" fill="{shade}" opacity="0.5"/>')
            # snow cap with a wavy lower edge
            ch = h * 0.24
            cw = hw * 0.3
            cy = y - ch
            d3 = (f"M{f(x - 18)},{f(Y(y - 10))} Q{f(x)},{f(Y(y + 8))} {f(x + 18)},{f(Y(y - 10))} "
                  f"L{f(x + cw)},{f(Y(cy))} q{f(-cw * 0.33)},{f(-22)} {f(-cw * 0.66)},{f(6)} "
                  f"q{f(-cw * 0.33)},{f(-28)} {f(-cw * 0.68)},{f(-2)} q{f(-cw * 0.33)},{f(-24)} {f(-cw * 0.66)},{f(4)} Z")
            out.append(f'<path d="{d3}" fill="{snow}"/>')
    # mist hides the feet of the mountains: it turns into the plain sky by 2450, below
    # which the town's own sky takes over
    gid = doc.uid("mist")
    stops = "".join(f'<stop offset="{(3050 - wy) / 1130:.3f}" stop-color="{sky.colour_at(wy)}" stop-opacity="{a}"/>'
                    for wy, a in ((3050, 0), (2850, 0.45), (2650, 0.8), (2450, 1), (2200, 1), (1920, 1)))
    doc.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{f(Y(3050))}" x2="0" '
                    f'y2="{f(Y(1920))}">{stops}</linearGradient>')
    out.append(f'<rect x="0" y="{f(Y(3050))}" width="1080" height="{3050 - PIECES_FROM}" fill="url(#{gid})"/>')
    # (kept above the town's top edge at 2400, which covers everything below it)
    for cx, cy, s in ((150, 2640, 1.2), (560, 2610, 1.35), (960, 2650, 1.2)):
        out.append(_puff(cx, Y(cy), s, "#e9e3fb", 1))
    return "".join(out)


def _moon(doc, cx, cy, r):
    glow = doc.radial([(0, ("#fff7da", 0.55)), (0.5, ("#fff0c8", 0.2)), (1, ("#fff0c8", 0))])
    face = doc.radial([(0, "#fffbea"), (0.7, "#fff2c4"), (1, "#f5dc9e")], cx=0.4, cy=0.35, r=0.75)
    out = [f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r * 2.2)}" fill="{glow}"/>',
           f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{face}"/>']
    for dx, dy, rr in ((-70, -60, 38), (60, 40, 52), (-20, 110, 26), (100, -80, 22), (-110, 50, 18)):
        out.append(f'<circle cx="{f(cx + dx)}" cy="{f(cy + dy)}" r="{rr}" fill="#f3d99a" opacity="0.6"/>')
    # a sleepy smile
    out.append(f'<path d="M{f(cx - 70)},{f(cy + 10)} q20,16 40,0 M{f(cx + 30)},{f(cy + 10)} q20,16 40,0" fill="none" '
               f'stroke="#d9b46c" stroke-width="7" stroke-linecap="round"/>')
    out.append(f'<path d="M{f(cx - 22)},{f(cy + 60)} q22,20 44,0" fill="none" stroke="#d9b46c" stroke-width="7" stroke-linecap="round"/>')
    out.append(f'<ellipse cx="{f(cx - 100)}" cy="{f(cy + 50)}" rx="26" ry="14" fill="#ffc4c4" opacity="0.6"/>')
    out.append(f'<ellipse cx="{f(cx + 100)}" cy="{f(cy + 50)}" rx="26" ry="14" fill="#ffc4c4" opacity="0.6"/>')
    return "".join(out)


def _ringed_planet(doc, cx, cy, r, light, dark, ring):
    body = doc.radial([(0, lighten(light, 0.3)), (0.6, light), (1, dark)], cx=0.38, cy=0.32, r=0.75)
    back = (f'<path d="M{f(cx - r * 1.9)},{f(cy)} A{f(r * 1.9)},{f(r * 0.5)} 0 0 1 {f(cx + r * 1.9)},{f(cy)}" '
            f'fill="none" stroke="{ring}" stroke-width="{f(r * 0.16)}" opacity="0.8" transform="rotate(-14 {f(cx)} {f(cy)})"/>')
    front = (f'<path d="M{f(cx - r * 1.9)},{f(cy)} A{f(r * 1.9)},{f(r * 0.5)} 0 0 0 {f(cx + r * 1.9)},{f(cy)}" '
             f'fill="none" stroke="{ring}" stroke-width="{f(r * 0.16)}" transform="rotate(-14 {f(cx)} {f(cy)})"/>')
    bands = (f'<path d="M{f(cx - r * 0.95)},{f(cy + r * 0.25)} Q{f(cx)},{f(cy + r * 0.45)} {f(cx + r * 0.95)},{f(cy + r * 0.2)}" '
             f'fill="none" stroke="{dark}" stroke-width="{f(r * 0.12)}" opacity="0.45"/>')
    return back + f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{body}"/>' + bands + front


def _plain_planet(doc, cx, cy, r, light, dark):
    body = doc.radial([(0, lighten(light, 0.35)), (0.6, light), (1, dark)], cx=0.38, cy=0.32, r=0.75)
    spots = "".join(f'<circle cx="{f(cx + dx * r)}" cy="{f(cy + dy * r)}" r="{f(rr * r)}" fill="{dark}" opacity="0.35"/>'
                    for dx, dy, rr in ((-0.3, 0.2, 0.22), (0.35, -0.25, 0.16), (0.2, 0.45, 0.12)))
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{body}"/>' + spots


# --- the kitty's house and the tall building -----------------------------------------

HOUSE_W, HOUSE_H = 420, 420


def house():
    doc = Doc(HOUSE_W, HOUSE_H, prefix="house")
    wall = doc.linear([(0, "#fff6ee"), (1, "#ffe4da")], x1=0, y1=0, x2=0, y2=1)
    roof = doc.linear([(0, "#ffb6c9"), (1, "#f48aa8")], x1=0, y1=0, x2=0, y2=1)
    out = [
        # chimney
        f'<rect x="286" y="40" width="44" height="90" rx="6" fill="#e58aa0" stroke="{LINE}" stroke-width="5"/>',
        f'<rect x="280" y="32" width="56" height="20" rx="6" fill="#f4a6ba" stroke="{LINE}" stroke-width="5"/>',
        # walls
        f'<rect x="52" y="180" width="316" height="232" rx="14" fill="{wall}" stroke="{LINE}" stroke-width="6"/>',
        # roof with scallops
        f'<path d="M20,196 L210,30 L400,196 Q210,214 20,196 Z" fill="{roof}" stroke="{LINE}" stroke-width="6" stroke-linejoin="round"/>',
    ]
    for row, y in enumerate((100, 140, 176)):
        half = 30 + row * 60
        for i in range(-half, half + 1, 40):
            out.append(f'<path d="M{210 + i - 18},{y} q18,18 36,0" fill="none" stroke="#ffd3df" stroke-width="5" stroke-linecap="round"/>')
    # cat-ear roof tips
    out.append(f'<path d="M176,58 L190,14 L214,40 Z M206,40 L230,14 L244,58 Z" fill="#f48aa8" stroke="{LINE}" stroke-width="5" stroke-linejoin="round"/>')
    # round attic window
    out.append(f'<circle cx="210" cy="104" r="26" fill="#fff1b8" stroke="{LINE}" stroke-width="5"/>')
    out.append(f'<path d="M184,104 H236 M210,78 V130" stroke="{LINE}" stroke-width="4"/>')
    # door with a paw window
    out.append(f'<path d="M170,412 V310 Q170,266 210,266 Q250,266 250,310 V412 Z" fill="#c98fb8" stroke="{LINE}" stroke-width="6"/>')
    out.append(f'<circle cx="210" cy="306" r="16" fill="#fff1b8"/>')
    for dx, dy in ((-14, -20), (0, -26), (14, -20)):
        out.append(f'<circle cx="{210 + dx}" cy="{306 + dy}" r="5.5" fill="#fff1b8"/>')
    out.append(f'<circle cx="238" cy="352" r="6" fill="{GOLD}" stroke="{LINE}" stroke-width="3"/>')
    # windows with flower boxes
    for x in (80, 276):
        out.append(f'<rect x="{x}" y="244" width="64" height="70" rx="12" fill="#fff1b8" stroke="{LINE}" stroke-width="5"/>')
        out.append(f'<path d="M{x + 32},244 V314 M{x},279 H{x + 64}" stroke="{LINE}" stroke-width="4"/>')
        out.append(f'<rect x="{x - 6}" y="316" width="76" height="20" rx="6" fill="#a8dcc4" stroke="{LINE}" stroke-width="4"/>')
        for i, c in enumerate(("#ff9ec0", "#ffd66e", "#ff9ec0")):
            out.append(f'<circle cx="{x + 10 + i * 22}" cy="312" r="9" fill="{c}" stroke="{LINE}" stroke-width="3"/>')
    # step
    out.append(f'<rect x="150" y="404" width="120" height="14" rx="5" fill="#e9c0cc" stroke="{LINE}" stroke-width="4"/>')
    doc.add(*out)
    return doc


def name_plate(w, h):
    """The board nailed under the roof that carries the house's name (the name itself is
    a separate text picture)."""
    doc = Doc(w, h, prefix="plate")
    wood = doc.linear([(0, "#fff6e6"), (1, "#ffdcbc")], x1=0, y1=0, x2=0, y2=1)
    r = min(30, h / 2 - 4)
    doc.add(f'<rect x="4" y="8" width="{w - 8}" height="{h - 12}" rx="{f(r)}" fill="#e8b89a" stroke="{LINE}" stroke-width="5"/>',
            f'<rect x="4" y="4" width="{w - 8}" height="{h - 14}" rx="{f(r)}" fill="{wood}" stroke="{LINE}" stroke-width="5"/>',
            f'<circle cx="22" cy="{f(h / 2 - 4)}" r="5" fill="{GOLD}" stroke="{LINE}" stroke-width="2.5"/>',
            f'<circle cx="{w - 22}" cy="{f(h / 2 - 4)}" r="5" fill="{GOLD}" stroke="{LINE}" stroke-width="2.5"/>')
    return doc


TOWER_W, TOWER_H = 300, 860


def tower():
    """The tall building of the game's start: a slim clock tower with a bell at the top."""
    doc = Doc(TOWER_W, TOWER_H, prefix="tower")
    wall = doc.linear([(0, "#f3e6ff"), (0.5, "#e3d2fb"), (1, "#c9b3ef")], x1=0, y1=0, x2=1, y2=0)
    roof = doc.linear([(0, "#a9e8d2"), (1, "#5fc4a6")], x1=0, y1=0, x2=1, y2=0)
    out = [
        f'<rect x="40" y="250" width="220" height="604" rx="10" fill="{wall}" stroke="{LINE}" stroke-width="6"/>',
        # belfry
        f'<rect x="58" y="140" width="184" height="120" rx="10" fill="#efe4ff" stroke="{LINE}" stroke-width="6"/>',
        f'<path d="M96,250 V192 Q96,162 150,162 Q204,162 204,192 V250 Z" fill="#8f7cc8" stroke="{LINE}" stroke-width="5"/>',
        f'<path d="M150,176 C130,176 126,196 126,212 C126,226 118,232 114,238 H186 C182,232 174,226 174,212 '
        f'C174,196 170,176 150,176 Z" fill="{GOLD}" stroke="{LINE}" stroke-width="4"/>',
        f'<circle cx="150" cy="242" r="7" fill="{GOLD_DEEP}" stroke="{LINE}" stroke-width="3"/>',
        # spire
        f'<path d="M34,150 L150,10 L266,150 Z" fill="{roof}" stroke="{LINE}" stroke-width="6" stroke-linejoin="round"/>',
        f'<circle cx="150" cy="14" r="10" fill="{GOLD}" stroke="{LINE}" stroke-width="4"/>',
        # clock
        f'<circle cx="150" cy="340" r="62" fill="#fffaf0" stroke="{LINE}" stroke-width="6"/>',
        f'<path d="M150,340 V298 M150,340 L178,356" stroke="{LINE}" stroke-width="6" stroke-linecap="round"/>',
    ]
    for i in range(12):
        a = i * math.pi / 6
        out.append(f'<circle cx="{150 + 48 * math.sin(a):.1f}" cy="{340 - 48 * math.cos(a):.1f}" r="3.5" fill="{LINE}"/>')
    for row in range(5):
        for col in range(2):
            x = 78 + col * 104
            y = 440 + row * 78
            out.append(f'<rect x="{x}" y="{y}" width="40" height="52" rx="14" fill="#fff1b8" stroke="{LINE}" stroke-width="4"/>')
    out.append(f'<path d="M120,854 V800 Q120,770 150,770 Q180,770 180,800 V854 Z" fill="#a48bd8" stroke="{LINE}" stroke-width="5"/>')
    doc.add(*out)
    return doc


def tree(w=180, h=240):
    doc = Doc(w, h, prefix="tree")
    leaf = doc.radial([(0, "#c9f0df"), (1, "#7fcfb2")], cx=0.4, cy=0.35, r=0.7)
    out = [f'<rect x="{w / 2 - 12}" y="{h - 90}" width="24" height="88" rx="8" fill="#c49a86" stroke="{LINE}" stroke-width="5"/>',
           f'<circle cx="{w / 2}" cy="{h * 0.4:.0f}" r="{w * 0.42:.0f}" fill="{leaf}" stroke="{LINE}" stroke-width="5"/>']
    for dx, dy, c in ((-30, -20, "#ff9ec0"), (28, 6, "#ffd66e"), (-6, 30, "#ff9ec0")):
        out.append(f'<circle cx="{w / 2 + dx}" cy="{h * 0.4 + dy:.0f}" r="8" fill="{c}" stroke="{LINE}" stroke-width="3"/>')
    doc.add(*out)
    return doc


# --- drifting clouds and planets -----------------------------------------------------

def cloud(k):
    sizes = {1: (680, 320), 2: (520, 260), 3: (600, 280), 4: (460, 240), 5: (560, 300)}
    w, h = sizes[k]
    doc = Doc(w, h, prefix=f"cloud{k}")
    rng = random.Random(100 + k)
    s = min(w / 420, h / 230)
    shade = "#dfe3fb"
    body = doc.linear([(0, "#ffffff"), (0.6, "#fbfaff"), (1, "#eceafc")], x1=0, y1=0, x2=0, y2=h, units="userSpaceOnUse")
    blobs = []
    n = 6 + k % 3
    for i in range(n):
        t = i / (n - 1)
        bx = w * (0.16 + 0.68 * t)
        r = h * (0.22 + 0.14 * math.sin(t * math.pi)) * rng.uniform(0.92, 1.06)
        by = h * 0.6 - r * 0.4 * math.sin(t * math.pi) * rng.uniform(0.85, 1.15)
        blobs.append((bx, by, r))
    out = []
    for bx, by, r in blobs:
        out.append(f'<circle cx="{f(bx)}" cy="{f(by + 10 * s)}" r="{f(r)}" fill="{shade}"/>')
    out.append(f'<rect x="{f(w * 0.14)}" y="{f(h * 0.5)}" width="{f(w * 0.72)}" height="{f(h * 0.3)}" rx="{f(h * 0.15)}" fill="{shade}"/>')
    for bx, by, r in blobs:
        out.append(f'<circle cx="{f(bx)}" cy="{f(by)}" r="{f(r)}" fill="{body}"/>')
    out.append(f'<rect x="{f(w * 0.14)}" y="{f(h * 0.46)}" width="{f(w * 0.72)}" height="{f(h * 0.28)}" rx="{f(h * 0.14)}" fill="{body}"/>')
    bx, by, r = blobs[n // 2]
    out.append(f'<path d="M{f(bx - r * 0.6)},{f(by - r * 0.35)} Q{f(bx - r * 0.2)},{f(by - r * 0.8)} {f(bx + r * 0.3)},{f(by - r * 0.7)}" '
               f'fill="none" stroke="#ffffff" stroke-width="{f(10 * s)}" stroke-linecap="round" opacity="0.9"/>')
    doc.add(*out)
    return doc


def planet(k):
    if k == 3:
        doc = Doc(640, 420, prefix="planet3")
        doc.add(_ringed_planet(doc, 320, 210, 150, "#ffcaa8", "#f58f8f", "#fff1c8"))
        return doc
    if k == 4:
        doc = Doc(420, 420, prefix="planet4")
        doc.add(_plain_planet(doc, 210, 210, 200, "#a9e8d2", "#4fb096"))
        doc.add('<path d="M40,170 Q210,130 380,180" fill="none" stroke="#e8fff6" stroke-width="14" stroke-linecap="round" opacity="0.5"/>')
        return doc
    doc = Doc(500, 440, prefix="planet5")
    doc.add(_plain_planet(doc, 220, 240, 190, "#d6c4ff", "#8a6bd6"))
    doc.add(_plain_planet(doc, 440, 70, 50, "#fff1c8", "#e8c070"))
    return doc
