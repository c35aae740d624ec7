#!/usr/bin/env bash
# Runs the demo script twice into fresh data folders and checks that both runs end well
# and leave the same files, byte for byte; then checks how bad scripts are reported.
source "$(dirname "$0")/common.bash"
cd "$scratch"

for run in a b; do
    mkdir "$run"
    (cd "$run" && "$bin" --headless --seed 1 --scene 2 --script "$here/demo.txt" --data-dir data 2>stderr.txt) ||
        fail "run $run exited $?: $(cat "$run/stderr.txt")"
    for f in state.json tree.json data/touchline.log data/prefs.json; do
        [ -s "$run/$f" ] || fail "run $run wrote no $f"
    done
done
for f in state.json tree.json data/touchline.log data/prefs.json; do
    cmp "a/$f" "b/$f" || fail "$f differs between two runs of the same script"
done
grep -q '"ball tapped"' a/state.json || fail "the taps did not reach the game"
grep -q '"demoTaps": 2' a/state.json || fail "the tap count is not in the preferences"
grep -q '"path": "Ball"' a/tree.json || fail "the ball is missing from the tree"

# Expects an exit code and a "FILE:LINE:" message from a one-script run.
expect() {
    local code=$1 where=$2 script=$3
    local status=0
    printf '%b' "$script" > bad.txt
    "$bin" --headless --seed 1 --scene 2 --script bad.txt --data-dir bad-data 2>err.txt || status=$?
    [ "$status" -eq "$code" ] || fail "script '$script' exited $status, not $code: $(cat err.txt)"
    grep -q "^bad.txt:$where: " err.txt || fail "script '$script' said '$(cat err.txt)', not bad.txt:$where:"
}
expect 2 2 'frames 1\njump 3\n'
expect 2 1 'tap 10\n'
expect 2 3 '# fine\nwait 1\nkey F13\n'
expect 3 2 'wait 0.1\ntap-on Nowhere/Button\n'
expect 3 1 'tap-on Clock\n'
# A bad line stops the run before anything happens: no dump from line 1.
expect 2 2 'dump-state early.json\nwait soon\n'
[ ! -e early.json ] || fail "a script with a bad line ran its first line"

# A broken preferences file is kept aside and logged; the log tells of the last run only.
mkdir -p kept/data
printf '{"demoTaps": ' > kept/data/prefs.json
printf 'frames 1\n' > kept/one.txt
"$bin" --headless --scene 2 --script kept/one.txt --data-dir kept/data 2>/dev/null || fail "a broken prefs.json stopped the game"
[ -f kept/data/prefs.json.bad ] || fail "prefs.json was not kept aside"
grep -q '^prefs.json could not be read (.*); kept aside as prefs.json.bad$' kept/data/touchline.log ||
    fail "no log line about prefs.json: $(cat kept/data/touchline.log)"
"$bin" --headless --scene 2 --script kept/one.txt --data-dir kept/data 2>/dev/null || fail "the second run failed"
! grep -q 'kept aside' kept/data/touchline.log || fail "the log still holds the run before"

echo "ok"
