#!/usr/bin/env bash
# The real window under Xvfb: a click on PLAY through the scaled window, F12 for a
# screenshot, a close that quits; then the recording replays headless to the same result.
source "$(dirname "$0")/common.bash"
cd "$scratch"
command -v xvfb-run > /dev/null && command -v xdotool > /dev/null || fail "xvfb-run and xdotool are needed (scripts/bootstrap)"

cat > drive.sh << 'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
# The window shows the 1080 x 1920 screen at 540 x 960: PLAY's centre (540, 1685) is at (270, 842).
SDL_VIDEODRIVER=x11 "$1" --scene 0 --seed 1 --data-dir data --record rec.txt 2> stderr.txt &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Touchline$' | head -1)
sleep 2
xdotool mousemove --window "$wid" 270 842 click 1
sleep 1
xdotool key --window "$wid" F12
sleep 1
kill -TERM "$pid"
wait "$pid"
DRIVE
chmod +x drive.sh
timeout 60 xvfb-run -a -s "-screen 0 720x1000x24" ./drive.sh "$bin" || fail "the windowed run failed: $(cat stderr.txt 2>/dev/null)"

[ -s data/screenshot-1.png ] || fail "F12 saved no screenshot"
size=$(head -c 24 data/screenshot-1.png | tail -c 8 | od -An -tu1 | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 4 56 0 0 7 128" ] || fail "the F12 screenshot is not the 1080x1920 screen (IHDR bytes: $size)"
grep -q '^down 540 168[0-9]$' rec.txt || fail "the recording has no press on PLAY: $(cat rec.txt)"
grep -q '^up$' rec.txt || fail "the recording has no release"
grep -q '^quit$' rec.txt || fail "the recording does not end with the window's close"

# The recording replays headless: the same tap pays the same coins.
{ grep -v '^quit$' rec.txt; echo "dump-tree tree.json"; } > replay.txt
"$bin" --headless --seed 1 --scene 0 --data-dir replay-data --script replay.txt 2> replay-stderr.txt ||
    fail "the replay failed: $(cat replay-stderr.txt)"
grep -q '"coins": 1350' tree.json || fail "the replay did not tap PLAY"
echo "ok"
