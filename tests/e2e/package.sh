#!/usr/bin/env bash
# The Debian package of this build: its files (every picture and sound of the game's list,
# once), its desktop entry, and the installed game run headless from a private root,
# finding its pictures and sounds beside itself.
source "$(dirname "$0")/common.bash"
build=$(cd "$(dirname "$bin")" && pwd)
cd "$scratch"
command -v dpkg-deb > /dev/null || fail "dpkg-deb is needed"

# Packed quickly: the test build's binary is large, and xz's time says nothing of the contents.
cpack --config "$build/CPackConfig.cmake" -B pkg -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip > cpack.log 2>&1 ||
    fail "cpack failed: $(tail -5 cpack.log)"
deb=$(ls pkg/touchline_*_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' > files.txt
for f in usr/games/touchline usr/share/applications/touchline.desktop \
    usr/share/icons/hicolor/256x256/apps/touchline.png usr/share/games/touchline/Scriptables/LevelAsset.json \
    usr/share/games/touchline/Resources.txt; do
    grep -qx "$f" files.txt || fail "the package lacks $f"
done
# Every picture and sound of the game's list, each once, in the form the game reads.
grep -v '^ *\(#\|$\)' "$here/../../assets/Resources.txt" | while read -r path; do
    case $path in Sounds/*) f=$path.wav ;; *) f=$path.pixels ;; esac
    grep -qx "usr/share/games/touchline/$f" files.txt || fail "the package lacks $f"
done
! grep -q 'stamp$' files.txt || fail "build stamps in the package"
! grep 'usr/share/games/.*\.png$' files.txt || fail "pictures shipped twice (PNGs beside the game's own form)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2-2.0-0' || fail "depends: $(dpkg-deb -f "$deb" Depends)"

dpkg-deb -x "$deb" root
# The crash tests' points of failure stay in the test build's own copy of the game.
! grep -qa TOUCHLINE_SAVE_KILL_STEP root/usr/games/touchline || fail "the packaged game has the crash tests' kill step"
desktop=root/usr/share/applications/touchline.desktop
grep -qx 'Categories=Game;SportsGame;' "$desktop" || fail "the desktop entry is not a game: $(cat "$desktop")"
grep -qx 'Exec=/usr/games/touchline' "$desktop" && grep -qx 'Icon=touchline' "$desktop" || fail "desktop entry: $(cat "$desktop")"
head -c 24 root/usr/share/icons/hicolor/256x256/apps/touchline.png | tail -c 8 | od -An -tu1 | tr -s ' ' |
    grep -qx ' 0 0 1 0 0 0 1 0' || fail "the icon is not 256 x 256"

printf 'wait 2\ndump-state state.json\nquit\n' > run.txt
env -u TOUCHLINE_ASSET_DIR root/usr/games/touchline --headless --verbose --seed 1 --data-dir data --script run.txt 2> run.log ||
    fail "the installed game failed: $(tail -5 run.log)"
grep -qx "Pictures and sounds: $scratch/root/usr/share/games/touchline" run.log ||
    fail "the installed game did not use its own pictures: $(grep Pictures run.log)"
[ -s data/GameData.json ] && [ -s state.json ] || fail "the installed game saved nothing"
python3 -c 'import json,sys; s=json.load(open("state.json")); sys.exit(0 if s["activeScene"] == 0 and len(s["cards"]) == 26 else "FAIL: %s" % s["activeScene"])' ||
    fail "the installed game is not on the squad screen"
echo "ok"
