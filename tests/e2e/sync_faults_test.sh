#!/usr/bin/env bash
# The fault matrix of the synchronisation: passes over stored records with evidence while the
# platform refuses, times out, drops connections, answers garbage, accepts a record and loses the
# reply, or is killed and restarted; while the device process is killed with SIGKILL at each step
# of the protocol; and (where a private mount namespace allows) with the data folder on a small
# tmpfs that fills up. A ledger keeps every record id and evidence hash stored. After the faults
# stop and a final pass runs, every record is on the platform or still on the device, every
# evidence is on the platform with the same bytes or still on the device, and a record is on the
# platform more than once only where a reply was lost after it was accepted.
set -euo pipefail
if [ -z "${TOLMO_IN_MOUNT_NS:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
  TOLMO_IN_MOUNT_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
drive=$1
sim_program=$2
kro=$3
source "$(dirname "$0")/sim_harness.sh" "$sim_program"

process=41
revision=6
data=$work/data
mkdir -p "$data"
tmpfs=no
if [ -n "${TOLMO_IN_MOUNT_NS:-}" ] && mount -t tmpfs -o size=3m tmpfs "$data" 2>/dev/null; then
  tmpfs=yes
  trap 'rc=$?; set +e; [ -n "$drive_pid" ] && kill -KILL "$drive_pid" 2>/dev/null; umount "$data" 2>/dev/null
    platform_sim_stop; rm -rf "$work"; exit $rc' EXIT
fi
ledger_records=$work/ledger-records
ledger_evidence=$work/ledger-evidence
: >"$ledger_records"
: >"$ledger_evidence"
lost_replies=0
serial=0
drive_pid=""

# add_records N: N new records, a third without evidence, a third with one photo, a third with two.
add_records() {
  local n i kind id evidences ev
  mkdir -p "$data/logs" "$data/evidences"
  for i in $(seq 1 "$1"); do
    serial=$((serial + 1))
    id=R$serial
    kind=$((serial % 3))
    evidences=""
    for ev in $(seq 1 "$kind"); do
      local eid=E${serial}x$ev
      head -c $((4000 + RANDOM)) /dev/urandom >"$data/evidences/$eid.jpg"
      sha256sum "$data/evidences/$eid.jpg" | cut -d' ' -f1 >>"$ledger_evidence"
      [ -n "$evidences" ] && evidences+=","
      evidences+="{\"id\":\"ev$ev\",\"evidence_type\":\"photo\",\"created_at\":\"2026-03-01 10:00:00.000\",\"url\":\"photo?$eid\"}"
    done
    local json
    if [ "$kind" = 0 ]; then
      json="{\"log_type\":\"header\",\"id\":\"$id\",\"content\":{\"processes_id\":$process}}"
    else
      json="{\"log_type\":\"step\",\"id\":\"$id\",\"logs_step\":{\"id\":\"$id\",\"evidences\":[$evidences],\"input_value\":\"\"}}"
    fi
    jq -n --arg j "$json" --argjson p $process --argjson r $revision \
      '{logId: "LOG-F", processId: $p, processRevisionsId: $r, jsonHeader: $j, type: "Step"}' |
      "$kro" write LogSave "$data/logs/$id.kro" || fail "record $id not written"
    echo "$id" >>"$ledger_records"
  done
}

# The driver reads commands from a pipe, so that it can be killed or told more between them.
start_drive() {
  rm -f "$work/commands"
  mkfifo "$work/commands"
  "$drive" --data-dir "$data" --reachability online "$PLATFORM_SIM_LINK" <"$work/commands" >"$work/out" \
    2>>"$work/drive.err" &
  drive_pid=$!
  exec 3>"$work/commands"
  send "until Home 15"
}
send() { printf '%s\n' "$@" >&3; }
# sync_state: one `sync` and its answer. sync_start sends one without waiting (the driver runs
# frames only inside a command); sync_answer waits for the answer of the one sent.
sync_start() {
  answered=$(wc -l <"$work/out")
  send "sync ${1:-40}"
}
sync_answer() {
  for _ in $(seq 1 1200); do
    [ "$(wc -l <"$work/out")" -gt "$answered" ] && { tail -n 1 "$work/out"; return; }
    kill -0 "$drive_pid" 2>/dev/null || fail "the driver ended: $(tail -5 "$work/drive.err")"
    sleep 0.05
  done
  fail "no answer to sync"
}
sync_state() {
  sync_start "$@"
  sync_answer
}
stop_drive() {
  send quit
  exec 3>&-
  wait "$drive_pid" || fail "driver failed: $(tail -5 "$work/drive.err")"
}
kill_drive() {
  kill -KILL "$drive_pid" 2>/dev/null || true
  wait "$drive_pid" 2>/dev/null || true
  exec 3>&-
}
# Runs passes until one ends idle (at most N).
sync_until_idle() {
  local state
  for _ in $(seq 1 "$1"); do
    state=$(sync_state)
    jq -e '.sync == "idle"' <<<"$state" >/dev/null && return 0
  done
  return 1
}
# until_seen GLOB N: waits until platform-sim answered N requests of the paths matching GLOB.
until_seen() {
  for _ in $(seq 1 400); do
    [ "$(sim_admin GET "/__admin/requests?path=$1" | jq '.total')" -ge "$2" ] && return 0
    sleep 0.05
  done
  fail "platform-sim did not see $2 requests to $1: $(sim_admin GET "/__admin/requests?path=$1" | jq -c '.counts') $(tail -3 "$work/out") $(tail -3 "$work/drive.err")"
}
# until_accepted ID: waits until the record is on the platform.
until_accepted() {
  for _ in $(seq 1 400); do
    sim_admin GET /__admin/received | jq -e --arg id "$1" 'any(.logs[]; .log_id == $id and .accepted)' >/dev/null &&
      return 0
    sleep 0.05
  done
  fail "record $1 never reached the platform"
}
restart_sim() {
  kill -KILL "$PLATFORM_SIM_PID"
  wait "$PLATFORM_SIM_PID" 2>/dev/null || true
  "$sim_program" --data "$(dirname "$0")/../../platform-sim/data/demo" --db "$PLATFORM_SIM_DB" \
    --port "$PLATFORM_SIM_PORT" --token "$PLATFORM_SIM_TOKEN" >>"$PLATFORM_SIM_LOG" 2>&1 &
  PLATFORM_SIM_PID=$!
  for _ in $(seq 1 250); do
    curl -sf "$PLATFORM_SIM_URL/__admin/faults" >/dev/null 2>&1 && return 0
    sleep 0.02
  done
  fail "platform-sim did not come back"
}

# ---- the platform misbehaves ----
add_records 12
sim_admin POST /__admin/faults '[
  {"kind":"refuse","path":"/processes/*/evidences/*","count":1},
  {"kind":"not_json","path":"/processes/*/evidences/*","count":1},
  {"kind":"drop","path":"/processes/*/evidences/*","count":1},
  {"kind":"status","path":"/uploads/*","status":500,"count":1},
  {"kind":"drop","path":"/uploads/*","count":1},
  {"kind":"delay","path":"/uploads/*","delay_ms":6500,"count":1},
  {"kind":"refuse","path":"/processes/*/synchronize_processes_log","count":2},
  {"kind":"drop","path":"/processes/*/synchronize_processes_log","count":1},
  {"kind":"not_json","path":"/processes/*/synchronize_processes_log","count":1},
  {"kind":"lose_reply","path":"/processes/*/synchronize_processes_log","count":2}]' >/dev/null
lost_replies=$((lost_replies + 2))
start_drive
for _ in 1 2 3 4 5 6; do sync_state >/dev/null; done
stop_drive
[ "$(sim_admin GET /__admin/faults | jq '.faults | length')" = 0 ] || fail "faults left unused: $(sim_admin GET /__admin/faults)"
echo "platform faults: done"

# ---- the platform is killed in the middle of a pass and comes back ----
add_records 6
# Every post of this phase waits before it is handled, so the kill takes no accepted record with it.
sim_admin POST /__admin/faults '{"kind":"delay","path":"/processes/*/synchronize_processes_log","delay_ms":3000,"count":50}' >/dev/null
before=$(sim_admin GET '/__admin/requests?path=*/evidences/*' | jq '.total')
start_drive
sync_start 60
until_seen '*/evidences/*' $((before + 1))
restart_sim
sync_answer >/dev/null
sync_until_idle 4 || true
stop_drive
echo "platform killed and restarted: done"

# ---- the device is killed at each step of the protocol ----
# after_link: the upload waits; after_upload: the second link waits; after_rewrite: the post
# waits; after_post: the platform keeps the record and holds back its reply.
for step in after_link after_upload after_rewrite after_post; do
  sim_admin DELETE /__admin/faults >/dev/null
  start_drive
  sync_until_idle 3 || fail "no clean pass before $step"
  stop_drive
  sim_admin DELETE /__admin/requests >/dev/null
  serial=$(((serial / 3 + 1) * 3))  # the next record has one photo...
  [ "$step" = after_upload ] && serial=$((serial + 1))  # ...or two
  add_records 1
  id=R$serial
  case $step in
    after_link)
      sim_admin POST /__admin/faults '{"kind":"delay","path":"/uploads/*","delay_ms":4000}' >/dev/null
      start_drive
      sync_start 30
      until_seen '*/evidences/*' 1 ;;
    after_upload)
      sim_admin POST /__admin/faults '{"kind":"delay","path":"/processes/*/evidences/*x2","delay_ms":4000}' >/dev/null
      start_drive
      sync_start 30
      until_seen '/uploads/*' 1 ;;
    after_rewrite)
      # The post is handled once its wait is over, with nobody left to take the reply.
      sim_admin POST /__admin/faults '{"kind":"delay","path":"/processes/*/synchronize_processes_log","delay_ms":4000}' >/dev/null
      lost_replies=$((lost_replies + 1))
      start_drive
      sync_start 30
      until_seen '/uploads/*' 1 ;;
    after_post)
      sim_admin POST /__admin/faults '{"kind":"lose_reply","path":"/processes/*/synchronize_processes_log","delay_ms":4000}' >/dev/null
      lost_replies=$((lost_replies + 1))
      start_drive
      sync_start 30
      until_accepted "$id" ;;
  esac
  kill_drive
done
echo "device killed at each step: done"

# ---- the data folder fills up during a pass ----
if [ "$tmpfs" = yes ]; then
  sim_admin DELETE /__admin/faults >/dev/null
  add_records 6
  sim_admin POST /__admin/faults '{"kind":"delay","path":"/uploads/*","delay_ms":1500,"count":1}' >/dev/null
  before=$(sim_admin GET '/__admin/requests?path=*/evidences/*' | jq '.total')
  start_drive
  sync_start 60
  until_seen '*/evidences/*' $((before + 1))
  # Everything but a few bytes taken: rewrites of the records fail.
  dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null || true
  sync_answer >/dev/null
  sync_state >/dev/null
  rm -f "$data/filler"
  stop_drive
  echo "full data folder: done"
else
  echo "full data folder: skipped (no private mount namespace with tmpfs)"
fi

# ---- the final pass, with no fault ----
sim_admin DELETE /__admin/faults >/dev/null
start_drive
sync_until_idle 3 || fail "the final pass did not end idle: $(tail -1 "$work/out")"
stop_drive

# ---- the ledger ----
got=$(sim_admin GET /__admin/received)
on_device=$(for f in "$data"/logs/*.kro; do
  if [ -e "$f" ]; then "$kro" dump "$f" | jq -r '.fields.jsonHeader | fromjson | .id'; fi
done)
records=0 on_platform=0 kept=0 lost=0
while read -r id; do
  records=$((records + 1))
  if jq -e --arg id "$id" 'any(.logs[]; .log_id == $id and .accepted)' <<<"$got" >/dev/null; then
    on_platform=$((on_platform + 1))
  elif grep -qx "$id" <<<"$on_device"; then
    kept=$((kept + 1))
  else
    lost=$((lost + 1))
    echo "record $id is lost"
  fi
done <"$ledger_records"
# Accepted records never hold a pending url, and every url they hold serves the bytes uploaded.
jq -e '[.logs[] | select(.accepted) | .body | fromjson | .logs_step.evidences? // [] |
    if type == "array" then .[] else empty end | .url | select(test("\\?"))] | length == 0' <<<"$got" >/dev/null ||
  fail "a record was posted while holding a pending url"
platform_hashes=$work/platform-hashes
: >"$platform_hashes"
for url in $(jq -r '.logs[] | select(.accepted) | .body | fromjson | .logs_step.evidences? // [] |
    if type == "array" then .[] else empty end | .url' <<<"$got" | sort -u); do
  curl -sfS "$url" | sha256sum | cut -d' ' -f1 >>"$platform_hashes" || fail "the platform does not serve $url"
done
evidences=0 evidence_on_platform=0 evidence_kept=0 evidence_lost=0
device_hashes=$( (sha256sum "$data"/evidences/*.jpg 2>/dev/null || true) | cut -d' ' -f1)
while read -r hash; do
  evidences=$((evidences + 1))
  if grep -qx "$hash" "$platform_hashes"; then
    evidence_on_platform=$((evidence_on_platform + 1))
  elif grep -qx "$hash" <<<"$device_hashes"; then
    evidence_kept=$((evidence_kept + 1))
  else
    evidence_lost=$((evidence_lost + 1))
    echo "evidence $hash is lost"
  fi
done <"$ledger_evidence"
repeats=$(jq '.repeats' <<<"$got")
echo "records: $records stored, $on_platform on the platform, $kept still on the device, $lost lost"
echo "evidence: $evidences stored, $evidence_on_platform on the platform, $evidence_kept still on the device, $evidence_lost lost"
echo "repeats on the platform: $repeats (replies lost after acceptance: at most $lost_replies)"
[ "$lost" = 0 ] && [ "$evidence_lost" = 0 ] || fail "something was lost"
[ "$repeats" -le "$lost_replies" ] || fail "$repeats repeats for $lost_replies lost replies"
no_token_in "$work/state" "$work/drive.err"
echo "sync fault matrix passed"
