#!/usr/bin/env bash
# Records that would never reach the platform, against platform-sim through the headless driver
# and the real adapters: a record whose uploaded evidence has a signed address (a query in its
# url) is posted again after a refusal, as it stands; a link in evidences/ or logs/ to a file
# outside the data folder is never read, sent or deleted, and is named in the diagnostic log; a
# record file that is no record is moved aside into logs-damaged/, unchanged, the others are sent
# and the sync area ends idle, with the pending entry saying how many are damaged.
set -euo pipefail
drive=$1
kro=$3
source "$(dirname "$0")/sim_harness.sh" "$2"

process=41
revision=6
diagnostics=$XDG_STATE_HOME/TOLMO/process/diagnostic.log
evidence() {  # evidence ID URL
  echo "{\"id\":\"$1\",\"evidence_type\":\"photo\",\"created_at\":\"2026-03-01 10:00:00.000\",\"created_by\":{\"id\":7,\"name\":\"Ana\",\"email\":\"ana@acme.test\"},\"url\":\"$2\"}"
}
step_record() {  # step_record ID EVIDENCE_JSON...
  local id=$1 list
  shift
  list=$(IFS=,; echo "$*")
  echo "{\"log_type\":\"step\",\"id\":\"$id\",\"logs_step\":{\"id\":\"$id\",\"name\":\"Gauge\",\"evidences\":[$list],\"input_value\":\"\"}}"
}
# store FILE LABEL RECORD_JSON: a record file as the log writer leaves it.
store() {
  mkdir -p "$(dirname "$1")"
  jq -n --argjson p $process --argjson r $revision --arg j "$3" --arg t "$2" \
    '{logId: "LOG-R", processId: $p, processRevisionsId: $r, jsonHeader: $j, type: $t}' |
    "$kro" write LogSave "$1" || fail "record $1 not written"
}
run_sync() {  # run_sync DATA COMMANDS
  "$drive" --data-dir "$1" --reachability online "$PLATFORM_SIM_LINK" 2>>"$work/drive.err" <<CMDS
until Home 15
$2
quit
CMDS
}
received() { sim_admin GET /__admin/received; }
requests() { sim_admin GET "/__admin/requests?path=$1"; }
accepted() { received | jq --arg id "$1" '[.logs[] | select(.log_id == $id and .accepted)] | length'; }

# ---- a signed address, a refused post, and a record file that is no record ----
data=$work/d1
signed='http://cdn.test/ev/x.jpg?X-Amz-Signature=abc&X-Amz-Expires=600'
store "$data/logs/a-signed.kro" Step "$(step_record S-SIGNED "$(evidence ev1 "$signed")")"
store "$data/logs/b-header.kro" Header '{"log_type":"header","id":"H-R","content":{"type":"Header","processes_id":41}}'
printf 'not a record at all' >"$data/logs/c-broken.kro"
cp "$data/logs/c-broken.kro" "$work/broken-before"
sim_admin POST /__admin/faults '{"kind":"refuse","path":"/processes/*/synchronize_processes_log","count":1,"description":"Ocupado"}' >/dev/null

out=$(run_sync "$data" 'sync 30
pending') || fail "driver failed: $(cat "$work/drive.err")"
state=$(sed -n 1p <<<"$out")
view=$(sed -n 2p <<<"$out")
jq -e '.sync == "idle" and .stored == 0 and .damaged == 1 and (.errorShown | not)' <<<"$state" >/dev/null ||
  fail "the pass did not end idle with the damaged file set aside: $state"
[ "$(accepted S-SIGNED)" = 1 ] && [ "$(accepted H-R)" = 1 ] || fail "not every record accepted once: $(received)"
body=$(received | jq -r '.logs[] | select(.log_id == "S-SIGNED" and .accepted) | .body')
[ "$(jq -r '.logs_step.evidences[0].url' <<<"$body")" = "$signed" ] || fail "the signed address changed: $body"
[ "$(requests '*/evidences/*' | jq '.requests | length')" = 0 ] || fail "an uploaded evidence was linked again"
! grep -q 'has no file to send' "$diagnostics" || fail "the signed address was read as a pending evidence"
[ ! -e "$data/logs/c-broken.kro" ] || fail "the damaged file is still in logs/"
cmp -s "$data/logs-damaged/c-broken.kro" "$work/broken-before" || fail "the damaged file was not set aside unchanged"
grep -q 'c-broken.kro cannot be sent' "$diagnostics" || fail "no diagnostic line for the damaged file"
# The demo user reads Portuguese.
jq -e '.entry == "Registros no dispositivo: 1 · danificados: 1"' <<<"$view" >/dev/null || fail "entry: $view"
jq -e '[.records[] | select(.record == "c-broken.kro" and .state == "damaged")] | length == 1' <<<"$view" >/dev/null ||
  fail "the damaged file is not in the pending view: $view"
echo "a signed address and a damaged record file"

# ---- links to files outside the data folder ----
sim_admin DELETE /__admin/requests >/dev/null
data=$work/d2
mkdir -p "$data/evidences" "$work/outside"
head -c 20000 /dev/urandom >"$work/outside/secret.jpg"
cp "$work/outside/secret.jpg" "$work/secret-before"
head -c 20000 /dev/urandom >"$data/evidences/P1.jpg"
ln -s "$work/outside/secret.jpg" "$data/evidences/L1.jpg"
store "$data/logs/a-photo.kro" Step "$(step_record S-P1 "$(evidence ev1 photo?P1)")"
store "$data/logs/b-link.kro" Step "$(step_record S-L1 "$(evidence ev1 photo?L1)")"
store "$work/outside/record.kro" Header '{"log_type":"header","id":"H-OUTSIDE","content":{"processes_id":41}}'
ln -s "$work/outside/record.kro" "$data/logs/c-link.kro"
stored_before=$("$kro" dump "$data/logs/b-link.kro")

out=$(run_sync "$data" 'sync 30') || fail "driver failed: $(cat "$work/drive.err")"
jq -e '.sync == "failed" and .stored == 1' <<<"$out" >/dev/null || fail "no failed pass over the linked evidence: $out"
[ "$(accepted S-P1)" = 1 ] || fail "the regular evidence's record was not sent: $(received)"
[ "$(accepted H-OUTSIDE)" = 0 ] || fail "a record outside the data folder was sent"
[ "$(requests '*/evidences/L1' | jq '.requests | length')" = 0 ] || fail "the linked evidence was linked"
[ "$(received | jq '[.evidences[] | select(.evidence_id == "L1")] | length')" = 0 ] || fail "the linked evidence reached the platform"
[ -L "$data/evidences/L1.jpg" ] && [ -L "$data/logs/c-link.kro" ] || fail "a link was deleted"
cmp -s "$work/outside/secret.jpg" "$work/secret-before" || fail "the file outside changed"
[ "$("$kro" dump "$data/logs/b-link.kro")" = "$stored_before" ] || fail "the record of the linked evidence changed"
grep -q '/evidences/L1.jpg is not a regular file' "$diagnostics" || fail "no diagnostic line for the linked evidence"
grep -q '/logs/c-link.kro is not a regular file' "$diagnostics" || fail "no diagnostic line for the linked record"
echo "links never followed"

no_token_in "$work/state" "$work/drive.err" "$PLATFORM_SIM_LOG"
echo "sync records passed"
