#!/usr/bin/env bash
# Sets up what the browser build needs and does nothing for what is already there:
#   1. the Debian packages: Emscripten (the compiler), Chromium (the browser tests), Node (puppeteer);
#   2. SDL2, Bullet and GLU's tessellator for wasm, built once from Debian's own source packages into
#      build/web-deps/prefix (Emscripten's ports would download from the internet);
#   3. the browser tests' Node packages, from the committed lockfile.
# The source packages come through a deb-src list and an apt state folder of the project's own, for
# the same archive the machine already installs from, so the system's lists stay untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten runs its tools on Node, and finds their packages (acorn) in Debian's folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); fi
fi

# 1. Packages.
missing=()
for p in emscripten chromium cmake ninja-build sox libsox-fmt-base; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ] && [ ${#sudo_cmd[@]} -eq 0 ]; then
    echo "web-setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
  echo "web-setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# 2. Libraries for wasm. Each is built once; a stamp file marks a finished build.
quietly() {  # quietly LOG COMMAND...: the command's output goes to LOG, shown when it fails
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web-setup: failed: $* (whole log: $log)" >&2
    exit 1
  fi
}

fetch_sources() {
  local apt=$deps/apt
  if ls "$deps"/libsdl2_*.orig.tar.* "$deps"/bullet_*.orig.tar.* "$deps"/libglu_*.orig.tar.* >/dev/null 2>&1; then
    return
  fi
  mkdir -p "$apt/lists/partial"
  local sources=/etc/apt/sources.list.d/debian.sources uri suite
  uri=$(awk '/^URIs:/ {print $2; exit}' "$sources" 2>/dev/null || true)
  suite=$(awk '/^Suites:/ {print $2; exit}' "$sources" 2>/dev/null || true)
  if [ -z "$uri" ]; then
    # Older machines list their archive in sources.list rather than a deb822 file.
    read -r uri suite < <(awk '$1 == "deb" {print $2, $3; exit}' /etc/apt/sources.list 2>/dev/null || true)
  fi
  if [ -z "$uri" ] || [ -z "$suite" ]; then
    echo "web-setup: found no Debian archive in $sources or /etc/apt/sources.list" >&2; exit 1
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suite" > "$apt/src.sources"
  local opts=(-o Dir::Etc::SourceParts="$apt" -o Dir::Etc::SourceList=/dev/null -o Dir::State::Lists="$apt/lists")
  echo "web-setup: fetching the sources of SDL2, Bullet and GLU from $uri ($suite)"
  apt-get "${opts[@]}" update -qq
  # Only the upstream tarballs: the builds below need none of Debian's packaging.
  (cd "$deps" && apt-get "${opts[@]}" source --download-only --tar-only -qq libsdl2 bullet libglu 2>&1 |
     grep -v "unsandboxed" || true)
  ls "$deps"/libsdl2_*.orig.tar.* "$deps"/bullet_*.orig.tar.* "$deps"/libglu_*.orig.tar.* >/dev/null
}

unpack() {  # unpack NAME TARBALL-GLOB: the tarball into $deps/src/NAME
  local name=$1 tarball
  tarball=$(ls $2 | head -n 1)
  rm -rf "$deps/src/$name"
  mkdir -p "$deps/src/$name"
  tar -xf "$tarball" -C "$deps/src/$name" --strip-components=1
}

build_sdl2() {
  [ -f "$deps/sdl2.done" ] && return
  unpack sdl2 "$deps/libsdl2_*.orig.tar.*"
  quietly "$deps/sdl2.log" emcmake cmake -S "$deps/src/sdl2" -B "$deps/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  quietly "$deps/sdl2.log" ninja -C "$deps/build/sdl2" -j "$jobs" install
  touch "$deps/sdl2.done"
}

build_bullet() {
  [ -f "$deps/bullet.done" ] && return
  unpack bullet "$deps/bullet_*.orig.tar.*"
  quietly "$deps/bullet.log" emcmake cmake -S "$deps/src/bullet" -B "$deps/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
  quietly "$deps/bullet.log" ninja -C "$deps/build/bullet" -j "$jobs" BulletDynamics BulletCollision LinearMath
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$deps/build/bullet/src/BulletDynamics/libBulletDynamics.a" \
     "$deps/build/bullet/src/BulletCollision/libBulletCollision.a" \
     "$deps/build/bullet/src/LinearMath/libLinearMath.a" "$prefix/lib/"
  (cd "$deps/src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  touch "$deps/bullet.done"
}

# GLU's polygon tessellator only (the letters' caps); the rest of GLU draws with legacy GL.
build_glu_tess() {
  [ -f "$deps/glu.done" ] && return
  unpack glu "$deps/libglu_*.orig.tar.*"
  local src=$deps/src/glu/src/libtess out=$deps/build/glu
  mkdir -p "$out" "$prefix/lib" "$prefix/include/GL"
  local objs=()
  # The sources GLU's own build compiles for libtess (priorityq-heap.c is included by priorityq.c).
  for name in dict geom memalloc mesh normal priorityq render sweep tess tessmono; do
    local c=$src/$name.c
    quietly "$deps/glu.log" emcc -O2 -DNDEBUG -include limits.h -I"$deps/src/glu/include" -I"$src" -I"$deps/src/glu/src/include" -c "$c" -o "$out/$(basename "$c" .c).o"
    objs+=("$out/$(basename "$c" .c).o")
  done
  rm -f "$prefix/lib/libGLUtess.a"
  quietly "$deps/glu.log" emar rcs "$prefix/lib/libGLUtess.a" "${objs[@]}"
  cp "$deps/src/glu/include/GL/glu.h" "$prefix/include/GL/"
  touch "$deps/glu.done"
}

if [ ! -f "$deps/sdl2.done" ] || [ ! -f "$deps/bullet.done" ] || [ ! -f "$deps/glu.done" ]; then
  mkdir -p "$deps"
  fetch_sources
  start=$(date +%s)
  build_sdl2
  build_bullet
  build_glu_tess
  echo "web-setup: SDL2, Bullet and GLU's tessellator built for wasm in $(( $(date +%s) - start )) s"
fi

# 3. The browser tests' Node packages.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "web-setup: installing the browser tests' Node packages"
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
