# Sourced by every end-to-end script, whose arguments are the touchline binary and a
# scratch folder: strict mode, $bin, a fresh $scratch, $here (the scripts' folder), fail.
set -euo pipefail
bin=$1
scratch=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A first start in data folder $1 (seed $2, default 1), then the first-run tutorial marked
# done, for scripts about what comes after it (the tutorial has its own scripts).
finish_tutorial() {
    mkdir -p "$1"
    printf 'frames 30\nquit\n' > "$scratch/first-start.txt"
    "$bin" --headless --seed "${2:-1}" --data-dir "$1" --script "$scratch/first-start.txt" > "$scratch/first-start.log" 2>&1 ||
        fail "the first start exited $?"
    python3 - "$1/GameData.json" <<'PY'
import json, sys
path = sys.argv[1]
data = json.load(open(path))
data["tutorialComplete"] = True
json.dump(data, open(path, "w"), indent=4)
PY
}
