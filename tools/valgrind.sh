#!/usr/bin/env bash
# valgrind memcheck on a whole automatic analysis (quorv GUADALUP.DAT /A) and
# a frequency chart saved as PNG, run in a tmux terminal with the keys fed in:
# a key after the analysis, the chart (Alt+C, Enter, Enter, a key), then Alt+F4
# and Alt+Y. Then every test executable labelled unit or dialog (the pure code
# and the commands on the fake console) runs whole under memcheck, in parallel.
# Fails on any memcheck error or a definite or indirect leak.
#
#   bash tools/valgrind.sh              # build/bin/quorv (built when missing)
#   VALGRIND_BUILD_DIR=build-x bash tools/valgrind.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

build="${VALGRIND_BUILD_DIR:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target quorv >/dev/null
bin="$root/$build/bin/quorv"
[ -x "$bin" ] || bin="$build/bin/quorv"

work="$(mktemp -d)"
server="quorv-valgrind-$$"
tm() { LANG=C.UTF-8 tmux -u -L "$server" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

cp examples/GUADALUP.DAT "$work/"
mkdir "$work/charts"
sed "s|^ChartDir=.*|ChartDir=$work/charts\r|" Quorv.INI >"$work/Quorv.INI"
log="$work/valgrind.log"

run="valgrind --error-exitcode=1 --suppressions=$root/tools/valgrind.supp --leak-check=full --errors-for-leak-kinds=definite,indirect"
run+=" --log-file=$log $bin GUADALUP.DAT /A; echo \$? > $work/status"
tm new-session -d -x 80 -y 25 -s v -c "$work" "$run"

fail() {
  echo "valgrind.sh: $1"
  tm capture-pane -t v -p 2>/dev/null || true
  [ -f "$log" ] && tail -n 40 "$log"
  exit 1
}
# Waits (at most $2 seconds) until the screen shows $1.
wait_for() {
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    tm capture-pane -t v -p 2>/dev/null | grep -qF -- "$1" && return 0
    [ -f "$work/status" ] && fail "the program ended before showing '$1'"
    sleep 0.1
  done
  fail "timed out waiting for '$1'"
}
keys() { tm send-keys -t v "$@"; }

wait_for "Please press anykey to continue" 90
keys Space
wait_for "Quorvane 0.53   by the Quorvane developers" 30
keys M-c
wait_for "Frequency Chart" 30
keys Enter
wait_for "Graphic Color Set" 30
keys Enter
# The chart covers the status line while it waits for its key.
for ((i = 0; i < 300; i++)); do
  tm capture-pane -t v -p | grep -qF "<DATA=Sample>" || break
  sleep 0.1
done
compgen -G "$work/charts/FREQ*.PNG" >/dev/null || fail "no chart was saved"
keys Space
wait_for "<DATA=Sample>" 30
keys M-F4
wait_for "Do you readly want to exit" 30
keys M-y
for ((i = 0; i < 600; i++)); do
  [ -s "$work/status" ] && break
  sleep 0.1
done
[ -s "$work/status" ] || fail "the program did not end"

status="$(cat "$work/status")"
grep -E "ERROR SUMMARY|lost:|reachable:|All heap blocks" "$log" || true
[ "$status" = 0 ] || fail "exit status $status"
grep -q "ERROR SUMMARY: 0 errors" "$log" || fail "memcheck reported errors"
if ! grep -q "All heap blocks were freed" "$log"; then
  grep -q "definitely lost: 0 bytes" "$log" || fail "memory definitely lost"
  grep -q "indirectly lost: 0 bytes" "$log" || fail "memory indirectly lost"
fi
echo "valgrind: the program: no errors, no leaks"

cmake --build "$build" >/dev/null
# The test executables (not other commands such as the layer fence's build).
tests_dir="$(cd "$build" && pwd)/tests/"
mapfile -t exes < <(ctest --test-dir "$build" -N -V -L '^(unit|dialog)$' |
  sed -n 's/^[0-9]*: Test command: \([^ ]*\).*/\1/p' | grep -F "$tests_dir" | sort -u)
((${#exes[@]})) || fail "no unit or dialog tests found in $build"
mkdir "$work/tests"
failed=0
printf '%s\n' "${exes[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'valgrind --error-exitcode=1 --suppressions="$3" --leak-check=full --errors-for-leak-kinds=definite,indirect -q "$1" \
     >"$2/$(basename "$1").log" 2>&1 || { echo "valgrind.sh: $(basename "$1") failed"; tail -n 40 "$2/$(basename "$1").log"; exit 1; }' \
  _ {} "$work/tests" "$root/tools/valgrind.supp" || failed=1
[ "$failed" = 0 ] || exit 1
echo "valgrind: ${#exes[@]} unit and dialog test executables: no errors, no leaks"
