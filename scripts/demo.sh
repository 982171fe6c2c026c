#!/usr/bin/env bash
# Installs what is needed, builds Tiltlink in Release and starts the factory edition on its
# built-in simulated sensor. Without a display it runs the same demo under Xvfb for a few
# seconds with the port opened and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel --target tiltlink tiltlink-factory tiltlink-sim tiltlink-calc
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/app/tiltlink-factory --demo "$@"
fi
shot="${TMPDIR:-/tmp}/tiltlink-demo.png"
echo "No display found: running the demo under Xvfb for a few seconds with the port opened."
xvfb-run -a -s "-screen 0 1280x800x24" build/app/tiltlink-factory --demo --open-port \
  --screenshot "$shot" --quit-after 6000 "$@"
echo "Screenshot of the running demo: $shot"
