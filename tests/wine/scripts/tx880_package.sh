# The TX880 package under Wine, with the Windows version set for the setup program: on Windows
# Vista the shipping package installed silently (checked against the table of
# package/TX880/README.md), a repair that puts a deleted driver back, and the removal its
# uninstall shortcut starts; on Windows XP the shipping package stops at the missing device and
# installs nothing, while the demo package (its simulated TX880 counts as present) installs the
# XP rows as well. Run by run-script.sh.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

work=$ZEV_ARTIFACTS_DIR/work
log=$WINEPREFIX/drive_c/setup.log
rm -rf "$work"
mkdir -p "$work"
bash "$ZEV_SOURCE_DIR/tools/make-tx880-package.sh" "$ZEV_BUILD_DIR" "$work/TX880"
bash "$ZEV_SOURCE_DIR/tools/make-tx880-package.sh" "$ZEV_BUILD_DIR" "$work/TX880-demo" --demo

source "$ZEV_SOURCE_DIR/tests/wine/scripts/tx880_table.sh"

# remove_by_shortcut: the removal as the uninstall shortcut starts it (silently here); the cached
# program and its library go at the next restart.
remove_by_shortcut() {
  run_setup "$(linux_path "$cache")" /s REMOVE=TRUE UNINSTALL=YES MODIFY=FALSE >/dev/null
  rm -rf "$(linux_path "$cache")"
  wine reg delete 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations /f \
    >/dev/null 2>&1 || true
}

# Windows Vista: the shipping package.
zev_wine_set_version setup.exe vista
check "vista: silent installation" 0 "$(run_setup "$work/TX880" /s)"
installed "vista: shipping package" vista
rm -f "$(linux_path "$program_files\\Corvane\\TX880\\TX880Asio.dll")"
check "vista: repair" 0 "$(run_setup "$work/TX880" /s REPAIR=TRUE)"
installed "vista: repaired" vista
remove_by_shortcut
installed "vista: removed by the uninstall shortcut" none

# Windows XP: without the device the shipping package installs nothing; the demo package does.
zev_wine_set_version setup.exe winxp
run_setup "$work/TX880" /s >/dev/null
installed "xp: shipping package without the device" none
check "xp: demo package" 0 "$(run_setup "$work/TX880-demo" /s)"
installed "xp: demo package" xp
remove_by_shortcut
installed "xp: removed by the uninstall shortcut" none

((${#failures[@]} == 0)) || { echo "${#failures[@]} checks failed"; exit 1; }
echo "the package installs, repairs and goes as its table says"
