#!/usr/bin/env bash
# zevsim as a program: the sample package laid out by zevpack run through the wizard, a
# removal, a run the answers cannot finish, the same report from two runs, and the messages and
# exit codes of bad arguments and packages.
#   zevsim_program_test.sh ZEVSIM ZEVPACK WRITE_TEST_STUB SAMPLE_FOLDER WORK_FOLDER
# Exits 77 (skipped) where msitools or zip is not installed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"
zevsim=$1 zevpack=$2 write_stub=$3 sample=$4 work=$5
require_tools wixl msibuild zip
rm -rf "$work"
mkdir -p "$work/tmp"
cd "$work" || exit 1
export TMPDIR=$work/tmp

"$write_stub" zevstub.exe
printf 'archive library' >zev.lib
"$zevpack" "$sample/setup.zevs" --support "$sample/resources" --files "$sample/resources" \
  --stub zevstub.exe --lib zev.lib -o package || { echo "FAIL zevpack"; exit 1; }

# sim WHAT CODE ARGS...: a zevsim run whose report stays in report.txt and messages in message.txt.
sim() {
  local what=$1 code=$2
  shift 2
  expect "$what" "$code" "$zevsim" "$@"
  cp out.txt report.txt
  cp err.txt message.txt
}

expect "help" 0 "$zevsim" --help
same "help names the options" "$(grep -c -- '--answers\|--device\|--installed\|--args' out.txt)" "2"

sim "install through the wizard" 0 package --os xp-sp2 --answers next,next,install
same "the run named" "$(head -1 report.txt)" "zevsim package on xp-sp2, device absent, installed none"
same "sections in order" "$(grep '^\[' report.txt | tr '\n' ' ')" \
  "[pages] [message boxes] [plug-ins] [installer] [registry changes] [file changes] [exit code] "
same "pages" "$(sed -n '/^\[pages\]/,/^\[message boxes\]/p' report.txt | sed '1d;$d' | tr '\n' '|')" \
  "  Welcome: next|  Folder: next|  Ready: install|  Progress|"
expect "the licence installed" 0 grep -qx '  + C:\\Program Files\\TX880 Sample\\licence.txt  (45 bytes)' report.txt
same "exit code section" "$(tail -1 report.txt)" "  0"
cp report.txt first.txt
sim "the same run again" 0 package --os xp-sp2 --answers next,next,install
expect "the same report" 0 cmp report.txt first.txt

sim "cancelled" 2 package --os vista --answers next,cancel,box:yes
expect "the cancel question answered" 0 grep -qF '"Are you sure you want to cancel?" [yes/no] -> yes' report.txt

sim "removal" 0 package --os 7-x64 --installed same --args REMOVE=TRUE
expect "the product removed" 0 grep -q 'installed (package {8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}) -> not installed' report.txt

sim "answers run out" 2 package --os xp-sp2 --answers next
same "why it stopped" "$(cat message.txt)" \
  "zevsim: the run stopped: page \"Folder\" waits for an answer and none is left (1 given)"
expect "the report says it too" 0 grep -q '^\[stopped\]' report.txt

expect "no --os" 2 "$zevsim" package
same "its message" "$(cat err.txt)" "zevsim: --os is required"
expect "an unknown system" 2 "$zevsim" package --os xp
same "its message" "$(cat err.txt)" \
  "zevsim: --os: \"xp\" is none of xp-sp2, xp-sp2-limited, 2003-sp1, 2000, vista, 7-x64"
expect "an unknown answer" 2 "$zevsim" package --os xp-sp2 --answers 'next,box:later'
expect "no package" 2 "$zevsim" missing --os xp-sp2
same "its message" "$(cat err.txt)" "zevsim: missing is no package folder"
mkdir broken && cp package/setup.exe package/setup.res package/zev.lib broken/
expect "no database" 2 "$zevsim" broken --os xp-sp2
same "its message" "$(cat err.txt)" "zevsim: broken has no setup.msi (a package folder as zevpack makes it)"
same "nothing on stdout" "$(cat out.txt)" ""

exit $((failures > 0))
