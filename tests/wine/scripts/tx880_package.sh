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

folders='HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
program_files=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir /reg:32)
common_programs=$(reg_text "$folders" 'Common Programs')
common_data=$(reg_text "$folders" 'Common AppData')
revision=$(sed -n 's/^revision-code: //p' "$ZEV_SOURCE_DIR/package/TX880/setup.zevs")
cache="$common_data\\$revision"

# The README's table, one row per line: kind|location|name|value|systems, the placeholders
# filled in and the code marks taken away.
table_rows() {
  sed -n '/^| Kind | Location/,/^$/p' "$ZEV_SOURCE_DIR/package/TX880/README.md" | tail -n +3 | grep '^|' |
    sed 's/^| *//; s/ *|$//; s/ *| */|/g; s/`//g' |
    sed "s|%ProgramFiles%|${program_files//\\/\\\\}|g; s|%CommonPrograms%|${common_programs//\\/\\\\}|g"
}

reg_data() {
  local key=$1 name=$2 args=(/v "$2")
  [[ $name == "(default)" ]] && args=(/ve)
  wine reg query "$key" "${args[@]}" /reg:32 2>/dev/null | tr -d '\r' | sed -n 's/^ *[^ ].*REG_[A-Z_]* *//p'
}

# present ROW: the row's item is on the computer (and holds its value, where the table gives one
# that can be compared).
present() {
  local kind location name value
  IFS='|' read -r kind location name value _ <<<"$1"
  case $kind in
    file) [[ -f $(linux_path "$location\\$name") ]] ;;
    shortcut) [[ -f $(linux_path "$location\\$name") ]] ;;
    registry)
      local data
      data=$(reg_data "$location" "$name")
      [[ -n $data ]] || return 1
      case $value in
        *"in lower case") [[ $data == "$(echo "${value% in lower case}" | tr 'A-Z' 'a-z')" ]] ;;
        *) [[ $data == "$value" ]] ;;
      esac ;;
  esac
}

# installed WHAT SYSTEM: every row for the system is there; with "none", none is.
installed() {
  local what=$1 system=$2 row systems
  while IFS= read -r row; do
    systems=${row##*|}
    if [[ $system == none ]]; then
      present "$row" && fail "$what: left on the computer: $row"
    elif [[ $systems == all || $systems == "$system" ]]; then
      present "$row" || fail "$what: missing: $row"
    else
      present "$row" && fail "$what: not for $system: $row"
    fi
  done < <(table_rows)
  echo "ok   $what: checked against the table"
}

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
