#!/usr/bin/env bash
# The TX880 package's script (package/TX880) on the simulated machine through zevsim, one run per
# row of the package's states and failures: first installations on Windows XP SP2 with and
# without the device (cancelled, and connected before Retry) and on Vista, an upgrade over an
# older version (removed, failing, needing a restart), the legacy driver of major version 1 (and 2),
# repair (MODIFY taken as a repair), removal with Back on the ready page, the systems and the
# Internet Explorer that are refused, and the ASIO driver's registration failing. The package
# is laid out by zevpack from the source with a test stub and stand-ins for the binaries
# (zevsim simulates the plug-ins and the driver by name).
#   tx880_scenarios_test.sh ZEVSIM ZEVPACK WRITE_TEST_STUB PACKAGE_SOURCE WORK_FOLDER
# Exits 77 (skipped) where msitools or zip is not installed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"
zevsim=$1 zevpack=$2 write_stub=$3 source=$4 work=$5
require_tools wixl msibuild zip
rm -rf "$work"
mkdir -p "$work/tmp" "$work/support" "$work/files"
cd "$work" || exit 1
export TMPDIR=$work/tmp

"$write_stub" zevstub.exe
printf 'archive library' >zev.lib
find "$source/resources" -maxdepth 1 -type f ! -name README.md -exec cp {} support/ \;
for library in CallDllFunction MsiSetup UsbPresence InfDeploy; do printf 'MZ %s' $library >support/$library.dll; done
printf 'MZ TX880Asio' >files/TX880Asio.dll
sed 's/@USB_VID@/0A4D/g; s/@USB_PID@/88A0/g; s/@ASIO_SIZE@/297472/g' "$source/setup.zevs" >setup.zevs
"$zevpack" setup.zevs --support support --files files --stub zevstub.exe --lib zev.lib -o package ||
  { echo "FAIL zevpack"; exit 1; }

# run WHAT CODE ARGS...: a zevsim run of the package; its report stays in report.txt.
run() {
  local what=$1 code=$2
  shift 2
  expect "$what" "$code" "$zevsim" package "$@"
  cp out.txt report.txt
}
section() { sed -n "/^\[$1\]/,/^\[/p" report.txt | sed '1d;$d'; }
pages() { section pages | sed 's/^  //' | tr '\n' '|'; }
has() { if grep -qF -- "$2" report.txt; then echo "ok   $1"; else echo "FAIL $1: no '$2'"; failures=$((failures + 1)); fi; }
lacks() { if grep -qF -- "$2" report.txt; then echo "FAIL $1: '$2'"; failures=$((failures + 1)); else echo "ok   $1"; fi; }

programs='C:\Documents and Settings\All Users\Start Menu\Programs\Corvane\TX880'
driver='+ C:\Program Files\Corvane\TX880\TX880Asio.dll'
wizard=next,check:AcceptCheck,next,next
device_missing='"The USB audio drivers failed to install. Please make sure your TX880 is powered on and connected to the computer with a USB cable." [retry/cancel]'

run "xp sp2 with the device" 0 --os xp-sp2 --device present --answers $wizard,next,next,next
same "xp: the pages" "$(pages)" \
  "Welcome: next|LicenseCheck: check:AcceptCheck, next|StartMenu: next|InstallDevice: next|StartInstallation: next|Progress|Finish: next|"
has "xp: the MIDI INF installed" 'InstallDev(5303, 1, "C:\Documents and Settings\User\Local Settings\Temp\zev1\", "CorvaneUsb.inf", "USB\VID_0A4D&PID_88A0&MI_06") = TRUE'
has "xp: the audio INF installed" '"CorvaneUsb2.inf", "USB\VID_0A4D&PID_88A0&MI_00") = TRUE'
has "xp: the driver" "$driver"
has "xp: the Reinstall shortcut" "+ $programs\\Reinstall TX880 Drivers.lnk"
has "xp: the Uninstall shortcut" "+ $programs\\Uninstall TX880 ASIO Driver.lnk"

run "xp sp2 without the device, cancelled" 0 --os xp-sp2 --device absent --answers $wizard,next,next,box:cancel,next
has "xp without the device: the question" "$device_missing -> cancel"
lacks "xp without the device: no INF installed" 'InstallDev('
lacks "xp without the device: nothing installed" "$driver"
same "xp without the device: finish after the question" "$(pages | tr '|' '\n' | tail -1)" "Finish: next"

run "xp sp2, the device connected before Retry" 0 --os xp-sp2 --device after-retry \
  --answers $wizard,next,next,box:retry,next
has "after retry: the question" "$device_missing -> retry"
has "after retry: the INFs installed" '"CorvaneUsb2.inf", "USB\VID_0A4D&PID_88A0&MI_00") = TRUE'
has "after retry: the driver" "$driver"

run "vista" 0 --os vista --answers $wizard,next,next
same "vista: no device page" "$(pages)" \
  "Welcome: next|LicenseCheck: check:AcceptCheck, next|StartMenu: next|StartInstallation: next|Progress|Finish: next|"
same "vista: no WDM step" "$(section plug-ins | tr -d ' ')" "(none)"
has "vista: the driver" "$driver"
lacks "vista: no Reinstall shortcut" "Reinstall TX880 Drivers.lnk"

run "an older version first" 0 --os vista --installed older --answers next,$wizard,next,next
same "older: the prerequisite page, then the wizard" "$(pages | cut -d'|' -f1-2)" "Prereq: next|ProgressPrereq"
has "older: removed through the installer plug-in" '(Un)Install MSI Setup'
has "older: then installed" "$driver"

older_error='"Corvane TX880 Drivers Setup": "Unable to uninstall old version of Corvane TX880 Drivers. Please uninstall it yourself using Control Panel Add-Remove Programs before attempting to install this product.'
run "an older version that cannot be removed" 0 --os vista --installed older --older-removal error --answers next
has "older, error: the box" "$older_error"
lacks "older, error: nothing installed" "$driver"
restart='"Corvane TX880 Drivers Setup": "Your computer needs to be restarted before Corvane TX880 Drivers Setup can continue.'
run "an older version whose removal needs a restart, cancelled" 0 --os vista --installed older --older-removal reboot \
  --answers next,box:cancel
has "older, reboot: the question" "$restart"
lacks "older, reboot, cancelled: no resume entry" 'CurrentVersion\Run\'
lacks "older, reboot, cancelled: nothing installed" "$driver"
run "an older version whose removal needs a restart, restarted" 0 --os vista --installed older --older-removal reboot \
  --answers next,box:ok
has "older, reboot, OK: the resume entry" '+ HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run\'
lacks "older, reboot, OK: nothing installed before the restart" "$driver"

run "the legacy driver of version 1" 0 --os xp-sp2 --device present --installed legacy-v1 --answers next,$wizard,next,next,next
same "legacy: the prerequisite page" "$(pages | cut -d'|' -f1)" "Prereq: next"
has "legacy: its driver folder gone" '- C:\Program Files\Corvane\TX880\Driver\'
has "legacy: its ASIO key gone" '- HKLM\SOFTWARE\ASIO\TX880 ASIO driver\'

run "no legacy driver, no older version" 0 --os vista --answers $wizard,next,next
lacks "none: no prerequisite page" "Prereq"
run "a legacy driver of version 2" 0 --os vista --installed legacy-v2 --answers $wizard,next,next
lacks "legacy v2: no prerequisite page" "Prereq"
lacks "legacy v2: its folder stays" '- C:\Program Files\Corvane\TX880\Driver\'
lacks "legacy v2: its ASIO key stays" '- HKLM\SOFTWARE\ASIO\TX880 ASIO driver\'
has "legacy v2: the new driver beside it" "$driver"

run "repair" 0 --os xp-sp2 --device present --installed same --args REPAIR=TRUE --answers next,next,next,next
same "repair: maintenance, device, ready" "$(pages)" \
  "Maintenance: next|InstallDevice: next|StartInstallation: next|Progress|Finish: next|"
run "MODIFY taken as a repair" 0 --os vista --installed same --args MODIFY=TRUE --answers next,next,next
same "modify: maintenance, ready, the driver again" "$(pages)" "Maintenance: next|StartInstallation: next|Progress|Finish: next|"

run "removal, Back on the ready page" 0 --os vista --installed same --args "REMOVE=TRUE UNINSTALL=YES MODIFY=FALSE" \
  --answers next,back,next,next,next
same "removal: back to maintenance" "$(pages)" \
  "Maintenance: next|StartInstallation: back|Maintenance: next|StartInstallation: next|Progress|Finish: next|"
has "removal: the driver gone" '- C:\Program Files\Corvane\TX880\TX880Asio.dll'

run "internet explorer 5.01 without its service pack" 0 --os xp-sp2 --ie 5.01
has "old IE: the text" '"Corvane TX880 Drivers Setup Error": "This product requires Internet Explorer 5.01 Service Pack 1 or later. Please install it and try again."'
same "old IE: no page" "$(section pages | tr -d ' ')" "(none)"

run "the ASIO driver's registration fails" 0 --os vista --registration fails --answers $wizard,next,next
has "registration fails: the box" '"Corvane TX880 Drivers": "The ASIO driver failed to install." [ok]'
same "registration fails: the finish page after it" "$(pages | tr '|' '\n' | tail -1)" "Finish: next"

for system in 2000 2003-sp1; do
  run "windows $system refused" 0 --os $system
  has "$system: the text" '"Corvane TX880 Drivers Setup Error": "This product cannot be installed on versions of Windows older than Windows XP with Service Pack 2. Please upgrade your operating system and try again."'
  same "$system: no page" "$(section pages | tr -d ' ')" "(none)"
done

((failures == 0)) || { echo "$failures checks failed"; exit 1; }
echo "the package's states and failures hold"
