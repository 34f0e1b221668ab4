#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Zelvar with the CI preset and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh
cmake --preset ci
cmake --build --preset ci
# Widget tests need an X server; the renderer's tests run on the machine's Vulkan device.
# -noreset: an X server that resets when its last client leaves refuses the next test's connection.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --preset ci "$@"
