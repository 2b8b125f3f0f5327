#!/usr/bin/env bash
# Reproducible builds: the shipped Windows binaries (zevstub.exe, zev.lib, TX880Asio.dll, the
# four plug-in and support libraries and the demo package's two of the win32 preset, TX880Asio.dll of the win64
# preset) built from this tree into its own build/<preset> and from a copy of the tree at
# another path into the copy's build folder must be equal byte for byte. Only those targets
# are built (the tree's own builds are brought up to date, the copy is built afresh), not the
# tests.
#   tests/build/reproducible.sh [WORK_DIR]   (the copy goes there; default: a temp folder,
#                                             removed when the binaries are equal)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=${1:-$(mktemp -d "${TMPDIR:-/tmp}/zev-repro.XXXXXX")}
copy=$work/another/path/to/the/tree
jobs=$(nproc)
declare -A targets=(
  [win32]="zevstub zevlib TX880Asio TX880AsioDemo CallDllFunction MsiSetup UsbPresence UsbPresenceDemo InfDeploy"
  [win64]="TX880Asio")
shipped=(win32/setup/startup/zevstub.exe win32/zevlib/zev.lib
         win32/KsAsioDriver/com/TX880Asio.dll win64/KsAsioDriver/com/TX880Asio.dll
         win32/plugins/CallDllFunction.dll win32/plugins/MsiSetup.dll
         win32/plugins/UsbPresence.dll win32/plugins/InfDeploy.dll
         win32/KsAsioDriver/com/demo/TX880Asio.dll win32/plugins/demo/UsbPresence.dll)

# The tree as it stands (committed or not, ignored files left out).
rm -rf "$copy"
mkdir -p "$copy"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf -) | tar -xf - -C "$copy"

for source in "$root" "$copy"; do
  for preset in win32 win64; do
    echo "building ${targets[$preset]} ($preset) in $source"
    cmake -S "$source" --preset "$preset" >/dev/null
    # shellcheck disable=SC2086
    cmake --build "$source/build/$preset" -j "$jobs" --target ${targets[$preset]} >/dev/null
  done
done

status=0
for file in "${shipped[@]}"; do
  first=$root/build/$file second=$copy/build/$file
  if [[ ! -f $first || ! -f $second ]]; then
    echo "FAIL $file was not built"
    status=1
  elif cmp -s "$first" "$second"; then
    echo "ok   $file: identical ($(stat -c %s "$first") bytes)"
  else
    echo "FAIL $file differs in $(cmp -l "$first" "$second" | wc -l) bytes, the first at offset" \
         "$(cmp "$first" "$second" | awk '{print $5}' | tr -d ,)"
    status=1
  fi
done
if ((status == 0)) && [[ -z ${1:-} ]]; then rm -rf "$work"; fi
exit $status
