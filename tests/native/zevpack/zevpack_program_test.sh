#!/usr/bin/env bash
# zevpack as a program: the package folder (setup.exe = stub + compiled script, setup.res,
# setup.msi, zev.lib), two runs giving the same bytes, the messages and exit codes of bad input,
# and that a failed run leaves the output folder and the temporary folder as they were.
#   zevpack_program_test.sh ZEVPACK ZEVC WORK_FOLDER
# Exits 77 (skipped) where msitools or zip is not installed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"
zevpack=$1 zevc=$2 work=$3
require_tools wixl msibuild msiinfo zip unzip
rm -rf "$work"
mkdir -p "$work/support/pages" "$work/files" "$work/tmp"
cd "$work" || exit 1
export TMPDIR=$work/tmp

printf 'object Welcome: TForm\nend\n' >support/welcome.dfm
: >support/welcome.dfm.zevf
printf 'page two\n' >support/pages/two.dfm
printf 'licence text\n' >files/licence.txt
printf 'MZ stub' >zevstub.exe
printf 'MZ library' >zev.lib
cat >setup.zevs <<'SOURCE'
[package]
product-code: {7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}
title: Program Test
revision-code: {8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}
company: Corvane
version: 1.0.0

Install Files
  1: licence.txt
  target-folder: $TARGETDIR$
SOURCE
pack() { "$zevpack" "$1" --support support --files files --stub zevstub.exe --lib zev.lib -o "$2"; }

expect "package" 0 pack setup.zevs out
same "package files" "$(ls out | tr '\n' ' ')" "data setup.exe setup.msi setup.res zev.lib "
same "the data folder's product-code marker" "$(ls out/data)" "{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"
"$zevc" compile setup.zevs -o script.txt
cat zevstub.exe script.txt >expected.exe
expect "setup.exe is the stub with the script" 0 cmp out/setup.exe expected.exe
expect "zev.lib is copied" 0 cmp out/zev.lib zev.lib
same "setup.res members" "$(unzip -Z1 out/setup.res | tr '\n' ' ')" "pages/two.dfm welcome.dfm welcome.dfm.zevf "
same "setup.res member times" "$(unzip -Z -T out/setup.res | awk '/^-/ {print $7}' | sort -u)" "20000101.000000"
expect "the database has the file" 0 bash -c "msiinfo export out/setup.msi File | grep -q '^f[0-9A-F]*_1	c[0-9A-F]*	licence.txt	13	'"

# The same inputs touched later (other times, other modes) give the same package.
cp -a out first
sleep 1.1
touch support/welcome.dfm files/licence.txt
chmod 600 support/pages/two.dfm
expect "package again, replacing the first" 0 pack setup.zevs out
for file in setup.exe setup.res zev.lib; do expect "$file the same" 0 cmp first/$file out/$file; done
tables() { for table in $(msiinfo tables "$1" | grep -v _SummaryInformation | sort); do msiinfo export "$1" "$table"; done; }
same "setup.msi tables the same" "$(tables out/setup.msi | md5sum)" "$(tables first/setup.msi | md5sum)"
summary() { msiinfo suminfo "$1" | grep -v '^Created:\|^Last saved:'; }
same "setup.msi summary the same but for its times" "$(summary out/setup.msi)" "$(summary first/setup.msi)"
expect "the cabinet the same" 0 cmp <(msiinfo extract out/setup.msi setup.cab) <(msiinfo extract first/setup.msi setup.cab)

expect "the WiX source alone" 0 bash -c "'$zevpack' wxs setup.zevs --files files >wxs.txt"
expect "it names the file" 0 grep -q '<File Id="f[0-9A-F]*_1" Name="licence.txt" Source="files/licence.txt"' wxs.txt
expect "wixl builds it as it stands" 0 wixl -o wxs.msi wxs.txt

# Bad input: a message, exit 2, the package and the temporary folder untouched.
cp -a out second
bad() {
  local what=$1 message=$2
  shift 2
  expect "$what" 2 "$@"
  same "$what: message" "$(head -n 1 err.txt)" "$message"
  expect "$what: the package as it was" 0 diff -r second out
  same "$what: nothing left behind" "$(ls -A tmp; ls -A | grep zevpack)" ""
}
header=$(sed -n 1,6p setup.zevs)
printf '%s\n\nInstall Files\n  1: absent.txt\n  target-folder: $TARGETDIR$\n' "$header" >absent.zevs
printf '%s\n\nCreate Folder\n  header: none\n  1: C:\\X\n' "$header" >headerless.zevs
printf '%s\n\nInstall Service\n  1: C:\\tx880.exe\n  2: TX880\n' "$header" >service.zevs
printf '%s\n\nGoTo Label\n  label: Nowhere\n' "$header" >broken.zevs
printf '%s\n\nLabel\n  label: A\n  label: B\n' "$header" >unreadable.zevs
printf '%s\n\nCreate Folder\n  1: C:\\X\n\n[raw CommandIds]\nterminator:\n' "$header" >damaged.zevs

bad "missing script" "missing.zevs: no such file" pack missing.zevs out
bad "missing support folder" "nowhere: no such folder (the support files)" \
  "$zevpack" setup.zevs --support nowhere --files files --stub zevstub.exe --lib zev.lib -o out
bad "missing files folder" "nowhere: no such folder (the files folder)" \
  "$zevpack" setup.zevs --support support --files nowhere --stub zevstub.exe --lib zev.lib -o out
bad "missing stub" "nostub.exe: no such file" \
  "$zevpack" setup.zevs --support support --files files --stub nostub.exe --lib zev.lib -o out
bad "missing source file" \
  "absent.zevs:8: Install Files: the source file \"absent.txt\" is not in files" pack absent.zevs out
bad "command without header" \
  "headerless.zevs:8: Create Folder: the command has no header, and the setup would stop at it with \"Unable to obtain command headers. Please rebuild your project.\"" \
  pack headerless.zevs out
bad "command zevpack cannot build" \
  "service.zevs:8: Install Service: zevpack cannot build this command into the setup database; disable it or use the commands docs/zevpack.md lists" \
  pack service.zevs out
bad "script the setup would not run" \
  "broken.zevs:8: the setup would not run this script: LABEL undefined: Nowhere" pack broken.zevs out
bad "unreadable source" "unreadable.zevs:10: parameter 1 is given twice (also on line 9)" pack unreadable.zevs out
bad "damaged script" "damaged.zevs: the script's parts do not fit together: List index out of bounds (0)" \
  pack damaged.zevs out
rm -rf support_empty && mkdir support_empty
bad "empty support folder" "support_empty: the support folder holds no files" \
  "$zevpack" setup.zevs --support support_empty --files files --stub zevstub.exe --lib zev.lib -o out
mkdir -p support_hostile && printf 'x' >support_hostile/aux.txt
bad "a support file Windows cannot hold" \
  "support_hostile: the setup could not unpack \"aux.txt\": unsafe entry name \"aux.txt\": a device name" \
  "$zevpack" setup.zevs --support support_hostile --files files --stub zevstub.exe --lib zev.lib -o out
mkdir -p only-zip && ln -sf "$(command -v zip)" only-zip/zip
bad "a tool that is missing" "wixl: cannot be started (No such file or directory)" \
  env PATH="$work/only-zip" "$zevpack" setup.zevs --support support --files files --stub zevstub.exe --lib zev.lib -o out

mkdir foreign && printf 'mine' >foreign/notes.txt
expect "a folder zevpack did not make" 2 pack setup.zevs foreign
same "its message" "$(cat err.txt)" "foreign: holds \"notes.txt\"; zevpack replaces only a package folder it made"
same "it is left alone" "$(ls foreign)" "notes.txt"

expect "no output named" 2 "$zevpack" setup.zevs --support support --stub zevstub.exe --lib zev.lib
expect "unknown option" 2 "$zevpack" setup.zevs --bogus x
expect "help" 0 "$zevpack" --help

((failures == 0)) && echo "all zevpack program checks passed"
exit $((failures > 0))
