#!/usr/bin/env bash
# The home screen's synchronisation against platform-sim, through the headless driver and the real
# adapters: a record with two pending evidences is linked, uploaded and posted in order with both
# platform urls; header, status, begin and end records are posted directly; pending evidences
# around an uploaded one; a refused second link keeps the second evidence and its file; one
# refused post among four gets the automatic second pass, then the error text and the tap.
set -euo pipefail
drive=$1
kro=$3
source "$(dirname "$0")/sim_harness.sh" "$2"

process=41
revision=6
log_id=LOG-E2E-1
evidence() {
  echo "{\"id\":\"$1\",\"evidence_type\":\"photo\",\"created_at\":\"2026-03-01 10:00:00.000\",\"created_by\":{\"id\":7,\"name\":\"Ana\",\"email\":\"ana@acme.test\"},\"url\":\"$2\"}"
}
step_record() {  # step_record ID EVIDENCE_JSON...
  local id=$1 list
  shift
  list=$(IFS=,; echo "$*")
  echo "{\"log_type\":\"step\",\"id\":\"$id\",\"logs_step\":{\"id\":\"$id\",\"name\":\"Gauge\",\"evidences\":[$list],\"input_value\":\"\"}}"
}
# store DATA NAME LABEL RECORD_JSON: a record file as the log writer leaves it.
store() {
  mkdir -p "$1/logs"
  jq -n --arg log "$log_id" --argjson p $process --argjson r "${revision}" --arg j "$4" --arg t "$3" \
    '{logId: $log, processId: $p, processRevisionsId: $r, jsonHeader: $j, type: $t}' |
    "$kro" write LogSave "$1/logs/$2.kro" || fail "record $2 not written"
}
photo() {  # photo DATA ID: a few kB of bytes no other photo has
  mkdir -p "$1/evidences"
  head -c 20000 /dev/urandom >"$1/evidences/$2.jpg"
  cp "$1/evidences/$2.jpg" "$work/sent-$2.jpg"
}
# run_sync DATA COMMANDS: the driver from the intro to the home screen, then COMMANDS.
run_sync() {
  "$drive" --data-dir "$1" --reachability online "$PLATFORM_SIM_LINK" 2>>"$work/drive.err" <<CMDS
until Home 15
$2
quit
CMDS
}
received() { sim_admin GET /__admin/received; }
requests() { sim_admin GET "/__admin/requests?path=$1"; }

# ---- every kind of record, two pending evidences, and pending ones around an uploaded one ----
data=$work/d1
store "$data" a-header Header '{"log_type":"header","id":"H-1","content":{"type":"Header","processes_id":41}}'
store "$data" b-status Status '{"log_type":"status","id":"T-1","content":"Finished","paused_time":0}'
store "$data" c-begin Begin '{"log_type":"step","id":"B-1","logs_step":{"id":"B-1","evidences":"","input_value":""}}'
store "$data" d-end End '{"log_type":"step","id":"E-1","logs_step":{"id":"E-1","evidences":"","input_value":""}}'
store "$data" e-two Step "$(step_record S-2 "$(evidence ev1 photo?G1)" "$(evidence ev2 photo?G2)")"
store "$data" f-around Step "$(step_record S-3 "$(evidence ev1 photo?P1)" \
  "$(evidence ev2 http://elsewhere.test/old.jpg)" "$(evidence ev3 photo?P3)")"
for id in G1 G2 P1 P3; do photo "$data" $id; done

out=$(run_sync "$data" 'sync 30
screen') || fail "driver failed: $(cat "$work/drive.err")"
state=$(sed -n 1p <<<"$out")
jq -e '.sync == "idle" and .stored == 0 and (.errorShown | not)' <<<"$state" >/dev/null ||
  fail "the pass did not end idle with every record sent: $state"
[ -z "$(ls -A "$data/logs")" ] || fail "records left: $(ls "$data/logs")"
[ -z "$(ls -A "$data/evidences")" ] || fail "evidence files left: $(ls "$data/evidences")"

got=$(received)
for id in H-1 T-1 B-1 E-1 S-2 S-3; do
  [ "$(jq --arg id "$id" '[.logs[] | select(.log_id == $id and .accepted)] | length' <<<"$got")" = 1 ] ||
    fail "record $id not posted exactly once: $got"
done
# Link 1, upload 1, link 2, upload 2 for the record with two evidences.
upload_path() { jq -r --arg e "$1" '.evidences[] | select(.evidence_id == $e) | .url_upload | sub("^http://[^/]*"; "")' <<<"$got"; }
order=$(requests '*' | jq -r --arg u1 "$(upload_path G1)" --arg u2 "$(upload_path G2)" '[.requests[]
    | select((.path | test("/evidences/G[12]$")) or .path == $u1 or .path == $u2)
    | "\(.method) \(if .path == $u1 then "upload G1" elif .path == $u2 then "upload G2"
        else (.path | sub(".*/evidences/"; "link ")) end)"] | join(", ")')
[ "$order" = "POST link G1, PUT upload G1, POST link G2, PUT upload G2" ] || fail "order of G1 and G2: $order"
for id in G1 G2 P1 P3; do
  jq -e --arg e "$id" '[.evidences[] | select(.evidence_id == $e and .uploaded and .content_matches_upload)]
      | length == 1' <<<"$got" >/dev/null || fail "evidence $id not linked and uploaded once with its bytes: $got"
  url=$(jq -r --arg e "$id" '.evidences[] | select(.evidence_id == $e) | .url' <<<"$got")
  curl -sfS "$url" -o "$work/back-$id.jpg" || fail "the platform does not serve $url"
  cmp -s "$work/back-$id.jpg" "$work/sent-$id.jpg" || fail "the platform holds other bytes for $id"
done
body=$(jq -r '.logs[] | select(.log_id == "S-2") | .body' <<<"$got")
urls=$(jq -r '[.logs_step.evidences[].url] | join(" ")' <<<"$body")
g1=$(jq -r '.evidences[] | select(.evidence_id == "G1") | .url' <<<"$got")
g2=$(jq -r '.evidences[] | select(.evidence_id == "G2") | .url' <<<"$got")
[ "$urls" = "$g1 $g2" ] || fail "the post of S-2 holds $urls, not the platform's urls"
body=$(jq -r '.logs[] | select(.log_id == "S-3") | .body' <<<"$got")
p1=$(jq -r '.evidences[] | select(.evidence_id == "P1") | .url' <<<"$got")
p3=$(jq -r '.evidences[] | select(.evidence_id == "P3") | .url' <<<"$got")
[ "$(jq -r '[.logs_step.evidences[].url] | join(" ")' <<<"$body")" = "$p1 http://elsewhere.test/old.jpg $p3" ] ||
  fail "the post of S-3 holds the wrong urls: $body"
[ "$(jq '[.evidences[] | select(.evidence_id | test("^P"))] | map(.evidence_id) | join(" ")' <<<"$got")" = '"P1 P3"' ] ||
  fail "P1 and P3 not linked in that order: $got"
echo "every kind of record sent"

# ---- the second link refused: the first evidence stays replaced, the second keeps its file ----
sim_admin DELETE /__admin/requests >/dev/null
data=$work/d2
store "$data" r Step "$(step_record S-4 "$(evidence ev1 photo?R1)" "$(evidence ev2 photo?R2)")"
photo "$data" R1
photo "$data" R2
sim_admin POST /__admin/faults '{"kind":"refuse","path":"/processes/*/evidences/R2","count":2,"description":"Sem espaço"}' >/dev/null
out=$(run_sync "$data" 'sync 30') || fail "driver failed: $(cat "$work/drive.err")"
jq -e '.sync == "failed" and .stored == 1 and .errorShown' <<<"$out" >/dev/null || fail "no failed pass: $out"
[ ! -e "$data/evidences/R1.jpg" ] || fail "R1's file is still there"
cmp -s "$data/evidences/R2.jpg" "$work/sent-R2.jpg" || fail "R2's file changed or went"
stored_json=$("$kro" dump "$data/logs/r.kro" | jq -r '.fields.jsonHeader')
r1=$(received | jq -r '.evidences[] | select(.evidence_id == "R1") | .url')
[ "$(jq -r '[.logs_step.evidences[].url] | join(" ")' <<<"$stored_json")" = "$r1 photo?R2" ] ||
  fail "the stored record holds: $stored_json"
[ "$(requests '*/synchronize_processes_log' | jq '.requests | length')" = 0 ] || fail "a record was posted"
# R1 was linked once; the automatic second pass asked for R2 again.
[ "$(requests '*/evidences/R1' | jq '.requests | length')" = 1 ] || fail "R1 linked again"
[ "$(requests '*/evidences/R2' | jq '.requests | length')" = 2 ] || fail "R2 not asked twice: $(requests "*/evidences/R*")"
echo "refused second link kept"

# ---- one refused post among four, refused again by the second pass; then the tap ----
# The platform refuses a record of a revision it does not know, until the record is mended.
sim_admin DELETE /__admin/requests >/dev/null
data=$work/d3
for n in 1 2 3; do
  store "$data" "h$n" Header "{\"log_type\":\"header\",\"id\":\"H4-$n\",\"content\":{\"processes_id\":41}}"
done
revision=999 store "$data" h4 Header '{"log_type":"header","id":"H4-4","content":{"processes_id":41}}'
coproc DRIVE { "$drive" --data-dir "$data" --reachability online "$PLATFORM_SIM_LINK" 2>>"$work/drive.err"; }
# Bash unsets DRIVE_PID as soon as the coprocess ends, which may be before the wait below.
drive_pid=$DRIVE_PID
ask() {
  echo "$1" >&"${DRIVE[1]}"
  local line
  read -r -t 60 line <&"${DRIVE[0]}" || fail "no answer to $1: $(cat "$work/drive.err")"
  echo "$line"
}
echo "until Home 15" >&"${DRIVE[1]}"
first=$(ask "sync 30")
echo "run 2" >&"${DRIVE[1]}"
failed_screen=$(ask screen)
jq -e '.sync == "failed" and .stored == 1 and .errorShown and (.progressShown | not)' <<<"$first" >/dev/null ||
  fail "no failed state after the second pass: $first"
# The demo user reads Portuguese.
[ "$(shown_text "$failed_screen" textSyncError)" = "Erro ao sicronizar os processos. Clique para tentar novamente." ] ||
  fail "the error text is not shown: $failed_screen"
[ "$(requests '*/synchronize_processes_log' | jq '.requests | length')" = 5 ] || fail "not four posts and one repeat"
store "$data" h4 Header '{"log_type":"header","id":"H4-4","content":{"processes_id":41}}'
second=$(ask "sync 30")
after=$(ask screen)
echo quit >&"${DRIVE[1]}"
wait "$drive_pid" || fail "driver failed: $(cat "$work/drive.err")"
jq -e '.sync == "idle" and .stored == 0' <<<"$second" >/dev/null || fail "the tap did not send the last record: $second"
! is_shown "$after" btSync || fail "the sync area still shows: $after"
is_shown "$after" noActivities || fail "no idle activities panel: $after"
[ "$(received | jq '[.logs[] | select(.log_id | test("^H4-")) | select(.accepted)] | length')" = 4 ] ||
  fail "not every record accepted once"
[ "$(received | jq '[.logs[] | select(.accepted | not)] | length')" = 2 ] ||
  fail "H4-4 not refused by both passes"

no_token_in "$work/state" "$work/drive.err" "$PLATFORM_SIM_LOG"
echo "sync run passed"
