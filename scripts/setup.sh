#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need.
# Does nothing when everything is already there; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libsdl2-dev libepoxy-dev libopenal-dev libopenal1 libsndfile1-dev
  libbullet-dev libbullet-extras-dev libglm-dev nlohmann-json3-dev libstb-dev libglu1-mesa-dev
  libfmt-dev libspdlog-dev libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev libhwy-dev
  fonts-dejavu-core mesa-utils libgl1-mesa-dri libegl-mesa0 sox
  dpkg-dev desktop-file-utils  # make package (dpkg-shlibdeps) and the install tests
  clang-format                 # scripts/check-format.sh
  python3 fontconfig  # the content generators and their test (fc-query for the casing table)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then sudo_cmd=(sudo); else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
if ! { "${sudo_cmd[@]}" apt-get update -qq && \
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "setup: installing failed (log above)" >&2
  exit 1
fi
rm -f "$log"
echo "setup: done"
