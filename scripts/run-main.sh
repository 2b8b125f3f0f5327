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
wizard_titles "Corvane TX880 Drivers"
rm -f "$ZEV_ARTIFACTS_DIR"/*.png
pages=()

# page NAME KEYS...: waits for the next page, keeps a screenshot, then presses the keys.
page=""
page() {
  local name=$1
  shift
  page=$(wait_page "$page")
  shot "$name"
  pages+=("$name")
  key "$@"
}

# progress_and_finish PROGRESS FINISH: the progress page, caught as soon as it shows, then the
# finish page. A short run may be over before the progress page could be caught: the page that
# stays is then the finish page.
progress_and_finish() {
  local shown
  shown=$(wait_page "$page")
  zev_wine_screenshot "$1" >/dev/null
  sleep 1.5
  if [[ $(visible_windows "$page_title") == "$shown" ]]; then
    rm -f "$ZEV_ARTIFACTS_DIR/$1.png"
    echo "the progress page came and went before it could be caught"
    page=$shown
    shot "$2"
    pages+=("$2")
    key Return
    return
  fi
  echo "screenshot: $ZEV_ARTIFACTS_DIR/$1.png"
  pages+=("$1")
  page=$shown
  page "$2" Return
}

echo
echo "installation through the wizard (Windows XP):"
cd "$package"
zev_wine_start setup.exe '/l=C:\setup.log'
cd "$root"
page 1-welcome Return
page 2-licence alt+a Return
page 3-startmenu Return
page 4-device Return
page 5-ready Return
progress_and_finish 6-progress 7-finish
install_status=0
wait "$ZEV_WINE_PID" || install_status=$?
echo "setup exit code: $install_status"
((install_status == 0)) || fail "the setup ended with $install_status"
installed "installed" xp
install_result="installed, as the table says"

echo
echo "the installed driver found through the ASIO driver list; a host streams through it for 3 s:"
stream_status=0
zev_wine_run "$build/tools/asio_host/asio_host.exe" --name "TX880 ASIO driver" --seconds 3 | tr -d '\r' ||
  stream_status=$?
stream_result=$([[ $stream_status == 0 ]] && echo "streamed, audio checked both ways" || echo "FAILED ($stream_status)")

echo
echo "removal as the uninstall shortcut starts it (REMOVE=TRUE UNINSTALL=YES MODIFY=FALSE), through its pages:"
page=""
zev_wine_start "$(linux_path "$cache\\setup.exe")" REMOVE=TRUE UNINSTALL=YES MODIFY=FALSE '/l=C:\setup.log'
page 8-maintenance Return
page 9-ready-to-remove Return
progress_and_finish 10-progress 11-finish
remove_status=0
wait "$ZEV_WINE_PID" || remove_status=$?
echo "removal exit code: $remove_status"
((remove_status == 0)) || fail "the removal ended with $remove_status"
installed "removed" none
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
