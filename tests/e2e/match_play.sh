#!/usr/bin/env bash
# The trip to the match and back through the real binary: a returning player taps the
# match button and PLAY, wins the match with a steady rhythm of holds, and lands on the
# squad screen with the win booked, saved and paid.
source "$(dirname "$0")/common.bash"
mkdir -p "$scratch/data"
cd "$scratch"

printf 'frames 30\nquit\n' > first.txt
"$bin" --headless --seed 1 --data-dir data --script first.txt > first.log 2>&1 || fail "first start exited $?"
# Past the first-run guide.
python3 - data/GameData.json <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["tutorialComplete"] = True
json.dump(data, open(path, "w"), indent=4)
PY

"$bin" --headless --seed 1 --data-dir data --script "$here/match_play.txt" > match.log 2>&1 ||
    fail "the match run exited $?: $(tail -5 match.log)"
for f in match_start.png match_point.png squad_after.png state.json; do
    [ -s "$f" ] || fail "no $f"
done
python3 - state.json data <<'PY'
import json, sys, pathlib
state = json.load(open(sys.argv[1]))
data = pathlib.Path(sys.argv[2])
def check(ok, what):
    if not ok:
        sys.exit("FAIL: " + what)
check(state["activeScene"] == 0, "not back on the squad screen: %s" % state["activeScene"])
check(state["log"].count("Win") == 1 and "Lose" not in state["log"], "the match was not won: %s" % state["log"])
game = state["gameData"]
check(game["enemyPowerIndex"] == 1 and game["lastEnemyPower"] == 6, "the win is not booked: %s" % game)
check(game["currentEnemyPower"] == 10, "the next opponent is not the second one: %s" % game)
prefs = state["prefs"]
check(prefs["matchWon"] == 0 and prefs["matchWonCount"] == 2, "the win was not paid once: %s" % prefs)
check(200 <= prefs["totalCoin"] <= 400, "the reward is not 2 x 100..200 coins: %s" % prefs["totalCoin"])
saved = json.loads((data / "GameData.json").read_text())
check(saved["enemyPowerIndex"] == 1, "the win was not saved: %s" % saved)
events = [json.loads(l) for l in (data / "analytics.jsonl").read_text().splitlines() if l.strip()]
finish = [e["params"] for e in events if e["event"] == "level_finish"]
check(finish == [{"level": 1, "result": "win"}], "level_finish: %s" % finish)
starts = [e["params"]["level"] for e in events if e["event"] == "level_start"]
check(starts[-1] == 2, "the squad screen did not report level 2: %s" % starts)
PY
echo "ok"
