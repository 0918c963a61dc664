#!/usr/bin/env bash
# The whole road of one run against platform-sim: the hand-over link, a search by TOLMO code, the
# details, the download; then offline the saved copy found by the same search, Execute, every step
# of process 46 (begin, instruction with pictograms, tool, end), the exit through the menu back to
# the home screen; the run's records are on the device: a header naming process 46, one record
# per step and the closing status.
set -euo pipefail
drive=$1
source "$(dirname "$0")/sim_harness.sh" "$2"
data=$work/data
# The code dialog's search for process 46.
search_46() {
  printf 'click btSearch\nrun 0.7\nclick btPlaneCodeSearch\nrun 0.5\ntype inputCode 46\nclick btSearchCode\nrun 1.5\n'
}

out=$("$drive" --data-dir "$data" --reachability offline "$PLATFORM_SIM_LINK" 2>"$work/drive.err" <<CMDS
until Home 10
run 1
click checkInstructionOff
click btCloseInstructions
run 0.5
$(search_46)
screen
CMDS
) || { cat "$work/drive.err"; fail "driver failed offline"; }
# Offline and not saved yet: nothing to show.
is_shown "$out" textNoProcesses || fail "an unsaved process was found offline: $out"

out=$("$drive" --data-dir "$data" --reachability online "$PLATFORM_SIM_LINK" 2>"$work/drive.err" <<CMDS
until Home 10
run 0.5
$(search_46)
click processItem
run 1.5
click btDownloadResume
until-gone panelDownload 30
quit
CMDS
) || { cat "$work/drive.err"; fail "driver failed online"; }
[ -f "$data/process/46.kro" ] || fail "process 46 not saved"

# Offline from here on, so the records stay on the device (the home screen sends them when online).
out=$("$drive" --data-dir "$data" --reachability offline "$PLATFORM_SIM_LINK" 2>"$work/drive.err" <<CMDS
until Home 10
run 0.5
$(search_46)
click processItem
run 1.5
click btExecuteResume
until Process 5
run 0.5
click btNext
run 0.6
screen
click btNext
run 0.6
click btYes
run 0.1
click btNext
run 0.6
screen
click btMenu
run 0.4
click btExit
run 0.5
click menuExitButton
until Home 5
run 0.5
screen
quit
CMDS
) || { cat "$work/drive.err"; fail "driver failed"; }
instruction=$(sed -n 1p <<<"$out")
end=$(sed -n 2p <<<"$out")
home=$(sed -n 3p <<<"$out")

[ "$(jq '[.nodes[] | select(.name == "pictogramImage")] | length' <<<"$instruction")" = 2 ] ||
  fail "the instruction step does not show its two pictograms: $instruction"
is_shown "$end" PanelEnd || fail "the end panel was not reached: $end"
jq -e '.screen == "Home"' <<<"$home" >/dev/null || fail "not back on the home screen: $home"

# The records of the run, in the device's logs folder.
logs=("$data"/logs/*.kro)
[ ${#logs[@]} -ge 5 ] || fail "only ${#logs[@]} log records"
grep -laq '"log_type":"header"' "${logs[@]}" || fail "no header record"
grep -aq '"processes_id":46' "${logs[@]}" || fail "the header does not name process 46"
[ "$(grep -la '"log_type":"step"' "${logs[@]}" | wc -l)" -ge 3 ] || fail "fewer than three step records"
grep -laq '"log_type":"status"' "${logs[@]}" || fail "no closing status record"
no_token_in "$data" "$work/state"
echo "PASS"
