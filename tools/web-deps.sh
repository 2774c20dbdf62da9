#!/usr/bin/env bash
# Builds the browser build's libraries once, from Debian's source packages, into a cache outside
# the repo: emscripten's own ports download from the internet, which this machine cannot reach.
#   tools/web-deps.sh            (prints the cache folder's prefix on its last line)
# HOLDFAST_WEB_CACHE moves the cache (default ~/.cache/holdfast-web); HOLDFAST_JOBS limits jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

CACHE="${HOLDFAST_WEB_CACHE:-$HOME/.cache/holdfast-web}"
PREFIX="$CACHE/prefix"
JOBS="${HOLDFAST_JOBS:-4}"
STAMP="$PREFIX/.holdfast-deps-1"

# Debian's header-only libraries serve the browser build too, seen through a folder of their own
# so that the machine's C library headers never shadow emscripten's.
link_headers() {
  mkdir -p "$PREFIX/include/debian"
  for d in CLI fmt glm nlohmann spdlog stb tweeny; do
    [ -d "/usr/include/$d" ] && ln -sfn "/usr/include/$d" "$PREFIX/include/debian/$d"
  done
}

if [ -f "$STAMP" ]; then
  link_headers
  echo "$PREFIX"
  exit 0
fi

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(emscripten dpkg-dev nlohmann-json3-dev libstb-dev libglm-dev libtweeny-dev
  libspdlog-dev libfmt-dev libcli11-dev fonts-dejavu-core chromium python3)
missing=()
# Node may come from elsewhere than Debian; only ask apt for it when there is none.
command -v npm >/dev/null || missing+=(npm)
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}" >&2
  if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}" >&2; then
    $SUDO apt-get update >&2
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}" >&2
  fi
fi

# apt-get source needs a deb-src line; add one of our own rather than edit the machine's lists.
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | $SUDO tee /etc/apt/sources.list.d/holdfast-src.sources >/dev/null
  $SUDO apt-get update >&2
fi

mkdir -p "$CACHE/src" "$PREFIX"
fetch() { # package -> source folder
  local pkg="$1" dir
  dir="$(find "$CACHE/src" -maxdepth 1 -type d -name "$2-*" | head -1)"
  if [ -z "$dir" ]; then
    (cd "$CACHE/src" && apt-get source --download-only "$pkg" >&2 &&
      for d in *.dsc; do dpkg-source --no-check -x "$d" >&2 || true; done)
    dir="$(find "$CACHE/src" -maxdepth 1 -type d -name "$2-*" | head -1)"
  fi
  echo "$dir"
}

# Emscripten's config lives in the user's home on Debian; the first run writes it.
emcc --version >/dev/null 2>&1 || true
COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX"
  -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF)

build() { # name srcdir extra-args...
  local name="$1" src="$2"
  shift 2
  [ -f "$PREFIX/.built-$name" ] && return 0
  echo "web-deps: building $name" >&2
  rm -rf "$CACHE/build/$name"
  emcmake cmake -S "$src" -B "$CACHE/build/$name" "${COMMON[@]}" "$@" >&2
  cmake --build "$CACHE/build/$name" -j"$JOBS" >&2
  cmake --install "$CACHE/build/$name" >&2
  touch "$PREFIX/.built-$name"
}

# SDL2's CMake build is far quicker than its configure script; only video, events, audio and
# timers are needed in a browser.
build sdl2 "$(fetch libsdl2 libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
build freetype "$(fetch freetype freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf "$(fetch libsdl2-ttf libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DBUILD_SHARED_LIBS=OFF
build bullet "$(fetch bullet bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF

link_headers
touch "$STAMP"
echo "$PREFIX"
