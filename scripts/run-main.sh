#!/usr/bin/env bash
# The main job: builds everything, lays out the sample setup (setup.exe = the stub with the
# sample script appended, setup.res, setup.msi, zev.lib) and runs it under Wine on a virtual
# display, as a user would start it, with a setup log: its three wizard pages are answered from
# the keyboard (Next, Next, Install) and a screenshot of each is kept, then the progress page is
# photographed while the installation runs. Prints the screenshots, the exit code, the log and
# what the installation left in the prefix: the licence file, the registry value, the Add/Remove
# Programs entry and the engine cache.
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

# show_log FILE: the setup log (UTF-16LE) as UTF-8. Wine's installer writes its own log (ANSI)
# over the start of the file instead of appending to it; that part is shown as it is, marked,
# and the setup's own lines from the next whole character on.
show_log() {
  local file=$1 nul
  if [[ $(head -c 2 "$file" | od -An -tx1 | tr -d ' \n') == 3c00 ]]; then
    iconv -f UTF-16LE -t UTF-8 "$file" | tr -d '\r'
    return
  fi
  # (grep stops at the first NUL; od's broken pipe is no failure)
  nul=$(set +o pipefail; od -An -v -tx1 -w1 "$file" | grep -n -m1 ' 00$' | cut -d: -f1)
  [[ -n $nul ]] || nul=$(($(stat -c %s "$file") + 1))
  echo "[written over the start of the log by Wine's installer:]"
  head -c $((nul - 1)) "$file" | tr -d '\r'
  echo "[the setup's log from there on:]"
  tail -c +$(((nul + 1) / 2 * 2 + 1)) "$file" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r'
}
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

# The installation may take a fraction of a second or many: the display is captured as often as
# it can be while a page other than the ready page is on screen (raw dumps, converted afterwards,
# so that a capture costs little), and a handful spread over the run is kept as PNG.
ready=$page
rm -f "$ZEV_ARTIFACTS_DIR"/progress-*.png "$ZEV_ARTIFACTS_DIR"/progress-*.xwd
dumps=()
while kill -0 "$ZEV_WINE_PID" 2>/dev/null; do
  ids=$(visible_windows "$page_title")
  if [[ -n $ids && $ids != "$ready" ]]; then
    dump=$ZEV_ARTIFACTS_DIR/progress-$(printf %03d ${#dumps[@]}).xwd
    xwd -root -silent -display "$DISPLAY" >"$dump" 2>/dev/null && dumps+=("$dump")
  fi
  sleep 0.02
done
wait "$ZEV_WINE_PID" || status=$?
kept=6
declare -A keep=()
for ((i = 0; i < kept && i < ${#dumps[@]}; i++)); do
  keep[$((${#dumps[@]} <= kept ? i : i * (${#dumps[@]} - 1) / (kept - 1)))]=1
done
echo "progress page: on screen in ${#dumps[@]} captures; kept:"
for i in "${!dumps[@]}"; do
  if [[ -n ${keep[$i]:-} ]] && /usr/bin/convert "xwd:${dumps[$i]}" "${dumps[$i]%.xwd}.png"; then
    echo "screenshot: ${dumps[$i]%.xwd}.png"
  fi
  rm -f "${dumps[$i]}"
done

echo
echo "exit code: $status"
echo "setup log (UTF-16LE, shown as UTF-8):"
if [[ -f $log ]]; then
  cp "$log" "$ZEV_ARTIFACTS_DIR/setup.log"
  show_log "$log"
else
  echo "(no log written)"
fi

# What the installation left in the prefix, looked at from outside. The setup is a 32-bit
# program: its registry writes land in the 32-bit view.
reg_value() {
  wine reg query "$1" /v "$2" /reg:32 2>/dev/null | tr -d '\r' | sed -n 's/^ *[^ ].*REG_[A-Z_]* *//p'
}
missing=()
echo
echo "installed:"
drive=$WINEPREFIX/drive_c
licence=$(find "$drive/Program Files (x86)" "$drive/Program Files" -path '*/TX880 Sample/licence.txt' 2>/dev/null | head -n1)
if [[ -n $licence ]]; then
  echo "licence file: ${licence#"$WINEPREFIX"/} ($(wc -c <"$licence") bytes: $(tr -d '\r' <"$licence"))"
else
  echo "licence file: missing"
  missing+=("licence file")
fi
sample_key='HKLM\Software\Corvane\TX880 Sample'
install_dir=$(reg_value "$sample_key" InstallDir)
echo "$sample_key InstallDir = ${install_dir:-(missing)}"
[[ -n $install_dir ]] || missing+=(InstallDir)
arp='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TX880 Sample'
display_name=$(reg_value "$arp" DisplayName)
uninstall=$(reg_value "$arp" UninstallString)
echo "$arp"
echo "  DisplayName     = ${display_name:-(missing)}"
echo "  UninstallString = ${uninstall:-(missing)}"
[[ -n $display_name && -n $uninstall ]] || missing+=("Add/Remove Programs entry")
revision=$(sed -n 's/^revision-code: *//p' package/sample/setup.zevs)
common_data=$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common AppData')
cache=$drive/${common_data#C:\\}/$revision
cache=${cache//\\//}
echo "engine cache $common_data\\$revision\\:"
if [[ -d $cache ]]; then
  ls -l "$cache" | tail -n +2 | sed 's/^/  /'
else
  echo "  (missing)"
  missing+=("engine cache")
fi
if ((status == 0 && ${#missing[@]} > 0)); then
  echo "the setup reported success, but missing: ${missing[*]}"
  status=1
fi

# Removal, as Add/Remove Programs runs it: the UninstallString (the cached setup program with
# REMOVE=TRUE), on the progress page; then what is left. The running program and the library it
# loaded stay in the cache folder until the next restart, for which they are marked.
if ((status == 0)); then
  echo
  echo "removal: $uninstall"
  cached_program=${uninstall#\"}
  cached_program=${cached_program%%\"*}
  remove_status=0
  zev_wine_run "$cached_program" REMOVE=TRUE MODIFY=FALSE || remove_status=$?
  echo "removal exit code: $remove_status"
  left=()
  [[ -e $licence ]] && left+=("licence file")
  [[ -n $(reg_value "$sample_key" InstallDir) ]] && left+=(InstallDir)
  [[ -n $(reg_value "$arp" DisplayName) ]] && left+=("Add/Remove Programs entry")
  echo "deleted at the next restart (the running program, its library, their folder):"
  wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null |
    tr -d '\r' | sed -n 's/.*REG_MULTI_SZ *//p' | sed 's/\\0/\n/g' | sed '/^$/d; s/^/  /'
  if ((remove_status != 0 || ${#left[@]} > 0)); then
    echo "the removal left: ${left[*]:-nothing, but failed}"
    status=1
  else
    echo "removed: the licence file, the registry value and the Add/Remove Programs entry are gone"
  fi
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
