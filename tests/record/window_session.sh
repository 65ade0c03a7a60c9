#!/bin/sh
# A session in the game's window, driven from outside by xdotool the way a tester's hands would,
# recorded with `play --record` and replayed headless with `truckgame script`: the replay must
# write the same log lines in the same order, times included, and end where the session ended
# (the recording's own expect lines). Runs inside a display: xvfb-run gives it one.
#   window_session.sh TRUCKGAME CONFIG WORKDIR
set -eu
bin=$1 config=$2 dir=$3
mkdir -p "$dir"
cd "$dir"
rm -f window.scn window.log window.sqlite* play.out replay.out replay.log shot.png
export SDL_AUDIODRIVER=dummy

# Where the buttons are: the screens' own layout, as the program reports it.
at() {
  SDL_VIDEODRIVER=offscreen "$bin" screenshot --config "$config" --scene "$1" --out shot.png --controls |
    awk -v p="$2" '$1 == "control" && $2 == p { print $3, $4 }'
}
menu_play=$(at menu MianMenu.Main_Pannel/Play)
level_1=$(at levels 'MianMenu.Levels[0]')
garage_play=$(at garage MianMenu.PlayButton)
ad_close=$(at menu ad.close)
for p in "$menu_play" "$level_1" "$garage_play" "$ad_close"; do
  [ -n "$p" ] || { echo "a control was not found on its screen"; exit 1; }
done
# The inspector's panel starts where the 1280-pixel game area ends: its third tab, and the first
# row of fault buttons (the fill script of every unit: "fill", "no fill").
faults_tab="1585 135"
fill_all="1299 200"
nofill_all="1342 200"

wait_log() {
  n=0
  until grep -qF -- "$1" window.log 2>/dev/null; do
    n=$((n + 1))
    if [ "$n" -gt $(($2 * 10)) ]; then echo "timed out waiting for the log line: $1"; exit 1; fi
    sleep 0.1
  done
}
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }

# The window closes on SIGTERM at the end (SDL turns it into a quit); --seconds only bounds a
# session whose driving went wrong.
"$bin" play --config "$config" --store window.sqlite --log window.log --record window.scn --inspector \
  --seconds 600 > play.out 2>&1 &
game=$!
win=$(xdotool search --sync --name "Cargo Truck" | head -1)

# The app-open ad at the start, closed; the menu, the first level, the garage's Play.
wait_log "App open ad full screen content opened" 180
sleep 0.5
click $ad_close
wait_log "GG >> Admob:smallBanner:WillDisplay" 120
sleep 1
click $menu_play
click $level_1
click $garage_play
# The interstitial on the way into the level, closed; then driving: gas, a left turn, brake.
wait_log "H_Interstitial ad full screen content opened." 120
sleep 1
click $ad_close
sleep 4
xdotool keydown Up
sleep 2.5
xdotool keydown Left
sleep 1
xdotool keyup Left keyup Up keydown Down
sleep 0.7
xdotool keyup Down
# Another window takes the focus: the app goes to the background, and comes back.
xlogo 2> /dev/null &
other=$!
xdotool windowfocus --sync "$(xdotool search --sync --name xlogo | head -1)"
sleep 1.5
xdotool windowfocus --sync "$win"
sleep 1.5
kill "$other"
# Faults by hand from the inspector: no fill for every unit, then fill again; F1 hides and shows
# the panel.
click $faults_tab
click $nofill_all
sleep 1
click $fill_all
xdotool key --window "$win" F1
sleep 1
xdotool key --window "$win" F1
sleep 1
kill -TERM "$game"
wait "$game" || { echo "the game failed:"; tail -5 play.out; exit 1; }

for want in "press MianMenu.Main_Pannel/Play" "press MianMenu.PlayButton" "ad close" "drive " "app pause" \
            "app resume" "inspector sdk fill \* N" "inspector sdk fill \* F"; do
  grep -q "^$want" window.scn || { echo "the recording lacks: $want"; exit 1; }
done
if grep -q "NOT RECORDED" window.scn; then grep "NOT RECORDED" window.scn; exit 1; fi

"$bin" script --config "$config" window.scn > replay.out 2>&1 || { echo "the replay failed:"; grep -v '^t=' replay.out; exit 1; }
grep '^t=' replay.out > replay.log || true
if ! cmp -s window.log replay.log; then
  echo "the replay's log differs from the session's:"
  diff window.log replay.log | head -20
  exit 1
fi
echo "replayed $(grep -c '^frames' window.scn) stretches of frames and $(wc -l < window.log) log lines exactly"
