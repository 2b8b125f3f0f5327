# "Apply Changes" with the real Windows Installer of the prefix: a silent installation, a
# maintenance run that repairs what was deleted, a removal that leaves nothing behind, and a
# damaged package. Each run reports its result through its exit code; files and the registry
# are looked at from outside. Run by run-script.sh.
#
# Covered on the simulated machine instead (Wine's installer differs there, see the Wine notes):
# a cancel answered to the installer's messages (Wine ignores it for standard actions),
# advertisement, and the setup log's own section (Wine's installer log overwrites the file).
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

product='{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}'
revision='{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}'
title='TX880 Wine Test'
start_sample_work
failures=()
fail() {
  echo "FAIL $1"
  failures+=("$1")
}
check() {
  if [[ $3 == "$2" ]]; then echo "ok   $1: $3"; else fail "$1: got '$3', expected '$2'"; fi
}

# The package as the sample builds it, with this script's revision code as its package code.
# The setup marks every package as one of uncompressed files (word count 8); the files say
# for themselves that they are in the package's cabinet.
msibuild "$work/sample/setup.msi" -s "$title" Corvane "Intel;1033" "$revision"
msibuild "$work/sample/setup.msi" -q 'UPDATE `File` SET `Attributes`=16384'
common_data=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common AppData')
cache="$common_data\\$revision\\"
cache_dir="$WINEPREFIX/drive_c/${cache#C:\\}"
cache_dir=${cache_dir//\\//}
arp="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$title"
identity="HKLM\\Software\\Tavrel\\Kestrix\\Ident.Cache\\$product"
program_files=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir /reg:32)
installed_file="$WINEPREFIX/drive_c/${program_files#C:\\}/TX880 Sample/readme.txt"
installed_file=${installed_file//\\//}

# apply_layout NAME INSTALL UNINSTALL: a layout whose script runs Apply Changes and ends with
# 10 + the outcome (COMPLETE 1, REBOOT 2, CANCEL 3, ERROR 4).
apply_layout() {
  {
    command_source 'Apply Changes' '' RESULT "$2" "$3"
    command_source 'Set Variable' CODE 19
    local n=1 outcome
    for outcome in COMPLETE REBOOT CANCEL ERROR; do
      command_source If RESULT 0 "$outcome" FALSE
      command_source 'Set Variable' CODE "1$n"
      command_source End
      n=$((n + 1))
    done
    command_source 'Terminate with Exit Code' '$CODE$'
  } | layout "$1"
}

installed() {
  local packed g=${product//[\{\}-]/} i
  packed=$(rev <<<"${g:0:8}")$(rev <<<"${g:8:4}")$(rev <<<"${g:12:4}")
  for ((i = 16; i < 32; i += 2)); do packed+=${g:i+1:1}${g:i:1}; done
  wine reg query "HKLM\\Software\\Classes\\Installer\\Products\\$packed" /v PackageCode 2>/dev/null |
    grep -q REG_SZ && echo yes || echo no
}

# 1. A first installation, silent.
folder=$(apply_layout install TRUE FALSE)
check "installation" 11 "$(run_setup "$folder" /s)"
check "installed file" yes "$([[ -f $installed_file ]] && echo yes || echo no)"
check "product registered with Windows Installer" yes "$(installed)"
check "engine cache" "setup.dat setup.exe setup.msi setup.par setup.res zev.lib" \
  "$(cd "$cache_dir" 2>/dev/null && ls setup.* zev.lib | sort | tr '\n' ' ' | sed 's/ $//')"
check "Add/Remove Programs entry" "\"${cache}setup.exe\" REMOVE=TRUE MODIFY=FALSE" "$(reg_text "$arp" UninstallString)"
check "its display name" "$title" "$(reg_text "$arp" DisplayName)"
check "identity key" "$cache" "$(wine reg query "$identity" /ve | tr -d '\r' | sed -n 's/.*REG_SZ *//p')"

# 2. The same setup again is a maintenance run: what was deleted comes back.
rm -f "$installed_file"
mkdir -p "$folder/data"
: >"$folder/data/$product"
check "repair" 11 "$(run_setup "$folder" /s)"
check "repaired file" yes "$([[ -f $installed_file ]] && echo yes || echo no)"

# 3. Removal.
folder=$(apply_layout remove FALSE TRUE)
mkdir -p "$folder/data"
: >"$folder/data/$product"
check "removal" 11 "$(run_setup "$folder" /s)"
check "file removed" no "$([[ -e $installed_file ]] && echo yes || echo no)"
check "product unregistered" no "$(installed)"
check "engine cache removed" no "$([[ -e $cache_dir ]] && echo yes || echo no)"
check "Add/Remove Programs entry removed" "" "$(reg_text "$arp" DisplayName)"
check "identity key removed" "" "$(wine reg query "$identity" /ve | tr -d '\r' | sed -n 's/.*REG_SZ *//p')"

# 4. A damaged package: the error result and the system's text, no crash.
folder=$(apply_layout damaged TRUE FALSE)
echo "not a package" >"$folder/setup.msi"
check "damaged package" 14 "$(run_setup "$folder" /s)"
check "nothing installed from it" no "$(installed)"

((${#failures[@]} == 0))
