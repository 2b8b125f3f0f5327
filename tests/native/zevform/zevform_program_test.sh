#!/usr/bin/env bash
# zevform as a program: dump, convert and render through files and standard output, the reports
# of bad input ("file:line: message", "file: offset N: message") and the exit codes (0 done, 2 bad
# input). Rendered pages are read back by two readers of our own making neither: ImageMagick and
# a few lines of Python over zlib.
#   zevform_program_test.sh ZEVFORM WORK_FOLDER
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"
zevform=$1 work=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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

# A dialog of 120 x 60 client pixels: a red panel and the default button on white.
printf "%s\n" "object Page: TPage" "  Caption = 'Page'" "  BorderStyle = bsDialog" "  ClientWidth = 120" \
  "  ClientHeight = 60" "  Color = clWhite" "  object Box: TPanel" "    Left = 10" "    Top = 10" \
  "    Width = 30" "    Height = 20" "    Color = clRed" "    BevelOuter = bvNone" "  end" \
  "  object Go: TButton" "    Left = 50" "    Top = 30" "    Width = 60" "    Height = 22" \
  "    Caption = '&Go'" "    Default = True" "  end" "end" >page.dfm
# Client area at (3, 25): the frame's width and its caption above.
expect "render a dialog" 0 "$zevform" render page.dfm -o page.png
same "its pixels, read by Python" "$(python3 "$here/png_pixels.py" page.png 23,45 8,30 53,55 3,10)" \
  "126x88 ff0000 ffffff 000000 0a246a"
pixel() { /usr/bin/convert page.png -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
same "its size, read by ImageMagick" "$(/usr/bin/identify -format '%wx%h' page.png)" "126x88"
same "the panel, read by ImageMagick" "$(pixel 23 45)" "#FF0000"
same "the default button's frame" "$(pixel 53 55)" "#000000"
"$zevform" convert page.dfm --to binary -o page.bin >/dev/null
expect "render the binary form" 0 "$zevform" render page.bin -o page-bin.png
same "the same picture" "$(cmp page.png page-bin.png && echo same)" "same"

printf "%s\n" "object Page: TPage" "  object Menu: TMainMenu" "  end" "end" >menu.dfm
expect "a class no dialog holds" 2 "$zevform" render menu.dfm -o never.png
same "its report" "$(cat err.txt)" "menu.dfm:2: class TMainMenu (Menu) cannot be loaded into a dialog"
printf "%s\n" "object Page: TPage" "  object Text: TLabel" "    object Inner: TLabel" "    end" "  end" "end" >nested.dfm
expect "a control inside a label" 2 "$zevform" render nested.dfm -o never.png
same "its report names the file" "$(cat err.txt)" "nested.dfm: Text (TLabel) cannot hold Inner (TLabel)"
same "nothing written" "$(ls never.png 2>/dev/null)" ""
expect "render without -o" 2 "$zevform" render page.dfm page.png

exit $((failures > 0))
