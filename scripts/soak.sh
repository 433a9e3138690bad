#!/usr/bin/env bash
# Plays the real game headless for a number of steps under the sanitizers of a test build, with
# the soak test's player, checking the game's invariants after every step.
set -euo pipefail
build_dir=${1:?usage: soak.sh BUILD_DIR STEPS}
steps=${2:?usage: soak.sh BUILD_DIR STEPS}
here=$(cd "$(dirname "$0")/.." && pwd)

export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0
export TQ_SOAK_STEPS=$steps
cd "$here"
start=$(date +%s)
"$build_dir/tests/game_tests" --gtest_filter='Soak.*'
echo "soak: $steps steps in $(($(date +%s) - start)) s"
