#!/usr/bin/env bash
# The download's media walk against curl's command-line tool, in the same run: platform-sim serves
# a process whose begin step carries 200 images of 1 MB (or KILOBYTES each), every request
# LATENCY_MS late when given; the driver searches it, opens its details and downloads it, timed
# from the Download tap to the end of the walk; then one curl process fetches the same 200
# addresses one after another into files. Prints both times and the walk's speed over curl's
# (curl's time over the walk's: above 1, the walk is the faster).
#
#   media_walk_bench.sh DRIVE PLATFORM_SIM [COUNT [KILOBYTES [LATENCY_MS]]]
set -euo pipefail
drive=$1
sim=$2
count=${3:-200}
kilobytes=${4:-1024}
latency_ms=${5:-0}
root=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

# The data set: the demo's assets and pictograms, and process 90 with its media.
data=$work/dataset
mkdir -p "$data/processes/90/revisions/1" "$data/media/90"
cp "$root/platform-sim/data/demo/assets.json" "$root/platform-sim/data/demo/pictograms.json" "$data/"
cp -r "$root/platform-sim/data/demo/media/assets" "$root/platform-sim/data/demo/media/pictograms" "$data/media/"
contents=""
for i in $(seq -w 1 "$count"); do
  head -c $((kilobytes << 10)) /dev/urandom >"$data/media/90/m$i.jpg"
  contents+="${contents:+,}{\"id\":\"m$i\",\"type\":\"I\",\"title\":\"\",\"name\":\"\",\"url\":\"90/m$i.jpg\",\"position\":$((10#$i)),\"content_short\":\"\",\"content_long\":\"\",\"information\":\"\"}"
done
jq '.id = 90 | .name = "Media walk" | .customers_processes_id = "BENCH-90" | .revisions = [.revisions[0] | .id = 1]' \
  "$root/platform-sim/data/demo/processes/46/process.json" >"$data/processes/90/process.json"
jq --argjson contents "[$contents]" '[.[0] | .process.id = 90 | .contents = $contents] + [.[-1] | .process.id = 90]' \
  "$root/platform-sim/data/demo/processes/46/revisions/13/steps.json" >"$data/processes/90/revisions/1/steps.json"
end=$(jq -r '.[-1].id' "$data/processes/90/revisions/1/steps.json")
jq -n --arg last "$end" '{steps: [{id: "b", type: "begin", title: "b", targets: [{id: $last, caption: ""}]},
  {id: $last, type: "end", title: $last, targets: []}]}' >"$data/processes/90/revisions/1/diagram.json"

# shellcheck source=../../scripts/platform-sim-run
source "$root/scripts/platform-sim-run"
platform_sim_start --sim "$sim" --data "$data" --token "bench-token-$$" >/dev/null ||
  { echo "platform-sim did not start" >&2; exit 1; }
if [ "$latency_ms" -gt 0 ]; then
  curl -sfS -X POST -H 'Content-Type: application/json' "$PLATFORM_SIM_URL/__admin/faults" \
    --data "{\"kind\":\"shape\",\"path\":\"/media/*\",\"delay_ms\":$latency_ms,\"count\":-1}" >/dev/null
fi

# Each line the driver prints is stamped as it arrives: the first after the details, the second
# once the download panel is gone.
stamps=$work/stamps
"$drive" --data-dir "$work/device" --reachability online "$PLATFORM_SIM_LINK" 2>"$work/drive.err" <<'CMDS' |
until Home 10
run 1
click checkInstructionOff
click btCloseInstructions
run 0.5
click btSearch
run 0.7
click btPlaneCodeSearch
run 0.5
type inputCode 90
click btSearchCode
run 1.5
click processItem
run 1.5
session
click btDownloadResume
until-gone panelDownload 900
session
quit
CMDS
  while IFS= read -r line; do echo "$(date +%s.%N) ${#line}"; done >"$stamps"
[ "$(wc -l <"$stamps")" = 2 ] || { cat "$work/drive.err" >&2; exit 1; }
stored=$(find "$work/device/process" -name '90-*.jpg' | wc -l)
[ "$stored" = "$count" ] || { echo "the walk stored $stored of $count media" >&2; exit 1; }
walk=$(awk 'NR == 1 { a = $1 } NR == 2 { printf "%.3f", $1 - a }' "$stamps")

# The same addresses, one after another, by one curl process.
config=$work/curl.cfg
mkdir -p "$work/curl"
for i in $(seq -w 1 "$count"); do
  printf 'url = "%s/media/90/m%s.jpg"\noutput = "%s/curl/m%s.jpg"\n' "$PLATFORM_SIM_URL" "$i" "$work" "$i"
done >"$config"
start=$(date +%s.%N)
curl -sS --fail -K "$config"
finish=$(date +%s.%N)
fetched=$(find "$work/curl" -name '*.jpg' | wc -l)
[ "$fetched" = "$count" ] || { echo "curl fetched $fetched of $count" >&2; exit 1; }
baseline=$(awk -v a="$start" -v b="$finish" 'BEGIN { printf "%.3f", b - a }')
# The walk flushes every medium before it is renamed into place; curl then the same flush of each file.
sync "$work"/curl/*.jpg
flushed=$(date +%s.%N)
durable=$(awk -v a="$start" -v b="$flushed" 'BEGIN { printf "%.3f", b - a }')

awk -v n="$count" -v kb="$kilobytes" -v l="$latency_ms" -v w="$walk" -v c="$baseline" -v d="$durable" 'BEGIN {
  printf "media walk, %d media of %d kB, %d ms latency per medium: %.3f s\n", n, kb, l, w
  printf "curl, the same one after another: %.3f s (%.3f s with each file flushed)\n", c, d
  printf "speed walk / curl: %.2f (over curl with each file flushed: %.2f)\n", c / w, d / w }'
