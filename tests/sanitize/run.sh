#!/usr/bin/env bash
# Runs one label's test executables (unit or display) of a -DTVL_SANITIZE=ON build with leak
# checking, each once, all its tests in one process in a shuffled order: a test that leans on
# what another left, or leaves something that breaks another, fails here. Any ASan, LSan or UBSan
# report, or a failed test, fails the run. The order's seed is printed; TVL_TEST_SEED=<seed>
# runs that order again.
# Usage: run.sh <sanitizer build> <label> <executable, relative to the build>...
set -euo pipefail
build=$1; label=$2; shift 2
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$build/CTestTestfile.cmake" ] || { echo "sanitizer build $build was not built"; exit 1; }
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$here/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1
export ALSOFT_DRIVERS=null TVL_TEST=1
# Mesa unloads its software driver when the display closes (display tests, and the unit tests
# that open a window); blocks that only the driver's globals point at then look leaked (lsan.supp
# says how that was shown). Preloaded, it is never unloaded, so those stay reachable and its
# frames keep their names. The preload comes before ASan's runtime
# in the library list, which is harmless here: the driver defines no allocator.
driver=/usr/lib/$(gcc -dumpmachine)/dri/swrast_dri.so
if [ -f "$driver" ]; then
  export LD_PRELOAD=$driver ASAN_OPTIONS=$ASAN_OPTIONS:verify_asan_link_order=0
fi
seed=${TVL_TEST_SEED:-$((RANDOM % 99999 + 1))}
echo "Test order seed: $seed"
# The executables run side by side, each into its own log, printed in turn.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
for exe in "$@"; do
  [ -x "$build/$exe" ] || { echo "$build/$exe was not built ($label)"; exit 1; }
done
pids=()
for exe in "$@"; do
  (cd "$(dirname "$build/$exe")" &&
     exec "./$(basename "$exe")" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1) \
    >"$logs/$(basename "$exe").log" 2>&1 &
  pids+=($!)
done
failed=0
i=0
for exe in "$@"; do
  status=0
  wait "${pids[$i]}" || status=$?
  i=$((i + 1))
  name=$(basename "$exe")
  if [ "$status" -ne 0 ]; then
    echo "=== $name failed (exit $status):"
    cat "$logs/$name.log"
    failed=1
  else
    echo "=== $name: $(grep -E '^\[  PASSED  \]' "$logs/$name.log")"
  fi
done
exit $failed
