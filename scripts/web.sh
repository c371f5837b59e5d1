#!/usr/bin/env bash
# The browser build.
#   ./scripts/web.sh          builds build/web/ (Release, WebAssembly + WebGL 2, assets packed)
#   ./scripts/web.sh deps     only builds the dependencies into the cache
#   ./scripts/web.sh serve [--lan] [--http] [PORT]
#                             serves build/web/ over HTTPS (a self-signed certificate made
#                             with openssl, kept in the cache) on this machine only; --lan
#                             also on this network, printing the address a phone opens;
#                             --http without the certificate (see "Play on a phone" in the README)
# The toolchain is Debian's emscripten. Bullet, SQLite and zlib are compiled to wasm from
# Debian's source packages into a cache outside the checkout
# (${XDG_CACHE_HOME:-~/.cache}/tidewell-web), rebuilt when missing; the header-only
# libraries come from their Debian packages. JOBS (default 3) bounds the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
JOBS="${JOBS:-3}"
CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/tidewell-web"
BUILD_DIR="$ROOT/build/web"

die() { echo "web: $*" >&2; exit 2; }

# Debian's emcc runs its JavaScript tools with the node on the PATH; when that node is not
# Debian's, it finds Debian's acorn only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "web: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# deb-src entries mirroring the machine's own Debian entries (one-line and deb822 files),
# so that `apt-get source` finds the packages the desktop build links.
SOURCES_FILE=/etc/apt/sources.list.d/tidewell-web-src.sources
add_source_entries() {
  [ -f "$SOURCES_FILE" ] && return 0
  local tmp
  tmp="$(mktemp)"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb\s' "$f" | grep -E 'debian' | while read -r _ rest; do
      # One-line entries become one deb822 stanza each.
      local opts="" uri suite comps
      if [[ "$rest" == \[* ]]; then opts="${rest%%]*}"; rest="${rest#*] }"; fi
      read -r uri suite comps <<<"$rest"
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$comps" >>"$tmp"
      [[ "$opts" == *signed-by=* ]] && printf 'Signed-By: %s\n' "$(sed -E 's/.*signed-by=([^ ]*).*/\1/' <<<"$opts")" >>"$tmp"
      printf '\n' >>"$tmp"
    done
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$SOURCES_FILE" ] || continue
    # Each stanza of Debian's own archives, with its types made deb-src.
    awk 'BEGIN { RS=""; ORS="\n\n" } /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
           out = ""; n = split($0, lines, "\n")
           for (i = 1; i <= n; i++) {
             if (lines[i] ~ /^#/) continue
             if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
             out = out lines[i] "\n"
           }
           printf "%s\n", out }' "$f" >>"$tmp"
  done
  [ -s "$tmp" ] || die "no Debian entries in /etc/apt to mirror as deb-src"
  as_root install -m 644 "$tmp" "$SOURCES_FILE"
  rm -f "$tmp"
  as_root apt-get update -qq
}

toolchain() {
  # The -dev packages give the header-only libraries and name the versions the desktop links;
  # build-essential and tcl generate SQLite's amalgamation.
  install_packages emscripten nodejs python3 cmake build-essential dpkg-dev tcl xz-utils \
    nlohmann-json3-dev libstb-dev libtinygltf-dev libbullet-dev libsqlite3-dev zlib1g-dev
  command -v emcc >/dev/null || die "emcc not found after installing emscripten"
}

# The source package version the desktop build links, so both builds run the same code.
source_version() { dpkg-query -W -f='${source:Version}' "$1"; }

DEPS=""
deps() {
  local key
  key="emcc-$(emcc -dumpversion)_bullet-$(source_version libbullet-dev)_sqlite-$(source_version libsqlite3-dev)_zlib-$(source_version zlib1g-dev)"
  DEPS="$CACHE_ROOT/${key//[:~+]/_}"
  [ -f "$DEPS/done" ] && return 0
  add_source_entries
  echo "web: building the dependencies into $DEPS" >&2
  rm -rf "$DEPS"
  mkdir -p "$DEPS/src" "$DEPS/include" "$DEPS/lib"
  (cd "$DEPS/src" && apt-get source -qq bullet sqlite3 zlib >/dev/null 2>&1) ||
    (cd "$DEPS/src" && apt-get source bullet sqlite3 zlib >&2) || die "apt-get source failed"
  build_zlib
  build_sqlite
  build_bullet
  copy_header_libraries
  touch "$DEPS/done"
}

build_zlib() {
  local src
  src="$(find "$DEPS/src" -maxdepth 1 -type d -name 'zlib-*' | head -1)"
  mkdir -p "$DEPS/obj/zlib"
  local files=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
  printf '%s\n' "${files[@]}" | xargs -P "$JOBS" -I{} emcc -O2 -DZ_HAVE_UNISTD_H -c "$src/{}.c" -o "$DEPS/obj/zlib/{}.o"
  emar rcs "$DEPS/lib/libz.a" "$DEPS"/obj/zlib/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$DEPS/include/"
}

build_sqlite() {
  local src
  src="$(find "$DEPS/src" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)"
  # The full source tree: its amalgamation is generated with the host's compiler and tclsh.
  mkdir -p "$DEPS/obj/sqlite-gen"
  (cd "$DEPS/obj/sqlite-gen" && "$src/configure" --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null) ||
    die "could not generate SQLite's amalgamation"
  # No threads in the page, and no WAL: it needs shared memory the browser's file system
  # lacks (the store falls back to a rollback journal, synced the same way).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL \
    -c "$DEPS/obj/sqlite-gen/sqlite3.c" -o "$DEPS/obj/sqlite3.o"
  emar rcs "$DEPS/lib/libsqlite3.a" "$DEPS/obj/sqlite3.o"
  cp "$DEPS/obj/sqlite-gen/sqlite3.h" "$DEPS/include/"
}

build_bullet() {
  local src
  src="$(find "$DEPS/src" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
  emcmake cmake -S "$src" -B "$DEPS/obj/bullet" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$DEPS/obj/bullet" -j "$JOBS" >/dev/null
  cmake --install "$DEPS/obj/bullet" >/dev/null
}

# The header-only libraries, from their Debian packages, beside the compiled ones: the
# host's /usr/include itself must not be on emcc's path.
copy_header_libraries() {
  cp -r /usr/include/nlohmann "$DEPS/include/"
  cp /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h /usr/include/stb/stb_truetype.h "$DEPS/include/"
  cp /usr/include/tiny_gltf.h "$DEPS/include/"
}

build() {
  toolchain
  deps
  emcmake cmake -S "$ROOT/web" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_WEB_DEPS="$DEPS" >/dev/null
  cmake --build "$BUILD_DIR" -j "$JOBS" >&2
  echo "$BUILD_DIR"
}

# A self-signed certificate for this machine's names and addresses; its key stays in the
# cache, readable by this user only. Made again when the addresses change.
certificate() {
  local dir="$CACHE_ROOT/certificate" names="DNS:localhost,IP:127.0.0.1" a
  for a in $(hostname -I 2>/dev/null); do [[ "$a" == *.* ]] && names+=",IP:$a"; done
  if [ ! -f "$dir/cert.pem" ] || [ "$(cat "$dir/names" 2>/dev/null)" != "$names" ]; then
    install_packages openssl
    mkdir -p "$dir"
    chmod 700 "$dir"
    openssl req -x509 -newkey rsa:2048 -nodes -days 365 -subj "/CN=Tidewell on $(hostname)" \
      -addext "subjectAltName=$names" -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null ||
      die "openssl could not make the certificate"
    chmod 600 "$dir/key.pem"
    echo "$names" >"$dir/names"
  fi
  CERT_ARGS=(--cert "$dir/cert.pem" --key "$dir/key.pem")
}

serve() {
  local https=1 args=()
  for a in "$@"; do
    case "$a" in
      --http) https=0 ;;
      --lan) args+=(--lan) ;;
      [0-9]*) args+=(--port "$a") ;;
      *) die "serve: unknown argument '$a' (--lan, --http, PORT)" ;;
    esac
  done
  [ -f "$BUILD_DIR/site/tidewell.wasm" ] || die "no build in $BUILD_DIR (./scripts/web.sh first)"
  CERT_ARGS=()
  if [ "$https" = 1 ]; then certificate; else args+=(--port 8080); fi
  exec python3 "$ROOT/web/serve.py" --root "$BUILD_DIR/site" "${CERT_ARGS[@]}" "${args[@]}"
}

case "${1:-build}" in
  build) build ;;
  deps) toolchain; deps; echo "$DEPS" ;;
  serve) shift; serve "$@" ;;
  *) die "unknown command '$1' (build, deps or serve)" ;;
esac
