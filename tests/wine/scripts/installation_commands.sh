# A package zevpack built from a script that runs every installation-changing command, installed
# silently by the setup program through "Apply Changes" and the prefix's Windows Installer, every
# effect checked, then removed by the setup program with REMOVE=TRUE leaving nothing of it. Run
# by run-script.sh.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

work=$ZEV_ARTIFACTS_DIR/work
log=$WINEPREFIX/drive_c/setup.log
rm -rf "$work"
mkdir -p "$work/files" "$work/support"
printf 'licence text\r\n' >"$work/files/licence.txt"
printf 'tool\r\n' >"$work/files/tool.txt"
cp "$ZEV_SOURCE_DIR/tests/wine/scripts/progress.dfm" "$work/support/progress.dfm"

program_files=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir /reg:32)
common_data=$(reg_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common AppData')
target="$program_files\\TX880 Wine Test"
menu='C:\Menu Folder'
cache="$common_data\\{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}"
arp='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TX880 Wine Test'

# Ends with 10 + the outcome of "Apply Changes".
{
  package_source
  command_source If REMOVE 0 TRUE FALSE
  command_source 'Apply Changes' progress RESULT FALSE TRUE
  command_source Else
  printf '\nInstall Files\n  header: 0000000A\n  1: licence.txt|tool.txt\n  target-folder: $TARGETDIR$\n'
  printf '\nCopy/Move Local Files\n  header: 0000000B\n  1: C:\\Inbox\\a.txt\n  2: FALSE\n  3: $TARGETDIR$Copies\n'
  printf '\nDelete Files\n  header: 0000000C\n  1: C:\\Inbox\\old.tmp\n  2:\n  3: TRUE\n  4: FALSE\n'
  printf '\nCreate Folder\n  header: 0000000D\n  1: $TARGETDIR$Logs\n'
  printf '\nCreate Shortcut\n  header: 0000000E\n  1: $TARGETDIR$licence.txt\n  2: Licence text\n  3: %s\n  4: Read the licence\n' "$menu"
  printf '\nAdvertised Shortcut\n  header: 0000000F\n  1: $TARGETDIR$\\tool.txt\n  2: Tool\n  3: %s\n  4: Start the tool\n' "$menu"
  printf '\nCreate File Type\n  header: 00000010\n  1: .zvp\n  2: "$TARGETDIR$tool.txt" "%%1"\n  3: Zevpack preset\n  4: Zevpack.Preset\n  5: $TARGETDIR$tool.txt,0\n'
  printf '\nAdvertised File Type\n  header: 00000011\n  1: Zevpack.Document\n  2: zvd\n  3: Zevpack document\n  4: $TARGETDIR$\\tool.txt\n'
  printf '\nWrite Registry\n  header: 00000012\n  1: 0\n  2: 2\n  3: Software\\Corvane\\TX880 Wine Test\n  4: Folder\n  5: $TARGETDIR$\n'
  printf '\nEdit INI File\n  header: 00000013\n  1: C:\\windows\\zevtest.ini\n  4: Driver\n  5: Folder\n  6: $TARGETDIR$\n'
  printf '\nSet Environment\n  header: 00000014\n  1: ZEVTEST_HOME\n  2: $TARGETDIR$\n  3: FALSE\n'
  command_source 'Apply Changes' progress RESULT TRUE FALSE
  command_source End
  outcome_exit_source
} >"$work/setup.zevs"
"$ZEV_ZEVPACK" "$work/setup.zevs" --support "$work/support" --files "$work/files" \
  --stub "$ZEV_BIN_ZEVSTUB" --lib "$ZEV_BUILD_DIR/zevlib/zev.lib" -o "$work/package"

# The user's files the copy and delete commands work on.
inbox=$(linux_path 'C:\Inbox')
mkdir -p "$inbox"
printf 'a\r\n' >"$inbox/a.txt"
printf 'old\r\n' >"$inbox/old.tmp"

reg_default() { wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'; }
file_text() { { tr -d '\r' <"$(linux_path "$1")"; } 2>/dev/null; }
exists() { [[ -e $(linux_path "$1") ]] && echo yes; }

check "silent installation" 11 "$(run_setup "$work/package" /s)"
check "Install Files" "licence text tool" "$(file_text "$target\\licence.txt") $(file_text "$target\\tool.txt")"
check "Copy/Move Local Files" "a" "$(file_text "$target\\Copies\\a.txt")"
check "Delete Files" "" "$(exists 'C:\Inbox\old.tmp')"
check "Create Folder" yes "$(exists "$target\\Logs")"
check "Create Shortcut" yes "$(exists "$menu\\Licence text.lnk")"
check "Advertised Shortcut" yes "$(exists "$menu\\Tool.lnk")"
check "Create File Type: extension" Zevpack.Preset "$(reg_default 'HKCR\.zvp')"
check "Create File Type: command" "\"$target\\tool.txt\" \"%1\"" "$(reg_default 'HKCR\Zevpack.Preset\shell\open\command')"
check "Create File Type: icon" "$target\\tool.txt,0" "$(reg_default 'HKCR\Zevpack.Preset\DefaultIcon')"
check "Advertised File Type" Zevpack.Document "$(reg_default 'HKCR\.zvd')"
check "Advertised File Type: command" yes \
  "$(reg_default 'HKCR\Zevpack.Document\shell\open\command' | grep -qF "$target\\tool.txt" && echo yes)"
check "Write Registry" "$target\\" "$(reg_text 'HKLM\Software\Corvane\TX880 Wine Test' Folder /reg:32)"
check "Edit INI File" "Folder=$target\\" "$(file_text 'C:\windows\zevtest.ini' | grep Folder=)"
check "Set Environment" "$target\\" "$(reg_text 'HKCU\Environment' ZEVTEST_HOME)"
check "Add/Remove Programs entry" "TX880 Wine Test" "$(reg_text "$arp" DisplayName)"

check "removal" 11 "$(run_setup "$work/package" /s REMOVE=TRUE MODIFY=FALSE)"
check "the user's file stays" a "$(file_text 'C:\Inbox\a.txt')"
check "no file or folder left" "" "$(exists "$target"; exists "$menu"; exists "$cache")"
check "no class left" "" "$(for key in .zvp Zevpack.Preset .zvd Zevpack.Document; do
  wine reg query "HKCR\\$key" >/dev/null 2>&1 && echo "$key"; done)"
check "no registry value left" "" "$(wine reg query 'HKLM\Software\Corvane' /s /reg:32 2>/dev/null | grep -i 'Folder\|P000';
  wine reg query 'HKCU\Software\Corvane' /s 2>/dev/null | grep P000)"
check "no INI entry left" "" "$(file_text 'C:\windows\zevtest.ini' | grep Folder=)"
check "no variable left" "" "$(reg_text 'HKCU\Environment' ZEVTEST_HOME)"
check "no Add/Remove Programs entry left" "" "$(reg_text "$arp" DisplayName)"

((${#failures[@]} == 0)) || { echo "${#failures[@]} checks failed"; exit 1; }
echo "every installation-changing command installs and goes again"
