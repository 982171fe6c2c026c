#!/usr/bin/env bash
# Saves pictures of the main window, one per tab, of both editions, to look at the layout.
# Builds nothing: it runs what the build directory holds, under Xvfb.
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, /tmp/tiltlink-shots)
#   scripts/screenshots.sh --guide [BUILD_DIR]        (the user guide's pictures)
#
# With --guide it writes the pictures of the user guide into docs/guide/images/ under fixed
# names (main.png, precision.png, ..., trend.png), replacing the old ones, with the program
# tests/ui/tiltlink_guide_shots on a simulated sensor and chamber.
#
# Each picture is named <program>-<A>-<B>-<C>.png, where A, B and C are the tabs shown on SSTab1,
# SSTab2 and SSTab3 (the programs' --tabs option). With the application programs tiltlink and
# tiltlink-factory in BUILD_DIR/app they are run with --demo --open-port (falling back to no demo if the
# simulator cannot start); without them, the bare layout viewer of tests/ui_layout is used.
set -euo pipefail

if [ "${1:-}" = "--guide" ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  build=${2:-build}
  if [ ! -d "$build" ] && [ -d "$root/$build" ]; then build="$root/$build"; fi
  shots="$build/tests/ui/tiltlink_guide_shots"
  if [ ! -x "$shots" ]; then
    echo "no $shots: build the tree first" >&2
    exit 1
  fi
  # A wide screen: the tool windows open beside the main window.
  exec xvfb-run -a -s "-screen 0 1600x1000x24" timeout 120 "$shots" "$root/docs/guide/images"
fi

build=${1:-build}
out=${2:-/tmp/tiltlink-shots}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -d "$build" ] && [ -d "$root/$build" ]; then build="$root/$build"; fi
if [ ! -d "$build" ]; then
  echo "no build directory '$build'" >&2
  exit 1
fi
build=$(cd "$build" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

# One display server for all pictures.
if [ -z "${TILTLINK_SHOTS_UNDER_XVFB:-}" ]; then
  exec env TILTLINK_SHOTS_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$out"
fi

user_tabs=(0,0,0 1,0,0 2,0,0 0,1,0)
factory_tabs=(0,0,0 1,0,0 2,0,0 0,1,0 0,1,1 0,1,2 0,1,3 0,1,4 0,1,5)

# shot PROGRAM TABS FILE [EXTRA...]: true when the picture was written.
shot() {
  local program=$1 tabs=$2 file=$3
  shift 3
  rm -f "$file"
  timeout 30 "$program" "$@" --tabs "$tabs" --screenshot "$file" --quit-after 1500 \
    >"$out/last.log" 2>&1 || true
  [ -s "$file" ]
}

written=0
run_app() {
  local program=$1
  shift
  local name demo=(--demo --open-port --data "$out/data")
  name=$(basename "$program")
  for tabs in "$@"; do
    local file="$out/$name-${tabs//,/-}.png"
    if shot "$program" "$tabs" "$file" "${demo[@]}"; then
      written=$((written + 1))
    elif shot "$program" "$tabs" "$file" --data "$out/data"; then
      demo=(--data "$out/data")  # the simulator did not start; go on without it
      written=$((written + 1))
    else
      echo "no picture from $name --tabs $tabs (see $out/last.log)" >&2
    fi
  done
}

viewer="$build/tests/ui_layout/tiltlink_uilayout_viewer"
if [ -x "$build/app/tiltlink" ] && [ -x "$build/app/tiltlink-factory" ]; then
  run_app "$build/app/tiltlink" "${user_tabs[@]}"
  run_app "$build/app/tiltlink-factory" "${factory_tabs[@]}"
elif [ -x "$viewer" ]; then
  echo "application programs not built; showing the bare layout with $viewer" >&2
  for tabs in "${factory_tabs[@]}"; do
    file="$out/layout-${tabs//,/-}.png"
    if shot "$viewer" "$tabs" "$file" --demo; then written=$((written + 1)); fi
  done
else
  echo "neither the programs nor the layout viewer are built in $build" >&2
  exit 1
fi

echo "$written pictures in $out"
[ "$written" -gt 0 ]
