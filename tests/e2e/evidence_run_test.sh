#!/usr/bin/env bash
# Evidence through the headless driver: a file that cannot be read is a failed capture and stores
# nothing; a capture asked for before any file waits on the capture panel and takes the file given
# next, which lands in the evidence folder before the step's record names it.
set -euo pipefail
drive=$1
fixture=$2
revisions=$3
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"

data=$work/data
install_revision "$fixture" "$revisions/tour" "$data" 41
id=41
photo=$revisions/tour/media/process/41-c2.jpg

out=$("$drive" --virtual-clock --data-dir "$data" --reachability offline \
  'tolmoconstruction://mylink?language=en?fromLogin=true?user_name=Ana' 2>/dev/null <<CMDS
until Home 10
open $id
run 0.5
click btNext
run 0.6
click btNext
run 0.6
evidence $work/missing.jpg
click btEvidence
run 0.2
screen
click btCloseModal
click btEvidence
run 0.1
screen
evidence $photo
run 0.2
screen
click btCloseModal
click btNext
run 0.6
screen
CMDS
)
failed=$(echo "$out" | sed -n 1p)
waiting=$(echo "$out" | sed -n 2p)
saved=$(echo "$out" | sed -n 3p)
next=$(echo "$out" | sed -n 4p)

echo "$failed" | grep -q '"name":"titleProblem","text":"Invalid capture"' || fail "no failed capture message: $failed"
echo "$failed" | grep -q 'The captured file could not be read' || fail "the reason is not shown: $failed"
echo "$failed" | grep -q '"name":"btEvidence"' || fail "the evidence panel was hidden by a failed capture"
echo "$failed" | grep -q '"name":"btNext","interactable":false' || fail "Next open without evidence"
echo "$waiting" | grep -q '"name":"titleCapture_t","text":"Photo evidence"' || fail "no capture panel while waiting: $waiting"
echo "$saved" | grep -q '"name":"titleProblem","text":"Image captured"' || fail "no capture-saved hint: $saved"
echo "$saved" | grep -q '"name":"titleCapture_t"' && fail "capture panel still shown"
echo "$saved" | grep -q '"name":"btEvidence"' && fail "evidence panel still shown"
echo "$next" | grep -q '"name":"titleStepName","text":"Is there a leak?"' || fail "Next did not leave the step: $next"

files=("$data"/evidences/*.jpg)
[ ${#files[@]} = 1 ] && [ -f "${files[0]}" ] || fail "expected one photo evidence, found: $(ls "$data/evidences" 2>&1)"
cmp -s "${files[0]}" "$photo" || fail "the evidence is not a copy of the picked file"
evidence_id=$(basename "${files[0]}" .jpg)
# The instruction step's record names the evidence (when the run writes its log).
if compgen -G "$data/logs/*.kro" > /dev/null; then
  grep -lqa "\"url\":\"photo?$evidence_id\"" "$data"/logs/*.kro || fail "no record names evidence $evidence_id"
fi
echo "evidence run passed"
