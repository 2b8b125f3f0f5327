#!/usr/bin/env bash
# Lays out the sample setup with zevpack: setup.exe (the stub with the sample script,
# package/sample/setup.zevs, compiled and appended), setup.res (the support files of
# package/sample/resources), setup.msi (built from the script's installation-changing commands)
# and zev.lib.
# Usage: make-sample-setup.sh <win32 build folder> <output folder>
# zevpack is the one the win32 build makes for the host (build/win32/host-tools), or ZEV_ZEVPACK.
set -euo pipefail
build=$(realpath "$1")
out=$2
sample=$(realpath "$(dirname "$0")/../package/sample")
zevpack=${ZEV_ZEVPACK:-$build/host-tools/tools/zevpack/zevpack}
[[ -x $zevpack ]] || { echo "make-sample-setup.sh: no zevpack at $zevpack (build the win32 preset first)" >&2; exit 1; }

# The layout is this script's own: made afresh (zevpack replaces only a folder of its own
# output, and a run may have left files beside the package).
rm -rf "$out"
"$zevpack" "$sample/setup.zevs" --support "$sample/resources" --files "$sample/resources" \
  --stub "$build/setup/startup/zevstub.exe" --lib "$build/zevlib/zev.lib" -o "$out"
