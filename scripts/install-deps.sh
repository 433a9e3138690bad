#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and only those missing.
set -euo pipefail

# With the argument "fuzz", also what `make fuzz` needs: clang and its libFuzzer runtime.
packages=(
  cmake make g++ pkg-config
  libsfml-dev libx11-dev libxtst-dev libopenal-dev libncurses-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth xdotool x11-apps imagemagick tmux
)
if [[ ${1:-} == fuzz ]]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
