#!/usr/bin/env bash
# Builds the game if needed and starts it: the window when a display is available,
# otherwise the built-in headless demo, printing what happens.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
game=build/release/citypatrol
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
echo "No display found: running the headless demo instead."
exec "$game" --headless --script content/demo.script --trace - "$@"
