#!/usr/bin/env bash
# Assembles the TX880 driver package with zevpack: the script package/TX880/setup.zevs with the
# device's USB ids (the driver build's TX880_USB_VENDOR_ID and TX880_USB_PRODUCT_ID) and the
# driver's size put in, the support files of package/TX880/resources with the plug-in and device
# libraries, and the ASIO driver as the one file the package installs.
# Usage: make-tx880-package.sh <win32 build folder> <output folder> [--demo]
# --demo carries the driver build with the simulated TX880 inside (KsAsioDriver/com/demo) and the
# device library that counts it as present (plugins/demo), for trying the whole chain without the
# device.
set -euo pipefail
build=$(realpath "$1")
out=$2
demo=${3:-}
package=$(realpath "$(dirname "$0")/../package/TX880")
zevpack=${ZEV_ZEVPACK:-$build/host-tools/tools/zevpack/zevpack}
fail() { echo "make-tx880-package.sh: $*" >&2; exit 1; }
[[ -x $zevpack ]] || fail "no zevpack at $zevpack (build the win32 preset first)"
[[ -d $package/resources ]] || fail "no resources in $package"

driver=$build/KsAsioDriver/com/TX880Asio.dll
presence=$build/plugins/UsbPresence.dll
if [[ $demo == --demo ]]; then
  driver=$build/KsAsioDriver/com/demo/TX880Asio.dll
  presence=$build/plugins/demo/UsbPresence.dll
fi
[[ -n $demo && $demo != --demo ]] && fail "unknown option $demo"
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
vid=$(cache_value TX880_USB_VENDOR_ID | tr a-f A-F)
pid=$(cache_value TX880_USB_PRODUCT_ID | tr a-f A-F)
[[ $vid =~ ^[0-9A-F]{4}$ && $pid =~ ^[0-9A-F]{4}$ ]] || fail "no USB ids in $build/CMakeCache.txt"
for file in "$driver" "$presence" "$build/setup/startup/zevstub.exe" "$build/zevlib/zev.lib" \
  "$build"/plugins/{CallDllFunction,MsiSetup,InfDeploy}.dll; do
  [[ -f $file ]] || fail "$file is missing (build the win32 preset first)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/support" "$work/files"
# The resources' README describes them for us; the setup has no use for it.
find "$package/resources" -maxdepth 1 -type f ! -name README.md -exec cp -p {} "$work/support/" \;
cp -p "$build"/plugins/{CallDllFunction,MsiSetup,InfDeploy}.dll "$presence" "$work/support/"
cp -p "$driver" "$work/files/TX880Asio.dll"
size=$(stat -c %s "$work/files/TX880Asio.dll")
sed "s/@USB_VID@/$vid/g; s/@USB_PID@/$pid/g; s/@ASIO_SIZE@/$size/g" "$package/setup.zevs" >"$work/setup.zevs"

# The package folder is this script's own: made afresh.
rm -rf "$out"
"$zevpack" "$work/setup.zevs" --support "$work/support" --files "$work/files" \
  --stub "$build/setup/startup/zevstub.exe" --lib "$build/zevlib/zev.lib" -o "$out"
