# Sourced by ./play and ./check: installs what is missing, then configures a build folder.
set -euo pipefail

# The window front end needs SDL2, SDL2_ttf and zlib (screenshots), pkg-config to find them and
# the default font. Physics runs on Bullet (libbullet-dev), the heap on mimalloc (libmimalloc-dev).
VORLANE_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev
  pkg-config libsdl2-dev libsdl2-ttf-dev zlib1g-dev fonts-dejavu-core
  libbullet-dev libmimalloc-dev)

vorlane_install_packages() {
  local missing=()
  for p in "${VORLANE_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then return 0; fi
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "installing: ${missing[*]}" >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# vorlane_configure <dir> <cmake args...>
vorlane_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$VORLANE_ROOT" -B "$dir" -G Ninja "$@"
  fi
}

VORLANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VORLANE_JOBS="${VORLANE_JOBS:-$(nproc)}"
