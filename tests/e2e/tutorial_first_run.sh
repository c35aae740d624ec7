#!/usr/bin/env bash
# The first run, guided, from an empty data folder: the welcome, the match played to its
# end, then (the next start resumes after the match) the shop, the bench, the drag, his
# training, the player list and the arrows, to the last press. At every step exactly that
# step shows, its ring sits round what it points at (its label too) over one shade that
# covers the screen, and neither ring nor finger nor a pop-up's close button nor the
# team's power on the squad screen lies under the text; the files say
# what each part of the journey must leave.
source "$(dirname "$0")/common.bash"
mkdir -p "$scratch/data"
cd "$scratch"

"$bin" --headless --seed 1 --data-dir data --script "$here/tutorial_first_run.txt" > run1.log 2>&1 ||
    fail "the run to the match exited $?: $(tail -5 run1.log)"
python3 - <<'PY' || fail "after the match"
import json
state = json.load(open("after_match.json"))
assert state["activeScene"] == 0, "the match did not end: scene %s" % state["activeScene"]
assert any(l in ("Win", "Lose") for l in state["log"]), state["log"]
saved = json.load(open("data/GameData.json"))
assert saved["lastScene"] == 0 and saved["lastTutorialState"] == 3, saved
assert saved["tutorialComplete"] is False, saved
PY

"$bin" --headless --seed 1 --data-dir data --script "$here/tutorial_after_match.txt" > run2.log 2>&1 ||
    fail "the run from step 3 exited $?: $(tail -5 run2.log)"

python3 - <<'PY' || fail "the steps"
import json, os
# step: (name, the object its ring sits on, or None where the press may land anywhere)
steps = [
    ("Welcome", None),
    ("Match", "Canvas/UIMain/SidePanelsParent/MatchButton"),
    ("KickOff", "Canvas/UIMain/MatchPanel/Body/Play"),
    ("Shop", "Canvas/UIMain/SidePanelsParent/ShopButton"),
    ("Sign", "Canvas/UIMain/NewShopPanel/Market/Offers/Striker"),
    ("Bench", "Canvas/UIMain/SidePanelsParent/BenchButton"),
    ("Drag", "Canvas/UIMain/CardPanel/Frame/Scroll/Content/Card"),
    ("Card", "Canvas/UIMain/Field/Positions/Slot[10]"),
    ("Train", "Canvas/UIMain/TrainingCard/Train"),
    ("Hold", None),
    ("Players", "Canvas/TrainingScreen/Players"),
    ("Pick", "Canvas/PlayerSelectUI/ListBackdrop/List/Scroll/Content/PlayerBar[3]"),
    ("Switch", "Canvas/TrainingScreen/Previous"),
    ("Ready", None),
]
def centre(r):
    return (r["x"] + r["w"] / 2, r["y"] + r["h"] / 2)
def overlap(a, b):
    return a["x"] < b["x"] + b["w"] and b["x"] < a["x"] + a["w"] and a["y"] < b["y"] + b["h"] and b["y"] < a["y"] + a["h"]
for i, (name, target) in enumerate(steps):
    assert os.path.getsize("step%02d.png" % i) > 0, i
    tree = json.load(open("step%02d.json" % i))["objects"]
    by_path = {o["path"]: o for o in tree}
    shown = [o["path"] for o in tree if o["path"].count("/") == 2 and o["path"].startswith("Canvas/Tutorial/") and o["active"]]
    assert shown == ["Canvas/Tutorial/" + name], (i, shown)
    base = "Canvas/Tutorial/" + name
    text = by_path[base + "/Text"]
    assert by_path[base + "/Text/Words"]["text"], (i, "no text")
    ring, finger = by_path[base + "/Area"], by_path[base + "/Finger"]
    # On the squad screen the words leave the team's power in sight: the drag and the
    # training raise it.
    power = by_path.get("Canvas/UIMain/TeamScorePanel")
    if power and power["active"] and name in ("Drag", "Card", "Train"):
        assert not overlap(power["screenRect"], text["screenRect"]), (i, "the text covers the power")
    # A pop-up's close button stays in sight beside the words.
    for o in tree:
        if o["active"] and o["path"].endswith("/Close") and o["screenRect"]["w"] > 0:
            assert not overlap(o["screenRect"], text["screenRect"]), (i, "the text covers " + o["path"])
    if target is None:
        assert not ring["active"] and not finger["active"], (i, "a ring on a tap-anywhere step")
        continue
    assert ring["active"] and finger["active"], (i, "no ring or finger")
    rc, tc = centre(ring["screenRect"]), centre(by_path[target]["screenRect"])
    assert abs(rc[0] - tc[0]) < 2 and abs(rc[1] - tc[1]) < 2, (i, "the ring is off its target", rc, tc)
    for part, rect in (("ring", ring["screenRect"]), ("finger", finger["screenRect"])):
        assert not overlap(rect, text["screenRect"]), (i, part + " under the text", rect, text["screenRect"])
    # The ring goes round what it points at, its label included, rather than across it.
    def inside(a, b):
        return a["x"] >= b["x"] - 1 and a["y"] >= b["y"] - 1 and a["x"] + a["w"] <= b["x"] + b["w"] + 1 and a["y"] + a["h"] <= b["y"] + b["h"] + 1
    aimed = [o for o in tree if o["active"] and (o["path"] == target or o["path"].startswith(target + "/")) and o.get("text")]
    for o in [by_path[target]] + aimed:
        assert inside(o["screenRect"], ring["screenRect"]), (i, o["path"] + " is not inside the ring", o["screenRect"], ring["screenRect"])
    # One shade covers the screen around it.
    shade = by_path.get(base + "/Area/Shade")
    assert shade and shade["active"], (i, "no shade")
    s = shade["screenRect"]
    assert s["x"] <= 0 and s["y"] <= 0 and s["x"] + s["w"] >= 1080 and s["y"] + s["h"] >= 1920, (i, "the shade leaves part of the screen", s)

before = json.load(open("before_signing.json"))
signed = json.load(open("after_signing.json"))
owned_before = {i for i, c in enumerate(before["cards"]) if c["isOwnedByPlayer"]}
new = [i for i, c in enumerate(signed["cards"]) if c["isOwnedByPlayer"] and i not in owned_before]
assert len(new) == 1 and signed["cards"][new[0]]["playPos"] == 0, ("one striker signed", new)
striker = new[0]
assert signed["prefs"]["totalCoin"] == before["prefs"]["totalCoin"], "the tutorial's striker is free"
dragged = json.load(open("after_drag.json"))
assert dragged["cards"][striker]["lastPosIndex"] == 10, dragged["cards"][striker]

done = json.load(open("done.json"))
assert done["gameState"] == 1, "the squad is back to normal play: %s" % done["gameState"]
saved = json.load(open("data/GameData.json"))
assert saved["tutorialComplete"] is True and saved["lastTutorialState"] == 0 and saved["lastScene"] == 0, saved
card = json.load(open("data/Card%d.json" % striker))
assert card["isOwnedByPlayer"] and card["lastPosIndex"] == 10, card
PY

# The next start: no tutorial, the signed striker still on slot 10.
printf 'frames 30\ndump-tree later.json\nquit\n' > later.txt
"$bin" --headless --seed 1 --data-dir data --script later.txt > run3.log 2>&1 || fail "the later start exited $?"
python3 - <<'PY' || fail "the later start"
import json
paths = [o["path"] for o in json.load(open("later.json"))["objects"]]
assert not any(p.startswith("Canvas/Tutorial") for p in paths), "the tutorial came back"
PY
echo "ok"
