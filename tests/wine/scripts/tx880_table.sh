# The TX880 package's table of what an installation leaves (package/TX880/README.md), checked
# in a Wine prefix. Sourced after setup_runs.sh (fail, linux_path, reg_text) with ZEV_SOURCE_DIR
# set; sets program_files, common_programs and cache (the engine cache folder of the package).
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
  local what=$1 system=$2 row systems before=${#failures[@]}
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
  ((${#failures[@]} == before)) && echo "ok   $what: checked against the table"
}

