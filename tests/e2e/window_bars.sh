#!/usr/bin/env bash
# A press on the bars beside the screen reaches nothing: headless with a script's
# coordinates left of the screen, and in a real wide window under Xvfb, clicked with
# xdotool; the panels parked off screen stay parked.
source "$(dirname "$0")/common.bash"
cd "$scratch"

# The squad screen's panels, where they stand and whether they show.
panels() {
    tr -d ' \n' < "$1" | grep -o '"path":"Canvas/UIMain/[A-Za-z]*Panel"[^}]*"screenRect":{[^}]*}'
}

cat > bars.txt << 'EOF'
wait 2
dump-tree before.json
tap -515 896
wait 1
tap 1300 1500
wait 1
dump-tree after.json
EOF
"$bin" --headless --seed 1 --data-dir data --script bars.txt 2> stderr.txt || fail "the headless run failed: $(cat stderr.txt)"
[ -n "$(panels before.json)" ] || fail "the tree lists no panels"
[ "$(panels before.json)" = "$(panels after.json)" ] || fail "a tap beside the screen moved a panel"

command -v xvfb-run > /dev/null && command -v xdotool > /dev/null || fail "xvfb-run and xdotool are needed (scripts/bootstrap)"
cat > drive.sh << 'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
# A 1000 x 600 window shows the 1080 x 1920 screen at 0.3125 between bars 331 pixels wide:
# (100, 300) is in the left bar, (500, 300) is the screen's (540, 960).
SDL_VIDEODRIVER=x11 "$1" --window 1000x600 --seed 1 --data-dir win --record rec.txt 2> win-stderr.txt &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Touchline$' | head -1)
sleep 2
xdotool mousemove --window "$wid" 100 300 click 1
sleep 0.5
xdotool mousemove --window "$wid" 900 300 click 1
sleep 0.5
xdotool mousemove --window "$wid" 500 300 click 1
sleep 1
kill -TERM "$pid"
wait "$pid"
DRIVE
chmod +x drive.sh
timeout 60 xvfb-run -a -s "-screen 0 1100x700x24" ./drive.sh "$bin" || fail "the windowed run failed: $(cat win-stderr.txt 2>/dev/null)"
[ "$(grep -c '^down' rec.txt)" = 1 ] || fail "the window passed on a click in the bars: $(cat rec.txt)"
grep -q '^down 540 960$' rec.txt || fail "the click on the screen did not arrive: $(cat rec.txt)"
echo "ok"
