#!/usr/bin/env bash
# A hostile platform: every outside text a screen of the demo's road shows (the link's user name,
# the process, asset and user names, the step names and texts, the tool's name, a refusal's
# description) carries an image tag that names a listener on another port of this machine. The
# application walks the road offscreen; the listener must receive nothing, and the texts are shown
# as written (see the screenshots the test leaves in the build folder).
#
#   hostile_platform_test.sh APP PLATFORM_SIM DEMO_DATA_SET SCREENSHOT_FOLDER
set -euo pipefail
app=$1
sim=$2
demo=$3
keep=$4
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"

# The listener: notes every connection and the first line of what arrives on it.
python3 - "$work/listener.port" "$work/listener.log" <<'PY' &
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
while True:
    conn, _ = server.accept()
    conn.settimeout(2)
    try:
        first = conn.recv(200).split(b"\r\n")[0].decode("latin-1")
    except OSError:
        first = "(nothing read)"
    with open(sys.argv[2], "a") as log:
        log.write("connection: " + first + "\n")
    conn.close()
PY
listener=$!
trap 'kill "$listener" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 250); do [ -s "$work/listener.port" ] && break; sleep 0.02; done
[ -s "$work/listener.port" ] || fail "the listener did not start"
port=$(cat "$work/listener.port")
touch "$work/listener.log"
# An image named by a quoted and by a bare address, in front of a text.
hostile() { printf '<img src="http://127.0.0.1:%s/%s"><IMG SRC=http://127.0.0.1:%s/%s-bare>' "$port" "$1" "$port" "$1"; }

# The demo data set with the markup in every text of process 46 (and its asset, which process 41
# names too).
set_data=$work/hostile-data
cp -r "$demo" "$set_data"
asset="$(hostile asset)Pump P-101"
for p in "$set_data"/processes/*/process.json; do
  jq --arg asset "$asset" 'if .assets.id == 101 then .assets.name = $asset else . end' "$p" >"$p.new" && mv "$p.new" "$p"
done
jq --arg asset "$asset" 'map(if .id == 101 then .name = $asset else . end)' "$set_data/assets.json" >"$work/a" &&
  mv "$work/a" "$set_data/assets.json"
process=$set_data/processes/46/process.json
jq --arg h "$(hostile process)" --arg u "$(hostile user)" '
  .name = $h + .name | .created_by_user.name = $u + .created_by_user.name
  | .updated_by_user.name = $u + .updated_by_user.name
  | .revisions |= map(.created_by_user.name = $u + .created_by_user.name
                      | .updated_by_user.name = $u + .updated_by_user.name)' "$process" >"$work/p" && mv "$work/p" "$process"
steps=$set_data/processes/46/revisions/13/steps.json
jq --arg s "$(hostile step)" --arg c "$(hostile content)" '
  map(.name = $s + .name | .title = $s + .title
      | .contents |= map(with_entries(if (.key == "name" or .key == "title" or .key == "content_long")
                                         and (.value | type) == "string" and .value != ""
                                      then .value = $c + .value else . end)))' "$steps" >"$work/s" && mv "$work/s" "$steps"
grep -q "127.0.0.1:$port/content" "$steps" || fail "the hostile data set was not made"

SIM_DATA=$set_data
# shellcheck source=sim_harness.sh
source "$(dirname "$0")/sim_harness.sh" "$sim"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
link="$PLATFORM_SIM_LINK?user_name=$(hostile link-user)Ana Souza?customer_name=$(hostile link-customer)ACME"

# 1. The whole road: search, details, download, the run to its end, back home.
"$app" --data-dir "$work/data" --reachability online --screenshot-dir "$work/road" --demo-road 46 --quit-after 150 \
  "$link" >"$work/road.out" 2>"$work/road.err" || { tail -5 "$work/road.err"; fail "the road was not walked to its end"; }
stages=(intro home search-menu code-dialog results details download downloaded process end home-again)
for i in "${!stages[@]}"; do
  shot=$(printf '%s/%02d-%s.png' "$work/road" $((i + 1)) "${stages[$i]}")
  [ -s "$shot" ] || fail "no screenshot of the stage ${stages[$i]}"
done
grep -aq "127.0.0.1:$port/process" "$work/data/process/46.kro" || fail "the saved process does not hold the name as sent"

# 2. The lookup of process 46 refused with a description that names the listener: the road stops
# at the results, with the message shown.
sim_admin POST /__admin/faults "$(jq -cn --arg d "$(hostile refusal)Em manutenção" \
  '{kind: "refuse", path: "/processes/46", count: -1, description: $d}')" >/dev/null
if "$app" --data-dir "$work/data-refused" --reachability online --screenshot-dir "$work/refused" --demo-road 46 \
  --quit-after 150 "$link" >"$work/refused.out" 2>"$work/refused.err"; then
  fail "the road went on past a refused lookup"
fi
grep -q 'processItem' "$work/refused.err" || { cat "$work/refused.err"; fail "the road did not stop at the results"; }
stopped=$(ls "$work/refused/"*-stopped.png 2>/dev/null | head -1 || true)
[ -s "$stopped" ] || fail "no screenshot of where the road stopped"
refused=$(sim_admin GET '/__admin/requests?path=/processes/46' | jq '[.requests[] | select(.fault == "refuse")] | length')
[ "$refused" -ge 1 ] || fail "the lookup was not refused"

# Nothing reached the listener, and the window never even asked for it.
[ ! -s "$work/listener.log" ] || fail "the listener was reached: $(cat "$work/listener.log")"
! grep -h 'the window asked for' "$work/road.err" "$work/refused.err" || fail "the window asked for an address a text named"
no_token_in "$work/data" "$work/state" "$work/road.out" "$work/refused.out"

mkdir -p "$keep"
cp "$work/road/"*.png "$keep/"
cp "$stopped" "$keep/refused-stopped.png"
echo "PASS (screenshots in $keep)"
