"""The text pictures (made by the text generator under resources/text/) that scene
files show. Their sizes are read from the pictures when they exist, so layouts can
leave room for them; until then an estimate stands in."""
import os

from . import png

ESTIMATE = {
    "logoText.png": (820, 230),
    "startText.png": (300, 90), "rankText.png": (330, 80), "helpText.png": (420, 80),
    "moreGameText.png": (420, 80), "continueGameText.png": (380, 80), "againText.png": (300, 80),
    "exitText.png": (200, 80), "heightText.png": (180, 70), "scoreText.png": (180, 70),
    "houseText.png": (260, 60), "combo.png": (260, 90), "1.png": (600, 130),
    "uiHelpText.png": (500, 110), "pointText.png": (160, 50), "propText.png": (400, 110),
    "shopText.png": (200, 80), "explainText01.png": (760, 100), "explainText02.png": (760, 100),
    "uiTatil.png": (300, 100), "okText.png": (120, 80), "numThan999.png": (640, 150),
    "treatyText.png": (760, 760), "treatyLinkText.png": (380, 70), "agreeText.png": (300, 80),
}
DEFAULT = (300, 70)
HELP_BODY = (560, 150)


class TextPictures:
    def __init__(self, resources):
        self.resources = resources
        self.used = set()

    def size(self, path):
        """(w, h) in design units of the picture at resource path."""
        self.used.add(path)
        full = os.path.join(self.resources, path)
        if os.path.exists(full):
            try:
                return png.size_of(full)
            except ValueError:
                pass
        name = os.path.basename(path)
        if name.startswith("help") and name.endswith("Text.png") and name != "helpText.png":
            return HELP_BODY
        return ESTIMATE.get(name, DEFAULT)

    def both(self, folder, name, english_folder=None):
        """The larger of the Japanese picture and its English twin (overlay screens
        show either in the same place)."""
        ja = self.size(f"text/Japanese/{folder}/{name}")
        en = self.size(f"text/English/{english_folder or folder}/{name}")
        return max(ja[0], en[0]), max(ja[1], en[1])

    def exists(self, path):
        return os.path.exists(os.path.join(self.resources, path))
