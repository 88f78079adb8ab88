#!/usr/bin/env bash
# Installs the Debian packages Murkhold builds, tests and checks with.
# Idempotent: one dpkg-query call finds what is already there, and apt-get (update, then install) runs
# only for what is missing, so a machine that has everything gets no output and no network traffic.
# As root it calls apt-get directly; otherwise through sudo (which drops the environment, hence `env`).
set -euo pipefail

# Add a package to the group of the facility that needs it.
PACKAGES=(
  # compilers and build
  build-essential g++ cmake ninja-build pkg-config ccache mold python3
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries and data the sources use
  nlohmann-json3-dev libstb-dev libsqlite3-dev sqlite3 strace fonts-dejavu-core
  # the web build packs a subset of the UI font (pyftsubset)
  fonttools
  # window, GL and sound of the desktop host; offscreen GL for screenshots; a display for window tests
  libsdl2-dev libgl-dev libegl-dev libgles-dev libegl1 libgl1-mesa-dri xvfb xauth
  # the navigation comparison benchmark only
  librecast-dev
  # em++ portability check, web target and its browser test
  emscripten chromium
)

# Packages wanted only when a command is missing: some machines bring their own node (with its npm),
# and Debian's npm would conflict with it.
declare -A FOR_MISSING_COMMAND=(
  [node]="nodejs npm"
)

declare -A installed=()
while read -r name status; do
  if [[ "$status" == installed ]]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)

missing=()
for pkg in "${PACKAGES[@]}"; do
  [[ -n "${installed[$pkg]:-}" ]] || missing+=("$pkg")
done
for cmd in "${!FOR_MISSING_COMMAND[@]}"; do
  if ! command -v "$cmd" >/dev/null 2>&1; then
    read -r -a extra <<<"${FOR_MISSING_COMMAND[$cmd]}"
    missing+=("${extra[@]}")
  fi
done

if ((${#missing[@]} == 0)); then exit 0; fi

if [[ "$(id -u)" -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "deps: missing ${missing[*]}; run this script as root or install sudo" >&2
  exit 1
fi
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Use-Pty=0)

echo "deps: installing ${missing[*]}"
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq "${missing[@]}"
