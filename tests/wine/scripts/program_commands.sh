# The program, registration and plug-in commands of the real setup program in this prefix:
# "Run Program" of cmd with an exit code, "Run Program As" in a working folder with an
# environment of its own, "Register Library" of the built ASIO driver writing and removing its ASIO list
# entry, and the "Call DLL Function" plug-in (a support file of the package) calling kernel32
# and the device library with string arguments. The script compares each answer itself and
# reports through its exit code (4096 when all hold). Run by run-script.sh.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

work=$ZEV_ARTIFACTS_DIR/work
log=$WINEPREFIX/drive_c/setup.log
rm -rf "$work"
mkdir -p "$work/support" "$(linux_path 'C:\Work')"
cp "$ZEV_BIN_CALLDLLFUNCTION" "$ZEV_BIN_USBPRESENCE" "$ZEV_BIN_TX880ASIO" "$work/support/"

asio='Software\ASIO\TX880 ASIO driver'
# Checks in bit order: variable and the text it must hold.
checks=(
  'EXIT 7' 'ASEXIT 3' 'WORKDIR C:\Work' 'REGISTERED TRUE' 'LISTED TX880 ASIO' 'UNREGISTERED TRUE' 'UNLISTED NO$KEY'
  'LEN 11' 'DEVICES 0' 'KEPT kept'
)
{
  package_source
  echo 'plugin: Call DLL Function'
  command_source 'Set Variable' CODE 4096
  for check in "${checks[@]}"; do command_source 'Set Variable' "${check%% *}" unset; done
  command_source 'Run Program' 'C:\windows\system32\cmd.exe' TRUE '/c exit 7' TRUE EXIT
  # The working folder is current for the program, and the environment is all it gets.
  command_source 'Run Program As' 'C:\windows\system32\cmd.exe' 'C:\Work' \
    '/c echo %CD%>C:\Work\where.txt& if "%ZEVTEST%"=="yes" exit 3' 1 '' '' '' ASEXIT TRUE 'ZEVTEST=yes'
  command_source 'Read from Text File' 'C:\Work\where.txt' WORKDIR
  command_source 'Register Library' '$SUPPORTDIR$\TX880Asio.dll' TRUE REGISTERED
  command_source 'Read Registry' LISTED 2 "$asio" Description
  command_source 'Register Library' '$SUPPORTDIR$\TX880Asio.dll' FALSE UNREGISTERED
  command_source 'Check Registry' UNLISTED 2 "$asio" CLSID
  command_source 'Set Variable' WORD 'hello world'
  command_source 'Set Variable' KEPT kept
  command_source 'Call DLL Function' 'kernel32.dll,lstrlenA,long,LEN,"pointer to string",$WORD$,$' \
    'CallDll.dll\CallDllFunction.dll'
  command_source 'Call DLL Function' 'kernel32.dll,GetTickCount,long,TICKS,$' 'CallDll.dll\CallDllFunction.dll'
  command_source 'Call DLL Function' \
    '$SUPPORTDIR$\UsbPresence.dll,GetDevicePresentCount,long,DEVICES,"pointer to string",USB\VID_1234&PID_5678,$' \
    'CallDll.dll\CallDllFunction.dll'
  command_source 'Write to Text File' 'C:\Work\ticks.txt' '$TICKS$' FALSE
  check_code_source
} >"$work/setup.zevs"
"$ZEV_ZEVPACK" "$work/setup.zevs" --support "$work/support" --stub "$ZEV_BIN_ZEVSTUB" \
  --lib "$ZEV_BIN_ZEVLIB" -o "$work/package"

code=$(run_setup "$work/package" /s)
code_checks_held "$code" || true
ticks=$(tr -d '\r\n' <"$(linux_path 'C:\Work\ticks.txt')" 2>/dev/null)
[[ $ticks =~ ^[0-9]+$ ]] && ((ticks > 0)) && echo "ok   GetTickCount through the plug-in: $ticks" ||
  fail "GetTickCount through the plug-in gave '$ticks'"
((${#failures[@]} == 0))
