#!/usr/bin/env bash
# Catalogue replies the demo data never gives, answered by platform-sim's canned replies: a lookup
# by id refused as maintenance and found as inspection, a list announcing more processes than it
# lists, an equipment success without "assets", and a saved copy whose revision the platform has
# changed since it was downloaded.
set -euo pipefail
drive=$1
source "$(dirname "$0")/sim_harness.sh" "$2"

data=$work/data
run_drive() {
  "$drive" --data-dir "$data" --reachability online "$PLATFORM_SIM_LINK" 2>"$work/drive.err" ||
    { cat "$work/drive.err"; fail "driver failed"; }
}
# The platform's own reply to a request, as the module would get it.
api_get() { curl -sfS -H "Authorization: $PLATFORM_SIM_TOKEN" "$PLATFORM_SIM_URL$1"; }
# canned PATH QUERY_PIECE BODY: the next requests of PATH whose query holds the piece get BODY.
canned() {
  sim_admin POST /__admin/faults \
    "$(jq -nc --arg p "$1" --arg q "$2" --arg b "$3" '{kind: "reply", path: $p, query: $q, body: $b, count: 20}')" >/dev/null
}
name_search() {
  printf 'click btSearch\nrun 0.7\nclick %s\nrun 0.5\ntype inputName %s\nclick btSearchName\nrun 1.5\nscreen\n' "$1" "$2"
}
count_of() { jq --arg n "$2" '[.nodes[] | select(.name == $n)] | length' <<<"$1"; }

# "Pump" lists one maintenance process; the reply announces four: only the listed one is added.
listed=$(api_get '/processes?process_type_id=1&name=Pump')
[ "$(jq '.processes | length' <<<"$listed")" = 1 ] || fail "the demo data changed: $listed"
canned /processes name=Pump "$(jq -c '.total_records = 4' <<<"$listed")"
# An equipment search answered "S" with no "assets" at all.
canned /global/assets name=Gear '{"result":{"type":"S","code":"200","description":"OK"},"total_records":1}'
# Process 41 looked up as maintenance gets an "E"; as inspection, the process.
canned /processes/41 process_type_id=1 '{"result":{"type":"E","code":"404","description":"Process 41 not found"}}'
out=$(run_drive <<CMDS
until Home 10
run 1
click checkInstructionOff
click btCloseInstructions
run 0.5
click btSearch
run 0.7
click btPlaneCodeSearch
run 0.5
type inputCode 41
click btSearchCode
run 1.5
screen
click btCloseResult
run 0.7
$(name_search btNamePlaneSearch Pump)
click btCloseResult
run 0.7
$(name_search btNameEquipSearch Gear)
quit
CMDS
)
byid=$(sed -n 1p <<<"$out")
names=$(sed -n 2p <<<"$out")
equipment=$(sed -n 3p <<<"$out")
[ "$(shown_text "$byid" titleProcess)" = "Pump inspection" ] || fail "41 not found as inspection: $byid"
is_shown "$byid" iconInspection || fail "no inspection icon after the maintenance refusal: $byid"
! is_shown "$byid" panelModal || fail "the maintenance refusal was shown: $byid"
types=$(sim_admin GET '/__admin/requests?path=/processes/41' | jq -r '[.requests[].query // "" | capture("process_type_id=(?<t>[0-9])").t] | join(",")')
[ "$types" = 1,2 ] || fail "lookup of 41 asked types $types"
[ "$(count_of "$names" processItem)" = 1 ] || fail "not exactly the listed process: $names"
[ "$(shown_text "$names" titleProcess)" = "Pump lubrication" ] || fail "name search: $names"
! is_shown "$names" panelModal || fail "a message over the listed process: $names"
[ "$(shown_text "$equipment" textProblem)" = "Não foi possível identificar o erro ocorrido. Tente novamente." ] ||
  fail "no unidentified-error message for an equipment reply without assets: $equipment"
[ "$(count_of "$equipment" equipmentItem)" = 0 ] || fail "equipment items from a reply without assets"

# Process 46 downloaded; the platform then reports its revision updated at another time: the
# details offer Download again, and downloading replaces the saved copy.
details() {
  printf 'click btSearch\nrun 0.7\nclick btPlaneCodeSearch\nrun 0.5\ntype inputCode 46\nclick btSearchCode\nrun 1.5\nclick processItem\nrun 1.5\nscreen\n'
}
# The details of 46, then Download: two screens, the details and what the download left.
details_then_download() {
  run_drive <<CMDS
until Home 10
run 0.5
$(details)
click btDownloadResume
until-gone panelDownload 30
screen
quit
CMDS
}
out=$(details_then_download)
is_shown "$(sed -n 2p <<<"$out")" btExecuteResume || fail "process 46 not downloaded: $out"
saved=$(find "$data/process" -name '46.kro' | head -1)
[ -n "$saved" ] || fail "no saved copy of 46"
before=$(sha256sum <"$saved")
out=$(run_drive <<CMDS
until Home 10
run 0.5
$(details)
quit
CMDS
)
is_shown "$out" btExecuteResume || fail "the saved copy of the same revision is not offered for execution: $out"
! is_shown "$out" btDownloadResume || fail "Download offered for an unchanged revision"

process=$(api_get '/processes/46?process_type_id=1&active=1')
canned /processes/46 '' "$(jq -c '.process.revisions[].updated_at = "2025-12-01 08:00:00"' <<<"$process")"
out=$(details_then_download)
changed=$(sed -n 1p <<<"$out")
is_shown "$changed" btDownloadResume || fail "Download not offered for a changed revision: $changed"
! is_shown "$changed" btExecuteResume || fail "Execute offered for a changed revision: $changed"
is_shown "$(sed -n 2p <<<"$out")" btExecuteResume || fail "the new download did not finish: $out"
[ "$(sha256sum <"$saved")" != "$before" ] || fail "the saved copy was not replaced"
grep -qF '2025-12-01 08:00:00' "$saved" || fail "the saved copy does not hold the new revision date"
echo "PASS"
