# Sourced by the end-to-end tests that talk to platform-sim:
#
#   source sim_harness.sh SIM_PROGRAM
#
# Makes the work folder $work (removed at exit) with the desktop's config and state folders in it,
# starts platform-sim on a free port of 127.0.0.1 with a temporary database and a token of this
# run, and stops it when the test's shell exits, failed or not. Then PLATFORM_SIM_URL,
# PLATFORM_SIM_TOKEN and PLATFORM_SIM_LINK (the demo user's hand-over link to it) are set.
# Needs bash, curl and jq. Run the driver as a child, never by exec: that skips the stop.

# shellcheck source=work_folder.sh
source "$(dirname "${BASH_SOURCE[0]}")/work_folder.sh"

# shellcheck source=../../scripts/platform-sim-run
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/platform-sim-run"
# SIM_DATA: another data set; SIM_SOCKET_BUFFER: platform-sim's socket buffers, small for a test
# of a slow link.
platform_sim_start --sim "$1" --token "e2e-token-$$-$RANDOM" ${SIM_DATA:+--data "$SIM_DATA"} \
  ${SIM_SOCKET_BUFFER:+--socket-buffer "$SIM_SOCKET_BUFFER"} || fail "platform-sim did not start"

# An admin path of platform-sim: sim_admin METHOD PATH [JSON].
sim_admin() {
  if [ $# -gt 2 ]; then
    curl -sfS -X "$1" -H 'Content-Type: application/json' --data "$3" "$PLATFORM_SIM_URL$2"
  else
    curl -sfS -X "$1" "$PLATFORM_SIM_URL$2"
  fi
}

# Fails when one of the files holds the session token; names the file, never the token.
no_token_in() {
  local f
  for f in "$@"; do
    if [ -e "$f" ] && grep -rqF -- "$PLATFORM_SIM_TOKEN" "$f"; then fail "the session token is in $f"; fi
  done
}

# The text of a shown node in the driver's `screen` output: shown_text SCREEN_JSON NAME.
shown_text() { jq -r --arg n "$2" '[.nodes[] | select(.name == $n) | .text // ""] | last // empty' <<<"$1"; }
# Whether a node is shown: is_shown SCREEN_JSON NAME.
is_shown() { jq -e --arg n "$2" 'any(.nodes[]; .name == $n)' <<<"$1" >/dev/null; }
