"""The kitty: a round white kitten with pink inner ears and big eyes, drawn facing left
(the game mirrors it to face right). Every frame is 240 x 240 px with the kitty's middle
at the frame's middle, which is the point the game steers and catches with."""
from ..palette import LINE, INK, PINK, PINK_DEEP, GOLD, GOLD_DEEP, RED_DEEP, WHITE
from ..svg import Doc, f

SIZE = 240
FUR = "#fffdfb"
FUR_SHADE = "#f1e6ee"


def _eyes(kind):
    out = []
    for cx in (90, 140):
        if kind == "open" or kind == "wide":
            ry = 19 if kind == "wide" else 17
            rx = 14 if kind == "wide" else 13
            out.append(f'<ellipse cx="{cx}" cy="114" rx="{rx}" ry="{ry}" fill="{INK}"/>')
            out.append(f'<ellipse cx="{cx}" cy="121" rx="{rx - 4}" ry="{ry - 9}" fill="#8c5f7a" opacity="0.7"/>')
            out.append(f'<circle cx="{cx - 4}" cy="106" r="6" fill="{WHITE}"/>')
            out.append(f'<circle cx="{cx + 5}" cy="122" r="2.6" fill="{WHITE}"/>')
        elif kind == "closed":
            out.append(f'<path d="M{cx - 12},114 Q{cx},124 {cx + 12},114" fill="none" stroke="{INK}" '
                       f'stroke-width="5" stroke-linecap="round"/>')
        elif kind == "happy":
            out.append(f'<path d="M{cx - 12},118 Q{cx},102 {cx + 12},118" fill="none" stroke="{INK}" '
                       f'stroke-width="5" stroke-linecap="round"/>')
        elif kind == "squint":
            d = 1 if cx < 115 else -1
            out.append(f'<path d="M{cx - 11 * d},106 L{cx + 9 * d},115 L{cx - 11 * d},123" fill="none" '
                       f'stroke="{INK}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
    return "".join(out)


def _mouth(kind):
    if kind == "o":
        return f'<ellipse cx="115" cy="142" rx="7" ry="8" fill="#b8576f" stroke="{INK}" stroke-width="3"/>'
    if kind == "open":
        return (f'<path d="M104,136 Q115,156 126,136 Z" fill="#c45c78" stroke="{INK}" stroke-width="3" '
                f'stroke-linejoin="round"/>')
    return (f'<path d="M103,135 Q109,142 115,135 Q121,142 127,135" fill="none" stroke="{INK}" '
            f'stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>')


def _tube(d, width, fill=FUR):
    return (f'<path d="{d}" fill="none" stroke="{LINE}" stroke-width="{width + 8}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def _paw(x, y, r=13):
    return (f'<circle cx="{f(x)}" cy="{f(y)}" r="{r}" fill="{FUR}" stroke="{LINE}" stroke-width="4"/>'
            f'<circle cx="{f(x)}" cy="{f(y + 2)}" r="{r * 0.38:.1f}" fill="{PINK}"/>')


ARMS = {
    # (shoulder, elbow-ish control, paw) per side, left then right
    "down": [((100, 170), (96, 188), (98, 196)), ((146, 170), (150, 188), (146, 196))],
    "up": [((100, 165), (52, 140), (28, 96)), ((150, 165), (198, 140), (212, 92))],
    "high": [((104, 160), (50, 110), (26, 62)), ((146, 160), (200, 110), (214, 58))],
    "spread": [((100, 172), (66, 176), (36, 160)), ((150, 172), (186, 176), (206, 158))],
    "spread2": [((100, 172), (66, 168), (40, 140)), ((150, 172), (186, 168), (204, 138))],
    "front": [((104, 172), (84, 180), (76, 186)), ((146, 172), (126, 184), (118, 192))],
}


def kitty(name, eyes="open", mouth="w", arms="down", squash=(1.0, 1.0), tail=0.0, legs="stand",
          lines=0, tilt=0.0):
    doc = Doc(SIZE, SIZE, prefix=name.replace(".png", "").replace("kittyAction", "k"))
    sx, sy = squash
    parts = []
    # speed streaks under a fast climb
    if lines:
        for i, (x, y0, ln) in enumerate([(84, 200, 30), (120, 208, 26), (156, 198, 32)]):
            y0 += (lines - 1) * 6 * (1 if i % 2 else -1)
            parts.append(f'<path d="M{x},{y0} L{x},{y0 + ln}" stroke="#ffffff" stroke-width="7" '
                         f'stroke-linecap="round" opacity="0.9"/>')
            parts.append(f'<path d="M{x},{y0} L{x},{y0 + ln}" stroke="{PINK}" stroke-width="3" '
                         f'stroke-linecap="round"/>')
    body = []
    # tail, behind everything
    t = tail
    body.append(f'<g transform="rotate({f(t)} 160 188)">' +
                _tube("M156,192 C192,196 200,162 188,140 C182,128 194,116 204,124", 16) + "</g>")
    # legs
    if legs == "stand":
        feet = [(102, 214), (146, 214)]
    elif legs == "kick":
        feet = [(92, 210), (158, 204)]
    elif legs == "tuck":
        feet = [(100, 206), (148, 206)]
    else:
        feet = [(104, 218), (142, 218)]
    for fx, fy in feet:
        body.append(f'<ellipse cx="{fx}" cy="{fy}" rx="18" ry="12" fill="{FUR}" stroke="{LINE}" stroke-width="4"/>')
    # arms behind the body when raised or spread
    arm_shapes = []
    for (s, c, p) in ARMS[arms]:
        arm_shapes.append(_tube(f"M{s[0]},{s[1]} Q{c[0]},{c[1]} {p[0]},{p[1]}", 18) + _paw(*p))
    raised = arms in ("up", "high", "spread", "spread2")
    if raised:
        body.extend(arm_shapes)
    # body
    shade = doc.radial([(0, FUR), (0.75, FUR), (1, FUR_SHADE)], cx=0.45, cy=0.35, r=0.65)
    body.append(f'<ellipse cx="124" cy="180" rx="50" ry="40" fill="{shade}" stroke="{LINE}" stroke-width="4.5"/>')
    body.append(f'<ellipse cx="118" cy="186" rx="26" ry="20" fill="#fff0f5"/>')
    if not raised:
        body.extend(arm_shapes)
    # head
    head = []
    for ear, inner in (("M50,96 C40,64 44,40 56,30 C72,36 90,52 100,66 Z", "M60,84 C56,66 58,52 62,44 C72,52 80,60 86,68 Z"),
                       ("M142,62 C152,46 168,32 186,28 C196,42 196,70 188,96 Z", "M152,66 C160,56 170,48 180,44 C184,56 184,70 180,82 Z")):
        head.append(f'<path d="{ear}" fill="{FUR}" stroke="{LINE}" stroke-width="4.5" stroke-linejoin="round"/>')
        head.append(f'<path d="{inner}" fill="{PINK}"/>')
    hshade = doc.radial([(0, FUR), (0.8, FUR), (1, FUR_SHADE)], cx=0.42, cy=0.38, r=0.62)
    head.append(f'<path d="M118,46 C168,46 196,76 196,112 C196,150 162,170 118,170 C72,170 40,150 40,112 '
                f'C40,76 70,46 118,46 Z" fill="{hshade}" stroke="{LINE}" stroke-width="4.5"/>')
    # a little tuft
    head.append(f'<path d="M108,48 Q114,36 120,47 Q126,38 130,49" fill="{FUR}" stroke="{LINE}" stroke-width="3.5" '
                f'stroke-linejoin="round" stroke-linecap="round"/>')
    head.append(f'<ellipse cx="68" cy="136" rx="14" ry="8" fill="{PINK}" opacity="0.75"/>')
    head.append(f'<ellipse cx="164" cy="136" rx="14" ry="8" fill="{PINK}" opacity="0.75"/>')
    head.append(_eyes(eyes))
    head.append(f'<path d="M110,127 L121,127 L115.5,133 Z" fill="{PINK_DEEP}" stroke="{PINK_DEEP}" '
                f'stroke-width="2.5" stroke-linejoin="round"/>')
    head.append(_mouth(mouth))
    for wy, dy in ((128, -4), (136, 2)):
        head.append(f'<path d="M52,{wy} L30,{wy + dy}" stroke="{LINE}" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>')
        head.append(f'<path d="M184,{wy} L206,{wy + dy}" stroke="{LINE}" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>')
    # collar with a tiny gold bell
    collar = (f'<path d="M86,166 Q118,180 152,166" fill="none" stroke="{RED_DEEP}" stroke-width="8" stroke-linecap="round"/>'
              f'<circle cx="119" cy="178" r="9" fill="{GOLD}" stroke="{GOLD_DEEP}" stroke-width="3"/>'
              f'<path d="M114,179 L124,179" stroke="{GOLD_DEEP}" stroke-width="2.4" stroke-linecap="round"/>'
              f'<circle cx="116" cy="175" r="2.4" fill="#fff6cf"/>')
    whole = "".join(body) + collar + f'<g transform="rotate({f(tilt)} 118 150)">' + "".join(head) + "</g>"
    # squash and stretch about the feet
    tr = f"translate(120,226) scale({f(sx)},{f(sy)}) translate(-120,-226)"
    parts.append(f'<g transform="{tr}">{whole}</g>')
    doc.add(*parts)
    return doc


# frame number -> drawing; kittyAction01_01.png is the standing pose the game measures.
POSES = {
    1: dict(eyes="open", arms="down", tail=0),
    2: dict(eyes="closed", arms="down", tail=-6),
    3: dict(eyes="happy", arms="front", squash=(1.1, 0.88), tail=4, legs="tuck"),
    4: dict(eyes="happy", mouth="open", arms="up", squash=(0.94, 1.06), tail=-14, legs="kick"),
    5: dict(eyes="wide", mouth="o", arms="spread", tail=10, legs="kick"),
    6: dict(eyes="wide", mouth="o", arms="spread2", tail=8, legs="stand"),
    7: dict(eyes="squint", mouth="open", arms="high", squash=(0.96, 1.04), tail=-20, legs="tuck", lines=1),
    8: dict(eyes="squint", mouth="open", arms="high", squash=(0.96, 1.04), tail=-26, legs="tuck", lines=2),
    9: dict(eyes="happy", mouth="w", arms="front", squash=(1.12, 0.86), tail=4, legs="wide"),
    10: dict(eyes="happy", mouth="open", arms="down", tail=-4),
}


def frame_name(n):
    return "kittyAction01_%02d.png" % n


def frames():
    return {frame_name(n): kitty(frame_name(n), **kw) for n, kw in POSES.items()}
