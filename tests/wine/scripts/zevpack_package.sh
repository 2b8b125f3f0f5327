# A package zevpack built from a script holding each command it builds, installed, repaired and
# removed by Windows Installer in this prefix the way the setup program's transaction runs it:
# the enable and value properties on the command line, ALLUSERS always given. The removal passes
# no value property: the package finds its folders and names again in the registry. Per machine,
# then per user. Copies go at removal, moved files stay; an advertised file type whose command
# did not run stays off (its own feature). Run by run-script.sh.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"

work=$ZEV_ARTIFACTS_DIR/work
rm -rf "$work"
mkdir -p "$work/files" "$work/support"
printf 'licence text\r\n' >"$work/files/licence.txt"
printf 'readme\r\n' >"$work/files/readme.txt"
cp "$ZEV_SOURCE_DIR/package/sample/resources/welcome.dfm" "$work/support/"
cat >"$work/setup.zevs" <<'SOURCE'
[package]
product-code: {5A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}
title: Zevpack Wine
revision-code: {6B2C3D4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}
company: Corvane
version: 1.0.0

Install Files
  header: 0000000A
  1: licence.txt|readme.txt
  target-folder: $TARGETDIR$

Create Folder
  header: 0000000B
  1: $TARGETDIR$\Logs

Create Shortcut
  header: 0000000C
  1: $TARGETDIR$\licence.txt
  2: Licence text
  3: $STARTMENU$
  4: Read the licence
  5: /view
  6: $TARGETDIR$

Write Registry
  header: 0000000D
  1: 2
  2: 2
  3: Software\Corvane\Zevpack Wine
  4: Ports
  5: 4

Write Registry
  header: 00000011
  1: 0
  2: 1
  3: Software\Corvane\Zevpack Wine
  4: Folder
  5: $TARGETDIR$

Edit INI File
  header: 0000000E
  1: $WINDIR$\zevpack.ini
  4: Driver
  5: Folder
  6: $TARGETDIR$

Set Environment
  header: 0000000F
  1: ZEVPACK_HOME
  2: $TARGETDIR$
  3: FALSE

Set Environment
  header: 00000010
  1: ZEVPACK_SYSTEM
  2: $TARGETDIR$
  3: TRUE

Copy/Move Local Files
  header: 00000012
  1: $INBOX$\a.txt
  2: FALSE
  3: $TARGETDIR$\Copies

Copy/Move Local Files
  header: 00000013
  1: $INBOX$\move.dat
  2: TRUE
  3: $TARGETDIR$\Moved

Delete Files
  header: 00000014
  1: $INBOX$\old.tmp
  3: TRUE
  4: FALSE

Create File Type
  header: 00000015
  1: .zvp
  2: "$TARGETDIR$\licence.txt" "%1"
  3: Zevpack preset
  4: Zevpack.Preset
  5: $TARGETDIR$\licence.txt,0

Advertised Shortcut
  header: 00000016
  1: $TARGETDIR$\readme.txt
  2: Readme
  3: $STARTMENU$
  4: Read me first

Advertised File Type
  header: 00000017
  1: Zevpack.Document
  2: zvd
  3: Zevpack document
  4: $TARGETDIR$\readme.txt

Advertised File Type
  header: 00000018
  1: Zevpack.Never
  2: zvn
  3: Not run
  4: $TARGETDIR$\readme.txt
SOURCE
"$ZEV_ZEVPACK" "$work/setup.zevs" --support "$work/support" --files "$work/files" \
  --stub "$ZEV_BIN_ZEVSTUB" --lib "$ZEV_BIN_ZEVLIB" -o "$work/package"
msi=$(zev_wine_path "$work/package/setup.msi")

# What "Apply Changes" would hand over after the script ran every command but the second
# "Set Environment", whose part of the package therefore stays off. (A value with a blank that
# ends in a backslash comes out of Wine's msiexec with the backslash doubled: only folders,
# which the installer normalises, are written so.)
properties=(
  A0000000A=TRUE 'P0000000A_1=C:\Some Folder\'
  A0000000B=TRUE 'P0000000B_1=C:\Some Folder\Logs'
  A0000000C=TRUE 'P0000000C_1=C:\Menu Folder\' 'P0000000C_2=C:\Some Folder\licence.txt'
  P0000000C_3=/view 'P0000000C_4=C:\Some Folder\'
  A0000000D=TRUE 'P0000000D_1=Software\Corvane\Zevpack Wine' P0000000D_2=Ports P0000000D_3=4
  A00000011=TRUE 'P00000011_1=Software\Corvane\Zevpack Wine' P00000011_2=Folder 'P00000011_3=C:\Some Folder'
  A0000000E=TRUE 'P0000000E_1=C:\windows\zevpack.ini' P0000000E_2=Driver P0000000E_3=Folder
  'P0000000E_4=C:\Some Folder'
  A0000000F=TRUE 'P0000000F_1=C:\Some Folder'
  'P00000010_1=C:\Some Folder'
  A00000012=TRUE 'P00000012_1=C:\Data\a.txt' 'P00000012_2=C:\Some Folder\Copies'
  A00000013=TRUE 'P00000013_1=C:\Data\move.dat' 'P00000013_2=C:\Some Folder\Moved'
  A00000014=TRUE 'P00000014_1=C:\Data\old.tmp'
  A00000015=TRUE P00000015_1=.zvp 'P00000015_2=C:\Some Folder\licence.txt %1' 'P00000015_3=Zevpack preset'
  P00000015_4=Zevpack.Preset 'P00000015_5=C:\Some Folder\licence.txt,0'
  A00000016=TRUE 'P00000016_1=C:\Menu Folder\' 'P00000016_2=C:\Some Folder\readme.txt'
  A00000017=TRUE
  'P00000018_1=C:\Menu Folder\'
)

# reg_value KEY NAME [/reg:32]: the value's data as reg prints it, whatever its type.
reg_value() { wine reg query "$1" /v "$2" "${@:3}" | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
reg_default() { wine reg query "$1" /ve | tr -d '\r' | sed -n "s/^ *(Default) *REG_[A-Z_]* *//p"; }
drive=$WINEPREFIX/drive_c
msiexec() {
  local status=0
  zev_wine_run msiexec "$@" /qn || status=$?
  wineserver -w
  return $status
}

# The user's files the copy, move and delete commands work on.
inbox() {
  mkdir -p "$drive/Data"
  printf 'a\r\n' >"$drive/Data/a.txt"
  printf 'b\r\n' >"$drive/Data/b.txt"
  printf 'moved\r\n' >"$drive/Data/move.dat"
  printf 'old\r\n' >"$drive/Data/old.tmp"
}

# installed WHO REMEMBERED_ROOT: everything the enabled commands make is there.
installed() {
  local who=$1 root=$2
  check "$who: the files" "licence text" "$(tr -d '\r' <"$drive/Some Folder/licence.txt")"
  check "$who: the second file" "readme" "$(tr -d '\r' <"$drive/Some Folder/readme.txt" 2>/dev/null)"
  check "$who: the created folder" yes "$([[ -d "$drive/Some Folder/Logs" ]] && echo yes)"
  check "$who: the shortcut" yes "$([[ -f "$drive/Menu Folder/Licence text.lnk" ]] && echo yes)"
  check "$who: the HKLM number" 0x4 "$(reg_value 'HKLM\Software\Corvane\Zevpack Wine' Ports /reg:32)"
  check "$who: the HKCU text" 'C:\Some Folder' "$(reg_value 'HKCU\Software\Corvane\Zevpack Wine' Folder)"
  check "$who: the INI entry" 'Folder=C:\Some Folder' "$(tr -d '\r' <"$drive/windows/zevpack.ini" | grep Folder=)"
  check "$who: the user's variable" 'C:\Some Folder' "$(reg_value 'HKCU\Environment' ZEVPACK_HOME)"
  check "$who: a command that did not run" "" \
    "$(reg_value 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' ZEVPACK_SYSTEM)"
  check "$who: the copy" "a" "$(tr -d '\r' <"$drive/Some Folder/Copies/a.txt")"
  check "$who: the originals stay" "a.txt b.txt" "$(cd "$drive/Data" && echo *.txt)"
  check "$who: the moved file" "moved" "$(tr -d '\r' <"$drive/Some Folder/Moved/move.dat")"
  check "$who: the moved file's old place" "" "$(ls "$drive/Data/move.dat" 2>/dev/null)"
  check "$who: the deleted file" "" "$(ls "$drive/Data/old.tmp" 2>/dev/null)"
  check "$who: the extension" Zevpack.Preset "$(reg_default 'HKCR\.zvp')"
  check "$who: the class" "Zevpack preset" "$(reg_default 'HKCR\Zevpack.Preset')"
  check "$who: the class's command" 'C:\Some Folder\licence.txt %1' \
    "$(reg_default 'HKCR\Zevpack.Preset\shell\open\command')"
  check "$who: the class's icon" 'C:\Some Folder\licence.txt,0' "$(reg_default 'HKCR\Zevpack.Preset\DefaultIcon')"
  check "$who: the advertised shortcut" yes "$([[ -f "$drive/Menu Folder/Readme.lnk" ]] && echo yes)"
  check "$who: an advertised file type that did not run" "" "$(reg_default 'HKCR\.zvn')"
  check "$who: the advertised extension" Zevpack.Document "$(reg_default 'HKCR\.zvd')"
  check "$who: the advertised class's command" yes \
    "$(reg_default 'HKCR\Zevpack.Document\shell\open\command' | grep -q 'readme.txt' && echo yes)"
  check "$who: the folder remembered" 'C:\Some Folder\' \
    "$(reg_value "$root\\Software\\Corvane\\Zevpack Wine\\Properties" P0000000A_1 /reg:32)"
}

# removed WHO: nothing of the package is left.
removed() {
  local who=$1
  check "$who: the moved file stays" moved "$(tr -d '\r' <"$drive/Some Folder/Moved/move.dat")"
  rm -r "$drive/Some Folder/Moved"
  rmdir "$drive/Some Folder" 2>/dev/null || true
  check "$who: no folder left" "" "$(find "$drive/Some Folder" "$drive/Menu Folder" 2>/dev/null)"
  check "$who: no class left" "" "$(for key in .zvp Zevpack.Preset .zvd Zevpack.Document; do
    wine reg query "HKCR\\$key" >/dev/null 2>&1 && echo "$key"; done)"
  check "$who: no registry value left" "" "$(reg_value 'HKLM\Software\Corvane\Zevpack Wine' Ports /reg:32;
    reg_value 'HKCU\Software\Corvane\Zevpack Wine' Folder; reg_value 'HKCU\Environment' ZEVPACK_HOME)"
  check "$who: no remembered value left" "" "$(wine reg query 'HKLM\Software\Corvane' /s /reg:32 | grep P0000;
    wine reg query 'HKCU\Software\Corvane' /s | grep P0000)"
  check "$who: no INI entry left" "" "$(grep Folder= "$drive/windows/zevpack.ini" 2>/dev/null)"
}

inbox
status=0
msiexec /i "$msi" ALLUSERS=1 "${properties[@]}" || status=$?
check "per machine: msiexec /i" 0 "$status"
installed "per machine" HKLM

rm "$drive/Some Folder/readme.txt" "$drive/Menu Folder/Licence text.lnk"
status=0
msiexec /i "$msi" REINSTALL=ALL REINSTALLMODE=vomus ALLUSERS=1 "${properties[@]}" || status=$?
check "per machine: repair" 0 "$status"
installed "per machine, repaired" HKLM

status=0
msiexec /x "$msi" ALLUSERS=1 || status=$?
check "per machine: msiexec /x" 0 "$status"
removed "per machine"

inbox
status=0
msiexec /i "$msi" 'ALLUSERS=""' "${properties[@]}" || status=$?
check "per user: msiexec /i" 0 "$status"
installed "per user" HKCU
status=0
msiexec /x "$msi" 'ALLUSERS=""' || status=$?
check "per user: msiexec /x" 0 "$status"
removed "per user"

((${#failures[@]} == 0)) || { echo "${#failures[@]} checks failed"; exit 1; }
echo "the package installs, repairs and goes again"
