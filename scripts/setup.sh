#!/usr/bin/env bash
# Installs everything Zelvar needs to build, test and run on Debian 12 (bookworm).
# Run as root (or through sudo). Safe to run again: every step checks before it changes anything.
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=DEBIAN_FRONTEND "$0" "$@"
fi
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libvulkan-dev vulkan-validationlayers vulkan-tools mesa-vulkan-drivers
  libx11-xcb-dev libxcb1-dev
  glslang-dev glslang-tools spirv-tools
  libspirv-cross-c-shared-dev
  libboost1.81-dev libboost-json1.81-dev
  libassimp-dev libstb-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

has_ray_tracing_device() {
  command -v vulkaninfo >/dev/null 2>&1 || return 1
  local info
  info=$(vulkaninfo 2>/dev/null || true) # grep -q would close the pipe early under pipefail
  grep -q 'VK_KHR_ray_tracing_pipeline' <<<"$info"
}

readarray -t missing < <(missing_packages)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Bookworm's own Mesa has no ray tracing in lavapipe; the backported one does.
if ! has_ray_tracing_device; then
  backports=/etc/apt/sources.list.d/zelvar-bookworm-backports.list
  if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "setup: enabling bookworm-backports for a newer Mesa"
    echo 'deb http://deb.debian.org/debian bookworm-backports main' >"$backports"
  fi
  apt-get update -q
  apt-get install -y -q --no-install-recommends -t bookworm-backports mesa-vulkan-drivers
fi

if ! has_ray_tracing_device; then
  echo "setup: FAILED: no Vulkan device offers VK_KHR_ray_tracing_pipeline." >&2
  echo "setup: Zelvar needs Mesa's lavapipe from bookworm-backports (Mesa 24.1 or newer) or a GPU with ray tracing." >&2
  exit 1
fi
echo "setup: done; a Vulkan device offers VK_KHR_ray_tracing_pipeline."
