#!/usr/bin/env bash
# The demo's road walked by the application itself, offscreen, against platform-sim: the hand-over
# link, the search by TOLMO code 46, its details, the download, the run to the end panel and back
# home. Every stage is reached (the app exits 0 only then) and has its screenshot; process 46 is
# saved on the device.
set -euo pipefail
app=$1
source "$(dirname "$0")/sim_harness.sh" "$2"
data=$work/data
shots=$work/screenshots
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

"$app" --data-dir "$data" --reachability online --screenshot-dir "$shots" --demo-road 46 --quit-after 150 \
  "$PLATFORM_SIM_LINK" >"$work/app.out" 2>"$work/app.err" ||
  { tail -5 "$work/app.err"; fail "the road was not walked to its end"; }

stages=(intro home search-menu code-dialog results details download downloaded process end home-again)
for i in "${!stages[@]}"; do
  shot=$(printf '%s/%02d-%s.png' "$shots" $((i + 1)) "${stages[$i]}")
  [ -s "$shot" ] || fail "no screenshot of the stage ${stages[$i]}"
done
[ -f "$data/process/46.kro" ] || fail "process 46 was not saved by the download"
[ -f "$data/process/46-gun.jpg" ] || fail "the tool picture of process 46 was not downloaded"
no_token_in "$data" "$work/state" "$work/app.out"
echo "PASS"
