"""The bird: a round pastel-blue songbird flying left, six wing positions."""
from ..palette import LINE, INK, PINK, WHITE, PEACH_DEEP
from ..svg import Doc

W, H = 200, 170
BLUE = "#9fd3ff"
BLUE_DEEP = "#5fa8e8"
BELLY = "#fff7e6"
WING_ANGLES = [-56, -36, -8, 22, 6, -30]


def bird(n, angle):
    doc = Doc(W, H, prefix=f"brid{n}")
    body = doc.radial([(0, "#d7eeff"), (0.6, BLUE), (1, BLUE_DEEP)], cx=0.4, cy=0.35, r=0.7)
    wing = doc.linear([(0, "#d7eeff"), (1, BLUE_DEEP)], x1=0, y1=0, x2=1, y2=1)
    out = [
        # tail feathers
        f'<path d="M150,92 L192,70 L186,92 L196,106 L152,110 Z" fill="{BLUE_DEEP}" stroke="{LINE}" stroke-width="4" stroke-linejoin="round"/>',
        # far wing (behind the body), a paler echo of the near one
        f'<g transform="rotate({angle * 0.8:.1f} 112 84)"><path d="M112,84 C124,50 156,34 176,40 C170,62 150,86 118,96 Z" '
        f'fill="{BLUE_DEEP}" stroke="{LINE}" stroke-width="4" stroke-linejoin="round" opacity="0.85"/></g>',
        # body
        f'<ellipse cx="104" cy="96" rx="64" ry="54" fill="{body}" stroke="{LINE}" stroke-width="4.5"/>',
        f'<path d="M54,110 C62,140 104,150 134,136 C116,146 74,140 54,110 Z" fill="{BELLY}"/>',
        f'<ellipse cx="92" cy="120" rx="36" ry="24" fill="{BELLY}"/>',
        # feet
        f'<path d="M94,148 L90,160 M106,148 L108,160" stroke="{PEACH_DEEP}" stroke-width="5" stroke-linecap="round"/>',
        # head tuft
        f'<path d="M80,44 Q84,26 96,34 Q100,22 108,40" fill="{BLUE}" stroke="{LINE}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>',
        # beak
        f'<path d="M44,86 L20,94 L44,102 Z" fill="#ffc26b" stroke="{LINE}" stroke-width="4" stroke-linejoin="round"/>',
        # eye and blush
        f'<ellipse cx="68" cy="80" rx="9" ry="11" fill="{INK}"/>',
        f'<circle cx="65" cy="76" r="3.5" fill="{WHITE}"/>',
        f'<ellipse cx="62" cy="102" rx="10" ry="6" fill="{PINK}" opacity="0.85"/>',
        # near wing
        f'<g transform="rotate({angle} 112 90)"><path d="M108,90 C118,54 152,36 178,44 C172,70 150,96 114,104 Z" '
        f'fill="{wing}" stroke="{LINE}" stroke-width="4.5" stroke-linejoin="round"/>'
        f'<path d="M126,82 Q146,66 164,58" fill="none" stroke="{WHITE}" stroke-width="3" stroke-linecap="round" opacity="0.7"/></g>',
    ]
    doc.add(*out)
    return doc


def frame_name(n):
    return "FlyBrid0_%02d.png" % n


def frames():
    return {frame_name(i + 1): bird(i + 1, a) for i, a in enumerate(WING_ANGLES)}
