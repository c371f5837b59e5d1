#!/usr/bin/env bash
# Takes the pictures in docs/screenshots/ again, each as docs/screenshots/shots.txt says: the
# windowed client under a virtual X server, on a new progress store, writing one frame of a
# scripted or autoplayed run (or a strip of frames, by scripts/screenshot-strip.py). Installs
# what scripts/setup.sh installs, builds `tidewell` when it is out of date, and takes JOBS
# pictures at a time (default 3).
#
#   screenshots.sh                 every picture in the list
#   screenshots.sh hub shop ...    only these (names as in the list, without .png)
#   screenshots.sh --list          print the names
#   screenshots.sh --check         check the list against the folder: every picture but the
#                                  browser's web-*.png has a line, every line a picture, a
#                                  frame and known words, every input script is there
#
# A picture that could not be taken is named on stderr with the end of its run's output, the
# old file stays, and the script ends with status 2 once the others are done.
set -euo pipefail
cd "$(dirname "$0")/.."

LIST=docs/screenshots/shots.txt
OUT=docs/screenshots
BINARY=build/release/app/tidewell
JOBS="${JOBS:-3}"

fail() { echo "screenshots: $*" >&2; exit 2; }

declare -A line_of=()
names=()
while read -r name rest; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  line_of[$name]="$rest"
  names+=("$name")
done <"$LIST"

if [[ "${1:-}" == "--list" ]]; then
  printf '%s\n' "${names[@]}"
  exit 0
fi
if [[ "${1:-}" == "--check" ]]; then
  status=0
  complain() { echo "screenshots: $*" >&2; status=1; }
  for picture in "$OUT"/*.png; do
    name="$(basename "$picture" .png)"
    [[ "$name" == web-* || -n "${line_of[$name]+set}" ]] || complain "$picture is in no line of $LIST"
  done
  for name in "${names[@]}"; do
    [[ -e "$OUT/$name.png" ]] || complain "$name in $LIST has no $OUT/$name.png"
    [[ " ${line_of[$name]} " == *" frames="* ]] || complain "$name in $LIST has no frames="
    for word in ${line_of[$name]}; do
      case "$word" in
        input=*) [[ -f "$OUT/${word#input=}" ]] || complain "$name in $LIST: no input script $OUT/${word#input=}" ;;
        size=*x* | scene=* | frames=* | autoplay | autoplay=* | set=*:* | locked | strip | box=* | scale=*) ;;
        *) complain "$name in $LIST: unknown word '$word'" ;;
      esac
    done
  done
  exit "$status"
fi
[[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || fail "JOBS must be a positive number, not '$JOBS'"
if (($#)); then wanted=("$@"); else wanted=("${names[@]}"); fi
for name in "${wanted[@]}"; do
  name="${name%.png}"
  [[ -n "${line_of[$name]+set}" ]] || fail "no picture '$name' in $LIST (--list names them)"
done

./scripts/setup.sh
echo "screenshots: building the game" >&2
build_log="$(mktemp -t screenshots-build.XXXXXX)"
JOBS="$JOBS" ./scripts/build.sh release tidewell >/dev/null 2>"$build_log" \
  || fail "the build failed, its output is in $build_log"
rm -f "$build_log"

work="$(mktemp -d -t screenshots.XXXXXX)"
# The X servers and lock holders the pictures started, written to $work/pids, go with the
# script however it ends (background jobs of a script ignore Ctrl-C).
stop_helpers() {
  [[ -f "$work/pids" ]] && xargs kill <"$work/pids" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_helpers EXIT

# Starts an X server on a free display (the server picks it, so parallel runs never race for
# one) and prints "DISPLAY PID"; gives up after 30 seconds (a loaded machine is slow to start).
start_display() {
  local size="$1" dir="$2"
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x${size}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>"$dir/xvfb.log" &
  local pid=$! tries=0
  echo "$pid" >>"$work/pids"
  until [[ -s "$dir/display" ]]; do
    ((++tries < 600)) && kill -0 "$pid" 2>/dev/null || { kill "$pid" 2>/dev/null; return 1; }
    sleep 0.05
  done
  echo ":$(head -n1 "$dir/display") $pid"
}

# Takes one picture into $dir/NAME.png; the run's output goes to $dir/log.
shoot() {
  local name="$1" dir="$work/$1"
  mkdir -p "$dir/data"
  local size=1280x720 scene="" frames="" input="" autoplay=() sets=() locked=0 strip=0 boxes=() scale=""
  local word
  for word in ${line_of[$name]}; do
    case "$word" in
      size=*) size="${word#size=}" ;;
      scene=*) scene="${word#scene=}" ;;
      frames=*) frames="${word#frames=}" ;;
      input=*) input="$OUT/${word#input=}" ;;
      autoplay) autoplay=(--autoplay) ;;
      autoplay=*) autoplay=(--autoplay "${word#autoplay=}") ;;
      set=*) sets+=("${word#set=}") ;;
      locked) locked=1 ;;
      strip) strip=1 ;;
      box=*) boxes+=(--box "${word#box=}") ;;
      scale=*) scale="${word#scale=}" ;;
      *) echo "unknown word '$word' in $LIST" >"$dir/log"; return 1 ;;
    esac
  done
  [[ -n "$frames" ]] || { echo "no frames= in $LIST" >"$dir/log"; return 1; }
  if ((strip)); then
    ./scripts/screenshot-strip.py --scene "$scene" ${input:+--input "$input"} --frames "$frames" \
      "${boxes[@]}" ${scale:+--scale "$scale"} --out "$dir/$name.png" >"$dir/log" 2>&1
    return
  fi
  if [[ -z "$input" && ${#autoplay[@]} -eq 0 ]]; then
    input="$dir/still.json"
    echo '{"events": []}' >"$input"
  fi
  local set
  for set in "${sets[@]}"; do
    "$BINARY" progress --data-dir "$dir/data" set "${set%%:*}" "${set#*:}" >>"$dir/log" 2>&1 || return 1
  done
  local holder=""
  if ((locked)); then
    # The store's lock, held as a second game holds it, until the picture is taken.
    ( exec 9>"$dir/data/progress.db.lock"; flock 9; : >"$dir/locked"; exec sleep 3600 ) &
    holder=$!
    echo "$holder" >>"$work/pids"
    until [[ -e "$dir/locked" ]]; do sleep 0.05; done
  fi
  local w="${size%x*}" h="${size#*x}" display status=0
  display="$(start_display "$((w > h ? w : h))" "$dir")" || { cat "$dir/xvfb.log" >>"$dir/log"; return 1; }
  DISPLAY="${display% *}" "$BINARY" --size "$size" ${scene:+--scene "$scene"} "${autoplay[@]}" \
    ${input:+--input "$input"} --data-dir "$dir/data" --screenshot "$dir/$name.png" --frames "$frames" \
    >>"$dir/log" 2>&1 || status=$?
  kill "${display#* }" 2>/dev/null || true
  [[ -z "$holder" ]] || kill "$holder" 2>/dev/null || true
  # A run whose store another process holds ends with status 2 by design: its progress was
  # not saved. The picture is what counts then.
  ((locked && status == 2)) && status=0
  return "$status"
}

# Runs one picture and leaves "ok" or "failed" beside it.
take() {
  local name="$1"
  if shoot "$name" && [[ -s "$work/$name/$name.png" ]]; then
    mv "$work/$name/$name.png" "$OUT/$name.png"
    echo "screenshots: $OUT/$name.png"
    : >"$work/$name/ok"
  else
    : >"$work/$name/failed"
  fi
}

for name in "${wanted[@]}"; do
  name="${name%.png}"
  while (($(jobs -rp | wc -l) >= JOBS)); do wait -n || true; done
  take "$name" &
done
wait

failed=()
for name in "${wanted[@]}"; do
  name="${name%.png}"
  [[ -e "$work/$name/ok" ]] && continue
  failed+=("$name")
  echo "screenshots: $name could not be taken:" >&2
  tail -n 5 "$work/$name/log" 2>/dev/null | sed 's/^/  /' >&2
done
((${#failed[@]} == 0)) || fail "${#failed[@]} of ${#wanted[@]} pictures not taken: ${failed[*]}"
