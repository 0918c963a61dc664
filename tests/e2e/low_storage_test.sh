#!/usr/bin/env bash
# Low storage on a data folder that is a small tmpfs, squeezed to a little more than it holds:
# Download shows the low-storage message before anything is asked (platform-sim sees no request
# for the revision, no file of the process is written) and so does a photo capture (the camera
# takes no picture, no evidence is stored); every file stored before is still there byte for byte.
# Grown again, the same download and the same capture go through.
# Needs a private mount namespace with tmpfs (root); skipped (77) where there is none.
set -euo pipefail
if [ -z "${TOLMO_IN_MOUNT_NS:-}" ]; then
  unshare --mount --propagation private true 2>/dev/null || { echo "no private mount namespace: skipped"; exit 77; }
  TOLMO_IN_MOUNT_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
drive=$1
fixture=$3
revisions=$4
source "$(dirname "$0")/sim_harness.sh" "$2"

data=$work/data
mkdir -p "$data"
mount -t tmpfs -o size=1g tmpfs "$data" || { echo "no tmpfs here: skipped"; exit 77; }
# Unmounted first, then the harness's own clean-up.
eval "set -- $(trap -p EXIT)"
trap -- "umount '$data' 2>/dev/null || true; $3" EXIT

# Near full: the tmpfs a megabyte larger than what it holds. Roomy: a gigabyte.
squeeze() {
  mount -o remount,size=$(($(df -k --output=used "$data" | tail -1) + 1024))k "$data"
  [ "$(df -m --output=avail "$data" | tail -1)" -le 2 ] || fail "the tmpfs was not squeezed"
}
roomy() { mount -o remount,size=1g "$data"; }
# Checksums of the files in the data folder's subfolders (its top-level files belong to the intro gate).
stored() { (cd "$data" && find . -mindepth 2 -type f -print0 | sort -z | xargs -0 -r sha256sum); }
# Every file of a snapshot is still there, unchanged.
kept() { [ -z "$(comm -23 <(sort <<<"$1") <(stored | sort))" ] || fail "stored files lost or changed: $(comm -23 <(sort <<<"$1") <(stored | sort))"; }
drive_run() {
  "$drive" --data-dir "$data" "$@" "$PLATFORM_SIM_LINK" 2>"$work/drive.err" || { cat "$work/drive.err"; fail "driver failed"; }
}
code_search() {
  printf 'click btSearch\nrun 0.7\nclick btPlaneCodeSearch\nrun 0.5\ntype inputCode %s\nclick btSearchCode\nrun 1.5\n' "$1"
}
diagnostics=$XDG_STATE_HOME/TOLMO/process/diagnostic.log
install_revision "$fixture" "$revisions/tour" "$data" 41

# ---- a download on a near-full disk ----
squeeze
before=$(stored)
out=$(drive_run --reachability online <<CMDS
until Home 10
run 1
click checkInstructionOff
click btCloseInstructions
run 0.5
$(code_search 46)
click processItem
run 1.5
screen
click btDownloadResume
run 1
screen
quit
CMDS
)
details=$(sed -n 1p <<<"$out")
refused=$(sed -n 2p <<<"$out")
is_shown "$details" btDownloadResume || fail "no Download button for process 46: $details"
[ "$(shown_text "$refused" titleProblem)" = "Armazenamento insuficiente" ] || fail "no low-storage message: $refused"
shown_text "$refused" textProblem | grep -q '^Não há espaço livre suficiente no dispositivo para baixar o processo\.' ||
  fail "the message does not say what was not started: $refused"
is_shown "$refused" btDownloadResume || fail "the Download button is gone: $refused"
! is_shown "$refused" panelDownload || fail "the download panel opened: $refused"
[ "$(sim_admin GET '/__admin/requests?path=/processes/46/revisions*' | jq '.requests | length')" = 0 ] ||
  fail "the revision was asked for on a full disk"
! compgen -G "$data/process/46*" >/dev/null || fail "files of process 46 written: $(ls "$data/process")"
grep -q 'storage: download needs .* free: not started' "$diagnostics" || fail "no diagnostic line for the download"
kept "$before"

roomy
out=$(drive_run --reachability online <<CMDS
until Home 10
run 0.5
$(code_search 46)
click processItem
run 1.5
click btDownloadResume
until-gone panelDownload 30
screen
quit
CMDS
)
! is_shown "$out" panelModal || fail "the download with room failed: $out"
is_shown "$out" btExecuteResume || fail "no Execute after the download with room: $out"
[ -f "$data/process/46.kro" ] || fail "process 46 not saved with room"
# A download fetches the pictograms again; the other process's files stay as they were.
kept "$(grep ' \./process/' <<<"$before")"

# ---- a photo on a near-full disk (offline, so the run's records stay on the device) ----
photo=$revisions/tour/media/process/41-c2.jpg
take_photo() {
  drive_run --virtual-clock --reachability offline <<CMDS
until Home 10
open 41
run 0.5
click btNext
run 0.6
click btNext
run 0.6
evidence $photo
click btEvidence
run 0.2
screen
quit
CMDS
}
squeeze
before=$(stored)
refused=$(take_photo)
[ "$(shown_text "$refused" titleProblem)" = "Armazenamento insuficiente" ] || fail "no low-storage message: $refused"
shown_text "$refused" textProblem | grep -q '^Não há espaço livre suficiente no dispositivo para tirar a foto\.' ||
  fail "the message does not say what was not started: $refused"
! is_shown "$refused" titleCapture_t || fail "the capture panel opened: $refused"
is_shown "$refused" btEvidence || fail "the step no longer asks for its photo: $refused"
! compgen -G "$data/evidences/*" >/dev/null || fail "evidence stored on a full disk: $(ls "$data/evidences")"
grep -q 'storage: photo needs .* free: not started' "$diagnostics" || fail "no diagnostic line for the photo"
kept "$before"

roomy
taken=$(take_photo)
[ "$(shown_text "$taken" titleProblem)" = "Imagem capturada" ] || fail "the photo with room was not taken: $taken"
files=("$data"/evidences/*.jpg)
[ ${#files[@]} = 1 ] && cmp -s "${files[0]}" "$photo" || fail "expected the photo as the one evidence"
kept "$before"
echo "low storage passed"
