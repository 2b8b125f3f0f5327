#!/usr/bin/env bash
# zevform as a program: dump and convert through files and standard output, the reports of bad
# input ("file:line: message", "file: offset N: message") and the exit codes (0 done, 2 bad input).
#   zevform_program_test.sh ZEVFORM WORK_FOLDER
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"
zevform=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

printf "object Form1: TForm1\n  Caption = 'Caf'#233\n  object L: TLabel [0]\n    Tag = \$1F\n  end\nend\n" >form.dfm
expected=$(printf '0\tobject\tTForm1\tForm1\tCaption="Caf\\u00e9"\n1\tobject@0\tTLabel\tL\tTag=31')

expect "dump a text form" 0 "$zevform" dump form.dfm
same "its dump" "$(cat out.txt)" "$expected"
expect "convert to binary" 0 "$zevform" convert form.dfm --to binary -o form.bin
same "binary signature" "$(head -c 4 form.bin)" "TPF0"
expect "dump the binary form" 0 "$zevform" dump form.bin
same "binary dump" "$(cat out.txt)" "$expected"
expect "convert back to text" 0 "$zevform" convert form.bin --to text -o back.dfm
expect "dump the text again" 0 "$zevform" dump back.dfm
same "text, binary, text dump" "$(cat out.txt)" "$expected"

printf "object Form1: TForm1\n  Caption = 'open\nend\n" >bad.dfm
expect "a bad text form" 2 "$zevform" dump bad.dfm
same "its report" "$(cat err.txt)" "bad.dfm:2: string not closed on its line"
head -c 20 form.bin >cut.bin
expect "a cut binary form" 2 "$zevform" convert cut.bin --to text -o never.dfm
same "its report" "$(cat err.txt)" "cut.bin: offset 18: file cut short (5 bytes missing)"
same "nothing written" "$(ls never.dfm 2>/dev/null)" ""
expect "a missing file" 2 "$zevform" dump missing.dfm
expect "no command" 2 "$zevform"
expect "an unknown target form" 2 "$zevform" convert form.dfm --to xml -o x

exit $((failures > 0))
