#!/usr/bin/env bash
# `touchline simulate` through the real binary: the table, the JSON, the progress bar
# only on a terminal, and bad arguments.
source "$(dirname "$0")/common.bash"
cd "$scratch"

"$bin" simulate --matches 1 --jobs 2 --policy steady --json > table.json 2> err.txt || fail "simulate --json exited $?: $(cat err.txt)"
[ ! -s err.txt ] || fail "a progress bar without a terminal: $(cat err.txt)"
python3 - table.json <<'PY'
import json, sys
table = json.load(open(sys.argv[1]))
def check(ok, what):
    if not ok:
        sys.exit("FAIL: " + what)
check(table["goalTarget"] == 3 and table["opponentPowers"][0] == 6, "figures: %s" % table)
(steady,) = table["rhythms"]
check(steady["name"] == "steady", "rhythm: %s" % steady["name"])
rows = {d["difficulty"]: d for d in steady["difficulties"]}
check(list(rows) == ["Impossible", "Hard", "Normal", "Easy", "VeryEasy"], "difficulties: %s" % list(rows))
normal = rows["Normal"]
check((normal["lowestDifference"], normal["highestDifference"]) == (-5, 4), "normal band: %s" % normal)
check(normal["matches"] == 1 and normal["wins"] == 1 and normal["goalsFor"] == 3, "the first opponent: %s" % normal)
check(rows["Impossible"]["wins"] == 0, "impossible: %s" % rows["Impossible"])
check(table["speed"]["matches"] == 5 and table["speed"]["workers"] == 2, "speed: %s" % table["speed"])
PY

# On a terminal the bar shows on stderr, and is gone when the table comes. One pairing:
# a new squad against a normal opponent, where kicking off and never holding loses.
script -qec "'$bin' simulate --matches 2 --jobs 1 --policy tapper --powers 11/9" /dev/null > tty.txt ||
    fail "simulate on a terminal failed"
grep -q '\[#\+ *\] 1/2 matches' tty.txt || fail "no progress bar on a terminal: $(cat -v tty.txt)"
grep -q '^tapper: kicks off, then never holds' tty.txt || fail "no table: $(cat tty.txt)"
grep -q '^  normal  *+2  *2.14  *0 %' tty.txt || fail "the tapper against a normal opponent: $(cat tty.txt)"

set +e
"$bin" simulate --policy sprint > /dev/null 2> bad.txt
code=$?
set -e
[ "$code" = 2 ] || fail "a bad rhythm exited $code, not 2"
grep -q "^touchline simulate: --policy: 'sprint' is no rhythm" bad.txt || fail "bad rhythm: $(cat bad.txt)"
echo "ok"
