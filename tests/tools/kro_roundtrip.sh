#!/usr/bin/env bash
# Every record type goes through `tolmo-kro write` and comes back unchanged from `tolmo-kro dump`;
# a damaged file is reported by name while the good ones are still dumped.
set -u
kro=${1:?path to tolmo-kro}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() {  # type, dump line
    local type=$1 line=$2
    if ! printf '%s' "$line" | "$kro" write "$type" "$work/$type.kro"; then
        echo "FAIL: write $type"; failures=$((failures + 1)); return
    fi
    local got
    got=$("$kro" dump "$work/$type.kro")
    if [ "$got" != "$line" ]; then
        echo "FAIL: $type round trip"; echo "  want: $line"; echo "  got:  $got"; failures=$((failures + 1))
    fi
    # The fields object alone, written to stdout, gives the same bytes.
    local fields=${line#*\"fields\":}
    fields=${fields%\}}
    if ! printf '%s' "$fields" | "$kro" write "$type" | cmp -s - "$work/$type.kro"; then
        echo "FAIL: $type from fields on stdout"; failures=$((failures + 1))
    fi
}

check Ambient '{"type":"Ambient","fields":{"type":"qa","client":null}}'
check Instruction '{"type":"Instruction","fields":{"option":"YES"}}'
check ProcessSave '{"type":"ProcessSave","fields":{"processId":7,"processCustomersProcessesId":null,"processName":"Inspeção da bomba","processCertificationCycle":12,"processAssetsId":31,"processAssetsName":"Bomba 3","processProcessesTypesId":2,"processProcessesTypesName":"Inspection","processRevisionsId":99,"processRevisionsCreatedAt":"2024-01-02 03:04:05","processRevisionsUpdatedAt":"2024-02-03 04:05:06","processRevisionsDuration":"00:30","processRevisionsComplianceCheck":1,"processRevisionsSequential":0,"processRevisionsProcessesStatusId":3,"processRevisionsProcessesStatusName":"Published","processRevisionsCreatedByUserId":41,"processRevisionsCreatedByUserName":"Ana","processRevisionsUpdatedByUserId":42,"processRevisionsUpdatedByUserName":"Bruno","processCreatedByUserId":-43,"processCreatedByUserName":"Carla","processUpdatedByUserId":2147483647,"processUpdatedByUserName":"Davi","jsonDiagram":"{\"diagram\":[]}","jsonSteps":"[]"}}'
check PictogramsSave '{"type":"PictogramsSave","fields":{"json":"{\"total_records\":0,\"pictograms\":[]}"}}'
check LogSave '{"type":"LogSave","fields":{"logId":"0f8e2c1a-1111-4a2b-9c3d-abcdefabcdef","processId":7,"processRevisionsId":99,"jsonHeader":"{}","type":"Header"}}'

# A damaged file among good ones: named on stderr, non-zero exit, the good ones still dumped.
head -c 20 "$work/Instruction.kro" > "$work/broken.kro"
out=$("$kro" dump "$work/Ambient.kro" "$work/broken.kro" "$work/LogSave.kro" 2> "$work/err")
status=$?
if [ $status -eq 0 ]; then echo "FAIL: damaged file gave exit 0"; failures=$((failures + 1)); fi
if ! grep -q "broken.kro" "$work/err"; then echo "FAIL: message does not name the file"; cat "$work/err"; failures=$((failures + 1)); fi
if [ "$(printf '%s\n' "$out" | wc -l)" -ne 2 ]; then echo "FAIL: good files not dumped"; failures=$((failures + 1)); fi

# What is not a regular file is refused at once, never read: a FIFO without a writer, a device, a
# directory.
mkfifo "$work/fifo.kro"
for f in "$work/fifo.kro" /dev/zero "$work"; do
    if timeout 10 "$kro" dump "$f" 2> "$work/err"; then
        echo "FAIL: $f dumped"; failures=$((failures + 1))
    elif ! grep -q "not a regular file" "$work/err"; then
        echo "FAIL: $f: wrong message"; cat "$work/err"; failures=$((failures + 1))
    fi
done
# A record file above the size cap is refused without being decoded.
truncate -s 65M "$work/huge.kro"
if "$kro" dump "$work/huge.kro" 2> "$work/err" || ! grep -q "too large" "$work/err"; then
    echo "FAIL: oversized file"; cat "$work/err"; failures=$((failures + 1))
fi

# Bad input to write.
if printf '{"option":1}' | "$kro" write Instruction "$work/x.kro" 2>/dev/null; then
    echo "FAIL: wrongly typed field accepted"; failures=$((failures + 1))
fi
if printf '{}' | "$kro" write Nothing 2>/dev/null; then echo "FAIL: unknown type accepted"; failures=$((failures + 1)); fi
if "$kro" 2>/dev/null; then echo "FAIL: no arguments accepted"; failures=$((failures + 1)); fi

[ $failures -eq 0 ] && echo "tolmo-kro round trips" && exit 0
exit 1
