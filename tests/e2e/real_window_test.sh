#!/usr/bin/env bash
# The demo's road in a real X window, driven as a person would: Xvfb on a free display, the app
# started with the demo user's link against platform-sim, and from then on only xdotool's pointer
# and keyboard, at the places the window itself reports for its named items (--print-item-geometry:
# what shows, and whether a tap at its centre reaches it). The road: the intro, the home screen,
# the search by TOLMO code 46 typed into the code field, its details, the download with its bar,
# Execute, the steps to the end panel, and home again through the process menu. Each stage is
# checked by a named item the window shows, and a picture of the X screen is saved for it; a stage
# not reached fails with the path of the picture of the window as it was then.
#
#   real_window_test.sh APP PLATFORM_SIM SCREENSHOT_FOLDER
set -euo pipefail
app=$1
shots=$3
source "$(dirname "$0")/sim_harness.sh" "$2"
for tool in Xvfb xdotool import jq; do
  command -v "$tool" >/dev/null || fail "no $tool here (scripts/install-deps installs it)"
done
rm -rf "$shots"
mkdir -p "$shots"
data=$work/data
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# Stopped before platform-sim and the work folder go: the app, then the X server.
app_pid="" xvfb_pid=""
stop_window() {
  local pid
  for pid in $app_pid $xvfb_pid; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
eval "set -- $(trap -p EXIT)"
trap -- "stop_window; $3" EXIT

# The X server, on the first free display; it writes the number once it takes connections.
Xvfb -displayfd 5 -screen 0 720x1280x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.err" </dev/null &
xvfb_pid=$!
for _ in $(seq 1 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.err"; fail "Xvfb did not start"; }
display=$(head -1 "$work/display")
export DISPLAY=:$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# Each medium comes a little late, so that the download's bar is seen.
sim_admin POST /__admin/faults '{"kind":"delay","path":"/media/*","delay_ms":600,"count":40}' >/dev/null

"$app" --data-dir "$data" --reachability online --print-item-geometry --quit-after 170 "$PLATFORM_SIM_LINK" \
  >"$work/app.out" 2>"$work/app.err" </dev/null &
app_pid=$!

count=0 last_shot="" seen="" window=""
# A picture of the X screen, as a person sees it: shoot STAGE.
shoot() {
  count=$((count + 1))
  last_shot=$(printf '%s/%02d-%s.png' "$shots" "$count" "$1")
  import -window root "$last_shot" || echo "no picture of the stage $1"
}
stopped() {
  shoot stopped
  echo "app's last lines:"
  tail -5 "$work/app.err"
  fail "$* (the window then: $last_shot)"
}

# The window's last settled report of its named items.
geometry() { { grep '^geometry: ' "$work/app.out" || true; } | tail -1 | cut -c11-; }
# Predicates on a report: shown NAME (some of it shows), tappable NAME (enabled, a tap at its
# centre reaches it).
defs='def shown($n): any(.items[]; .name == $n);
      def tappable($n): any(.items[]; .name == $n and .enabled and .hit);'
# await WHAT CONDITION [SEQ]: waits for a report later than SEQ in which the condition holds, and
# keeps it in $seen.
await() {
  local what=$1 condition=$2 after=${3:-0} _
  for _ in $(seq 1 600); do
    seen=$(geometry)
    if [ -n "$seen" ] && jq -e --argjson after "$after" "$defs (.seq > \$after) and ($condition)" <<<"$seen" >/dev/null; then
      return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || stopped "the app ended before $what"
    sleep 0.1
  done
  stopped "$what was not reached in 60 s"
}
# tap NAME: a left click at the centre of the item as the last report places it.
tap() {
  local at
  at=$(jq -r --arg n "$1" '[.items[] | select(.name == $n and .enabled and .hit)] | first
        | select(. != null) | "\(.x + (.width / 2 | floor)) \(.y + (.height / 2 | floor))"' <<<"$seen")
  [ -n "$at" ] || stopped "no $1 to tap"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$window" $at click 1
}
seq_of() { jq .seq <<<"$seen"; }

await "the intro" '.screen == "Intro" and shown("Intro")'
window=$(xdotool search --onlyvisible --name '^TOLMO process$' | head -1)
[ -n "$window" ] || stopped "no window named TOLMO process"
shoot intro

# A first start: the usage information shows over the home screen a moment after it; ticked not to
# show again, and closed.
await "the usage information" '.screen == "Home" and tappable("instructionCheck") and tappable("btCloseInstructions")'
tap instructionCheck
await "the ticked box" 'shown("checkInstructionOn")'
tap btCloseInstructions
await "the home screen's activities" '(shown("panelInstructions") | not) and shown("panelActivities") and tappable("btSearch")'
shoot home

tap btSearch
await "the search menu" 'tappable("btPlaneCodeSearch")'
shoot search-menu

tap btPlaneCodeSearch
await "the code dialog" 'tappable("inputCode") and tappable("btTolmoCode") and tappable("btSearchCode")'
tap btTolmoCode
tap inputCode
xdotool type --window "$window" --delay 80 46
# The field's size stays as it was: no report follows. A moment for the typed code to be drawn.
sleep 0.5
shoot code-dialog

tap btSearchCode
await "the result of code 46" 'shown("panelResult") and tappable("processItem")'
shoot results

tap processItem
await "the details of process 46" 'shown("panelResume") and tappable("btDownloadResume")'
shoot details

tap btDownloadResume
await "the download's bar" 'shown("panelDownload") and shown("progressDownload")'
shoot download
await "the downloaded process" '(shown("panelDownload") | not) and tappable("btExecuteResume")'
shoot downloaded

tap btExecuteResume
await "the process screen" '.screen == "Process" and shown("PanelBegin") and tappable("btNext")'
shoot process

# The steps: Next while it can be tapped, else Yes; each tap waits for the window to settle again.
for _ in $(seq 1 40); do
  if jq -e "$defs shown(\"PanelEnd\")" <<<"$seen" >/dev/null; then break; fi
  before=$(seq_of)
  if jq -e "$defs tappable(\"btNext\")" <<<"$seen" >/dev/null; then
    tap btNext
  elif jq -e "$defs tappable(\"btYes\")" <<<"$seen" >/dev/null; then
    tap btYes
  else
    stopped "a step with neither Next nor Yes to tap"
  fi
  await "the window after a tap on a step" 'true' "$before"
done
await "the end panel" 'shown("PanelEnd")'
shoot end

tap btMenu
await "the process menu" 'shown("panelMenu") and tappable("btExit")'
tap btExit
await "the exit confirmation" 'tappable("menuExitButton")'
tap menuExitButton
await "the home screen again" '.screen == "Home" and shown("panelActivities")'
shoot home-again

[ -f "$data/process/46.kro" ] || fail "process 46 was not saved by the download"
no_token_in "$data" "$work/state" "$work/app.out"
echo "PASS: the road walked in a real window; pictures in $shots"
