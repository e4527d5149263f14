#!/usr/bin/env bash
# Builds the game if needed and starts it: the window when a display is available,
# otherwise the built-in headless demo, printing what happens.
# ./run.sh --web builds the browser version and serves it on http://127.0.0.1:8080/.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap
if [ "${1:-}" = "--web" ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
  echo "Open the address below in a browser (on a phone: the same network, through a tunnel or a port forward)."
  exec python3 scripts/serve_web.py --port 8080 build/web
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
game=build/release/citypatrol
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
echo "No display found: running the headless demo instead."
exec "$game" --headless --script content/demo.script --trace - "$@"
