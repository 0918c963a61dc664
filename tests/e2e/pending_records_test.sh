#!/usr/bin/env bash
# The pending records view and the export for support against platform-sim, through the headless
# driver: after a pass in which the platform refuses one record, refuses the link of another's
# second evidence and drops the connection of a third, the view lists those three oldest first
# with their state (also after a restart, offline); the export's archive, unpacked by Python,
# holds every record and evidence file of the device byte for byte with their SHA-256 in its
# manifest; an export to a folder that cannot be written, or to a full disk, says so and leaves
# nothing behind. The full-disk case needs a private mount namespace with tmpfs (root).
set -euo pipefail
if [ -z "${TOLMO_IN_MOUNT_NS:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
  TOLMO_IN_MOUNT_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
drive=$1
kro=$3
source "$(dirname "$0")/sim_harness.sh" "$2"

data=$work/data
# store NAME PROCESS REVISION LABEL RECORD_JSON: a record file as the log writer leaves it.
store() {
  mkdir -p "$data/logs"
  jq -n --argjson p "$2" --argjson r "$3" --arg j "$5" --arg t "$4" \
    '{logId: "RUN-P", processId: $p, processRevisionsId: $r, jsonHeader: $j, type: $t}' |
    "$kro" write LogSave "$data/logs/$1.kro" || fail "record $1 not written"
}
step() {  # step NAME UPDATED_AT EVIDENCE_URL...
  local name=$1 at=$2 list="" u
  shift 2
  for u in "$@"; do
    list="$list${list:+,}{\"id\":\"${u#*\?}\",\"evidence_type\":\"photo\",\"created_at\":\"$at\",\"url\":\"$u\"}"
  done
  echo "{\"log_type\":\"step\",\"id\":\"RUN-P\",\"logs_step\":{\"id\":\"s-$name\",\"name\":\"$name\",\"created_at\":\"$at\",\"updated_at\":\"$at\",\"evidences\":[$list]}}"
}
photo() {
  mkdir -p "$data/evidences"
  head -c 30000 /dev/urandom >"$data/evidences/$1.jpg"
}
# The device's files with their SHA-256, one "HASH  PATH" line each, sorted.
device_sums() { (cd "$data" && find logs evidences -type f | sort | xargs -r sha256sum); }
drive_cmds() {  # drive_cmds REACHABILITY COMMANDS
  "$drive" --data-dir "$data" --reachability "$1" "$PLATFORM_SIM_LINK" 2>>"$work/drive.err" <<CMDS
until Home 15
$2
quit
CMDS
}

store a-header 41 6 Header \
  '{"log_type":"header","id":"RUN-P","content":{"type":"official","processes_id":41,"processes_name":"Bomba","created_at":"2026-03-01 09:00:00.000"}}'
# The platform knows no revision 999 of process 41: it refuses the record.
store b-refused 41 999 Normal "$(step Pressao '2026-03-01 09:02:00.000')"
store c-evidence 41 6 Normal "$(step Manometro '2026-03-01 09:03:00.000' 'photo?ev1' 'photo?ev2')"
store d-dropped 42 8 Normal "$(step Compressor '2026-03-01 09:04:00.000')"
store e-sent 41 6 Normal "$(step Valvula '2026-03-01 09:05:00.000')"
photo ev1
photo ev2
sim_admin POST /__admin/faults '{"kind":"refuse","path":"/processes/*/evidences/ev2","count":10,"description":"Sem espaço no servidor"}' >/dev/null
sim_admin POST /__admin/faults '{"kind":"drop","path":"/processes/42/*","count":10}' >/dev/null

out=$(drive_cmds online 'sync 30
pending') || fail "driver failed: $(cat "$work/drive.err")"
state=$(sed -n 1p <<<"$out")
view=$(sed -n 2p <<<"$out")
jq -e '.sync == "failed" and .stored == 3' <<<"$state" >/dev/null || fail "the pass did not fail with three records left: $state"
# The demo user reads Portuguese.
expected='[
  {"record":"b-refused.kro","process":"Processo 41","step":"Pressao","time":"2026-03-01 09:02:00",
   "evidenceFiles":0,"state":"refused","stateText":"Recusado pela plataforma: Revision 999 not found in process 41"},
  {"record":"c-evidence.kro","process":"Processo 41","step":"Manometro","time":"2026-03-01 09:03:00",
   "evidenceFiles":1,"state":"refused","stateText":"Recusado pela plataforma: Sem espaço no servidor"},
  {"record":"d-dropped.kro","process":"Processo 42","step":"Compressor","time":"2026-03-01 09:04:00",
   "evidenceFiles":0,"state":"failed","stateText":"Falhou: a plataforma não respondeu"}]'
got=$(jq '[.records[] | {record, process, step, time, evidenceFiles, state, stateText}]' <<<"$view")
[ "$(jq -S . <<<"$got")" = "$(jq -S . <<<"$expected")" ] || fail "the view shows: $got"
jq -e '.entry == "Registros no dispositivo: 3" and (.empty | not)' <<<"$view" >/dev/null || fail "entry: $view"
[ "$(jq -r '.records[1].evidence' <<<"$view")" = "1 arquivo de evidência" ] || fail "evidence text: $view"
# All three belong to one run: one row, its first refusal.
expected_runs='[{"tag":"refused","pendingProcess":"Processo 41","pendingTime":"Início: 01/03/2026 09:02",
  "pendingSteps":"3 etapas","pendingEvidence":"1 arquivo de evidência",
  "pendingState":"Recusado pela plataforma: Revision 999 not found in process 41"}]'
[ "$(jq -S .runs <<<"$view")" = "$(jq -S . <<<"$expected_runs")" ] || fail "the runs shown: $(jq -c .runs <<<"$view")"
[ ! -e "$data/evidences/ev1.jpg" ] && [ -e "$data/evidences/ev2.jpg" ] || fail "ev1 should be uploaded, ev2 kept"
echo "the view shows the refused, the refused-link and the dropped records"

# After a restart, offline: the results of the last pass are still shown.
again=$(drive_cmds offline pending) || fail "driver failed: $(cat "$work/drive.err")"
[ "$(jq -S '[.records[] | {record, process, step, time, evidenceFiles, state, stateText}]' <<<"$again")" = \
  "$(jq -S . <<<"$expected")" ] || fail "after a restart the view shows: $again"
echo "the states outlive a restart"

# ---- the export: every file unchanged, the manifest's hashes the device's ----
before=$(device_sums)
mkdir -p "$work/out"
exported=$(drive_cmds offline "export $work/out") || fail "driver failed: $(cat "$work/drive.err")"
jq -e '.ok and .failure == "none"' <<<"$exported" >/dev/null || fail "export: $exported"
archive=$(jq -r .archive <<<"$exported")
[[ "$archive" == "$work/out/tolmo-pending-"*.tar.gz ]] || fail "archive at $archive"
[ "$(jq -r .status <<<"$exported")" = "Arquivo gravado: $archive" ] || fail "status: $exported"
[ "$(ls -A "$work/out")" = "$(basename "$archive")" ] || fail "other files in the folder: $(ls -A "$work/out")"
[ "$(device_sums)" = "$before" ] || fail "the device's files changed"
python3 - "$archive" "$data" <<'PY' || fail "the archive does not hold the device's files"
import hashlib, json, os, sys, tarfile
archive, data = sys.argv[1], sys.argv[2]
with tarfile.open(archive, "r:gz") as tar:
    members = {m.name: tar.extractfile(m).read() for m in tar.getmembers() if m.isfile()}
manifest = json.loads(members.pop("manifest.json"))
device = {}
for folder in ("logs", "evidences"):
    for name in os.listdir(os.path.join(data, folder)):
        with open(os.path.join(data, folder, name), "rb") as f:
            device[folder + "/" + name] = f.read()
assert members == device, (sorted(members), sorted(device))
listed = {f["file"]: f for f in manifest["files"]}
assert sorted(listed) == sorted(device), sorted(listed)
for name, entry in listed.items():
    assert entry["sha256"] == hashlib.sha256(device[name]).hexdigest(), name
assert listed["evidences/ev2.jpg"]["record"] == "c-evidence" and listed["evidences/ev2.jpg"]["log_id"] == "RUN-P"
assert listed["logs/b-refused.kro"]["record"] == "b-refused"
print("archive holds", len(members), "files")
PY
echo "the archive holds every file unchanged"

# ---- an archive that cannot be written ----
refused=$(drive_cmds offline "export $work/missing") || fail "driver failed: $(cat "$work/drive.err")"
jq -e '(.ok | not) and .failure == "not-writable" and .archive == ""' <<<"$refused" >/dev/null || fail "export: $refused"
[ "$(jq -r .status <<<"$refused")" = \
  "O arquivo não pôde ser gravado: não é possível gravar nesta pasta. Nada foi alterado no dispositivo." ] ||
  fail "status: $refused"
[ ! -e "$work/missing" ] || fail "the missing folder was made"
if [ -n "${TOLMO_IN_MOUNT_NS:-}" ] && mkdir -p "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
  full=$(drive_cmds offline "export $work/full") || fail "driver failed: $(cat "$work/drive.err")"
  left=$(ls -A "$work/full")
  umount "$work/full"
  [ "$left" = filler ] || fail "left on the full disk: $left"
  jq -e '(.ok | not) and .failure == "no-space"' <<<"$full" >/dev/null || fail "export to a full disk: $full"
  [ "$(jq -r .status <<<"$full")" = \
    "O arquivo não pôde ser gravado: não há espaço livre suficiente. Nada foi alterado no dispositivo." ] ||
    fail "status: $full"
  echo "a full disk keeps no partial archive"
else
  echo "no private tmpfs: the full-disk export is not tried here"
fi
[ "$(device_sums)" = "$before" ] || fail "the device's files changed"

no_token_in "$work/state" "$work/drive.err" "$PLATFORM_SIM_LOG" "$work/out"
echo "pending records passed"
