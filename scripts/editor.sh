#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Zelvar and opens the editor on the sample project.
# Without a display it runs under a virtual X server (xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset dev
cmake --build --preset dev

editor=build/dev/bin/ZelvarEngine
if [ ! -x "$editor" ]; then
  echo "editor.sh: the editor program is not built yet ($editor is missing)." >&2
  exit 1
fi
export ZELVAR_PROJECT="${ZELVAR_PROJECT:-$PWD/build/dev/bin/SampleProject}"
if [ -n "${DISPLAY:-}" ]; then
  exec "$editor" "$@"
fi
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$editor" "$@"
