#!/usr/bin/env bash
# The synchronisation on a field link, against platform-sim reading what it receives slowly and
# with small socket buffers (so the device feels the platform's pace), the call poll held for the
# whole test: a 50 MB video read at 1 MB/s and a 5 MB photo read at 100 kB/s each sync in one pass
# with their bytes on the platform; an upload that stops moving for 5 s fails, the next pass sends
# it again, and the record reaches the platform exactly once.
set -euo pipefail
drive=$1
kro=$3
SIM_SOCKET_BUFFER=8192
source "$(dirname "$0")/sim_harness.sh" "$2"

process=41
revision=6
evidence() {
  echo "{\"id\":\"$1\",\"evidence_type\":\"$2\",\"created_at\":\"2026-03-01 10:00:00.000\",\"created_by\":{\"id\":7,\"name\":\"Ana\",\"email\":\"ana@acme.test\"},\"url\":\"$3\"}"
}
# store DATA NAME STEP_ID EVIDENCE_JSON: a step record file as the log writer leaves it.
store() {
  mkdir -p "$1/logs"
  local record="{\"log_type\":\"step\",\"id\":\"$3\",\"logs_step\":{\"id\":\"$3\",\"name\":\"Gauge\",\"evidences\":[$4],\"input_value\":\"12\"}}"
  jq -n --arg log "LOG-$3" --argjson p $process --argjson r $revision --arg j "$record" \
    '{logId: $log, processId: $p, processRevisionsId: $r, jsonHeader: $j, type: "Step"}' |
    "$kro" write LogSave "$1/logs/$2.kro" || fail "record $2 not written"
}
# evidence_file DATA NAME BYTES: random bytes, kept aside to compare with what the platform holds.
evidence_file() {
  mkdir -p "$1/evidences"
  head -c "$3" /dev/urandom >"$1/evidences/$2"
  cp "$1/evidences/$2" "$work/sent-$2"
}
run_sync() {  # run_sync DATA SECONDS
  "$drive" --data-dir "$1" --reachability online "$PLATFORM_SIM_LINK" 2>>"$work/drive.err" <<CMDS
until Home 15
sync $2
screen
quit
CMDS
}
received() { sim_admin GET /__admin/received; }
# The evidence's upload is on the platform with the bytes sent, and its record once.
check_sent() {  # check_sent EVIDENCE_ID FILE STEP_ID
  local got url
  got=$(received)
  # A photo goes twice, in the link request and by upload; a video only by upload.
  jq -e --arg e "$1" '[.evidences[] | select(.evidence_id == $e and .uploaded
      and (.content_matches_upload or (.evidence_id | startswith("V"))))] | length >= 1' <<<"$got" >/dev/null ||
    fail "evidence $1 not uploaded with its bytes"
  url=$(jq -r --arg e "$1" '[.evidences[] | select(.evidence_id == $e and .uploaded)] | last | .url' <<<"$got")
  curl -sfS "$url" -o "$work/back-$1" || fail "the platform does not serve $url"
  cmp -s "$work/back-$1" "$work/sent-$2" || fail "the platform holds other bytes for $1"
  [ "$(jq --arg id "$3" '[.logs[] | select(.log_id == $id and .accepted)] | length' <<<"$got")" = 1 ] ||
    fail "record $3 not posted exactly once"
}
pass_state() { sed -n 1p <<<"$1"; }

sim_admin POST /__admin/faults '{"kind":"stall","path":"/remote_assistant/*","count":-1}' >/dev/null

# ---- a 50 MB video read at 1 MB/s: about 50 s of upload, far past every limit without progress ----
data=$work/video
store "$data" v-step S-V "$(evidence ev1 video video?V1)"
evidence_file "$data" V1.mp4 $((50 * 1000 * 1000))
sim_admin POST /__admin/faults '{"kind":"shape","path":"/uploads/*","method":"PUT","rate":1000000}' >/dev/null
out=$(run_sync "$data" 150) || fail "driver failed: $(cat "$work/drive.err")"
jq -e '.sync == "idle" and .stored == 0' <<<"$(pass_state "$out")" >/dev/null ||
  fail "the video did not sync in one pass: $(pass_state "$out")"
check_sent V1 V1.mp4 S-V
puts() { sim_admin GET '/__admin/requests?path=/uploads/*' | jq '[.requests[] | select(.method == "PUT")] | length'; }
[ "$(puts)" = 1 ] || fail "the video was uploaded $(puts) times"

# ---- a 5 MB photo on a 100 kB/s uplink: the link request (Base64) and the upload both slow ----
data=$work/photo
store "$data" p-step S-P "$(evidence ev1 photo photo?P1)"
evidence_file "$data" P1.jpg $((5 * 1000 * 1000))
sim_admin POST /__admin/faults '[{"kind":"shape","path":"/processes/*/evidences/P1","method":"POST","rate":100000},
  {"kind":"shape","path":"/uploads/*","method":"PUT","rate":100000}]' >/dev/null
out=$(run_sync "$data" 200) || fail "driver failed: $(cat "$work/drive.err")"
jq -e '.sync == "idle" and .stored == 0' <<<"$(pass_state "$out")" >/dev/null ||
  fail "the photo did not sync in one pass: $(pass_state "$out")"
check_sent P1 P1.jpg S-P

# ---- an upload that stops: 64 kB, then nothing for 8 s; the next pass sends it again ----
data=$work/stall
store "$data" s-step S-S "$(evidence ev1 photo photo?S1)"
evidence_file "$data" S1.jpg 400000
sim_admin POST /__admin/faults '{"kind":"stall","path":"/uploads/*","method":"PUT","stall_after":65536,"stall_ms":8000}' >/dev/null
out=$(run_sync "$data" 60) || fail "driver failed: $(cat "$work/drive.err")"
jq -e '.sync == "idle" and .stored == 0' <<<"$(pass_state "$out")" >/dev/null ||
  fail "the stalled upload was not sent by the next pass: $(pass_state "$out")"
check_sent S1 S1.jpg S-S
# Two links asked, one per pass (platform-sim logs the stalled upload only once it lets it go).
links=$(sim_admin GET '/__admin/requests?path=/processes/*/evidences/S1' | jq '.requests | length')
[ "$links" = 2 ] || fail "the evidence was linked $links times, not once per pass"
[ -z "$(ls -A "$data/evidences")" ] || fail "evidence files left: $(ls "$data/evidences")"

no_token_in "$work/state" "$work/drive.err" "$PLATFORM_SIM_LOG"
echo "field uploads passed"
