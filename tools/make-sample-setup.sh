#!/usr/bin/env bash
# Lays out the sample setup: setup.exe (the stub with the sample script, compiled from
# package/sample/setup.zevs by zevc, appended), setup.res (a ZIP of the support files),
# setup.msi (built with wixl) and zev.lib.
# Usage: make-sample-setup.sh <win32 build folder> <output folder>
# zevc is the one the win32 build makes for the host (build/win32/host-tools), or ZEV_ZEVC.
set -euo pipefail
build=$(realpath "$1")
out=$2
sample=$(realpath "$(dirname "$0")/../package/sample")
zevc=${ZEV_ZEVC:-$build/host-tools/tools/zevc/zevc}
[[ -x $zevc ]] || { echo "make-sample-setup.sh: no zevc at $zevc (build the win32 preset first)" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
out=$(realpath "$out")
"$zevc" compile "$sample/setup.zevs" -o "$out/setup.script"
cat "$build/setup/startup/zevstub.exe" "$out/setup.script" > "$out/setup.exe"
rm "$out/setup.script"
cp "$build/zevlib/zev.lib" "$out/zev.lib"
(cd "$sample/resources" && zip -q -X -r "$out/setup.res" .)
(cd "$sample" && wixl -o "$out/setup.msi" sample.wxs)
