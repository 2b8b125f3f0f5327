#!/usr/bin/env bash
# The shipping TX880 package run silently (setup.exe /s) under Wine as Windows Vista, the way an
# administrator deploys it: builds everything, installs, shows what the installation left
# against the package's table (package/TX880/README.md), and prints the setup's exit code.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/build-win32.sh

export ZEV_SOURCE_DIR=$root
source tests/wine/harness.sh
source tests/wine/scripts/setup_runs.sh
zev_wine_begin "$root/build/win32" shipping-package
log=$WINEPREFIX/drive_c/setup.log
zev_wine_set_version setup.exe vista
source tests/wine/scripts/tx880_table.sh
code=$(run_setup "$root/build/win32/package/TX880" /s)
echo "setup.exe /s exit code: $code"
installed "installed silently" vista || true
echo "installed driver: $(reg_data 'HKCR\CLSID\{CE67CF8D-A7E9-492E-A424-EB8EDD41092E}\InprocServer32' '(default)')"
((${#failures[@]} == 0 && code == 0))
