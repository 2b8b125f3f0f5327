# "Reboot and Resume" and "Reboot Computer" in the real zevstub.exe: the resume entry in the
# prefix's Run keys, named after the product code's first group and starting the same setup
# with the same arguments, removed again by the next run; no command after a reboot command
# runs. Wine's wineboot, which carries out ExitWindowsEx, is switched off for these runs, so
# the request reaches the system and is refused there (the setup log says so) instead of ending
# every program of the prefix. Run by run-script.sh.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

start_sample_work
run_key='Software\Microsoft\Windows\CurrentVersion\Run'
# The first group of the product code in package_source.
name=7C1A2B3D
no_restart="mscoree,mshtml=;wineboot.exe=d"

# reboot_layout NAME COMMAND ALLUSERS: the reboot command, then an exit code it must never reach.
reboot_layout() {
  {
    command_source 'Set Variable' ALLUSERS "$3" FALSE
    command_source "$2"
    command_source 'Terminate with Exit Code' 9
  } | layout "$1"
}

# log_has FOLDER LINE: whether the kept setup log (UTF-16LE) holds the line.
log_has() { iconv -f UTF-16LE -t UTF-8 "$1/setup.log" | tr -d '\r' | grep -qxF "$2"; }

for case in 'user FALSE HKCU' 'machine TRUE HKLM'; do
  read -r label allusers root <<<"$case"
  folder=$(reboot_layout "resume-$label" 'Reboot and Resume' "$allusers")
  code=$(WINEDLLOVERRIDES=$no_restart run_setup "$folder" /s MODE=1)
  check "resume ($label): exit code" 0 "$code"
  program=$(winepath -w "$folder/setup.exe" 2>/dev/null)
  check "resume ($label): entry" "$program /l=C:\\setup.log /s MODE=1" "$(reg_text "$root\\$run_key" "$name")"
  log_has "$folder" "      Restart requested, refused by Windows" ||
    fail "resume ($label): the log shows no restart request"
done

# A run of any script removes the entry from both roots.
folder=$(command_source 'Set Variable' A 1 FALSE | layout plain)
code=$(run_setup "$folder" /s)
check "next run: exit code" 0 "$code"
for root in HKCU HKLM; do
  check "next run: $root entry removed" "" "$(reg_text "$root\\$run_key" "$name")"
done

folder=$(reboot_layout reboot 'Reboot Computer' FALSE)
code=$(WINEDLLOVERRIDES=$no_restart run_setup "$folder" /s)
check "reboot: exit code" 0 "$code"
check "reboot: no entry" "" "$(reg_text "HKCU\\$run_key" "$name")"
log_has "$folder" "      Restart requested, refused by Windows" || fail "reboot: the log shows no restart request"

((${#failures[@]} == 0))
