#!/usr/bin/env bash
# `touchline simulate --career` and `--training` through the real binary: a short career
# from an empty folder written out match by match, the bar only on a terminal, and bad
# arguments.
source "$(dirname "$0")/common.bash"
cd "$scratch"

"$bin" simulate --career --habits never --minutes 4 --jobs 1 --json > career.json 2> err.txt ||
    fail "simulate --career --json exited $?: $(cat err.txt)"
[ ! -s err.txt ] || fail "a progress bar without a terminal: $(cat err.txt)"
python3 - career.json <<'PY'
import json, sys
out = json.load(open(sys.argv[1]))
def check(ok, what):
    if not ok:
        sys.exit("FAIL: " + what)
(never,) = out["habits"]
check(never["name"] == "never" and never["trainingMinutes"] == 0, "habit: %s" % never["name"])
(career,) = never["careers"]
check(career["failure"] == "", "the career stopped: %s" % career["failure"])
check(0 < career["guideMinutes"] < career["minutes"], "the guide: %s" % career)
matches = career["matches"]
check(len(matches) >= 2, "matches after the guide: %d" % len(matches))
for m in matches:
    check(m["difficulty"] in ("VeryEasy", "Easy", "Normal", "Hard", "Impossible"), "difficulty: %s" % m)
    check(max(m["score"]) == 3 and m["won"] == (m["score"][0] == 3), "score: %s" % m)
    check(m["teamPower"] >= 11 and m["opponentPower"] > 0 and m["coins"] >= 0, "figures: %s" % m)
check([m["minute"] for m in matches] == sorted(m["minute"] for m in matches), "minutes in order")
first = never["checkpoints"][0]
check(first["matches"] == 5, "checkpoints: %s" % never["checkpoints"])
PY

script -qec "'$bin' simulate --career --habits never --minutes 3 --jobs 1" /dev/null > tty.txt ||
    fail "simulate --career on a terminal failed"
grep -q '\[#* *\] [0-9]*/3 minutes of play' tty.txt || fail "no progress bar on a terminal: $(cat -v tty.txt)"
grep -q '^after 5 matches' tty.txt || fail "no table: $(cat tty.txt)"

set +e
"$bin" simulate --career --habits often > /dev/null 2> bad.txt
code=$?
set -e
[ "$code" = 2 ] || fail "a bad habit exited $code, not 2"
grep -q "^touchline simulate: --habits: 'often' is no habit" bad.txt || fail "bad habit: $(cat bad.txt)"
echo "ok"
