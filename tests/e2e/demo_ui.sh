#!/usr/bin/env bash
# Runs the UI showcase headless from a script and checks what it shows: the tap reached
# the PLAY button, the list scrolled, the tree carries the UI fields, and the picture is
# a full-size PNG of the logical screen.
source "$(dirname "$0")/common.bash"
cd "$scratch"

"$bin" --headless --seed 1 --scene 0 --script "$here/demo_ui.txt" --data-dir data 2>stderr.txt ||
    fail "the run exited $?: $(cat stderr.txt)"
[ -s ui_demo.png ] || fail "no screenshot"
[ -s tree.json ] || fail "no tree"

# PNG signature, then the IHDR width and height as big-endian numbers.
signature=$(head -c 8 ui_demo.png | od -An -tx1 | tr -d ' \n')
[ "$signature" = "89504e470d0a1a0a" ] || fail "the screenshot is not a PNG"
size=$(head -c 24 ui_demo.png | tail -c 8 | od -An -tu1 | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 4 56 0 0 7 128" ] || fail "the screenshot is not 1080x1920 (IHDR bytes: $size)"

grep -q '"text": "1,350"' tree.json || fail "the tap on PLAY did not add the coins"
grep -q '"coins": 1350' tree.json || fail "the showcase did not count the coins"
# The locked match button is in the tree, not interactable.
grep -A20 '"path": "Canvas/Match"' tree.json | grep -q '"interactable": false' ||
    fail "the match button should show as not interactable"
grep -q '"verticalNormalizedPosition": 0\.[0-7]' tree.json || fail "the squad list did not scroll"
grep -q '"pointerTarget": true' tree.json || fail "no pointer-target flags in the tree"
echo "ok"
