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
rm -f window.scn window.log window.jsonl window.sqlite* setup.scn play.out replay.out replay.jsonl session.log replay.log shot.png
export SDL_AUDIODRIVER=dummy

# Where the buttons are: the screens' own layout, as the program reports it.
at() {
  SDL_VIDEODRIVER=offscreen "$bin" screenshot --config "$config" --scene "$1" --out shot.png --controls |
    awk -v p="$2" '$1 == "control" && $2 == p { print $3, $4 }'
}
consent_accept=$(at menu consent.accept)
ad_close=$(at menu ad.close)
menu_play=$(at menu MianMenu.Main_Pannel/Play)
level_1=$(at levels 'MianMenu.Levels[0]')
garage_play=$(at garage MianMenu.PlayButton)
for p in "$consent_accept" "$ad_close" "$menu_play" "$level_1" "$garage_play"; do
  [ -n "$p" ] || { echo "a control was not found on its screen"; exit 1; }
done
# The inspector's panel starts where the 1280-pixel game area ends: its third tab, and the first
# row of fault buttons (the fill script of every unit: "fill", "no fill").
faults_tab="1585 135"
fill_all="1299 200"
nofill_all="1342 200"

# Waits for a line in a file (the log or the recording, both written as they happen).
wait_for() {
  n=0
  until grep -qF -- "$2" "$1" 2> /dev/null; do
    n=$((n + 1))
    [ "$n" -le $(($3 * 10)) ] || return 1
    sleep 0.1
  done
}
need() { wait_for "$@" || { echo "timed out waiting for \"$2\" in $1"; exit 1; }; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
# Clicks until the recording shows the input the click made; a frame may come slowly on a
# loaded machine, so each try waits long before the next.
click_until() {
  want=$1
  shift
  for try in 1 2 3; do
    click "$@"
    if wait_for window.scn "$want" 20; then return 0; fi
  done
  echo "no \"$want\" after three clicks at $*"
  exit 1
}

# A player who has coins, a name and a quieter sound, but has never seen the menu: the session
# starts from that saved state, and the first play asks for consent.
cat > setup.scn << 'SCN'
store file window.sqlite
pref int TotalCoins 250
pref string PlayerName "Ann \"Gears\" O'Hara"
pref float Sound 0.75
SCN
"$bin" script --config "$config" setup.scn > /dev/null

# The window closes on SIGTERM at the end (SDL turns it into a quit); --seconds only bounds a
# session whose driving went wrong.
"$bin" play --config "$config" --store window.sqlite --log window.log --record window.scn --inspector \
  --ad-records window.jsonl --seconds 900 > play.out 2>&1 &
game=$!
win=$(xdotool search --sync --name "Cargo Truck" | head -1)

# The consent form of the first play, accepted; the app-open ad at the start, closed; the menu,
# the first level, the garage's Play.
need window.log "Admob_SB_Loaded_H_Ecpm" 300
sleep 1.5
click_until "consent accept" $consent_accept
need window.log "App open ad full screen content opened" 300
click_until "ad close" $ad_close
need window.log "GG >> Admob:smallBanner:WillDisplay" 300
sleep 1
click_until "press MianMenu.Main_Pannel/Play" $menu_play
click_until "press MianMenu.Levels[0]" $level_1
click_until "press MianMenu.PlayButton" $garage_play
# The interstitial on the way into the level, closed; then driving: gas, a left turn, brake.
need window.log "H_Interstitial ad full screen content opened." 300
sleep 1
click $ad_close
need window.log "GG >> Admob:iad:Closed_H_Ecpm" 60
# The truck is in play once the recording holds the seat's first input.
need window.scn "drive " 300
sleep 1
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
need window.scn "app pause" 60
xdotool windowfocus --sync "$win"
need window.scn "app resume" 60
kill "$other"
# Faults by hand from the inspector: no fill for every unit, then fill again; F1 hides and shows
# the panel.
click $faults_tab
sleep 2
click_until "inspector sdk fill * N" $nofill_all
click_until "inspector sdk fill * F" $fill_all
xdotool key --window "$win" F1
sleep 1
xdotool key --window "$win" F1
sleep 1
kill -TERM "$game"
wait "$game" || { echo "the game failed:"; tail -5 play.out; exit 1; }

[ "$(grep -c '^drive ' window.scn)" -ge 3 ] || { echo "the recording holds no driving"; exit 1; }
grep -q "^bannerview impression " window.scn || { echo "the recording lacks the banners' impressions"; exit 1; }
if grep -q "NOT RECORDED" window.scn; then grep "NOT RECORDED" window.scn; exit 1; fi

"$bin" script --config "$config" window.scn --ad-records replay.jsonl > replay.out 2>&1 || { echo "the replay failed:"; grep -v '^t=' replay.out; exit 1; }
# The window's own lines ("window: frames paced by ...", its frame count) describe the window,
# which a headless replay has not got; every line of the game is compared.
grep -v '^t=[0-9.]* info window: ' window.log > session.log || true
grep '^t=' replay.out | grep -v '^t=[0-9.]* info window: ' > replay.log || true
if ! cmp -s session.log replay.log; then
  echo "the replay's log differs from the session's:"
  diff session.log replay.log | head -20
  exit 1
fi
# The simulator's own records of every request and every ad (what the reports read) match too.
if ! cmp -s window.jsonl replay.jsonl; then
  echo "the replay's ad records differ from the session's:"
  diff window.jsonl replay.jsonl | head -20
  exit 1
fi
echo "replayed $(grep -c '^frames' window.scn) stretches of frames, $(grep -c '^drive' window.scn) driver inputs and $(wc -l < session.log) log lines exactly"
