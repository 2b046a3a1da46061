#!/usr/bin/env bash
# The screen tour at one window size, as CI runs it: every screen it reaches
# leaves its picture, layout.json lists them all, each fault is one line and
# the last line counts them, the exit status says whether there was any, and
# there is none.
set -uo pipefail
build="$1"
size="${2:-540x960}"
out="$(mktemp -d)"; trap 'rm -rf "$out"' EXIT
"$build/spinrush" --tour "$out/shots" --tour-sizes "$size" >"$out/log.txt" 2>&1
status=$?
cat "$out/log.txt"
last="$(tail -n 1 "$out/log.txt")"
[[ "$last" =~ ^tour:\ ([0-9]+)\ screens,\ ([0-9]+)\ faults$ ]] || { echo "FAIL: no summary line"; exit 1; }
screens="${BASH_REMATCH[1]}" faults="${BASH_REMATCH[2]}"
lines=$(($(wc -l <"$out/log.txt") - 1))
[ "$lines" -eq "$faults" ] || { echo "FAIL: $faults faults counted, $lines lines printed"; exit 1; }
if [ "$faults" -gt 0 ]; then [ "$status" -eq 1 ] || { echo "FAIL: exit $status with faults"; exit 1; }
else [ "$status" -eq 0 ] || { echo "FAIL: exit $status without faults"; exit 1; }; fi
for screen in first-start home leaderboard crowns settings settings-rebind roster pause level-complete x2-video \
  unlock-banner interstitial unlock-alert roster-unlocked game-over offline upgrades boss-start boss-fight \
  boss-complete level01 level06 level12; do
  [ -s "$out/shots/$screen-$size.png" ] || { echo "FAIL: no picture of $screen"; exit 1; }
done
python3 - "$out/shots/layout.json" "$screens" "$faults" <<'PY' || exit 1
import json, sys
doc = json.load(open(sys.argv[1]))
assert len(doc["screens"]) == int(sys.argv[2]), "screens in layout.json differ from the summary"
assert len(doc["faults"]) == int(sys.argv[3]), "faults in layout.json differ from the summary"
for s in doc["screens"]:
    assert s["elements"], s["name"] + " lists nothing"
    for e in s["elements"]:
        assert e["kind"] in ("text", "image", "button") and len(e["rect"]) == 4, e
        assert isinstance(e["interactive"], bool) and isinstance(e["clipped"], bool), e
PY
[ "$faults" -eq 0 ] || { echo "FAIL: $faults layout faults (listed above)"; exit 1; }
echo "tour ok: $screens screens, $faults faults"
