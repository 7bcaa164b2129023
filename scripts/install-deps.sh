#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build and run, and with
# --tests those its test suite needs too. Packages already there are left alone.
set -euo pipefail

packages=(cmake g++ make pkg-config liballegro4-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libgtest-dev libbenchmark-dev xvfb libx11-dev libxtst-dev libpng-dev
             nlohmann-json3-dev libtinyxml2-dev zlib1g-dev libzstd-dev clang libclang-rt-14-dev tiled
             dpkg-dev file desktop-file-utils groff-base x11-utils lintian
             xdg-utils shared-mime-info libglib2.0-bin openbox appstream bash-completion)
else
  packages+=(libpng-dev nlohmann-json3-dev libtinyxml2-dev zlib1g-dev libzstd-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
