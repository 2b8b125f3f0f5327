# The immediate registry, INI, text-file and delete commands of the real zevstub.exe against the
# prefix's own registry and files: values written by `wine reg add` read back and checked, a
# value and a whole key deleted, an INI entry read, a text file read line by line and whole and
# written to, a tree emptied without following a link out of it, and a mask whose folder is a drive's root refused. The script
# compares each answer itself; a wrong one adds its bit to the exit code, which starts at 4096
# so that it cannot be mistaken for the compile pass's 314. Run by run-script.sh.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

start_sample_work
drive=$WINEPREFIX/drive_c
key='HKLM\Software\Corvane\Immediate'
wine reg add "$key" /v Text /d 'hello world' /f /reg:32 >/dev/null
wine reg add "$key" /v Expand /t REG_EXPAND_SZ /d '%WINDIR%\x' /f /reg:32 >/dev/null
wine reg add "$key" /v Ports /t REG_DWORD /d 4294967295 /f /reg:32 >/dev/null
wine reg add "$key" /v Blob /t REG_BINARY /d 0102 /f /reg:32 >/dev/null
wine reg add "$key" /v List /t REG_MULTI_SZ /d 'a\0b' /f /reg:32 >/dev/null
wine reg add "$key" /v Doomed /d x /f /reg:32 >/dev/null
wine reg add "$key\\Old\\Deeper" /v Left /d x /f /reg:32 >/dev/null
printf '[Driver]\r\nPort = "4"\r\n; a comment\r\nMode=ASIO\r\n' >"$drive/immediate.ini"
printf 'first\r\nsecond\nthird' >"$drive/lines.txt"
mkdir -p "$drive/tree/a/b" "$drive/tree/c"
for file in x.txt a/y.txt a/b/z.log c/w.txt; do echo data >"$drive/tree/$file"; done
echo keep >"$drive/root.zevtest"
# A link out of the tree: Wine lists a Unix symbolic link as a reparse point, as Windows lists a
# junction. What it leads to must stay; Wine cannot remove the link itself.
mkdir -p "$drive/outside"
echo keep >"$drive/outside/keep.txt"
ln -s ../outside "$drive/tree/link"

# Checks in bit order: variable and the text it must hold.
checks=(
  'TEXT hello world' 'EXPAND %WINDIR%\x' 'PORTS -1' 'BLOB BINARY$VALUE' 'LIST UNKNOWN$TYPE'
  'MISSING NO$VALUE' 'NOKEY NO$KEY' 'READBLOB ' 'INI 4' 'MODE ASIO' 'LINE1 first' 'LINE2 second'
  'EOF2 FALSE' 'LINE3 third' 'EOF3 TRUE' 'EOF4 TRUE' 'GONE NO$VALUE'
  'OLD NO$KEY'
)
folder=$(
  {
    command_source 'Set Variable' CODE 4096
    for check in "${checks[@]}"; do command_source 'Set Variable' "${check%% *}" unset; done
    command_source 'Check Registry' TEXT 2 'Software\Corvane\Immediate' Text
    command_source 'Check Registry' EXPAND 2 'Software\Corvane\Immediate' Expand
    command_source 'Read Registry' PORTS 2 'Software\Corvane\Immediate' Ports
    command_source 'Check Registry' BLOB 2 'Software\Corvane\Immediate' Blob
    command_source 'Check Registry' LIST 2 'Software\Corvane\Immediate' List
    command_source 'Check Registry' MISSING 2 'Software\Corvane\Immediate' Nothing
    command_source 'Check Registry' NOKEY 2 'Software\Corvane\Nowhere' Text
    command_source 'Read Registry' READBLOB 2 'Software\Corvane\Immediate' Blob
    command_source 'Get INI File Settings' INI 'C:\immediate.ini' Driver Port
    command_source 'Get INI File Settings' MODE 'C:\immediate.ini' driver mode
    command_source 'Read from Text File' 'C:\lines.txt' LINE1 EOF1
    command_source 'Read from Text File' 'C:\LINES.TXT' LINE2 EOF2
    command_source 'Read from Text File' 'C:\lines.txt' LINE3 EOF3
    command_source 'Read from Text File' '#READALL\C:\lines.txt' ALL EOF4
    command_source 'Write to Text File' 'C:\lines.txt' 'fourth' FALSE
    command_source 'Write to Text File' 'C:\lines.txt' 'zeroth' TRUE
    command_source 'Delete Registry' 2 'Software\Corvane\Immediate' Doomed FALSE
    command_source 'Check Registry' GONE 2 'Software\Corvane\Immediate' Doomed
    command_source 'Delete Registry' 2 'Software\Corvane\Immediate\Old' '' TRUE
    command_source 'Check Registry' OLD 2 'Software\Corvane\Immediate\Old' ''
    command_source 'Delete Files Recursive' 'C:\tree\*.*'
    command_source 'Set Variable' EMPTY '' FALSE
    command_source 'Delete Files Recursive' '$EMPTY$\*.zevtest'
    check_code_source
  } | layout immediate
)

code=$(run_setup "$folder" /s)
code_checks_held "$code" || true
expected_lines=$'zeroth\nfirst\nsecond\nthird\nfourth'
[[ $(tr -d '\r' <"$drive/lines.txt") == "$expected_lines" ]] && echo "ok   the text file got its two lines" ||
  fail "the text file: $(tr -d '\r' <"$drive/lines.txt" | tr '\n' '|')"
[[ -d $drive/tree && -z $(ls -A "$drive/tree" | grep -vx link) ]] && echo "ok   the tree is empty and still there" ||
  fail "the tree: $(cd "$drive/tree" 2>/dev/null && find . | tr '\n' ' ')"
[[ -f $drive/outside/keep.txt ]] && echo "ok   the link out of the tree was not followed" ||
  fail "the folder a link in the tree leads to was emptied"
[[ -f $drive/root.zevtest ]] && echo "ok   the drive's root was left alone" || fail "a file at the drive's root was deleted"
((${#failures[@]} == 0))
