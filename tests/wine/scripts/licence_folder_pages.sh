# The real setup program with a licence page and a folder page of its own, driven from the
# keyboard on the test display:
#  - the licence page's Next button is kept disabled by its rules file until "I accept" is
#    ticked: Return does not advance while it is clear (also after ticking and unticking it),
#    Tab and Space tick it, and then Return advances;
#  - the folder page's edit (Tag 2) is bound to TARGETDIR: the test selects its text, types a
#    folder and presses Return;
#  - the script then shows a report page whose caption carries LICENSE and TARGETDIR, and turns
#    the two values into its exit code (100, plus 1 for LICENSE "TRUE", plus 2 for the typed
#    TARGETDIR).
# A second run starts with LICENSE=TRUE from the command line: the box comes up ticked and Next
# enabled, so Return advances at once; its folder is on a drive that does not exist. A third
# cancels on the folder page. A screenshot of every state is kept. Run by run-script.sh with a
# display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"

start_sample_work
wizard_titles "TX880 Wine Test"
typed_folder='C:\Apps\TX880\'

# The pages, as text form files with their rules files beside them.
pages=$work/pages
mkdir -p "$pages"

# page_head NAME [CAPTION]: the form itself; the caption is the wizard's unless given.
page_head() {
  local caption=${2:-'$TITLE$ Setup'}
  cat <<EOF
object $1: TForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsDialog
  Caption = '$caption'
  ClientHeight = 358
  ClientWidth = 497
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
EOF
}

# page_header TITLE TEXT: the white band at the top of an inner page.
page_header() {
  cat <<EOF
  object Header: TPanel
    Left = 0
    Top = 0
    Width = 497
    Height = 58
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    TabOrder = 9
    object HeaderTitle: TLabel
      Left = 16
      Top = 10
      Width = 400
      Height = 13
      Caption = '$1'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object HeaderText: TLabel
      Left = 28
      Top = 28
      Width = 440
      Height = 26
      AutoSize = False
      Caption = '$2'
      WordWrap = True
    end
  end
  object HeaderLine: TBevel
    Left = 0
    Top = 58
    Width = 497
    Height = 2
    Shape = bsTopLine
  end
EOF
}

# page_buttons NEXT-ENABLED BACK-ENABLED FIRST-TAB-ORDER: Back, Next (the default) and Cancel.
page_buttons() {
  cat <<EOF
  object ButtonLine: TBevel
    Left = 0
    Top = 312
    Width = 497
    Height = 2
    Shape = bsTopLine
  end
  object NextButton: TButton
    Left = 320
    Top = 324
    Width = 75
    Height = 23
    Caption = '&Next >'
    Default = True
    Enabled = $1
    TabOrder = $3
    Tag = 1
  end
  object CancelButton: TButton
    Left = 407
    Top = 324
    Width = 75
    Height = 23
    Cancel = True
    Caption = 'Cancel'
    TabOrder = $(($3 + 1))
    Tag = 3
  end
  object BackButton: TButton
    Left = 245
    Top = 324
    Width = 75
    Height = 23
    Caption = '< &Back'
    Enabled = $2
    TabOrder = $(($3 + 2))
    Tag = 2
  end
end
EOF
}

# The licence: a read-only memo first in tab order, then the check box bound to LICENSE (preset FALSE by the engine).
{
  page_head Licence
  page_header 'License Agreement' 'Please read the following license agreement carefully.'
  cat <<'EOF'
  object LicenceMemo: TMemo
    Left = 28
    Top = 72
    Width = 440
    Height = 184
    Color = clWindow
    Lines.Strings = (
      'TX880 WINE TEST - END USER LICENSE AGREEMENT'
      ''
      '1. Grant. Corvane grants you the right to install and use one copy'
      '   of the TX880 driver package on each computer that has a TX880'
      '   audio interface connected to it.'
      ''
      '2. Restrictions. You may not rent, lease or lend the software, nor'
      '   reverse engineer it except where the law allows it.'
      ''
      '3. No warranty. The software is provided as is, without warranty of'
      '   any kind, express or implied.'
      ''
      '4. Limitation of liability. In no event shall Corvane be liable for'
      '   any damages arising out of the use of the software.'
      ''
      '5. Termination. This agreement ends when you remove the software'
      '   from all your computers.'
      ''
      'By ticking the box below you accept these terms.')
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 0
  end
  object AcceptBox: TRzCheckBox
    Left = 28
    Top = 270
    Width = 440
    Height = 17
    Hint = '$LICENSE$'
    Caption = 'I &accept the terms of the license agreement'
    TabOrder = 1
  end
EOF
  page_buttons False False 2
} >"$pages/licence.dfm"
# One rule in each notation: "=" enables Next, "<>" disables it again.
printf '%s\r\n' \
  'IF (AcceptBox.Checked = True)  THEN  NextButton.Enabled := True;' \
  'IF (AcceptBox.Checked <> True)  THEN  NextButton.Enabled := False;' >"$pages/licence.dfm.zevf"

# The installation folder: the Tag-2 edit bound to TARGETDIR, first in tab order, has the focus
# when the page comes up. (It sits on the form itself: the window system puts controls inside a
# group box or panel after the form's own, whatever the container's tab order.)
{
  page_head Target
  page_header 'Installation Folder' 'Where should $TITLE$ be installed?'
  cat <<'EOF'
  object FolderText: TLabel
    Left = 28
    Top = 76
    Width = 440
    Height = 26
    AutoSize = False
    Caption = 'Setup will install $TITLE$ into the following folder. To use another folder, type it or click Browse.'
    WordWrap = True
  end
  object FolderLabel: TLabel
    Left = 28
    Top = 124
    Width = 440
    Height = 13
    Caption = '&Destination folder:'
    FocusControl = TargetEdit
  end
  object TargetEdit: TEdit
    Left = 28
    Top = 142
    Width = 348
    Height = 21
    Hint = '$TARGETDIR$'
    TabOrder = 0
    Tag = 2
  end
  object BrowseButton: TButton
    Left = 388
    Top = 141
    Width = 80
    Height = 23
    Caption = 'B&rowse...'
    TabOrder = 1
    Tag = 4
  end
EOF
  page_buttons True True 2
} >"$pages/target.dfm"
: >"$pages/target.dfm.zevf"

# What the script received, in the report page's caption (and on the page, for the screenshot).
{
  page_head Report 'Result [$LICENSE$] [$TARGETDIR$]'
  cat <<'EOF'
  object ReportTitle: TLabel
    Left = 28
    Top = 24
    Width = 440
    Height = 16
    Caption = 'What the script received'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object AcceptText: TLabel
    Left = 28
    Top = 60
    Width = 440
    Height = 13
    Caption = 'LICENSE: $LICENSE$'
  end
  object FolderText: TLabel
    Left = 28
    Top = 84
    Width = 440
    Height = 13
    Caption = 'TARGETDIR: $TARGETDIR$'
  end
EOF
  page_buttons True False 0
} >"$pages/report.dfm"
: >"$pages/report.dfm.zevf"

page_source() {
  echo 'Wizard Loop'
  command_source "Display Dialog" licence WIZARD TRUE "" TRUE FALSE
  command_source "Display Dialog" target WIZARD TRUE "" TRUE FALSE
  printf '\nEnd\n'
  command_source If WIZARD 0 CANCEL FALSE
  command_source "Terminate with Exit Code" 2
  printf '\nEnd\n'
  command_source "Display Dialog" report REPORT TRUE "" TRUE FALSE
  command_source "Set Variable" CODE 100
  command_source If LICENSE 0 TRUE FALSE
  command_source Mathematics '$CODE$' 1 0 CODE
  printf '\nEnd\n'
  command_source If TARGETDIR 0 "$typed_folder" FALSE
  command_source Mathematics '$CODE$' 2 0 CODE
  printf '\nEnd\n'
  command_source "Terminate with Exit Code" '$CODE$'
}
page_source >"$work/pages.zevs.part"
{ package_source; echo; cat "$work/pages.zevs.part"; } >"$work/pages.zevs"
"$ZEV_ZEVC" check "$work/pages.zevs" || fail "the script does not pass the compile pass"
folder=$(layout licence-folder <"$work/pages.zevs.part")
(cd "$pages" && zip -q -X "$folder/setup.res" ./*)

# start ARGS...: runs the layout in the background with a log; the exit code comes from finish.
start() {
  rm -f "$log"
  cd "$folder"
  zev_wine_start setup.exe '/l=C:\setup.log' "$@"
  cd - >/dev/null
}

finish() {
  local expected=$1 status=0
  wait "$ZEV_WINE_PID" || status=$?
  cp "$log" "$ZEV_ARTIFACTS_DIR/setup-$expected.log" 2>/dev/null || true
  [[ $status == "$expected" ]] || fail "exit code $status, expected $expected"
  echo "ok   exit code $status"
}

wait_no_box() {
  local tries
  for ((tries = 0; tries < 300; tries++)); do
    [[ -z $(visible_windows "$box_title") ]] && return 0
    sleep 0.1
  done
  fail "the cancel question stays"
}

# still_on PAGE WHAT: the keys sent so far have been handled and PAGE is still the page on
# screen. Escape opens the cancel question, which can only come up once the keys before it
# are done; it is answered No (the default) and the page gets the focus back where it was.
still_on() {
  local page=$1 what=$2
  key Escape
  wait_box
  [[ $(visible_windows "$page_title") == "$page" ]] || fail "$what: the page changed"
  key Return
  wait_no_box
  [[ $(wait_page "") == "$page" ]] || fail "$what: the page is gone after No"
  echo "ok   $what: still on the page"
}

# The report page, once it is on screen; prints its caption.
report_caption() {
  local tries id
  for ((tries = 0; tries < 300; tries++)); do
    id=$(xdotool search --onlyvisible --name '^Result ' 2>/dev/null | head -n1 || true)
    if [[ -n $id ]]; then
      xdotool getwindowname "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no report page"
}

# type_folder TEXT: replaces the text of the focused edit (Home, Shift+End, then the text:
# Wine's edit control has no Ctrl+A).
type_folder() {
  key Home shift+End
  xdotool type --clearmodifiers --delay 20 "$1"
}

# expect_report LICENSE TARGETDIR: the report page's caption shows what the script received.
expect_report() {
  local caption expected="Result [$1] [$2] - Kestrix Wizard"
  caption=$(report_caption)
  echo "report page: $caption"
  [[ $caption == "$expected" ]] || fail "report caption '$caption', expected '$expected'"
  echo "ok   the script received LICENSE $1 and TARGETDIR $2"
}

# Keys go to a page only once it has settled after coming up: every page is photographed (the
# shot helper waits half a second) before the first key, as in wizard_pages.sh.

# 1. Accepting the licence and typing a folder.
start
licence=$(wait_page "")
shot licence-1-unticked
# The memo has the focus first; Tab moves it to the check box, where Return goes to the default
# button, Next, which is still disabled.
key Tab
key Return
still_on "$licence" "Return with the box clear"
key space
shot licence-2-ticked
key space
key Return
still_on "$licence" "Return after ticking and unticking the box"
key space
target=$(timed_next "$licence")
echo "ok   ticked with Tab and Space: Return goes on to the folder page"
shot target-1-shown
type_folder "$typed_folder"
shot target-2-typed
key Return
expect_report TRUE "$typed_folder"
shot report-1
key Return
finish 103

# 2. Accepted from the command line: the box comes up ticked and the rules enable Next at once.
# The folder typed is on a drive that does not exist: the report page still comes up when the
# search for its deepest existing folder reaches the missing drive.
missing_drive_folder='Q:\Apps\TX880\'
start LICENSE=TRUE
licence=$(wait_page "")
shot licence-3-preset
key Tab
target=$(timed_next "$licence")
echo "ok   box ticked from the start: Return goes on at once"
shot target-3-shown
type_folder "$missing_drive_folder"
key Return
expect_report TRUE "$missing_drive_folder"
shot report-2
key Return
finish 101

# 3. Cancel on the folder page, answered Yes.
start LICENSE=TRUE
licence=$(wait_page "")
shot licence-4-preset
key Tab
target=$(timed_next "$licence")
shot target-4-shown
key Escape
wait_box
key y
finish 2
