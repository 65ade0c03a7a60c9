#!/bin/sh
# Installs the build into a temporary prefix and runs the installed program from another folder:
# it must read the settings installed beside it (not the source tree's), and its demo must win a
# level. Usage: install_run.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/truckgame-install.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
prefix=$work/prefix
fail() {
  echo "install test: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
bin=$prefix/bin/truckgame
data=$prefix/share/truckgame
for f in "$bin" "$data/config/game.toml" "$data/fonts/DejaVuSans-Bold.ttf" \
         "$prefix/share/applications/truckgame.desktop" \
         "$prefix/share/icons/hicolor/scalable/apps/truckgame.svg" \
         "$prefix/share/icons/hicolor/256x256/apps/truckgame.png"; do
  [ -e "$f" ] || fail "not installed: $f"
done
[ -x "$bin" ] || fail "$bin is not executable"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$prefix/share/applications/truckgame.desktop" || fail "the desktop entry does not validate"
fi

# Far from the source tree and the build tree, with a home of its own.
mkdir -p "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER

# The installed settings are the ones read: a key nobody declares there stops the program with an
# error naming the installed file.
cp "$data/config/game.toml" "$work/game.toml.orig"
printf '\n[window]\nno_such_setting = 1\n' >>"$data/config/game.toml"
if "$bin" demo --levels 1 >"$work/bad.out" 2>&1; then
  fail "a broken installed settings file went unnoticed: the program read other settings"
fi
grep -q "$data/config/game.toml" "$work/bad.out" || { cat "$work/bad.out"; fail "the error does not name the installed settings"; }
cp "$work/game.toml.orig" "$data/config/game.toml"

"$bin" demo --levels 1 >"$work/demo.out" 2>&1 || { cat "$work/demo.out"; fail "the installed demo did not win level 1"; }
grep -q "won" "$work/demo.out" || { cat "$work/demo.out"; fail "no won level in the demo's output"; }
cat "$work/demo.out"
echo "install test: installed into $prefix and won level 1 from $work/elsewhere"
