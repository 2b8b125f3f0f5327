# The real setup program showing the sample's three wizard pages, driven from the keyboard as a
# user would: Return on the default Next button, Tab and Space onto Back, Escape for the cancel
# question (answered No, then Yes), Alt+F4 refused. The script turns WIZARD into its exit code,
# so the path the user took shows in it; a screenshot of every page is kept. Run by
# run-script.sh with a display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"

start_sample_work
wizard_titles "TX880 Wine Test"

page_source() {
  local page
  echo 'Wizard Loop'
  for page in welcome folder ready; do
    command_source "Display Dialog" "$page" WIZARD TRUE "" TRUE FALSE
  done
  printf '\nEnd\n'
  command_source If WIZARD 0 CANCEL FALSE
  command_source "Terminate with Exit Code" 2
  printf '\nEnd\n'
  command_source If WIZARD 0 BACK FALSE
  command_source "Terminate with Exit Code" 7
  printf '\nEnd\n'
  command_source "Terminate with Exit Code" 6
}
folder=$(page_source | layout wizard)

# start: runs the layout in the background with a log; the exit code comes from finish.
start() {
  rm -f "$log"
  cd "$folder"
  zev_wine_start setup.exe '/l=C:\setup.log'
  cd - >/dev/null
}

finish() {
  local expected=$1 status=0
  wait "$ZEV_WINE_PID" || status=$?
  cp "$log" "$ZEV_ARTIFACTS_DIR/setup-$expected.log" 2>/dev/null || true
  [[ $status == "$expected" ]] || fail "exit code $status, expected $expected"
  echo "ok   exit code $status"
}

# Next, Back, Next, Next, then the cancel question answered No, Alt+F4 refused, Finish.
start
welcome=$(wait_page "")
shot page-1-welcome
folder_page=$(timed_next "$welcome")
shot page-2-folder
# The focus starts on Next; Tab passes Cancel and reaches Back, Space presses it.
key Tab Tab space
back=$(wait_page "$folder_page")
[[ $back == "$welcome" ]] || fail "Back did not bring the welcome page back"
echo "ok   Tab, Tab, Space: back on the welcome page"
folder_page=$(timed_next "$welcome")
ready=$(timed_next "$folder_page")
shot page-3-ready
key Escape
wait_box
shot cancel-question
# No is the default answer.
key Return
[[ $(wait_page "") == "$ready" ]] || fail "the ready page is gone after No"
echo "ok   cancel answered No: the page stays"
key alt+F4
sleep 1
[[ $(visible_windows "$page_title") == "$ready" ]] || fail "Alt+F4 closed the page"
echo "ok   Alt+F4 refused"
key Return
finish 6

# Cancel answered Yes on the first page.
start
welcome=$(wait_page "")
key Escape
wait_box
key y
finish 2
