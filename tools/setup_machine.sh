#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, and the Polish
# locale; installs nothing when everything is already there.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools hershey-fonts-data locales
          fonts-dejavu-core fonts-dejavu-extra libbenchmark-dev xvfb xauth xdotool clang-format
          libxml2-utils python3-ezdxf python3-pdfminer qt6-translations-l10n nodejs)
# The IFC tests install the web-ifc reader with npm. Some builds of nodejs bring npm with them
# (and conflict with Debian's npm package); Debian's own nodejs needs the npm package beside it.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
  echo "Generating the pl_PL.UTF-8 locale"
  if ! grep -q '^pl_PL.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'pl_PL.UTF-8 UTF-8' >> /etc/locale.gen
  fi
  locale-gen pl_PL.UTF-8 >/dev/null
fi
