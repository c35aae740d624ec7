#!/usr/bin/env bash
# A returning player's folder with one file damaged in each of a few ways: every start
# exits 0, the damaged file comes back from save.backup as it was saved, it is kept aside
# as NAME.bad, and every other file is byte for byte as saved.
source "$(dirname "$0")/common.bash"
cd "$scratch"

printf 'frames 5\nquit\n' > quit.txt
"$bin" --headless --seed 1 --data-dir saved --script quit.txt > first.log 2>&1 || fail "the first start exited $?"
"$bin" --headless --seed 1 --data-dir saved --script quit.txt > second.log 2>&1 || fail "the second start exited $?"
[ -f saved/save.backup ] || fail "no save.backup after a save"

for file in Card7.json GameData.json prefs.json; do
    for damage in empty truncated garbage deep folder link; do
        rm -rf run && cp -r saved run
        case $damage in
            empty) : > "run/$file" ;;
            truncated) head -c 17 "saved/$file" > "run/$file" ;;
            garbage) printf '\x00\xff{{{not json' > "run/$file" ;;
            deep) python3 -c 'print("[" * 200000 + "]" * 200000)' > "run/$file" ;;
            folder) rm "run/$file" && mkdir -p "run/$file/inside" ;;
            link) rm "run/$file" && ln -s /etc/hostname "run/$file" ;;
        esac
        "$bin" --headless --seed 1 --data-dir run --script quit.txt > run.log 2>&1 ||
            fail "$file $damage: the start exited $?: $(tail -3 run.log)"
        for f in saved/Card*.json saved/GameData.json saved/prefs.json; do
            cmp -s "$f" "run/$(basename "$f")" || fail "$file $damage: $(basename "$f") is not as saved"
        done
        [ -e "run/$file.bad" ] || fail "$file $damage: not kept aside"
        [ "$(grep -c "^$file " run/touchline.log)" -eq 1 ] || fail "$file $damage: not one log line: $(cat run/touchline.log)"
    done
done
echo "ok"
