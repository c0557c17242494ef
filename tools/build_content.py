#!/usr/bin/env python3
"""Makes every picture, sprite sheet, scene file and particle file of Mewlchime under
resources/ (the text pictures and sounds have their own generators in tools/text/ and
tools/sound/). Run it from anywhere: python3 tools/build_content.py

The output is the same bytes on every run; files whose content did not change are
left untouched."""
import argparse
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from mewlart import particles, pictures  # noqa: E402
from mewlart.context import Context  # noqa: E402
from mewlart.scenes import game, help as help_pages, menus, scenery, shop  # noqa: E402

REQUESTS = [
    {"path": "text/Japanese/shopScene/shop/shopTitleText.png", "en": "Prop shop", "ja": "アイテムショップ",
     "note": "title of the prop shop; needed in both languages (shopLayer1.csb shows the Japanese one, "
             "shopLayer3.csb the English one under text/English/shopScene/shop/)"},
    {"path": "text/Japanese/shopScene/shop/shopHintText.png", "en": "Tap a pack to get 10 props",
     "ja": "パックをタップするとアイテムが10こもらえるよ",
     "note": "one line under the shop's title; both languages as above"},
]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--resources", default=os.path.join(os.path.dirname(HERE), "resources"))
    args = ap.parse_args()
    t0 = time.time()
    ctx = Context(args.resources)
    pictures.build_pictures(ctx)
    for part in (game, scenery, menus, help_pages, shop):
        part.build(ctx)
    particles.build(ctx)
    density = {p: d for p, (_, _, d) in sorted(ctx.pictures.items()) if d != 1}
    ctx.write("textures.json", json.dumps({"density": density}, indent=1, sort_keys=True) + "\n")
    ctx.flush()
    ctx.renderer.run()
    with open(os.path.join(HERE, "text_requests.json"), "w", encoding="utf-8") as fh:
        fh.write(json.dumps(REQUESTS, ensure_ascii=False, indent=1) + "\n")
    missing = sorted(p for p in ctx.text.used if not ctx.text.exists(p))
    print(f"build_content: {len(ctx.renderer.jobs)} pictures, {len(ctx.files)} files in {time.time() - t0:.1f} s")
    if missing:
        print(f"build_content: {len(missing)} text pictures not made yet (layout used estimates), e.g. {missing[0]}")


if __name__ == "__main__":
    main()
