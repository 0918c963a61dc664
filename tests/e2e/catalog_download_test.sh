#!/usr/bin/env bash
# The catalogue against platform-sim through the headless driver: a search by TOLMO code, the
# details, the download of process 41 with every kind of medium and the pictograms, Execute on to
# the process screen; the saved copy found again without any request, also offline, and through a
# scanned QR picture; a name search whose maintenance results never ask for inspection; one failed
# image that removes every file of that process and none of another's.
set -euo pipefail
drive=$1
source "$(dirname "$0")/sim_harness.sh" "$2"

# Opens the code dialog and searches for a TOLMO code.
code_search() {
  printf 'click btSearch\nrun 0.7\nclick btPlaneCodeSearch\nrun 0.5\ntype inputCode %s\nclick btSearchCode\nrun 1.5\n' "$1"
}
requests() { sim_admin GET "/__admin/requests?path=$1" | jq '.requests | length'; }
# Lookups only: the home screen also posts the execution log the process screen left.
lookups() { sim_admin GET "/__admin/requests?path=$1" | jq '[.requests[] | select(.method == "GET")] | length'; }
files_of() { (cd "$1" && ls) | tr '\n' ' '; }

# The first start shows the usage instructions; they stay closed from then on.
data=$work/data
run_drive() {
  "$drive" --data-dir "$data" --reachability "$1" "$PLATFORM_SIM_LINK" 2>"$work/drive.err" ||
    { cat "$work/drive.err"; fail "driver failed"; }
}

out=$(run_drive online <<CMDS
until Home 10
run 1
click checkInstructionOff
click btCloseInstructions
run 0.5
$(code_search 41)
screen
click processItem
run 1.5
screen
click btDownloadResume
run 8
screen
click btExecuteResume
until Process 5
screen
quit
CMDS
)
found=$(sed -n 1p <<<"$out")
details=$(sed -n 2p <<<"$out")
downloaded=$(sed -n 3p <<<"$out")
process=$(sed -n 4p <<<"$out")

[ "$(shown_text "$found" titleProcess)" = "Pump inspection" ] || fail "code 41 not found: $found"
is_shown "$found" iconInspection || fail "no inspection icon on process 41"
[ "$(shown_text "$details" textRevision)" = 7 ] || fail "details not of revision 7: $details"
is_shown "$details" btDownloadResume || fail "no Download button: $details"
! is_shown "$downloaded" panelDownload || fail "download panel still shown"
! is_shown "$downloaded" panelModal || fail "the download failed: $downloaded"
is_shown "$downloaded" btExecuteResume || fail "no Execute button after the download"
jq -e '.screen == "Process"' <<<"$process" >/dev/null || fail "the process screen did not load"

# Images, PPE and tool pictures, a WAV, two MP3s and three videos, the record and the lists'
# summary of it; nothing half-downloaded.
expected="41-c2.jpg 41-c3.mp4 41-c4.wav 41-epi1.jpg 41-epi2.jpg 41-epi3.jpg 41-h2.jpg 41-h3.mp4 41-h4.mp3 41-q2.jpg 41-q3.mp4 41-q4.mp3 41-tool1.jpg 41-tool2.jpg 41.kro 41.summary "
[ "$(files_of "$data/process")" = "$expected" ] || fail "process files: $(files_of "$data/process")"
[ "$(files_of "$data/pictograms")" = "1.jpg 2.jpg 3.jpg 4.jpg 5.jpg 6.jpg pictograms.kro " ] ||
  fail "pictogram files: $(files_of "$data/pictograms")"
cmp -s "$data/process/41-c4.wav" "$(dirname "$0")/../../platform-sim/data/demo/media/41/c4.wav" ||
  fail "the WAV is not the platform's"

# The search and the details asked for process 41 as types 1 and 2: the log counts them.
[ "$(lookups '/processes/41')" -ge 4 ] || fail "the request log has no lookups of process 41"

# The saved copy is found without a request to the platform, online and offline.
for reach in online offline; do
  before=$(lookups '/processes*')
  out=$(run_drive $reach <<CMDS
until Home 10
run 0.5
$(code_search 41)
screen
quit
CMDS
)
  [ "$(shown_text "$out" titleProcess)" = "Pump inspection" ] || fail "saved copy not found $reach: $out"
  [ "$(lookups '/processes*')" = "$before" ] || fail "the platform was asked for a saved process ($reach)"
done

# The scanner path: a picked picture of the platform's QR code for process 41 finds the saved
# copy, with no request; a code holding a plain number is refused.
qr=$(dirname "$0")/../fixtures/qr
before=$(lookups '/processes*')
out=$(run_drive online <<CMDS
until Home 10
run 0.5
click btSearch
run 0.7
click btQrCodeSearch
run 0.5
qr $qr/process-41.pgm
run 1
screen
click btSearch
run 0.7
click btQrCodeSearch
run 0.5
qr $qr/plain-number.pgm
run 1
screen
quit
CMDS
)
[ "$(shown_text "$(sed -n 1p <<<"$out")" titleProcess)" = "Pump inspection" ] || fail "QR code not found: $out"
[ "$(lookups '/processes*')" = "$before" ] || fail "the QR lookup asked for a saved process"
[ "$(shown_text "$(sed -n 2p <<<"$out")" titleProblem)" = "QR Code inválido" ] || fail "plain number accepted"

# A name search with maintenance results does not ask for inspection processes.
out=$(run_drive online <<'CMDS'
until Home 10
run 0.5
click btSearch
run 0.7
click btNamePlaneSearch
run 0.5
type inputName Pump
click btSearchName
run 1.5
screen
quit
CMDS
)
[ "$(shown_text "$out" titleProcess)" = "Pump lubrication" ] || fail "name search: $out"
types=$(sim_admin GET '/__admin/requests?path=/processes' | jq -r '[.requests[].query // "" | select(test("name=")) | capture("process_type_id=(?<t>[0-9])").t] | join(",")')
[ "$types" = 1 ] || fail "name search asked types $types"

# One failed image: every file of process 41 goes, those of process 15 stay. An error status, and
# a body cut short of its announced length.
for fault in '{"kind":"status","status":404,"path":"/media/41/epi2.jpg"}' '{"kind":"drop","path":"/media/41/c2.jpg"}'; do
  rm -rf "$data/process"
  mkdir -p "$data/process"
  printf x >"$data/process/15-2.jpg"
  printf x >"$data/process/415-1.jpg"
  sim_admin POST /__admin/faults "[$fault]" >/dev/null
  out=$(run_drive online <<CMDS
until Home 10
run 0.5
$(code_search 41)
click processItem
run 1.5
click btDownloadResume
run 8
screen
quit
CMDS
)
  [ "$(shown_text "$out" titleProblem)" = "Falha no download do processo" ] || fail "no download failure shown ($fault): $out"
  is_shown "$out" btDownloadResume || fail "Download not offered again ($fault)"
  [ "$(files_of "$data/process")" = "15-2.jpg 415-1.jpg " ] ||
    fail "files after the failure ($fault): $(files_of "$data/process")"
done
no_token_in "$work/state" "$data"
echo "PASS"
