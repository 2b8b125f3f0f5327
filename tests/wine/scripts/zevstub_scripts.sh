# The real zevstub.exe running appended scripts: the script's exit code, a script that fails to
# compile, and a command that raises an error. Run by run-script.sh with a display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

start_sample_work

log_text() { iconv -f UTF-16LE -t UTF-8 "$log" | tr -d '\r'; }

check() {
  local what=$1 expected=$2 actual=$3
  [[ $actual == "$expected" ]] || { echo "FAIL $what: got '$actual', expected '$expected'"; log_text; exit 1; }
  echo "ok   $what: $actual"
}

support_folders() { find "$WINEPREFIX/drive_c/users" -maxdepth 6 -type d -iname 'zev[0-9]*' 2>/dev/null; }

# The script's own exit code, after the normal clean-up.
folder=$(layout exit-code <<'SOURCE'
Set Variable
  variable: CODE
  value: 5

Terminate with Exit Code
  exit-code: $CODE$

Set Variable
  variable: NEVER
  value: 1
SOURCE
)
check "exit code of the script" 5 "$(run_setup "$folder" /s)"
check "last log line" "</Kestrix>" "$(log_text | tail -n 1)"
check "runner's closing lines" "    </ExitScript>" "$(log_text | grep -F -A0 '    </ExitScript>')"
check "support folder removed" "" "$(support_folders)"

# A script that fails its compile pass ends the process at once with 314.
folder=$(layout no-end <<'SOURCE'
Set Variable
  variable: A
  value: 1

If
  variable: A
  operator: 0
  value: 1
  4: FALSE

Set Variable
  variable: B
  value: 2
SOURCE
)
check "compile failure" 314 "$(run_setup "$folder" /s)"
check "log stops after the compile pass starts" "    <CompileScript>" "$(log_text | tail -n 1)"
rm -rf $(support_folders)

# A command that raises an error: the message names its line, the run ends normally otherwise.
folder=$(layout runtime-error <<'SOURCE'
Set Variable
  variable: TITLE
  value: TX880 Driver

Set Variable
  variable: STEP
  value: 1

Set Variable
  variable: PROGRESS
  value: half

Set Variable
  variable: STEP
  value: 2
SOURCE
)
check "runtime error, silent" 0 "$(run_setup "$folder" /s)"
check "no closing runner lines after the error" "" "$(log_text | grep -F '    </vorn>')"
check "start-up still cleans up" "</Kestrix>" "$(log_text | tail -n 1)"

rm -f "$log"
cd "$folder"
zev_wine_start setup.exe
cd - >/dev/null
zev_wine_wait_window "TX880 Driver - Kestrix Wizard" 60
sleep 1
zev_wine_screenshot runtime-error
xdotool key --clearmodifiers Return
status=0
wait "$ZEV_WINE_PID" || status=$?
check "runtime error, shown" 0 "$status"

# "Is MSI Setup Installed" through the system's msi.dll: the sample product installed by Windows
# Installer in this prefix is found, an unknown product is not.
folder=$(
  {
    command_source 'Is MSI Setup Installed' '{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}' SAMPLE
    command_source 'Is MSI Setup Installed' '{00000000-1111-4222-8333-444444444444}' OTHER
    command_source 'Set Variable' CODE 0
    command_source If SAMPLE 0 TRUE FALSE
    command_source Mathematics '$CODE$' 1 0 CODE
    command_source End
    command_source If OTHER 0 TRUE FALSE
    command_source Mathematics '$CODE$' 2 0 CODE
    command_source End
    command_source 'Terminate with Exit Code' '$CODE$'
  } | layout product-query
)
check "product not installed yet" 0 "$(run_setup "$folder" /s)"
zev_wine_run msiexec /i "$(zev_wine_path "$work/sample/setup.msi")" /qn
check "installed product found, unknown one not" 1 "$(run_setup "$folder" /s)"
