#!/usr/bin/env bash
# Every tool in tools/ answers --help and -h with its usage on standard
# output, exit code 0 and nothing else. Each runs with an empty PATH, so
# that any program it started (an installer, a build) would fail the test,
# from an empty folder that must stay empty; the source tree must not
# change either.
#   help_test.sh SOURCE_DIR MAKE_WIN_RESOURCES MAKE_ICONS
set -euo pipefail

source_dir=$1
make_win_resources=$2
make_icons=$3

# The command of each tool, then the start of its usage.
tools=(
  "$BASH $source_dir/tools/check.sh|usage: bash tools/check.sh"
  "$BASH $source_dir/tools/check_arm64.sh|usage: bash tools/check_arm64.sh"
  "$BASH $source_dir/tools/build-windows.sh|usage: bash tools/build-windows.sh"
  "$BASH $source_dir/tools/build-web.sh|usage: bash tools/build-web.sh"
  "$BASH $source_dir/tools/demo.sh|usage: bash tools/demo.sh"
  "$BASH $source_dir/tools/install-deps.sh|usage: bash tools/install-deps.sh"
  "$BASH $source_dir/tools/wine_run.sh|usage: tools/wine_run.sh"
  "$make_win_resources|usage: lightsource-make-win-resources"
  "$make_icons|usage: lightsource-make-icons"
  "$(python3 -c 'import sys; print(sys.executable)') $source_dir/tools/measure_pacing.py|usage: tools/measure_pacing.py"
  "$(python3 -c 'import sys; print(sys.executable)') $source_dir/tools/measure_cpu.py|usage: tools/measure_cpu.py"
  "$(python3 -c 'import sys; print(sys.executable)') $source_dir/tools/measure_jobs.py|usage: tools/measure_jobs.py"
  "$(python3 -c 'import sys; print(sys.executable)') $source_dir/tools/measure_resources.py|usage: tools/measure_resources.py"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"
# tools/ as it stands, and the names at the top of the tree (build folders
# apart: other tests write into them meanwhile).
tree_state() {
  ls -la --time-style=full-iso "$source_dir/tools"
  local entry
  for entry in "$source_dir"/* "$source_dir"/.[!.]*; do
    [[ ${entry##*/} == build* ]] || echo "${entry##*/}"
  done
}
tree_state >"$work/tree-before"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for entry in "${tools[@]}"; do
  command=${entry%%|*}
  usage=${entry#*|}
  for option in --help -h; do
    status=0
    # The command is split at its blanks on purpose: no path here has any.
    # shellcheck disable=SC2086
    (cd "$work/empty" && env -i PATH=/nonexistent $command "$option" >"$work/out" 2>"$work/err") || status=$?
    what="$command $option"
    [[ $status == 0 ]] || fail "$what: exit code $status"
    [[ ! -s "$work/err" ]] || fail "$what: wrote to standard error: $(head -c 300 "$work/err")"
    [[ $(head -n 1 "$work/out") == "$usage"* ]] || fail "$what: usage does not start with '$usage': $(head -c 300 "$work/out")"
    (($(wc -l <"$work/out") >= 2)) || fail "$what: no more than a usage line"
    [[ -z $(ls -A "$work/empty") ]] || fail "$what: left files in the working folder: $(ls -A "$work/empty")"
    rm -rf "${work:?}/empty" && mkdir "$work/empty"
  done
done

tree_state >"$work/tree-after"
diff "$work/tree-before" "$work/tree-after" >/dev/null || fail "the source tree changed: $(diff "$work/tree-before" "$work/tree-after")"

if ((failures > 0)); then
  echo "$failures failures"
  exit 1
fi
echo "${#tools[@]} tools answer --help and -h"
