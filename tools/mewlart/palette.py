"""One palette for every screen: soft pastels at dusk, plum-brown lines."""
LINE = "#6b4a5a"        # outlines of characters and props
INK = "#5a3a4a"         # darkest plum (text on light ground)
CREAM = "#fffaf4"
WHITE = "#ffffff"

PINK = "#ffb3c8"
PINK_DEEP = "#ff8fb0"
PINK_PALE = "#ffe3ec"
GOLD = "#ffd66e"
GOLD_DEEP = "#f2a93b"
GOLD_PALE = "#fff3c4"
RED = "#ff7b8a"
RED_DEEP = "#e0506a"
MINT = "#a9e8d2"
MINT_DEEP = "#5fc4a6"
SKY = "#aed9ff"
SKY_DEEP = "#6fb2ec"
LILAC = "#cdb8ff"
LILAC_DEEP = "#9d83e6"
PEACH = "#ffd2b0"
PEACH_DEEP = "#ffab7a"
CHARCOAL = "#4d4460"
CHARCOAL_LIGHT = "#8a7fa3"

PANEL = "#fff8f2"
PANEL_EDGE = "#f4c6d6"

# Colours of the bells by kind (1 gold, 2 white, 3 pink, 4 red, 5 black).
BELL = {
    1: ("#ffe07a", "#f0a534", "#fff6cf"),
    2: ("#f7fbff", "#b9cde6", "#ffffff"),
    3: ("#ffc0d4", "#f07ea4", "#ffeef4"),
    4: ("#ff8a96", "#d94a63", "#ffd3d8"),
    5: ("#5d5470", "#2f2840", "#9b90b5"),
}
RIBBON = {1: "#ff7b8a", 2: "#7ec3f5", 3: "#ffffff", 4: "#ffd66e", 5: "#b79cf0"}
# Sparkle colours of the catch effects.
SPARK = {"gold": (255, 214, 110), "write": (190, 230, 255), "pink": (255, 160, 196), "red": (255, 112, 128)}
