#!/usr/bin/env bash
# Installs the Debian packages Holdfast needs (only those missing), then configures and builds.
#   tools/setup.sh [build-dir] [extra cmake args...]
# HOLDFAST_JOBS limits the build's parallel jobs (default: every core).
# HOLDFAST_TARGETS names the targets to build (default: everything, tests and benchmarks too).
# Warnings are errors here, unlike a plain CMake build.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  xvfb xauth fonts-dejavu-core libfontconfig-dev libstb-dev libglm-dev libbullet-dev
  libtweeny-dev nlohmann-json3-dev libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev locales
  python3 python3-matplotlib
  mono-runtime mono-mcs libmono-corlib4.5-cil libmono-system4.0-cil libmono-system-core4.0-cil
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
    # A fresh machine has no package lists yet.
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
fi

# A locale with a decimal comma, so the tests can show that labels never take the machine's.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup: could not make the de_DE.UTF-8 locale" >&2
fi

BUILD_DIR="${1:-build}"
shift || true
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLDFAST_WERROR=ON "$@"
read -r -a targets <<< "${HOLDFAST_TARGETS:-all}"
cmake --build "$BUILD_DIR" -j "${HOLDFAST_JOBS:-$(nproc)}" --target "${targets[@]}"
