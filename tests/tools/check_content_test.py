#!/usr/bin/env python3
"""The content checker (tools/check_content.py): the committed resources pass it, and it
catches the faults that would break the game's lookups. Run:
python3 tests/tools/check_content_test.py"""
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import check_content  # noqa: E402
from mewlart import plist, png  # noqa: E402

MANIFEST = os.path.join(os.path.dirname(ROOT), "shared", "content-manifest.json")


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(data, bytes) else "w") as fh:
        fh.write(data)


def picture(w, h):
    return png.encode_rgba(w, h, bytearray(w * h * 4))


def scene(root, timeline=None, sheets=None):
    doc = {"format": "mewlchime-scene", "version": 1, "root": root, "timeline": timeline}
    if sheets:
        doc["sheets"] = sheets
    return json.dumps(doc)


def good_menu():
    """A panel sprite with a button under it, tags 32 and 40, and a 60-frame timeline."""
    return {"type": "Node", "children": [
        {"type": "Sprite", "tag": 32, "id": "panel", "sprite": {"file": "ui/p.png"}, "children": [
            {"type": "Button", "tag": 40, "button": {"normal": "ui/p.png"}}]}]}


class Fixture:
    """A tiny resources folder and manifest: one scene file, one sheet, one particle file."""

    def __init__(self, tmp):
        self.root = tmp
        write(tmp, "ui/p.png", picture(8, 8))
        write(tmp, "drop/bell.png", picture(16, 16))
        write(tmp, "fx/dot.png", picture(4, 4))
        for hub in check_content.HUB_SHEETS:
            write(tmp, hub, plist.dumps({"frames": {}, "metadata": {"texture": "drop/bell.png"}}))
        write(tmp, "drop/bell.plist", plist.dumps({"frames": {"bell1.png": {"x": 0, "y": 0, "w": 16, "h": 16}},
                                                    "metadata": {"texture": "drop/bell.png"}}))
        write(tmp, "fx/snow.plist", plist.dumps({"totalParticles": 10, "life": 1.0, "texture": "fx/dot.png",
                                                 "additive": False}))
        self.tl = {"duration": 60, "tracks": [{"target": "panel", "property": "opacity",
                                               "keys": [{"frame": 0, "value": 255}]}]}
        self.manifest = {
            "sceneFiles": {"menu.csb": {"timeline": {"ranges": [[0, 60]], "minLastFrame": 60},
                                        "nodes": [{"tag": 32, "kind": "sprite", "role": "panel", "underTag": None},
                                                  {"tag": 40, "kind": "button", "role": "ok", "underTag": 32}]}},
            "spriteSheets": {"drop/bell.plist": {"frames": ["bell1.png"]}},
            "spriteFrames": [{"name": "bell1.png", "sheet": "drop/bell.plist"}],
            "pictures": [{"path": "ui/p.png"}],
            "particles": [{"path": "fx/snow.plist"}],
        }

    def menu(self, root=None, timeline="default", sheets=None):
        write(self.root, "menu.csb", scene(root or good_menu(), self.tl if timeline == "default" else timeline, sheets))

    def errors(self):
        return check_content.run(self.root, self.manifest).errors


class CommittedContent(unittest.TestCase):
    @unittest.skipUnless(os.path.exists(MANIFEST), "no shared manifest beside the repository")
    def test_resources_pass(self):
        with open(MANIFEST, encoding="utf-8") as fh:
            manifest = json.load(fh)
        rep = check_content.run(os.path.join(ROOT, "resources"), manifest)
        self.assertEqual(rep.errors, [])


class Faults(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fx = Fixture(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_good_fixture_passes(self):
        self.fx.menu()
        self.assertEqual(self.fx.errors(), [])

    def test_scene_faults(self):
        def without_button(r):
            r["children"][0]["children"] = []

        def button_as_sprite(r):
            r["children"][0]["children"][0] = {"type": "Sprite", "tag": 40, "sprite": {"file": "ui/p.png"}}

        def shadowed(r):
            # an earlier node with the same tag wins the game's pre-order search
            r["children"].insert(0, {"type": "Node", "tag": 40})

        def button_outside_panel(r):
            r["children"].append(r["children"][0].pop("children")[0])

        def missing_picture(r):
            r["children"][0]["sprite"]["file"] = "ui/none.png"

        def unknown_frame(r):
            r["children"][0]["sprite"] = {"frame": "bell9.png"}

        def bad_tag(r):
            r["children"][0]["tag"] = "32"

        def twice_id(r):
            r["children"][0]["children"][0]["id"] = "panel"

        cases = [
            (without_button, "no node with tag 40"),
            (button_as_sprite, "tag 40 is a Sprite, wanted button"),
            (shadowed, "tag 40 is a Node, wanted button"),
            (button_outside_panel, "tag 40 is not under tag 32"),
            (missing_picture, "picture ui/none.png missing"),
            (unknown_frame, "frame 'bell9.png' is in none of the file's sheets"),
            (bad_tag, "expected an integer"),
            (twice_id, "used twice"),
        ]
        for edit, message in cases:
            with self.subTest(message):
                root = good_menu()
                edit(root)
                self.fx.menu(root)
                self.assertTrue(any(message in e for e in self.fx.errors()), self.fx.errors())

    def test_frame_of_a_listed_sheet_is_found(self):
        root = good_menu()
        root["children"][0]["sprite"] = {"frame": "bell1.png"}
        self.fx.menu(root, sheets=["drop/bell.plist"])
        self.assertEqual(self.fx.errors(), [])

    def test_timeline_faults(self):
        track = lambda target, prop, keys: {"target": target, "property": prop, "keys": keys}
        cases = [
            (None, "needs a timeline"),
            ({"duration": 50, "tracks": []}, "timeline ends at 50, needs 60"),
            ({"duration": 60, "tracks": [track("nobody", "opacity", [{"frame": 0, "value": 1}])]}, "no node with id"),
            ({"duration": 60, "tracks": [track("panel", "opacity", [{"frame": 9, "value": 1}, {"frame": 3, "value": 2}])]},
             "out of frame order"),
            ({"duration": 60, "tracks": [track("panel", "frame", [{"frame": 0, "value": "bell9.png"}])]},
             "frame 'bell9.png'"),
            ({"duration": 60, "tracks": [track("panel", "position", [{"frame": 0, "value": 3}])]}, "wrong value"),
        ]
        for tl, message in cases:
            with self.subTest(message):
                self.fx.menu(timeline=tl)
                self.assertTrue(any(message in e for e in self.fx.errors()), self.fx.errors())

    def test_sheet_and_particle_faults(self):
        cases = [
            ("drop/bell.plist", plist.dumps({"frames": {"bell1.png": {"x": 8, "y": 0, "w": 16, "h": 16}},
                                             "metadata": {"texture": "drop/bell.png"}}), "rectangle outside"),
            ("drop/bell.plist", plist.dumps({"frames": {}, "metadata": {"texture": "drop/bell.png"}}),
             "frame bell1.png missing"),
            ("fx/snow.plist", plist.dumps({"totalParticles": 0, "life": 1.0, "texture": "fx/dot.png"}),
             "totalParticles must be"),
            ("fx/snow.plist", plist.dumps({"totalParticles": 5, "life": 1.0, "additive": 0.0}), "additive"),
            ("fx/snow.plist", plist.dumps({"totalParticles": 5, "life": 1.0, "startColor": [1.0, 1.0, 1.0]}),
             "four reals"),
        ]
        for rel, text, message in cases:
            with self.subTest(message):
                fx = Fixture(tempfile.mkdtemp(dir=self.tmp.name))
                fx.menu()
                write(fx.root, rel, text)
                self.assertTrue(any(message in e for e in fx.errors()), fx.errors())

    def test_textures(self):
        self.fx.menu()
        write(self.fx.root, "big.png", picture(4100, 2))
        self.assertTrue(any("larger than 4096" in e for e in self.fx.errors()))


if __name__ == "__main__":
    unittest.main()
