# The setup program installing a package zevpack built, through "Apply Changes" and the prefix's
# real Windows Installer: a silent installation (files, shortcut, registry value, the engine
# cache, the Add/Remove Programs entry), a maintenance run that repairs what was deleted, the
# removal started the way Add/Remove Programs starts it (the cached setup program with
# REMOVE=TRUE) leaving nothing behind, an installation shown on a progress page (screenshots
# kept), and a damaged package. Each run reports its result through its exit code. Run by
# run-script.sh with a display.
#
# Covered on the simulated machine instead, where Wine's installer differs (see the Wine
# notes): a cancel answered to the installer's messages (Wine ignores it for standard actions),
# advertisement (Wine's ADVERTISE=ALL does nothing), the busy retry, and the setup log's own
# section (Wine's installer log overwrites the file from its start).
# The driver first: this test takes only its window look-up, and keeps going past a failure.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

product='{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}'
revision='{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}'
title='TX880 Wine Test'

work=$ZEV_ARTIFACTS_DIR/work
log=$WINEPREFIX/drive_c/setup.log
rm -rf "$work"
mkdir -p "$work/files" "$work/support"
printf 'licence text\r\n' >"$work/files/licence.txt"
printf 'driver notes\r\n' >"$work/files/notes.txt"
# Enough files that the installation takes a few seconds on the progress page.
mkdir -p "$work/files/data"
sources="licence.txt|notes.txt"
for i in $(seq -w 1 1500); do
  head -c 2048 /dev/urandom >"$work/files/data/sample$i.bin"
  sources+="|data/sample$i.bin"
done
cp "$ZEV_SOURCE_DIR/tests/wine/scripts/progress.dfm" "$work/support/progress.dfm"
: >"$work/support/progress.dfm.zevf"

common_data=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common AppData')
common_programs=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common Programs')
program_files=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir /reg:32)
target="$program_files\\$title"
menu="$common_programs\\$title"
cache="$common_data\\$revision\\"
arp="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$title"
identity="HKLM\\Software\\Tavrel\\Kestrix\\Ident.Cache\\$product"
value_key="HKLM\\Software\\Corvane\\TX880 Wine Test"

# The script: a removal when started with REMOVE=TRUE (as Add/Remove Programs starts the cached
# copy), else the files, a shortcut and a registry value, shown on the progress page unless
# silent. It ends with 10 + the outcome (COMPLETE 1, REBOOT 2, CANCEL 3, ERROR 4).
{
  package_source
  cat <<'SOURCE'

If
  1: REMOVE
  2: 0
  3: TRUE
  4: FALSE

Apply Changes
  1: progress
  2: RESULT
  3: FALSE
  4: TRUE

Else

Install Files
  header: 0000000A
  1: SOURCES_PLACEHOLDER
  target-folder: $TARGETDIR$

Set Variable
  variable: HEADING
  value: Installing $TITLE$
  3: FALSE

Set Variable
  variable: MENUFOLDER
  value: MENU_PLACEHOLDER
  3: FALSE

Create Shortcut
  header: 0000000C
  1: $TARGETDIR$licence.txt
  2: Licence text
  3: $MENUFOLDER$
  4: Read the licence

Write Registry
  header: 0000000D
  1: 0
  2: 2
  3: Software\Corvane\TX880 Wine Test
  4: Folder
  5: $TARGETDIR$

If
  1: SILENT
  2: 0
  3: FALSE
  4: FALSE

Display Dialog
  1: progress
  2: PAGE
  3: FALSE
  4:
  5: TRUE
  6: FALSE

End

Apply Changes
  1: progress
  2: RESULT
  3: TRUE
  4: FALSE

End
SOURCE
  outcome_exit_source
} >"$work/setup.zevs"
sed -i "s/SOURCES_PLACEHOLDER/${sources//\//\\/}/" "$work/setup.zevs"
sed -i "s|MENU_PLACEHOLDER|${menu//\\/\\\\}\\\\|" "$work/setup.zevs"
"$ZEV_ZEVPACK" "$work/setup.zevs" --support "$work/support" --files "$work/files" \
  --stub "$ZEV_BIN_ZEVSTUB" --lib "$ZEV_BUILD_DIR/zevlib/zev.lib" -o "$work/package"
folder=$work/package

installed_state() {
  local state=
  [[ -f $(linux_path "$target\\licence.txt") ]] && state+=licence,
  [[ -f $(linux_path "$target\\notes.txt") ]] && state+=notes,
  [[ -f $(linux_path "$menu\\Licence text.lnk") ]] && state+=shortcut,
  [[ -n $(reg_text "$value_key" Folder) ]] && state+=registry,
  [[ -d $(linux_path "$cache") ]] && state+=cache,
  [[ -n $(reg_text "$arp" DisplayName) ]] && state+=arp,
  wine reg query "$identity" /ve 2>/dev/null | grep -q REG_SZ && state+=identity,
  [[ -d $(linux_path "$target") ]] && state+=folder,
  echo "${state%,}"
}
everything=licence,notes,shortcut,registry,cache,arp,identity,folder

# 1. A silent installation.
check "silent installation" 11 "$(run_setup "$folder" /s)"
check "installed" "$everything" "$(installed_state)"
check "registry value" "$target\\" "$(reg_text "$value_key" Folder)"
check "Add/Remove Programs entry" "\"${cache}setup.exe\" REMOVE=TRUE MODIFY=FALSE" "$(reg_text "$arp" UninstallString)"
check "install location" "$target\\" "$(reg_text "$arp" InstallLocation)"
check "engine cache" "setup.dat setup.exe setup.msi setup.par setup.res zev.lib" \
  "$(cd "$(linux_path "$cache")" && ls setup.* zev.lib | sort | tr '\n' ' ' | sed 's/ $//')"

# 2. The same setup again is a maintenance run: what was deleted comes back.
rm -f "$(linux_path "$target\\notes.txt")" "$(linux_path "$menu\\Licence text.lnk")"
check "repair" 11 "$(run_setup "$folder" /s)"
check "repaired" "$everything" "$(installed_state)"

# remove_by_cache: the removal as Add/Remove Programs starts it, by the cached program. The
# running program and the library it imports cannot go while it runs: they and their folder
# are left for the next restart, which is then made to happen.
pending_key='HKLM\System\CurrentControlSet\Control\Session Manager'
remove_by_cache() {
  check "$1" 11 "$(run_setup "$(linux_path "$cache")" /s REMOVE=TRUE MODIFY=FALSE)"
  check "left in the cache" "setup.exe zev.lib" \
    "$(ls "$(linux_path "$cache")" 2>/dev/null | grep -v '^setup.log$' | tr '\n' ' ' | sed 's/ $//')"
  check "deleted at the next restart" yes \
    "$(wine reg query "$pending_key" /v PendingFileRenameOperations | tr -d '\r' | grep -qF "${cache}setup.exe" && echo yes || echo no)"
  rm -rf "$(linux_path "$cache")"
  wine reg delete "$pending_key" /v PendingFileRenameOperations /f >/dev/null 2>&1 || true
  check "nothing left" "" "$(installed_state)"
}

# 3. The removal.
remove_by_cache "removal by the cached setup program"

# 4. An installation on the progress page; screenshots while it runs.
rm -f "$log"
cd "$folder"
zev_wine_start setup.exe '/l=C:\setup.log'
cd - >/dev/null
shots=0
while kill -0 "$ZEV_WINE_PID" 2>/dev/null && ((shots < 40)); do
  if [[ -n $(visible_windows "$title Setup - Kestrix Wizard") ]]; then
    zev_wine_screenshot "progress-$shots" >/dev/null
    shots=$((shots + 1))
  fi
  sleep 0.2
done
status=0
wait "$ZEV_WINE_PID" || status=$?
echo "     $shots screenshots of the progress page in $ZEV_ARTIFACTS_DIR"
check "installation on the progress page" 11 "$status"
check "installed" "$everything" "$(installed_state)"
remove_by_cache "silent removal"

# 5. A damaged package: the error result, nothing installed, no crash.
cp -a "$folder" "$work/damaged"
echo "not a package" >"$work/damaged/setup.msi"
check "damaged package" 14 "$(run_setup "$work/damaged" /s)"
check "nothing installed from it" "" "$(installed_state)"

((${#failures[@]} == 0))
