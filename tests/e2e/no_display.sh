#!/usr/bin/env bash
# A machine without a display: the game says so in one line and exits 1, instead of
# running with no window. Sound that cannot start is said once, in the game's words; the
# sound and display libraries' own messages show only with --verbose.
source "$(dirname "$0")/common.bash"
cd "$scratch"

set +e
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir data > out.txt 2> err.txt
code=$?
set -e
[ "$code" = 1 ] || fail "no display: exit $code, not 1"
[ "$(cat err.txt)" = "No display found: run under a desktop session, or use --headless / xvfb-run" ] ||
    fail "no display: stderr was: $(cat err.txt)"
[ ! -s out.txt ] || fail "no display: stdout was: $(cat out.txt)"

# A window on SDL's offscreen driver (asked for by name, so it counts) with ALSA as the
# sound driver: on a machine without a sound card ALSA talks a lot while it fails.
printf 'frames 10\nquit\n' > quit.txt
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa "$bin" --data-dir data --script quit.txt 2> quiet.txt ||
    fail "the offscreen window run failed: $(cat quiet.txt)"
! grep -q '^ALSA lib\|XDG_RUNTIME_DIR' quiet.txt || fail "library messages without --verbose: $(cat quiet.txt)"
[ "$(grep -c '^Sound is off' quiet.txt)" -le 1 ] || fail "the sound was said more than once: $(cat quiet.txt)"
if grep -q '^Sound is off' quiet.txt; then
    grep -qx 'Sound is off: no sound device could be opened; the game plays on silently' quiet.txt ||
        fail "the sound line: $(cat quiet.txt)"
    grep -q '^Sound is off' data/touchline.log || fail "the sound line is not in the log"
    # --verbose adds the reason, and lets the libraries speak.
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa "$bin" --data-dir data --script quit.txt --verbose 2> verbose.txt ||
        fail "the verbose run failed: $(cat verbose.txt)"
    grep -q '^Sound is off: .*(.\+)$' verbose.txt || fail "--verbose gives no reason: $(cat verbose.txt)"
fi
echo "ok"
