#!/usr/bin/env bash
# A player past the first-run tutorial goes to the match, pauses, comes back and quits.
# Two runs with the same seed on empty folders write the same files, byte for byte; a
# later start restores the squad without the tutorial and reports the same level again.
source "$(dirname "$0")/common.bash"
work=$scratch
mkdir -p "$work/a" "$work/b"

# The first start, then the tutorial marked done (the whole tutorial has its own script).
for run in a b; do finish_tutorial "$work/$run" 7; done

cat > "$work/trip.txt" <<'EOF'
wait 0.5
tap-on Canvas/UIMain/SidePanelsParent/MatchButton
wait 0.7
tap-on Canvas/UIMain/MatchPanel/Body/Play
wait 1.5
dump-state STATE
pause
resume
quit
EOF
for run in a b; do
  sed "s|STATE|$work/$run-state.json|" "$work/trip.txt" > "$work/trip-$run.txt"
  "$bin" --headless --seed 7 --data-dir "$work/$run" --script "$work/trip-$run.txt" > "$work/$run.log" 2>&1 \
    || fail "run $run exited $?"
done
for f in "$work"/a/*; do
  name=$(basename "$f")
  cmp -s "$f" "$work/b/$name" || fail "$name differs between two runs with the same seed"
done
[ "$(ls "$work/a" | wc -l)" -eq "$(ls "$work/b" | wc -l)" ] || fail "the runs wrote different files"

python3 - "$work" <<'PY'
import json, sys, pathlib
w = pathlib.Path(sys.argv[1])
state = json.loads((w / "a-state.json").read_text())
assert state["activeScene"] == 1, state["activeScene"]
assert state["gameData"]["tutorialComplete"] is True, state["gameData"]
assert state["gameData"]["lastScene"] == 0, "a scene change after the tutorial records nothing"
clips = [c["clip"] for c in state["clipsPlayed"]]
assert "Sounds/TransitionSound" in clips, clips
saved = json.loads((w / "a" / "GameData.json").read_text())
assert saved == state["gameData"], (saved, state["gameData"])
PY

# A later start: the squad from its files, no tutorial, the same level reported again.
printf 'frames 30\ndump-tree %s\nquit\n' "$work/tree.json" > "$work/later.txt"
"$bin" --headless --seed 7 --data-dir "$work/a" --script "$work/later.txt" > "$work/later.log" 2>&1 \
  || fail "the later start exited $?"
python3 - "$work" <<'PY'
import json, sys, pathlib
w = pathlib.Path(sys.argv[1])
tree = json.loads((w / "tree.json").read_text())
objects = tree if isinstance(tree, list) else tree["objects"]
paths = [o["path"] for o in objects]
assert not any(p.startswith("Canvas/Tutorial") for p in paths), "the tutorial came back"
cards = [p for p in paths if p.startswith("Canvas/UIMain/Field/Positions/Slot") and p.endswith("/Card")]
assert len(cards) == 11, cards
events = [json.loads(l) for l in (w / "a" / "analytics.jsonl").read_text().splitlines()]
assert [e["event"] for e in events] == ["level_start"] * 3, events
assert all(e["params"] == {"level": 1} for e in events), events
PY
echo "ok"
