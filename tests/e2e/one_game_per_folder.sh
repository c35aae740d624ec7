#!/usr/bin/env bash
# One game at a time in a data folder. Two games started together on one folder, 30 times:
# one plays, the other says "... is already open in another Touchline (pid N)", naming the
# first, and exits 1; the folder holds the first game's save alone, every file as its
# save.backup has it. A game killed with kill -9 leaves no lock behind.
source "$(dirname "$0")/common.bash"
cd "$scratch"
trials=${TOUCHLINE_LOCK_TRIALS:-30}

finish_tutorial saved
# Each game moves two players of its own and saves on every pause.
moves() {
    printf 'wait 1.8\ndrag-to Canvas/UIMain/Field/Positions/Slot[%s]/Card Canvas/UIMain/Field/Positions/Slot[%s] 1.0\nwait 0.7\n' "$1" "$2"
    printf 'pause\nframes 2\nresume\nframes 2\npause\nframes 2\nresume\nframes 2\nquit\n'
}
moves 6 7 > a.txt
moves 2 3 > b.txt

refused=0 mixed=0 problems=""
for trial in $(seq "$trials"); do
    rm -rf data && cp -r saved data
    "$bin" --headless --seed 1 --data-dir data --script a.txt > a.out 2> a.err & a=$!
    "$bin" --headless --seed 1 --data-dir data --script b.txt > b.out 2> b.err & b=$!
    status_a=0 status_b=0
    wait $a || status_a=$?
    wait $b || status_b=$?
    verdict=$(python3 - data "$status_a" "$status_b" "$a" "$b" <<'PY'
import json, pathlib, re, sys
data = pathlib.Path(sys.argv[1])
status = {"a": int(sys.argv[2]), "b": int(sys.argv[3])}
pid = {"a": sys.argv[4], "b": sys.argv[5]}
problems = []

played = [g for g in "ab" if status[g] == 0]
refused = []
for g in "ab":
    if status[g] == 0:
        continue
    lines = open(g + ".err").read().splitlines()
    other = pid["b" if g == "a" else "a"]
    if status[g] == 1 and len(lines) == 1 and re.fullmatch(
            r"touchline: .* is already open in another Touchline \(pid %s\)" % other, lines[0]):
        refused.append(g)
    else:
        problems.append("game %s exited %d: %r" % (g, status[g], lines[-2:]))

# The folder against its backup: every record and the preferences as the last save has them.
def backup(path):
    text = path.read_bytes()
    at = text.index(b"\n") + 1
    end = text.index(b"\n", at)
    count, at = int(text[at:end]), end + 1
    files = {}
    for _ in range(count):
        end = text.index(b"\n", at)
        name, size = text[at:end].decode().split(" ")
        at = end + 1
        files[name] = text[at:at + int(size)]
        at += int(size) + 1
    return files
saved = backup(data / "save.backup")
leftovers = [p.name for p in data.iterdir() if ".tmp-" in p.name or p.name == "save.journal"]
if leftovers:
    problems.append("left over: %s" % leftovers)
for name in [p.name for p in data.glob("Card*.json")] + ["GameData.json", "prefs.json"]:
    if saved.get(name) != (data / name).read_bytes():
        problems.append(name + " differs from the backup")
slot = {i: json.loads((data / f"Card{i}.json").read_text())["lastPosIndex"] for i in range(11)}
moved = {"a": slot[6] == 7 and slot[7] == 6, "b": slot[2] == 3 and slot[3] == 2}
for g in "ab":
    if moved[g] != (g in played) and len(played) == 1:
        problems.append("the folder does not hold the playing game's moves: %s" % slot)
if len(played) == 2 and moved["a"] == moved["b"]:
    problems.append("the records hold both games' moves or neither: %s" % slot)
print(("refused " if refused else "") + ("mixed " + "; ".join(problems) if problems else "whole"))
PY
)
    case $verdict in refused*) refused=$((refused + 1)) ;; esac
    case $verdict in *mixed*) mixed=$((mixed + 1)); problems="$problems
trial $trial: ${verdict#refused }" ;; esac
done
echo "$trials trials of two games on one folder: $refused refused, $mixed mixed folders"
[ "$mixed" -eq 0 ] && [ "$refused" -eq "$trials" ] || fail "$trials trials: $refused refused, $mixed mixed$problems"

# kill -9 while it plays: the next game starts and saves.
rm -rf data && cp -r saved data
printf 'wait 600\nquit\n' > long.txt
"$bin" --headless --seed 1 --data-dir data --script long.txt > /dev/null 2>&1 & long=$!
# Until the system lists its lock, however long its start takes (asking for the lock
# here would keep the game out).
for _ in $(seq 1000); do
    grep -qE "FLOCK +ADVISORY +WRITE +$long " /proc/locks && break
    sleep 0.02
done
grep -qE "FLOCK +ADVISORY +WRITE +$long " /proc/locks || fail "the game never held the folder's lock"
kill -9 $long
wait $long 2> /dev/null || true
"$bin" --headless --seed 1 --data-dir data --script a.txt > after.log 2>&1 || fail "the start after a kill -9 exited $?: $(tail -3 after.log)"
echo "ok"
