#!/usr/bin/env bash
# A FIFO or a device in place of any file the game reads in its data folder: the start
# neither hangs nor reads it, says so in one log line, and plays on; a record comes back
# from save.backup as it was saved.
source "$(dirname "$0")/common.bash"
cd "$scratch"

finish_tutorial saved
printf 'frames 5\nquit\n' > quit.txt
"$bin" --headless --seed 1 --data-dir saved --script quit.txt > first.log 2>&1 || fail "the first start exited $?"
# A second save, so that the analytics file and the last run's log are there too.
"$bin" --headless --seed 1 --data-dir saved --script quit.txt > second.log 2>&1 || fail "the second start exited $?"

kinds="fifo"
[ "$(id -u)" -eq 0 ] && kinds="fifo zero-device"
for name in Card7.json GameData.json prefs.json save.backup save.journal analytics.jsonl touchline.log touchline.log.1 touchline.lock; do
    for kind in $kinds; do
        rm -rf run && cp -r saved run
        rm -f "run/$name"
        case $kind in
            fifo) mkfifo "run/$name" ;;
            zero-device) mknod "run/$name" c 1 5 ;;  # reads as endless zeros
        esac
        status=0
        timeout 60 "$bin" --headless --seed 1 --data-dir run --script quit.txt > run.log 2>&1 || status=$?
        [ "$status" -ne 124 ] || fail "$name as a $kind: the start hung"
        [ "$status" -eq 0 ] || fail "$name as a $kind: the start exited $status: $(tail -3 run.log)"
        case $name in
            Card7.json | GameData.json | prefs.json)
                cmp -s "saved/$name" "run/$name" || fail "$name as a $kind: not restored from the backup"
                [ "$(grep -c "^$name " run/touchline.log)" -eq 1 ] || fail "$name as a $kind: not one log line: $(cat run/touchline.log)" ;;
            save.backup | save.journal | analytics.jsonl | touchline.lock)
                [ "$(grep -c "$name" run/touchline.log)" -eq 1 ] || fail "$name as a $kind: not one log line: $(cat run/touchline.log)" ;;
        esac
        for f in saved/Card*.json; do
            cmp -s "$f" "run/$(basename "$f")" || fail "$name as a $kind: $(basename "$f") is not as saved"
        done
    done
done
echo "ok"
