# The real zevstub.exe asking about the system under the Windows versions Wine can pretend to be
# (the program's own version under AppDefaults), and for the folders Wine's shell and registry
# name. Run by run-script.sh.
#
# Each answer is compared by the script itself with the expectation passed on the command line
# (NAME=VALUE); a wrong answer adds its bit to the exit code, which starts at 4096 so that it
# cannot be mistaken for the compile pass's 314.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

start_sample_work

# Checks in bit order: result variable, expectation (a reference to a command-line variable).
checks=(
  'S18 $E18$' 'S25 $E25$' 'S28 $E28$' 'S44 $E44$' 'S69 $E69$' 'OS $EOS$' 'SP $ESP$'
  'PROGRAMS $PF$\' 'COMMON $CF$\' 'STARTMENU $START$\' 'DESKTOP $DESK$\' 'PROGRAMS64 $PF64$\'
)

folder=$(
  {
    command_source 'Set Variable' CODE 4096
    # The compile pass wants every variable an "If" names defined; in a silent run the script
    # cannot overwrite the command line's values.
    for name in E18 E25 E28 E44 E69 EOS ESP; do command_source 'Set Variable' "$name" unset; done
    for check in "${checks[@]}"; do command_source 'Set Variable' "${check%% *}" unset; done
    for index in 18 25 28 44 69; do command_source 'Get System Settings' "S$index" "$index"; done
    command_source 'Get OS or SP Level' OS TRUE
    command_source 'Get OS or SP Level' SP FALSE
    command_source 'Get Folder Location' PROGRAMS 20 FALSE
    command_source 'Get Folder Location' COMMON 20 TRUE
    command_source 'Get Folder Location' STARTMENU 12 FALSE
    command_source 'Get Folder Location' DESKTOP 17 FALSE
    command_source 'Set 64 Bit Mode' FALSE FALSE TRUE
    command_source 'Get Folder Location' PROGRAMS64 20 FALSE
    check_code_source
  } | layout system-settings
)

# The folders as Wine's shell and registry name them.
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
current_version='HKLM\Software\Microsoft\Windows\CurrentVersion'
folders=(
  "PF=$(reg_text "$current_version" ProgramFilesDir /reg:32)"
  "CF=$(reg_text "$current_version" CommonFilesDir /reg:32)"
  "PF64=$(reg_text "$current_version" ProgramFilesDir /reg:64)"
  "START=$(reg_text "$shell_folders" 'Start Menu')"
  "DESK=$(reg_text "$shell_folders" Desktop)"
)
printf 'expected folder: %s\n' "${folders[@]}"
for expected in "${folders[@]}"; do
  [[ ${expected#*=} == 'C:\'* ]] || { echo "FAIL the prefix names no folder for ${expected%%=*}"; exit 1; }
done

failed=0
# Wine's versions: winxp 5.1.2600 Service Pack 3, vista 6.0.6002 SP 2, win7 6.1.7601 SP 1.
# Wine's shdocvw.dll is newer than IE 5.01.
for expectations in \
  'winxp E18=TRUE E25=TRUE E28=TRUE E44=TRUE E69=FALSE EOS=XP ESP=3' \
  'vista E18=TRUE E25=TRUE E28=TRUE E44=TRUE E69=TRUE EOS=VISTA ESP=2' \
  'win7 E18=TRUE E25=TRUE E28=FALSE E44=TRUE E69=TRUE EOS=UNKNOWN ESP=1'; do
  read -r version answers <<<"$expectations"
  zev_wine_set_version setup.exe "$version"
  # shellcheck disable=SC2086  # the answers are separate NAME=VALUE arguments
  code=$(run_setup "$folder" /s $answers "${folders[@]}")
  code_checks_held "$code" "$version" || failed=1
done
exit "$failed"
