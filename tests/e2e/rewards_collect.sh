#!/usr/bin/env bash
# A player ends a level with key V and collects its reward: the coins and the new level
# are in the folder when the game quits, and the next start shows the new level with the
# panel put away.
source "$(dirname "$0")/common.bash"
work=$scratch
finish_tutorial "$work/data" 3

cat > "$work/collect.txt" <<EOF2
wait 1.3
key V
wait 1
tap-on RewardCanvas/VictoryPanel/Content/BonusButton/Collect
wait 2.5
dump-state $work/state.json
quit
EOF2
"$bin" --headless --seed 3 --data-dir "$work/data" --script "$work/collect.txt" > "$work/run.log" 2>&1 \
  || fail "the run exited $?"

printf 'frames 30\ndump-tree %s\nquit\n' "$work/tree.json" > "$work/later.txt"
"$bin" --headless --seed 3 --data-dir "$work/data" --script "$work/later.txt" > "$work/later.log" 2>&1 \
  || fail "the later start exited $?"

python3 - "$work" <<'PY'
import json, sys, pathlib
w = pathlib.Path(sys.argv[1])
state = json.loads((w / "state.json").read_text())
clips = [c["clip"] for c in state["clipsPlayed"]]
for name in ("Sounds/VictoryPanelOpen", "Sounds/VictoryPanelMovingCoin"):
    assert name in clips, (name, clips)
prefs = json.loads((w / "data" / "prefs.json").read_text())
assert prefs["level"] == 2 and prefs["totalCoin"] == 60, prefs
tree = json.loads((w / "tree.json").read_text())
objects = {o["path"]: o for o in (tree if isinstance(tree, list) else tree["objects"])}
assert objects["Canvas/UIMain/TopBar/UpperPanel/Level"]["text"] == "Lv. 2", objects["Canvas/UIMain/TopBar/UpperPanel/Level"]
assert objects["RewardCanvas/VictoryPanel/Content"]["active"] is False
PY
