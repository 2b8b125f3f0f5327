# "System Tray" and "MessageBalloon" in the real zevstub.exe: the script's modeless page goes
# into the tray, a balloon stands over the icon, and a modal page the script displays meanwhile
# waits until the user clicks the icon in Wine's system tray window; Next on it then reaches the
# script, which turns RESULT into its exit code. Screenshots of the tray with its balloon and of
# the page brought back are kept. Run by run-script.sh with a display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"

start_sample_work
wizard_titles "TX880 Wine Test"
tray_title="Wine System Tray"

folder=$(
  {
    command_source 'Display Dialog' welcome RESULT FALSE "" TRUE FALSE
    command_source 'System Tray' TRUE FALSE FALSE FALSE
    command_source MessageBalloon '$TITLE$' 'Setup waits in the tray.' 0 30
    command_source 'Display Dialog' ready RESULT TRUE "" TRUE FALSE
    command_source If RESULT 0 NEXT FALSE
    command_source 'Terminate with Exit Code' 6
    command_source End
    command_source 'Terminate with Exit Code' 3
  } | layout tray
)

cd "$folder"
zev_wine_start setup.exe '/l=C:\setup.log'
cd - >/dev/null
zev_wine_wait_window "$tray_title" || fail "no system tray window"
# The balloon is up once the page has gone into the tray.
sleep 2
[[ -z $(visible_windows "$page_title") ]] || fail "a page is on screen while the setup is in the tray"
echo "ok   no page on screen while in the tray"
shot in-the-tray
# The first icon of Wine's tray window sits at its left, below the caption.
tray=$(xdotool search --onlyvisible --name "^$tray_title\$" | head -1)
xdotool mousemove --window "$tray" 12 30 click 1
page=$(wait_page "")
shot restored
key Return
status=0
wait "$ZEV_WINE_PID" || status=$?
checks=()
check "the page shown after the click answered NEXT" 6 "$status"
((${#failures[@]} == 0))
