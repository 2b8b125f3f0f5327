#!/usr/bin/env bash
# The main job: builds everything (the build assembles the TX880 package and its demo variant),
# then runs the demo package under Wine on a virtual display as a user meets it on Windows XP:
# every wizard page answered from the keyboard with a screenshot kept (welcome, licence accepted,
# Start menu folder, device page, ready page, the progress page while it installs, finish); then
# an ASIO host finds the driver the package registered through the ASIO driver list and streams
# through it for a few seconds with the audio checked (the demo driver carries a simulated
# TX880); then the removal its uninstall shortcut starts, again through its pages; and shows
# that nothing of the package is left. Ends with a short report.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/build-win32.sh

build=$root/build/win32
package=$build/package/TX880-demo
echo "demo package: $package"
ls -l "$package"

export ZEV_SOURCE_DIR=$root
source tests/wine/harness.sh
source tests/wine/scripts/setup_runs.sh
# The wizard driver's fail ends the job (with a screenshot) at the first thing that is wrong.
source tests/wine/scripts/wizard_driver.sh
zev_wine_begin "$build" main-job --display
log=$WINEPREFIX/drive_c/setup.log
zev_wine_set_version setup.exe winxp
source tests/wine/scripts/tx880_table.sh
rm -f "$ZEV_ARTIFACTS_DIR"/*.png

source tests/wine/scripts/tx880_wizard_steps.sh

echo
echo "installation through the wizard (Windows XP):"
install_through_wizard "$package"
install_result="installed, as the table says"

echo
echo "the installed driver found through the ASIO driver list; a host streams through it for 3 s:"
stream_status=0
zev_wine_run "$build/tools/asio_host/asio_host.exe" --name "TX880 ASIO driver" --seconds 3 | tr -d '\r' ||
  stream_status=$?
stream_result=$([[ $stream_status == 0 ]] && echo "streamed, audio checked both ways" || echo "FAILED ($stream_status)")

echo
echo "removal as the uninstall shortcut starts it (REMOVE=TRUE UNINSTALL=YES MODIFY=FALSE), through its pages:"
remove_through_wizard
echo "left in the engine cache until the next restart (the running program and its library):"
{ ls "$(linux_path "$cache")" 2>/dev/null || true; } | sed 's/^/  /'
removal_result="nothing of the package left"

echo
echo "screenshots:"
ls "$ZEV_ARTIFACTS_DIR"/*.png | sed 's/^/  /'
echo
echo "report"
echo "  pages shown:  ${pages[*]}"
echo "  installation: $install_result"
echo "  streaming:    $stream_result"
echo "  removal:      $removal_result"
[[ $stream_result != FAILED* ]]
