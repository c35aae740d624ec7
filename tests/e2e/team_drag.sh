#!/usr/bin/env bash
# Team building end to end: a headless script drags a card from the pitch into the hand
# and back onto its slot, swaps two midfielders, opens and closes a training card and the
# player list, and quits. The saved cards must show where each player ended up, and two
# runs of the same script with the same seed must leave the same files, byte for byte.
source "$(dirname "$0")/common.bash"
cd "$scratch"

for run in a b; do
    finish_tutorial "$run/data" 7
    (cd "$run" && "$bin" --headless --seed 7 --script "$here/team_drag.txt" --data-dir data 2>stderr.txt) ||
        fail "run $run exited $?: $(cat "$run/stderr.txt")"
done

for shot in rest dragging hand popup list; do
    head -c 8 "a/$shot.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "$shot.png is not a picture"
done

python3 - a <<'PY' || fail "the records do not show the moves"
import json, pathlib, sys
run = pathlib.Path(sys.argv[1])
def card(i):
    return json.loads((run / "data" / f"Card{i}.json").read_text())

# In the middle of the run, Rafe Okonde (roster 5) rested in the hand; nobody else moved.
mid = json.loads((run / "in-hand.json").read_text())
placed = {i: c["lastPosIndex"] for i, c in enumerate(mid["cards"]) if c["isOwnedByPlayer"]}
assert placed == {i: (-1 if i == 5 else i) for i in range(11)}, placed

# At the end he is back on slot 5, and the midfielders of slots 6 and 7 have traded places.
want = {i: i for i in range(11)}
want[6], want[7] = 7, 6
got = {i: card(i)["lastPosIndex"] for i in range(11)}
assert got == want, got
assert all(card(i)["lastPosIndex"] == -1 and not card(i)["isOwnedByPlayer"] for i in range(11, 26))

# The taps reached the game: the card popped, swiped, opened its training card.
end = json.loads((run / "end.json").read_text())
clips = [c["clip"] for c in end["clipsPlayed"]]
for clip in ("CardPop", "CardSwipe", "TrainingCard"):
    assert "Sounds/" + clip in clips, (clip, clips)
assert end["gameData"]["currentPlayerPower"] == 11, end["gameData"]
PY

for f in in-hand.json end.json $(cd a/data && ls | sed 's|^|data/|'); do
    [ -f "b/$f" ] || fail "run b wrote no $f"
    cmp -s "a/$f" "b/$f" || fail "$f differs between two runs of the same script"
done
[ "$(ls a/data | wc -l)" -eq "$(ls b/data | wc -l)" ] || fail "the two runs wrote different files"
echo "ok"
