#!/usr/bin/env bash
# Checks that the engine's backends stay inside the engine: no game, app, bench or game-test
# source includes a backend header (Bullet, SQLite, JSON, zlib, SDL, GL, stb, tinygltf, OpenAL) or
# an engine header that speaks one (engine/physics/bullet, engine/content/json), and no
# public engine header includes a backend header. Prints each offending line; exits 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."

backend='#include[[:space:]]*<(sqlite3\.h|nlohmann/|bt[A-Za-z]*\.h|Bullet(Collision|Dynamics|SoftBody)/|LinearMath/|zlib\.h|SDL|GLES|EGL/|KHR/|stb_|tiny_gltf\.h|AL/)'
private='#include[[:space:]]*"engine/(physics/bullet|content/json)/'
status=0

report() {
  echo "check-engine-boundary: $1" >&2
  echo "$2" >&2
  status=1
}

outside=(game app bench tests/game)
if hits=$(grep -rnE "$backend|$private" --include='*.h' --include='*.cpp' "${outside[@]}"); then
  report "backend headers reached from outside the engine:" "$hits"
fi

# Public engine headers: everything but the backend folders and the windowed client's inside.
if hits=$(find engine -name '*.h' -not -path 'engine/physics/bullet/*' -not -path 'engine/content/json/*' \
            -not -path 'engine/client/*' -print0 |
          xargs -0 grep -nE "$backend"); then
  report "public engine headers that include a backend:" "$hits"
fi
for header in engine/client/gl/FrameRenderer.h engine/client/Window.h engine/client/audio/OpenAlDevice.h; do
  if hits=$(grep -nE "$backend" "$header"); then report "the client's public header $header includes a backend:" "$hits"; fi
done

exit $status
