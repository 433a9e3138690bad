#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for a set time, one after another, starting from the
# committed seeds and reproducers. New inputs are kept in the build folder; a target that finds a
# fault leaves it in build_dir/artifacts and makes the run fail.
set -uo pipefail
build_dir=${1:?usage: fuzz.sh BUILD_DIR SECONDS [TARGET...]}
seconds=${2:?usage: fuzz.sh BUILD_DIR SECONDS [TARGET...]}
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(sprite config match numbers object view_object animation particle path connection
    recording)
fi

# The longest input each target is given. The configuration, path and object readers look each
# key up in the whole text, so their cost grows faster than their input; a kilobyte holds every
# key with room to spare, and a sprite file of a few frames fits in four. Lines beyond the
# readers' 64 KiB limit are tried by the committed reproducers, which `make test` replays whole.
max_len_of() {
  case $1 in
    config | path | object | particle | view_object) echo 1024 ;;
    sprite) echo 4096 ;;
    *) echo 65536 ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ALSOFT_DRIVERS=null
failed=()
mkdir -p "$build_dir/artifacts"
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  inputs=("$here/fuzz/corpus/$target")
  [[ -d "$here/fuzz/regressions/$target" ]] && inputs+=("$here/fuzz/regressions/$target")
  echo "== $target: $seconds s"
  log="$build_dir/$target.log"
  "$build_dir/fuzz/${target}_fuzz" "$corpus" "${inputs[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len_of "$target")" -print_final_stats=1 \
    -artifact_prefix="$build_dir/artifacts/$target-" >"$log" 2>&1
  status=$?
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log"
  if [[ $status -ne 0 ]]; then
    echo "$target found a fault (exit $status); see $log"
    failed+=("$target")
  fi
done
if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "fuzzing found nothing in ${#targets[@]} targets"
