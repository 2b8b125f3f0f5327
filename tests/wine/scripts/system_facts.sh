# The real setup program asking Windows (Wine) about itself: the version resource of the built
# TX880Asio.dll, its own process in the process list, a new temporary file, the environment,
# disk space, a service that does not exist, the virtual-machine probes and IIS. The script turns each answer into an exit
# code: 100 when every answer is right, else the number of the first wrong one.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

start_sample_work

# expect NUMBER VARIABLE OPERATOR VALUE: ends the run with NUMBER unless the condition holds
# (operator 0 equals, 1 contains, 4 equals ignoring case).
expect() {
  command_source If "$2" "$3" "$4" TRUE
  command_source "Terminate with Exit Code" "$1"
  printf '\nEnd\n'
}

facts_source() {
  local name
  for name in VER RUNS TMPF THERE WINDIR_VALUE MISSING SPACE STATE NO_VM IIS_USER; do
    command_source "Set Variable" "$name" "" FALSE
  done
  command_source "Get File Version" '$ROOTDIR$TX880Asio.dll' VER
  expect 3 VER 0 2.0.0.5
  command_source "Check Process" setup.exe RUNS
  expect 4 RUNS 0 TRUE
  command_source "Get Temporary File" TMPF
  expect 5 TMPF 1 '\zev'
  command_source "Does File/Folder Exist" THERE '$TMPF$' TRUE
  expect 6 THERE 0 TRUE
  command_source "Get Environment" WINDIR WINDIR_VALUE
  expect 7 WINDIR_VALUE 4 'C:\windows'
  command_source "Get Environment" ZEV_NEVER_SET MISSING
  expect 8 MISSING 0 '%ZEV_NEVER_SET%'
  command_source "Check Disk Space" SPACE 'C:\' FALSE
  command_source If SPACE 0 0 FALSE
  command_source "Terminate with Exit Code" 9
  printf '\nEnd\n'
  command_source "Check Service" ZevNoSuchService "" STATE
  expect 10 STATE 0 NOTINSTALLED
  # Neither virtual machine probe answers on real hardware; both instructions fault and the
  # fault is caught. Without IIS there is no anonymous user.
  command_source "Get System Settings" NO_VM 74
  expect 11 NO_VM 0 TRUE
  command_source "Get System Settings" IIS_USER 59
  expect 12 IIS_USER 0 ''
  command_source "Terminate with Exit Code" 100
}
folder=$(facts_source | layout facts)
cp "$ZEV_BIN_TX880ASIO" "$folder/TX880Asio.dll"

temp_files() { find "$WINEPREFIX/drive_c/users" -maxdepth 4 -iname 'zev*.tmp' 2>/dev/null; }
before=$(temp_files | wc -l)
status=$(run_setup "$folder" /s)
[[ $status == 100 ]] || { echo "FAIL answer $status was wrong (see the script in $folder/setup.zevs)"; exit 1; }
echo "ok   file version 2.0.0.5, own process found, temporary file, environment, disk space, missing service, no virtual machine, no IIS user"
made=$(temp_files)
[[ $(wc -l <<<"$made") -eq $((before + 1)) ]] || { echo "FAIL expected one new zev*.tmp, found: $made"; exit 1; }
new=$(tail -n 1 <<<"$made")
[[ ! -s $new ]] || { echo "FAIL the temporary file is not empty: $new"; exit 1; }
echo "ok   one new empty temporary file: ${new#$WINEPREFIX/}"
