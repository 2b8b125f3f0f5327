#!/usr/bin/env bash
# The Debian packages the build needs, then the win32 build: the setup program, the driver, the
# plug-ins, the test programs and the TX880 packages. Used by the commands that run a package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"
