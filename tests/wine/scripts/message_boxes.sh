# "MessageBox" in the real zevstub.exe, answered from the keyboard: a question with Yes and No
# answered No with its mnemonic, then an error box with Retry and Cancel answered with Escape.
# The script turns both answers into its exit code (below 256, which Wine passes whole);
# screenshots of both boxes are kept. Run by run-script.sh with a display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"

start_sample_work
question='Remove TX880 driver 1.0'
problem='TX880 Wine Test - driver busy'

# 100, plus 1 when the first answer was NO, plus 2 when the second was CANCEL.
folder=$(
  {
    command_source 'Set Variable' OLD '1.0' FALSE
    command_source MessageBox 'Remove TX880 driver $OLD$' 'An older driver is installed. Remove it first?' 1 4 FIRST
    command_source MessageBox '$TITLE$ - driver busy' 'The driver is in use. Close your audio programs and retry.' 3 3 SECOND
    command_source 'Set Variable' CODE 100 FALSE
    command_source If FIRST 0 NO FALSE
    command_source Mathematics '$CODE$' 1 0 CODE
    command_source End
    command_source If SECOND 0 CANCEL FALSE
    command_source Mathematics '$CODE$' 2 0 CODE
    command_source End
    command_source 'Terminate with Exit Code' '$CODE$'
  } | layout boxes
)
"$ZEV_ZEVC" check "$folder/setup.zevs"

cd "$folder"
zev_wine_start setup.exe '/l=C:\setup.log'
cd - >/dev/null
# answer TITLE SHOT KEY: waits for the box, keeps a screenshot, presses the key.
answer() {
  zev_wine_wait_window "$1" || fail "no message box \"$1\""
  shot "$2"
  key "$3"
}
answer "$question" question-yes-no n
answer "$problem" error-retry-cancel Escape
status=0
wait "$ZEV_WINE_PID" || status=$?
checks=()
check "answers (100 + 1 for NO + 2 for CANCEL)" 103 "$status"
((${#failures[@]} == 0))
