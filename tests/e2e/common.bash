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
