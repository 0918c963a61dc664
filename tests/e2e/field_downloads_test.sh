#!/usr/bin/env bash
# Downloads on a field link, against platform-sim shaping what it sends: with the call poll held
# for the whole test, a search by code and a download complete; an empty medium is stored as
# received; a medium cut at half resumes from its half with a range request and ends
# byte-identical; a download cancelled half-way leaves no file of its own and the earlier saved
# copy byte for byte.
set -euo pipefail
drive=$1
kro=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/work_folder.sh"

# The demo data set, with a larger video to cut and an empty picture.
set_dir=$work/dataset
cp -r "$root/platform-sim/data/demo" "$set_dir"
head -c 400000 /dev/urandom >"$set_dir/media/41/c3.mp4"
: >"$set_dir/media/41/h2.jpg"
SIM_DATA=$set_dir
SIM_SOCKET_BUFFER=8192
source "$(dirname "$0")/sim_harness.sh" "$2"

# The poll is taken and never answered, for as long as the test runs.
sim_admin POST /__admin/faults '[{"kind":"stall","path":"/remote_assistant/*","count":-1},
  {"kind":"cut","path":"/media/41/c3.mp4","cut_at_fraction":0.5}]' >/dev/null

code_search() {
  printf 'click btSearch\nrun 0.7\nclick btPlaneCodeSearch\nrun 0.5\ntype inputCode %s\nclick btSearchCode\nrun 2\n' "$1"
}
data=$work/data
run_drive() {
  "$drive" --data-dir "$data" --reachability online "$PLATFORM_SIM_LINK" 2>>"$work/drive.err" ||
    { cat "$work/drive.err"; fail "driver failed"; }
}
listing() { (cd "$1" && find . -type f | sort | xargs -r sha256sum); }

out=$(run_drive <<CMDS
until Home 10
run 1
click checkInstructionOff
click btCloseInstructions
run 0.5
$(code_search 41)
screen
click processItem
run 2
click btDownloadResume
until-gone panelDownload 60
screen
quit
CMDS
)
found=$(sed -n 1p <<<"$out")
downloaded=$(sed -n 2p <<<"$out")
[ "$(shown_text "$found" titleProcess)" = "Pump inspection" ] || fail "the search by code did not complete: $found"
! is_shown "$downloaded" panelModal || fail "the download failed: $downloaded"
is_shown "$downloaded" btExecuteResume || fail "no Execute after the download: $downloaded"
# The poll went out and was never answered (platform-sim logs a request once it is answered).
polls=$(jq '[.nodes[] | select(.name == "callPoll") | .value] | first // 0 | floor' <<<"$downloaded")
[ "$polls" -ge 1 ] || fail "no poll was sent"
answered=$(sim_admin GET '/__admin/requests?path=/remote_assistant/*' | jq '[.requests[] | select(.status == 200)] | length')
[ "$answered" = 0 ] || fail "$answered polls were answered"

# The empty picture is stored as received; the cut video is whole, resumed from its half.
[ -f "$data/process/41-h2.jpg" ] && [ ! -s "$data/process/41-h2.jpg" ] || fail "the empty medium is not stored empty"
cmp -s "$data/process/41-c3.mp4" "$set_dir/media/41/c3.mp4" || fail "the resumed video is not the platform's"
ranges=$(sim_admin GET '/__admin/requests?path=/media/41/c3.mp4' | jq -r '[.requests[] | .range] | join(",")')
[ "$ranges" = ",bytes=200000-" ] || fail "the video was not resumed from its half: ranges '$ranges'"

# ---- Cancel half-way: an earlier copy stays byte for byte ----
# The saved copy looks older than the platform's revision, so the details offer Download again.
"$kro" dump "$data/process/41.kro" |
  jq 'if has("fields") then .fields.processRevisionsUpdatedAt = "2020-01-01 00:00:00"
      else .processRevisionsUpdatedAt = "2020-01-01 00:00:00" end' |
  "$kro" write ProcessSave "$data/process/41.kro.new" && mv "$data/process/41.kro.new" "$data/process/41.kro"
before_process=$(listing "$data/process")
before_pictograms=$(listing "$data/pictograms")
sim_admin DELETE /__admin/faults >/dev/null
sim_admin POST /__admin/faults '[{"kind":"stall","path":"/remote_assistant/*","count":-1},
  {"kind":"shape","path":"/media/*","rate":20000,"count":-1}]' >/dev/null
out=$(run_drive <<CMDS
until Home 10
run 0.5
$(code_search 41)
click processItem
run 2
screen
click btDownloadResume
run 3
screen
click btCancelDownload
run 2
screen
quit
CMDS
)
details=$(sed -n 1p <<<"$out")
running=$(sed -n 2p <<<"$out")
cancelled=$(sed -n 3p <<<"$out")
is_shown "$details" btDownloadResume || fail "no Download for a newer revision: $details"
is_shown "$running" panelDownload || fail "the download was not running when cancelled: $running"
is_shown "$running" btCancelDownload || fail "no Cancel on the download panel: $running"
! is_shown "$cancelled" panelDownload || fail "the panel stayed after Cancel: $cancelled"
! is_shown "$cancelled" panelModal || fail "Cancel showed a message: $cancelled"
is_shown "$cancelled" btDownloadResume || fail "no Download after Cancel: $cancelled"
[ "$(listing "$data/process")" = "$before_process" ] || fail "Cancel changed the saved copy"
[ "$(listing "$data/pictograms")" = "$before_pictograms" ] || fail "Cancel changed the pictograms"
[ -z "$(find "$data/downloads" -type f 2>/dev/null)" ] || fail "Cancel left files: $(find "$data/downloads" -type f)"

no_token_in "$work/state" "$work/drive.err" "$PLATFORM_SIM_LOG"
echo "field downloads passed ($polls polls held)"
