#!/usr/bin/env bash
# A GameData.json whose lastTutorialState names no tutorial step (hand-edited or damaged)
# starts the game as usual: exit 0, the tutorial shown from its first step, and one log
# line naming the file and the value.
source "$(dirname "$0")/common.bash"
cd "$scratch"
printf 'frames 30\nquit\n' > first.txt
"$bin" --headless --seed 1 --data-dir first --script first.txt > first.log 2>&1 || fail "the first start exited $?"
printf 'wait 2\ndump-tree tree.json\nquit\n' > look.txt

for value in -1 14 99; do
    rm -rf "run$value"
    cp -r first "run$value"
    python3 - "run$value/GameData.json" "$value" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
data["lastTutorialState"] = int(sys.argv[2])
json.dump(data, open(sys.argv[1], "w"), indent=4)
PY
    (cd "run$value" && "$bin" --headless --seed 1 --data-dir . --script ../look.txt > run.log 2>&1) ||
        fail "lastTutorialState $value: the start exited $?"
    python3 - "run$value" "$value" <<'PY' || fail "lastTutorialState $value"
import json, sys, pathlib
run, value = pathlib.Path(sys.argv[1]), sys.argv[2]
objects = json.loads((run / "tree.json").read_text())["objects"]
shown = [o["path"] for o in objects if o["path"].count("/") == 2 and o["path"].startswith("Canvas/Tutorial/") and o["active"]]
assert shown == ["Canvas/Tutorial/Welcome"], shown
lines = [l for l in (run / "touchline.log").read_text().splitlines() if "lastTutorialState" in l]
assert len(lines) == 1 and "GameData.json" in lines[0] and value in lines[0], lines
PY
done
echo "ok"
