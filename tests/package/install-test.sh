#!/usr/bin/env bash
# Installs the built engine into a temporary prefix, checks that only the public headers are there,
# then builds a copy of examples/hello outside the tree twice: with CMake and
# find_package(Tarquel), and with the compiler and `pkg-config --cflags --libs tarquel`. Both
# programs must start headless and end with 0; the CMake one also runs in a window (on $DISPLAY)
# from a folder without a font file, drawing with the engine's own font. The other examples must
# build there too. The examples are also configured three times in a build folder inside their
# own folder, which must not nest their data into build/build.
set -euo pipefail
build_dir=${1:?usage: install-test.sh BUILD_DIR SOURCE_DIR}
source_dir=${2:?usage: install-test.sh BUILD_DIR SOURCE_DIR}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs hello headless for a few steps in its data folder; it must end with 0 and a clean log.
run_headless() {
  local program=$1 data_dir=$2 log=$work/$3.log
  printf 'headless:true,\n' >"$work/headless.txt"
  (cd "$data_dir" && TARQUEL_CONFIG="$work/headless.txt" TARQUEL_LOG="$log" "$program" 10) ||
    fail "$program ended with $?"
  grep -q '\*\* Game engine stopped \*\*' "$log" || fail "$program did not stop the engine: $(cat "$log")"
  if grep -i 'error' "$log"; then
    fail "$program logged errors"
  fi
}

# Runs hello in a window for a few steps in its data folder, which holds no font: it must end
# with 0 after drawing with the font built into the engine.
run_windowed() {
  local program=$1 data_dir=$2 log=$work/$3.log
  [[ ! -e "$data_dir/tq-font.ttf" ]] || fail "a font was copied into $data_dir"
  # Graphics drivers unloaded at exit would show as leaks of no known library in a sanitized build.
  (cd "$data_dir" && ASAN_OPTIONS=detect_leaks=0 TARQUEL_LOG="$log" "$program" 10) ||
    fail "$program ended with $?: $(cat "$log")"
  grep -q "Font file 'tq-font.ttf' not found; drawing with the built-in DejaVu Sans Mono Bold." \
    "$log" || fail "$program did not fall back to the built-in font: $(cat "$log")"
  grep -q '\*\* Game engine stopped \*\*' "$log" || fail "$program did not stop the engine: $(cat "$log")"
}

cmake --install "$build_dir" --prefix "$prefix" >"$work/install.txt" ||
  fail "install: $(cat "$work/install.txt")"
for installed in include/tarquel/tarquel.h include/tarquel/world/Object.h \
  lib/libtarquel.a lib/cmake/Tarquel/TarquelConfig.cmake lib/pkgconfig/tarquel.pc bin/tq-sprite \
  share/tarquel/DejaVuSansMono-Bold.ttf share/tarquel/DejaVuSansMono-Bold-LICENSE; do
  [[ -e "$prefix/$installed" ]] || fail "$installed not installed"
done

# Only the public headers are installed, and tarquel.h includes each of them.
include_dir=$prefix/include/tarquel
for internal in core/platform.h core/ErrorStreamLog.h core/EventRouter.h core/RepeatLimiter.h \
  core/logFormat.h graphics/CellBatch.h graphics/Screen.h graphics/WindowScreen.h \
  graphics/TerminalScreen.h graphics/TerminalSession.h graphics/terminalColor.h \
  graphics/terminalInfo.h graphics/SpriteReader.h graphics/SpriteProblem.h graphics/spriteLog.h \
  graphics/defaultFont.h input/HeldInput.h input/TerminalInput.h input/recording.h \
  audio/audioDevice.h network/sockets.h world/SpatialGrid.h path/OpenHeap.h path/NodeGraph.h \
  path/OccupancySnapshot.h path/OccupancyCache.h path/SharedOccupancy.h path/occupancyBlocks.h \
  loop/FramePacer.h loop/Recorder.h loop/ReplayInput.h loop/RecordReplay.h loop/worldState.h; do
  [[ ! -e "$include_dir/$internal" ]] || fail "internal header $internal installed"
done
while read -r header; do
  grep -q "^#include \"$header\"$" "$include_dir/tarquel.h" || fail "tarquel.h leaves out $header"
done < <(cd "$include_dir" && find . -name '*.h' ! -name tarquel.h | sed 's|^\./||')

cp -r "$source_dir/examples/hello" "$work/hello"

echo "== find_package(Tarquel)"
cmake -S "$work/hello" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Debug >"$work/configure.txt" || fail "configure: $(cat "$work/configure.txt")"
cmake --build "$work/cmake-build" -j 2 >"$work/build.txt" || fail "build: $(cat "$work/build.txt")"
run_headless "$work/cmake-build/hello" "$work/cmake-build" cmake
if [[ -n "${DISPLAY:-}" ]]; then
  run_windowed "$work/cmake-build/hello" "$work/cmake-build" cmake-window
else
  echo "no DISPLAY: the windowed run is left out"
fi

# The other examples build from the installed headers alone as well.
for example in pathfinding chat; do
  cp -r "$source_dir/examples/$example" "$work/$example"
  cmake -S "$work/$example" -B "$work/$example-build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Debug >"$work/configure-$example.txt" ||
    fail "configure $example: $(cat "$work/configure-$example.txt")"
  cmake --build "$work/$example-build" -j 2 >"$work/build-$example.txt" ||
    fail "build $example: $(cat "$work/build-$example.txt")"
done

echo "== pkg-config tarquel"
flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs tarquel)
# shellcheck disable=SC2086 # the flags are separate words
c++ -std=c++17 "$work/hello/main.cpp" -o "$work/hello/hello" $flags || fail "c++ $flags"
run_headless "$work/hello/hello" "$work/hello" pkg-config
echo "== the examples configured three times in a build folder inside their own"
for example in hello pathfinding chat; do
  cp -r "$source_dir/examples/$example" "$work/own-$example"
  for _ in 1 2 3; do
    cmake -S "$work/own-$example" -B "$work/own-$example/build" -DCMAKE_PREFIX_PATH="$prefix" \
      >"$work/configure-$example.txt" || fail "configure $example: $(cat "$work/configure-$example.txt")"
  done
  nested=$(find "$work/own-$example/build" -mindepth 1 -type d -name build)
  [[ -z "$nested" ]] || fail "$example's data copied into a nested build folder: $nested"
done
echo "both builds of hello linked, started headless and ended with 0; no example nests its build"

