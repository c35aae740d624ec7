#!/usr/bin/env bash
# Training in the real binary: holding the screen in the attacker's drill fills his
# experience, raises his level and rating, pays coins, and the save keeps it all.
source "$(dirname "$0")/common.bash"
work=$scratch
finish_tutorial "$work/data"

(cd "$work" && "$bin" --headless --seed 1 --data-dir data --script "$here/drill_training.txt") > "$work/run.log" 2>&1 \
  || fail "the run exited $?"

python3 - "$work" <<'PY'
import json, sys, pathlib
w = pathlib.Path(sys.argv[1])
before = json.loads((w / "before.json").read_text())
after = json.loads((w / "trained.json").read_text())
b, a = before["cards"][9], after["cards"][9]
print(f"before: level {b['currentLevel']} exp {b['currentExp']}/{b['maxExp']} overall {b['overall']}")
print(f"after:  level {a['currentLevel']} exp {a['currentExp']}/{a['maxExp']} overall {a['overall']}")
earned = lambda c: 5 * c["currentLevel"] * (c["currentLevel"] - 1) + c["currentExp"]
assert earned(a) > earned(b), (b, a)
assert a["currentLevel"] > b["currentLevel"], (b, a)
assert a["overall"] - b["overall"] == a["currentLevel"] - b["currentLevel"], (b, a)
assert after["prefs"].get("totalCoin", 0) > before["prefs"].get("totalCoin", 0), after["prefs"]
clips = [c["clip"] for c in after["clipsPlayed"]]
assert "Sounds/BallFly" in clips and "Sounds/BallBounce" in clips, clips
saved = json.loads((w / "data" / "Card9.json").read_text())
assert saved["currentLevel"] == a["currentLevel"] and saved["overall"] == a["overall"], saved
assert saved["addCashWhenBack"] is False, saved
PY
echo "ok"
