#!/bin/sh
# Renders every scene file alone through the game (--preview-file), in English and, where
# the text pictures differ, in Japanese, and puts them on one labelled contact sheet.
#
#   tools/make_previews.sh [BUILD_DIR] [OUT.png]   (defaults: $BUILD_DIR or build, docs/previews.png)
#
# Needs the built `mewlchime` and ImageMagick's montage (apt-get install imagemagick).
# The single pictures are kept in $PREVIEW_DIR (default /tmp/mewlchime-previews).
set -eu

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/${BUILD_DIR:-build}}
out=${2:-$repo/docs/previews.png}
game=$build/mewlchime
montage=${MONTAGE:-/usr/bin/montage}
shots=${PREVIEW_DIR:-/tmp/mewlchime-previews}
data=$shots/data

[ -x "$game" ] || { echo "make_previews: no game at $game (build it first)" >&2; exit 1; }
[ -x "$montage" ] || { echo "make_previews: no montage at $montage (apt-get install imagemagick)" >&2; exit 1; }
rm -rf "$shots"
mkdir -p "$shots" "$data"

# One frame of FILE held at timeline frame FRAME, in LANGUAGE, at window size SIZE. The
# timeline starts with the first action update after the scene has entered, so frame 1
# still shows the file untimed: the picture is taken on frame 2. With a SWIPE height, a
# finger first drags across the page view there, right to left, and the picture is
# taken once the second page has slid in.
shoot() { # FILE FRAME LANGUAGE SIZE OUT [SWIPE]
    if [ -n "${6:-}" ]; then
        printf '2 down 900 %s\n3 move 700 %s\n4 move 500 %s\n5 move 300 %s\n6 up 300 %s\n' \
            "$6" "$6" "$6" "$6" "$6" >"$shots/swipe.txt"
        "$game" --headless --data-dir "$data" --language "$3" --window "$4" --preview-file "$1@$2" \
            --script "$shots/swipe.txt" --frames 40 --screenshot "40:$5" 2>>"$shots/log.txt"
    else
        "$game" --headless --data-dir "$data" --language "$3" --window "$4" --preview-file "$1@$2" \
            --frames 2 --screenshot "2:$5" 2>>"$shots/log.txt"
    fi
}

# FILE FRAME SWIPE LANGUAGES. FRAME is the middle of the loop the game plays (the kitty's
# standing pose, the bird in mid-flap, an effect at its burst, the pause panel where its
# closing animation starts). SWIPE (a height, or -) turns a page view to its second
# page. "en ja" where the file shows text pictures the game swaps by language; the
# per-language files show only their own language.
set --
n=0
while read -r file frame swipe languages; do
    [ -n "$file" ] || continue
    [ "$swipe" != - ] || swipe=
    name=$(echo "$file" | tr / _ | sed 's/\.csb$//')
    if [ "$file" = background/backgroundNode.csb ]; then
        # The tall sky starts above the window (the town fills the window below it in
        # the game): a window six screens high, shown in its five window-high bands.
        n=$((n + 1))
        tall=$(printf '%s/%02d-%s-en.png' "$shots" "$n" "$name")
        shoot "$file" "$frame" en 540x5760 "$tall"
        for band in 1 2 3 4 5; do
            top=$(((5 - band) * 960))
            set -- "$@" -label "$file\\ny $((band * 1920)) to $((band * 1920 + 1920))" "${tall}[540x960+0+$top]"
        done
        continue
    fi
    for language in $languages; do
        n=$((n + 1))
        shot=$(printf '%s/%02d-%s-%s%s.png' "$shots" "$n" "$name" "$language" "${swipe:+-page2}")
        shoot "$file" "$frame" "$language" 540x960 "$shot" "$swipe"
        set -- "$@" -label "$file\\n@$frame ($language)${swipe:+, page 2}" "$shot"
    done
done <<'LIST'
startScene/logoNode.csb             25 -    en ja
startScene/buttonNode.csb            0 -    en ja
startScene/treatyLayer1.csb         30 -    ja
startScene/treatyLayer2.csb         30 -    en
background/background.csb            0 -    en
background/houseNode.csb             0 -    en ja
background/buildingNode.csb          0 -    en
background/backgroundNode.csb        0 -    en
gameScene/gameLayer.csb             30 -    en ja
gameScene/batterShow.csb             0 -    en
gameScene/comboNum.csb              10 -    en
kittyAction/kitty_01.csb            30 -    en
birdFly/birdFly.csb                 10 -    en
crashEffect/goldCrashEffect.csb     10 -    en
crashEffect/writeCrashEffect.csb    10 -    en
crashEffect/pinkCrashEffect.csb     10 -    en
crashEffect/redCrashEffect.csb      10 -    en
pauseLayer/pauseLayer.csb           50 -    en ja
pauseLayer/dyButton.csb             30 -    en
overLayer/overLayer.csb             30 -    en ja
overLayer/light.csb                  0 -    en
helpScene/helpLayer.csb             30 -    en ja
helpScene/helpLayer.csb             30 900  en ja
shopScene/propUse/propUseLayer.csb  30 -    en ja
shopScene/propUse/propUseLayer.csb  30 1100 en ja
shopScene/shop/shopLayer1.csb       30 -    ja
shopScene/shop/shopLayer3.csb       30 -    en
shopScene/shop/noticeLayer.csb      30 -    en ja
LIST

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$font" ] && set -- -font "$font" "$@"
"$montage" "$@" -tile 8x -geometry 270x480+6+6 -background "#f4f1f6" -pointsize 13 -depth 8 "$out"
echo "make_previews: $n renderings of 26 scene files on $out ($(du -k "$out" | cut -f1) KiB)"
