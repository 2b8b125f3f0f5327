#!/usr/bin/env bash
# The main job: builds everything, lays out the sample setup (setup.exe = the stub with the
# sample script appended, setup.res, setup.msi, zev.lib) and runs it under Wine on a virtual
# display, as a user would start it, with a setup log: its three wizard pages are answered from
# the keyboard (Next, Next, Finish) and a screenshot of each is kept. Prints the screenshots,
# the exit code and the log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc)"

build=$root/build/win32
layout=$build/sample-setup
bash tools/make-sample-setup.sh "$build" "$layout"
echo "sample setup laid out in $layout:"
ls -l "$layout"

source tests/wine/harness.sh
source tests/wine/scripts/wizard_driver.sh
zev_wine_begin "$build" main-job --display
log=$WINEPREFIX/drive_c/setup.log
status=0
cd "$layout"
zev_wine_start setup.exe '/l=C:\setup.log'
cd "$root"
wizard_titles "TX880 Sample"
page=""
echo
for name in 1-welcome 2-folder 3-ready; do
  page=$(wait_page "$page")
  shot "page-$name"
  key Return
done
wait "$ZEV_WINE_PID" || status=$?

echo
echo "exit code: $status"
echo "setup log (UTF-16LE, shown as UTF-8):"
if [[ -f $log ]]; then
  iconv -f UTF-16LE -t UTF-8 "$log" | tr -d '\r'
  cp "$log" "$ZEV_ARTIFACTS_DIR/setup.log"
else
  echo "(no log written)"
fi

# The ASIO driver registered in the prefix the way the package registers it (the build with
# the simulated TX880 inside, since Wine has no kernel-streaming device), then found and
# created by the test host the way ASIO hosts do, streaming for a few seconds. The host sees
# the simulated device through the Sim DLL's export and checks the audio; its exit code judges
# faults only (missed periods, which depend on the machine's load, are figures in the report).
echo
echo "ASIO driver: regsvr32 TX880AsioSim.dll, then a host streams through it for 3 s:"
stream_status=0
zev_wine_run regsvr32 /s "$(winepath -w "$build/KsAsioDriver/com/TX880AsioSim.dll")" || stream_status=$?
echo "regsvr32 exit code: $stream_status"
zev_wine_run "$build/tools/asio_host/asio_host.exe" --name "TX880 ASIO driver" --seconds 3 |
  tr -d '\r' || stream_status=$?
echo "asio_host exit code: $stream_status"
exit "$status"
