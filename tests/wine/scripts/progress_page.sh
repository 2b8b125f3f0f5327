# A modeless progress page over a file search on a worker thread: the search runs to its end
# while the page stays alive, then the user cancels from the keyboard (Escape, Yes), the page
# stays, and a second search started with the cancel in place returns and the script sees
# ABORT. The script turns what it saw into its exit code; screenshots of the page are kept.
# Run by run-script.sh with a display.
source "$ZEV_SOURCE_DIR/tests/wine/scripts/setup_runs.sh"
source "$ZEV_SOURCE_DIR/tests/wine/scripts/wizard_driver.sh"

start_sample_work
wizard_titles "TX880 Wine Test"

# The searched tree: one file at each of two levels, and sixty empty folders so the search
# makes visible progress (one step per folder). Listing order is the file system's, so only
# the two files (one per level) have a fixed place in the result.
tree=$WINEPREFIX/drive_c/search
rm -rf "$tree"
mkdir -p "$tree/s"
: >"$tree/a.txt"
: >"$tree/s/x.txt"
for i in $(seq 10 69); do mkdir "$tree/f$i"; done

pages=$work/pages
mkdir -p "$pages"
# The progress page the Wine tests share; its heading is the script's HEADING.
cp "$ZEV_SOURCE_DIR/tests/wine/scripts/progress.dfm" "$pages/progress.dfm"
: >"$pages/progress.dfm.zevf"

page_source() {
  command_source "Set Variable" HEADING "Looking for files" FALSE
  command_source "Set Variable" PROGRESSTEXT "Searching C:\\search" FALSE
  command_source "Display Dialog" progress RESULT FALSE "" TRUE FALSE
  command_source "Find All Files" 'C:\search\*.txt' TRUE FALSE FOUND
  command_source If FOUND 0 'C:\search\s\x.txt|C:\search\a.txt' TRUE
  command_source "Terminate with Exit Code" 3
  printf '\nEnd\n'
  command_source "Set Variable" STEPS '$VORN_thProgress$' FALSE
  command_source If STEPS 0 62 TRUE
  command_source "Terminate with Exit Code" 4
  printf '\nEnd\n'
  command_source "Set Variable" PROGRESSTEXT "Search done; waiting for Cancel" FALSE
  # The page stays on screen while the script waits for the cancel. The engine handles a
  # message before a command only when PROGRESS or PROGRESSTEXT changed, so the loop moves the
  # bar (each Set Variable of PROGRESS also refreshes the page at once).
  command_source "Set Variable" TICK 0 FALSE
  command_source Label WAIT
  command_source Mathematics '$TICK$' 1 0 TICK
  command_source Mathematics '$TICK$' 100 4 STEP
  command_source "Set Variable" PROGRESS '$STEP$' FALSE
  command_source If ABORT 0 FALSE FALSE
  command_source "GoTo Label" WAIT
  printf '\nEnd\n'
  command_source "Find All Files" 'C:\search\*.txt' TRUE TRUE AGAIN
  command_source If ABORT 0 TRUE TRUE
  command_source "Terminate with Exit Code" 5
  printf '\nEnd\n'
  command_source "Terminate with Exit Code" 6
}
folder=$(page_source | layout progress)
"$ZEV_ZEVC" check "$folder/setup.zevs"
(cd "$pages" && zip -q -X "$folder/setup.res" progress.dfm progress.dfm.zevf)

rm -f "$log"
cd "$folder"
zev_wine_start setup.exe '/l=C:\setup.log'
cd - >/dev/null
page=$(wait_page "")
shot progress-searched
key Escape
wait_box
shot cancel-question
key y
status=0
wait "$ZEV_WINE_PID" || status=$?
cp "$log" "$ZEV_ARTIFACTS_DIR/setup.log" 2>/dev/null || true
case $status in
  6) echo "ok   the search ran to its end on the page, the cancel reached the script" ;;
  3) fail "the search found something else" ;;
  4) fail "the search did not report one step per folder" ;;
  5) fail "ABORT was not TRUE after the cancel" ;;
  *) fail "exit code $status" ;;
esac
