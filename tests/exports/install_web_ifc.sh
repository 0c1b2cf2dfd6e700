#!/usr/bin/env bash
# Installs the web-ifc reader that the IFC export tests read files back with, at a pinned
# version, into PREFIX (a folder of the build, never of the repository); does nothing when that
# version is there already. Fails with one clear line when it cannot.
#   install_web_ifc.sh PREFIX VERSION
set -uo pipefail
prefix=$1
version=$2
package="$prefix/node_modules/web-ifc/package.json"
if ! command -v node >/dev/null 2>&1; then
  echo "web-ifc cannot run: node is missing (tools/setup_machine.sh installs nodejs)" >&2
  exit 1
fi
installed=$(node -e "process.stdout.write(require(process.argv[1]).version)" "$package" 2>/dev/null)
if [[ "$installed" == "$version" ]]; then
  echo "web-ifc $version is installed in $prefix"
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "web-ifc $version cannot be installed: npm is missing (tools/setup_machine.sh installs it)" >&2
  exit 1
fi
mkdir -p "$prefix"
if ! timeout 500 npm install --prefix "$prefix" --no-audit --no-fund "web-ifc@$version" >"$prefix/npm.log" 2>&1; then
  echo "web-ifc $version could not be installed from the npm registry into $prefix (see $prefix/npm.log)" >&2
  tail -5 "$prefix/npm.log" >&2
  exit 1
fi
echo "web-ifc $version installed in $prefix"
