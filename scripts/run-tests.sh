#!/usr/bin/env bash
# Runs the whole CTest suite of a build directory with what the tests need:
# a private Xvfb display for window tests and OpenAL Soft's null driver for audio.
set -euo pipefail
build_dir=${1:?usage: run-tests.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)

fifo_dir=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$fifo_dir/display" ]] && break
  sleep 0.1
done
if [[ ! -s "$fifo_dir/display" ]]; then
  echo "Xvfb did not start:" >&2
  cat "$fifo_dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$fifo_dir/display")"
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/tests/lsan.supp:print_suppressions=0

ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -j "$(nproc)"
