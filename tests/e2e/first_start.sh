#!/usr/bin/env bash
# A first start on an empty data folder writes every record, the preferences and the
# first analytics event; a later start with a broken card file keeps it aside, says so
# once, and leaves the other records as they were.
source "$(dirname "$0")/common.bash"
work=$scratch
mkdir -p "$work/data"

printf 'frames 30\nquit\n' > "$work/start.txt"
"$bin" --headless --seed 1 --data-dir "$work/data" --script "$work/start.txt" > "$work/run1.log" 2>&1 \
  || fail "first run exited $?"

cards=$(ls "$work/data" | grep -cE '^Card[0-9]+\.json$')
[ "$cards" -eq 26 ] || fail "expected 26 card files, found $cards"
[ -f "$work/data/GameData.json" ] || fail "no GameData.json"
python3 - "$work/data" <<'PY'
import json, sys, pathlib
d = pathlib.Path(sys.argv[1])
prefs = json.loads((d / "prefs.json").read_text())
assert prefs.get("firstStart") == 1, prefs
lines = [json.loads(l) for l in (d / "analytics.jsonl").read_text().splitlines() if l.strip()]
assert any(e["event"] == "level_start" and e["params"] == {"level": 1} for e in lines), lines
card3 = json.loads((d / "Card3.json").read_text())
assert list(card3)[:3] == ["cardName", "playPos", "isOwnedByPlayer"], list(card3)
PY

# Second run: Card3.json is broken.
cp -r "$work/data" "$work/before"
echo '{ "cardName": "Broken", "overall": ' > "$work/data/Card3.json"
"$bin" --headless --seed 1 --data-dir "$work/data" --script "$work/start.txt" > "$work/run2.log" 2>&1 \
  || fail "second run exited $?"
[ -f "$work/data/Card3.json.bad" ] || fail "Card3.json was not kept aside"
grep -c 'Card3.json' "$work/run2.log" | grep -qx 1 || fail "expected one log line naming Card3.json"
for f in "$work"/before/Card*.json "$work/before/GameData.json"; do
  name=$(basename "$f")
  [ "$name" = "Card3.json" ] && continue
  cmp -s "$f" "$work/data/$name" || fail "$name changed"
done
[ -f "$work/data/Card3.json" ] || fail "no fresh Card3.json after the save"
echo "ok"
