#!/bin/sh
# The headless demo of levels 1 to 3 recorded with `demo --record` and replayed with `truckgame
# script`: the replay writes the same log lines in the same order, times included, and ends where
# the demo ended (the recording's own expect lines: scene, coins, "MissionCheck", ads shown).
#   demo_session.sh TRUCKGAME CONFIG WORKDIR
set -eu
bin=$1 config=$2 dir=$3
mkdir -p "$dir"
cd "$dir"
rm -f demo.scn demo.log demo.jsonl demo.out replay.out replay.log replay.jsonl
"$bin" demo --levels 1-3 --config "$config" --record demo.scn --log demo.log --ad-records demo.jsonl > demo.out 2>&1 ||
  { echo "the demo failed:"; tail -8 demo.out; exit 1; }
for want in "press MianMenu.Levels\[2\]" "press Level_complete.Level_complet/NextButton" "ad impression" \
            "ad close" "drive " "expect pref TotalCoins 600" "expect pref MissionCheck 3"; do
  grep -q "^$want" demo.scn || { echo "the recording lacks: $want"; exit 1; }
done
if grep -q "NOT RECORDED" demo.scn; then grep "NOT RECORDED" demo.scn; exit 1; fi
"$bin" script --config "$config" demo.scn --ad-records replay.jsonl > replay.out 2>&1 || { echo "the replay failed:"; grep -v '^t=' replay.out; exit 1; }
grep '^t=' replay.out > replay.log || true
if ! cmp -s demo.log replay.log; then
  echo "the replay's log differs from the demo's:"
  diff demo.log replay.log | head -20
  exit 1
fi
# The simulator's own records of every request and every ad (what the reports read) match too.
if ! cmp -s demo.jsonl replay.jsonl; then
  echo "the replay's ad records differ from the session's:"
  diff demo.jsonl replay.jsonl | head -20
  exit 1
fi
echo "replayed $(grep -c '^drive' demo.scn) driver inputs and $(wc -l < demo.log) log lines exactly"
