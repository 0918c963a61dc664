# Sourced by the end-to-end tests: the work folder $work (removed at exit) with the desktop's config
# and state folders (preferences, diagnostic log) inside it, and fail().
# Sourced twice (a test that lays files before it starts platform-sim), it keeps the first.
if [ -z "${work:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

fail() { echo "FAIL: $*"; exit 1; }

# install_revision FIXTURE_TOOL REVISION_DIR DATA_DIR EXPECTED_ID: lays a fixture revision into a
# data folder as a downloaded process and checks the id it got.
install_revision() {
  local got
  got=$("$1" install "$2" "$3")
  [ "$got" = "$4" ] || fail "fixture not installed (id $got)"
}
