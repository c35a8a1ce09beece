#!/usr/bin/env bash
# Builds the browser's platform libraries (SDL2 and its image, text and sound
# add-ons, FreeType, Box2D) as static WebAssembly libraries from Debian's own
# source packages. Emscripten's "ports" would download them, and this machine
# reaches no network but the package registries.
#
# Each library is rebuilt only when its source version, emcc's version or its
# options change. SDL2's configure step asks emcc ~160 questions at about a
# second each; their answers are kept in tools/web/cmake-cache/, keyed by the
# SDL and emcc versions, so later configures take a second.
set -euo pipefail
source "$(dirname "$0")/env.sh"

"$WEB_ROOT/tools/ensure-packages.sh" "${WEB_PACKAGES[@]}"
mkdir -p "$WEB_SOURCES" "$WEB_DEPS" "$WEB_PREFIX/lib/pkgconfig" "$WEB_PREFIX/include"
EMCC_VERSION="$(emcc_version)"
CACHE_DIR="$WEB_ROOT/tools/web/cmake-cache"

# apt-get source needs deb-src entries; mirror the machine's Debian sources.
ensure_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Debian source packages are not reachable: add deb-src entries for your Debian mirror and run apt-get update." >&2
    exit 1
  fi
  web_note "adding deb-src entries that mirror the Debian apt sources"
  local out=/etc/apt/sources.list.d/clutchbound-deb-src.sources
  : >"$out"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ "$f" = "$out" ] && continue
    # Copy each stanza that names a Debian archive, as a deb-src stanza.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$out"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb [^#]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/clutchbound-deb-src.list || true
  fi
  apt-get update -qq
}

# Downloads and unpacks one Debian source package; prints its folder.
# Security-archive sources sometimes answer 404: fall back to older versions.
fetch_source() {
  local pkg="$1" dir="$WEB_SOURCES/$1"
  if [ -f "$dir/.unpacked" ]; then
    cat "$dir/.unpacked"
    return
  fi
  rm -rf "$dir" && mkdir -p "$dir/download"
  local got=""
  if (cd "$dir/download" && apt-get source --download-only -qq "$pkg" >"$dir/download.log" 2>&1); then
    got=1
  else
    local v
    for v in $(apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2 }' | sort -rV); do
      web_note "$pkg: newest source not served; trying $v" >&2
      rm -f "$dir"/download/*
      if (cd "$dir/download" && apt-get source --download-only -qq "$pkg=$v" >>"$dir/download.log" 2>&1); then
        got=1
        break
      fi
    done
  fi
  if [ -z "$got" ]; then
    echo "Could not download the Debian source of $pkg; see $dir/download.log" >&2
    exit 1
  fi
  local dsc
  dsc="$(ls "$dir"/download/*.dsc | head -1)"
  (cd "$dir" && dpkg-source -x "$dsc" src >"$dir/unpack.log" 2>&1)
  echo "$dir/src" >"$dir/.unpacked"
  echo "$dir/src"
}

source_version() { dpkg-parsechangelog -l "$1/debian/changelog" -S Version; }

# Configures, builds and installs one CMake project into the prefix unless the
# same version was already built with the same options. PRELOAD_CACHE names a
# cmake -C file of saved configure answers; it changes no result, so it is not
# part of the stamp.
build_library() {
  local name="$1" src="$2"
  shift 2
  local dir="$WEB_DEPS/$name"
  local stamp
  stamp="$(source_version "$src") emcc-$EMCC_VERSION $(printf '%s\n' "$@" | sha1sum | cut -c1-12)"
  if [ -f "$dir/.built" ] && [ "$(cat "$dir/.built")" = "$stamp" ]; then
    web_note "$name: up to date ($stamp)"
    return
  fi
  local start=$SECONDS
  rm -rf "$dir/build" && mkdir -p "$dir"
  web_note "$name $(source_version "$src"): configuring"
  if ! emcmake cmake -S "$src" -B "$dir/build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
    -DCMAKE_PREFIX_PATH="$WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
    -DBUILD_SHARED_LIBS=OFF \
    ${PRELOAD_CACHE:+-C "$PRELOAD_CACHE"} \
    "$@" >"$dir/configure.log" 2>&1; then
    tail -30 "$dir/configure.log" >&2
    echo "$name: configure failed; full log in $dir/configure.log" >&2
    exit 1
  fi
  web_note "$name: compiling ($((SECONDS - start)) s so far)"
  if ! { cmake --build "$dir/build" -j"$WEB_JOBS" && cmake --install "$dir/build"; } >"$dir/build.log" 2>&1; then
    tail -30 "$dir/build.log" >&2
    echo "$name: build failed; full log in $dir/build.log" >&2
    exit 1
  fi
  echo "$stamp" >"$dir/.built"
  web_note "$name: done in $((SECONDS - start)) s"
}

# Keeps SDL2's configure answers for the next build; only plain yes/no check
# results are kept, never paths of this machine.
save_sdl_configure_cache() {
  local cache_file="$1" build="$2"
  mkdir -p "$CACHE_DIR"
  {
    echo "# SDL2's configure checks under emcc $EMCC_VERSION, read back from a full configure."
    echo "# Loaded with cmake -C so the checks are not run again. Delete to regenerate."
    grep -E '^[A-Za-z0-9_]+:INTERNAL=(1|0|)$' "$build/CMakeCache.txt" |
      grep -vE '^(CMAKE_|_)' | LC_ALL=C sort |
      sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } >"$cache_file"
  web_note "SDL2: saved its configure answers to ${cache_file#$WEB_ROOT/} (commit it)"
}

# The add-ons install no pkg-config files for static builds, and emcc maps a
# bare -lSDL2_mixer to its downloadable port, so every library is named by path.
write_pkg_config() {
  local pc="$WEB_PREFIX/lib/pkgconfig"
  local head="prefix=$WEB_PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include"
  printf '%s\n\nName: sdl2\nDescription: SDL2 for the browser\nVersion: %s\nCflags: -I${includedir}/SDL2 -I${includedir}\nLibs: ${libdir}/libSDL2.a\n' \
    "$head" "$1" >"$pc/sdl2.pc"
  printf '%s\n\nName: SDL2_image\nDescription: SDL2_image for the browser\nVersion: %s\nRequires: sdl2\nCflags: -I${includedir}/SDL2\nLibs: ${libdir}/libSDL2_image.a\n' \
    "$head" "$2" >"$pc/SDL2_image.pc"
  printf '%s\n\nName: SDL2_ttf\nDescription: SDL2_ttf for the browser\nVersion: %s\nRequires: sdl2\nCflags: -I${includedir}/SDL2\nLibs: ${libdir}/libSDL2_ttf.a ${libdir}/libfreetype.a\n' \
    "$head" "$3" >"$pc/SDL2_ttf.pc"
  printf '%s\n\nName: SDL2_mixer\nDescription: SDL2_mixer for the browser\nVersion: %s\nRequires: sdl2\nCflags: -I${includedir}/SDL2\nLibs: ${libdir}/libSDL2_mixer.a\n' \
    "$head" "$4" >"$pc/SDL2_mixer.pc"
}

start=$SECONDS
web_step "Platform libraries for the browser (emcc $EMCC_VERSION, $WEB_JOBS jobs)"
ensure_deb_src
web_note "getting Debian sources"
SDL_SRC="$(fetch_source libsdl2)"
IMAGE_SRC="$(fetch_source libsdl2-image)"
TTF_SRC="$(fetch_source libsdl2-ttf)"
MIXER_SRC="$(fetch_source libsdl2-mixer)"
FREETYPE_SRC="$(fetch_source freetype)"
BOX2D_SRC="$(fetch_source box2d)"

SDL_VERSION="$(source_version "$SDL_SRC" | sed -E 's/^([0-9.]+).*/\1/')"
SDL_CACHE="$CACHE_DIR/SDL2-$SDL_VERSION-emcc-$EMCC_VERSION.cmake"
if [ ! -f "$SDL_CACHE" ]; then
  web_note "SDL2: no saved configure answers for SDL $SDL_VERSION and emcc $EMCC_VERSION; the first configure takes ~3 minutes"
fi
# No threads: the page runs without SharedArrayBuffer, so no cross-origin isolation is needed.
PRELOAD_CACHE="$([ -f "$SDL_CACHE" ] && echo "$SDL_CACHE" || true)" build_library SDL2 "$SDL_SRC" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
if [ ! -f "$SDL_CACHE" ]; then
  save_sdl_configure_cache "$SDL_CACHE" "$WEB_DEPS/SDL2/build"
fi

build_library freetype "$FREETYPE_SRC" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_library box2d "$BOX2D_SRC" \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# stb_image reads PNG and nanosvg the SVG art; neither needs another library.
build_library SDL2_image "$IMAGE_SRC" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
build_library SDL2_ttf "$TTF_SRC" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# WAV for the sound effects, stb_vorbis (bundled) for Ogg music.
build_library SDL2_mixer "$MIXER_SRC" \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# nlohmann/json is header-only: the build takes Debian's copy, alone, so no
# host header from /usr/include reaches emcc.
rm -rf "$WEB_PREFIX/include/nlohmann"
cp -a /usr/include/nlohmann "$WEB_PREFIX/include/nlohmann" # keeps the dates: no rebuild

write_pkg_config "$SDL_VERSION" \
  "$(source_version "$IMAGE_SRC")" "$(source_version "$TTF_SRC")" "$(source_version "$MIXER_SRC")"
web_note "libraries ready in ${WEB_PREFIX#$WEB_ROOT/} ($((SECONDS - start)) s)"
